/*
 * Drives a TMyDrawGrid with real key and mouse events and checks the line selected, the search
 * text, the marks, the operations reported, the edits in place and the buttons bound to it. Tests
 * that need data build a Lines, whose callbacks feed cells from its lists, write accepted edits
 * back and record what the grid reports. An event therefore goes through the grid into those
 * callbacks, and the expectations read the lists and the form's result afterwards. The edit mode
 * and the starting line have to be set before the event, since both decide what it does.
 */
#include "ControlsTestSupport.h"

#include "controls/grids/MyDrawGrid.h"
#include "controls/inputs/MyButton.h"
#include "platform/base/Exceptions.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>
#include <map>
#include <gtest/gtest.h>

using namespace talvex;

namespace {

// A shown, focused form with one grid of five lines and four columns, one of them hidden. Tests
// change its state freely, so each test, and each case of a table, builds its own.
struct Lines {
    Lines()
    {
        auto* layout = new QVBoxLayout(&form);
        grid = new TMyDrawGrid(&form);
        layout->addWidget(grid);
        // The count comes from names, but the cell callback indexes notes with the same line, so
        // both lists must keep the same length.
        grid->SetLinesCount(int(names.size()));
        // The fields are caption, width in characters, alignment, font, visible and read-only.
        // Código is therefore shown but not writable, Oculta is neither, and only Nombre and Nota
        // can be edited.
        grid->Columns_SetAll({"Código;6;right;;true;true", "Nombre;20;left;;true;false", "Oculta;5;center;;false;true",
                              "Nota;10;left;;true;false"},
                             true);
        // Columns are numbered here as defined, hidden one included, so Nota is 3. In the grid's
        // own model, which skips Oculta, the same column is 2.
        grid->SetOnCellGet([this](TMyDrawGrid*, int line, int column, QString& text) {
            text = column == 0   ? QString::number(line + 1)
                   : column == 1 ? names[line]
                   : column == 3 ? notes[line]
                                 : QStringLiteral("x");
        });
        // The throw comes before either assignment, so a refused text changes nothing in the
        // lists.
        grid->SetOnCellEditSet([this](TMyDrawGrid*, int line, int column, const QString& text) {
            if (text.isEmpty())
                throw EMessageAbort("vacío");
            if (column == 1)
                names[line] = text;
            if (column == 3)
                notes[line] = text;
        });
        grid->SetOnOperation([this](TMyDrawGrid*, TMyDrawGrid_Operation op, int line) { ops.push_back({op, line}); });
        grid->SetOnLineSelect([this](TMyDrawGrid*, int line) { selected.push_back(line); });
        // The callbacks are set by now, so cells asked for from here on get the owner's data.
        grid->UpdateAll();
        grid->SetLineSelected(0);
        form.show();
        form.activateWindow();
        // Later checks use hasFocus and the application's focus widget, which need an active
        // window. The events are processed below so that showing and focusing have taken effect
        // before a test sends keys.
        QApplication::setActiveWindow(&form);
        grid->setFocus();
        QApplication::processEvents();
    }
    // The owner's data outlives the form: hiding it may still ask for cells.
    QStringList names{"Aluminio", "Acero", "Bronce", "Madera", "PVC"};
    QStringList notes{"a", "b", "c", "d", "e"};
    std::vector<std::pair<TMyDrawGrid_Operation, int>> ops;
    std::vector<int> selected;
    // Members are destroyed in reverse order, so the form and the grid inside it go before the
    // lists and vectors that the callbacks refer to. Keep it declared after them.
    TForm form;
    // Belongs to the form as a child widget; never delete it here.
    TMyDrawGrid* grid;
};

} // namespace

TEST(MyDrawGrid, ColumnStrings)
{
    TMyDrawGrid grid;
    // With false as the second argument the unreadable "?" is accepted and the column ends up not
    // visible. It still counts in Columns_Count, which includes hidden columns.
    grid.Columns_SetAll({"A;5;left;Liberation Mono;?;false"}, false);
    ASSERT_EQ(grid.Columns_Count(), 1);
    EXPECT_EQ(grid.Columns_Get(0)->FontName, "Liberation Mono");
    EXPECT_FALSE(grid.Columns_Get(0)->Visible);
    EXPECT_FALSE(grid.Columns_Get(0)->ReadOnly);
    // An index past the last column gives null and does not throw.
    EXPECT_EQ(grid.Columns_Get(1), nullptr);

    struct Case {
        const char* column;
        const char* message;
    };
    // Each bad string is passed second, after a good one, hence the index [1] in every message.
    // The earlier fields of a row also prove what is accepted: in the last one taRightJustify and
    // TRUE pass, and only "si" is reported. Names are matched whatever their case, as TACENTER
    // shows.
    const Case bad[] = {
        {"B;0;left;;true;true", "Width[1]=0"},
        {"B;4;middle;;true;true", "Alignment[1]=\"middle\""},
        {"B;4;TACENTER;;maybe;true", "Visible[1]=\"maybe\""},
        {"B;4;taRightJustify;;TRUE;si", "ReadOnly[1]=\"si\""},
    };
    for (const Case& c : bad) {
        try {
            grid.Columns_SetAll({"A;3;left;;true;true", c.column}, true);
            // Reached only when nothing was thrown; it records the failure and lets the remaining
            // cases run.
            ADD_FAILURE() << c.column;
        } catch (const EParamError& e) {
            EXPECT_EQ(e.message(), QStringLiteral("Error en parámetros de \"TMyDrawGrid.Columns_SetAll\". Parámetros: ")
                                       + QString::fromUtf8(c.message));
        }
        EXPECT_EQ(grid.Columns_Count(), 1) << "columns kept";
    }
    // A width that is no number is expected as EMessageAbort, whereas the zero width above is
    // caught as EParamError.
    EXPECT_THROW(grid.Columns_SetAll({"A;x;left;;true;true"}, true), EMessageAbort);
}

TEST(MyDrawGrid, SelectionSearchAndMarks)
{
    Lines l;
    // Oculta is left out of the visible count.
    EXPECT_EQ(l.grid->ColumnsVisible_Count(), 3);
    EXPECT_EQ(l.grid->model()->headerData(1, Qt::Horizontal).toString(), "Nombre");
    l.grid->SetLineSelected(99);
    EXPECT_EQ(l.grid->LineSelected(), 4);
    l.grid->SetLineSelected(-3);
    EXPECT_EQ(l.grid->LineSelected(), 0);

    l.grid->SetSeekColumn(1);
    QTest::keyClicks(l.grid, "ac");
    EXPECT_EQ(l.grid->LineSelected(), 1);
    // No name starts with "acz", so the key is dropped and both the search text and the line stay.
    QTest::keyClicks(l.grid, "z");
    EXPECT_EQ(l.grid->SeekText(), "ac");
    EXPECT_EQ(l.grid->LineSelected(), 1);
    // Moving with an arrow ends the search, which also frees the space bar for marking below.
    QTest::keyClick(l.grid, Qt::Key_Down);
    EXPECT_TRUE(l.grid->SeekText().isEmpty());
    EXPECT_EQ(l.grid->LineSelected(), 2);

    l.grid->SetEditMode(dgeemSelectVarious);
    l.grid->SetSelectWithSpace(true);
    l.grid->SetLineSelected(3);
    // Space marks the current line and steps to the next one, from 3 to 4.
    QTest::keyClick(l.grid, Qt::Key_Space);
    EXPECT_TRUE(l.grid->LinesSelected_Get(3));
    EXPECT_EQ(l.grid->LineSelected(), 4);
    QTest::keyClick(l.grid, Qt::Key_Space);
    EXPECT_TRUE(l.grid->LinesSelected_Get(4));
    EXPECT_EQ(l.grid->LineSelected(), 4);   // the last line stays
    // A second Space on the same line takes its mark away.
    QTest::keyClick(l.grid, Qt::Key_Space);
    EXPECT_FALSE(l.grid->LinesSelected_Get(4));
    QTest::keyClick(l.grid, Qt::Key_Return);
    EXPECT_EQ(l.form.ModalResult(), mrOk);

    TMyDrawGrid empty;
    empty.SetLinesCount(0);
    empty.UpdateAll();
    empty.SetLineSelected(2);
    // Without lines there is no selection, whatever line is asked for.
    EXPECT_EQ(empty.LineSelected(), -1);
    // The model keeps one row even with no lines, so its row count must not be taken for the
    // number of lines.
    EXPECT_EQ(empty.model()->rowCount(), 1);
}

TEST(MyDrawGrid, OperationsAndInlineEditing)
{
    Lines l;
    l.grid->SetEditMode(dgeemEditFull);
    l.grid->SetLineSelected(2);
    QTest::keyClick(l.grid, Qt::Key_Return);
    QTest::keyClick(l.grid, Qt::Key_Insert);
    QTest::keyClick(l.grid, Qt::Key_Delete);
    // Delete with Ctrl reports nothing, and neither does F5 once its operation is turned off. Six
    // keys therefore leave four entries, all with the current line, Add included.
    QTest::keyClick(l.grid, Qt::Key_Delete, Qt::ControlModifier);
    l.grid->OperationsOks_Set(dgeoUserF5, false);
    QTest::keyClick(l.grid, Qt::Key_F5);
    QTest::keyClick(l.grid, Qt::Key_F6);
    const std::vector<std::pair<TMyDrawGrid_Operation, int>> expected{
        {dgeoEdit, 2}, {dgeoAdd, 2}, {dgeoDelete, 2}, {dgeoUserF6, 2}};
    EXPECT_EQ(l.ops, expected);

    // In place: Enter edits the first writable shown column, never reports Edit.
    l.ops.clear();
    l.grid->SetEditMode(dgeemEditInlineAndFull);
    QTest::keyClick(l.grid, Qt::Key_Return);
    EXPECT_TRUE(l.ops.empty());
    // The editor is known only as the widget holding the focus. It is looked up again for each
    // edit because the previous one may be gone.
    auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(l.grid->currentIndex().column(), 1);
    // The editor opens on "Bronce"; selecting it makes the typed text replace it.
    editor->selectAll();
    QTest::keyClicks(editor, "Cobre");
    QTest::keyClick(editor, Qt::Key_F5);   // F-keys do nothing while editing
    QTest::keyClick(editor, Qt::Key_Return);
    // Lets any work queued by Return finish before the lists are read.
    QApplication::processEvents();
    EXPECT_EQ(l.names[2], "Cobre");
    EXPECT_TRUE(l.ops.empty());

    // A refused text leaves the owner's data alone.
    QTest::keyClick(l.grid, Qt::Key_Return);
    editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    ASSERT_NE(editor, nullptr);
    // Handing on an empty text makes the owner's callback throw EMessageAbort, so "Cobre" must
    // survive.
    editor->clear();
    QTest::keyClick(editor, Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(l.names[2], "Cobre");
    // The grid takes keys again after the refusal: the list was emptied before the edits, so this
    // Add is its only entry.
    QTest::keyClick(l.grid, Qt::Key_Insert);
    ASSERT_EQ(l.ops.size(), 1u);
    EXPECT_EQ(l.ops[0].first, dgeoAdd);
}

// A width in characters too narrow for the caption widens to show it whole;
// a wide one keeps its characters.
TEST(MyDrawGrid, ColumnNeverNarrowerThanItsCaption)
{
    TMyDrawGrid grid;
    grid.Columns_SetAll({"Medida/ancho;3;right;;true;true", "X;30;left;;true;true"}, true);
    grid.UpdateAll();
    QFont bold = grid.horizontalHeader()->font();
    bold.setBold(true);
    // The caption is measured in bold, and the column must be at least that wide.
    EXPECT_GE(grid.columnWidth(0), QFontMetrics(bold).horizontalAdvance(QStringLiteral("Medida/ancho")));
    // A column's own width is its characters times the average character width, plus 6. At an
    // average of 8 pixels, 3 characters give 30 and 30 characters give 246; the first has to be
    // exceeded, the second met exactly.
    EXPECT_GT(grid.columnWidth(0), 3 * grid.fontMetrics().averageCharWidth() + 6);
    EXPECT_EQ(grid.columnWidth(1), 30 * grid.fontMetrics().averageCharWidth() + 6);
}

// What a key or a double click does in each edit mode, on line 2 of five
// with every operation allowed: the operation reported (with its line), the
// form's result, an edit in place started, or the lines marked.
TEST(MyDrawGrid, KeysAndDoubleClickInEachEditMode)
{
    struct Case {
        TMyDrawGrid_EditMode mode;
        int key;              // 0: a double click on line 2
        const char* text;
        // Parts in a fixed order, joined by spaces: operations as name@line, then ok or cancel,
        // then editing, then the marks and the line selected. Empty means that nothing happened.
        const char* outcome;
    };
    // Space shows the record even in the select-various mode, because marking with it has to be
    // switched on separately. Return edits in place where the mode allows it, while a double click
    // there still reports Show.
    const Case cases[] = {
        {dgeemShow, Qt::Key_Return, "", "ok"},
        {dgeemShow, Qt::Key_Space, " ", "Show@2"},
        {dgeemShow, 0, "", "Show@2"},
        {dgeemShow, Qt::Key_Insert, "", ""},
        {dgeemShow, Qt::Key_Delete, "", ""},
        {dgeemShow, Qt::Key_Asterisk, "*", ""},
        {dgeemShow, Qt::Key_Escape, "", "cancel"},
        {dgeemShow, Qt::Key_F3, "", "F3@2"},
        {dgeemSelectOne, Qt::Key_Return, "", "ok"},
        {dgeemSelectOne, 0, "", "ok"},
        {dgeemSelectOne, Qt::Key_Space, " ", "Show@2"},
        {dgeemSelectOne, Qt::Key_Escape, "", "cancel"},
        {dgeemSelectVarious, Qt::Key_Return, "", ""},   // no line marked yet
        {dgeemSelectVarious, 0, "", ""},
        {dgeemSelectVarious, Qt::Key_Asterisk, "*", "marks 2, on 3"},
        {dgeemSelectVarious, Qt::Key_Plus, "+", "marks 0 1 2 3 4, on 2"},
        {dgeemSelectVarious, Qt::Key_Minus, "-", ""},
        {dgeemSelectVarious, Qt::Key_Space, " ", "Show@2"},
        {dgeemEditInline, Qt::Key_Return, "", "editing"},
        {dgeemEditInline, 0, "", "Show@2"},
        {dgeemEditInline, Qt::Key_Insert, "", ""},
        {dgeemEditInline, Qt::Key_Delete, "", ""},
        {dgeemEditFull, Qt::Key_Return, "", "Edit@2"},
        {dgeemEditFull, 0, "", "Show@2"},
        {dgeemEditFull, Qt::Key_Insert, "", "Add@2"},
        {dgeemEditFull, Qt::Key_Delete, "", "Delete@2"},
        {dgeemEditFull, Qt::Key_Escape, "", "cancel"},
        {dgeemEditInlineAndFull, Qt::Key_Return, "", "editing"},
        {dgeemEditInlineAndFull, 0, "", "Show@2"},
        {dgeemEditInlineAndFull, Qt::Key_Insert, "", "Add@2"},
        {dgeemEditInlineAndFull, Qt::Key_Delete, "", "Delete@2"},
    };
    // Indexed by the operation's numeric value, so the order must follow the enumeration. It ends
    // at F3; a case that reports a later operation needs more names here.
    const char* ops[] = {"Show", "Edit", "Add", "Delete", "F1", "F2", "F3"};
    for (const Case& c : cases) {
        Lines l;
        l.grid->SetEditMode(c.mode);
        l.grid->SetLineSelected(2);
        // Drops whatever the setup reported, leaving only the effect of the event under test.
        l.ops.clear();
        if (c.key == 0) {
            const QRect cell = l.grid->visualRect(l.grid->model()->index(2, 1));
            QTest::mouseDClick(l.grid->viewport(), Qt::LeftButton, {}, cell.center());
        } else {
            QKeyEvent press(QEvent::KeyPress, c.key, Qt::NoModifier, QString::fromLatin1(c.text));
            QApplication::sendEvent(l.grid, &press);
        }
        QStringList outcome;
        for (const auto& [op, line] : l.ops)
            outcome << QStringLiteral("%1@%2").arg(QLatin1String(ops[op])).arg(line);
        if (l.form.ModalResult() != mrNone)
            outcome << (l.form.ModalResult() == mrOk ? "ok" : "cancel");
        if (l.grid->Editing())
            outcome << "editing";
        if (!l.grid->LinesSelected().empty()) {
            QStringList marks;
            for (int line : l.grid->LinesSelected())
                marks << QString::number(line);
            // The selected line tells whether marking moved on: the asterisk marks 2 and goes to
            // 3, the plus marks all and stays on 2.
            outcome << "marks " + marks.join(' ') + ", on " + QString::number(l.grid->LineSelected());
        }
        EXPECT_EQ(outcome.join(" "), QString::fromLatin1(c.outcome))
            << "mode " << c.mode << " key " << c.key;
    }
}

// Slots bound to outside buttons: each gets its hint, is enabled while its
// slot may run and runs it when clicked; a control of another kind is not
// bound, and a destroyed button leaves its slot.
TEST(MyDrawGrid, ButtonsFollowTheirSlots)
{
    Lines l;
    l.grid->SetEditMode(dgeemEditFull);
    // One bit per operation, at the position of its numeric value. Edit and Delete are left out,
    // so their buttons stay disabled although the mode is full editing.
    l.grid->SetOperationsOk((1u << dgeoShow) | (1u << dgeoAdd) | (1u << dgeoUserF3));
    // A map walks its slots in enumeration order, not in the order they are bound, and the strings
    // of digits below depend on that.
    std::map<TMyDrawGrid_Button, QToolButton*> b;
    for (TMyDrawGrid_Button slot : {dgebFirst, dgebLast, dgebSelect, dgebEditOk, dgebShow, dgebEdit, dgebAdd,
                                    dgebDelete, dgebUserF3}) {
        b[slot] = new QToolButton(&l.form);
        b[slot]->show();
        l.grid->Buttons_Set(slot, b[slot]);
    }
    auto* exit = new TMyButton(&l.form);
    exit->show();
    l.grid->Buttons_Set(dgebExit, exit);
    auto* push = new QPushButton(&l.form);
    // The refused button does not disturb the slot, which keeps the exit button bound before.
    l.grid->Buttons_Set(dgebExit, push);
    EXPECT_EQ(l.grid->Buttons_Get(dgebExit), exit);   // a push button is not taken
    l.grid->SetLineSelected(0);

    EXPECT_EQ(b[dgebShow]->toolTip(), QStringLiteral("Pulse para ver el registro (<Espacio>)"));
    EXPECT_EQ(b[dgebDelete]->toolTip(), QStringLiteral("Pulse para suprimir un registro (<Supr>)"));
    EXPECT_EQ(b[dgebSelect]->toolTip(), QStringLiteral("Seleciona/deseleciona el registro (<*>)"));
    EXPECT_EQ(exit->toolTip(), QStringLiteral("Pulse para salir sin guardar los cambios (<Esc>)"));
    EXPECT_TRUE(b[dgebUserF3]->toolTip().isEmpty());

    // On the first line, full editing, Show, Add and F3 allowed.
    const auto enabled = [&] {
        QString e;
        for (const auto& [slot, button] : b)
            e += button->isEnabled() ? '1' : '0';
        return e + (exit->isEnabled() ? '1' : '0');
    };
    //          First Last Select EditOk Show Edit Add Delete F3 | Exit
    EXPECT_EQ(enabled(), "0100101011");
    QTest::mouseClick(b[dgebLast], Qt::LeftButton);
    EXPECT_EQ(l.grid->LineSelected(), 4);
    EXPECT_EQ(enabled(), "1000101011");
    QTest::mouseClick(b[dgebAdd], Qt::LeftButton);
    QTest::mouseClick(b[dgebUserF3], Qt::LeftButton);
    // The buttons report the line current at the click, 4 after the jump.
    const std::vector<std::pair<TMyDrawGrid_Operation, int>> expected{{dgeoAdd, 4}, {dgeoUserF3, 4}};
    EXPECT_EQ(l.ops, expected);
    EXPECT_TRUE(l.grid->hasFocus());   // the grid takes the focus back

    // No lines: Show goes, Add stays.
    l.grid->SetLinesCount(0);
    l.grid->UpdateAll();
    // With no lines First and Last are both enabled, and F3 and Exit stay enabled too.
    EXPECT_EQ(enabled(), "1100001011");

    // The select button takes its hint from the space bar when bound.
    l.grid->SetSelectWithSpace(true);
    l.grid->Buttons_Set(dgebSelect, b[dgebSelect]);
    EXPECT_EQ(b[dgebSelect]->toolTip(), QStringLiteral("Seleciona/deseleciona el registro (<Espacio>)"));

    // The map still holds the deleted pointer, so enabled() must not be called from here on.
    delete b[dgebShow];
    EXPECT_EQ(l.grid->Buttons_Get(dgebShow), nullptr);
    QTest::mouseClick(exit, Qt::LeftButton);
    EXPECT_EQ(l.form.ModalResult(), mrCancel);
}

// The state label shows the search typed (Backspace does not shorten it)
// and "Editando" while a cell is edited; Tab moves the editor between the
// row's editable cells without leaving the row, handing each text on; the
// edit-ending buttons end it, saving or not.
TEST(MyDrawGrid, StateLabelSearchAndEditingInPlace)
{
    Lines l;
    auto* state = new QLabel(&l.form);
    state->setAutoFillBackground(true);
    l.grid->SetStateCtrl(state);
    auto* editOk = new QToolButton(&l.form);
    auto* editCancel = new QToolButton(&l.form);
    editOk->show();
    editCancel->show();
    l.grid->Buttons_Set(dgebEditOk, editOk);
    l.grid->Buttons_Set(dgebEditCancel, editCancel);
    l.grid->SetSeekColumn(1);
    QTest::keyClicks(l.grid, "br");
    EXPECT_EQ(l.grid->LineSelected(), 2);
    EXPECT_EQ(state->text(), "br");
    // The mask leaves the vertical alignment out of the comparison.
    EXPECT_EQ(state->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignLeft);
    EXPECT_FALSE(state->font().bold());
    QTest::keyClick(l.grid, Qt::Key_Backspace);
    EXPECT_EQ(l.grid->SeekText(), "br");
    QTest::keyClick(l.grid, Qt::Key_Space);   // part of the search: no line starts "br "
    EXPECT_EQ(l.grid->SeekText(), "br");
    // While a search is under way Space is a search character, so it does not report Show.
    EXPECT_TRUE(l.ops.empty());
    QTest::mouseClick(l.grid->viewport(), Qt::LeftButton, {},
                      l.grid->visualRect(l.grid->model()->index(2, 0)).center());
    EXPECT_TRUE(state->text().isEmpty());
    EXPECT_EQ(state->palette().color(QPalette::Window), l.grid->palette().color(QPalette::Button));

    l.grid->SetEditMode(dgeemEditInline);
    EXPECT_FALSE(editOk->isEnabled());
    QTest::keyClick(l.grid, Qt::Key_Return);
    ASSERT_TRUE(l.grid->Editing());
    EXPECT_EQ(state->text(), "Editando");
    EXPECT_EQ(state->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
    EXPECT_TRUE(state->font().bold() && state->font().italic());
    EXPECT_EQ(state->palette().color(QPalette::WindowText), QColor(Qt::red));
    EXPECT_TRUE(editOk->isEnabled() && editCancel->isEnabled());
    // Asks for the focus widget on every call, since Tab may put another editor in its place; a
    // stored pointer could go stale.
    const auto editor = [] { return qobject_cast<QLineEdit*>(QApplication::focusWidget()); };
    const auto column = [&] { return l.grid->currentIndex().column(); };
    ASSERT_NE(editor(), nullptr);
    EXPECT_EQ(column(), 1);
    // Only the editor changes here. The name is written when Tab hands the text on, before the
    // editor moves to Nota.
    editor()->setText("Cobre");
    QTest::keyClick(editor(), Qt::Key_Tab);
    EXPECT_EQ(l.names[2], "Cobre");
    EXPECT_EQ(column(), 2);   // Nota: the hidden column is skipped
    QTest::keyClick(editor(), Qt::Key_Tab);
    EXPECT_EQ(column(), 2);   // the last editable one: the editor stays
    EXPECT_EQ(l.grid->currentIndex().row(), 2);
    QTest::keyClick(editor(), Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(column(), 1);
    QTest::keyClick(editor(), Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(column(), 1);   // nothing writable before it
    ASSERT_TRUE(l.grid->Editing());

    // The edit-ending buttons: cancel drops the text, OK hands it on.
    editor()->setText("Latón");
    // "Latón" never reaches the list, which keeps the "Cobre" stored by Tab.
    QTest::mouseClick(editCancel, Qt::LeftButton);
    EXPECT_FALSE(l.grid->Editing());
    EXPECT_EQ(l.names[2], "Cobre");
    EXPECT_TRUE(state->text().isEmpty());
    QTest::keyClick(l.grid, Qt::Key_Return);
    editor()->setText("Latón");
    QTest::mouseClick(editOk, Qt::LeftButton);
    EXPECT_FALSE(l.grid->Editing());
    EXPECT_EQ(l.names[2], QStringLiteral("Latón"));
    EXPECT_TRUE(l.grid->hasFocus());
}

// Esc in a modal form's grid runs the exit slot: the form closes cancelled.
TEST(MyDrawGrid, EscapeClosesTheModalForm)
{
    test::DialogScope scope;
    Lines l;
    // The form was shown without being modal; it is hidden so that ShowModal can show it again.
    l.form.hide();
    // Given before ShowModal, which returns only when the form has closed, so the key has to be
    // sent from inside this function.
    scope.Then([&](TForm& f) {
        l.grid->setFocus();
        QTest::keyClick(l.grid, Qt::Key_Escape);
        EXPECT_EQ(f.ModalResult(), mrCancel);
    });
    EXPECT_EQ(l.form.ShowModal(), mrCancel);
    EXPECT_FALSE(scope.Runner->StillOpenAfterScript);
}
