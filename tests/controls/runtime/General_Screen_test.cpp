/*
 * Checks the drawing of grid cell text, the grid sizes derived from the font, and the folder
 * selection with a replaced runner. Text is painted on an off-screen image and judged by which
 * columns hold ink, so the checks depend on position and not on the exact shapes of the glyphs.
 */
#include "controls/runtime/General_Screen.h"

#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QHeaderView>
#include <QImage>
#include <QPainter>
#include <QStandardItemModel>
#include <QTableView>

using namespace General;

namespace {

// Columns of the image holding pixels other than the cell colour, inside rows y0..y1.
QList<int> inkColumns(const QImage& img, QColor background)
{
    // Each column is listed once, in ascending order, so first() and last() are the left and right
    // edges of the text. White is skipped too because it is the canvas around the cell.
    QList<int> cols;
    for (int x = 0; x < img.width(); ++x)
        for (int y = 0; y < img.height(); ++y)
            if (img.pixelColor(x, y) != background && img.pixelColor(x, y) != Qt::white) {
                cols.append(x);
                break;
            }
    return cols;
}

QImage drawCell(int alignment, const QString& text, Qt::LayoutDirection dir = Qt::LeftToRight)
{
    QImage img(200, 30, QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    p.setLayoutDirection(dir);
    p.setBrush(QColor(255, 255, 0));
    p.setPen(Qt::black);
    // The cell covers columns 50 to 149 and rows 5 to 24, which are the limits the tests look at.
    Grid_WriteText(p, QRect(50, 5, 100, 20), 2, 2, text, alignment, false);
    return img;
}

} // namespace

TEST(GeneralScreen, WriteTextFillsAndClipsTheCell)
{
    const QColor yellow(255, 255, 0);
    const QImage left = drawCell(0, "WWWWWWWWWWWWWWWWWWWWWWWWWWWWWW");
    EXPECT_EQ(left.pixelColor(50, 5), yellow);
    EXPECT_EQ(left.pixelColor(149, 24), yellow);
    EXPECT_EQ(left.pixelColor(49, 5), QColor(Qt::white));
    EXPECT_EQ(left.pixelColor(150, 5), QColor(Qt::white));
    const QList<int> ink = inkColumns(left, yellow);
    ASSERT_FALSE(ink.isEmpty());
    EXPECT_GE(ink.first(), 50);
    EXPECT_LE(ink.last(), 149); // clipped to the cell

    // Alignment 0 is left, 1 right and 2 centred; the middle of the cell is near column 100.
    const QList<int> l = inkColumns(drawCell(0, "12"), yellow);
    const QList<int> r = inkColumns(drawCell(1, "12"), yellow);
    const QList<int> c = inkColumns(drawCell(2, "12"), yellow);
    ASSERT_FALSE(l.isEmpty());
    ASSERT_FALSE(r.isEmpty());
    ASSERT_FALSE(c.isEmpty());
    EXPECT_LT(l.first(), 60);
    EXPECT_GT(r.last(), 138);
    EXPECT_NEAR((c.first() + c.last()) / 2.0, 100, 4);
    // A right-to-left canvas mirrors the alignment.
    const QList<int> mirrored = inkColumns(drawCell(0, "12", Qt::RightToLeft), yellow);
    EXPECT_EQ(mirrored.last(), r.last());
}

TEST(GeneralScreen, GridSizesFromTheFont)
{
    QStandardItemModel model(3, 2);
    QTableView grid;
    grid.setModel(&model);
    const QFontMetrics fm(grid.font());
    // The width is ten digits of the grid's own font plus 4 pixels, so the metrics must come from
    // grid.font().
    Grid_SetColWidthChars(&grid, 1, 10);
    EXPECT_EQ(grid.columnWidth(1), 10 * fm.horizontalAdvance('0') + 4);
    const int before = grid.columnWidth(0);
    Grid_SetColWidthChars(&grid, 5, 10); // not a column: nothing happens
    Grid_SetColWidthChars(nullptr, 0, 10);
    EXPECT_EQ(grid.columnWidth(0), before);
    Grid_SetRowHeightFont(&grid);
    EXPECT_EQ(grid.verticalHeader()->defaultSectionSize(), fm.height() + 1 + 4);
    EXPECT_GT(Screen_ScrollBarSize(), 0);
}

TEST(GeneralScreen, FolderSelectThroughTheRunner)
{
    // The runner gets the starting folder by reference and overwrites it with the choice; its
    // result becomes that of Folder_Select.
    Folder_SetSelectRunner([](QString& folder) {
        EXPECT_EQ(folder, "/inicio");
        folder = "/elegida";
        return true;
    });
    QString folder = "/inicio";
    EXPECT_TRUE(Folder_Select(folder));
    EXPECT_EQ(folder, "/elegida");
    // The runner outlives the test, so an empty one is set to keep later callers from reaching
    // this lambda.
    Folder_SetSelectRunner({});
}
