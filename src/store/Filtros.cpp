/*
 * Turns the text typed in a filter into a list of values or a range, and explains in words why a
 * text is refused. TextoItems does the splitting; the Items_ functions convert and check the
 * pieces for one kind of value and return ftitError with an empty list on failure. The Motivo_
 * functions run the same checks again, item by item, to find the message. The TextoItems_,
 * TextoCheck_ and Control variants wrap the Items_ functions and stop the operation with the
 * caller's message. Access to edit controls goes through one shared hooks object, which must be
 * installed before the Control functions can read anything.
 */
#include "store/Filtros.h"
#include "foundation/general/General_Abort.h"
#include "foundation/general/General_Compare.h"
#include "foundation/general/General_Dates.h"
#include "foundation/general/General_Numbers.h"
#include "foundation/general/General_Text.h"

#include <QLocale>
#include <cmath>
#include <utility>

namespace Filtros {

namespace {

const QString kDots = QStringLiteral("..");
const QChar kComma = QLatin1Char(',');

// A function-local static is built on first use, so hooks can be installed during program start
// whatever the order in which files are initialised.
std::shared_ptr<ControlHooks>& hooks()
{
    static std::shared_ptr<ControlHooks> h;
    return h;
}

// Fails the kind and empties the items.
template <typename T>
TFiltros_TextoItemsTipo fail(T& items)
{
    // Emptying the list together with the error keeps callers from using part of a refused text.
    items.clear();
    return ftitError;
}

// Whether a range (two items) is ordered or a list has no duplicates, with
// the given "not less" / "equal" tests.
template <typename T, typename NotLess, typename Equal>
bool orderedAndUnique(TFiltros_TextoItemsTipo kind, const T& items, NotLess notLess, Equal equal)
{
    // The range must rise strictly: "5 .. 5" is refused because equal ends count as not less.
    if (kind == ftitRangoDeA)
        return !notLess(items[0], items[1]);
    // Compares each pair once. A list with a single value has no pairs and passes, and so does an
    // open range, which skips both tests.
    if (kind == ftitVarios)
        for (qsizetype i = 0; i < items.size(); ++i)
            for (qsizetype j = i + 1; j < items.size(); ++j)
                if (equal(items[i], items[j]))
                    return false;
    return true;
}

// The items of texto read one by one (read false refuses the text), then
// checked as orderedAndUnique does.
template <typename T, typename Read, typename NotLess, typename Equal>
TFiltros_TextoItemsTipo readItems(const QString& texto, QVector<T>& items, Read read, NotLess notLess, Equal equal)
{
    items.clear();
    QStringList texts;
    const TFiltros_TextoItemsTipo kind = TextoItems(texto, texts);
    // Empty text is a valid filter without values, so it returns its own kind and an empty list
    // rather than an error.
    if (kind == ftitError || kind == ftitVacio)
        return kind;
    for (const QString& s : texts) {
        T v{};
        // One unreadable item refuses the whole text; the values read before it are thrown away.
        if (!read(s, v))
            return fail(items);
        items.append(v);
    }
    return orderedAndUnique(kind, items, notLess, equal) ? kind : fail(items);
}

} // namespace

// Splits by form alone and does not look at what the pieces mean. "2 .. 7" gives ftitRangoDeA with
// two items, "2 .." gives ftitRangoDe, ".. 7" gives ftitRangoA and "2, 7" gives ftitVarios.
TFiltros_TextoItemsTipo TextoItems(const QString& texto, QStringList& items)
{
    items.clear();
    QString t = texto;
    // A line break counts as a blank, not as a separator between values.
    t.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    t = General::Str_Trim(t);
    if (t.isEmpty())
        return ftitVacio;

    // The range sign is looked for before the commas, and its first occurrence splits the text.
    // "1...5" therefore reads as "1" and ".5".
    const qsizetype at = t.indexOf(kDots);
    if (at >= 0) {
        const QString lower = General::Str_Trim(t.left(at));
        const QString upper = General::Str_Trim(t.mid(at + 2));
        // A range takes one value on each side, so "1, 2 .. 5" and "1 .. 3 .. 5" are refused.
        for (const QString* s : {&lower, &upper})
            if (s->contains(kDots) || s->contains(kComma))
                return ftitError;
        if (!lower.isEmpty() && !upper.isEmpty()) {
            items = {lower, upper};
            return ftitRangoDeA;
        }
        if (!lower.isEmpty()) {
            items = {lower};
            return ftitRangoDe;
        }
        if (!upper.isEmpty()) {
            items = {upper};
            return ftitRangoA;
        }
        // Just the two dots, with no value on either side.
        return ftitError;
    }

    const QStringList pieces = t.split(kComma);
    for (qsizetype i = 0; i < pieces.size(); ++i) {
        const QString item = General::Str_Trim(pieces[i]);
        // An empty piece is accepted only at the very end: "a, b," gives a and b, while "a,,b" and
        // ",a" are errors.
        if (item.isEmpty()) {
            if (i == pieces.size() - 1 && i > 0)
                break; // a trailing "," adds nothing
            return fail(items);
        }
        items.append(item);
    }
    // A single value also comes back as ftitVarios, with one item.
    return ftitVarios;
}

// The texts need no conversion, so TextoItems fills items directly and the checks run on them
// afterwards.
TFiltros_TextoItemsTipo Items_String(const QString& texto, TFiltros_Strings& items, int padLen)
{
    const TFiltros_TextoItemsTipo kind = TextoItems(texto, items);
    if (kind == ftitError || kind == ftitVacio)
        return kind;
    const bool ok = orderedAndUnique(
        kind, items,
        [](const QString& a, const QString& b) { return General::Str_Equal(a, b) || General::Str_Greater(a, b); },
        [](const QString& a, const QString& b) { return General::Str_Equal(a, b); });
    if (!ok)
        return fail(items);
    // A padLen of 0 or less sets no limit. The length is that of the trimmed item, in UTF-16 units
    // as QString counts them.
    if (padLen > 0)
        for (const QString& s : items)
            if (s.size() > padLen)
                return fail(items);
    return kind;
}

// Leaves value untouched when the text is refused, so the caller must look at the result first.
bool Str_ToDoubleStrict(const QString& text, double& value)
{
    bool ok = false;
    // The C locale refuses group separators; infinities and NaN are refused below.
    const double v = QLocale::c().toDouble(text, &ok);
    // A text can convert to infinity or NaN, which would upset the later range and duplicate
    // comparisons.
    if (!ok || !std::isfinite(v))
        return false;
    value = v;
    return true;
}

// Accepts an optional sign followed by one to nine ASCII digits. Empty text, a lone sign, decimals
// and blanks are refused.
bool Str_IsWholeNumber(const QString& text)
{
    qsizetype i = 0;
    if (i < text.size() && (text[i] == QLatin1Char('+') || text[i] == QLatin1Char('-')))
        ++i;
    // The sign is not counted among the nine digits, and 999999999 is still below the int maximum
    // of 2147483647.
    if (i == text.size() || text.size() - i > 9) // fits an int
        return false;
    for (; i < text.size(); ++i)
        if (text[i] < QLatin1Char('0') || text[i] > QLatin1Char('9'))
            return false;
    return true;
}

// When min and max are both 0 there are no limits. With one of them set both apply, so min 0 and
// max 100 refuses -1 as well as 101.
TFiltros_TextoItemsTipo Items_Double(const QString& texto, TFiltros_Doubles& items, double min, double max)
{
    return readItems(
        texto, items,
        [min, max](const QString& s, double& v) {
            return Str_ToDoubleStrict(s, v)
                   && !((min != 0 || max != 0) && (General::Float_Less(v, min) || General::Float_Greater(v, max)));
        },
        [](double a, double b) { return General::Float_GreaterOrEqual(a, b); },
        [](double a, double b) { return General::Float_Equal(a, b); });
}

namespace {

// Why a filter text is refused, item by item: read gives the reason one
// item is not a value of the filter's kind ("" when it is one).
template <typename T, typename Read, typename NotLess, typename Equal>
QString motivoItems(const QString& texto, Read read, NotLess notLess, Equal equal)
{
    // Fallback reason, given when the text cannot be split or when no more exact cause is found
    // below.
    const QString gramatica =
        QStringLiteral("escriba un valor, varios separados por comas o un rango «desde .. hasta».");
    QStringList textos;
    // The text is split again because the Items_ function that refused it emptied its own list.
    const TFiltros_TextoItemsTipo kind = TextoItems(texto, textos);
    if (kind == ftitError)
        return gramatica;
    QVector<T> valores;
    for (const QString& s : textos) {
        T v{};
        const QString motivo = read(s, v);
        if (!motivo.isEmpty())
            return motivo;
        // Duplicates are looked for as the items are read, so the first problem from the left is
        // reported: "3, 3, x" complains of the repeated 3, not of x. Only lists are checked here;
        // a range with equal ends falls to the order test below.
        if (kind == ftitVarios)
            for (const T& w : valores)
                if (equal(v, w))
                    return QStringLiteral("el valor «%1» está repetido.").arg(s);
        valores.append(v);
    }
    // Both texts go into one arg call, so a percent sign typed by the user is not taken for a
    // placeholder.
    if (kind == ftitRangoDeA && notLess(valores[0], valores[1]))
        return QStringLiteral("el rango «%1 .. %2» tiene que ir de menor a mayor.").arg(textos[0], textos[1]);
    return gramatica;
}

// Has to agree with the order test in Items_String and Items_StringFormateado; otherwise a refused
// range would get the general message instead of the one about order.
bool textoNoMenor(const QString& a, const QString& b) { return General::Str_Equal(a, b) || General::Str_Greater(a, b); }

// "hasta 10 caracteres, «.» y un número de hasta 2 cifras".
QString describeFormato(const TFiltros_FormatoItems& items)
{
    // Collects widths and separators in reading order. For "C010.N002" that makes three parts, and
    // the last one is joined with " y " instead of a comma.
    QStringList partes;
    for (const TFiltros_FormatoItem& item : items) {
        // ffitNumeroPadded and ffitNumeroZeroed are described alike, because Formato_Partes checks
        // them alike.
        partes.append(item.Tipo == ffitCaracter
                          ? QStringLiteral("hasta %1 %2").arg(item.PadLen).arg(item.PadLen == 1 ? QStringLiteral("carácter")
                                                                                               : QStringLiteral("caracteres"))
                          : QStringLiteral("un número de hasta %1 %2").arg(item.PadLen).arg(item.PadLen == 1 ? QStringLiteral("cifra")
                                                                                                        : QStringLiteral("cifras")));
        if (&item != &items.back() && !item.Separador.isEmpty())
            partes.append(QStringLiteral("«%1»").arg(item.Separador));
    }
    if (partes.size() < 2)
        return partes.join(QString());
    const QString ultima = partes.takeLast();
    return partes.join(QStringLiteral(", ")) + QStringLiteral(" y ") + ultima;
}

} // namespace

// Returns an empty text when the filter is accepted, and an empty filter is accepted. The reader
// below repeats the tests of Items_Double in two steps, so that a bad number and a number out of
// limits get different messages; a change to one must be made in both.
QString Motivo_Double(const QString& texto, double min, double max)
{
    TFiltros_Doubles items;
    if (Items_Double(texto, items, min, max) != ftitError)
        return {};
    return motivoItems<double>(
        texto,
        [min, max](const QString& s, double& v) {
            if (!Str_ToDoubleStrict(s, v))
                return QStringLiteral("«%1» no es un número (los decimales van con punto: 1234.56).").arg(s);
            // The limits are shown with up to 15 significant digits, so large ones are not rounded
            // as they would be with the default precision of 6.
            if ((min != 0 || max != 0) && (General::Float_Less(v, min) || General::Float_Greater(v, max)))
                return QStringLiteral("«%1» tiene que estar entre %2 y %3.")
                    .arg(s, QString::number(min, 'g', 15), QString::number(max, 'g', 15));
            return QString();
        },
        [](double a, double b) { return General::Float_GreaterOrEqual(a, b); },
        [](double a, double b) { return General::Float_Equal(a, b); });
}

// The length test sits in the reader here, so an item that is too long is reported before a
// repetition or wrong order further on.
QString Motivo_String(const QString& texto, int padLen)
{
    TFiltros_Strings items;
    if (Items_String(texto, items, padLen) != ftitError)
        return {};
    return motivoItems<QString>(
        texto,
        [padLen](const QString& s, QString& v) {
            v = s;
            if (padLen > 0 && s.size() > padLen)
                return QStringLiteral("«%1» tiene más de %2 caracteres.").arg(s).arg(padLen);
            return QString();
        },
        textoNoMenor, [](const QString& a, const QString& b) { return General::Str_Equal(a, b); });
}

// Uses the same conversion as Items_Date, where a result of 0 means the text is not a date.
QString Motivo_Date(const QString& texto)
{
    TFiltros_Dates items;
    if (Items_Date(texto, items) != ftitError)
        return {};
    return motivoItems<General::TDateTime>(
        texto,
        [](const QString& s, General::TDateTime& d) {
            d = General::Str_ToDate(s, false);
            return d != 0 ? QString()
                          : QStringLiteral("«%1» no es una fecha (escriba una fecha como 31/12/2024).").arg(s);
        },
        [](General::TDateTime a, General::TDateTime b) { return a >= b; },
        [](General::TDateTime a, General::TDateTime b) { return a == b; });
}

// Repetition is judged by exact equality, as in Items_StringFormateado.
QString Motivo_StringFormateado(const QString& texto, const QString& formato)
{
    TFiltros_Strings items;
    if (Items_StringFormateado(texto, items, formato) != ftitError)
        return {};
    TFiltros_FormatoItems formatoItems;
    // With an empty or invalid format the shape of the items is not checked, just as in
    // Items_StringFormateado.
    const bool conFormato = Formato_Items(formato, formatoItems);
    return motivoItems<QString>(
        texto,
        [&](const QString& s, QString& v) {
            v = s;
            QStringList partes;
            if (conFormato && !Formato_Partes(s, formatoItems, partes))
                return QStringLiteral("«%1» no tiene la forma del filtro: %2.").arg(s, describeFormato(formatoItems));
            return QString();
        },
        textoNoMenor, [](const QString& a, const QString& b) { return a == b; });
}

TFiltros_TextoItemsTipo Items_Date(const QString& texto, TFiltros_Dates& items)
{
    return readItems(
        texto, items,
        [](const QString& s, General::TDateTime& d) {
            // The value 0 serves as the failure mark, so a date whose value is 0 cannot be used in
            // a filter.
            d = General::Str_ToDate(s, false);
            return d != 0;
        },
        [](General::TDateTime a, General::TDateTime b) { return a >= b; },
        [](General::TDateTime a, General::TDateTime b) { return a == b; });
}

// Checks order and repetition on the whole texts first and the shape of each item afterwards. The
// items are returned as typed, apart from trimmed ends; they are not padded or split into parts.
TFiltros_TextoItemsTipo Items_StringFormateado(const QString& texto, TFiltros_Strings& items, const QString& formato)
{
    const TFiltros_TextoItemsTipo kind = TextoItems(texto, items);
    if (kind == ftitError || kind == ftitVacio)
        return kind;
    const bool ok = orderedAndUnique(
        kind, items,
        [](const QString& a, const QString& b) { return General::Str_Equal(a, b) || General::Str_Greater(a, b); },
        [](const QString& a, const QString& b) { return a == b; });
    if (!ok)
        return fail(items);
    TFiltros_FormatoItems format;
    // A format that cannot be read switches the shape check off instead of refusing the filter.
    if (Formato_Items(formato, format)) {
        QStringList partes;
        for (const QString& s : items)
            if (!Formato_Partes(s, format, partes))
                return fail(items);
    }
    return kind;
}

// Reads groups of one letter and three digits with one separator character between them.
// "C010.N002" gives a text of up to 10 characters followed by "." and a number of up to 2 digits.
// Returns false with an empty list for an empty or malformed format.
bool Formato_Items(const QString& formato, TFiltros_FormatoItems& items)
{
    items.clear();
    const QString f = General::Str_Trim(formato);
    auto invalid = [&items] {
        items.clear();
        return false;
    };
    if (f.isEmpty())
        return false;
    qsizetype i = 0;
    while (i < f.size()) {
        // A group needs four characters, so a shorter remainder spoils the whole format.
        if (i + 4 > f.size())
            return invalid();
        TFiltros_FormatoItem item;
        switch (f[i].unicode()) {
        case 'C':
            item.Tipo = ffitCaracter;
            break;
        case 'N':
            item.Tipo = ffitNumeroPadded;
            break;
        case 'Z':
            item.Tipo = ffitNumeroZeroed;
            break;
        default:
            return invalid();
        }
        int width = 0;
        for (qsizetype k = i + 1; k < i + 4; ++k) {
            if (f[k] < QLatin1Char('0') || f[k] > QLatin1Char('9'))
                return invalid();
            // Builds the width digit by digit: "010" goes 0, 1, 10. A width of 000 is refused
            // below, since no value could fit in it.
            width = width * 10 + (f[k].unicode() - '0');
        }
        if (width == 0)
            return invalid();
        item.PadLen = width;
        // With "C010.N002" the first group has i = 0, and 5 is less than 9, so a separator
        // follows; the second has i = 5, and 10 reaches 9, so it is the last.
        const bool last = i + 5 >= f.size(); // a character after the last width is ignored
        if (!last) {
            const QChar sep = f[i + 4];
            // A blank would be lost when the values are trimmed, and a comma already separates the
            // items of a list.
            if (sep == QLatin1Char(' ') || sep == kComma)
                return invalid();
            item.Separador = sep;
        }
        items.append(item);
        // Four characters of the group plus its separator; after the last group this steps past
        // the end and stops the loop.
        i += 5;
    }
    return true;
}

// Cuts a value into the parts of its format. With "C010.N002", "AB.12" gives AB and 12, and "AB"
// alone gives one part, since parts may be missing at the end. Returns true with no parts for an
// empty value or an empty format.
bool Formato_Partes(const QString& valor, const TFiltros_FormatoItems& items, QStringList& partes)
{
    partes.clear();
    auto invalid = [&partes] {
        partes.clear();
        return false;
    };
    QString rest = General::Str_Trim(valor);
    if (rest.isEmpty() || items.isEmpty())
        return true;
    for (qsizetype k = 0; k < items.size(); ++k) {
        const TFiltros_FormatoItem& item = items[k];
        QString part;
        // The last item takes whatever is left, separators included, so "AB.1.2" leaves "1.2" for
        // the number and is refused. An earlier item also takes everything when its separator is
        // not in the value.
        const qsizetype at = item.Separador.isEmpty() || k == items.size() - 1 ? -1 : rest.indexOf(item.Separador);
        if (at >= 0) {
            part = General::Str_Trim(rest.left(at));
            rest = General::Str_Trim(rest.mid(at + item.Separador.size()));
        } else {
            part = rest;
            rest.clear();
        }
        // A gap is refused when something follows it, as in ".12"; with nothing after it, the
        // value simply ends there.
        if (part.isEmpty()) {
            if (!rest.isEmpty())
                return invalid();
            break;
        }
        // The width applies to every kind of part, and for numbers it counts a sign as well.
        if (part.size() > item.PadLen || (item.Tipo != ffitCaracter && !Str_IsWholeNumber(part)))
            return invalid();
        partes.append(part);
        if (rest.isEmpty())
            break;
    }
    return true;
}

// Only respaces the separators and checks nothing, so it can be given a text that is not a valid
// filter. "1,2 ,3" becomes "1, 2, 3", or "1,2,3" when compacto is set.
QString NormalizaTexto(const QString& texto, bool compacto)
{
    const QString comma = compacto ? QStringLiteral(",") : QStringLiteral(", ");
    const QString dots = compacto ? QStringLiteral("..") : QStringLiteral(" .. ");
    QString out;
    QString rest = texto;
    for (;;) {
        const qsizetype c = rest.indexOf(kComma);
        const qsizetype d = rest.indexOf(kDots);
        if (c < 0 && d < 0) {
            out += General::Str_Trim(rest);
            return out;
        }
        // Takes whichever separator comes first. Each turn removes at least one character from
        // rest, so the loop ends.
        const bool byComma = c >= 0 && (d < 0 || c < d);
        const qsizetype at = byComma ? c : d;
        out += General::Str_Trim(rest.left(at)) + (byComma ? comma : dots);
        rest = General::Str_Trim(rest.mid(at + (byComma ? 1 : 2)));
    }
}

// --- checks that stop the operation ---------------------------------------

void TextoItems_String(const QString& texto, TFiltros_Strings& items, int padLen, const QString& mensajeError)
{
    // Empty text is not an error and returns normally with no items; the caller must decide what
    // an absent filter means.
    if (Items_String(texto, items, padLen) == ftitError)
        General::AbortMsg(mensajeError);
}

void TextoCheck_String(const QString& texto, int padLen, const QString& mensajeError)
{
    // The check variants run the full parse and drop the values, so they accept exactly the texts
    // that the item variants accept.
    TFiltros_Strings items;
    TextoItems_String(texto, items, padLen, mensajeError);
}

void TextoItems_Double(const QString& texto, TFiltros_Doubles& items, double min, double max,
                       const QString& mensajeError)
{
    // The message is the caller's own; the exact cause can be had from Motivo_Double with the same
    // text and limits.
    if (Items_Double(texto, items, min, max) == ftitError)
        General::AbortMsg(mensajeError);
}

void TextoCheck_Double(const QString& texto, double min, double max, const QString& mensajeError)
{
    TFiltros_Doubles items;
    TextoItems_Double(texto, items, min, max, mensajeError);
}

void TextoItems_Date(const QString& texto, TFiltros_Dates& items, const QString& mensajeError)
{
    if (Items_Date(texto, items) == ftitError)
        General::AbortMsg(mensajeError);
}

void TextoCheck_Date(const QString& texto, const QString& mensajeError)
{
    TFiltros_Dates items;
    TextoItems_Date(texto, items, mensajeError);
}

void TextoItems_StringFormateado(const QString& texto, TFiltros_Strings& items, const QString& formato,
                                 const QString& mensajeError)
{
    if (Items_StringFormateado(texto, items, formato) == ftitError)
        General::AbortMsg(mensajeError);
}

void TextoCheck_StringFormateado(const QString& texto, const QString& formato, const QString& mensajeError)
{
    TFiltros_Strings items;
    TextoItems_StringFormateado(texto, items, formato, mensajeError);
}

// --- edit controls ----------------------------------------------------------

std::shared_ptr<ControlHooks> SetControlHooks(std::shared_ptr<ControlHooks> h)
{
    // Hands back the previous hooks, so a caller can put them back later. A null pointer
    // uninstalls them, after which the Control functions find no text.
    return std::exchange(hooks(), std::move(h));
}

// False for a null control, when no hooks are installed or when the hook itself returns false. The
// text is cleared first, so an earlier content does not survive a failed call.
bool Control_GetTexto(QWidget* ed, QString& texto)
{
    texto.clear();
    return ed && hooks() && hooks()->GetTexto(ed, texto);
}

bool Control_SetTexto(QWidget* ed, const QString& texto)
{
    return ed && hooks() && hooks()->SetTexto(ed, texto);
}

namespace {

// Reads the control and parses its text; on failure focuses it and stops.
template <typename Items, typename Parse>
void controlItems(QWidget* ed, Items& items, const QString& mensajeError, Parse parse)
{
    items.clear();
    QString texto;
    // A control that cannot be read is passed over quietly: items stay empty, no message appears
    // and the operation goes on.
    if (!Control_GetTexto(ed, texto))
        return;
    if (parse(texto, items) != ftitError)
        return;
    items.clear();
    // The focus is moved before AbortMsg, because that call ends the operation and nothing after
    // it would run.
    if (hooks())
        hooks()->SetFocus(ed);
    General::AbortMsg(mensajeError);
}

} // namespace

void ControlItems_String(QWidget* ed, TFiltros_Strings& items, int padLen, const QString& mensajeError)
{
    // The lambda captures by reference, which is fine here because controlItems calls it before
    // returning and does not keep it.
    controlItems(ed, items, mensajeError,
                 [&](const QString& t, TFiltros_Strings& i) { return Items_String(t, i, padLen); });
}

void ControlCheck_String(QWidget* ed, int padLen, const QString& mensajeError)
{
    // As this goes through ControlItems_String, a control without readable text passes the check.
    TFiltros_Strings items;
    ControlItems_String(ed, items, padLen, mensajeError);
}

void ControlItems_Double(QWidget* ed, TFiltros_Doubles& items, double min, double max, const QString& mensajeError)
{
    // Binds the limits so that controlItems can treat each kind of filter as a parser of text into
    // items; 0 and 0 still mean no limits.
    controlItems(ed, items, mensajeError,
                 [&](const QString& t, TFiltros_Doubles& i) { return Items_Double(t, i, min, max); });
}

void ControlCheck_Double(QWidget* ed, double min, double max, const QString& mensajeError)
{
    TFiltros_Doubles items;
    ControlItems_Double(ed, items, min, max, mensajeError);
}

void ControlItems_Date(QWidget* ed, TFiltros_Dates& items, const QString& mensajeError)
{
    controlItems(ed, items, mensajeError, [](const QString& t, TFiltros_Dates& i) { return Items_Date(t, i); });
}

void ControlCheck_Date(QWidget* ed, const QString& mensajeError)
{
    TFiltros_Dates items;
    ControlItems_Date(ed, items, mensajeError);
}

void ControlItems_StringFormateado(QWidget* ed, TFiltros_Strings& items, const QString& formato,
                                   const QString& mensajeError)
{
    // An unreadable format does not stop the operation here; the items are then checked just for
    // order and repetition.
    controlItems(ed, items, mensajeError,
                 [&](const QString& t, TFiltros_Strings& i) { return Items_StringFormateado(t, i, formato); });
}

void ControlCheck_StringFormateado(QWidget* ed, const QString& formato, const QString& mensajeError)
{
    TFiltros_Strings items;
    ControlItems_StringFormateado(ed, items, formato, mensajeError);
}

} // namespace Filtros
