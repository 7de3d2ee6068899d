#pragma once
// The scrollable message list.
#include "controls/dialogs/DlgMessage.h"

#include <QStringList>

class QLabel;
class QPlainTextEdit;

namespace talvex {

class TDlgMessageList_Form : public TDlgMessageBaseForm {
    Q_OBJECT
public:
    explicit TDlgMessageList_Form(QWidget* parent = nullptr);
    // The caller's caption, written whole above the list (hidden without one).
    QLabel* Label_Caption;
    QPlainTextEdit* Memo_Message;
};

// A non-empty Caption replaces the caption of the kind, and is also written
// above the list: a sentence too long for a title bar (the window system
// would cut it) leaves the window the kind's caption.
void DlgMessageList_ShowText(const QString& caption, const QString& text, int kind);
// Joins Lines with CR LF.
void DlgMessageList_Show(const QString& caption, const QStringList& lines, int kind);

} // namespace talvex
