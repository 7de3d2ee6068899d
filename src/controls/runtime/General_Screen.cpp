/*
 * Provides a folder chooser, a scroll bar measure, and painting and sizing helpers for table
 * cells. The chooser first consults a replaceable function kept in a static, and opens Qt's dialog
 * only when that is empty. The grid helpers measure with the font of the painter or the grid, so
 * the font must be set before they are called.
 */
#include "controls/runtime/General_Screen.h"
#include "foundation/general/General_Paths.h"

#include <QApplication>
#include <QFileDialog>
#include <QFontMetrics>
#include <QHeaderView>
#include <QPainter>
#include <QStyle>
#include <QTableView>

namespace General {

namespace {
TFolderSelectRunner& selectRunner()
{
    static TFolderSelectRunner runner;
    return runner;
}
} // namespace

void Folder_SetSelectRunner(TFolderSelectRunner runner)
{
    selectRunner() = std::move(runner);
}

// On cancel it returns false and leaves folder as it was. An installed runner takes over entirely:
// its result is returned as is, without trimming or removing the separator.
bool Folder_Select(QString& folder)
{
    if (selectRunner())
        return selectRunner()(folder);
    const QString chosen = QFileDialog::getExistingDirectory(QApplication::activeWindow(),
                                                             QStringLiteral("Seleccione la carpeta"),
                                                             Path_FromStored(folder.trimmed()));
    if (chosen.isEmpty())
        return false;
    folder = Folder_RemoveBackslash(chosen);
    return true;
}

int Screen_ScrollBarSize()
{
    const QStyle* style = QApplication::style();
    return std::max(style->pixelMetric(QStyle::PM_ScrollBarExtent),
                    style->pixelMetric(QStyle::PM_ScrollBarSliderMin));
}

void Grid_WriteText(QPainter& canvas, const QRect& cell, int dx, int dy, const QString& text, int alignment,
                    bool rightToLeft)
{
    // A right-to-left painter mirrors left and right for left-to-right text; centred text is
    // unaffected.
    if (canvas.layoutDirection() == Qt::RightToLeft && !rightToLeft) {
        if (alignment == 0)
            alignment = 1;
        else if (alignment == 1)
            alignment = 0;
    }
    const QFontMetrics fm(canvas.font());
    const int textWidth = fm.horizontalAdvance(text);
    const int right = cell.left() + cell.width(); // exclusive, as cell rectangles are measured
    int x = cell.left() + dx;
    // For a cell at 10 that is 100 wide and a text of 40, x is 110 - 40 - 3 = 67. The dx offset
    // counts only for left alignment.
    if (alignment == 1)
        x = right - textWidth - 3;
    else if (alignment == 2)
        x = cell.left() + cell.width() / 2 - textWidth / 2;

    canvas.save();
    canvas.fillRect(cell, canvas.brush().color());
    canvas.setClipRect(cell, Qt::IntersectClip);
    canvas.setLayoutDirection(rightToLeft ? Qt::RightToLeft : Qt::LeftToRight);
    // Qt draws from the baseline, so the ascent is added to make dy the distance to the top of the
    // text.
    canvas.drawText(QPoint(x, cell.top() + dy + fm.ascent()), text);
    canvas.restore();
}

void Grid_SetColWidthChars(QTableView* grid, int index, int chars)
{
    if (!grid || !grid->model() || index < 0 || index >= grid->model()->columnCount())
        return;
    const QFontMetrics fm(grid->font());
    // Ten characters with a digit width of 7 give 74 pixels.
    grid->setColumnWidth(index, chars * fm.horizontalAdvance(QLatin1Char('0')) + 4);
}

void Grid_SetRowHeightFont(QTableView* grid)
{
    if (!grid)
        return;
    const QFontMetrics fm(grid->font());
    const int lineWidth = grid->showGrid() ? 1 : 0;
    const int height = fm.height() + lineWidth + 4; // fm.height(): the text height of "Wg"
    // The row minimum is lowered when it exceeds the new height, and never raised.
    grid->verticalHeader()->setMinimumSectionSize(std::min(grid->verticalHeader()->minimumSectionSize(), height));
    grid->verticalHeader()->setDefaultSectionSize(height);
}

} // namespace General
