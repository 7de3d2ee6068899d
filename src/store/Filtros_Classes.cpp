/*
 * Turns a parsed filter into the forms its callers need: a test on one value, a title line, an
 * xBase query condition, or a pair of index keys. SetTexto stores a kind and its items, and the
 * later calls work from that pair, so the text, and for formatted codes the format before it, must
 * be set first. Shared helpers switch on the kind, while each filter class supplies the
 * comparison, literal or key for one item. Key pairs exist only when the filter is one continuous
 * interval; otherwise the key methods return false and the records have to be selected by query or
 * by ValorOk.
 */
#include "store/Filtros_Classes.h"
#include "store/StoreText.h"
#include "foundation/general/General_Compare.h"
#include "foundation/general/General_Dates.h"
#include "foundation/general/General_NumberText.h"
#include "foundation/general/General_Numbers.h"
#include "foundation/general/General_Text.h"
#include "platform/base/Cp1252.h"
#include "platform/base/Exceptions.h"
#include "platform/xbase/Collation.h"

#include <functional>
#include <algorithm>
#include <cmath>

namespace Filtros {

// Quotes and control characters cannot stand inside the quoted runs, so each becomes a Chr() term
// and the pieces are joined with "+". The value A"B gives "A"+Chr(34)+"B".
QString XBaseLiteral(const QString& value)
{
    // Without this case no piece would be collected and the literal would vanish from the
    // expression.
    if (value.isEmpty())
        return QStringLiteral("\"\"");
    QStringList pieces;
    QString run;
    for (const QChar c : value) {
        const ushort u = c.unicode();
        if (u == '"' || u == '\'' || u < 32 || u == 127) {
            // Closes the run before the special character; two special characters in a row leave
            // no empty pair of quotes between them.
            if (!run.isEmpty())
                pieces.append(QLatin1Char('"') + run + QLatin1Char('"'));
            run.clear();
            pieces.append(QStringLiteral("Chr(%1)").arg(u));
        } else {
            run += c;
        }
    }
    // The text after the last special character is still pending here.
    if (!run.isEmpty())
        pieces.append(QLatin1Char('"') + run + QLatin1Char('"'));
    return pieces.join(QLatin1Char('+'));
}

} // namespace Filtros

namespace {

using store_text::kCrLf;

bool isBound(TFiltros_TextoItemsTipo k)
{
    return k == ftitRangoDe || k == ftitRangoA || k == ftitRangoDeA;
}

// The filter text from the item texts.
QString textoFrom(TFiltros_TextoItemsTipo kind, const QStringList& items)
{
    // The separators are those the filter grammar reads, so the result can go back through
    // SetTexto. An invalid filter gives the same empty text as an empty one, so callers that must
    // tell them apart have to look at the kind.
    switch (kind) {
    case ftitVarios:
        return items.join(QStringLiteral(", "));
    case ftitRangoDe:
        return items[0] + QStringLiteral(" .. ");
    case ftitRangoA:
        return QStringLiteral(" .. ") + items[0];
    case ftitRangoDeA:
        return items[0] + QStringLiteral(" .. ") + items[1];
    default:
        return {};
    }
}

// Index of the lower / upper bound item, -1 when open.
int lowerIndex(TFiltros_TextoItemsTipo kind)
{
    // A list answers 0 here and in upperIndex because a single value is both ends of its interval.
    // That is right for a list of one only, so callers check oneInterval first.
    return kind == ftitRangoDe || kind == ftitRangoDeA || kind == ftitVarios ? 0 : -1;
}

int upperIndex(TFiltros_TextoItemsTipo kind)
{
    return kind == ftitRangoA ? 0 : (kind == ftitRangoDeA ? 1 : (kind == ftitVarios ? 0 : -1));
}

// Whether the filter is one key interval (a list of one value or a bound kind).
bool oneInterval(TFiltros_TextoItemsTipo kind, qsizetype count)
{
    return isBound(kind) || (kind == ftitVarios && count == 1);
}

// ValorOk on the comparison of the value with item i (<0, 0, >0).
template <typename Cmp>
bool valorOk(TFiltros_TextoItemsTipo kind, qsizetype count, Cmp cmp)
{
    // cmp gives the sign of the value against an item, and both ends are included. For the range
    // 10 .. 20 and the value 20, cmp(0) is 1 and cmp(1) is 0, so it passes. An empty filter
    // accepts everything and an invalid one refuses everything.
    switch (kind) {
    case ftitVacio:
        return true;
    case ftitVarios:
        for (qsizetype i = 0; i < count; ++i)
            if (cmp(i) == 0)
                return true;
        return false;
    case ftitRangoDe:
        return cmp(0) >= 0;
    case ftitRangoA:
        return cmp(0) <= 0;
    case ftitRangoDeA:
        return cmp(0) >= 0 && cmp(1) <= 0;
    default:
        return false;
    }
}

// Appends one line to a report title. shown must hold one text for a single bound and two for a
// range, in the order of the items.
void addTitulo(QString& titulo, TFiltros_TextoItemsTipo kind, const QStringList& shown, const QString& soloLos,
               const QString& desdeEl, const QString& hastaEl, const QString& del, const QString& al)
{
    // The trim happens before the kind is looked at, so the title comes back trimmed even when the
    // filter adds no line.
    titulo = General::Str_Trim(titulo);
    QString line;
    switch (kind) {
    case ftitVarios:
        line = soloLos + QLatin1Char(' ') + shown.join(QStringLiteral(", "));
        break;
    case ftitRangoDe:
        line = desdeEl + QLatin1Char(' ') + shown[0];
        break;
    case ftitRangoA:
        line = hastaEl + QLatin1Char(' ') + shown[0];
        break;
    case ftitRangoDeA:
        line = del + QLatin1Char(' ') + shown[0] + QLatin1Char(' ') + al + QLatin1Char(' ') + shown[1];
        break;
    default:
        return;
    }
    if (!titulo.isEmpty())
        titulo += kCrLf;
    titulo += line;
}

// For display in titles: inner quotes are left as they are. Query literals go through XBaseLiteral
// instead.
QStringList quoted(const QStringList& items)
{
    QStringList out;
    for (const QString& s : items)
        out.append(QLatin1Char('"') + s + QLatin1Char('"'));
    return out;
}

// The condition of a filter from one condition per item and operator.
template <typename Cond>
QString condition(TFiltros_TextoItemsTipo kind, qsizetype count, Cond cond)
{
    // cond writes one comparison from an operator and an item index. Three list items give
    // (c0.OR.c1.OR.c2); the outer parentheses matter because appendQuery joins with .AND., which
    // binds tighter than .OR. in xBase.
    const QString eq = QStringLiteral("=");
    const QString ge = QStringLiteral(">=");
    const QString le = QStringLiteral("<=");
    switch (kind) {
    case ftitVarios: {
        if (count == 1)
            return cond(eq, 0);
        QStringList parts;
        for (qsizetype i = 0; i < count; ++i)
            parts.append(cond(eq, i));
        return QLatin1Char('(') + parts.join(QStringLiteral(".OR.")) + QLatin1Char(')');
    }
    case ftitRangoDe:
        return cond(ge, 0);
    case ftitRangoA:
        return cond(le, 0);
    case ftitRangoDeA:
        return cond(ge, 0) + QStringLiteral(" .AND. ") + cond(le, 1);
    default:
        return {};
    }
}

// Joins a condition to what the query already asks for. An empty condition, as from an empty or
// invalid filter, leaves the query as it was.
void appendQuery(QString& query, const QString& cond)
{
    if (cond.isEmpty())
        return;
    if (!query.isEmpty())
        query += QStringLiteral(" .AND. ");
    query += cond;
}

void addRange(QStringList& keyFrom, QStringList& keyTo, const QString& lower, const QString& upper,
              bool inNewElement)
{
    // Both key lists get the same treatment, so their elements stay paired when they start with
    // equal lengths.
    for (auto [list, key] : {std::pair{&keyFrom, &lower}, std::pair{&keyTo, &upper}}) {
        // The first key has to open an element even when the caller asks to extend one, since
        // last() needs a non-empty list. A key that opens an element loses its trailing blanks, so
        // an all-blank key becomes an empty text there.
        if (inNewElement || list->isEmpty())
            list->append(General::Str_TrimRight(*key));
        else
            list->last() += *key;
    }
}

// Number texts: "." as decimal mark (Texto, queries) or the display "," (titles).
QString numberPoint(double x)
{
    QString s = General::Float_FormatGeneral(x);
    s.replace(QLatin1Char(','), QLatin1Char('.'));
    return s;
}

// As numberPoint without exponent, for the expression language.
QString numberQuery(double x)
{
    // The general format may switch to an exponent for very large or very small numbers; any other
    // text is returned unchanged.
    QString s = numberPoint(x);
    if (!s.contains(QLatin1Char('E')))
        return s;
    // The decimals are chosen to keep 15 significant digits. For 1.5E-7 the exponent is -7, so 21
    // decimals are written and the trailing zeros cut; for 1E20 the count would be -6 and is
    // clamped to 0. Zero is handled apart because its logarithm is not finite.
    const int exponent = x == 0 ? 0 : int(std::floor(std::log10(std::fabs(x))));
    return General::Float_TrimDecimalZeros(QString::number(x, 'f', std::clamp(14 - exponent, 0, 340)), u'.');
}

// The character of the highest key order of the table engine: the filling of
// an open upper end of a text scope.  (Code 255 is not the highest in its
// collating sequence: it sorts among the "y", before "z" and "Z".)
QChar highestKeyChar()
{
    static const QChar c = talvex::Cp1252::toUnicode(xbase::Collation::sequence()[255]);
    return c;
}

// The lowest one: the filling of an open lower end (the blank is not the
// lowest: apostrophe, hyphen and control characters sort before it).
QChar lowestKeyChar()
{
    static const QChar c = talvex::Cp1252::toUnicode(xbase::Collation::sequence()[0]);
    return c;
}

// A number as the engine's STR writes it into a key: right-aligned in width
// with "." as decimal mark (asterisks when it does not fit).
QString numberKey(int width, int decimals, double x)
{
    return General::Float_ToStrRight(width, decimals, x).replace(QLatin1Char(','), QLatin1Char('.'));
}

// Whether every item can be written into an index key: the keys are 8-bit
// (Windows-1252), and a character outside it would reach the engine as "?",
// which sorts before every code.  A filter with such an item is no key
// interval: its caller walks the table and tests each record (ValorOk).
bool cabenEnClave(const QStringList& items)
{
    // An empty list passes this test; the key builders refuse it afterwards because it forms no
    // interval.
    return std::all_of(items.begin(), items.end(), [](const QString& s) { return talvex::Cp1252::canEncode(s); });
}

QString dateYmd(General::TDateTime d)
{
    // Date 0 stands for no date and is written as eight zeros, which keeps the fixed key width.
    return d == 0 ? QStringLiteral("00000000") : General::Date_ToStrYMD(d);
}

} // namespace

namespace Filtros {

// Extends both scopes by one more key segment. Calls must follow the order of the segments in the
// index expression, because the texts are simply joined.
bool Scopes_Add(const TKeysFn& keys, QString& scopeIni, QString& scopeFin)
{
    // The keys are built in local texts, so a refused filter leaves the caller's scopes untouched.
    QString lower, upper;
    if (!keys(lower, upper))
        return false;
    scopeIni += lower;
    scopeFin += upper;
    return true;
}

// Starts new scopes instead of extending them, and names the index they belong to. A blank index
// name is refused before the keys are asked for, and a refusal changes none of the outputs.
bool Scopes_Set(const TKeysFn& keys, QString& scopeIni, QString& scopeFin, QString& sco, const QString& indice)
{
    QString lower, upper;
    const QString index = General::Str_Trim(indice);
    if (index.isEmpty() || !keys(lower, upper))
        return false;
    scopeIni = lower;
    scopeFin = upper;
    sco = index;
    return true;
}

// The counterpart of Scopes_Add for keys kept as lists of elements; inNewElement decides whether
// this key opens an element or continues the last one.
bool TableRange_Add(const TKeysFn& keys, QStringList& keyFrom, QStringList& keyTo, bool inNewElement)
{
    QString lower, upper;
    if (!keys(lower, upper))
        return false;
    addRange(keyFrom, keyTo, lower, upper, inNewElement);
    return true;
}

} // namespace Filtros

// --- TFiltros_String -----------------------------------------------------------

QString TFiltros_String::Texto() const
{
    return textoFrom(FTextoItemsTipo, FTextoItems);
}

// Replaces kind and items together. A text that does not parse is kept as the ftitError kind
// rather than reported; CheckTexto is the call that stops on it.
void TFiltros_String::SetTexto(const QString& texto)
{
    FTextoItemsTipo = Filtros::Items_String(texto, FTextoItems, FPadLen);
}

// Gives an empty text when the lower end is open. A bound kind has its lower end as first item,
// while a list is searched for its smallest value, so "B7, A1" gives A1.
QString TFiltros_String::FiltroLower() const
{
    if (FiltroLowerVacio())
        return {};
    if (FTextoItemsTipo != ftitVarios)
        return FTextoItems[0];
    return *std::min_element(FTextoItems.begin(), FTextoItems.end(),
                             [](const QString& a, const QString& b) { return General::Str_Less(a, b); });
}

QString TFiltros_String::FiltroUpper() const
{
    if (FiltroUpperVacio())
        return {};
    // The last item is the upper end both for a range of two items and for an upper bound alone,
    // which holds one.
    if (FTextoItemsTipo != ftitVarios)
        return FTextoItems.last();
    return *std::max_element(FTextoItems.begin(), FTextoItems.end(),
                             [](const QString& a, const QString& b) { return General::Str_Less(a, b); });
}

// Checks the control's text without touching the items of this filter. The blank message makes a
// failure stop silently after the control is focused.
void TFiltros_String::ControlCheck(QWidget* ed) const
{
    Filtros::ControlCheck_String(ed, FPadLen, QString());
}

// The parsed items go to the caller's list; this filter keeps its own.
void TFiltros_String::ControlCheck(QWidget* ed, TFiltros_Strings& filtros) const
{
    Filtros::ControlItems_String(ed, filtros, FPadLen, QString());
}

void TFiltros_String::CheckTexto(const QString& texto, const QString& mensajeError) const
{
    Filtros::TextoCheck_String(texto, FPadLen, mensajeError);
}

bool TFiltros_String::ValorOk(const QString& valor) const
{
    const QString v = General::Str_Trim(valor);
    return valorOk(FTextoItemsTipo, FTextoItems.size(), [&](qsizetype i) {
        const QString& item = FTextoItems[i];
        // A list asks only whether the texts are equal, so any non-zero result will do for a
        // mismatch. Bounds need a real order and use the collating comparison.
        if (FTextoItemsTipo == ftitVarios)
            return General::Str_Equal(v, item) ? 0 : 1;
        return General::Str_Collate(v, item, 0, false);
    });
}

void TFiltros_String::AddEnTitulo(QString& titulo, const QString& soloLos, const QString& desdeEl,
                                  const QString& hastaEl, const QString& del, const QString& al) const
{
    addTitulo(titulo, FTextoItemsTipo, quoted(FTextoItems), soloLos, desdeEl, hastaEl, del, al);
}

void TFiltros_String::AddEnApolloQuery(QString& query, const QString& campo) const
{
    query = General::Str_Trim(query);
    const QString f = General::Str_Trim(campo);
    // Without a width the literals could not be padded to the field's length, so no condition is
    // added; the query has been trimmed by then.
    if (f.isEmpty() || FPadLen <= 0)
        return;
    appendQuery(query, condition(FTextoItemsTipo, FTextoItems.size(), [&](const QString& op, qsizetype i) {
                    // In xBase a plain "=" between texts can accept a mere prefix, so equality is
                    // written "==" and the literal is padded to the full width. With width 4, the
                    // item A1 on field COD gives (COD=="A1  ").
                    const QString o = op == QLatin1String("=") ? QStringLiteral("==") : op;
                    return QLatin1Char('(') + f + o +
                           Filtros::XBaseLiteral(General::Str_PadRight(FTextoItems[i], FPadLen)) + QLatin1Char(')');
                }));
}

// The caller chooses the fill characters because index scopes and table ranges differ in what
// counts as the lowest and highest text.
bool TFiltros_String::keys(QString& lower, QString& upper, QChar lowest, QChar highest) const
{
    if (FPadLen <= 0 || !oneInterval(FTextoItemsTipo, FTextoItems.size()))
        return false;
    const int lo = lowerIndex(FTextoItemsTipo);
    const int hi = upperIndex(FTextoItemsTipo);
    // An open end is filled over the whole width. With width 4, "A1 .." gives "A1  " as lower key
    // and four highest characters as upper key.
    lower = lo < 0 ? QString(FPadLen, lowest) : General::Str_PadRight(FTextoItems[lo], FPadLen);
    upper = hi < 0 ? QString(FPadLen, highest) : General::Str_PadRight(FTextoItems[hi], FPadLen);
    return true;
}

bool TFiltros_String::ScopeKeys(QString& lower, QString& upper) const
{
    // The encoding test comes first because index keys are 8-bit; with an item outside that set
    // the caller gets false and no keys.
    return cabenEnClave(FTextoItems) && keys(lower, upper, lowestKeyChar(), highestKeyChar());
}

bool TFiltros_String::RangeKeys(QString& lower, QString& upper) const
{
    // Range keys do not go through the 8-bit test of ScopeKeys, and their open ends are filled
    // with blanks below and U+FFFF above.
    return keys(lower, upper, QLatin1Char(' '), QChar(0xFFFF));
}

// Narrows this filter to the values both accept. False means no common value or an invalid side,
// and leaves this filter unchanged, so the caller must treat it as selecting nothing rather than
// go on with the old items.
bool TFiltros_String::IntersectWithOther(const TFiltros_String& other)
{
    const TFiltros_TextoItemsTipo mine = FTextoItemsTipo;
    const TFiltros_TextoItemsTipo theirs = other.FTextoItemsTipo;
    // An invalid filter selects nothing, whatever the other one.
    if (mine == ftitError || theirs == ftitError)
        return false;
    if (theirs == ftitVacio)
        return true;
    // The other filter's text is parsed again here, under this filter's own width.
    if (mine == ftitVacio) {
        SetTexto(other.Texto());
        return true;
    }
    // Two bound kinds meet in the higher lower end and the lower upper end, where an open end
    // gives way to a closed one. "A1 .. C3" with "B2 .." becomes "B2..C3".
    if (isBound(mine) && isBound(theirs)) {
        QString lower = FiltroLower();
        if (!other.FiltroLowerVacio() && (lower.isEmpty() || General::Str_Greater(other.FiltroLower(), lower)))
            lower = other.FiltroLower();
        QString upper = FiltroUpper();
        if (!other.FiltroUpperVacio() && (upper.isEmpty() || General::Str_Less(other.FiltroUpper(), upper)))
            upper = other.FiltroUpper();
        if (lower.isEmpty() && upper.isEmpty())
            return false;
        // The intervals do not touch: "A1 .. B2" with "C3 .." would give C3 as lower and B2 as
        // upper end.
        if (!lower.isEmpty() && !upper.isEmpty() && General::Str_Greater(lower, upper))
            return false;
        // Intervals that share just one end collapse to a list of that value: "A1 .. B2" with "B2
        // .. C3" leaves B2.
        if (!lower.isEmpty() && General::Str_Equal(lower, upper))
            SetTexto(lower);
        else
            SetTexto(lower + QStringLiteral("..") + upper);
        return true;
    }
    // At least one side is a list, so the result is a list too: its values are tested one by one
    // against the other filter. "A1, B7" with "B1 .." keeps B7.
    QStringList kept;
    if (mine == ftitVarios) {
        for (const QString& s : FTextoItems)
            if (other.ValorOk(s))
                kept.append(s);
    } else {
        for (const QString& s : other.FTextoItems)
            if (ValorOk(s))
                kept.append(s);
    }
    if (kept.isEmpty())
        return false;
    SetTexto(kept.join(QStringLiteral(", ")));
    return true;
}

// --- TFiltros_Double -----------------------------------------------------------

QString TFiltros_Double::Texto() const
{
    // The decimal mark must be "." here, because the items are joined with commas and SetTexto has
    // to read the text back.
    QStringList texts;
    for (double x : FTextoItems)
        texts.append(numberPoint(x));
    return textoFrom(FTextoItemsTipo, texts);
}

void TFiltros_Double::SetTexto(const QString& texto)
{
    FTextoItemsTipo = Filtros::Items_Double(texto, FTextoItems, FMin, FMax);
}

// An open end returns 0, which can also be a real bound; FiltroLowerVacio tells the two apart.
// FiltroUpper works the same way.
double TFiltros_Double::FiltroLower() const
{
    if (FiltroLowerVacio())
        return 0;
    if (FTextoItemsTipo != ftitVarios)
        return FTextoItems[0];
    return *std::min_element(FTextoItems.begin(), FTextoItems.end(),
                             [](double a, double b) { return General::Float_Less(a, b); });
}

double TFiltros_Double::FiltroUpper() const
{
    if (FiltroUpperVacio())
        return 0;
    if (FTextoItemsTipo != ftitVarios)
        return FTextoItems.last();
    return *std::max_element(FTextoItems.begin(), FTextoItems.end(),
                             [](double a, double b) { return General::Float_Less(a, b); });
}

void TFiltros_Double::ControlCheck(QWidget* ed) const
{
    Filtros::ControlCheck_Double(ed, FMin, FMax, QString());
}

void TFiltros_Double::ControlCheck(QWidget* ed, TFiltros_Doubles& filtros) const
{
    Filtros::ControlItems_Double(ed, filtros, FMin, FMax, QString());
}

void TFiltros_Double::CheckTexto(const QString& texto, const QString& mensajeError) const
{
    Filtros::TextoCheck_Double(texto, FMin, FMax, mensajeError);
}

bool TFiltros_Double::ValorOk(double valor) const
{
    return valorOk(FTextoItemsTipo, FTextoItems.size(), [&](qsizetype i) {
        const double item = FTextoItems[i];
        // Equality is settled by Float_Equal before "<" is asked, so a value it holds equal to an
        // end counts as inside, whatever the last bits say.
        return General::Float_Equal(valor, item) ? 0 : (valor < item ? -1 : 1);
    });
}

void TFiltros_Double::AddEnTitulo(QString& titulo, const QString& soloLos, const QString& desdeEl,
                                  const QString& hastaEl, const QString& del, const QString& al) const
{
    QStringList shown;
    for (double x : FTextoItems)
        shown.append(General::Float_FormatGeneral(x));
    addTitulo(titulo, FTextoItemsTipo, shown, soloLos, desdeEl, hastaEl, del, al);
}

void TFiltros_Double::AddEnApolloQuery(QString& query, const QString& campo) const
{
    query = General::Str_Trim(query);
    const QString f = General::Str_Trim(campo);
    if (f.isEmpty())
        return;
    // Numbers need neither padding nor "==": the item 1.5 as a lower bound on field IMP gives
    // (IMP>=1.5).
    appendQuery(query, condition(FTextoItemsTipo, FTextoItems.size(), [&](const QString& op, qsizetype i) {
                    return QLatin1Char('(') + f + op + numberQuery(FTextoItems[i]) + QLatin1Char(')');
                }));
}

bool TFiltros_Double::keys(QString& lower, QString& upper, bool forRange) const
{
    // A width is needed in both uses, but index scopes also require a number of decimals above 0,
    // while table ranges do without.
    if (FPadLen <= 0 || (!forRange && FPadDecs <= 0) || !oneInterval(FTextoItemsTipo, FTextoItems.size()))
        return false;
    const int lo = lowerIndex(FTextoItemsTipo);
    const int hi = upperIndex(FTextoItemsTipo);
    // With width 8 and 2 decimals, 1.5 becomes four blanks and 1.50, so the digits line up and
    // text order follows size for positive numbers. An open lower end is all blanks and an open
    // upper end all nines.
    lower = lo < 0 ? QString(FPadLen, QLatin1Char(' ')) : numberKey(FPadLen, FPadDecs, FTextoItems[lo]);
    upper = hi < 0 ? QString(FPadLen, QLatin1Char('9')) : numberKey(FPadLen, FPadDecs, FTextoItems[hi]);
    return true;
}

bool TFiltros_Double::ScopeKeys(QString& lower, QString& upper) const
{
    return keys(lower, upper, false);
}

bool TFiltros_Double::RangeKeys(QString& lower, QString& upper) const
{
    return keys(lower, upper, true);
}

// --- TFiltros_Date -------------------------------------------------------------

QString TFiltros_Date::Texto() const
{
    QStringList texts;
    for (General::TDateTime d : FTextoItems)
        texts.append(General::Date_ToStrDMY(d));
    return textoFrom(FTextoItemsTipo, texts);
}

void TFiltros_Date::SetTexto(const QString& texto)
{
    FTextoItemsTipo = Filtros::Items_Date(texto, FTextoItems);
}

// An open end returns 0, the value that stands for no date in this class.
General::TDateTime TFiltros_Date::FiltroLower() const
{
    if (FiltroLowerVacio())
        return 0;
    if (FTextoItemsTipo != ftitVarios)
        return FTextoItems[0];
    return *std::min_element(FTextoItems.begin(), FTextoItems.end());
}

General::TDateTime TFiltros_Date::FiltroUpper() const
{
    if (FiltroUpperVacio())
        return 0;
    if (FTextoItemsTipo != ftitVarios)
        return FTextoItems.last();
    return *std::max_element(FTextoItems.begin(), FTextoItems.end());
}

void TFiltros_Date::ControlCheck(QWidget* ed) const
{
    Filtros::ControlCheck_Date(ed, QString());
}

void TFiltros_Date::ControlCheck(QWidget* ed, TFiltros_Dates& filtros) const
{
    Filtros::ControlItems_Date(ed, filtros, QString());
}

void TFiltros_Date::CheckTexto(const QString& texto, const QString& mensajeError) const
{
    Filtros::TextoCheck_Date(texto, mensajeError);
}

bool TFiltros_Date::ValorOk(General::TDateTime valor) const
{
    // This comes before the test for 0 so that an empty filter also accepts a record without a
    // date.
    if (FTextoItemsTipo == ftitVacio)
        return true;
    // A missing date is refused by every other kind. Without this line an upper bound alone would
    // let it through, since 0 lies below any later date.
    if (valor == 0)
        return false;
    return valorOk(FTextoItemsTipo, FTextoItems.size(), [&](qsizetype i) {
        const double item = FTextoItems[i];
        return General::Float_Equal(valor, item) ? 0 : (valor < item ? -1 : 1);
    });
}

void TFiltros_Date::AddEnTitulo(QString& titulo, const QString& soloLos, const QString& desdeEl,
                                const QString& hastaEl, const QString& del, const QString& al) const
{
    QStringList shown;
    for (General::TDateTime d : FTextoItems)
        shown.append(General::Date_ToStrDMY(d));
    addTitulo(titulo, FTextoItemsTipo, shown, soloLos, desdeEl, hastaEl, del, al);
}

void TFiltros_Date::AddEnApolloQuery(QString& query, const QString& campo) const
{
    query = General::Str_Trim(query);
    const QString f = General::Str_Trim(campo);
    if (f.isEmpty())
        return;
    // DTOS writes a date as year, month and day in eight digits, so comparing the texts gives the
    // order of the dates.
    QString cond = condition(FTextoItemsTipo, FTextoItems.size(), [&](const QString& op, qsizetype i) {
        return QStringLiteral("(DTOS(") + f + QStringLiteral(")") + op + QLatin1Char('\'') + dateYmd(FTextoItems[i]) +
               QStringLiteral("')");
    });
    // An empty filter must not go on to the EMPTY test below, which would shut out records without
    // a date.
    if (cond.isEmpty())
        return;
    // A blank date gives eight blanks from DTOS, which could pass a "<=" condition; the extra test
    // keeps the query in step with ValorOk. A list of several dates is already in parentheses, so
    // the test applies to all of it.
    appendQuery(query, cond + QStringLiteral(" .AND. !EMPTY(") + f + QLatin1Char(')'));
}

bool TFiltros_Date::keys(QString& lower, QString& upper, bool forRange) const
{
    if (!oneInterval(FTextoItemsTipo, FTextoItems.size()))
        return false;
    const int lo = lowerIndex(FTextoItemsTipo);
    const int hi = upperIndex(FTextoItemsTipo);
    // Scopes and ranges differ in two points: how date 0 is written, and whether an open lower end
    // is eight zeros or eight blanks.
    auto key = [&](General::TDateTime d) { return forRange ? General::Date_ToStrYMD(d) : dateYmd(d); };
    lower = lo < 0 ? (forRange ? QString(8, QLatin1Char(' ')) : QStringLiteral("00000000")) : key(FTextoItems[lo]);
    upper = hi < 0 ? QStringLiteral("99999999") : key(FTextoItems[hi]);
    return true;
}

bool TFiltros_Date::ScopeKeys(QString& lower, QString& upper) const
{
    return keys(lower, upper, false);
}

bool TFiltros_Date::RangeKeys(QString& lower, QString& upper) const
{
    return keys(lower, upper, true);
}

// --- TFiltros_StringFormateado -------------------------------------------------

namespace {

// An invalid format yields an empty list instead of an error, so the callers then work with zero
// parts and zero width.
TFiltros_FormatoItems formatItems(const QString& formato)
{
    TFiltros_FormatoItems items;
    Filtros::Formato_Items(formato, items);
    return items;
}

// The key of the parts: text parts padded to their width, number parts
// right-aligned in it (as STR writes them).
QString partsKey(const QStringList& parts, const TFiltros_FormatoItems& format)
{
    // There may be fewer parts than format items but not more, since they are matched by position.
    // With the format C004.N003 the parts AB and 7 give "AB  " followed by "  7", seven characters
    // in all.
    QString key;
    for (qsizetype i = 0; i < parts.size(); ++i) {
        const TFiltros_FormatoItem& f = format[i];
        key += f.Tipo == ffitCaracter ? General::Str_PadRight(parts[i], f.PadLen)
                                      : General::Int_ToStrRight(General::Str_ToInt(parts[i]), f.PadLen);
    }
    return key;
}

int totalWidth(const TFiltros_FormatoItems& format)
{
    int w = 0;
    for (const TFiltros_FormatoItem& f : format)
        w += f.PadLen;
    return w;
}

} // namespace

QString TFiltros_StringFormateado::Texto() const
{
    return textoFrom(FTextoItemsTipo, FTextoItems);
}

void TFiltros_StringFormateado::SetTexto(const QString& texto)
{
    FTextoItemsTipo = Filtros::Items_StringFormateado(texto, FTextoItems, FFormato);
}

// The format is parsed here just to test it; the current one stays in place when the new one is
// refused. Items already held are not read again, so the format must be set before the text.
void TFiltros_StringFormateado::SetFormato(const QString& formato)
{
    TFiltros_FormatoItems items;
    if (!Filtros::Formato_Items(formato, items))
        throw talvex::EMessageAbort(QStringLiteral("Error en parámetros de 'TFiltros_StringFormateado.SetFormato'"));
    FFormato = formato;
}

void TFiltros_StringFormateado::ControlCheck(QWidget* ed) const
{
    Filtros::ControlCheck_StringFormateado(ed, FFormato, QString());
}

void TFiltros_StringFormateado::ControlCheck(QWidget* ed, TFiltros_Strings& filtros) const
{
    Filtros::ControlItems_StringFormateado(ed, filtros, FFormato, QString());
}

void TFiltros_StringFormateado::CheckTexto(const QString& texto, const QString& mensajeError) const
{
    Filtros::TextoCheck_StringFormateado(texto, FFormato, mensajeError);
}

// Compares part by part, text parts by their trimmed text and number parts by value, so 7 equals
// 007. The first difference decides.
int TFiltros_StringFormateado::compare(const QStringList& valor, const QString& item,
                                       const TFiltros_FormatoItems& format) const
{
    QStringList parts;
    Filtros::Formato_Partes(item, format, parts);
    const qsizetype n = std::min(valor.size(), parts.size());
    for (qsizetype i = 0; i < n; ++i) {
        const int c = format[i].Tipo == ffitCaracter
                          ? General::Str_Compare(General::Str_Trim(valor[i]), General::Str_Trim(parts[i]))
                          : General::Int_Compare(General::Str_ToInt(valor[i]), General::Str_ToInt(parts[i]));
        if (c != 0)
            return c;
    }
    // When the shared parts agree, a value with fewer parts sorts below the item, but one with
    // more parts counts as equal. The item AB therefore matches every value whose first part is
    // AB, as a list item and as either bound.
    return valor.size() < parts.size() ? -1 : 0;
}

bool TFiltros_StringFormateado::ValorOk(const QStringList& valor) const
{
    // Parsed once here and shared by all item comparisons of this call.
    const TFiltros_FormatoItems format = formatItems(FFormato);
    return valorOk(FTextoItemsTipo, FTextoItems.size(),
                   [&](qsizetype i) { return compare(valor, FTextoItems[i], format); });
}

void TFiltros_StringFormateado::AddEnTitulo(QString& titulo, const QString& soloLos, const QString& desdeEl,
                                            const QString& hastaEl, const QString& del, const QString& al) const
{
    addTitulo(titulo, FTextoItemsTipo, quoted(FTextoItems), soloLos, desdeEl, hastaEl, del, al);
}

void TFiltros_StringFormateado::AddEnApolloQuery(QString& query, const QStringList& campos) const
{
    query = General::Str_Trim(query);
    if (campos.isEmpty())
        return;
    QStringList fields;
    // One blank field name drops the whole condition, since the parts are matched to the fields by
    // position.
    for (const QString& c : campos) {
        fields.append(General::Str_Trim(c));
        if (fields.last().isEmpty())
            return;
    }
    const TFiltros_FormatoItems format = formatItems(FFormato);
    // A value that splits into no parts cannot be written; the filter then
    // passes every value (as ValorOk does) and adds nothing.
    QVector<QStringList> split;
    // All items are split before anything is written, so a value that cannot be split leaves no
    // half-built condition in the query.
    for (const QString& item : FTextoItems) {
        QStringList parts;
        Filtros::Formato_Partes(item, format, parts);
        if (parts.isEmpty())
            return;
        // Parts beyond the given fields are cut: with two fields, an item of three parts is
        // compared on its first two.
        split.append(parts.mid(0, std::min(parts.size(), fields.size())));
    }
    appendQuery(query, condition(FTextoItemsTipo, FTextoItems.size(), [&](const QString& op, qsizetype i) {
                    const QStringList& parts = split[i];
                    QString left, right;
                    // Several parts are compared as one fixed-width text, so text order follows
                    // the order of the parts. With C004.N003, fields F1 and F2 and the lower bound
                    // AB.7, the condition is (PADR(F1,4)+STR (F2,3)>="AB    7").
                    if (parts.size() > 1) {
                        QStringList sides;
                        for (qsizetype k = 0; k < parts.size(); ++k)
                            sides.append((format[k].Tipo == ffitCaracter ? QStringLiteral("PADR(")
                                                                         : QStringLiteral("STR (")) +
                                         fields[k] + QLatin1Char(',') + QString::number(format[k].PadLen) +
                                         QLatin1Char(')'));
                        left = sides.join(QLatin1Char('+'));
                        right = Filtros::XBaseLiteral(partsKey(parts, format));
                    } else {
                        // A single part is compared with its field directly. A number part is then
                        // written as a number, not as text: 007 as a lower bound gives (F1>=7).
                        left = fields[0];
                        right = format[0].Tipo == ffitCaracter
                                    ? Filtros::XBaseLiteral(General::Str_PadRight(parts[0], format[0].PadLen))
                                    : QString::number(General::Str_ToInt(parts[0]));
                    }
                    return QLatin1Char('(') + left + op + right + QLatin1Char(')');
                }));
}

bool TFiltros_StringFormateado::keys(QString& lower, QString& upper) const
{
    if (!oneInterval(FTextoItemsTipo, FTextoItems.size()) || !cabenEnClave(FTextoItems))
        return false;
    const TFiltros_FormatoItems format = formatItems(FFormato);
    const int width = totalWidth(format);
    // Builds one end of the interval. Index -1, an open end, starts from an empty key and is
    // filled completely.
    auto key = [&](int index, QChar fill) {
        QString k;
        if (index >= 0) {
            QStringList parts;
            Filtros::Formato_Partes(FTextoItems[index], format, parts);
            k = partsKey(parts, format);
        }
        // An item with fewer parts than the format is filled up to the full width. With C004.N003,
        // the single value AB runs from "AB  " plus three lowest characters to "AB  " plus three
        // highest ones, covering every key that starts with that part, as compare does.
        return k.size() < width ? k + QString(width - k.size(), fill) : k;
    };
    lower = key(lowerIndex(FTextoItemsTipo), lowestKeyChar());
    upper = key(upperIndex(FTextoItemsTipo), highestKeyChar());
    return true;
}

bool TFiltros_StringFormateado::ScopeKeys(QString& lower, QString& upper) const
{
    return keys(lower, upper);
}

// Replaces the scopes and the index name in one step. When the filter is no single interval, all
// three outputs keep their former contents.
bool TFiltros_StringFormateado::SetEnApolloScopes(QString& scopeIni, QString& scopeFin, QString& sco,
                                                  const QString& indice) const
{
    QString lower, upper;
    if (!keys(lower, upper))
        return false;
    scopeIni = lower;
    scopeFin = upper;
    sco = indice;
    return true;
}
