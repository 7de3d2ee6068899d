// Countries and regroupings, consulted and never written: who may open them
// in which mode, what a new folder holds, and the regrouping shown by code.
#include "../masters_common/MastersTestSupport.h"
#include "../support/TestPrint.h"
#include "controls/inputs/MyDbEdit.h"
#include "controls/grids/MyDbGrid.h"
#include "masters_business/Fichero_Paises.h"
#include "masters_business/MastersBusiness.h"

#include <QToolButton>
#include <gtest/gtest.h>

using namespace talvex;
using namespace masterstest;

namespace {

// Opens the country and regrouping dialogs over a data folder and checks which users and modes get
// in, which controls respond and which row is left chosen. A script handed to d.Then acts on the
// form while Abrir runs it, so it must be set before that call, and what it sees is kept in locals
// and compared afterwards. The folder c holds the tables and the user who has entered, while d
// counts the dialogs run and gathers the messages reported.
struct Paises : ::testing::Test {
    Carpeta c;
    test::DialogScope d;
    TData& data() { return *c.data; }
};

} // namespace

TEST_F(Paises, ANewFolderHoldsTheCountriesAndTheTwoRegroupings)
{
    EXPECT_EQ(data().Paises.RecordCount(), int(PrimerInicio::PaisesIniciales().size()));
    // Busca leaves the table on the row it finds and Campo reads that row, so a failed search has
    // to stop the test before the name is compared.
    ASSERT_TRUE(Busca(data().Paises, QStringLiteral("ES"), 3));
    EXPECT_EQ(Campo(data().Paises, "NOMBRE"), QStringLiteral("España"));
    ASSERT_TRUE(Busca(data().Paises, QStringLiteral("PT"), 3));
    EXPECT_EQ(Campo(data().Paises, "NOMBRE"), QStringLiteral("Portugal"));
    for (const char* r : {"ACAJ", "AVAR"}) {
        ASSERT_TRUE(Busca(data().Reagrupa, QLatin1String(r), 4)) << r;
        EXPECT_EQ(Campo(data().Reagrupa, "USUARIO"), QStringLiteral("SUPER"));
    }
    // Every code once, every name fits its field.
    QSet<QString> codigos;
    for (const auto& p : PrimerInicio::PaisesIniciales()) {
        EXPECT_FALSE(codigos.contains(QLatin1String(p.Codigo))) << p.Codigo;
        codigos << QLatin1String(p.Codigo);
        // The length is taken after decoding: "España" counts as 6 characters, though it has 7
        // bytes in UTF-8.
        EXPECT_LE(QString::fromUtf8(p.Nombre).size(), 40) << p.Codigo;
    }
}

TEST_F(Paises, CountriesAreOnlyChosenAndNeedNoRight)
{
    // ANA enters with no rights at all. Editing is refused before a dialog runs, while the choice
    // further down still succeeds.
    c.Entra(QStringLiteral("ANA"), QString());
    EXPECT_FALSE(Fichero_Paises::Abrir(General::tem_Edit));
    EXPECT_EQ(d.Runner->Runs, 0);
    QStringList habilitados;
    d.Then([&](TForm& f) {
        for (const char* b : {"Button_Add", "Button_Edit", "Button_Delete", "Button_Show", "Button_Ok"})
            if (test::Find<QToolButton>(f, b)->isEnabled())
                habilitados << QLatin1String(b);
        TMyDbGrid* g = test::Find<TMyDbGrid>(f, "Grid");
        // The typed letters move the grid to the row with that code, and Enter then accepts it,
        // which makes Abrir return true.
        QTest::keyClicks(g, QStringLiteral("PT"));
        QTest::keyClick(g, Qt::Key_Return);
    });
    EXPECT_TRUE(Fichero_Paises::Abrir(General::tem_SelectOne));
    EXPECT_EQ(habilitados, (QStringList{"Button_Show", "Button_Ok"}));
    // The chosen country stands on the table and on its twin.
    EXPECT_EQ(Campo(data().Paises, "CODIGO"), QStringLiteral("PT"));
    EXPECT_EQ(Campo(data().PaisesAUX, "CODIGO"), QStringLiteral("PT"));
    EXPECT_FALSE(Fichero_Paises_Edit::Abrir(General::rem_Edit));
    EXPECT_FALSE(Fichero_Paises_Edit::Abrir(General::rem_Add));
    EXPECT_TRUE(d.Reporter->messages.isEmpty());
}

TEST_F(Paises, RegroupingsOpenWithTheirRightAndShowByCode)
{
    MastersBusiness::Instala();
    c.Entra(QStringLiteral("ANA"), QString());
    // A chooser without right 137 gets False silently; the menu is told why.
    QString texto = QStringLiteral("ACAJ");
    EXPECT_FALSE(Global::Reagrupa_Selecciona(&texto));
    EXPECT_TRUE(d.Reporter->messages.isEmpty());
    EXPECT_FALSE(Fichero_Reagrupamientos::Abrir(General::tem_Edit));
    // The list holds this one message, so the refused choice above added none.
    EXPECT_EQ(d.Reporter->messages, QStringList{"No tiene permiso para la operación."});
    EXPECT_EQ(d.Runner->Runs, 0);

    c.Entra(QStringLiteral("ANA"), Permisos({137, 142}));
    bool mostrarVisible = true;
    d.Then([&](TForm& f) {
        mostrarVisible = test::Find<QToolButton>(f, "Button_Show")->isVisibleTo(&f);
        TMyDbGrid* g = test::Find<TMyDbGrid>(f, "Grid");
        // The count is read with the dialog already open, so a difference after the four keys
        // could only come from another dialog they opened.
        const int runs = d.Runner->Runs;
        for (auto k : {Qt::Key_Insert, Qt::Key_Delete, Qt::Key_Space, Qt::Key_Return})
            QTest::keyClick(g, k);
        EXPECT_EQ(d.Runner->Runs, runs);
        EXPECT_EQ(f.ModalResult(), mrNone);   // Enter does nothing while maintaining
        // None of the keys closes the form, so the script cancels it; that is why Abrir returns
        // false although the user has the right.
        f.SetModalResult(mrCancel);
    });
    EXPECT_FALSE(Fichero_Reagrupamientos::Abrir(General::tem_Edit));
    EXPECT_FALSE(mostrarVisible);

    QString codigo;
    d.Then([&](TForm& f) {
        codigo = test::Find<TMyDbEdit>(f, "EdCodigo")->text();
        EXPECT_FALSE(test::Find<QWidget>(f, "Button_Save")->isVisibleTo(&f));
        f.SetModalResult(mrCancel);
    });
    EXPECT_FALSE(Fichero_Reagrupamientos_Edit::AbrirCodigo(QStringLiteral("AVAR")));
    EXPECT_EQ(codigo.trimmed(), QStringLiteral("AVAR"));
    // AbrirCodigo returns false both for a cancelled dialog and for an unknown code. Only the run
    // count tells that "NADA" opened nothing.
    const int runs = d.Runner->Runs;
    EXPECT_FALSE(Fichero_Reagrupamientos_Edit::AbrirCodigo(QStringLiteral("NADA")));
    EXPECT_EQ(d.Runner->Runs, runs);
}
