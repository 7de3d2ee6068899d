/*
 * Runs the grids over client data sets with keys, clicks and direct calls, and checks the data
 * set, the labels and the form's ModalResult. Finishes supplies sample records with two orders,
 * and GridForm a shown form whose grid is already active. An action key reaches the grid, which
 * passes the matching button to the form's handler; the flag the handler sets decides whether the
 * default action follows. Finishes must be declared before GridForm, because the grid works on its
 * source until the form is destroyed. Later tests build their own form where the moment of binding
 * or the number of rows matters.
 */
#include "ControlsTestSupport.h"

#include "controls/inputs/MyButton.h"
#include "controls/runtime/General_Focus.h"
#include "controls/grids/DbGridExt.h"
#include "controls/grids/MyDbGrid.h"
#include "foundation/general/General_Text.h"
#include "platform/db/ClientDataSet.h"
#include "platform/db/DataSetTableModel.h"
#include "platform/db/DataSource.h"
#include "platform/db/Field.h"
#include "platform/base/Exceptions.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>
#include <gtest/gtest.h>

using namespace talvex;

namespace {

// Finishes of a workshop: code, group, name and the folded key the name
// order runs on (what the tables' index expressions hold).
struct Finishes {
    // The fields are defined before the data set is created from them, and the indexes exist
    // before the rows come in. It ends in code order on "001", where the tests begin.
    Finishes()
    {
        cds.FieldDefs().Add("COD", db::ftString, 3);
        cds.FieldDefs().Add("GRUPO", db::ftString, 1);
        cds.FieldDefs().Add("NOM", db::ftString, 20);
        cds.FieldDefs().Add("CLAVE", db::ftString, 20);
        cds.CreateDataSet();
        cds.AddIndex("COD", "COD");
        // The group leads the name order, so a filter on "A" or "B" picks one unbroken stretch of
        // it, and within that the folded name decides.
        cds.AddIndex("NOM", "GRUPO;CLAVE");
        const char* rows[][3] = {{"001", "A", "Peña"},   {"002", "A", "Álvarez"}, {"003", "A", "Pérez"},
                                 {"004", "B", "Zapata"}, {"005", "B", "Ñandú"},   {"006", "B", "Nogal"}};
        for (auto& r : rows)
            Add(r[0], r[1], QString::fromUtf8(r[2]));
        cds.SetIndexName("COD");
        cds.First();
    }
    void Add(const QString& cod, const QString& grupo, const QString& nom)
    {
        cds.Append();
        cds.FieldByName("COD")->SetAsString(cod);
        cds.FieldByName("GRUPO")->SetAsString(grupo);
        cds.FieldByName("NOM")->SetAsString(nom);
        // The key is the name in upper case with its accents kept, so "peñ" can match "Peña" by
        // its first letters whatever the case typed.
        cds.FieldByName("CLAVE")->SetAsString(General::Str_Upper(nom));
        cds.Post();
    }
    QString Cod() { return cds.FieldByName("COD")->AsString(); }
    // The source takes the address of the data set, so the data set is declared first: it is built
    // before the source and destroyed after it.
    db::TClientDataSet cds{"Acabados"};
    db::TDataSource source{&cds};
};

// Types text, accented letters included (QTest's own typing is ASCII only).
void TypeText(QWidget* w, const QString& text)
{
    for (QChar ch : text) {
        const int key = ch.toUpper().unicode();
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString(ch));
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(w, &press);
        QApplication::sendEvent(w, &release);
    }
}

// This moves the data set: it stops on the first match, or at the end when there is none. Check
// the current record before calling it. On an empty data set it returns false at once.
bool Has(db::TDataSet& ds, const char* field, const QString& value)
{
    for (ds.First(); !ds.Eof(); ds.Next())
        if (ds.FieldByName(field)->AsString() == value)
            return true;
    return false;
}

// A form with a grid, its two labels and one bound button. The form owns the controls, so the
// pointers are valid as long as this object. The handler keeps its address, so it must not be
// moved or copied.
struct GridForm {
    explicit GridForm(Finishes& f)
    {
        auto* layout = new QVBoxLayout(&form);
        title = new QLabel(&form);
        state = new QLabel(&form);
        grid = new TMyDbGrid(&form);
        add = new QToolButton(&form);
        layout->addWidget(title);
        layout->addWidget(grid);
        layout->addWidget(state);
        layout->addWidget(add);
        grid->BeginUpdate();
        grid->SetDataSource(&f.source);
        grid->SetColumns({"COD", "NOM"});
        grid->SetTitle("Acabados");
        grid->SetTitleControl(title);
        grid->SetStateControl(state);
        grid->SetIndexList({"COD;código", "NOM;nombre"});
        grid->SetButton(mdgb_Add, add);
        // Each button is noted before the flag is answered, so a refused action is recorded too.
        // The flag is read at the press, which lets a test change letDefault after construction.
        grid->SetOnButton([this](TMyDbGrid*, TMyDbGrid_Button b, bool& defProc) {
            pressed.push_back(b);
            defProc = letDefault;
        });
        grid->EndUpdate();
        grid->ActiveOn();
        form.show();
        form.activateWindow();
        QApplication::setActiveWindow(&form);
        grid->setFocus();
        // The pending show and focus events are handled here, so that the first key of a test
        // meets a settled form.
        QApplication::processEvents();
    }
    void Type(const QString& text) { TypeText(grid, text); }
    TForm form;
    QLabel* title;
    QLabel* state;
    TMyDbGrid* grid;
    QToolButton* add;
    std::vector<TMyDbGrid_Button> pressed;
    bool letDefault = true;
};

} // namespace

// The search is followed through the text, the state label and the current record, first in group
// A and then in group B.
TEST(MyDbGrid, IncrementalSearchFindsAccentsAndEnye)
{
    Finishes f;
    GridForm g(f);
    g.grid->SetIndexNo(1);
    EXPECT_EQ(g.title->text(), QStringLiteral("Acabados (ordenado por nombre)"));
    // Of six records the three of group A remain. With the group fixed by the filter, the letters
    // typed run on the folded name.
    g.grid->SetFilter("A");
    EXPECT_EQ(g.grid->Model()->rowCount(), 3);

    g.Type(QStringLiteral("peñ"));
    EXPECT_EQ(g.grid->SearchText(), QStringLiteral("PEÑ"));
    EXPECT_EQ(f.Cod(), "001");
    EXPECT_EQ(g.state->text(), QStringLiteral("  Buscando: PEÑ"));
    // A character that matches nothing is dropped and the position stays.
    g.Type("x");
    EXPECT_EQ(g.grid->SearchText(), QStringLiteral("PEÑ"));
    EXPECT_EQ(f.Cod(), "001");
    // Two steps back take "PEÑ" to "P". The letters "ér" then make "PÉR", which only Pérez begins
    // with, so the accent counts as part of the text.
    QTest::keyClick(g.grid, Qt::Key_Backspace);
    QTest::keyClick(g.grid, Qt::Key_Backspace);
    EXPECT_EQ(g.grid->SearchText(), "P");
    EXPECT_EQ(f.Cod(), "001");
    g.Type(QStringLiteral("ér"));
    EXPECT_EQ(g.grid->SearchText(), QStringLiteral("PÉR"));
    EXPECT_EQ(f.Cod(), "003");
    // Any navigation key clears the search.
    QTest::keyClick(g.grid, Qt::Key_Up);
    EXPECT_TRUE(g.grid->SearchText().isEmpty());
    EXPECT_TRUE(g.state->text().isEmpty());
    g.Type(QStringLiteral("á"));
    EXPECT_EQ(f.Cod(), "002");

    // The other group: "ñ" finds Ñandú before Nogal, and the range keeps it in B.
    g.grid->SetFilter("B");
    // The "á" typed before is still the search text unless something clears it; this key makes
    // sure that "ña" starts from nothing.
    QTest::keyClick(g.grid, Qt::Key_Up);
    g.Type(QStringLiteral("ña"));
    EXPECT_EQ(f.Cod(), "005");
    g.Type("z");
    EXPECT_EQ(f.Cod(), "005");
    EXPECT_EQ(g.grid->SearchText(), QStringLiteral("ÑA"));

    g.grid->ActiveOff();
    EXPECT_EQ(f.cds.RecordCount(), 6);   // the range goes with the grid
}

// Each action key must give exactly one button to the form, and keys the mode forbids must give
// none.
TEST(MyDbGrid, KeysRunTheirActionsThroughOnButton)
{
    Finishes f;
    GridForm g(f);
    // The default actions are refused, otherwise Delete would remove a record and Escape would
    // close the form in the middle of the list.
    g.letDefault = false;
    struct Case {
        int key;
        QString text;
        TMyDbGrid_Button expected;
    };
    const Case cases[] = {
        {Qt::Key_Insert, {}, mdgb_Add},       {Qt::Key_Delete, {}, mdgb_Delete}, {Qt::Key_Return, {}, mdgb_Edit},
        {Qt::Key_Space, " ", mdgb_Show},      {Qt::Key_F1, {}, mdgb_Order},      {Qt::Key_F2, {}, mdgb_UserF2},
        {Qt::Key_F5, {}, mdgb_UserF5},        {Qt::Key_F12, {}, mdgb_UserF12},   {Qt::Key_Asterisk, "*", mdgb_SelectUnselect},
        {Qt::Key_Plus, "+", mdgb_SelectAll},  {Qt::Key_Minus, "-", mdgb_SelectNone}, {Qt::Key_Escape, {}, mdgb_Exit},
    };
    for (const Case& c : cases) {
        g.pressed.clear();
        QTest::keyClick(g.grid, Qt::Key(c.key), Qt::NoModifier);
        ASSERT_EQ(g.pressed.size(), 1u) << c.key;
        EXPECT_EQ(g.pressed[0], c.expected) << c.key;
    }
    EXPECT_EQ(f.cds.RecordCount(), 6);   // DefProc False: nothing deleted
    EXPECT_EQ(g.form.ModalResult(), mrNone);

    // Moves never reach OnButton; Ctrl+Supr is swallowed.
    g.pressed.clear();
    QTest::keyClick(g.grid, Qt::Key_End);
    EXPECT_EQ(f.Cod(), "006");
    QTest::keyClick(g.grid, Qt::Key_Home);
    EXPECT_EQ(f.Cod(), "001");
    QTest::keyClick(g.grid, Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_TRUE(g.pressed.empty());

    // The bound button follows what the mode allows.
    EXPECT_TRUE(g.add->isEnabled());
    EXPECT_EQ(g.add->toolTip(), QStringLiteral("Pulse para añadir un registro (<Ins>)"));
    // In this mode the bound button goes grey and both keys stop before the handler. The grid also
    // takes the button colour as its background, so the user sees that it cannot be changed.
    g.grid->SetTableEditMode(tem_Show);
    EXPECT_FALSE(g.add->isEnabled());
    g.pressed.clear();
    for (Qt::Key k : {Qt::Key_Insert, Qt::Key_Delete})
        QTest::keyClick(g.grid, k);
    EXPECT_TRUE(g.pressed.empty());
    EXPECT_EQ(g.grid->palette().color(QPalette::Base), g.grid->palette().color(QPalette::Button));

    // The form's handler may not leave a foreign order behind.
    g.grid->SetTableEditMode(tem_Edit);
    // The handler switches the data set to the name order and the grid has to set "COD" again once
    // it returns; otherwise its rows and its searches would follow an order it did not choose.
    g.grid->SetOnButton([&](TMyDbGrid*, TMyDbGrid_Button, bool& defProc) {
        f.cds.SetIndexName("NOM");
        defProc = false;
    });
    QTest::keyClick(g.grid, Qt::Key_F3);
    EXPECT_EQ(f.cds.IndexName(), "COD");
}

// The handler lets the default actions through, so the keys change the data set and close the
// form.
TEST(MyDbGrid, DefaultPartsDeleteAndCloseTheForm)
{
    Finishes f;
    GridForm g(f);
    QTest::keyClick(g.grid, Qt::Key_Down);
    EXPECT_EQ(f.Cod(), "002");
    QTest::keyClick(g.grid, Qt::Key_Delete);
    EXPECT_EQ(f.cds.RecordCount(), 5);
    EXPECT_FALSE(Has(f.cds, "COD", "002"));

    // When one record is to be chosen, Enter accepts it and closes the form with mrOk, where in
    // the editing mode it would ask for an edit.
    g.grid->SetTableEditMode(tem_SelectOne);
    QTest::keyClick(g.grid, Qt::Key_Return);
    EXPECT_EQ(g.form.ModalResult(), mrOk);
}

// With no record, whatever needs one is refused: Enter cannot accept, so the form stays open, and
// showing is not allowed. Adding needs no record.
TEST(MyDbGrid, EmptyTableAllowsOnlyAdd)
{
    Finishes f;
    // The rows go before the form is built, so the grid is activated on an empty data set.
    f.cds.EmptyDataSet();
    GridForm g(f);
    g.grid->SetTableEditMode(tem_SelectOne);
    QTest::keyClick(g.grid, Qt::Key_Return);
    EXPECT_EQ(g.form.ModalResult(), mrNone);
    EXPECT_FALSE(g.grid->Allowed(mdgb_Show));
    EXPECT_TRUE(g.grid->Allowed(mdgb_Add));
}

// With automatic editing the grid opens its own cell editors, and the data set's state, the grid's
// state and the label must change together.
TEST(MyDbGrid, EditsInsideTheGrid)
{
    Finishes f;
    GridForm g(f);
    g.grid->SetAutoEdit(true);
    // A read-only code makes the grid skip column 0, so editing starts at the name in column 1.
    f.cds.FieldByName("COD")->SetReadOnly(true);
    QTest::keyClick(g.grid, Qt::Key_Insert);
    EXPECT_EQ(g.grid->State(), mdgs_Inserting);
    EXPECT_EQ(f.cds.State(), db::dsInsert);
    EXPECT_EQ(g.state->text(), QStringLiteral("- AÑADIENDO -"));
    EXPECT_EQ(g.grid->currentIndex().column(), 1);   // the first column that can be written
    // The cell editor is whichever widget has the focus, and each edit may have another one. It is
    // therefore looked up again every time, and never kept from an earlier edit.
    auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    ASSERT_NE(editor, nullptr);
    TypeText(editor, QStringLiteral("Roble"));
    QTest::keyClick(editor, Qt::Key_Return);
    EXPECT_EQ(f.cds.RecordCount(), 7);
    // After saving a new record the next one is started at once; Esc drops it.
    EXPECT_EQ(f.cds.State(), db::dsInsert);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    // The editor's closing may still be waiting in the event queue, so the events are handled
    // before the states are read.
    QApplication::processEvents();
    EXPECT_EQ(f.cds.State(), db::dsBrowse);
    EXPECT_EQ(g.grid->State(), mdgs_Browsing);
    // The search stops on the record it finds, which makes "Roble" the current one; the edit below
    // relies on that.
    EXPECT_TRUE(Has(f.cds, "NOM", "Roble"));

    // Enter edits the current record; Esc cancels the change.
    QTest::keyClick(g.grid, Qt::Key_Return);
    EXPECT_EQ(g.grid->State(), mdgs_Editing);
    EXPECT_EQ(g.state->text(), QStringLiteral("- MODIFICANDO -"));
    editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    ASSERT_NE(editor, nullptr);
    TypeText(editor, QStringLiteral("Haya"));
    QTest::keyClick(editor, Qt::Key_Escape);
    QApplication::processEvents();
    EXPECT_EQ(f.cds.State(), db::dsBrowse);
    // "Haya" was typed but never posted, so the stored name is unchanged.
    EXPECT_EQ(f.cds.FieldByName("NOM")->AsString(), QStringLiteral("Roble"));
}

// The title is put together from the grid's title, the mode text and the words of the chosen
// order, and must follow each change of them.
TEST(MyDbGrid, OrderListAndTitle)
{
    Finishes f;
    GridForm g(f);
    g.grid->SetTitleMode1(QStringLiteral("Selección"));
    g.grid->SetIndexNo(1);
    EXPECT_EQ(g.title->text(), QStringLiteral("Acabados (Selección : ordenado por nombre)"));
    EXPECT_EQ(f.cds.IndexName(), "NOM");
    g.grid->SetIndexNo(2);   // not an entry: ignored
    EXPECT_EQ(g.grid->IndexNo(), 1);
    // The list shrinks to one entry while number 1 is chosen. That number no longer exists, so the
    // choice falls back to 0, and with a single order there is nothing left to switch to.
    g.grid->SetIndexList({"COD;código"});
    EXPECT_EQ(g.grid->IndexNo(), 0);
    EXPECT_FALSE(g.grid->Allowed(mdgb_Order));
    g.grid->SetIndexNo(0);
    EXPECT_EQ(g.title->text(), QStringLiteral("Acabados (Selección : ordenado por código)"));
}

TEST(DbGridExt, SpanishSlotsModesAndToolButtonsOnly)
{
    Finishes f;
    TForm form;
    auto* layout = new QVBoxLayout(&form);
    auto* grid = new TDbGridExt(&form);
    auto* del = new QToolButton(&form);
    // This button lives on the stack and the form is its parent. Being declared after the form, it
    // is destroyed first and leaves the parent's list, so the form does not delete it again.
    TMyButton push(&form);
    layout->addWidget(grid);
    grid->SetDataSource(&f.source);
    grid->PonIndices({"COD;código", "NOM;nombre"});
    grid->PonBtn(ibgSup, del);
    // Only tool buttons are accepted: the slot stays empty after this call. The Insert key still
    // reports ibgAdd below, so the action does not depend on a bound button.
    grid->PonBtn(ibgAdd, &push);
    EXPECT_EQ(grid->QueBtn(ibgSup), del);
    EXPECT_EQ(grid->QueBtn(ibgAdd), nullptr);
    EXPECT_EQ(del->toolTip(), QStringLiteral("Pulse para suprimir un registro (<Supr>)"));
    std::vector<TDbGridExtIndBot> bots;
    grid->SetOnBoton([&](TDbGridExt*, TDbGridExtIndBot bot, bool& defProc) {
        bots.push_back(bot);
        // Refusing every default keeps the record in place and the grid browsing, so all five keys
        // can be sent one after another.
        defProc = false;
    });
    grid->Activa(true);
    form.show();
    QApplication::setActiveWindow(&form);
    grid->setFocus();
    for (Qt::Key k : {Qt::Key_Delete, Qt::Key_Insert, Qt::Key_Return, Qt::Key_F1, Qt::Key_Plus})
        QTest::keyClick(grid, k);
    const std::vector<TDbGridExtIndBot> expected{ibgSup, ibgAdd, ibgMod, ibgOrd, ibgSelTodo};
    EXPECT_EQ(bots, expected);
    EXPECT_TRUE(del->isEnabled());
    grid->SetModoFich(tmfMostrar);
    EXPECT_FALSE(del->isEnabled());
    // In this mode Enter means accepting the record, so the same key that gave ibgMod above now
    // gives ibgAceptar.
    grid->SetModoFich(tmfConsulta);
    bots.clear();
    QTest::keyClick(grid, Qt::Key_Return);
    EXPECT_EQ(bots, std::vector<TDbGridExtIndBot>{ibgAceptar});
    EXPECT_EQ(grid->Estado(), mgeBrowse);
}

// A grid its form binds only once it is entered (the document editor's
// lines, after a new document's key is stored): a click on a bound button is
// an entry too, so the first "+" adds; a focused control that refuses to let
// the focus go keeps it, and nothing runs.
TEST(MyDbGrid, AButtonOfAGridNotYetBoundEntersItFirst)
{
    Finishes f;
    TForm form;
    auto* layout = new QVBoxLayout(&form);
    auto* campo = new QLineEdit(&form);
    auto* grid = new TMyDbGrid(&form);
    auto* add = new QToolButton(&form);
    add->setObjectName(QStringLiteral("Add"));
    layout->addWidget(campo);
    layout->addWidget(grid);
    layout->addWidget(add);
    // The button is bound while the grid has no source and is not active, which is the situation
    // under test.
    grid->SetButton(mdgb_Add, add);
    std::vector<TMyDbGrid_Button> pressed;
    int entradas = 0;
    // Entering binds it, as the editor's focus frame does.
    struct Entrada : QObject {
        std::function<void()> Hecho;
        bool eventFilter(QObject*, QEvent* e) override
        {
            if (e->type() == QEvent::FocusIn)
                Hecho();
            // Returning false lets the event go on to the grid, which still has to take the focus
            // itself.
            return false;
        }
    } entrada;
    entrada.Hecho = [&] {
        // Entries are counted before the early return, so a second one would show in the count
        // even though it binds nothing.
        ++entradas;
        if (grid->Active())
            return;
        grid->BeginUpdate();
        grid->SetDataSource(&f.source);
        grid->SetColumns({"COD", "NOM"});
        grid->SetTableEditMode(tem_Edit);
        grid->EndUpdate();
        grid->SetOnButton([&](TMyDbGrid*, TMyDbGrid_Button b, bool& defProc) {
            pressed.push_back(b);
            defProc = false;
        });
        grid->ActiveOn();
    };
    grid->installEventFilter(&entrada);
    form.show();
    form.activateWindow();
    QApplication::setActiveWindow(&form);
    campo->setFocus();
    QApplication::processEvents();
    // A disabled button would swallow the click, so it has to be enabled although the grid is not
    // active yet.
    ASSERT_TRUE(add->isEnabled());

    // The field refuses to be left: the click is dropped.
    General::Control_SetExitCheck(campo, [] { throw EAbort(); });
    QTest::mouseClick(add, Qt::LeftButton);
    EXPECT_EQ(entradas, 0);
    EXPECT_FALSE(grid->Active());
    EXPECT_TRUE(pressed.empty());

    // An empty function removes the check. The same click now moves the focus to the grid, the
    // filter binds and activates it, and then the button runs: one entry and one mdgb_Add.
    General::Control_SetExitCheck(campo, {});
    QTest::mouseClick(add, Qt::LeftButton);
    EXPECT_EQ(entradas, 1);
    EXPECT_TRUE(grid->Active());
    EXPECT_EQ(pressed, std::vector<TMyDbGrid_Button>{mdgb_Add});
    EXPECT_TRUE(grid->hasFocus());
}

// A move of the dataset the view did not make (the End and Home buttons, a
// search) brings the record's row into view, also when the model reads a new
// window of rows around it.
TEST(MyDbGrid, TheRowOfARecordMovedToComesIntoView)
{
    db::TClientDataSet cds{"Cajones"};
    cds.FieldDefs().Add("COD", db::ftString, 5);
    cds.CreateDataSet();
    cds.AddIndex("COD", "COD");
    // Four windows of rows: End reads the last one anew.
    const int n = 4 * db::TDataSetTableModel::kWindowRows;
    for (int i = 0; i < n; ++i) {
        cds.Append();
        // The zeros in front make the text order equal to the number order: 7 becomes "00007" and
        // comes before "00010". Five digits are enough while there are at most 100000 rows.
        cds.FieldByName("COD")->SetAsString(QStringLiteral("%1").arg(i, 5, 10, QLatin1Char('0')));
        cds.Post();
    }
    cds.SetIndexName("COD");
    cds.First();
    db::TDataSource source{&cds};
    TForm form;
    auto* layout = new QVBoxLayout(&form);
    auto* grid = new TMyDbGrid(&form);
    layout->addWidget(grid);
    grid->BeginUpdate();
    grid->SetDataSource(&source);
    grid->SetColumns({"COD"});
    grid->EndUpdate();
    grid->ActiveOn();
    form.resize(300, 300);
    form.show();
    QApplication::processEvents();
    // Pending scrolling and layout are finished first. The current index must be valid too, since
    // the rectangle of an invalid one is empty and could pass the other two tests.
    const auto shown = [&] {
        QApplication::processEvents();
        const QRect r = grid->visualRect(grid->currentIndex());
        return grid->currentIndex().isValid() && r.top() >= 0 && r.bottom() <= grid->viewport()->height();
    };
    // The button is run directly, so the data set moves first and the view has to follow it.
    grid->RunButton(mdgb_Last);
    EXPECT_EQ(cds.FieldByName("COD")->AsString(), QStringLiteral("%1").arg(n - 1, 5, 10, QLatin1Char('0')));
    EXPECT_TRUE(shown());
    // The row at the lowest pixel of the view must be the last record, so the list ends at the
    // bottom edge. With blank space there, rowAt gives -1 and the text read is empty.
    EXPECT_EQ(grid->model()->data(grid->model()->index(grid->rowAt(grid->viewport()->height() - 1), 0)).toString().trimmed(),
              QStringLiteral("%1").arg(n - 1, 5, 10, QLatin1Char('0')));
    grid->RunButton(mdgb_First);
    EXPECT_EQ(cds.FieldByName("COD")->AsString(), QStringLiteral("00000"));
    EXPECT_TRUE(shown());
    // Back at the start, the current row must be the topmost one, not merely somewhere in view.
    EXPECT_EQ(grid->rowAt(0), grid->currentIndex().row());
}
