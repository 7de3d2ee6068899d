// The finishes: shown, never written.  With every right Add, Edit and Delete
// stay off by key and by call; Show is read-only with the "VB" marks; the
// entry by code pads it; a lookup starts by code whatever order was saved.
#include "../masters_common/MastersTestSupport.h"
#include "../support/TestPrint.h"
#include "controls/inputs/MyCheckBox.h"
#include "controls/inputs/MyDbEdit.h"
#include "controls/grids/MyDbGrid.h"
#include "demo/Demo_Codigos.h"
#include "masters_common/Maestro.h"
#include "masters_common/Maestro_Operaciones.h"
#include "masters_profiles/Fichero_Acabados.h"
#include "platform/base/Exceptions.h"

#include <QToolButton>
#include <gtest/gtest.h>

using namespace talvex;
using namespace masterstest;

namespace {

struct Acabados : ::testing::Test {
    Carpeta c;
    test::DialogScope d;
    TData& data() { return *c.data; }
};

} // namespace

TEST_F(Acabados, InsAndSuprDoNothingShowIsReadOnlyWithTheMarks)
{
    // A finish that is several ("V") and one two-coloured ("B").
    Demo::Alta(data().Acabados, {{"CODIGO", QStringLiteral("VA")}, {"NOMBRE", QStringLiteral("Varios")}, {"VARIOS", true}});
    Demo::Alta(data().Acabados, {{"CODIGO", QStringLiteral("BI")}, {"NOMBRE", QStringLiteral("Bicolor")}, {"BICOLOR", true}});
    const QStringList antes = Volcado(data().Acabados);
    QStringList marcas;
    QStringList habilitados;
    bool soloLectura = false, guardar = true;
    QString titulo;
    d.Then([&](TForm& f) {
        TMyDbGrid* g = test::Find<TMyDbGrid>(f, "Grid");
        for (const char* b : {"Button_Add", "Button_Edit", "Button_Delete", "Button_Show"})
            if (test::Find<QToolButton>(f, b)->isEnabled())
                habilitados << QLatin1String(b);
        EXPECT_EQ(test::Find<QToolButton>(f, "Button_UserF3"), nullptr);
        const int antesRuns = d.Runner->Runs;
        QTest::keyClick(g, Qt::Key_Insert);
        QTest::keyClick(g, Qt::Key_Delete);
        QTest::keyClick(g, Qt::Key_Return);
        EXPECT_EQ(d.Runner->Runs, antesRuns);
        // The "VB" column of the two new finishes.
        for (const char* codigo : {"VA", "BI"}) {
            EXPECT_TRUE(GeneralApollo::Apollo_Busca(&data().Acabados, QStringLiteral("COD"), QLatin1String(codigo)));
            marcas << data().Acabados.FieldByName(QStringLiteral("VBStr"))->AsString();
        }
        // Space shows the current finish.
        QTest::keyClick(g, Qt::Key_Space);
        QTest::keyClick(g, Qt::Key_Escape);
    });
    d.Then([&](TForm& f) {
        titulo = f.windowTitle();
        soloLectura = test::Find<TMyDbEdit>(f, "EdNombre")->ReadOnly() && test::Find<TMyDbEdit>(f, "EdCodigo")->ReadOnly() &&
                      test::Find<TMyDBCheckBox>(f, "EdVarios")->DbReadOnly() &&
                      test::Find<TMyDBCheckBox>(f, "EdEnPaneles")->DbReadOnly();
        guardar = test::Find<QWidget>(f, "Button_Save")->isEnabled();
        f.SetModalResult(mrCancel);
    });
    EXPECT_FALSE(Fichero_Acabados::Abrir(General::tem_Edit));
    EXPECT_EQ(habilitados, QStringList{"Button_Show"});
    EXPECT_EQ(marcas, (QStringList{"V ", " B"}));
    EXPECT_EQ(titulo, QStringLiteral("Mostrando acabado"));
    EXPECT_TRUE(soloLectura);
    EXPECT_FALSE(guardar);
    EXPECT_EQ(Volcado(data().Acabados), antes);

    // The routines refuse by themselves: nothing written, nothing said.
    ASSERT_TRUE(Busca(data().Acabados, Demo::kAcabadoBlanco, 4));
    EXPECT_THROW(Maestro_Borrar(Maestro_Acabados()), talvex::EAbort);
    const int runs = d.Runner->Runs;
    EXPECT_FALSE(Fichero_Acabados_Edit::Abrir(General::rem_Edit));
    EXPECT_FALSE(Fichero_Acabados_Edit::Abrir(General::rem_Add));
    EXPECT_EQ(d.Runner->Runs, runs);
    EXPECT_TRUE(d.Reporter->messages.isEmpty());
    EXPECT_EQ(Volcado(data().Acabados), antes);
}

TEST_F(Acabados, EntryByCodePadsItAndNeedsTheShowRight)
{
    EXPECT_FALSE(Fichero_Acabados_Edit::AbrirCodigo(QStringLiteral("   ")));
    EXPECT_FALSE(Fichero_Acabados_Edit::AbrirCodigo(QStringLiteral("ZZ")));
    EXPECT_EQ(d.Runner->Runs, 0);
    QString codigo;
    d.Then([&](TForm& f) {
        codigo = test::Find<TMyDbEdit>(f, "EdCodigo")->text();
        f.SetModalResult(mrCancel);
    });
    // "PL" is stored as "PL  ": found, shown, and the result is False (only Exit leaves).
    EXPECT_FALSE(Fichero_Acabados_Edit::AbrirCodigo(QStringLiteral("PL")));
    EXPECT_EQ(codigo.trimmed(), Demo::kAcabadoPlata);
    EXPECT_EQ(Campo(data().Acabados, "CODIGO"), Demo::kAcabadoPlata);
    c.Entra(QStringLiteral("ANA"), Permisos({149}));
    EXPECT_FALSE(Fichero_Acabados_Edit::AbrirCodigo(QStringLiteral("PL")));
    EXPECT_EQ(d.Reporter->messages, QStringList{"No tiene permiso para la operación."});
}

TEST_F(Acabados, ALookupStartsByCodeMaintenanceInTheSavedOrder)
{
    Global::Glo_FichAcabadosOrden = 1;
    int ordenSeleccion = -1, ordenMantenimiento = -1;
    d.Then([&](TForm& f) {
        ordenSeleccion = test::Find<TMyDbGrid>(f, "Grid")->IndexNo();
        f.SetModalResult(mrCancel);
    });
    d.Then([&](TForm& f) {
        ordenMantenimiento = test::Find<TMyDbGrid>(f, "Grid")->IndexNo();
        f.SetModalResult(mrCancel);
    });
    EXPECT_FALSE(Fichero_Acabados::Abrir(General::tem_SelectOne));
    EXPECT_FALSE(Fichero_Acabados::Abrir(General::tem_Edit));
    EXPECT_EQ(ordenSeleccion, 0);
    EXPECT_EQ(ordenMantenimiento, 1);
}

// A code longer than the finish's four characters is no finish, even when
// its first four are one ("BL  X" and "BL").  Before, the seek cut it to the
// key's length and showed "BL".
TEST_F(Acabados, EntryByCodeLongerThanTheFieldShowsNothing)
{
    ASSERT_TRUE(Busca(data().Acabados, QStringLiteral("BL"), 4));
    for (const QString& codigo : {QStringLiteral("BL  X"), QStringLiteral("BL   ")}) {
        SCOPED_TRACE(codigo.toStdString());
        d.Runner->Scripts.clear();
        d.Then([](TForm& f) { f.SetModalResult(mrCancel); });
        const int antes = d.Runner->Runs;
        EXPECT_FALSE(Fichero_Acabados_Edit::AbrirCodigo(codigo));
        EXPECT_EQ(d.Runner->Runs - antes, codigo.trimmed() == QLatin1String("BL") ? 1 : 0);
    }
}
