#pragma once
// The scrollable message list.
#include "controls/dialogs/DlgMessage.h"

#include <QStringList>

class QPlainTextEdit;

namespace talvex {

class TDlgMessageList_Form : public TDlgMessageBaseForm {
    Q_OBJECT
public:
    explicit TDlgMessageList_Form(QWidget* parent = nullptr);
    QPlainTextEdit* Memo_Message;
};

// A non-empty Caption replaces the caption of the kind.
void DlgMessageList_ShowText(const QString& caption, const QString& text, int kind);
// Joins Lines with CR LF.
void DlgMessageList_Show(const QString& caption, const QStringList& lines, int kind);

} // namespace talvex
