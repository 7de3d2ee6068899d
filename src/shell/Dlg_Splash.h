#pragma once
// The splash window that reports the start-up stages, and the picture it
// shares with the main window and the about box.
#include <QWidget>

class QLabel;

namespace talvex {
class TMyPanel;

class TDlg_Splash_Form : public QWidget {
    Q_OBJECT
public:
    explicit TDlg_Splash_Form(QWidget* parent = nullptr);
    QLabel* LabelEstado = nullptr;
    TMyPanel* PanelImagen = nullptr;
};

namespace Dlg_Splash {
// Creates and shows the window when there is none, painted at once; an
// error is reported and ignored.
void Mostrar();
// The status line, repainted at once; nothing without a window.
void Estado(const QString& Texto);
// Hides and frees the window, if any.
void Ocultar();
// The window while it exists.
TDlg_Splash_Form* Ventana();
} // namespace Dlg_Splash

// The program's picture: its name over a window drawn in profile.
QPixmap Shell_Logo(const QSize& size);

} // namespace talvex
