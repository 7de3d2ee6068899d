#pragma once
// The edit controls that filter texts are read from and written to: line
// edits and memos (plain or rich).  The filter module (store) reaches them
// through its ControlHooks, which the shell installs at start-up over these
// three (Shell::InstallFiltrosHooks).
// Memo line breaks are given as CR LF, as the filter grammar expects.
#include <QString>

class QWidget;

namespace FiltrosControls {

// False unless the control is an edit box of those kinds and visible.
bool GetTexto(QWidget* control, QString& texto);
// False unless the control is an edit box of those kinds (visible or not).
bool SetTexto(QWidget* control, const QString& texto);
// Focuses a visible control, turning the tab pages that hold it.
void SetFocus(QWidget* control);

} // namespace FiltrosControls
