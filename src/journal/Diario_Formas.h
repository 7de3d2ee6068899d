#pragma once
// What the journal dialogs share: the bottom bar with the exit and save (or
// OK) buttons, plain-text labels, hints that follow the user's setting and
// the placing of a dialog inside the screen.
#include "platform/db/DbTypes.h"

#include <QString>
#include <utility>
#include <vector>

class QBoxLayout;
class QFrame;
class QLabel;
class QWidget;
namespace db {
class TDataSet;
}

namespace talvex {
class TForm;
class TMyButton;
class TMyPanel;

struct TDiarioBarra {
    TMyButton* Save = nullptr;
    TMyButton* Exit = nullptr;
};

// "Button_Save" and "Button_Exit" on a button panel at the bottom of the
// layout; ConOk styles the first as the OK button.
TDiarioBarra Diario_BarraBotones(TForm* form, QBoxLayout* layout, bool ConOk);
struct TDiarioBarraSuperior {
    TMyPanel* Panel = nullptr;
    TMyButton* Exit = nullptr;
    TMyButton* Save = nullptr;   // nullptr without ConGuardar
};

// "PanelBotones" added to the layout (at the top of the detail dialogs):
// "Button_Exit", then "Button_Save" when ConGuardar, left-aligned.
TDiarioBarraSuperior Diario_BarraSuperior(TForm* form, QBoxLayout* layout, bool ConGuardar);
QLabel* Diario_Etiqueta(QWidget* parent, const QString& nombre, const QString& texto);
// The hint of a control: its tool tip, which the form runtime shows by the
// user's setting "Mostrar hints".
void Diario_Hint(QWidget* control, const QString& hint);
// The silent abort unless the table stands on a record, a stored one or
// one being added or edited.
void Diario_AbortSiNoEnRegistro(db::TDataSet* Tabla);
// Laid out, scaled and kept inside the screen.
void Diario_Coloca(TForm* form);
// A panel named Nombre around Control (which it takes as its child) whose
// frame marks the focus (TFocusFrame, controls/runtime/FocusFrame.h): black
// while Control has the focus, the button face otherwise.  The caller lays
// the panel out; TFocusFrame::Of(Control) hands it the roles of Enter and Esc.
QFrame* Diario_MarcoFoco(QWidget* Padre, QWidget* Control, const QString& Nombre);
// The frame colour of such a panel as it stands (for the tests).
bool Diario_MarcoFoco_Marcado(const QFrame* Panel);

// While alive, the totals in cents of a journal's header table (TOTIMPCDTO,
// TOTIMPCIVA) show as money to the customer (two decimals,
// DiarioPresupuestos_Reglas::TextoCentimos) in every grid and control bound
// to them; at the end the text handlers they had come back, so a form opened
// over another leaves the other's in place.
class TDiarioImportesCentimos {
public:
    explicit TDiarioImportesCentimos(db::TDataSet* Cabecera);
    ~TDiarioImportesCentimos();
    TDiarioImportesCentimos(const TDiarioImportesCentimos&) = delete;
    TDiarioImportesCentimos& operator=(const TDiarioImportesCentimos&) = delete;

private:
    db::TDataSet* FCabecera;
    std::vector<std::pair<QString, db::TFieldGetTextEvent>> FAntes;
};

} // namespace talvex
