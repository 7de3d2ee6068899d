#pragma once
// Screen, folder-chooser and grid-cell routines of the common toolbox that
// need widgets.
#include <QString>
#include <functional>

class QPainter;
class QRect;
class QTableView;

namespace General {

// The folder chooser captioned "Seleccione la carpeta", starting at folder; on
// OK folder becomes the chosen one without trailing separator.
bool Folder_Select(QString& folder);
// Tests replace the dialog; an empty function restores it.
using TFolderSelectRunner = std::function<bool(QString& folder)>;
void Folder_SetSelectRunner(TFolderSelectRunner runner);

int Screen_ScrollBarSize();

// Alignment 0 left, 1 right, 2 centre. The cell is filled with the painter's
// brush colour and the text drawn clipped to it at (left + dx, top + dy); a
// right-aligned text ends 3 pixels before the cell's right edge. Every brush
// colour is shown exactly on Qt's true-colour devices, so the dithered-brush
// path of palette displays is not needed.
void Grid_WriteText(QPainter& canvas, const QRect& cell, int dx, int dy, const QString& text, int alignment,
                    bool rightToLeft);
void Grid_SetColWidthChars(QTableView* grid, int index, int chars);
void Grid_SetRowHeightFont(QTableView* grid);

} // namespace General
