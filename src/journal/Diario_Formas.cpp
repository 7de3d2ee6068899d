/*
 * Builds the pieces the journal dialogs share and, through a guard object, swaps the text handlers
 * of two header totals for a while. The builders create their widgets under a Qt parent and hand
 * back plain pointers: the parent owns them, and the caller only wires them up. The guard keeps
 * the handlers it replaced and puts them back when it is destroyed, so the header table has to
 * outlive it.
 */
#include "journal/Diario_Formas.h"

#include "controls/runtime/FocusFrame.h"
#include "controls/runtime/FormRuntime.h"
#include "controls/runtime/General_FormScale.h"
#include "controls/runtime/General_Style.h"
#include "controls/inputs/MyButton.h"
#include "controls/inputs/MyPanel.h"
#include "foundation/tablas/GeneralTable_Fields.h"
#include "journal/browser/DiarioPresupuestos_Reglas.h"
#include "platform/db/Field.h"
#include "platform/db/DataSet.h"

#include <QBoxLayout>
#include <QFrame>
#include <QLabel>

namespace talvex {

TDiarioBarra Diario_BarraBotones(TForm* form, QBoxLayout* layout, bool ConOk)
{
    auto* panel = new TMyPanel(form);
    panel->setObjectName(QStringLiteral("PanelButtons"));
    panel->SetAlign(alBottom);
    auto* fila = new QHBoxLayout(panel);
    TDiarioBarra b;
    b.Save = new TMyButton(panel);
    b.Save->setObjectName(QStringLiteral("Button_Save"));
    b.Exit = new TMyButton(panel);
    b.Exit->setObjectName(QStringLiteral("Button_Exit"));
    fila->addStretch(1);
    fila->addWidget(b.Save);
    fila->addWidget(b.Exit);
    layout->addWidget(panel);
    General::MyStyle_LoadPanel(panel);
    // Only the styling depends on ConOk: the button stays "Button_Save" in b.Save, so callers
    // connect it the same way in both cases.
    if (ConOk)
        General::MyStyle_LoadButtons_ExitOk(b.Exit, b.Save, true);
    else
        General::MyStyle_LoadButtons_ExitSave(b.Exit, b.Save, true);
    return b;
}

TDiarioBarraSuperior Diario_BarraSuperior(TForm* form, QBoxLayout* layout, bool ConGuardar)
{
    TDiarioBarraSuperior b;
    b.Panel = new TMyPanel(form);
    b.Panel->setObjectName(QStringLiteral("PanelBotones"));
    auto* fila = new QHBoxLayout(b.Panel);
    b.Exit = new TMyButton(b.Panel);
    b.Exit->setObjectName(QStringLiteral("Button_Exit"));
    fila->addWidget(b.Exit);
    if (ConGuardar) {
        b.Save = new TMyButton(b.Panel);
        b.Save->setObjectName(QStringLiteral("Button_Save"));
        fila->addWidget(b.Save);
    }
    fila->addStretch(1);
    layout->addWidget(b.Panel);
    return b;
}

QLabel* Diario_Etiqueta(QWidget* parent, const QString& nombre, const QString& texto)
{
    auto* l = new QLabel(parent);
    l->setObjectName(nombre);
    // Left to itself QLabel guesses the format, and a text that holds tags would be drawn as rich
    // text.
    l->setTextFormat(Qt::PlainText);
    l->setText(texto);
    return l;
}

void Diario_Hint(QWidget* control, const QString& hint)
{
    control->setToolTip(hint);
}

void Diario_AbortSiNoEnRegistro(db::TDataSet* Tabla)
{
    // An open edit or insert passes at once. Anything else, a null or closed table included, goes
    // to the check that may abort.
    const bool editando =
        Tabla && Tabla->Active() && (Tabla->State() == db::dsEdit || Tabla->State() == db::dsInsert);
    if (!editando)
        GeneralTable::Tabla_AbortSiNoEnRegistroValido(Tabla);
}

void Diario_Coloca(TForm* form)
{
    // Comes first, so that the scaling starts from the size the finished layout asks for.
    form->adjustSize();
    General::Form_ScaleAndPlace(form, 3);
}

QFrame* Diario_MarcoFoco(QWidget* Padre, QWidget* Control, const QString& Nombre)
{
    auto* panel = new QFrame(Padre);
    panel->setObjectName(Nombre);
    panel->setFrameStyle(QFrame::Box | QFrame::Plain);
    panel->setLineWidth(2);
    auto* v = new QVBoxLayout(panel);
    // With the 2-pixel line of the frame, Control starts 3 pixels in from the edge of the panel.
    v->setContentsMargins(1, 1, 1, 1);
    v->setSpacing(0);
    Control->setParent(panel);
    v->addWidget(Control);
    new TFocusFrame(Control, panel, fflLine);
    return panel;
}

bool Diario_MarcoFoco_Marcado(const QFrame* Panel)
{
    return TFocusFrame::Marked(Panel, fflLine);
}

TDiarioImportesCentimos::TDiarioImportesCentimos(db::TDataSet* Cabecera) : FCabecera(Cabecera)
{
    if (!FCabecera)
        return;
    for (const char* n : {"TOTIMPCDTO", "TOTIMPCIVA"}) {
        db::TField* f = FCabecera->FindField(QLatin1String(n));
        if (!f)
            continue;
        // Kept by name, not by pointer: the destructor looks the field up again and skips one that
        // is gone. A field not found here is never recorded, so it is not touched later either.
        FAntes.emplace_back(QLatin1String(n), f->OnGetText());
        // For a null value, or when the text is not for display, texto stays as it came in.
        f->SetOnGetText([](db::TField* c, QString& texto, bool mostrar) {
            if (mostrar && !c->IsNull())
                texto = DiarioPresupuestos_Reglas::TextoCentimos(c->AsFloat());
        });
    }
}

TDiarioImportesCentimos::~TDiarioImportesCentimos()
{
    // With a null Cabecera the list is empty, so FCabecera is not used. Nested guards on one table
    // must end in reverse order: the inner one gives back the handler of the outer one.
    for (auto& [nombre, antes] : FAntes)
        if (db::TField* f = FCabecera->FindField(nombre))
            f->SetOnGetText(std::move(antes));
}

} // namespace talvex
