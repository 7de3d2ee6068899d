#pragma once
// The about box: the program's and the web's version, the picture and the
// about text scrolling up one line a second.
#include "controls/runtime/FormRuntime.h"

#include <QStringList>

class QLabel;
class QTimer;

namespace talvex {
class TMyButton;
class TMyConsoleOut;

class TDlg_About_Form : public TForm {
    Q_OBJECT
public:
    explicit TDlg_About_Form(QWidget* parent = nullptr);
    void Form_OnHide() override;
    // One timer tick: the first fills the console with empty lines and cuts
    // the text into lines; each one adds the next line until all are shown.
    void Timer_OnTimer();
    // The rows the console shows and its width in characters.
    int LineasVisibles() const;
    int Ancho() const;

    QLabel* LabVersionActual = nullptr;
    QLabel* LabVersionWeb = nullptr;
    TMyConsoleOut* Texto = nullptr;
    QTimer* Timer = nullptr;
    TMyButton* ButtonExit = nullptr;
    QStringList FLineas;
    int FLinea = 0;
};

namespace Dlg_About {
// The text presenting the program (paragraphs end in CR LF).
QString TextoAcercaDe();
// "Versión web: " with the version and date of the version file, or two
// blanks and "//" when it cannot be read.
QString TextoVersionWeb();
void Abrir();
} // namespace Dlg_About

} // namespace talvex
