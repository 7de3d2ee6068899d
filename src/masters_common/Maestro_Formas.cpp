/*
 * Builds the small widgets the master forms share and attaches their typing rules. Widgets are
 * created under a Qt parent, which owns and deletes them. NumeroEditable has the longest reach: it
 * replaces the text events of a field, so from then on what is shown and typed for that field
 * passes through its handlers. SellaAlModificar stands apart and only reads a flag from the
 * configuration table.
 */
#include "masters_common/Maestro_Formas.h"

#include "controls/inputs/MyButton.h"
#include "controls/inputs/MyPanel.h"
#include "controls/runtime/General_Focus.h"
#include "controls/runtime/General_Labels.h"
#include "controls/runtime/General_Style.h"
#include "foundation/tablas/GeneralTable_Fields.h"
#include "foundation/general/General_Abort.h"
#include "foundation/general/General_NumberText.h"
#include "foundation/general/General_Numbers.h"
#include "foundation/general/General_Text.h"
#include "foundation/general/General_Typed.h"
#include "masters_common/Maestro_Reglas.h"
#include "platform/base/TypedText.h"
#include "platform/db/ApolloTable.h"
#include "platform/db/Field.h"
#include "store/Data.h"

#include <QBoxLayout>
#include <QColor>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

#include <cmath>

namespace talvex::MaestroFormas {

QLabel* Etiqueta(QWidget* parent, const QString& nombre, const QString& texto)
{
    auto* l = new QLabel(parent);
    l->setObjectName(nombre);
    // By default QLabel guesses the format, and a text that looks like HTML would be drawn as rich
    // text.
    l->setTextFormat(Qt::PlainText);
    l->setText(texto);
    return l;
}

namespace {

// "PanelBotones" at the end of Layout with "Button_Save" and "Button_Exit"
// on its right.
TMyPanel* filaBotones(QWidget* Form, QBoxLayout* Layout, TMyButton*& Save, TMyButton*& Exit)
{
    auto* panel = new TMyPanel(Form);
    panel->setObjectName(QStringLiteral("PanelBotones"));
    auto* fila = new QHBoxLayout(panel);
    // The stretch takes the spare width and pushes both buttons to the right.
    fila->addStretch(1);
    Save = new TMyButton(panel);
    Save->setObjectName(QStringLiteral("Button_Save"));
    Exit = new TMyButton(panel);
    Exit->setObjectName(QStringLiteral("Button_Exit"));
    fila->addWidget(Save);
    fila->addWidget(Exit);
    Layout->addWidget(panel);
    return panel;
}

} // namespace

TMyPanel* BarraBotones(QWidget* Form, QBoxLayout* Layout, TMyButton*& Save, TMyButton*& Exit)
{
    TMyPanel* panel = filaBotones(Form, Layout, Save, Exit);
    // A fixed vertical policy holds the bar at its natural height, leaving the spare height to the
    // rest of the form.
    panel->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    panel->layout()->setContentsMargins(8, 6, 8, 6);
    return panel;
}

TMyPanel* PieBotones(QWidget* Form, QBoxLayout* Layout, TMyButton*& Save, TMyButton*& Exit)
{
    TMyPanel* panel = filaBotones(Form, Layout, Save, Exit);
    General::MyStyle_LoadPanel(panel);
    return panel;
}

void Hint(QWidget* control, const QString& texto)
{
    control->setToolTip(texto);
}

QToolButton* BotonBarra(QWidget* Parent, const QString& Nombre, const char* Glifo, const QString& Hint)
{
    auto* t = new QToolButton(Parent);
    t->setObjectName(Nombre);
    t->setAutoRaise(true);
    t->setFocusPolicy(Qt::NoFocus);
    // The style gives the hint as the tool tip.
    General::MyStyle_LoadButton(t, QLatin1String(Glifo), Hint);
    return t;
}

void Mayusculas(QLineEdit* edit)
{
    // textEdited is emitted for the user's typing but not for setText, so the correction below
    // does not call this handler again.
    QObject::connect(edit, &QLineEdit::textEdited, edit, [edit](const QString& texto) {
        const QString mayus = General::Str_Upper(texto);
        if (mayus != texto) {
            // setText moves the cursor to the end. When "x" is typed inside "AB", giving "AxB"
            // with the cursor at 2, the text becomes "AXB" and the cursor returns to 2 instead of
            // staying at 3.
            const int cursor = edit->cursorPosition();
            edit->setText(mayus);
            edit->setCursorPosition(cursor);
        }
    });
}

// The handlers keep the pointer Control to place a refusal, so the control must live as long as
// they can be called.
void NumeroEditable(db::TField* Campo, QWidget* Control, bool Agrupado)
{
    // The earlier handler is taken before it is replaced, because ungrouped display still goes
    // through it.
    const db::TFieldGetTextEvent mostrar = Campo->OnGetText();
    Campo->SetOnGetText([mostrar, Agrupado](db::TField* f, QString& texto, bool display) {
        // Grouped fields show the same whole number for display and for editing. Otherwise editing
        // gets the plain number, empty for null, and display without an earlier handler leaves the
        // text as it came.
        if (Agrupado)
            texto = General::Int_ToStrGroupedBlank(std::llround(f->AsFloat()));
        else if (display && mostrar)
            mostrar(f, texto, display);
        else if (!display)
            texto = f->IsNull() ? QString() : Maestro_TextoNumero(f->AsFloat(), f->Decimals());
    });
    Campo->SetOnSetText([Control](db::TField* f, const QString& texto) {
        double v = 0;
        if (!Maestro_LeeNumero(texto, v)) {
            General::Control_Refuse(Control, General::Motivo_NoEsNumero(General::Control_Label(Control), texto,
                                                                        f->Decimals() == 0));
            General::AbortSilent();
        }
        // A number wider than its column is refused naming the box.
        double menor = 0, mayor = 0;
        talvex::TypedText::ColumnRange(f->Width(), f->Decimals(), menor, mayor);
        // The range is tested on the rounded value. If a column with two decimals ends at 999.99,
        // 999.994 passes as 999.99, but 999.996 becomes 1000.00 and is refused. A width of 0 skips
        // the test.
        const double guardado = General::Float_Round(v, std::max(0, f->Decimals()));
        if (f->Width() > 0 && (guardado < menor || guardado > mayor)) {
            General::Control_Refuse(Control, General::Motivo_FueraDeRango(General::Control_Label(Control), menor, mayor,
                                                                          f->Decimals()));
            General::AbortSilent();
        }
        f->SetAsTypedFloat(v);
    });
}

QColor ColorWindows(qint32 Color)
{
    // Red is in the lowest byte, the reverse of the usual RGB order: 0x00FF8000 gives red 0, green
    // 128, blue 255. The top byte is ignored.
    return QColor(Color & 0xFF, (Color >> 8) & 0xFF, (Color >> 16) & 0xFF);
}

bool SellaAlModificar()
{
    db::TApolloTable* c = Data ? &Data->ConfigurAUX : nullptr;
    if (!c || !c->Active())
        return false;
    // Moves the cursor of ConfigurAUX to its first record. An empty table is then at Eof and gives
    // false, as a missing or closed one does.
    c->First();
    return !c->Eof() && GeneralTable::TablaCampo_GetAsBoolean(c, QStringLiteral("USUACTMODI?"), false);
}

} // namespace talvex::MaestroFormas
