#pragma once
// The scrollable message list.
#include "controls/DlgBase.h"

#include <QStringList>

class QLabel;
class QPlainTextEdit;

namespace talvex {
class TMyButton;

class TDlgMessageList_Form : public TDlgBaseForm {
    Q_OBJECT
public:
    explicit TDlgMessageList_Form(QWidget* parent = nullptr);
    QPlainTextEdit* Memo_Message;
    TMyButton* Button_Aceptar;
    QLabel* Image_Error_1;
    QLabel* Image_Error_2;
};

// A non-empty Caption replaces the caption of the kind.
void DlgMessageList_ShowText(const QString& caption, const QString& text, int kind);
// Joins Lines with CR LF.
void DlgMessageList_Show(const QString& caption, const QStringList& lines, int kind);

} // namespace talvex
