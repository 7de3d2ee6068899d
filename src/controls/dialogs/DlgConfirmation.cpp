/*
 * Asks a yes/no question in a modal form built anew for each call and reduces the modal result to
 * a bool. The work runs inside Dlg_Run, so a failure while building or showing the form counts as
 * a No.
 */
#include "controls/dialogs/DlgConfirmation.h"

#include "controls/runtime/General_FormScale.h"
#include "controls/inputs/MyButton.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace talvex {

TDlgConfirmation_Form::TDlgConfirmation_Form(QWidget* parent) : TDlgBaseForm(parent)
{
    setObjectName(QStringLiteral("DlgConfirmation_Form"));
    setWindowTitle(QStringLiteral("Confirmación"));
    auto* layout = new QVBoxLayout(this);
    Label_Message = Dlg_MessageLabel(this, layout);
    auto* buttons = new QHBoxLayout;
    Button_Si = Dlg_RowButton(this, QStringLiteral("Button_Si"), QStringLiteral("✔  Si"), mrOk, 150);
    Button_Si->SetDefault(true);
    Button_No = Dlg_RowButton(this, QStringLiteral("Button_No"), QStringLiteral("🚫 No"), mrCancel, 150);
    Button_No->SetCancel(true);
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
        // The width is fixed before adjustSize so that the height of the wrapped text is worked
        // out for 560 pixels.
        form->Label_Message->setFixedWidth(560);
        form->adjustSize();
        General::Form_ScaleAndPlace(form.get(), 3, TDlgBaseForm::DesignWidth, TDlgBaseForm::DesignHeight);
        form->Button_Si->setFocus();
        // Only mrOk gives True; the mrCancel of Button_No and any other result give False.
        return form->ShowModal() == mrOk;
    });
}

} // namespace talvex
