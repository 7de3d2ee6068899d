// The panels as a new user works them on the demo folder: a panel added and
// stored when its finish grid is entered, two finish rows added, saved; a
// new panel with a row left with Exit (both gone); the demo panel copied and
// renamed with its four rows.  Then the grid's buttons in each state of the
// key, a refused key, the row rights, the costs right and a failed re-edit.
#include "../masters_common/MastersTestSupport.h"
#include "../support/TestPrint.h"
#include "controls/inputs/MyDbEdit.h"
#include "controls/grids/MyDbGrid.h"
#include "demo/Demo.h"
#include "demo/Demo_Codigos.h"
#include "masters_common/Fichero_Edit.h"
#include "masters_common/Maestro.h"
#include "masters_profiles/Fichero_Paneles.h"
#include "masters_profiles/MastersProfiles.h"
#include "foundation/general/UiHooks.h"
#include "platform/base/Exceptions.h"
#include "platform/xbase/RecordLocked.h"

#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace talvex;
using namespace masterstest;

namespace {

// Works the panel browse, the record form and the finish row form by keyboard and mouse, then
// compares the tables with what was typed. Scripts queued with d.Then are taken one by one as
// forms open, so they stand in the order of opening, and a form opened from inside a script takes
// the next one before that script goes on. The central rule under test is that entering the finish
// grid stores a new panel, binds the grid to it and lets rows be added. Filas and Existe read
// through the AUX tables, so they can look at the stored data while a form is still open.
struct Paneles : ::testing::Test {
    Carpeta c;
    test::DialogScope d;
    Paneles() { MastersProfiles::Instala(); }
    TData& data() { return *c.data; }

    static TMyDbGrid* GridDe(TForm& f) { return test::Find<TMyDbGrid>(f, "Grid"); }
    static TMyDbEdit* Edit(TForm& f, const char* n) { return test::Find<TMyDbEdit>(f, n); }
    static QString Texto(TForm& f, const char* n) { return test::Find<QLabel>(f, n)->text(); }
    // Tab from the control that has the focus.
    static QWidget* Tab(TForm& f)
    {
        // With no focused widget the key goes to the form itself. The widget focused afterwards is
        // returned, so that a caller can check the tab order one step at a time.
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &f, Qt::Key_Tab);
        QApplication::processEvents();
        return QApplication::focusWidget();
    }
    // The finish rows of a panel: "finish cost" in key order.
    QStringList Filas(const QString& panel)
    {
        QStringList r;
        db::TApolloTable& t = data().Paneles2AUX;
        // Rows are found by the panel code padded to 13 characters. The loop starts at the first
        // match and leaves at the end of the table or at the first row of another panel; if the
        // seek fails the list stays empty.
        const QString clave = General::Str_PadRight(panel, 13);
        for (bool hay = GeneralApollo::Apollo_Busca(&t, QStringLiteral("COD"), clave);
             hay && !t.Eof() && GeneralApollo::Apollo_ClaveEs(&t, clave); t.Next())
            r << Campo(t, "ACABADO") + QLatin1Char(' ') +
                     QString::number(t.FieldByName(QStringLiteral("COSTEM2"))->AsFloat());
        return r;
    }
    bool Existe(const QString& panel)
    {
        // The twin table is used because the callers ask this while the record form may hold
        // data().Paneles in the middle of an insert, where moving it would disturb the form.
        return GeneralApollo::Apollo_Busca(&data().PanelesAUX, QStringLiteral("COD"), General::Str_PadRight(panel, 13));
    }
    // A finish row typed into the row form, saved with Enter.
    void Fila(const QString& acabado, const QString& coste, QString* titulo = nullptr)
    {
        // The script runs long after Fila has returned, so the texts are captured by value. titulo
        // is captured as a pointer: what it points to must live until Abrir has finished.
        d.Then([=](TForm& f) {
            if (titulo)
                *titulo = f.windowTitle();
            EXPECT_TRUE(Edit(f, "EdAcabado")->hasFocus());
            EXPECT_TRUE(Edit(f, "EdCodigo")->isReadOnly());
            Teclea(Edit(f, "EdAcabado"), acabado);
            QTest::keyClick(Edit(f, "EdAcabado"), Qt::Key_Tab);
            // Tab reaching the cost shows that the finish was accepted; a refused one would have
            // kept the focus.
            EXPECT_TRUE(Edit(f, "EdCosteM2")->hasFocus());
            Teclea(Edit(f, "EdCosteM2"), coste);
            QTest::keyClick(Edit(f, "EdCosteM2"), Qt::Key_Return);
            EXPECT_EQ(f.ModalResult(), mrOk);
        });
    }
};

} // namespace

// One browse session opens all eight dialogs, nested as the numbers in the script comments tell.
// Each key that opens a dialog returns when that dialog has closed, so adding, removing or moving
// a key means doing the same with its script.
TEST_F(Paneles, ANewUserAddsAPanelWithRowsCopiesAndMovesThem)
{
    // Right 7 is in the list because the row scripts type into the cost field, which is hidden
    // without the costs right.
    c.Entra(QStringLiteral("ANA"), Permisos({7, 89, 90, 91, 92, 94}));
    QString tituloFila, panCodigo, panAcabado;
    // 1. The browse from the menu.
    d.Then([&](TForm& f) {
        EXPECT_EQ(f.findChild<QLabel*>(QStringLiteral("LabTitulo"))->text(),
                  QStringLiteral("Fichero de paneles (ordenado por código)"));
        TMyDbGrid* g = GridDe(f);
        QTest::keyClick(g, Qt::Key_Insert);   // PAN30 with two rows (2 to 4)
        QTest::keyClick(g, Qt::Key_Insert);   // PAN31 left with Exit (5, 6)
        // F3 copies the record the browse stands on, and the additions above have moved it, so the
        // demo panel is sought again first. F4 needs no seek: script 8 finds the new copy already
        // current.
        ASSERT_TRUE(GeneralApollo::Apollo_Busca(&data().Paneles, QStringLiteral("COD"), Demo::kPanel));
        QTest::keyClick(g, Qt::Key_F3);       // PAN24 copied as PAN24B (7)
        QTest::keyClick(g, Qt::Key_F4);       // PAN24B renamed PAN24C (8)
        QTest::keyClick(g, Qt::Key_Escape);
    });
    // 2. PAN30: stored as the grid is entered.
    d.Then([&](TForm& f) {
        EXPECT_EQ(f.windowTitle(), QStringLiteral("Añadiendo panel"));
        TMyDbGrid* g = GridDe(f);
        EXPECT_EQ(Edit(f, "EdProveedor")->text(), QStringLiteral("000000000"));
        EXPECT_EQ(Edit(f, "EdReagrupami")->text(), QStringLiteral("AVAR"));
        // Before the grid is entered: unbound, no row can be added.
        EXPECT_FALSE(g->Active());
        EXPECT_FALSE(test::Find<QToolButton>(f, "Grid_Button_Add")->isEnabled());
        EXPECT_TRUE(TecleaYSale(Edit(f, "EdCodigo"), QStringLiteral("pan30")));
        EXPECT_TRUE(TecleaYSale(Edit(f, "EdNombre"), QStringLiteral("Panel 30 lacado")));
        // Tab through the page: supplier "4", regrouping kept, thickness 30, remark, the grid.
        EXPECT_EQ(QApplication::focusWidget(), Edit(f, "EdProveedor"));
        Teclea(Edit(f, "EdProveedor"), QStringLiteral("4"));
        EXPECT_EQ(Tab(f), Edit(f, "EdReagrupami"));
        EXPECT_EQ(Tab(f), Edit(f, "EdEspesor"));
        Edit(f, "EdEspesor")->selectAll();
        Teclea(Edit(f, "EdEspesor"), QStringLiteral("30"));
        EXPECT_EQ(Tab(f), Edit(f, "EdObservac"));
        // Checked at the last stop before the grid: leaving the fields, even with all of them
        // filled, stores nothing.
        EXPECT_FALSE(Existe(QStringLiteral("PAN30")));
        EXPECT_EQ(Tab(f), g);
        // Entering the grid stored the panel and bound the grid to it.
        EXPECT_TRUE(Existe(QStringLiteral("PAN30")));
        EXPECT_TRUE(g->Active());
        // The filter is the whole key of 13 characters, PAN30 and eight blanks, the same width
        // that Filas seeks with.
        EXPECT_EQ(g->Filter(), QStringLiteral("PAN30        "));
        // The code can no longer be changed in this form once the panel is stored; its rows are
        // found by that code.
        EXPECT_TRUE(Edit(f, "EdCodigo")->isReadOnly());
        EXPECT_TRUE(test::Find<QToolButton>(f, "Grid_Button_Add")->isEnabled());
        // Esc and Enter stay in the grid.
        QTest::keyClick(g, Qt::Key_Escape);
        QTest::keyClick(g, Qt::Key_Return);
        // Esc has not acted as Exit nor Enter as Save, so the form is still open for the rows that
        // follow.
        EXPECT_EQ(f.ModalResult(), mrNone);
        QTest::keyClick(g, Qt::Key_Insert);
        QTest::keyClick(g, Qt::Key_Insert);
        // Both row forms, scripts 3 and 4, have been saved and closed by now, which is why the
        // grid already counts two.
        EXPECT_EQ(g->model()->rowCount(), 2);
        QTest::mouseClick(test::Find<QWidget>(f, "Button_Save"), Qt::LeftButton);
        EXPECT_EQ(f.ModalResult(), mrOk);
    });
    // 3, 4. "BL" at 30 and "PL" at 32,4 a square metre.
    d.Then([&](TForm& f) {
        // Written out instead of calling Fila because the labels have to be read on the way:
        // PanCodigo shows the panel's name, and PanAcabado is read after the Tab that looks the
        // finish up.
        tituloFila = f.windowTitle();
        panCodigo = Texto(f, "PanCodigo");
        Teclea(Edit(f, "EdAcabado"), QStringLiteral("bl"));
        QTest::keyClick(Edit(f, "EdAcabado"), Qt::Key_Tab);
        panAcabado = Texto(f, "PanAcabado");
        Teclea(Edit(f, "EdCosteM2"), QStringLiteral("30"));
        QTest::keyClick(Edit(f, "EdCosteM2"), Qt::Key_Return);
        EXPECT_EQ(f.ModalResult(), mrOk);
    });
    Fila(QStringLiteral("PL"), QStringLiteral("32,4"));
    // 5. PAN31 with one row, left with Exit.
    d.Then([&](TForm& f) {
        TecleaYSale(Edit(f, "EdCodigo"), QStringLiteral("PAN31"));
        TecleaYSale(Edit(f, "EdNombre"), QStringLiteral("Panel de prueba"));
        TecleaYSale(Edit(f, "EdProveedor"), QStringLiteral("4"));
        // The focus alone stores PAN31, without a Tab through the other fields.
        GridDe(f)->setFocus();
        QApplication::processEvents();
        EXPECT_TRUE(Existe(QStringLiteral("PAN31")));
        QTest::keyClick(GridDe(f), Qt::Key_Insert);
        // Proves that panel and row were really in the tables before Exit, so that finding neither
        // at the end means they were removed, not that they were never written.
        EXPECT_EQ(Filas(QStringLiteral("PAN31")), QStringList{"NG 28"});
        QTest::mouseClick(test::Find<QWidget>(f, "Button_Exit"), Qt::LeftButton);
        EXPECT_EQ(f.ModalResult(), mrCancel);
    });
    Fila(QStringLiteral("NG"), QStringLiteral("28"));
    // 7. F3.
    d.Then([&](TForm& f) {
        EXPECT_EQ(f.windowTitle(), QStringLiteral("Copiar panel"));
        QTest::keyClicks(test::Find<QLineEdit>(f, "EdCodigoA"), QStringLiteral("PAN24B"));
        QTest::keyClick(test::Find<QLineEdit>(f, "EdCodigoA"), Qt::Key_Return);
    });
    // 8. F4 on the copy.
    d.Then([&](TForm& f) {
        EXPECT_EQ(test::Find<QLineEdit>(f, "EdCodigoDe")->text(), QStringLiteral("PAN24B"));
        // Counted between the copy and the rename: the four rows belong to PAN24B here, and to
        // PAN24C once this dialog is done.
        EXPECT_EQ(Filas(QStringLiteral("PAN24B")).size(), 4);
        QTest::keyClicks(test::Find<QLineEdit>(f, "EdCodigoA"), QStringLiteral("PAN24C"));
        QTest::keyClick(test::Find<QLineEdit>(f, "EdCodigoA"), Qt::Key_Return);
    });
    // The eight scripts run inside this call. The checks after it are the first to see the tables
    // with every form closed.
    EXPECT_FALSE(Fichero_Paneles::Abrir(General::tem_Edit));
    EXPECT_TRUE(d.Reporter->messages.isEmpty()) << d.Reporter->messages.join('\n').toStdString();
    EXPECT_EQ(d.Runner->Runs, 8);
    EXPECT_TRUE(d.Runner->Scripts.empty());
    EXPECT_EQ(tituloFila, QStringLiteral("Añadiendo acabado de panel"));
    EXPECT_EQ(panCodigo, QStringLiteral("Panel 30 lacado"));
    EXPECT_EQ(panAcabado, QStringLiteral("Lacado blanco"));

    // PAN30 as stored, with its two rows (30 and 32,4 €/m²).
    ASSERT_TRUE(Busca(data().Paneles, QStringLiteral("PAN30"), 13));
    EXPECT_EQ(Campo(data().Paneles, "NOMBRE"), QStringLiteral("Panel 30 lacado"));
    EXPECT_EQ(Campo(data().Paneles, "PROVEEDOR"), QStringLiteral("000000004"));
    EXPECT_EQ(Campo(data().Paneles, "REAGRUPAMI"), QStringLiteral("AVAR"));
    EXPECT_EQ(data().Paneles.FieldByName(QStringLiteral("ESPESOR"))->AsInteger(), 30);
    EXPECT_EQ(Campo(data().Paneles, "USUARIO"), QStringLiteral("ANA"));
    // The cost typed as "32,4" reads "32.4" here because Filas writes it with QString::number,
    // which uses a point whatever the locale.
    EXPECT_EQ(Filas(QStringLiteral("PAN30")), (QStringList{"BL 30", "PL 32.4"}));
    // PAN31 and its row are gone.
    EXPECT_FALSE(Existe(QStringLiteral("PAN31")));
    EXPECT_TRUE(Filas(QStringLiteral("PAN31")).isEmpty());
    // The copy took the four rows; the change of code moved them.
    EXPECT_EQ(Filas(Demo::kPanel).size(), 4);
    EXPECT_FALSE(Existe(QStringLiteral("PAN24B")));
    EXPECT_TRUE(Filas(QStringLiteral("PAN24B")).isEmpty());
    // Whole lists are compared, so the finishes, their costs and their order must all match those
    // of the demo panel.
    EXPECT_EQ(Filas(QStringLiteral("PAN24C")), Filas(Demo::kPanel));
}

TEST_F(Paneles, TheGridsButtonsFollowTheModeAndTheSavedKey)
{
    // entraEnGrid tells whether the script moves the focus into the grid, enlazada whether the
    // grid should then be bound. filas is the number of rows expected, 0 for a grid that is not
    // bound.
    struct Caso {
        const char* nombre;
        General::TRecordEditMode modo;
        bool entraEnGrid;
        bool enlazada, anade;    // Add, Edit and Delete alike
        int filas;
    };
    // Only a form that adds depends on entering the grid. One that edits is bound and lets rows
    // change from the start, and one that shows is bound, with its four rows, but keeps Add, Edit
    // and Delete off.
    const Caso casos[] = {
        {"añadiendo, antes de entrar", General::rem_Add, false, false, false, 0},
        {"añadiendo, dentro", General::rem_Add, true, true, true, 0},
        {"modificando", General::rem_Edit, false, true, true, 4},
        {"mostrando", General::rem_Show, true, true, false, 4},
    };
    for (const Caso& caso : casos) {
        // Sought again on every pass, because the adding cases may leave the table on another
        // record while the editing and showing ones need the demo panel current.
        ASSERT_TRUE(Busca(data().Paneles, Demo::kPanel, 13));
        // The checks are inside the script and would be skipped without a sound if no form opened;
        // this flag turns that into a failure.
        bool visto = false;
        d.Then([&](TForm& f) {
            visto = true;
            TMyDbGrid* g = GridDe(f);
            if (caso.modo == General::rem_Add) {
                TecleaYSale(Edit(f, "EdCodigo"), QStringLiteral("PAN40"));
                TecleaYSale(Edit(f, "EdNombre"), QStringLiteral("Panel 40"));
                TecleaYSale(Edit(f, "EdProveedor"), QStringLiteral("4"));
            }
            if (caso.entraEnGrid) {
                g->setFocus();
                QApplication::processEvents();
            }
            EXPECT_EQ(g->Active(), caso.enlazada) << caso.nombre;
            EXPECT_EQ(g->ButtonsEnabled(mdgb_Add), caso.anade) << caso.nombre;
            EXPECT_EQ(g->ButtonsEnabled(mdgb_Edit), caso.anade) << caso.nombre;
            EXPECT_EQ(g->ButtonsEnabled(mdgb_Delete), caso.anade) << caso.nombre;
            // Show is the exception: it stays enabled in all four cases, even over a grid that is
            // not bound.
            EXPECT_TRUE(g->ButtonsEnabled(mdgb_Show)) << caso.nombre;
            EXPECT_EQ(test::Find<QToolButton>(f, "Grid_Button_Add")->isEnabled(), caso.anade) << caso.nombre;
            EXPECT_EQ(caso.enlazada ? g->model()->rowCount() : 0, caso.filas) << caso.nombre;
            f.SetModalResult(mrCancel);
        });
        Fichero_Paneles_Edit::Abrir(caso.modo);
        EXPECT_TRUE(visto) << caso.nombre;
        // Leaving with mrCancel must also end the insert or edit. In the second case PAN40 was
        // already stored by entering the grid, so cancelling has to take it out again.
        EXPECT_EQ(data().Paneles.State(), db::dsBrowse);
        // A panel added and left: nothing stays.
        EXPECT_FALSE(Existe(QStringLiteral("PAN40")));
    }
    EXPECT_TRUE(d.Reporter->messages.isEmpty()) << d.Reporter->messages.join('\n').toStdString();
}

TEST_F(Paneles, ARefusedKeyKeepsTheGridUnboundAndTheFocusOnTheField)
{
    QString mensaje;
    d.Then([&](TForm& f) {
        // The cast gives access to FValidar and FClaveGuardada. It is not checked at run time and
        // holds only while Abrir opens a form of this class.
        auto& form = static_cast<TFichero_Edit_Form&>(f);
        // The code of the demo panel: the key is refused with the message.
        Edit(f, "EdCodigo")->setFocus();
        Teclea(Edit(f, "EdCodigo"), Demo::kPanel);
        form.FValidar = false;   // typed, not yet checked: the grid's post checks it
        QTest::keyClick(Edit(f, "EdCodigo"), Qt::Key_Tab);
        // Checking must be on again before the focus goes to the grid, since the refusal expected
        // below comes from that step.
        form.FValidar = true;
        GridDe(f)->setFocus();
        QApplication::processEvents();
        // value(0) gives an empty text when no message came, so the comparison after the form
        // fails cleanly instead of reading past the end of the list.
        mensaje = d.Reporter->messages.value(0);
        EXPECT_FALSE(form.FClaveGuardada);
        EXPECT_FALSE(GridDe(f)->Active());
        EXPECT_TRUE(Edit(f, "EdCodigo")->hasFocus());
        // A blank name stops it silently, on the name.
        TecleaYSale(Edit(f, "EdCodigo"), QStringLiteral("PAN41"));
        // The code is good this time but the name was left empty, so the grid's entry is stopped a
        // second time, for another reason.
        GridDe(f)->setFocus();
        QApplication::processEvents();
        EXPECT_TRUE(Edit(f, "EdNombre")->hasFocus());
        EXPECT_FALSE(form.FClaveGuardada);
        f.SetModalResult(mrCancel);
    });
    EXPECT_FALSE(Fichero_Paneles_Edit::Abrir(General::rem_Add));
    EXPECT_EQ(mensaje, QStringLiteral("Ya existe otro panel con este código"));
    // The one message is that of the duplicate code; the blank name moved the focus without adding
    // a second.
    EXPECT_EQ(d.Reporter->messages.size(), 1);
    EXPECT_FALSE(Existe(QStringLiteral("PAN41")));
}

TEST_F(Paneles, RowsNeedTheEditRightToChangeAndTheShowRightToShow)
{
    struct Caso {
        std::initializer_list<int> derechos;
        General::TRecordEditMode modo;
        bool abre;
    };
    // With 89 held throughout, 94 lets a row be shown and nothing more, while 91 lets it be edited
    // and also added. Holding 91 does not bring the right to show.
    const Caso casos[] = {
        {{89, 94}, General::rem_Show, true},  {{89, 94}, General::rem_Edit, false},
        {{89, 94}, General::rem_Add, false},  {{89, 91}, General::rem_Edit, true},
        {{89, 91}, General::rem_Add, true},   {{89, 91}, General::rem_Show, false},
    };
    for (const Caso& caso : casos) {
        c.Entra(QStringLiteral("ANA"), Permisos(caso.derechos));
        ASSERT_TRUE(Busca(data().Paneles, Demo::kPanel, 13));
        ASSERT_TRUE(Busca(data().Paneles2, Demo::kPanel, 13));
        // The reporter keeps its messages from one case to the next, so it is emptied for the
        // comparison below to see this case alone.
        d.Reporter->messages.clear();
        const int antes = d.Runner->Runs;
        d.Then([](TForm& f) { f.SetModalResult(mrCancel); });
        Fichero_Paneles_Edit_EditAcabado::Abrir(caso.modo);
        EXPECT_EQ(d.Runner->Runs - antes, caso.abre ? 1 : 0) << int(caso.modo);
        // A refusal for lack of rights is told to the user with exactly one message, unlike the
        // refusals by mode at the end of this test, which say nothing.
        EXPECT_EQ(d.Reporter->messages, caso.abre ? QStringList{} : QStringList{"No tiene permiso para la operación."})
            << int(caso.modo);
        d.Runner->Scripts.clear();
        EXPECT_EQ(data().Paneles2.State(), db::dsBrowse);
    }
    // From a record form that shows, a row opens only to show, whatever the rights.
    c.Entra(QStringLiteral("SUPER"), QString());
    d.Reporter->messages.clear();
    const int antes = d.Runner->Runs;
    // The second argument is the mode of the record form. The calls in the loop leave it out, and
    // there the rights decide.
    EXPECT_FALSE(Fichero_Paneles_Edit_EditAcabado::Abrir(General::rem_Add, General::rem_Show));
    EXPECT_FALSE(Fichero_Paneles_Edit_EditAcabado::Abrir(General::rem_Edit, General::rem_Show));
    EXPECT_EQ(d.Runner->Runs, antes);
    EXPECT_TRUE(d.Reporter->messages.isEmpty());
}

TEST_F(Paneles, AFinishTwiceIsRefusedAndAnEditedRowKeepsItsFinish)
{
    ASSERT_TRUE(Busca(data().Paneles, Demo::kPanel, 13));
    ASSERT_TRUE(Busca(data().Paneles2, Demo::kPanel, 13));
    QString mensaje;
    d.Then([&](TForm& f) {
        Teclea(Edit(f, "EdAcabado"), Demo::kAcabadoBlanco);
        // Save is clicked straight from the finish field, without a Tab first, so the duplicate
        // has to be caught on the way to saving.
        QTest::mouseClick(test::Find<QWidget>(f, "Button_Save"), Qt::LeftButton);
        EXPECT_EQ(f.ModalResult(), mrNone);
        EXPECT_TRUE(Edit(f, "EdAcabado")->hasFocus());
        mensaje = d.Reporter->messages.value(0);
        f.SetModalResult(mrCancel);
    });
    EXPECT_FALSE(Fichero_Paneles_Edit_EditAcabado::Abrir(General::rem_Add));
    EXPECT_EQ(mensaje, QStringLiteral("Ya existe otro acabado del panel con este código de acabado"));
    EXPECT_EQ(Filas(Demo::kPanel).size(), 4);

    // Editing a row: the finish is fixed, the cost changes.
    ASSERT_TRUE(Busca(data().Paneles2, Demo::kPanel, 13));
    // Kept before the form opens, because the table may move; it is the second half of the key
    // sought afterwards.
    const QString acabado = Campo(data().Paneles2, "ACABADO");
    d.Then([&](TForm& f) {
        EXPECT_EQ(f.windowTitle(), QStringLiteral("Modificando acabado de panel"));
        EXPECT_TRUE(Edit(f, "EdAcabado")->isReadOnly());
        // The first writable of code, finish and Exit: Exit.
        EXPECT_TRUE(test::Find<QWidget>(f, "Button_Exit")->hasFocus());
        EXPECT_TRUE(TecleaYSale(Edit(f, "EdCosteM2"), QStringLiteral("29,5")));
        QTest::mouseClick(test::Find<QWidget>(f, "Button_Save"), Qt::LeftButton);
    });
    EXPECT_TRUE(Fichero_Paneles_Edit_EditAcabado::Abrir(General::rem_Edit));
    // Rows are ordered by the panel code padded to 13 characters followed by the finish, so this
    // key lands on the very row that was edited and not just on the panel's first.
    ASSERT_TRUE(GeneralApollo::Apollo_Busca(&data().Paneles2AUX, QStringLiteral("COD"),
                                            General::Str_PadRight(Demo::kPanel, 13) + acabado));
    EXPECT_DOUBLE_EQ(data().Paneles2AUX.FieldByName(QStringLiteral("COSTEM2"))->AsFloat(), 29.5);
}

TEST_F(Paneles, WithoutTheCostsRightOnlyTheFinishIsSeen)
{
    c.Entra(QStringLiteral("ANA"), Permisos({89, 94}));
    ASSERT_TRUE(Busca(data().Paneles, Demo::kPanel, 13));
    QStringList vistas;
    bool costesFila = true;
    d.Then([&](TForm& f) {
        TMyDbGrid* g = GridDe(f);
        // Inside this loop c is the column number and hides the fixture's folder of the same name.
        // The headings of the visible columns are collected, and "Acab" must be the only one.
        for (int c = 0; c < g->model()->columnCount(); ++c)
            if (!g->isColumnHidden(c))
                vistas << g->model()->headerData(c, Qt::Horizontal).toString();
        // Space shows the row: no cost in it either.
        g->setFocus();
        // Space opens the row form, which takes the second script and closes before the record
        // form is cancelled.
        QTest::keyClick(g, Qt::Key_Space);
        f.SetModalResult(mrCancel);
    });
    d.Then([&](TForm& f) {
        EXPECT_EQ(f.windowTitle(), QStringLiteral("Mostrando acabado de panel"));
        // True if either the field or its label can be seen, so the later EXPECT_FALSE demands
        // that both are hidden.
        costesFila = Edit(f, "EdCosteM2")->isVisibleTo(&f) || f.findChild<QLabel*>(QStringLiteral("LabCosteM2"))->isVisibleTo(&f);
        f.SetModalResult(mrCancel);
    });
    Fichero_Paneles_Edit::Abrir(General::rem_Show);
    EXPECT_EQ(vistas, QStringList{"Acab"});
    EXPECT_FALSE(costesFila);
    EXPECT_EQ(d.Runner->Runs, 2);
}

TEST_F(Paneles, ARowIsDeletedFromTheGridAfterTheQuestion)
{
    ASSERT_TRUE(Busca(data().Paneles, Demo::kPanel, 13));
    QString pregunta;
    d.Then([&](TForm& f) {
        TMyDbGrid* g = GridDe(f);
        g->setFocus();
        // Each Delete opens a question that takes the next queued answer: No leaves the four rows,
        // Yes brings them down to three.
        QTest::keyClick(g, Qt::Key_Delete);   // answered No
        QTest::keyClick(g, Qt::Key_Delete);   // answered Yes
        EXPECT_EQ(g->model()->rowCount(), 3);
        QTest::mouseClick(test::Find<QWidget>(f, "Button_Save"), Qt::LeftButton);
    });
    // The answers are queued after the form's script because the form opens first; swapping the
    // two would delete on the first key and refuse the second.
    Responde(d, false, &pregunta);
    Responde(d, true);
    EXPECT_TRUE(Fichero_Paneles_Edit::Abrir(General::rem_Edit));
    EXPECT_EQ(pregunta, QStringLiteral("¿ Está seguro de borrar el registro ?"));
    EXPECT_EQ(Filas(Demo::kPanel).size(), 3);
}

TEST_F(Paneles, AStoredPanelThatCannotBeTakenBackTurnsTheFormToShow)
{
    // Another workstation takes the panel as soon as it is stored.
    data().Paneles.SetBeforeEdit([](db::TDataSet*) { throw xbase::ERecordLocked(QStringLiteral("Registro bloqueado")); });
    bool guardar = true;
    QString titulo;
    d.Then([&](TForm& f) {
        TecleaYSale(Edit(f, "EdCodigo"), QStringLiteral("PAN50"));
        TecleaYSale(Edit(f, "EdNombre"), QStringLiteral("Panel 50"));
        TecleaYSale(Edit(f, "EdProveedor"), QStringLiteral("4"));
        // Entering the grid stores the panel and then tries to edit it again, which is where the
        // hook throws. The insert has succeeded by then, so the form is left with a stored panel
        // that it does not hold.
        GridDe(f)->setFocus();
        QApplication::processEvents();
        titulo = f.windowTitle();
        guardar = test::Find<QWidget>(f, "Button_Save")->isEnabled();
        EXPECT_FALSE(GridDe(f)->ButtonsEnabled(mdgb_Add));
        // Exit does not remove the panel here, although it does for one still being added: PAN50
        // must be found after the form closes.
        QTest::mouseClick(test::Find<QWidget>(f, "Button_Exit"), Qt::LeftButton);
    });
    EXPECT_FALSE(Fichero_Paneles_Edit::Abrir(General::rem_Add));
    // The hook belongs to the table, not to the form, and would go on refusing every edit made
    // through it.
    data().Paneles.SetBeforeEdit({});
    EXPECT_EQ(titulo, QStringLiteral("Mostrando panel"));
    EXPECT_FALSE(guardar);
    // Quietly: no message; the stored panel stays as it was stored.
    EXPECT_TRUE(d.Reporter->messages.isEmpty()) << d.Reporter->messages.join('\n').toStdString();
    EXPECT_TRUE(Existe(QStringLiteral("PAN50")));
    EXPECT_EQ(data().Paneles.State(), db::dsBrowse);
}

TEST_F(Paneles, AStoredPanelTakenElsewhereForAMomentIsWaitedForAndStaysEditable)
{
    // Another workstation takes the panel as soon as it is stored and lets it
    // go at the retry box's first question ("Reintentar"). Before, the form
    // turned to show at once and the new panel's rows could not be added.
    int negativas = 1;
    // The first attempt sees 1, throws and leaves 0; the second sees 0 and passes, as do later
    // ones. negativas is captured by reference, so the hook has to be taken off before the test
    // ends.
    data().Paneles.SetBeforeEdit([&](db::TDataSet*) {
        if (negativas-- > 0)
            throw xbase::ERecordLocked(QStringLiteral("PANELES.DBF: el registro 9 está bloqueado por otro usuario"));
    });
    // Stands in for the retry box: it notes each text and, by returning true from RetryCancel,
    // answers that the edit should be tried again.
    class Reintenta : public UiHooks::RetryAsker {
    public:
        void Retry(const QString&, const QString& m, int) override { Textos << m; }
        bool RetryCancel(const QString&, const QString& m, int) override
        {
            Textos << m;
            return true;
        }
        QStringList Textos;
    };
    auto reintenta = std::make_shared<Reintenta>();
    // The asker is shared by the whole program, so the former one is kept and put back after the
    // form has closed.
    const auto antes = UiHooks::SetRetryAsker(reintenta);
    bool guardar = false, anadir = false;
    QString titulo;
    d.Then([&](TForm& f) {
        TecleaYSale(Edit(f, "EdCodigo"), QStringLiteral("PAN50"));
        TecleaYSale(Edit(f, "EdNombre"), QStringLiteral("Panel 50"));
        TecleaYSale(Edit(f, "EdProveedor"), QStringLiteral("4"));
        GridDe(f)->setFocus();
        QApplication::processEvents();
        titulo = f.windowTitle();
        guardar = test::Find<QWidget>(f, "Button_Save")->isEnabled();
        anadir = GridDe(f)->ButtonsEnabled(mdgb_Add);
        QTest::mouseClick(test::Find<QWidget>(f, "Button_Save"), Qt::LeftButton);
    });
    EXPECT_TRUE(Fichero_Paneles_Edit::Abrir(General::rem_Add));
    UiHooks::SetRetryAsker(antes);
    data().Paneles.SetBeforeEdit({});
    // One entry means that one retry was enough. The text names the table and the panel's code and
    // does not repeat the message of the exception.
    EXPECT_EQ(reintenta->Textos, QStringList{QStringLiteral("Registro bloqueado en \"Paneles\" (\"PAN50\")")});
    // Though already stored, the panel is still being added as far as the form goes: the title
    // stays, Save works and rows can be added.
    EXPECT_EQ(titulo, QStringLiteral("Añadiendo panel"));
    EXPECT_TRUE(guardar);
    EXPECT_TRUE(anadir);
    EXPECT_TRUE(d.Reporter->messages.isEmpty()) << d.Reporter->messages.join('\n').toStdString();
    EXPECT_TRUE(Existe(QStringLiteral("PAN50")));
    EXPECT_EQ(data().Paneles.State(), db::dsBrowse);
}
