#pragma once
// The message box: kind 0 information, 1 warning, 2 error (with pictures).
#include "controls/dialogs/DlgBase.h"

class QLabel;
class QVBoxLayout;

namespace talvex {
class TMyButton;

// Captions of the message kinds.
QString DlgMessage_Caption(int kind);

// What the message boxes share: under the message, the Aceptar button
// between two error pictures.
class TDlgMessageBaseForm : public TDlgBaseForm {
    Q_OBJECT
public:
    TMyButton* Button_Aceptar = nullptr;
    QLabel* Image_Error_1 = nullptr;
    QLabel* Image_Error_2 = nullptr;
    // The caption (the kind's when none is given); kind 2 shows the pictures.
    void ShowKind(int kind, const QString& caption = QString());

protected:
    explicit TDlgMessageBaseForm(QWidget* parent);
    void AddButtonRow(QVBoxLayout* layout);
};

class TDlgMensaje_Form : public TDlgMessageBaseForm {
    Q_OBJECT
public:
    explicit TDlgMensaje_Form(QWidget* parent = nullptr);
    QLabel* Label_Message;
};

void DlgMessage_Show(const QString& message, int kind);

} // namespace talvex
