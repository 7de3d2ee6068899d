/*
 * Gives the dialogs one look, builds the widgets they share and runs their show routines under a
 * guard. The look is applied in the base constructor, before a derived form adds its children. The
 * builders return plain pointers to widgets owned by their Qt parent, so callers need not delete
 * them.
 */
#include "controls/dialogs/DlgBase.h"

#include "controls/inputs/ButtonGlyphs.h"
#include "controls/inputs/MyButton.h"
#include "platform/base/Guard.h"

#include <QApplication>
#include <QBoxLayout>
#include <QLabel>

namespace talvex {

TDlgBaseForm::TDlgBaseForm(QWidget* parent) : TForm(parent) { Dlg_ApplyLook(this); }

void Dlg_ApplyLook(QWidget* form)
{
    QFont f(QStringLiteral("Liberation Sans"));
    f.setPixelSize(20);
    form->setFont(f);
    QPalette pal = form->palette();
    // The form's Window role takes the application's Button colour, and the auto fill below makes
    // the form paint it.
    pal.setColor(QPalette::Window, QApplication::palette().color(QPalette::Button));
    form->setPalette(pal);
    form->setAutoFillBackground(true);
}

QWidget* Dlg_Owner() { return FormRuntime::MainForm(); }

bool Dlg_Run(const std::function<bool()>& body)
{
    bool result = false;
    // A failure leaves here, while a False from body itself passes through result, so the caller
    // gets the same answer for both.
    if (!Guard::run([&] { result = body(); }))
        return false;
    return result;
}

QLabel* Dlg_ErrorPicture(QWidget* parent, const QString& name)
{
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    label->setPixmap(ButtonGlyphs::Picture(QStringLiteral("dialog-error"), 0xFFC01C28, 48));
    label->setFixedSize(52, 52);
    label->setAlignment(Qt::AlignCenter);
    return label;
}

QLabel* Dlg_MessageLabel(QWidget* parent, QBoxLayout* layout)
{
    auto* label = new QLabel(parent);
    label->setObjectName(QStringLiteral("Label_Message"));
    // Messages carry paths, codes and texts from files and the network: never rich text.
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    label->setWordWrap(true);
    layout->addWidget(label, 1);
    return label;
}

TMyButton* Dlg_RowButton(QWidget* parent, const QString& name, const QString& caption, int modalResult,
                         int minimumWidth)
{
    auto* button = new TMyButton(parent);
    button->setObjectName(name);
    button->SetCaption(caption);
    button->SetModalResult(modalResult);
    button->SetTransparent(false);
    button->SetOld3D(true);
    // This is a minimum, so a layout may still give the button more room.
    button->setMinimumSize(minimumWidth, 44);
    return button;
}

} // namespace talvex
