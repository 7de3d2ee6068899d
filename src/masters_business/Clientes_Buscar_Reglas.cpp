/*
 * Compares a customer's column values with a searched text, on plain strings and without saved
 * state. Valida accepts the input, Prepara converts it once, and Coincide then takes that
 * converted text with each value from the columns that Columnas names. Both sides go through the
 * same conversion, Digitos for telephones and Pliega elsewhere, so a raw text passed to Coincide
 * could miss its match.
 */
#include "masters_business/Clientes_Buscar_Reglas.h"

#include "foundation/general/General_Text.h"

#include <array>

namespace talvex::ClientesBuscar {

const QStringList& Columnas(int En)
{
    static const std::array<QStringList, en_Cuantos> k = {{
        {QStringLiteral("NOMBRE"), QStringLiteral("SOBNOMBRE")},
        {QStringLiteral("DIRECC1"), QStringLiteral("DIRECC2")},
        {QStringLiteral("POBLAC")},
        {QStringLiteral("CODPOS")},
        {QStringLiteral("TFNO1"), QStringLiteral("TFNO2"), QStringLiteral("FAX")},
    }};
    static const QStringList ninguna;
    // A place outside 0..4 gets the empty list, so a loop over the columns compares nothing.
    return En >= 0 && En < en_Cuantos ? k[size_t(En)] : ninguna;
}

QString Pliega(const QString& Texto)
{
    bool ascii = true;
    for (const QChar c : Texto)
        ascii = ascii && c.unicode() <= 0x7F;
    // Most values are plain ASCII: no decomposition needed.
    const QString d = ascii ? Texto : Texto.normalized(QString::NormalizationForm_KD);
    QString r;
    r.reserve(d.size());
    for (qsizetype i = 0; i < d.size(); ++i) {
        const QChar c = d[i];
        if (c.category() == QChar::Mark_NonSpacing || c.category() == QChar::Mark_SpacingCombining ||
            c.category() == QChar::Mark_Enclosing)
            continue;
        if (c.unicode() > 0x7F) {
            // A surrogate pair is one character, so its second half is skipped and the pair gives
            // a single "?".
            if (c.isHighSurrogate() && i + 1 < d.size() && d[i + 1].isLowSurrogate())
                ++i;
            r += QLatin1Char('?');
        } else if (c >= u'a' && c <= u'z') {
            r += QChar(c.unicode() - 'a' + 'A');
        } else {
            r += c;
        }
    }
    return r;
}

QString Digitos(const QString& Texto)
{
    QString r;
    for (const QChar c : Texto)
        if (c >= u'0' && c <= u'9')
            r += c;
    return r;
}

QString Prepara(int En, const QString& Buscar)
{
    return En == en_Telefono ? Digitos(Buscar) : Pliega(Buscar);
}

bool Coincide(int En, const QString& Preparado, const QString& Valor)
{
    if (Preparado.isEmpty())
        return false;
    if (En == en_Telefono) {
        const QString d = Digitos(Valor);
        // The whole number must agree: a search for "555 12" becomes 55512 and matches "555-12"
        // but not "555 123".
        return !d.isEmpty() && d == Preparado;
    }
    if (General::Str_IsBlank(Valor))
        return false;
    return Pliega(Valor).contains(Preparado);
}

QString Motivo(int En, const QString& Buscar)
{
    if (Valida(En, Buscar))
        return {};
    // A blank text gets the general message for telephones too; the one about digits is left for a
    // telephone text such as "abc".
    if (General::Str_IsBlank(Buscar) || En != en_Telefono)
        return QStringLiteral("Escriba lo que quiere buscar.");
    return QStringLiteral("Escriba alguna cifra del teléfono.");
}

bool Valida(int En, const QString& Buscar)
{
    if (En < 0 || En >= en_Cuantos || General::Str_IsBlank(Buscar))
        return false;
    // Marks alone ("´") fold to blanks, which nearly every value holds.
    if (En != en_Telefono)
        return !General::Str_IsBlank(Pliega(Buscar));
    return !Digitos(Buscar).isEmpty();
}

} // namespace talvex::ClientesBuscar
