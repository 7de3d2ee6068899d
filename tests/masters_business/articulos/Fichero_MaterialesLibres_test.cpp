// Free materials as a new user works them: a sheet charged by the metre,
// then by the square metre, then by the unit, each unit showing and keeping
// only its charging parameters; the bar length's range; the rights of
// adding, changing and showing, shown with right 18.
#include "../../masters_common/MastersTestSupport.h"
#include "../../controls/FormFitTestSupport.h"
#include "controls/grids/MyDbGrid.h"
#include "controls/inputs/MyDbComboBox.h"
#include "controls/inputs/MyDbEdit.h"
#include "demo/Demo_Codigos.h"
#include "foundation/idioma/Global_Idioma.h"
#include "masters_business/articulos/Fichero_MaterialesLibres.h"
#include "masters_business/MastersBusiness.h"
#include "masters_common/Maestro.h"

#include <QLabel>
#include <QTableWidget>
#include <gtest/gtest.h>

using namespace talvex;
using namespace masterstest;

namespace {

// Drives the free materials forms through scripts, each a function queued with d.Then before the
// call that opens a form. Scripts are taken in the order they were queued, one for each form that
// opens, so a form opened from inside another takes the next script. What a script sees is copied
// into locals of the test and checked once the forms have closed.
struct MaterialesLibres : ::testing::Test {
    // Declared before d, so the folder is built first and is still there while the dialog scope is
    // destroyed.
    Carpeta c;
    test::DialogScope d;
    MaterialesLibres()
    {
        MastersBusiness::Instala();
        // The lists show the units by their names.
        Global::CargarIdioma();
        // A test that needs fewer rights calls Entra again with its own set, which replaces this
        // one.
        c.Entra(QStringLiteral("ANA"), Permisos({7, 167, 168, 169, 170, 171, 18}));
    }
    // The options are global and outlive the fixture, so they are emptied here to keep them from
    // reaching the next test.
    ~MaterialesLibres() override { Global::SetSeleccionaOpciones({}); }
    TData& data() { return *c.data; }

    static TMyDbEdit* Edit(TForm& f, const char* n) { return test::Find<TMyDbEdit>(f, n); }
    // The charging parameters the form shows, by their labels.
    static QStringList Parametros(TForm& f)
    {
        // Filled in the fixed order bar, minimum, width, height. The tests compare whole lists, so
        // a change of order here breaks them.
        QStringList r;
        for (const char* n : {"LabMedBarra", "LabCosteMMin", "LabCosteMulX", "LabCosteMulY"})
            if (test::Find<QLabel>(f, n)->isVisibleTo(&f))
                r << test::Find<QLabel>(f, n)->text();
        for (const char* n : {"EdMedBarra", "EdCosteMMin", "EdCosteMulX", "EdCosteMulY"})
            EXPECT_EQ(Edit(f, n)->isVisibleTo(&f), r.contains(test::Find<QLabel>(f, (QByteArray("Lab") + (n + 2)).constData())->text()))
                << n;
        return r;
    }
    // Chooses a unit (TDatosAccesorio_Unidad) as the user does and leaves the list.
    static void Unidad(TForm& f, int unidad)
    {
        auto* k = test::Find<TMyDbComboBox>(f, "EdUnidad");
        k->setFocus();
        QApplication::processEvents();
        // The units count from 1 and the rows of the list from 0, so unit 1 is row 0.
        k->setCurrentIndex(unidad - 1);
        // setCurrentIndex does not emit activated, which Qt keeps for a choice made by the user.
        // Without this line the form would not hear of the choice as one of his.
        emit k->activated(unidad - 1);
        QTest::keyClick(k, Qt::Key_Tab);
        QApplication::processEvents();
    }
    // Reads the record the table stands on. With the edit form open that is the record being
    // edited; after a save, Busca has to find the row first.
    double Numero(const char* campo) { return data().MateLibr.FieldByName(QLatin1String(campo))->AsFloat(); }
};

} // namespace

TEST_F(MaterialesLibres, TheUnitShowsAndKeepsOnlyItsChargingParameters)
{
    QStringList metros, cuadrados, unidades;
    // Starting values that no expectation accepts, so a script that never runs makes the test fail
    // instead of passing by chance.
    double barra = -1, minimo = -1, ancho = -1;
    bool barra100 = true;
    // 1. The browse: Ins.
    d.Then([](TForm& f) {
        EXPECT_EQ(f.findChild<QLabel*>(QStringLiteral("LabTitulo"))->text(),
                  QStringLiteral("Fichero de materiales libres (ordenado por código)"));
        // The key returns only when the form it opens has closed, so the second script runs whole
        // inside this line and Escape then reaches the browse.
        QTest::keyClick(test::Find<TMyDbGrid>(f, "Grid"), Qt::Key_Insert);
        QTest::keyClick(test::Find<TMyDbGrid>(f, "Grid"), Qt::Key_Escape);
    });
    // 2. A sheet by the metre, then by the square metre.
    d.Then([&](TForm& f) {
        EXPECT_EQ(f.windowTitle(), QStringLiteral("Añadiendo material libre"));
        EXPECT_EQ(Edit(f, "EdProveedor")->text(), QStringLiteral("000000000"));
        EXPECT_EQ(Edit(f, "EdReagrupami")->text(), QStringLiteral("AVAR"));
        EXPECT_EQ(data().MateLibr.FieldByName(QStringLiteral("UNIDAD"))->AsInteger(), int(Datos::dauMetros));
        EXPECT_EQ(data().MateLibr.FieldByName(QStringLiteral("MATERIAL"))->AsInteger(), 1);
        metros = Parametros(f);
        EXPECT_TRUE(TecleaYSale(Edit(f, "EdCodigo"), QStringLiteral("CHAPA-1")));
        EXPECT_TRUE(TecleaYSale(Edit(f, "EdNombre"), QStringLiteral("Chapa lisa de 1 mm")));
        EXPECT_TRUE(TecleaYSale(Edit(f, "EdProveedor"), QStringLiteral("4")));
        // 100 must be refused and 99,99 taken, which puts the upper limit of the bar length
        // between the two. The refusal is kept here and checked after the forms close.
        barra100 = TecleaYSale(Edit(f, "EdMedBarra"), QStringLiteral("100"));
        EXPECT_TRUE(TecleaYSale(Edit(f, "EdMedBarra"), QStringLiteral("99,99")));
        EXPECT_TRUE(TecleaYSale(Edit(f, "EdCosteMMin"), QStringLiteral("2")));
        EXPECT_TRUE(TecleaYSale(Edit(f, "EdCosteMulX"), QStringLiteral("0,5")));
        EXPECT_FALSE(TecleaYSale(Edit(f, "EdCosteMulX"), QStringLiteral("-0,5")));
        // Typed again so that the box holds an accepted value before the focus moves on to the
        // unit list.
        EXPECT_TRUE(TecleaYSale(Edit(f, "EdCosteMulX"), QStringLiteral("0,5")));
        Unidad(f, Datos::dauMetrosCuadrados);
        cuadrados = Parametros(f);
        // Read before Save, so these three show what the change of unit alone does to the record:
        // 99,99 becomes 0, while 2 and 0,5 remain.
        barra = Numero("MEDBARRA");
        minimo = Numero("COSTEMMIN");
        ancho = Numero("COSTEMULX");
        EXPECT_TRUE(TecleaYSale(Edit(f, "EdCosteMulY"), QStringLiteral("0,25")));
        QTest::mouseClick(test::Find<QWidget>(f, "Button_Save"), Qt::LeftButton);
        EXPECT_EQ(f.ModalResult(), mrOk);
    });
    // False although a material was added: the browse itself was left with Escape.
    EXPECT_FALSE(Fichero_MaterialesLibres::Abrir(General::tem_Edit));
    EXPECT_TRUE(d.Reporter->messages.isEmpty()) << d.Reporter->messages.join('\n').toStdString();
    EXPECT_EQ(metros, (QStringList{"Med. barra", "Mts. mínimos", "Mult.ancho"}));
    EXPECT_FALSE(barra100);
    // The bar length goes; the minimum and the width step stay.
    EXPECT_EQ(cuadrados, (QStringList{"Mts. mínimos", "Mult.ancho", "Mult. alto"}));
    EXPECT_EQ(barra, 0);
    EXPECT_DOUBLE_EQ(minimo, 2);
    EXPECT_DOUBLE_EQ(ancho, 0.5);
    ASSERT_TRUE(Busca(data().MateLibr, QStringLiteral("CHAPA-1"), 13));
    EXPECT_EQ(data().MateLibr.FieldByName(QStringLiteral("UNIDAD"))->AsInteger(), int(Datos::dauMetrosCuadrados));
    // The 4 typed in the form is stored filled with zeros on the left up to nine digits.
    EXPECT_EQ(Campo(data().MateLibr, "PROVEEDOR"), QStringLiteral("000000004"));
    EXPECT_EQ(Campo(data().MateLibr, "USUARIO"), QStringLiteral("ANA"));
    EXPECT_EQ(Numero("MEDBARRA"), 0);
    EXPECT_DOUBLE_EQ(Numero("COSTEMMIN"), 2);
    EXPECT_DOUBLE_EQ(Numero("COSTEMULX"), 0.5);
    EXPECT_DOUBLE_EQ(Numero("COSTEMULY"), 0.25);

    // 3. By the unit: nothing to charge by, nothing kept.
    d.Then([&](TForm& f) {
        EXPECT_EQ(f.windowTitle(), QStringLiteral("Modificando material libre"));
        Unidad(f, Datos::dauUnidades);
        unidades = Parametros(f);
        QTest::mouseClick(test::Find<QWidget>(f, "Button_Save"), Qt::LeftButton);
    });
    // Edits the record the table stands on, which the Busca above left at CHAPA-1. Save closes the
    // form, hence true.
    EXPECT_TRUE(Fichero_MaterialesLibres_Edit::Abrir(General::rem_Edit));
    EXPECT_TRUE(unidades.isEmpty()) << unidades.join(',').toStdString();
    ASSERT_TRUE(Busca(data().MateLibr, QStringLiteral("CHAPA-1"), 13));
    // The row held 2, 0,5 and 0,25 before this edit, so the zeros prove that stored values are
    // cleared, not just hidden.
    for (const char* campo : {"MEDBARRA", "COSTEMMIN", "COSTEMULX", "COSTEMULY"})
        EXPECT_EQ(Numero(campo), 0) << campo;
}

TEST_F(MaterialesLibres, WithoutTheCostsRightOnlyTheBarLengthIsShown)
{
    c.Entra(QStringLiteral("ANA"), Permisos({167, 168}));
    QStringList vistos;
    d.Then([&](TForm& f) {
        // The new material starts by the metre, where the full set of rights shows three
        // parameters; here the minimum and the width step must be missing.
        vistos = Parametros(f);
        f.SetModalResult(mrCancel);
    });
    EXPECT_FALSE(Fichero_MaterialesLibres_Edit::Abrir(General::rem_Add));
    EXPECT_EQ(vistos, QStringList{"Med. barra"});
}

TEST_F(MaterialesLibres, RightsOfAddingChangingAndShowing)
{
    // A material with a row to work on.
    GeneralApollo::TApolloTable2& t = data().MateLibr;
    t.Append();
    t.FieldByName(QStringLiteral("CODIGO"))->SetAsString(QStringLiteral("TORNILLO"));
    t.FieldByName(QStringLiteral("NOMBRE"))->SetAsString(QStringLiteral("Tornillo autotaladrante"));
    t.FieldByName(QStringLiteral("UNIDAD"))->SetAsInteger(Datos::dauUnidades);
    t.FieldByName(QStringLiteral("PROVEEDOR"))->SetAsString(QStringLiteral("000000004"));
    // Her own: changing it needs no right over others' records (170).
    t.FieldByName(QStringLiteral("USUARIO"))->SetAsString(QStringLiteral("ANA"));
    t.Post();
    GeneralApollo::TApolloTable2& r = data().MateLib2;
    r.Append();
    // The same code as the material's ties this row to it. The cases that change or show a row
    // need one to stand on.
    r.FieldByName(QStringLiteral("CODIGO"))->SetAsString(QStringLiteral("TORNILLO"));
    r.FieldByName(QStringLiteral("ACABADO"))->SetAsString(Demo::kAcabadoBlanco);
    r.Post();
    struct Caso {
        const char* nombre;
        // The numbers live as long as the array casos does. A Caso copied to somewhere that
        // outlives it would be left with a dangling list.
        std::initializer_list<int> derechos;
        // Held as a function so that the form is opened inside the loop, under the rights of its
        // own case.
        std::function<bool()> abre;
        // Whether the form opens, not what Abrir returns: the script cancels each form, so the
        // loop ignores that result.
        bool abierto;
    };
    using namespace General;
    const Caso casos[] = {
        {"169 sin 168 no añade", {167, 169}, [] { return Fichero_MaterialesLibres_Edit::Abrir(rem_Add); }, false},
        {"169 sin 168 modifica", {167, 169}, [] { return Fichero_MaterialesLibres_Edit::Abrir(rem_Edit); }, true},
        {"169 añade filas", {167, 169}, [] { return Fichero_MaterialesLibres_Edit_EditAcabado::Abrir(rem_Add); }, true},
        {"169 modifica filas", {167, 169}, [] { return Fichero_MaterialesLibres_Edit_EditAcabado::Abrir(rem_Edit); }, true},
        {"sin 169 no hay filas", {167, 168, 18}, [] { return Fichero_MaterialesLibres_Edit_EditAcabado::Abrir(rem_Add); }, false},
        {"18 muestra filas", {167, 18}, [] { return Fichero_MaterialesLibres_Edit_EditAcabado::Abrir(rem_Show); }, true},
        {"18 muestra", {167, 18}, [] { return Fichero_MaterialesLibres_Edit::Abrir(rem_Show); }, true},
        {"172 no muestra", {167, 172}, [] { return Fichero_MaterialesLibres_Edit::Abrir(rem_Show); }, false},
        {"172 no muestra filas", {167, 172}, [] { return Fichero_MaterialesLibres_Edit_EditAcabado::Abrir(rem_Show); }, false},
    };
    for (const Caso& caso : casos) {
        c.Entra(QStringLiteral("ANA"), Permisos(caso.derechos));
        // Both tables are placed again for each case, because the forms work on their current
        // records.
        ASSERT_TRUE(Busca(data().MateLibr, QStringLiteral("TORNILLO"), 13));
        ASSERT_TRUE(Busca(data().MateLib2, QStringLiteral("TORNILLO"), 13));
        d.Reporter->messages.clear();
        const int antes = d.Runner->Runs;
        d.Then([](TForm& f) { f.SetModalResult(mrCancel); });
        caso.abre();
        // The count of forms run tells an opened form from a refused one: it grows by 1 or stays
        // as it was.
        EXPECT_EQ(d.Runner->Runs - antes, caso.abierto ? 1 : 0) << caso.nombre;
        EXPECT_EQ(d.Reporter->messages,
                  caso.abierto ? QStringList{} : QStringList{"No tiene permiso para la operación."})
            << caso.nombre;
        // A refused case leaves its script unused. Kept in the queue, it would answer the form of
        // a later case.
        d.Runner->Scripts.clear();
    }
    // The browse offers Show by 18 alone.
    c.Entra(QStringLiteral("ANA"), Permisos({167, 18}));
    bool mostrar = false;
    d.Then([&](TForm& f) {
        mostrar = test::Find<TMyDbGrid>(f, "Grid")->ButtonsEnabled(mdgb_Show);
        f.SetModalResult(mrCancel);
    });
    Fichero_MaterialesLibres::Abrir(General::tem_Edit);
    EXPECT_TRUE(mostrar);
}

// A new material entering its rows is proposed the finishes too.
TEST_F(MaterialesLibres, ANewMaterialGetsTheFinishesChosen)
{
    QStringList filas;
    d.Then([&](TForm& f) {
        TecleaYSale(Edit(f, "EdCodigo"), QStringLiteral("PERFIL-U"));
        TecleaYSale(Edit(f, "EdNombre"), QStringLiteral("Perfil en U"));
        TecleaYSale(Edit(f, "EdProveedor"), QStringLiteral("2"));
        auto* g = test::Find<TMyDbGrid>(f, "Grid");
        // Entering the grid opens the list of finishes, which takes the second script. The rows
        // are read after the events are processed, when the chosen finish is already in the grid.
        g->setFocus();
        QApplication::processEvents();
        for (int i = 0; i < g->model()->rowCount(); ++i)
            filas << g->model()->index(i, 0).data().toString() + QLatin1Char('|') +
                         g->model()->index(i, 1).data().toString() + QLatin1Char('|') +
                         g->model()->index(i, 2).data().toString();
        QTest::mouseClick(test::Find<QWidget>(f, "Button_Save"), Qt::LeftButton);
    });
    d.Then([](TForm& f) {
        auto* g = test::Find<QTableWidget>(f, "Grid");
        // Rows count from 0, so row 3 is the fourth finish. It is the only one marked, and a
        // single row is expected back.
        g->setCurrentCell(3, 1);
        QTest::mouseClick(test::Find<QWidget>(f, "Button_SelectUnselect"), Qt::LeftButton);
        QTest::mouseClick(test::Find<QWidget>(f, "Button_Aceptar"), Qt::LeftButton);
    });
    EXPECT_TRUE(Fichero_MaterialesLibres_Edit::Abrir(General::rem_Add));
    // The fourth finish by code: PL.
    EXPECT_EQ(filas, QStringList{"PL|0,000| "});
    // The grid showed the row before Save; this checks that it was also stored under the new
    // material's code.
    EXPECT_TRUE(Busca(data().MateLib2, QStringLiteral("PERFIL-U"), 13));
}

TEST_F(MaterialesLibres, TheFormsFitTheScreen)
{
    // Each name goes with the call that opens its form. Both run with the fixture's full rights,
    // since a refused form would leave nothing to measure.
    test::ExpectFormsFit({
        {"Fichero_MaterialesLibres_Form", [] { Fichero_MaterialesLibres::Abrir(General::tem_Edit); }},
        {"Fichero_MaterialesLibres_Edit_Form", [] { Fichero_MaterialesLibres_Edit::Abrir(General::rem_Add); }},
    });
}
