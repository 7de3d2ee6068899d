// Concepts and operators as a new user works them: a concept with and
// without a regrouping, its unit cost hidden without the costs right and
// kept when saved; an operator's costs, each refused outside 0 to 999,999
// on its own edit and seen by every user.
#include "../masters_common/MastersTestSupport.h"
#include "../controls/FormFitTestSupport.h"
#include "controls/grids/MyDbGrid.h"
#include "controls/inputs/MyDbEdit.h"
#include "demo/Demo_Maestros.h"
#include "masters_business/Fichero_Conceptos.h"
#include "masters_business/MastersBusiness.h"

#include <QLabel>
#include <gtest/gtest.h>

using namespace talvex;
using namespace masterstest;

namespace {

// Drives the concept and operator forms with real key presses and clicks, then reads the tables to
// see what was stored. Each test signs in if it needs given rights, queues scripts with d.Then and
// calls Abrir; every form that opens runs the next script in the queue and closes before Abrir
// returns. Scripts write into locals of the test by reference, and these are checked afterwards.
// Tests share no records through the fixture: each one has its own folder c and dialog scope d.
struct ConceptosOperarios : ::testing::Test {
    Carpeta c;
    test::DialogScope d;
    ConceptosOperarios() { MastersBusiness::Instala(); }
    // The option selector is global and outlives the fixture, so it is emptied here lest the next
    // test inherit it.
    ~ConceptosOperarios() override { Global::SetSeleccionaOpciones({}); }
    TData& data() { return *c.data; }
    static TMyDbEdit* Edit(TForm& f, const char* n) { return test::Find<TMyDbEdit>(f, n); }
};

} // namespace

TEST_F(ConceptosOperarios, AConceptWithOrWithoutARegroupingAndItsHiddenCost)
{
    // Rights go in before the form opens. The second sign-in below lacks 7, 120 and 123 from this
    // list, and the cost is gone with it.
    c.Entra(QStringLiteral("ANA"), Permisos({7, 119, 120, 121, 122, 123, 124}));
    QString panVacio, panMontaje;
    // 1. The browse: Ins.
    d.Then([](TForm& f) {
        EXPECT_EQ(f.findChild<QLabel*>(QStringLiteral("LabTitulo"))->text(),
                  QStringLiteral("Fichero de conceptos (ordenado por código)"));
        // Ins does not return until the record form it opens has closed, so the second script runs
        // whole inside this line. Esc then closes the browse.
        QTest::keyClick(test::Find<TMyDbGrid>(f, "Grid"), Qt::Key_Insert);
        QTest::keyClick(test::Find<TMyDbGrid>(f, "Grid"), Qt::Key_Escape);
    });
    // 2. A concept without a regrouping (accepted, no name), then with one.
    d.Then([&](TForm& f) {
        EXPECT_EQ(f.windowTitle(), QStringLiteral("Añadiendo concepto"));
        // Captions are compared letter for letter: a change to one in the form has to be made here
        // too.
        EXPECT_EQ(f.findChild<QLabel*>(QStringLiteral("LabNombre"))->text(), QStringLiteral("Desripción"));
        EXPECT_EQ(f.findChild<QLabel*>(QStringLiteral("LabReagrupami"))->text(), QStringLiteral("Reagrupami."));
        EXPECT_EQ(f.findChild<QLabel*>(QStringLiteral("LabCosteunit"))->text(), QStringLiteral("Coste x ud."));
        // Typed in small letters and found below as "LIMP": the form raises the code to capitals.
        // The regrouping code gets the same check.
        EXPECT_TRUE(TecleaYSale(Edit(f, "EdCodigo"), QStringLiteral("limp")));
        EXPECT_TRUE(TecleaYSale(Edit(f, "EdNombre"), QStringLiteral("Limpieza final de la obra")));
        EXPECT_TRUE(TecleaYSale(Edit(f, "EdReagrupami"), QString()));
        panVacio = f.findChild<QLabel*>(QStringLiteral("PanReagrupami"))->text();
        EXPECT_TRUE(TecleaYSale(Edit(f, "EdReagrupami"), Demo::kReagrupaMontaje.toLower()));
        panMontaje = f.findChild<QLabel*>(QStringLiteral("PanReagrupami"))->text();
        EXPECT_TRUE(TecleaYSale(Edit(f, "EdCosteunit"), QStringLiteral("12,5")));
        QTest::mouseClick(test::Find<QWidget>(f, "Button_Save"), Qt::LeftButton);
        EXPECT_EQ(f.ModalResult(), mrOk);
    });
    // False even though a concept was saved: the browse was left with Esc, and the record form's
    // mrOk does not become its result.
    EXPECT_FALSE(Fichero_Conceptos::Abrir(General::tem_Edit));
    EXPECT_TRUE(d.Reporter->messages.isEmpty()) << d.Reporter->messages.join('\n').toStdString();
    EXPECT_EQ(panVacio, QString());
    EXPECT_FALSE(panMontaje.isEmpty());
    // Busca also leaves the table on the record it finds, which Campo and FieldByName then read.
    // Hence the ASSERT: after a failed search they would read some other row.
    ASSERT_TRUE(Busca(data().Concepto, QStringLiteral("LIMP"), 4));
    EXPECT_EQ(Campo(data().Concepto, "REAGRUPAMI"), Demo::kReagrupaMontaje);
    EXPECT_DOUBLE_EQ(data().Concepto.FieldByName(QStringLiteral("COSTEUNIT"))->AsFloat(), 12.5);

    // Without the costs right: no cost to see; the name changed, the cost kept.
    c.Entra(QStringLiteral("ANA"), Permisos({119, 121, 122, 124}));
    // Starts as true so that a script that never ran fails the check below.
    bool costeVisto = true;
    d.Then([&](TForm& f) {
        costeVisto = Edit(f, "EdCosteunit")->isVisibleTo(&f) ||
                     f.findChild<QLabel*>(QStringLiteral("LabCosteunit"))->isVisibleTo(&f);
        EXPECT_TRUE(TecleaYSale(Edit(f, "EdNombre"), QStringLiteral("Limpieza de la obra")));
        QTest::mouseClick(test::Find<QWidget>(f, "Button_Save"), Qt::LeftButton);
    });
    // Abrir(rem_Edit) is given no code and edits the table's current record, so the search has to
    // come first.
    ASSERT_TRUE(Busca(data().Concepto, QStringLiteral("LIMP"), 4));
    EXPECT_TRUE(Fichero_Conceptos_Edit::Abrir(General::rem_Edit));
    EXPECT_FALSE(costeVisto);
    ASSERT_TRUE(Busca(data().Concepto, QStringLiteral("LIMP"), 4));
    EXPECT_EQ(Campo(data().Concepto, "NOMBRE"), QStringLiteral("Limpieza de la obra"));
    // The save leaves alone a field the user cannot see: still 12.5, neither blanked nor zeroed.
    EXPECT_DOUBLE_EQ(data().Concepto.FieldByName(QStringLiteral("COSTEUNIT"))->AsFloat(), 12.5);
}

TEST_F(ConceptosOperarios, ADuplicateConceptCodeIsRefusedWithItsMessage)
{
    c.Entra(QStringLiteral("ANA"), Permisos({119, 120}));
    d.Then([&](TForm& f) {
        Edit(f, "EdCodigo")->setFocus();
        Teclea(Edit(f, "EdCodigo"), Demo::kConceptoColocacion);
        // Leaving the box is what sets off the duplicate check. The refusal goes to the Reporter,
        // so no second script is queued for it.
        QTest::keyClick(Edit(f, "EdCodigo"), Qt::Key_Tab);
        EXPECT_TRUE(Edit(f, "EdCodigo")->hasFocus());
        f.SetModalResult(mrCancel);
    });
    EXPECT_FALSE(Fichero_Conceptos_Edit::Abrir(General::rem_Add));
    EXPECT_EQ(d.Reporter->messages, QStringList{"Ya existe otro concepto con este código"});
}

TEST_F(ConceptosOperarios, EachOperatorCostStaysWithinItsRangeOnItsOwnEdit)
{
    // No costs right: the labour costs are seen all the same.
    c.Entra(QStringLiteral("ANA"), Permisos({125, 127, 128}));
    ASSERT_TRUE(Busca(data().Operario, Demo::kOperarioOficial, 4));
    // "tomado" tells whether the edit accepts the text and lets the focus go.
    struct Caso {
        const char* edit;
        const char* texto;
        bool tomado;
    };
    // The cases run in order on one record, so the last value accepted by an edit is the one
    // saved: EdManoCEla refuses 1000, then keeps 999,999, read back as 999.999.
    const Caso casos[] = {
        {"EdManoCEla", "1000", false},    {"EdManoCEla", "999,999", true}, {"EdManoCCol", "-1", false},
        {"EdManoCCol", "0", true},        {"EdManoCSeI", "1000", false},   {"EdManoCSeE", "1000", false},
        {"EdManoCRec", "1000", false},    {"EdManoCOtr", "1000", false},   {"EdManoCOtr", "25,5", true},
    };
    QStringList vistos;
    d.Then([&](TForm& f) {
        EXPECT_EQ(f.windowTitle(), QStringLiteral("Modificando operario"));
        for (const char* n : {"EdManoCEla", "EdManoCCol", "EdManoCSeI", "EdManoCSeE", "EdManoCRec", "EdManoCOtr"})
            if (Edit(f, n)->isVisibleTo(&f))
                vistos << QLatin1String(n);
        for (const Caso& caso : casos) {
            // Read afresh for each case, before typing replaces it.
            const QString antes = Edit(f, caso.edit)->text();
            EXPECT_EQ(TecleaYSale(Edit(f, caso.edit), QString::fromUtf8(caso.texto)), caso.tomado)
                << caso.edit << " " << caso.texto;
            if (!caso.tomado) {
                // The focus stays on the refused cost; its old value mends it.
                EXPECT_TRUE(Edit(f, caso.edit)->hasFocus()) << caso.edit;
                // Without this the refused edit would hold the focus, and neither the next case
                // nor the save could go ahead.
                EXPECT_TRUE(TecleaYSale(Edit(f, caso.edit), antes)) << caso.edit;
            }
        }
        QTest::mouseClick(test::Find<QWidget>(f, "Button_Save"), Qt::LeftButton);
        EXPECT_EQ(f.ModalResult(), mrOk);
    });
    EXPECT_TRUE(Fichero_Operarios_Edit::Abrir(General::rem_Edit));
    EXPECT_TRUE(d.Reporter->messages.isEmpty()) << d.Reporter->messages.join('\n').toStdString();
    EXPECT_EQ(vistos.size(), 6);
    ASSERT_TRUE(Busca(data().Operario, Demo::kOperarioOficial, 4));
    // Reads the current record, so it counts on the search just above.
    auto coste = [&](const char* campo) { return data().Operario.FieldByName(QLatin1String(campo))->AsFloat(); };
    EXPECT_DOUBLE_EQ(coste("MANOCELA"), 999.999);
    EXPECT_DOUBLE_EQ(coste("MANOCCOL"), 0);
    EXPECT_DOUBLE_EQ(coste("MANOCOTR"), 25.5);
    // The demo's own: sealing inside 19 a metre.
    EXPECT_DOUBLE_EQ(coste("MANOCSEI"), 19);
}

TEST_F(ConceptosOperarios, ANewOperatorStartsAtZeroAndIsStampedByItsUser)
{
    c.Entra(QStringLiteral("ANA"), Permisos({125, 126}));
    QList<double> iniciales;
    d.Then([&](TForm& f) {
        EXPECT_EQ(f.windowTitle(), QStringLiteral("Añadiendo operario"));
        // Read from the table while the form is open: the new record already holds its zeros
        // before anything is typed.
        for (const char* n : {"MANOCELA", "MANOCCOL", "MANOCSEI", "MANOCSEE", "MANOCREC", "MANOCOTR"})
            iniciales << data().Operario.FieldByName(QLatin1String(n))->AsFloat();
        EXPECT_TRUE(TecleaYSale(Edit(f, "EdCodigo"), QStringLiteral("of3")));
        EXPECT_TRUE(TecleaYSale(Edit(f, "EdNombre"), QStringLiteral("Oficial de segunda")));
        EXPECT_TRUE(TecleaYSale(Edit(f, "EdManoCEla"), QStringLiteral("18")));
        QTest::mouseClick(test::Find<QWidget>(f, "Button_Save"), Qt::LeftButton);
    });
    EXPECT_TRUE(Fichero_Operarios_Edit::Abrir(General::rem_Add));
    // The extra parentheses keep the macro from splitting the list at its commas.
    EXPECT_EQ(iniciales, (QList<double>{0, 0, 0, 0, 0, 0}));
    ASSERT_TRUE(Busca(data().Operario, QStringLiteral("OF3"), 4));
    EXPECT_DOUBLE_EQ(data().Operario.FieldByName(QStringLiteral("MANOCELA"))->AsFloat(), 18);
    // Nobody typed this field: the save fills it with the signed-in user.
    EXPECT_EQ(Campo(data().Operario, "USUARIO"), QStringLiteral("ANA"));
}

TEST_F(ConceptosOperarios, TheFormsFitTheScreen)
{
    // Both edit forms open on the current record, so each table is placed on one before the forms
    // are measured.
    ASSERT_TRUE(Busca(data().Concepto, Demo::kConceptoColocacion, 4));
    ASSERT_TRUE(Busca(data().Operario, Demo::kOperarioOficial, 4));
    test::ExpectFormsFit({
        {"Fichero_Conceptos_Form", [] { Fichero_Conceptos::Abrir(General::tem_Edit); }},
        {"Fichero_Conceptos_Edit_Form", [] { Fichero_Conceptos_Edit::Abrir(General::rem_Edit); }},
        {"Fichero_Operarios_Form", [] { Fichero_Operarios::Abrir(General::tem_Edit); }},
        {"Fichero_Operarios_Edit_Form", [] { Fichero_Operarios_Edit::Abrir(General::rem_Edit); }},
    });
}
