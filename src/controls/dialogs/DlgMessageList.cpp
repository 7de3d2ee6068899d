#include "controls/dialogs/DlgMessageList.h"

#include "controls/runtime/General_FormScale.h"

#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace talvex {

TDlgMessageList_Form::TDlgMessageList_Form(QWidget* parent) : TDlgMessageBaseForm(parent)
{
    setObjectName(QStringLiteral("DlgMessageList_Form"));
    resize(900, 700);
    auto* layout = new QVBoxLayout(this);
    Memo_Message = new QPlainTextEdit(this);
    Memo_Message->setObjectName(QStringLiteral("Memo_Message"));
    Memo_Message->setReadOnly(true);
    Memo_Message->setLineWrapMode(QPlainTextEdit::NoWrap);
    Memo_Message->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Memo_Message->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Memo_Message->setFocusPolicy(Qt::NoFocus);
    layout->addWidget(Memo_Message, 1);
    AddButtonRow(layout);
}

void DlgMessageList_ShowText(const QString& caption, const QString& text, int kind)
{
    Dlg_Run([&] {
        auto form = Form_Create<TDlgMessageList_Form>(Dlg_Owner());
        form->ShowKind(kind, caption);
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
    DlgMessageList_ShowText(caption, lines.join(QStringLiteral("\r\n")), kind);
}

} // namespace talvex
