/*
 * Reads and writes the text of line edits and memos through a plain QWidget pointer, finding the
 * kind of control by cast and converting memo line breaks between CR LF outside and LF inside.
 */
#include "controls/inputs/Filtros_Controls.h"
#include "controls/runtime/General_Focus.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace FiltrosControls {

namespace {

const QString kLf = QStringLiteral("\n");
const QString kCrLf = QStringLiteral("\r\n");

// Existing pairs are reduced to LF first; otherwise their LF would be expanded again and CR LF
// would become CR CR LF. Both "a\nb" and "a\r\nb" end as "a\r\nb".
QString toCrLf(QString text)
{
    text.replace(kCrLf, kLf);
    text.replace(kLf, kCrLf);
    return text;
}

QString toLf(QString text)
{
    text.replace(kCrLf, kLf);
    return text;
}

} // namespace

bool GetTexto(QWidget* control, QString& texto)
{
    // Emptied first, so a false result never leaves the caller's old text.
    texto.clear();
    if (!control || !General::Control_GetVisible(control))
        return false;
    if (auto* e = qobject_cast<QLineEdit*>(control)) {
        texto = e->text();
        return true;
    }
    if (auto* m = qobject_cast<QPlainTextEdit*>(control)) {
        texto = toCrLf(m->toPlainText());
        return true;
    }
    if (auto* m = qobject_cast<QTextEdit*>(control)) {
        texto = toCrLf(m->toPlainText());
        return true;
    }
    return false;
}

bool SetTexto(QWidget* control, const QString& texto)
{
    if (auto* e = qobject_cast<QLineEdit*>(control)) {
        e->setText(texto);
        return true;
    }
    if (auto* m = qobject_cast<QPlainTextEdit*>(control)) {
        m->setPlainText(toLf(texto));
        return true;
    }
    if (auto* m = qobject_cast<QTextEdit*>(control)) {
        m->setPlainText(toLf(texto));
        return true;
    }
    return false;
}

void SetFocus(QWidget* control)
{
    if (control && General::Control_GetVisible(control))
        General::Control_SetFocus(control);
}

} // namespace FiltrosControls
