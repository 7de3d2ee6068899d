/*
 * Reads typed numbers by handing them to the platform's TypedText, and builds the Spanish
 * sentences that tell the user why a box refused its text. Each sentence is put together from the
 * label, wrapped by boxName, and a fixed phrase, with another opening when the label is blank.
 * Nothing is kept between calls. Two functions may have nothing to complain of: Motivo_NoAdmite
 * returns an empty text when every character can be stored, and Motivo_ConNombre returns an empty
 * reason unchanged.
 */
#include "foundation/general/General_Typed.h"

#include "foundation/general/General_NumberText.h"
#include "foundation/general/General_Text.h"
#include "platform/base/Cp1252.h"
#include "platform/base/TypedText.h"

namespace General {

bool Str_ReadNumber(const QString& text, double& value)
{
    return talvex::TypedText::ReadNumber(text, value);
}

bool Str_ReadInteger(const QString& text, long long& value)
{
    return talvex::TypedText::ReadInteger(text, value);
}

namespace {
// Gives the trimmed label in guillemets, or an empty text for a blank label. Callers test that
// emptiness to choose the unnamed wording, so "«»" never reaches a message.
QString boxName(const QString& label)
{
    const QString t = Str_Trim(label);
    return t.isEmpty() ? QString() : QStringLiteral("«") + t + QStringLiteral("»");
}
} // namespace

QString Motivo_NoEsNumero(const QString& label, const QString& text, bool integer)
{
    const QString nombre = boxName(label);
    // The phrase lacks its first letter because that depends on what goes before: "Escriba un
    // número" when the box is unnamed, "«Precio»: escriba un número" after a name.
    const QString pide = integer ? QStringLiteral("scriba un número entero («") : QStringLiteral("scriba un número («");
    return (nombre.isEmpty() ? QStringLiteral("E") : nombre + QStringLiteral(": e")) + pide + Str_Trim(text) +
           QStringLiteral("» no lo es).");
}

// Both limits are formatted as in Motivo_FueraDeRango, with the same decimals, so the two messages
// show a range alike.
QString Motivo_NoEsNumero(const QString& label, const QString& text, bool integer, double min, double max,
                          int decimals)
{
    const QString nombre = boxName(label);
    return (nombre.isEmpty() ? QStringLiteral("E") : nombre + QStringLiteral(": e")) +
           (integer ? QStringLiteral("scriba un número entero entre ") : QStringLiteral("scriba un número entre ")) +
           Float_ToStrShort0(0, decimals, min) + QStringLiteral(" y ") + Float_ToStrShort0(0, decimals, max) +
           QStringLiteral(" («") + Str_Trim(text) + QStringLiteral("» no lo es).");
}

QString Motivo_NoEsFecha(const QString& label, const QString& text)
{
    const QString nombre = boxName(label);
    return (nombre.isEmpty() ? QStringLiteral("E") : nombre + QStringLiteral(": e")) +
           QStringLiteral("scriba una fecha como 31/12/2024 («") + Str_Trim(text) + QStringLiteral("» no lo es).");
}

QString Motivo_Vacio(const QString& label)
{
    const QString nombre = boxName(label);
    return nombre.isEmpty() ? QStringLiteral("Falta un valor.") : nombre + QStringLiteral(" no puede quedar vacío.");
}

QString Motivo_Largo(const QString& label, int max)
{
    const QString nombre = boxName(label);
    // The noun agrees with the limit: 1 gives "1 carácter.", while 13 gives "13 caracteres."
    return (nombre.isEmpty() ? QStringLiteral("El texto") : nombre) + QStringLiteral(" admite como mucho ") +
           QString::number(max) + (max == 1 ? QStringLiteral(" carácter.") : QStringLiteral(" caracteres."));
}

QString Motivo_NoExiste(const QString& label, const QString& code)
{
    // A blank code is a missing value rather than an unknown one. It is caught first, so the
    // message never quotes an empty code.
    if (Str_IsBlank(code))
        return Motivo_Vacio(label);
    const QString nombre = boxName(label);
    return (nombre.isEmpty() ? QStringLiteral("N") : nombre + QStringLiteral(": n")) +
           QStringLiteral("o existe el código «") + Str_Trim(code) + QStringLiteral("».");
}

QString Motivo_NoAdmite(const QString& label, const QString& text)
{
    // The index of the first character that cannot be encoded, negative when there is none; later
    // ones are not reported.
    const qsizetype i = talvex::Cp1252::firstUnencodable(text);
    if (i < 0)
        return {};
    // A character beyond U+FFFF is two code units: named whole.
    const qsizetype n = text[i].isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
    const QString nombre = boxName(label);
    return (nombre.isEmpty() ? QStringLiteral("El texto") : nombre) + QStringLiteral(" no admite el carácter \"") +
           text.mid(i, n) + QStringLiteral("\".");
}

QString Motivo_ConNombre(const QString& label, const QString& motivo)
{
    const QString nombre = boxName(label);
    // The name is searched for with its guillemets, so a reason already built by another Motivo
    // function with this label does not get it twice.
    if (nombre.isEmpty() || motivo.isEmpty() || motivo.contains(nombre))
        return motivo;
    // A reason that starts with the box's name names it already.
    const QString t = Str_Trim(label);
    // The label must end at a word boundary: "Forma" is found in "Forma: no válida" but not in
    // "Formato no válido", which still gets the name. The size test comes first because at() may
    // not read past the end.
    if (motivo.startsWith(t, Qt::CaseInsensitive) && (motivo.size() == t.size() || !motivo.at(t.size()).isLetterOrNumber()))
        return motivo;
    QString resto = motivo;
    // Only an ordinary capitalised word is lowered after the colon: "No existe" becomes "no
    // existe", while "IVA no válido" keeps its capitals because its second letter is upper case.
    if (resto.size() > 1 && resto.at(0).isUpper() && resto.at(1).isLower())
        resto[0] = resto.at(0).toLower();
    return nombre + QStringLiteral(": ") + resto;
}

QString Motivo_FueraDeRango(const QString& label, double min, double max, int decimals)
{
    const QString nombre = boxName(label);
    return (nombre.isEmpty() ? QStringLiteral("El valor") : nombre) + QStringLiteral(" tiene que estar entre ") +
           Float_ToStrShort0(0, decimals, min) + QStringLiteral(" y ") + Float_ToStrShort0(0, decimals, max) +
           QLatin1Char('.');
}

} // namespace General
