#pragma once
// What the forms of the pattern share: the names of the code field and its
// tag, plain-text labels and hints that follow the user's setting.
#include <QString>

class QBoxLayout;
class QColor;
class QLabel;
class QLineEdit;
class QToolButton;
class QWidget;

namespace db {
class TField;
}

namespace talvex {
class TMyButton;
class TMyPanel;
} // namespace talvex

namespace talvex::MaestroFormas {

inline const QString kCodigo = QStringLiteral("CODIGO");
inline const QString kCod = QStringLiteral("COD");
// The right to see costs.
inline constexpr int kPermisoCostes = 7;

inline QString Utf8(const char* texto)
{
    return QString::fromUtf8(texto);
}

// A label that shows its text as plain text.
QLabel* Etiqueta(QWidget* parent, const QString& nombre, const QString& texto);
// The record forms' bar at the top of Layout: "PanelBotones" as high as its
// buttons, "Button_Save" and "Button_Exit" on its right.
TMyPanel* BarraBotones(QWidget* Form, QBoxLayout* Layout, TMyButton*& Save, TMyButton*& Exit);
// The dialogs' row at the foot of Layout: "PanelBotones" in the panel style,
// no margins of its own, "Button_Save" and "Button_Exit" on its right.
TMyPanel* PieBotones(QWidget* Form, QBoxLayout* Layout, TMyButton*& Save, TMyButton*& Exit);
// The hint of a control: its tool tip, which the form runtime shows by the
// user's setting "Mostrar hints".
void Hint(QWidget* control, const QString& texto);
// A flat glyph button of a bar, out of the tab order: named Nombre, with the
// glyph Glifo and the hint Hint.
QToolButton* BotonBarra(QWidget* Parent, const QString& Nombre, const char* Glifo, const QString& Hint);
// Letters typed into a line edit become capitals.
void Mayusculas(QLineEdit* edit);
// The configuration's "stamp the user on every change" (USUACTMODI), read
// from the one configuration record.
bool SellaAlModificar();

// A number field typed and shown for editing with "," as the decimal point
// (grouped and empty for 0 with Agrupado); a text that is not a number, or a
// number wider than the field's column, keeps the focus on its control,
// saying why with the control's label.
void NumeroEditable(db::TField* Campo, QWidget* Control, bool Agrupado = false);
// A Windows colour ($00BBGGRR).
QColor ColorWindows(qint32 Color);

// A flag (FValidar) cleared while a handler writes fields, put back however
// the handler ends.
class TSinValidar {
public:
    explicit TSinValidar(bool& v) : FV(v), FAntes(v) { FV = false; }
    ~TSinValidar() { FV = FAntes; }
    TSinValidar(const TSinValidar&) = delete;
    TSinValidar& operator=(const TSinValidar&) = delete;

private:
    bool& FV;
    bool FAntes;
};

} // namespace talvex::MaestroFormas
