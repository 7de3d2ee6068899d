#include "ControlsTestSupport.h"

#include "controls/grids/MyDrawGrid.h"
#include "platform/base/Exceptions.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QVBoxLayout>
#include <gtest/gtest.h>

using namespace talvex;

namespace {

struct Lines {
    Lines()
    {
        auto* layout = new QVBoxLayout(&form);
        grid = new TMyDrawGrid(&form);
        layout->addWidget(grid);
        grid->SetLinesCount(int(names.size()));
        grid->Columns_SetAll({"Código;6;right;;true;true", "Nombre;20;left;;true;false", "Oculta;5;center;;false;true"},
                             true);
        grid->SetOnCellGet([this](TMyDrawGrid*, int line, int column, QString& text) {
            text = column == 0 ? QString::number(line + 1) : column == 1 ? names[line] : QStringLiteral("x");
        });
        grid->SetOnCellEditSet([this](TMyDrawGrid*, int line, int column, const QString& text) {
            if (text.isEmpty())
                throw EMessageAbort("vacío");
            if (column == 1)
                names[line] = text;
        });
        grid->SetOnOperation([this](TMyDrawGrid*, TMyDrawGrid_Operation op, int line) { ops.push_back({op, line}); });
        grid->SetOnLineSelect([this](TMyDrawGrid*, int line) { selected.push_back(line); });
        grid->UpdateAll();
        grid->SetLineSelected(0);
        form.show();
        form.activateWindow();
        QApplication::setActiveWindow(&form);
        grid->setFocus();
        QApplication::processEvents();
    }
    TForm form;
    TMyDrawGrid* grid;
    QStringList names{"Aluminio", "Acero", "Bronce", "Madera", "PVC"};
    std::vector<std::pair<TMyDrawGrid_Operation, int>> ops;
    std::vector<int> selected;
};

} // namespace

TEST(MyDrawGrid, ColumnStrings)
{
    TMyDrawGrid grid;
    grid.Columns_SetAll({"A;5;left;Liberation Mono;?;false"}, false);
    ASSERT_EQ(grid.Columns_Count(), 1);
    EXPECT_EQ(grid.Columns_Get(0)->FontName, "Liberation Mono");
    EXPECT_FALSE(grid.Columns_Get(0)->Visible);
    EXPECT_FALSE(grid.Columns_Get(0)->ReadOnly);
    EXPECT_EQ(grid.Columns_Get(1), nullptr);

    struct Case {
        const char* column;
        const char* message;
    };
    const Case bad[] = {
        {"B;0;left;;true;true", "Width[1]=0"},
        {"B;4;middle;;true;true", "Alignment[1]=\"middle\""},
        {"B;4;TACENTER;;maybe;true", "Visible[1]=\"maybe\""},
        {"B;4;taRightJustify;;TRUE;si", "ReadOnly[1]=\"si\""},
    };
    for (const Case& c : bad) {
        try {
            grid.Columns_SetAll({"A;3;left;;true;true", c.column}, true);
            ADD_FAILURE() << c.column;
        } catch (const EParamError& e) {
            EXPECT_EQ(e.message(), QStringLiteral("Error en parámetros de \"TMyDrawGrid.Columns_SetAll\". Parámetros: ")
                                       + QString::fromUtf8(c.message));
        }
        EXPECT_EQ(grid.Columns_Count(), 1) << "columns kept";
    }
    EXPECT_THROW(grid.Columns_SetAll({"A;x;left;;true;true"}, true), EMessageAbort);
}

TEST(MyDrawGrid, SelectionSearchAndMarks)
{
    Lines l;
    EXPECT_EQ(l.grid->ColumnsVisible_Count(), 2);
    EXPECT_EQ(l.grid->model()->headerData(1, Qt::Horizontal).toString(), "Nombre");
    l.grid->SetLineSelected(99);
    EXPECT_EQ(l.grid->LineSelected(), 4);
    l.grid->SetLineSelected(-3);
    EXPECT_EQ(l.grid->LineSelected(), 0);

    l.grid->SetSeekColumn(1);
    QTest::keyClicks(l.grid, "ac");
    EXPECT_EQ(l.grid->LineSelected(), 1);
    QTest::keyClicks(l.grid, "z");
    EXPECT_EQ(l.grid->SeekText(), "ac");
    EXPECT_EQ(l.grid->LineSelected(), 1);
    QTest::keyClick(l.grid, Qt::Key_Down);
    EXPECT_TRUE(l.grid->SeekText().isEmpty());
    EXPECT_EQ(l.grid->LineSelected(), 2);

    l.grid->SetEditMode(dgeemSelectVarious);
    l.grid->SetSelectWithSpace(true);
    l.grid->SetLineSelected(3);
    QTest::keyClick(l.grid, Qt::Key_Space);
    EXPECT_TRUE(l.grid->LinesSelected_Get(3));
    EXPECT_EQ(l.grid->LineSelected(), 4);
    QTest::keyClick(l.grid, Qt::Key_Space);
    EXPECT_TRUE(l.grid->LinesSelected_Get(4));
    EXPECT_EQ(l.grid->LineSelected(), 4);   // the last line stays
    QTest::keyClick(l.grid, Qt::Key_Space);
    EXPECT_FALSE(l.grid->LinesSelected_Get(4));
    QTest::keyClick(l.grid, Qt::Key_Return);
    EXPECT_EQ(l.form.ModalResult(), mrOk);

    TMyDrawGrid empty;
    empty.SetLinesCount(0);
    empty.UpdateAll();
    empty.SetLineSelected(2);
    EXPECT_EQ(empty.LineSelected(), -1);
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
    auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(l.grid->currentIndex().column(), 1);
    editor->selectAll();
    QTest::keyClicks(editor, "Cobre");
    QTest::keyClick(editor, Qt::Key_F5);   // F-keys do nothing while editing
    QTest::keyClick(editor, Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(l.names[2], "Cobre");
    EXPECT_TRUE(l.ops.empty());

    // A refused text leaves the owner's data alone.
    QTest::keyClick(l.grid, Qt::Key_Return);
    editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    ASSERT_NE(editor, nullptr);
    editor->clear();
    QTest::keyClick(editor, Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(l.names[2], "Cobre");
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
    EXPECT_GE(grid.columnWidth(0), QFontMetrics(bold).horizontalAdvance(QStringLiteral("Medida/ancho")));
    EXPECT_GT(grid.columnWidth(0), 3 * grid.fontMetrics().averageCharWidth() + 6);
    EXPECT_EQ(grid.columnWidth(1), 30 * grid.fontMetrics().averageCharWidth() + 6);
}

// With editing not offered, Enter and a double click show the row; with
// neither offered they do nothing.
TEST(MyDrawGrid, RowShownWhereEditingIsNotOffered)
{
    Lines l;
    l.grid->SetEditMode(dgeemEditFull);
    l.grid->SetOperationsOk(1u << dgeoShow);
    l.grid->SetLineSelected(1);
    QTest::keyClick(l.grid, Qt::Key_Return);
    const QRect celda = l.grid->visualRect(l.grid->model()->index(3, 1));
    QTest::mouseClick(l.grid->viewport(), Qt::LeftButton, {}, celda.center());
    QTest::mouseDClick(l.grid->viewport(), Qt::LeftButton, {}, celda.center());
    l.grid->SetOperationsOk(0);
    QTest::keyClick(l.grid, Qt::Key_Return);
    const std::vector<std::pair<TMyDrawGrid_Operation, int>> expected{{dgeoShow, 1}, {dgeoShow, 3}};
    EXPECT_EQ(l.ops, expected);
}
