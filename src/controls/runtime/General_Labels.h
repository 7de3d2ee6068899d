#pragma once
// The name a form gives a control, for what its checks say.
#include <QString>

class QWidget;

namespace General {

// The text of the label that names the control (the label whose buddy it
// is, its form layout row's, or the one named after it: "LabAncho" for
// "EdAncho"), without its mnemonic and colon; else the control's accessible
// name (empty when nothing names it).
QString Control_Label(const QWidget* control);

} // namespace General
