#include "journal/Diario_Formas.h"

#include "controls/runtime/FormRuntime.h"
#include "controls/runtime/General_FormScale.h"
#include "controls/runtime/General_Style.h"
#include "controls/inputs/MyButton.h"
#include "controls/inputs/MyPanel.h"
#include "foundation/GeneralTable_Fields.h"
#include "platform/db/DataSet.h"
#include "store/Global_Ajustes.h"

#include <QBoxLayout>
#include <QEvent>
#include <QFocusEvent>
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
    l->setTextFormat(Qt::PlainText);
    l->setText(texto);
    return l;
}

void Diario_Hint(QWidget* control, const QString& hint)
{
    control->setToolTip(Global::Glo_MostrarHints ? hint : QString());
}

void Diario_AbortSiNoEnRegistro(db::TDataSet* Tabla)
{
    const bool editando =
        Tabla && Tabla->Active() && (Tabla->State() == db::dsEdit || Tabla->State() == db::dsInsert);
    if (!editando)
        GeneralTable::Tabla_AbortSiNoEnRegistroValido(Tabla);
}

void Diario_Coloca(TForm* form)
{
    form->adjustSize();
    General::Form_ScaleAndPlace(form, 3);
}

namespace {

// Colours the frame of its panel as the watched control gains and loses the
// focus.
class TDiarioMarcoFoco : public QObject {
public:
    explicit TDiarioMarcoFoco(QFrame* Panel) : QObject(Panel), FPanel(Panel) {}

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override
    {
        // Entering marks whatever brought the focus (the window coming back
        // too); a window or pop-up taking it away leaves the control the
        // window's focus, still marked.
        const QEvent::Type t = Event->type();
        if (t == QEvent::FocusIn)
            Diario_MarcoFocoColor(FPanel, true);
        else if (t == QEvent::FocusOut) {
            const Qt::FocusReason r = static_cast<QFocusEvent*>(Event)->reason();
            if (r != Qt::ActiveWindowFocusReason && r != Qt::PopupFocusReason)
                Diario_MarcoFocoColor(FPanel, false);
        }
        return QObject::eventFilter(Watched, Event);
    }

public:
    static void Diario_MarcoFocoColor(QFrame* Panel, bool Dentro)
    {
        QPalette p = Panel->palette();
        p.setColor(QPalette::WindowText, Dentro ? QColor(Qt::black) : p.color(QPalette::Button));
        Panel->setPalette(p);
    }

private:
    QFrame* FPanel;
};

} // namespace

QFrame* Diario_MarcoFoco(QWidget* Padre, QWidget* Control, const QString& Nombre)
{
    auto* panel = new QFrame(Padre);
    panel->setObjectName(Nombre);
    panel->setFrameStyle(QFrame::Box | QFrame::Plain);
    panel->setLineWidth(2);
    auto* v = new QVBoxLayout(panel);
    v->setContentsMargins(1, 1, 1, 1);
    v->setSpacing(0);
    Control->setParent(panel);
    v->addWidget(Control);
    TDiarioMarcoFoco::Diario_MarcoFocoColor(panel, Control->hasFocus());
    Control->installEventFilter(new TDiarioMarcoFoco(panel));
    return panel;
}

bool Diario_MarcoFoco_Marcado(const QFrame* Panel)
{
    return Panel->palette().color(QPalette::WindowText) == QColor(Qt::black);
}

} // namespace talvex
