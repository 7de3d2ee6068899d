#pragma once
// The log-in dialog "Entrada al programa".
#include "controls/runtime/FormRuntime.h"

class QLabel;
class QLineEdit;

namespace talvex {
class TMyButton;

class TDlg_Entrada_Form : public TForm {
    Q_OBJECT
public:
    explicit TDlg_Entrada_Form(QWidget* parent = nullptr);
    bool Form_OnCloseQuery(int modalResult) override;

    QLabel* LabUsuario = nullptr;
    QLineEdit* EdUsuario = nullptr;
    QLabel* LabClave = nullptr;
    QLineEdit* EdClave = nullptr;
    TMyButton* ButtonOk = nullptr;
    TMyButton* ButtonExit = nullptr;
};

namespace Dlg_Entrada {
// SoloClave hides the user box (a program with one user).  True when closed
// with OK, with what was typed; any error is shown and gives False.
bool Abrir(bool SoloClave, QString& Codigo, QString& Clave);
} // namespace Dlg_Entrada

} // namespace talvex
