#pragma once
// What a form tells of a control for what its checks say: its name, and the
// range of numbers it takes.
#include <QString>

class QLabel;
class QWidget;

namespace General {

// The text of the label that names the control (the label whose buddy it
// is, its form layout row's, or the one named after it: "LabAncho" for
// "EdAncho"), without its mnemonic and colon; else the control's accessible
// name (empty when nothing names it).
QString Control_Label(const QWidget* control);

// The numbers a box takes: Min to Max with at most Decimals decimals (0: a
// whole number).  The data-aware edit refuses a typed number outside it
// before its column sees it, naming the box; a box without one takes what
// its column holds.
struct TBoxRange {
    double Min = 0;
    double Max = 0;
    int Decimals = 0;
};
// A line edit given a range takes the grouped text of every number in it and
// one character more, so that a figure one digit too long is seen and refused
// with the range instead of cut ("1.000" in a box of 4 was "1.00"): its
// maximum length never stays below NumberBoxLength.
void Control_SetRange(QWidget* control, double min, double max, int decimals);
bool Control_Range(const QWidget* control, TBoxRange& range);
int NumberBoxLength(double min, double max, int decimals);

// A box numbers are typed into: one given a range, or marked so by the
// data-aware edit bound to a number column.  The numeric keypad's decimal
// key types the decimal comma in it.
bool Control_IsNumberBox(const QWidget* control);
void Control_SetNumberBox(QWidget* control, bool number);

// Shows a figure in a display cell of fixed width: as it is when it fits,
// else as asterisks that fit (as a number too long for its field is
// written), with the figure whole in the cell's tip: the cell's edge would
// cut its first digits off and leave another figure to read.
void Label_SetFigure(QLabel* label, const QString& figure);

} // namespace General
