/*
 * Shows a message with a single button in a modal form whose title and error pictures depend on
 * kind. The base form supplies the button row and the kind handling, and the derived form adds the
 * message label above the row. AddButtonRow must run before ShowKind, which uses the pictures it
 * creates.
 */
#include "controls/dialogs/DlgMessage.h"

#include "controls/runtime/General_FormScale.h"
#include "controls/inputs/MyButton.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace talvex {

QString DlgMessage_Caption(int kind)
{
    switch (kind) {
    case 1:
        return QStringLiteral("Aviso");
    case 2:
        return QStringLiteral("* ERROR *");
    // Any kind other than 1 and 2, including 0 and negative values, is shown as information.
    default:
        return QStringLiteral("Información");
    }
}

TDlgMessageBaseForm::TDlgMessageBaseForm(QWidget* parent) : TDlgBaseForm(parent) {}

void TDlgMessageBaseForm::AddButtonRow(QVBoxLayout* layout)
{
    auto* buttons = new QHBoxLayout;
    Image_Error_1 = Dlg_ErrorPicture(this, QStringLiteral("Image_Error_1"));
    Image_Error_2 = Dlg_ErrorPicture(this, QStringLiteral("Image_Error_2"));
    Button_Aceptar =
        Dlg_RowButton(this, QStringLiteral("Button_Aceptar"), QStringLiteral("✔ Aceptar"), mrOk, 170);
    Button_Aceptar->SetDefault(true);
    // The only button serves as both default and cancel button, so Enter and Esc both close the
    // message.
    Button_Aceptar->SetCancel(true);
    buttons->addStretch(1);
    buttons->addWidget(Image_Error_1);
    buttons->addSpacing(20);
    buttons->addWidget(Button_Aceptar);
    buttons->addSpacing(20);
    buttons->addWidget(Image_Error_2);
    buttons->addStretch(1);
    layout->addLayout(buttons);
}

void TDlgMessageBaseForm::ShowKind(int kind, const QString& caption)
{
    // A caption given by the caller replaces the title only; the pictures still follow kind.
    setWindowTitle(caption.isEmpty() ? DlgMessage_Caption(kind) : caption);
    Image_Error_1->setVisible(kind == 2);
    Image_Error_2->setVisible(kind == 2);
}

TDlgMensaje_Form::TDlgMensaje_Form(QWidget* parent) : TDlgMessageBaseForm(parent)
{
    setObjectName(QStringLiteral("DlgMensaje_Form"));
    auto* layout = new QVBoxLayout(this);
    Label_Message = Dlg_MessageLabel(this, layout);
    Label_Message->setTextInteractionFlags(Qt::TextSelectableByMouse);
    AddButtonRow(layout);
}

void DlgMessage_Show(const QString& message, int kind)
{
    Dlg_Run([&] {
        auto form = Form_Create<TDlgMensaje_Form>(Dlg_Owner());
        // The kind is set before adjustSize because a layout leaves no room for hidden pictures,
        // so the size fits what is shown.
        form->ShowKind(kind);
        form->Label_Message->setText(message);
        form->Label_Message->setFixedWidth(560);
        form->adjustSize();
        General::Form_ScaleAndPlace(form.get(), 3, TDlgBaseForm::DesignWidth, TDlgBaseForm::DesignHeight);
        form->Button_Aceptar->setFocus();
        form->ShowModal();
        // The body must return a bool for Dlg_Run, but nobody reads it here: a message has no
        // answer.
        return true;
    });
}

} // namespace talvex
