/*
 * Common ground of the program's dialogs: their font and background, the main form as owner, a
 * guarded way to run them and the error picture they share.
 */
#include "controls/DlgBase.h"

#include "controls/ButtonGlyphs.h"
#include "platform/base/Guard.h"

#include <QApplication>
#include <QLabel>

namespace talvex {

TDlgBaseForm::TDlgBaseForm(QWidget* parent) : TForm(parent)
{
    QFont f(QStringLiteral("Liberation Sans"));
    // A size in pixels does not vary with the screen's DPI.
    f.setPixelSize(20);
    setFont(f);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QApplication::palette().color(QPalette::Button));
    setPalette(pal);
    // Without this a child widget would not paint the Window colour set above.
    setAutoFillBackground(true);
}

QWidget* Dlg_Owner() { return FormRuntime::MainForm(); }

bool Dlg_Run(const std::function<bool()>& body)
{
    bool result = false;
    // False means either that body answered false or that it was cut short; the caller cannot tell
    // which.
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

} // namespace talvex
