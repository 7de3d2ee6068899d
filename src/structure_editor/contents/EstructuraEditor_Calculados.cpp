/*
 * Creates the edits that calculation dialogs use and sets their colours and read-only look.
 * ColorTexto and Escribe both start from the control's current palette and change different roles,
 * so a text colour survives a switch to read-only and the two can be called in any order.
 */
#include "structure_editor/contents/EstructuraEditor_Calculados.h"

#include "controls/runtime/General_Labels.h"
#include "structure_editor/contents/EstructuraEditor_Contenidos.h"
#include "structure_editor/contents/EstructuraEditor_Formas.h"

#include <QColor>
#include <QLineEdit>
#include <QPalette>
#include <QStyle>
#include <QWidget>

namespace talvex::EstructuraEditor {

// The colour is built on the first call and lives until the program ends, so the reference may be
// kept.
const QColor& ColorCalcOk()
{
    static const QColor c(0, 128, 128);
    return c;
}

const QColor& ColorCalcMal()
{
    static const QColor c(255, 0, 0);
    return c;
}

const QColor& ColorFijado()
{
    static const QColor c(0, 0, 255);
    return c;
}

// Three roles are set because edits, labels and button-like controls do not all draw their text
// with the same one.
void ColorTexto(QWidget* Control, const QColor& Color)
{
    QPalette p = Control->palette();
    p.setColor(QPalette::Text, Color);
    p.setColor(QPalette::WindowText, Color);
    p.setColor(QPalette::ButtonText, Color);
    Control->setPalette(p);
}

QLineEdit* EditNumero(QWidget* Parent, const QString& Nombre, const QString& Texto, int Caracteres)
{
    auto* e = new QLineEdit(Parent);
    e->setObjectName(Nombre);
    e->setAlignment(Qt::AlignRight);
    General::Control_SetNumberBox(e, true);
    // One spare digit plus 12 pixels: with digits 7 wide, 8 characters give 9 * 7 + 12 = 75. This
    // fixes the width only, not the length of the text.
    const int ancho = e->fontMetrics().horizontalAdvance(QLatin1Char('0')) * (Caracteres + 1) + 12;
    e->setMinimumWidth(ancho);
    e->setMaximumWidth(ancho);
    Hint(e, Texto);
    return e;
}

QLineEdit* EditTexto(QWidget* Parent, const QString& Nombre, const QString& Texto, int Longitud)
{
    auto* e = new QLineEdit(Parent);
    e->setObjectName(Nombre);
    e->setMaxLength(Longitud);
    Hint(e, Texto);
    return e;
}

void Escribe(QWidget* Control, bool Escribible)
{
    SetEscribible(Control, Escribible);
    QPalette p = Control->palette();
    // The writable colour comes from the style, since the control's own Base may still be the
    // button colour of an earlier read-only call.
    p.setColor(QPalette::Base, Escribible ? Control->style()->standardPalette().color(QPalette::Base)
                                          : p.color(QPalette::Button));
    Control->setPalette(p);
}

void SoloLectura(QWidget* Control)
{
    Escribe(Control, false);
}

} // namespace talvex::EstructuraEditor
