// The glazing bars: a bar added with its name as typed, stored as its finish
// grid is entered (never by a grid button before that), a finish row added;
// the hidden regrouping kept; Enter and Esc inside the notes; rows that follow
// the record form's mode with no right of their own.
#include "../masters_common/MastersTestSupport.h"
#include "controls/inputs/MyDbEdit.h"
#include "controls/grids/MyDbGrid.h"
#include "demo/Demo_Codigos.h"
#include "masters_common/Fichero_Edit.h"
#include "masters_profiles/Fichero_Barrotillos.h"
#include "masters_profiles/MastersProfiles.h"

#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTextEdit>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace talvex;
using namespace masterstest;

namespace {

// Drives the glazing bar record form and its finish row form with scripted keystrokes, then reads
// the tables to see what was stored. The fixture sets up a demo folder and gives it bar BAR18,
// regrouping AVAR, with one finish row. The tests queue their scripts with d.Then before calling
// Abrir; a script is taken when a form opens, so the queue must follow the order of opening,
// nested forms included. What has to be checked once the form has closed is carried out of the
// scripts in local variables.
struct Barrotillos : ::testing::Test {
    Carpeta c;
    test::DialogScope d;
    Barrotillos()
    {
        MastersProfiles::Instala();
        Demo::Alta(data().Barrotil, {{"CODIGO", QStringLiteral("BAR18")},
                                     {"NOMBRE", QStringLiteral("Barrotillo plano 18")},
                                     {"PROVEEDOR", Demo::kProveedorHerrajes},
                                     {"REAGRUPAMI", QStringLiteral("AVAR")}});
        Demo::Alta(data().Barroti2, {{"CODIGO", QStringLiteral("BAR18")}, {"ACABADO", Demo::kAcabadoBlanco},
                                     {"COSTEML", 3.2}});
    }
    TData& data() { return *c.data; }
    static TMyDbEdit* Edit(TForm& f, const char* n) { return test::Find<TMyDbEdit>(f, n); }
    static void Sale(TMyDbEdit* e, const QString& texto)
    {
        // The old text is selected first so that the typing replaces it; the Tab then moves the
        // focus on, which makes the field run what it does on being left.
        e->setFocus();
        e->selectAll();
        Teclea(e, texto);
        QTest::keyClick(e, Qt::Key_Tab);
        QApplication::processEvents();
    }
    int Filas(const QString& bar)
    {
        int n = 0;
        db::TApolloTable& t = data().Barroti2AUX;
        // The key is padded to 13 characters, so BAR10 is sought with eight blanks after it. The
        // walk starts at the first matching row and stops at the end of the table or at the first
        // row of another bar; a bar without rows fails the seek and counts 0.
        const QString clave = General::Str_PadRight(bar, 13);
        for (bool hay = GeneralApollo::Apollo_Busca(&t, QStringLiteral("COD"), clave);
             hay && !t.Eof() && GeneralApollo::Apollo_ClaveEs(&t, clave); t.Next())
            ++n;
        return n;
    }
};

} // namespace

TEST_F(Barrotillos, ABarIsStoredWhenItsGridIsEnteredAndItsButtonsWaitForThat)
{
    // Each flag starts at the opposite of what is expected below, so a script that did not run
    // fails the test instead of passing unnoticed.
    bool reagrupamiVisible = true, anadirAntes = true, anadirDespues = false;
    int runsAntes = -1;
    d.Then([&](TForm& f) {
        EXPECT_EQ(f.windowTitle(), QStringLiteral("Añadiendo barrotillo"));
        reagrupamiVisible = Edit(f, "EdReagrupami")->isVisibleTo(&f);
        Sale(Edit(f, "EdCodigo"), QStringLiteral("bar10"));
        Sale(Edit(f, "EdNombre"), QStringLiteral("Barrotillo de 10 mm"));
        // The supplier typed and left backwards: the grid not entered.
        Edit(f, "EdProveedor")->setFocus();
        Edit(f, "EdProveedor")->selectAll();
        Teclea(Edit(f, "EdProveedor"), QStringLiteral("4"));
        QTest::keyClick(Edit(f, "EdProveedor"), Qt::Key_Backtab, Qt::ShiftModifier);
        QApplication::processEvents();
        EXPECT_EQ(Edit(f, "EdProveedor")->text(), Demo::kProveedorHerrajes);
        // A grid button before the grid was entered stores nothing and opens nothing.
        TMyDbGrid* g = test::Find<TMyDbGrid>(f, "Grid");
        anadirAntes = test::Find<QToolButton>(f, "Grid_Button_Add")->isEnabled();
        runsAntes = d.Runner->Runs;
        // Were a form to open here, it would take the next script, the one meant for the finish
        // row, and Runs would grow by one.
        QTest::mouseClick(test::Find<QToolButton>(f, "Grid_Button_Add"), Qt::LeftButton);
        QApplication::processEvents();
        EXPECT_EQ(d.Runner->Runs, runsAntes);
        // Sought on the twin: the form holds the table in insert state.
        EXPECT_FALSE(GeneralApollo::Apollo_Busca(&data().BarrotilAUX, QStringLiteral("COD"),
                                                 General::Str_PadRight(QStringLiteral("BAR10"), 13)));
        g->setFocus();
        QApplication::processEvents();
        anadirDespues = test::Find<QToolButton>(f, "Grid_Button_Add")->isEnabled();
        // Insert opens the row form, which takes the second script and is saved there before this
        // call returns; that is why the row can be counted on the next line.
        QTest::keyClick(g, Qt::Key_Insert);
        EXPECT_EQ(g->model()->rowCount(), 1);
        QTest::mouseClick(test::Find<QWidget>(f, "Button_Save"), Qt::LeftButton);
        EXPECT_EQ(f.ModalResult(), mrOk);
    });
    d.Then([&](TForm& f) {
        EXPECT_EQ(f.windowTitle(), QStringLiteral("Añadiendo acabado de barrotillo"));
        Teclea(Edit(f, "EdAcabado"), QStringLiteral("pl"));
        QTest::keyClick(Edit(f, "EdAcabado"), Qt::Key_Tab);
        // The focus having moved on to the cost shows that the finish was accepted.
        EXPECT_TRUE(Edit(f, "EdCosteMl")->hasFocus());
        Teclea(Edit(f, "EdCosteMl"), QStringLiteral("2,5"));
        QTest::keyClick(Edit(f, "EdCosteMl"), Qt::Key_Return);
        EXPECT_EQ(f.ModalResult(), mrOk);
    });
    EXPECT_TRUE(Fichero_Barrotillos_Edit::Abrir(General::rem_Add));
    EXPECT_FALSE(reagrupamiVisible);
    EXPECT_FALSE(anadirAntes);
    EXPECT_TRUE(anadirDespues);
    EXPECT_TRUE(d.Reporter->messages.isEmpty()) << d.Reporter->messages.join('\n').toStdString();
    // Typed as "bar10" and found as "BAR10": the code is put in capitals, unlike the name checked
    // below.
    ASSERT_TRUE(Busca(data().Barrotil, QStringLiteral("BAR10"), 13));
    // The name as typed; the regrouping left empty; the supplier completed.
    EXPECT_EQ(Campo(data().Barrotil, "NOMBRE"), QStringLiteral("Barrotillo de 10 mm"));
    EXPECT_EQ(Campo(data().Barrotil, "REAGRUPAMI"), QString());
    EXPECT_EQ(Campo(data().Barrotil, "PROVEEDOR"), Demo::kProveedorHerrajes);
    EXPECT_EQ(Filas(QStringLiteral("BAR10")), 1);
}

TEST_F(Barrotillos, TheHiddenRegroupingIsKeptAndTheNotesKeepEnterAndEsc)
{
    QString notas;
    bool abierta = false;
    d.Then([&](TForm& f) {
        QWidget* memo = test::Find<QWidget>(f, "EdNotas");
        auto* paginas = f.findChild<QTabWidget*>();
        // The notes are on one of the tab pages, and that page must be in front: a widget on a
        // hidden page does not receive the keyboard focus.
        for (int i = 0; i < paginas->count(); ++i)
            if (paginas->widget(i)->isAncestorOf(memo))
                paginas->setCurrentIndex(i);
        memo->setFocus();
        QApplication::processEvents();
        // Esc acts inside the memo (Exit is not pressed), Enter starts a new line (Save is not pressed).
        QTest::keyClick(memo, Qt::Key_Escape);
        Teclea(memo, QStringLiteral("Primera"));
        QTest::keyClick(memo, Qt::Key_Return);
        Teclea(memo, QStringLiteral("Segunda"));
        // Read after both keys, since either of them closing the form would have left another
        // modal result.
        abierta = f.ModalResult() == mrNone;
        Sale(Edit(f, "EdNombre"), QStringLiteral("Barrotillo Plano 18"));
        QTest::mouseClick(test::Find<QWidget>(f, "Button_Save"), Qt::LeftButton);
    });
    ASSERT_TRUE(Busca(data().Barrotil, QStringLiteral("BAR18"), 13));
    EXPECT_TRUE(Fichero_Barrotillos_Edit::Abrir(General::rem_Edit));
    EXPECT_TRUE(abierta);
    ASSERT_TRUE(Busca(data().Barrotil, QStringLiteral("BAR18"), 13));
    notas = data().Barrotil.FieldByName(QStringLiteral("NOTAS"))->AsString();
    // Either line ending is accepted, so the check is on the two lines and not on how the break
    // between them is stored.
    EXPECT_EQ(notas.split(QRegularExpression(QStringLiteral("\r?\n"))),
              (QStringList{QStringLiteral("Primera"), QStringLiteral("Segunda")}));
    EXPECT_EQ(Campo(data().Barrotil, "REAGRUPAMI"), QStringLiteral("AVAR"));
    EXPECT_EQ(Campo(data().Barrotil, "NOMBRE"), QStringLiteral("Barrotillo Plano 18"));
}

TEST_F(Barrotillos, RowsFollowTheRecordFormsModeWithNoRightOfTheirOwn)
{
    // Open right only: the record form's mode decides.
    c.Entra(QStringLiteral("ANA"), Permisos({101}));
    ASSERT_TRUE(Busca(data().Barrotil, QStringLiteral("BAR18"), 13));
    ASSERT_TRUE(Busca(data().Barroti2, QStringLiteral("BAR18"), 13));
    // modo is the mode asked for the row, ficha the mode of the record form it is opened from, and
    // abre tells whether a row form should appear.
    struct Caso {
        General::TRecordEditMode modo, ficha;
        bool abre;
    };
    // Adding and editing open from a record form that adds or edits, even when the two modes
    // differ, and are refused from one that shows. Showing opens from both kinds tried here.
    const Caso casos[] = {
        {General::rem_Add, General::rem_Edit, true},  {General::rem_Edit, General::rem_Add, true},
        {General::rem_Show, General::rem_Edit, true}, {General::rem_Show, General::rem_Show, true},
        {General::rem_Add, General::rem_Show, false}, {General::rem_Edit, General::rem_Show, false},
    };
    for (const Caso& caso : casos) {
        const int antes = d.Runner->Runs;
        d.Then([](TForm& f) { f.SetModalResult(mrCancel); });
        Fichero_Barrotillos_Edit_EditAcabado::Abrir(caso.modo, caso.ficha);
        EXPECT_EQ(d.Runner->Runs - antes, caso.abre ? 1 : 0) << int(caso.modo) << int(caso.ficha);
        // When no form opened, the script is still queued; left there, it would be taken by the
        // next case's form and upset its count.
        d.Runner->Scripts.clear();
        EXPECT_EQ(data().Barroti2.State(), db::dsBrowse);
    }
    EXPECT_TRUE(d.Reporter->messages.isEmpty()) << d.Reporter->messages.join('\n').toStdString();
    EXPECT_EQ(Filas(QStringLiteral("BAR18")), 1);
}
