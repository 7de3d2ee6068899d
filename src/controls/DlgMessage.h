#pragma once
// The message box: kind 0 information, 1 warning, 2 error (with pictures).
#include "controls/DlgBase.h"

class QLabel;

namespace talvex {
class TMyButton;

// Captions of the message kinds.
QString DlgMessage_Caption(int kind);

class TDlgMensaje_Form : public TDlgBaseForm {
    Q_OBJECT
public:
    explicit TDlgMensaje_Form(QWidget* parent = nullptr);
    QLabel* Label_Message;
    TMyButton* Button_Aceptar;
    QLabel* Image_Error_1;
    QLabel* Image_Error_2;
};

void DlgMessage_Show(const QString& message, int kind);

} // namespace talvex
