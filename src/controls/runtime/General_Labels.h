#pragma once
// What a form tells of a control for what its checks say: its name, and the
// range of numbers it takes.
#include <QString>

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
void Control_SetRange(QWidget* control, double min, double max, int decimals);
bool Control_Range(const QWidget* control, TBoxRange& range);

} // namespace General
