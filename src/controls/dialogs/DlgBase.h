#pragma once
// What the standard dialogs share: their form settings (font, background,
// design size 1280 x 960) and the guard that turns a failure inside a show
// routine into a report and a False result.
#include "controls/runtime/FormRuntime.h"

#include <functional>

class QBoxLayout;
class QLabel;
class QPixmap;

namespace talvex {
class TMyButton;

class TDlgBaseForm : public TForm {
    Q_OBJECT
public:
    static constexpr int DesignWidth = 1280;
    static constexpr int DesignHeight = 960;

    explicit TDlgBaseForm(QWidget* parent = nullptr);
};

// The owner of the dialogs: the application's main form.
QWidget* Dlg_Owner();
// Runs a show routine's body; an exception is reported and gives False.
bool Dlg_Run(const std::function<bool()>& body);
// The error picture of the message boxes.
QLabel* Dlg_ErrorPicture(QWidget* parent, const QString& name);
// The dialogs' font and background.
void Dlg_ApplyLook(QWidget* form);
// The message label of the message boxes ("Label_Message": centred at the
// top, wrapped), added to layout taking the spare height.
QLabel* Dlg_MessageLabel(QWidget* parent, QBoxLayout* layout);
// A button of the message boxes' row: opaque, raised, 44 pixels high.
TMyButton* Dlg_RowButton(QWidget* parent, const QString& name, const QString& caption, int modalResult,
                         int minimumWidth);

} // namespace talvex
