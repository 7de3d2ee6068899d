/*
 * Asks a yes or no question in a modal box. DlgConfirmation_Show builds the form, sizes it to the
 * message, scales and places it, and turns the modal result into a bool inside Dlg_Run.
 */
#include "controls/DlgConfirmation.h"

#include "controls/General_FormScale.h"
#include "controls/MyButton.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace talvex {

TDlgConfirmation_Form::TDlgConfirmation_Form(QWidget* parent) : TDlgBaseForm(parent)
{
    setObjectName(QStringLiteral("DlgConfirmation_Form"));
    setWindowTitle(QStringLiteral("Confirmación"));
    auto* layout = new QVBoxLayout(this);
    Label_Message = new QLabel(this);
    Label_Message->setObjectName(QStringLiteral("Label_Message"));
    Label_Message->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    Label_Message->setWordWrap(true);
    // Stretch 1 gives the message the spare height; the buttons keep their own.
    layout->addWidget(Label_Message, 1);
    auto* buttons = new QHBoxLayout;
    Button_Si = new TMyButton(this);
    Button_Si->setObjectName(QStringLiteral("Button_Si"));
    Button_Si->SetCaption(QStringLiteral("✔  Si"));
    Button_Si->SetDefault(true);
    Button_Si->SetModalResult(mrOk);
    Button_No = new TMyButton(this);
    Button_No->setObjectName(QStringLiteral("Button_No"));
    Button_No->SetCaption(QStringLiteral("🚫 No"));
    Button_No->SetCancel(true);
    Button_No->SetModalResult(mrCancel);
    for (TMyButton* b : {Button_Si, Button_No}) {
        b->SetTransparent(false);
        b->SetOld3D(true);
        b->setMinimumSize(150, 44);
    }
    // Equal stretches at both ends keep the pair of buttons centred.
    buttons->addStretch(1);
    buttons->addWidget(Button_Si);
    buttons->addSpacing(20);
    buttons->addWidget(Button_No);
    buttons->addStretch(1);
    layout->addLayout(buttons);
}

bool DlgConfirmation_Show(const QString& message)
{
    return Dlg_Run([&] {
        auto form = Form_Create<TDlgConfirmation_Form>(Dlg_Owner());
        form->Label_Message->setText(message);
        // The width has to be fixed before adjustSize: a wrapped label's height depends on its
        // width, so a long message makes the box taller, not wider.
        form->Label_Message->setFixedWidth(560);
        form->adjustSize();
        General::Form_ScaleAndPlace(form.get(), 3, TDlgBaseForm::DesignWidth, TDlgBaseForm::DesignHeight);
        form->Button_Si->setFocus();
        // Only mrOk counts as yes. Any other result, and a failure caught by Dlg_Run, comes back
        // as false, so callers can act on true alone.
        return form->ShowModal() == mrOk;
    });
}

} // namespace talvex
