// The shutter boxes as a new user works them on the demo folder: the menu's
// browse, a box added with its supplier typed short, the height refused and
// accepted, a copy and a change of code by F3 and F4, delete refused without
// its right by key, button and call, and done with it.
#include "../masters_common/MastersTestSupport.h"
#include "../support/TestPrint.h"
#include "controls/inputs/MyDbEdit.h"
#include "controls/grids/MyDbGrid.h"
#include "demo/Demo_Codigos.h"
#include "masters_common/Fichero.h"
#include "masters_common/Fichero_Edit.h"
#include "masters_common/Maestro.h"
#include "masters_common/Maestro_Operaciones.h"
#include "masters_profiles/Fichero_Cajones.h"
#include "masters_profiles/MastersProfiles.h"
#include "platform/base/Exceptions.h"

#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace talvex;
using namespace masterstest;

namespace {

struct Cajones : ::testing::Test {
    Carpeta c;
    test::DialogScope d;
    Cajones() { MastersProfiles::Instala(); }
    TData& data() { return *c.data; }

    static TMyDbGrid* GridDe(TForm& f) { return test::Find<TMyDbGrid>(f, "Grid"); }
    static TMyDbEdit* Edit(TForm& f, const char* n) { return test::Find<TMyDbEdit>(f, n); }
    static QString Texto(TForm& f, const char* n) { return test::Find<QLabel>(f, n)->text(); }
};

} // namespace

TEST_F(Cajones, ANewUserAddsCopiesRenamesAndDeletesABox)
{
    c.Entra(QStringLiteral("ANA"), Permisos({7, 95, 96, 97, 98, 100}));
    QString titulo, info;
    QStringList rechazosCopia;
    bool botonBorrar = true;
    // 1. The browse from the menu: "Fichero de cajones", by code (order 0 saved by nobody).
    d.Then([&](TForm& f) {
        titulo = f.findChild<QLabel*>(QStringLiteral("LabTitulo"))->text();
        botonBorrar = test::Find<QToolButton>(f, "Button_Delete")->isEnabled();
        TMyDbGrid* g = GridDe(f);
        // Ins adds a box (script 2), F3 copies it (3), F4 renames the copy (4).
        QTest::keyClick(g, Qt::Key_Insert);
        info = Texto(f, "PanelInfo");
        QTest::keyClick(g, Qt::Key_F3);
        QTest::keyClick(g, Qt::Key_F4);
        // Without right 99 Supr does nothing: no question comes (no script is taken).
        const int antes = d.Runner->Runs;
        QTest::keyClick(g, Qt::Key_Delete);
        EXPECT_EQ(d.Runner->Runs, antes);
        QTest::keyClick(g, Qt::Key_Escape);
    });
    // 2. The record form, adding.
    d.Then([&](TForm& f) {
        EXPECT_EQ(f.windowTitle(), QStringLiteral("Añadiendo cajón"));
        // A new box starts with supplier "000000000" and regrouping "ACAJ".
        EXPECT_EQ(Edit(f, "EdProveedor")->text(), QStringLiteral("000000000"));
        EXPECT_EQ(Edit(f, "EdReagrupami")->text(), QStringLiteral("ACAJ"));
        EXPECT_EQ(Texto(f, "PanReagrupami"), QStringLiteral("Cajones de persiana"));
        EXPECT_TRUE(Edit(f, "EdCodigo")->hasFocus());
        EXPECT_TRUE(TecleaYSale(Edit(f, "EdCodigo"), QStringLiteral("caj200")));
        EXPECT_EQ(Edit(f, "EdCodigo")->text(), QStringLiteral("CAJ200"));   // typed in capitals
        EXPECT_TRUE(TecleaYSale(Edit(f, "EdNombre"), QStringLiteral("Cajón 200 aluminio")));
        // Supplier "4": eight zeros before it make the nine digits of "000000004".
        f.findChild<QTabWidget*>(QStringLiteral("Paginas"))->setCurrentIndex(0);
        EXPECT_TRUE(TecleaYSale(Edit(f, "EdProveedor"), QStringLiteral("4")));
        EXPECT_EQ(Campo(Data->Cajones, "PROVEEDOR"), QStringLiteral("000000004"));
        EXPECT_EQ(Texto(f, "PanProveedor"), QStringLiteral("Herrajes y Persianas Málaga, S.L."));
        // Height: 10000 is above 9999 and keeps the focus, without a message; 200 passes.
        EXPECT_FALSE(TecleaYSale(Edit(f, "EdAlto"), QStringLiteral("10000")));
        EXPECT_TRUE(TecleaYSale(Edit(f, "EdAlto"), QStringLiteral("200")));
        EXPECT_TRUE(TecleaYSale(Edit(f, "EdCosteM2"), QStringLiteral("32,5")));
        QTest::mouseClick(test::Find<QWidget>(f, "Button_Save"), Qt::LeftButton);
        EXPECT_EQ(f.ModalResult(), mrOk);
    });
    // 3. F3: the copy.
    d.Then([&](TForm& f) {
        EXPECT_EQ(f.windowTitle(), QStringLiteral("Copiar cajón"));
        EXPECT_EQ(test::Find<QLineEdit>(f, "EdCodigoDe")->text(), QStringLiteral("CAJ200"));
        EXPECT_EQ(Texto(f, "PanCodigoDe"), QStringLiteral("Cajón 200 aluminio"));
        // Refused codes say why, and the dialog stays.
        auto* a = test::Find<QLineEdit>(f, "EdCodigoA");
        const auto ok = [&](const QString& texto) {
            a->setText(texto);
            return test::SaidWhy(&f, [&] { QTest::keyClick(a, Qt::Key_Return); });
        };
        rechazosCopia << ok(QStringLiteral(" CAJ201")) << ok(QStringLiteral("CAJ200")) << ok(QString());
        EXPECT_EQ(f.ModalResult(), mrNone);
        a->clear();
        QTest::keyClicks(a, QStringLiteral("caj200b"));
        QTest::keyClick(a, Qt::Key_Return);
        EXPECT_EQ(f.ModalResult(), mrOk);
    });
    // 4. F4 on the copy: its code becomes CAJ210.
    d.Then([&](TForm& f) {
        EXPECT_EQ(f.windowTitle(), QStringLiteral("Renombrar cajón"));
        EXPECT_EQ(test::Find<QLineEdit>(f, "EdCodigoDe")->text(), QStringLiteral("CAJ200B"));
        QTest::keyClicks(test::Find<QLineEdit>(f, "EdCodigoA"), QStringLiteral("CAJ210"));
        QTest::keyClick(test::Find<QLineEdit>(f, "EdCodigoA"), Qt::Key_Return);
    });
    EXPECT_FALSE(Fichero_Cajones::Abrir(General::tem_Edit));
    EXPECT_TRUE(d.Reporter->messages.isEmpty()) << d.Reporter->messages.join('\n').toStdString();
    EXPECT_EQ(rechazosCopia, (QStringList{QString::fromUtf8("«Copia»: el código no puede empezar con un espacio en blanco"),
                                          QString::fromUtf8("«Copia»: no puede ser el mismo código"),
                                          QString::fromUtf8("«Copia» no puede quedar vacío.")}));
    EXPECT_EQ(titulo, QStringLiteral("Fichero de cajones (ordenado por código)"));
    EXPECT_FALSE(botonBorrar);
    EXPECT_EQ(d.Runner->Runs, 4);
    EXPECT_TRUE(d.Runner->Scripts.empty());

    // The new box as stored: stamped by the user who added it.
    ASSERT_TRUE(Busca(data().Cajones, QStringLiteral("CAJ200"), 13));
    EXPECT_EQ(Campo(data().Cajones, "NOMBRE"), QStringLiteral("Cajón 200 aluminio"));
    EXPECT_EQ(data().Cajones.FieldByName(QStringLiteral("ALTO"))->AsInteger(), 200);
    EXPECT_DOUBLE_EQ(data().Cajones.FieldByName(QStringLiteral("COSTEM2"))->AsFloat(), 32.5);
    EXPECT_EQ(Campo(data().Cajones, "REAGRUPAMI"), QStringLiteral("ACAJ"));
    EXPECT_EQ(Campo(data().Cajones, "USUARIO"), QStringLiteral("ANA"));
    // The copy kept everything, the stamp too, under its new code.
    EXPECT_FALSE(Busca(data().Cajones, QStringLiteral("CAJ200B"), 13));
    ASSERT_TRUE(Busca(data().Cajones, QStringLiteral("CAJ210"), 13));
    EXPECT_EQ(Campo(data().Cajones, "PROVEEDOR"), QStringLiteral("000000004"));
    EXPECT_EQ(Campo(data().Cajones, "USUARIO"), QStringLiteral("ANA"));

    // Delete without right 99: refused by the routine itself, the box stays.
    try {
        Maestro_Borrar(Maestro_Cajones());
        ADD_FAILURE();
    } catch (const talvex::EMessageAbort& e) {
        EXPECT_EQ(e.message(), QStringLiteral("No tiene permiso para la operación."));
    }
    EXPECT_TRUE(Busca(data().Cajones, QStringLiteral("CAJ210"), 13));

    // With it: Supr asks, and the deleted box carries the deleter's code.
    c.Entra(QStringLiteral("LUIS"), Permisos({95, 98, 99}));
    ASSERT_TRUE(Busca(data().Cajones, QStringLiteral("CAJ210"), 13));
    const int registro = data().Cajones.RecNo();
    d.Then([&](TForm& f) {
        TMyDbGrid* g = GridDe(f);
        EXPECT_TRUE(GeneralApollo::Apollo_Busca(&data().Cajones, QStringLiteral("COD"), QStringLiteral("CAJ210")));
        QTest::keyClick(g, Qt::Key_Delete);
        QTest::keyClick(g, Qt::Key_Escape);
    });
    Responde(d, true);
    EXPECT_FALSE(Fichero_Cajones::Abrir(General::tem_Edit));
    EXPECT_FALSE(Busca(data().Cajones, QStringLiteral("CAJ210"), 13));
    GeneralApollo::Apollo_Env().SetDeleted(false);
    data().Cajones.Go(registro);
    EXPECT_TRUE(data().Cajones.Deleted());
    EXPECT_EQ(Campo(data().Cajones, "USUARIO"), QStringLiteral("LUIS"));
    GeneralApollo::Apollo_Env().SetDeleted(true);
}

TEST_F(Cajones, SavingRunsTheLookupsAndRefusesWhatTheyCannotFind)
{
    // An empty supplier opens the suppliers' browse; cancelling it keeps the
    // record unsaved with the focus on the supplier.
    int navegaciones = 0;
    Global::SetAbrirFichero(Global::fm_Proveedores, [&](General::TTableEditMode m) {
        EXPECT_EQ(m, General::tem_SelectOne);
        ++navegaciones;
        return false;
    });
    d.Then([&](TForm& f) {
        TecleaYSale(Edit(f, "EdCodigo"), QStringLiteral("CAJ300"));
        TecleaYSale(Edit(f, "EdNombre"), QStringLiteral("Cajón 300"));
        Edit(f, "EdProveedor")->setFocus();
        Edit(f, "EdProveedor")->selectAll();
        QTest::keyClick(Edit(f, "EdProveedor"), Qt::Key_Delete);
        QTest::mouseClick(test::Find<QWidget>(f, "Button_Save"), Qt::LeftButton);
        EXPECT_EQ(f.ModalResult(), mrNone);
        EXPECT_TRUE(Edit(f, "EdProveedor")->hasFocus());
        // An empty regrouping is accepted once a supplier is chosen.
        TecleaYSale(Edit(f, "EdProveedor"), QStringLiteral("2"));
        Edit(f, "EdReagrupami")->setFocus();
        Edit(f, "EdReagrupami")->selectAll();
        QTest::keyClick(Edit(f, "EdReagrupami"), Qt::Key_Delete);
        QTest::mouseClick(test::Find<QWidget>(f, "Button_Save"), Qt::LeftButton);
        EXPECT_EQ(f.ModalResult(), mrOk);
    });
    ASSERT_TRUE(Busca(data().Cajones, Demo::kCajon, 13));
    EXPECT_TRUE(Fichero_Cajones_Edit::Abrir(General::rem_Add));
    EXPECT_GE(navegaciones, 1);
    ASSERT_TRUE(Busca(data().Cajones, QStringLiteral("CAJ300"), 13));
    EXPECT_EQ(Campo(data().Cajones, "PROVEEDOR"), QStringLiteral("000000002"));
    EXPECT_EQ(Campo(data().Cajones, "REAGRUPAMI"), QString());
}

TEST_F(Cajones, ADuplicateCodeIsNamedAndAnOldAlphabeticSupplierIsNotFound)
{
    QStringList mensajes;
    Global::SetAbrirFichero(Global::fm_Proveedores, [](General::TTableEditMode) { return false; });
    d.Then([&](TForm& f) {
        EXPECT_FALSE(TecleaYSale(Edit(f, "EdCodigo"), Demo::kCajon));
        mensajes = d.Reporter->messages;
        EXPECT_TRUE(TecleaYSale(Edit(f, "EdCodigo"), QStringLiteral("CAJ400")));
        // "HERRAJES" is padded to "0HERRAJES" and found nowhere: the browse
        // opens, the choice is cancelled, the focus stays.
        EXPECT_FALSE(TecleaYSale(Edit(f, "EdProveedor"), QStringLiteral("HERRAJES")));
        EXPECT_EQ(Texto(f, "PanProveedor"), QString());
        f.SetModalResult(mrCancel);
    });
    EXPECT_FALSE(Fichero_Cajones_Edit::Abrir(General::rem_Add));
    EXPECT_EQ(mensajes, QStringList{"Ya existe otro cajón con este código"});
    EXPECT_FALSE(Busca(data().Cajones, QStringLiteral("CAJ400"), 13));
    EXPECT_EQ(data().Cajones.State(), db::dsBrowse);
}

// A code typed with a leading blank would be stored with it while the
// duplicate check and every lookup trim it: " CJ1" beside "CJ1", never found.
// It is refused where it is typed, with the reason.
TEST_F(Cajones, ACodeWithALeadingBlankIsRefusedWithTheReason)
{
    QStringList mensajes;
    d.Then([&](TForm& f) {
        EXPECT_FALSE(TecleaYSale(Edit(f, "EdCodigo"), QStringLiteral(" CAJ400")));
        mensajes = d.Reporter->messages;
        // The existing box typed so is refused too, not stored beside it.
        EXPECT_FALSE(TecleaYSale(Edit(f, "EdCodigo"), QStringLiteral(" ") + Demo::kCajon));
        f.SetModalResult(mrCancel);
    });
    EXPECT_FALSE(Fichero_Cajones_Edit::Abrir(General::rem_Add));
    EXPECT_EQ(mensajes, QStringList{"El código no puede empezar con un espacio en blanco"});
    EXPECT_EQ(d.Reporter->messages.size(), 2);
    EXPECT_FALSE(Busca(data().Cajones, QStringLiteral("CAJ400"), 13));
    EXPECT_FALSE(Busca(data().Cajones, QStringLiteral(" CAJ400"), 13));
    EXPECT_EQ(data().Cajones.State(), db::dsBrowse);
}

TEST_F(Cajones, EachModeChecksItsRightAndCostsNeedRightSeven)
{
    struct Caso {
        General::TRecordEditMode modo;
        std::initializer_list<int> derechos;
        bool abre;
    };
    // The demo box is stamped by SUPER: editing it as ANA needs 98 too.
    const Caso casos[] = {
        {General::rem_Show, {95}, false},       {General::rem_Show, {95, 100}, true},
        {General::rem_Add, {95, 100}, false},   {General::rem_Add, {95, 96}, true},
        {General::rem_Edit, {95, 97}, false},   {General::rem_Edit, {95, 97, 98}, true},
    };
    for (const Caso& caso : casos) {
        c.Entra(QStringLiteral("ANA"), Permisos(caso.derechos));
        ASSERT_TRUE(Busca(data().Cajones, Demo::kCajon, 13));
        const int antes = d.Runner->Runs;
        bool costesVisibles = true;
        d.Then([&](TForm& f) {
            costesVisibles = Edit(f, "EdCosteM2")->isVisibleTo(&f);
            EXPECT_TRUE(Edit(f, "EdDistHueX")->isVisibleTo(&f));
            f.SetModalResult(mrCancel);
        });
        Fichero_Cajones_Edit::Abrir(caso.modo);
        EXPECT_EQ(d.Runner->Runs - antes, caso.abre ? 1 : 0) << int(caso.modo);
        if (caso.abre)
            EXPECT_FALSE(costesVisibles);
        else
            d.Runner->Scripts.clear();
        EXPECT_EQ(data().Cajones.State(), db::dsBrowse);
    }
    // Without a record nothing opens to show or edit.
    c.Entra(QStringLiteral("SUPER"), QString());
    data().Cajones.Last();
    data().Cajones.Next();
    EXPECT_FALSE(Fichero_Cajones_Edit::Abrir(General::rem_Show));
    EXPECT_TRUE(d.Reporter->messages.count() == 3);
}
