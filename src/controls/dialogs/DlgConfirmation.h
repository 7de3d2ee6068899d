#pragma once
// The yes/no confirmation.
#include "controls/dialogs/DlgBase.h"

class QLabel;

namespace talvex {
class TMyButton;

class TDlgConfirmation_Form : public TDlgBaseForm {
    Q_OBJECT
public:
    explicit TDlgConfirmation_Form(QWidget* parent = nullptr);
    QLabel* Label_Message;
    TMyButton* Button_Si;
    TMyButton* Button_No;
};

// True when the user answers "Si".
bool DlgConfirmation_Show(const QString& message);

} // namespace talvex
