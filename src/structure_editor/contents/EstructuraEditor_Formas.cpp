#include "structure_editor/contents/EstructuraEditor_Formas.h"

#include "controls/runtime/General_Labels.h"
#include "controls/runtime/General_Focus.h"
#include "controls/runtime/General_Style.h"
#include "controls/inputs/MyButton.h"
#include "controls/inputs/MyPanel.h"
#include "masters_common/Maestro_Formas.h"

#include <QBoxLayout>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>

namespace talvex::EstructuraEditor {

QLabel* Etiqueta(QWidget* Parent, const QString& Nombre, const QString& Texto)
{
    auto* l = new QLabel(Parent);
    l->setObjectName(Nombre);
    l->setTextFormat(Qt::PlainText);
    l->setText(Texto);
    return l;
}

void Hint(QWidget* Control, const QString& Texto)
{
    Control->setToolTip(Texto);
}

QLineEdit* EditEntero(QWidget* Parent, const QString& Nombre, const QString& Texto, int Digitos)
{
    auto* e = new QLineEdit(Parent);
    e->setObjectName(Nombre);
    e->setAlignment(Qt::AlignRight);
    // No length of its own: a number longer than the box's range is kept as
    // typed and refused by the save's range check, never cut into another
    // number ("1.000" to "1.0", "123456789" to 1234567).
    General::Control_SetNumberBox(e, true);
    const int ancho = e->fontMetrics().horizontalAdvance(QStringLiteral("0")) * (Digitos + 2) + 12;
    e->setMinimumWidth(ancho);
    e->setMaximumWidth(ancho * 2);
    Hint(e, Texto);
    return e;
}

TMyPanel* Botonera(QWidget* Parent, QBoxLayout* Layout, TMyButton*& Save, TMyButton*& Exit)
{
    TMyPanel* panel = MaestroFormas::PieBotones(Parent, Layout, Save, Exit);
    General::MyStyle_LoadButtons_ExitOk(Exit, Save, true);
    // The row keeps its height when the dialog is short of room.
    panel->setMinimumHeight(panel->sizeHint().height());
    return panel;
}

void Enfoca(QWidget* Form, const QString& Nombre, const QString& Motivo)
{
    QWidget* w = Form->findChild<QWidget*>(Nombre);
    if (w && General::Control_GetFocusable(w)) {
        General::Control_SetFocus(w);
        General::Control_SayWhy(w, Motivo);
    }
}

} // namespace talvex::EstructuraEditor
