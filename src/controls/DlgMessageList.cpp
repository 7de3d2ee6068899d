/*
 * Shows a long text or a list of lines in a read-only, scrollable modal box with one button.
 * DlgMessageList_Show joins its lines and hands them to DlgMessageList_ShowText, which builds the
 * form, fills it and runs it inside Dlg_Run.
 */
#include "controls/DlgMessageList.h"

#include "controls/DlgMessage.h"
#include "controls/General_FormScale.h"
#include "controls/MyButton.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace talvex {

TDlgMessageList_Form::TDlgMessageList_Form(QWidget* parent) : TDlgBaseForm(parent)
{
    setObjectName(QStringLiteral("DlgMessageList_Form"));
    resize(900, 700);
    auto* layout = new QVBoxLayout(this);
    Memo_Message = new QPlainTextEdit(this);
    Memo_Message->setObjectName(QStringLiteral("Memo_Message"));
    Memo_Message->setReadOnly(true);
    // Lines are not wrapped, so each entry stays on one row and long ones are reached with the
    // horizontal bar.
    Memo_Message->setLineWrapMode(QPlainTextEdit::NoWrap);
    Memo_Message->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Memo_Message->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Keeps the keyboard focus out of the memo, so it stays with the button.
    Memo_Message->setFocusPolicy(Qt::NoFocus);
    layout->addWidget(Memo_Message, 1);
    auto* buttons = new QHBoxLayout;
    // Both pictures are built whatever the kind; DlgMessageList_ShowText hides them unless the
    // kind is 2.
    Image_Error_1 = Dlg_ErrorPicture(this, QStringLiteral("Image_Error_1"));
    Image_Error_2 = Dlg_ErrorPicture(this, QStringLiteral("Image_Error_2"));
    Button_Aceptar = new TMyButton(this);
    Button_Aceptar->setObjectName(QStringLiteral("Button_Aceptar"));
    Button_Aceptar->SetCaption(QStringLiteral("✔ Aceptar"));
    // The one button is both default and cancel button, as there is nothing to choose.
    Button_Aceptar->SetDefault(true);
    Button_Aceptar->SetCancel(true);
    Button_Aceptar->SetModalResult(mrOk);
    Button_Aceptar->SetTransparent(false);
    Button_Aceptar->SetOld3D(true);
    Button_Aceptar->setMinimumSize(170, 44);
    buttons->addStretch(1);
    buttons->addWidget(Image_Error_1);
    buttons->addSpacing(20);
    buttons->addWidget(Button_Aceptar);
    buttons->addSpacing(20);
    buttons->addWidget(Image_Error_2);
    buttons->addStretch(1);
    layout->addLayout(buttons);
}

void DlgMessageList_ShowText(const QString& caption, const QString& text, int kind)
{
    Dlg_Run([&] {
        auto form = Form_Create<TDlgMessageList_Form>(Dlg_Owner());
        form->setWindowTitle(caption.isEmpty() ? DlgMessage_Caption(kind) : caption);
        form->Image_Error_1->setVisible(kind == 2);
        form->Image_Error_2->setVisible(kind == 2);
        // The memo shows CR LF line ends as plain line breaks.
        form->Memo_Message->setPlainText(QString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
        General::Form_ScaleAndPlace(form.get(), 2, TDlgBaseForm::DesignWidth, TDlgBaseForm::DesignHeight);
        form->Button_Aceptar->setFocus();
        form->ShowModal();
        // Dlg_Run needs a bool from its body; the answer is not used here.
        return true;
    });
}

void DlgMessageList_Show(const QString& caption, const QStringList& lines, int kind)
{
    // The CR LF put between the lines is turned into a plain line feed again before the memo gets
    // the text.
    DlgMessageList_ShowText(caption, lines.join(QStringLiteral("\r\n")), kind);
}

} // namespace talvex
