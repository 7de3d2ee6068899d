/*
 * Shows a long text in a modal box: a read-only memo that scrolls both ways, with an accept button
 * below it. The string-list entry point joins its lines and hands over to the text one. That one
 * builds the form, sets kind and caption, fills the memo, scales and places the window, and runs
 * it last.
 */
#include "controls/dialogs/DlgMessageList.h"

#include "controls/runtime/FormFit.h"
#include "controls/runtime/General_FormScale.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace talvex {

TDlgMessageList_Form::TDlgMessageList_Form(QWidget* parent) : TDlgMessageBaseForm(parent)
{
    setObjectName(QStringLiteral("DlgMessageList_Form"));
    resize(900, 700);
    auto* layout = new QVBoxLayout(this);
    Label_Caption = new QLabel(this);
    Label_Caption->setObjectName(QStringLiteral("Label_Caption"));
    Label_Caption->setTextFormat(Qt::PlainText);
    Label_Caption->setWordWrap(true);
    Label_Caption->setVisible(false);
    layout->addWidget(Label_Caption);
    Memo_Message = new QPlainTextEdit(this);
    Memo_Message->setObjectName(QStringLiteral("Memo_Message"));
    Memo_Message->setReadOnly(true);
    Memo_Message->setLineWrapMode(QPlainTextEdit::NoWrap);
    Memo_Message->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Memo_Message->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // The memo takes no focus, so keys go to the accept button, which gets the focus just before
    // the box runs.
    Memo_Message->setFocusPolicy(Qt::NoFocus);
    layout->addWidget(Memo_Message, 1);
    AddButtonRow(layout);
}

void DlgMessageList_ShowText(const QString& caption, const QString& text, int kind)
{
    Dlg_Run([&] {
        auto form = Form_Create<TDlgMessageList_Form>(Dlg_Owner());
        form->ShowKind(kind, caption);
        if (!caption.isEmpty()) {
            form->Label_Caption->setText(caption);
            form->Label_Caption->setVisible(true);
            // This check has to follow ShowKind, which sets the title too and would otherwise
            // overwrite the one chosen here.
            if (FormRuntime::TitleWidth(caption) > FormRuntime::Room(form.get()).width())
                form->setWindowTitle(DlgMessage_Caption(kind));
        }
        // The memo shows CR LF line ends as plain line breaks.
        form->Memo_Message->setPlainText(QString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
        General::Form_ScaleAndPlace(form.get(), 2, TDlgBaseForm::DesignWidth, TDlgBaseForm::DesignHeight);
        form->Button_Aceptar->setFocus();
        form->ShowModal();
        return true;
    });
}

void DlgMessageList_Show(const QString& caption, const QStringList& lines, int kind)
{
    // For example "a" and "b" become "a\r\nb", which the memo receives as "a\nb"; an empty list
    // leaves it empty.
    DlgMessageList_ShowText(caption, lines.join(QStringLiteral("\r\n")), kind);
}

} // namespace talvex
