/*
 * Turns a text with bracketed expressions into the string or typed value that a band prints. The
 * template constructor splits the text and parses each bracket into a small tree; expanding walks
 * the parts, evaluates each tree against the scope it is given, formats the result and joins the
 * pieces. A malformed expression throws while the template is constructed, whereas an unknown name
 * throws only when it is evaluated, so both steps can stop the run. The number and date formatters
 * at the end take no template and keep no state, and can be called alone.
 */
#include "report/ReportExpr.h"

#include "foundation/general/General_NumberText.h"
#include "platform/base/Exceptions.h"
#include "platform/db/DataSet.h"
#include "platform/db/Field.h"
#include "report/Report.h"

#include <cmath>

namespace report {

namespace {

// None also serves as the answer "not a built-in", which makes the parser keep the identifier as
// an ordinary name.
enum class Builtin { None, Page, TotalPages, Date, Time, Line };

// Expects upper case; the parser converts the identifier first, so the words match in any case. As
// the choice is made while parsing, a field or variable called DATE is never reached by its bare
// name, only as DataSet.DATE.
Builtin builtinOf(const QString& upper)
{
    if (upper == u"PAGE#" || upper == u"PAGE")
        return Builtin::Page;
    if (upper == u"TOTALPAGES" || upper == u"TOTALPAGES#")
        return Builtin::TotalPages;
    if (upper == u"DATE")
        return Builtin::Date;
    if (upper == u"TIME")
        return Builtin::Time;
    if (upper == u"LINE#" || upper == u"LINE")
        return Builtin::Line;
    return Builtin::None;
}

// One parsed expression. The kind tells which members count: Literal uses value, System uses
// builtin, Name uses name, Qualified uses name as the dataset plus field, and Call uses name as
// the function plus args.
struct Node {
    enum Kind { Literal, System, Name, Qualified, Call } kind = Literal;
    QVariant value;
    Builtin builtin = Builtin::None;
    QString name;    // name, dataset or function
    QString field;   // qualified field
    std::vector<Node> args;
};

// Never returns, so callers go on without a fallback value. The message quotes the whole text, not
// just the bracket, so that the view can be found in the layout.
[[noreturn]] void fault(const QString& what, const QString& text)
{
    throw talvex::EMessageAbort(QStringLiteral("Error en el informe: %1 en el texto \"%2\".").arg(what, text));
}

// The # belongs to names so that PAGE# is read as one identifier.
bool isNameChar(QChar c)
{
    return c.isLetterOrNumber() || c == u'_' || c == u'#';
}

// Recursive descent over one cursor, i, which each method leaves just after what it has read. Both
// strings are held by reference and must outlive the parser.
class ExprParser {
public:
    // s: what stands between the brackets; text: the whole text, for messages.
    ExprParser(const QString& s, const QString& text) : src(s), whole(text) {}

    // Exactly one expression may stand between the brackets. There are no operators: "A+1" reads
    // the name A and then faults on the leftover "+1".
    Node parse()
    {
        Node n = expr();
        skip();
        if (i != src.size())
            fault(QStringLiteral("sobra \"%1\"").arg(src.mid(i)), whole);
        return n;
    }

private:
    void skip()
    {
        while (i < src.size() && src[i].isSpace())
            ++i;
    }
    // Enters with the cursor on the opening quote and leaves it after the closing one. A doubled
    // quote stands for one, so 'it''s' gives it's; the other kind of quote is plain text.
    QString quoted(QChar q)
    {
        QString r;
        ++i;
        for (;;) {
            if (i >= src.size())
                fault(QStringLiteral("falta una comilla de cierre"), whole);
            if (src[i] == q) {
                if (i + 1 < src.size() && src[i + 1] == q) {
                    r += q;
                    i += 2;
                    continue;
                }
                ++i;
                return r;
            }
            r += src[i++];
        }
    }
    QString name()
    {
        const qsizetype start = i;
        while (i < src.size() && isNameChar(src[i]))
            ++i;
        return src.mid(start, i - start);
    }
    Node expr()
    {
        skip();
        if (i >= src.size())
            fault(QStringLiteral("falta una expresión"), whole);
        const QChar c = src[i];
        Node n;
        if (c == u'\'' || c == u'"') {
            n.value = quoted(c);
            return n;
        }
        // A sign starts a number only when a digit follows it. Otherwise it falls through to
        // name(), which reads nothing, and the character is reported as unexpected.
        if (c.isDigit() || ((c == u'-' || c == u'+') && i + 1 < src.size() && src[i + 1].isDigit())) {
            const qsizetype start = i;
            ++i;
            while (i < src.size() && (src[i].isDigit() || src[i] == u'.'))
                ++i;
            const QString t = src.mid(start, i - start);
            bool ok = false;
            // A point decides the type: "1.5" becomes a double and "15" stays a 64-bit integer.
            // The scan takes any number of points, so "1.2.3" is read whole and rejected by the
            // conversion, as is an integer too large for 64 bits.
            if (t.contains(u'.'))
                n.value = t.toDouble(&ok);
            else
                n.value = t.toLongLong(&ok);
            if (!ok)
                fault(QStringLiteral("número mal escrito \"%1\"").arg(t), whole);
            return n;
        }
        const QString id = name();
        if (id.isEmpty())
            fault(QStringLiteral("no se espera \"%1\"").arg(c), whole);
        skip();
        if (i < src.size() && src[i] == u'(') {
            ++i;
            n.kind = Node::Call;
            n.name = id;
            skip();
            // The empty list needs its own test because expr() faults on a closing parenthesis;
            // for the same reason "F(1,)" is a fault.
            if (i < src.size() && src[i] == u')') {
                ++i;
                return n;
            }
            for (;;) {
                n.args.push_back(expr());
                skip();
                if (i < src.size() && src[i] == u',') {
                    ++i;
                    continue;
                }
                if (i < src.size() && src[i] == u')') {
                    ++i;
                    return n;
                }
                fault(QStringLiteral("falta un paréntesis de cierre"), whole);
            }
        }
        if (i < src.size() && src[i] == u'.') {
            ++i;
            skip();
            n.kind = Node::Qualified;
            n.name = id;
            // Quotes let a field name hold spaces and other characters that name() would stop at.
            n.field = (i < src.size() && src[i] == u'"') ? quoted(u'"') : name();
            if (n.field.isEmpty())
                fault(QStringLiteral("falta el campo de \"%1\"").arg(id), whole);
            return n;
        }
        n.builtin = builtinOf(id.toUpper());
        n.kind = n.builtin != Builtin::None ? Node::System : Node::Name;
        n.name = id;
        return n;
    }

    const QString& src;
    const QString& whole;
    qsizetype i = 0;
};

} // namespace

QVariant FieldValue(const db::TField& f)
{
    // The record's value read once (memos decoded): null, an empty blob or
    // an empty memo is "".
    const QVariant v = f.AsVariant();
    if (!v.isValid() || v.isNull())
        return QString();
    // The declared type of the field, not the type of the variant, chooses how the value is passed
    // on.
    switch (f.DataType()) {
    case db::ftBlob:
    case db::ftGraphic:
    case db::ftTypedBinary:
    case db::ftBytes:
    case db::ftVarBytes: {
        QByteArray bytes = v.toByteArray();
        if (bytes.isEmpty() && f.IsBlob())
            return QString();
        return bytes;
    }
    // Text fields must come out as strings: FormatValue leaves strings alone, while a number would
    // go through the view's number format.
    case db::ftString:
    case db::ftWideString:
    case db::ftFixedChar:
    case db::ftFixedWideChar:
    case db::ftMemo:
    case db::ftWideMemo:
    case db::ftFmtMemo:
        if (v.typeId() == QMetaType::QString) {
            // Looks at the string inside the variant without copying it, which matters for long
            // memos. The cast is valid only because typeId() has just been checked.
            if (f.IsBlob() && static_cast<const QString*>(v.constData())->isEmpty())
                return QString();
            return v;
        }
        return v.toString();
    default:
        return v;
    }
}

namespace {

// Computes a tree, calling itself for function arguments. The text is carried along only for the
// messages.
QVariant evaluate(const Node& n, const TExprScope& scope, const QString& text)
{
    switch (n.kind) {
    case Node::Literal:
        return n.value;
    case Node::System:
        switch (n.builtin) {
        case Builtin::Page:
            return scope.PageNo;
        case Builtin::TotalPages:
            return scope.TotalPages;
        case Builtin::Date:
            return scope.Now.date();
        case Builtin::Time:
            return scope.Now.time();
        case Builtin::Line:
            return scope.LineNo;
        case Builtin::None:
            break;
        }
        return {};
    // The first match wins: a field of the band hides a variable of the same name, and a variable
    // hides a field of the report's other datasets. Closed datasets are passed over without a
    // fault.
    case Node::Name: {
        for (db::TDataSet* ds : scope.DataSets)
            if (ds && ds->Active())
                if (const db::TField* f = ds->FindField(n.name))
                    return FieldValue(*f);
        if (scope.Report) {
            if (scope.Report->Variables().Contains(n.name))
                return scope.Report->Variables().Value(n.name);
            for (const auto& named : scope.Report->DataSets())
                if (named.second && named.second->Active())
                    if (const db::TField* f = named.second->FindField(n.name))
                        return FieldValue(*f);
            // A bare name can call a function, with no arguments. It comes last, so a field or
            // variable of that name prevents the call.
            if (const TUserFunction* fn = scope.Report->FindFunction(n.name))
                return (*fn)({});
        }
        fault(QStringLiteral("no se conoce \"%1\"").arg(n.name), text);
    }
    // Only the report is asked for the dataset; those listed in the scope are not searched. Unlike
    // a bare name, a closed dataset is a fault here, since the layout names it outright.
    case Node::Qualified: {
        db::TDataSet* ds = scope.Report ? scope.Report->FindDataSet(n.name) : nullptr;
        if (!ds)
            fault(QStringLiteral("no se conoce el conjunto de datos \"%1\"").arg(n.name), text);
        if (!ds->Active())
            fault(QStringLiteral("el conjunto de datos \"%1\" está cerrado").arg(n.name), text);
        const db::TField* f = ds->FindField(n.field);
        if (!f)
            fault(QStringLiteral("no se conoce el campo \"%1.%2\"").arg(n.name, n.field), text);
        return FieldValue(*f);
    }
    case Node::Call: {
        // The function is looked up before its arguments are evaluated, so an unknown name faults
        // before any nested call runs.
        const TUserFunction* fn = scope.Report ? scope.Report->FindFunction(n.name) : nullptr;
        if (!fn)
            fault(QStringLiteral("no se conoce la función \"%1\"").arg(n.name), text);
        QVariantList args;
        args.reserve(qsizetype(n.args.size()));
        for (const Node& a : n.args)
            args.append(evaluate(a, scope, text));
        return (*fn)(args);
    }
    }
    return {};
}

// --- Number formats ------------------------------------------------------------

QStringList splitSections(const QString& format)
{
    // Gives one to three parts, so the first can be taken without a test. Semicolons inside quotes
    // do not split, and the quotes stay in the parts for parseSection to remove. After two splits
    // a semicolon is ordinary text: "0;-0;z;x" ends with the section "z;x".
    QStringList parts;
    QString cur;
    QChar quote;
    for (const QChar c : format) {
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
            cur += c;
        } else if (c == u'\'' || c == u'"') {
            quote = c;
            cur += c;
        } else if (c == u';' && parts.size() < 2) {
            parts << cur;
            cur.clear();
        } else {
            cur += c;
        }
    }
    parts << cur;
    return parts;
}

// A format section taken apart. For "#,##0.0#": minInt 1, group and point set, minDec 1, maxDec 2.
// minDec never exceeds maxDec.
struct Section {
    QString prefix, suffix;
    bool digits = false;   // any placeholder
    int minInt = 0;
    bool group = false;
    bool point = false;
    int minDec = 0, maxDec = 0;
};

Section parseSection(const QString& s)
{
    // Literal text goes to the prefix until the first placeholder and to pending after it. For
    // 0.00 "kg" the space and the quoted letters are still pending at the end and become the
    // suffix " kg".
    Section r;
    QString pending;   // literals after a placeholder: the suffix unless more digits follow
    QChar quote;
    for (qsizetype i = 0; i < s.size(); ++i) {
        const QChar c = s[i];
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
            else
                (r.digits ? pending : r.prefix) += c;
            continue;
        }
        if (c == u'\'' || c == u'"') {
            quote = c;
            continue;
        }
        // Lets a format open with its decimal point, as ".00" does, while the point in "Nr. 0" has
        // a space after it and stays literal.
        const bool nextIsDigit = i + 1 < s.size() && (s[i + 1] == u'0' || s[i + 1] == u'#');
        if (c == u'0' || c == u'#') {
            if (r.point) {
                ++r.maxDec;
                // A 0 makes the decimals before it compulsory too: "0.#0" gives minDec 2.
                if (c == u'0')
                    r.minDec = r.maxDec;
            } else if (c == u'0') {
                ++r.minInt;
            }
        } else if (c == u'.' && !r.point && (r.digits || nextIsDigit)) {
            r.point = true;
        } else if (c == u',' && r.digits && !r.point) {
            // Only a comma after a placeholder and before the decimal point asks for grouping;
            // elsewhere it is literal text.
            r.group = true;
        } else {
            (r.digits ? pending : r.prefix) += c;
            continue;
        }
        r.digits = true;
        pending.clear();
    }
    r.suffix = pending;
    return r;
}

QString groupDigits(const QString& digits)
{
    // Puts a point wherever the digits left are a multiple of three: "1234567" gives "1.234.567".
    // The input must be bare digits, without sign or decimals.
    QString r;
    const qsizetype n = digits.size();
    for (qsizetype k = 0; k < n; ++k) {
        if (k > 0 && (n - k) % 3 == 0)
            r += u'.';
        r += digits[k];
    }
    return r;
}

// |value| in the section's digits; sets zero when every digit printed is 0.
QString digitsOf(const Section& s, double magnitude, bool& zero)
{
    // Rounded as the boxes show the figure.
    QString t = General::Float_FormatNumber(static_cast<long double>(magnitude), General::kCifrasMostradas, s.maxDec,
                                            false);
    if (t.contains(u'E')) {   // beyond its significant digits: the general form
        zero = false;
        return t;
    }
    QString intPart = t, decPart;
    const qsizetype comma = t.indexOf(u',');
    if (comma >= 0) {
        intPart = t.left(comma);
        decPart = t.mid(comma + 1);
    }
    // Judged on the rounded digits, not on the value: 0.004 rounded to "0,00" counts as zero, and
    // FormatNumber relies on this for the sign and the third section.
    zero = intPart.count(u'0') == intPart.size() && decPart.count(u'0') == decPart.size();
    while (decPart.size() > s.minDec && decPart.endsWith(u'0'))
        decPart.chop(1);
    // A lone 0 is dropped first and put back only if the format asks for it: 0.5 prints as ",50"
    // with "#.00" and as "0,50" with "0.00".
    if (intPart == u"0")
        intPart.clear();
    if (intPart.size() < s.minInt)
        intPart.prepend(QString(s.minInt - intPart.size(), u'0'));
    // Must follow the padding so that the added zeros are grouped as well: 7 with "0,000" becomes
    // "0007" and then "0.007".
    if (s.group)
        intPart = groupDigits(intPart);
    return decPart.isEmpty() ? intPart : intPart + u',' + decPart;
}

QString applySection(const Section& s, double magnitude, bool& zero)
{
    // This value stands only for a section without placeholders, which prints just its literals;
    // otherwise digitsOf replaces it.
    zero = magnitude == 0;
    if (!s.digits)
        return s.prefix + s.suffix;
    return s.prefix + digitsOf(s, magnitude, zero) + s.suffix;
}

QString pad2(int v)
{
    return QStringLiteral("%1").arg(v, 2, 10, QLatin1Char('0'));
}

} // namespace

// --- Templates -------------------------------------------------------------------

struct TTextTemplate::Impl {
    // A part is an expression when expr is set, and literal text otherwise.
    struct Part {
        QString literal;
        std::unique_ptr<Node> expr;
        QString source;
    };
    QString text;
    std::vector<Part> parts;
    bool literal = true;
    bool usesPage = false;
};

namespace {

bool readsPage(const Node& n)
{
    // Arguments are searched too, so F(PAGE#) counts. What a user function reads by itself cannot
    // be seen from the tree.
    if (n.kind == Node::System && (n.builtin == Builtin::Page || n.builtin == Builtin::TotalPages))
        return true;
    for (const Node& a : n.args)
        if (readsPage(a))
            return true;
    return false;
}

// A call, or a name the report would resolve to a function.
bool calls(const Node& n, const TReport& report)
{
    // A bare name counts even if a field or variable would be taken first in evaluate, so true
    // means a call is possible, not certain.
    if (n.kind == Node::Call || (n.kind == Node::Name && report.FindFunction(n.name)))
        return true;
    for (const Node& a : n.args)
        if (calls(a, report))
            return true;
    return false;
}

} // namespace

// "Pág. [PAGE#] de [TOTALPAGES]" becomes four parts: text, expression, text, expression. Throws if
// a bracket does not parse.
TTextTemplate::TTextTemplate(const QString& text) : d(std::make_unique<Impl>())
{
    d->text = text;
    QString lit;
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n) {
        const QChar c = text[i];
        if (c != u'[') {
            lit += c;
            ++i;
            continue;
        }
        // The closing bracket, quotes inside respected.
        qsizetype j = i + 1;
        QChar quote;
        while (j < n) {
            const QChar k = text[j];
            if (!quote.isNull()) {
                if (k == quote)
                    quote = QChar();
            } else if (k == u'\'' || k == u'"') {
                quote = k;
            } else if (k == u']') {
                break;
            }
            ++j;
        }
        // An unclosed quote hides the bracket as well, so "[it's]" prints as it stands.
        if (j >= n) {   // no closing bracket: the rest is text
            lit += text.mid(i);
            break;
        }
        if (!lit.isEmpty()) {
            d->parts.push_back({lit, nullptr, {}});
            lit.clear();
        }
        const QString source = text.mid(i + 1, j - i - 1);
        // Empty brackets reach the parser as an empty source and fault.
        d->parts.push_back({{}, std::make_unique<Node>(ExprParser(source, text).parse()), source});
        d->literal = false;
        d->usesPage = d->usesPage || readsPage(*d->parts.back().expr);
        i = j + 1;
    }
    if (!lit.isEmpty())
        d->parts.push_back({lit, nullptr, {}});
}

// Defaulted here because Impl is complete only in this file. A moved-from template holds no Impl
// and may only be assigned to or destroyed.
TTextTemplate::~TTextTemplate() = default;
TTextTemplate::TTextTemplate(TTextTemplate&&) noexcept = default;
TTextTemplate& TTextTemplate::operator=(TTextTemplate&&) noexcept = default;

bool TTextTemplate::IsLiteral() const
{
    return d->literal;
}

bool TTextTemplate::UsesPage() const
{
    return d->usesPage;
}

bool TTextTemplate::MayCallFunctions(const TReport& report) const
{
    for (const Impl::Part& p : d->parts)
        if (p.expr && calls(*p.expr, report))
            return true;
    return false;
}

// The one display format is applied to every expression of the text; literal parts and string
// values do not pass through it.
QString TTextTemplate::Expand(const TExprScope& scope, const QString& displayFormat) const
{
    if (d->literal)
        return d->text;
    QString r;
    for (const auto& p : d->parts) {
        if (p.expr)
            r += FormatValue(evaluate(*p.expr, scope, d->text), displayFormat);
        else
            r += p.literal;
    }
    return r;
}

QVariant TTextTemplate::Value(const TExprScope& scope) const
{
    // "[QTY]" alone keeps the type of its value, but one character outside the brackets, even a
    // space, makes the result a string.
    if (d->parts.size() == 1 && d->parts.front().expr)
        return evaluate(*d->parts.front().expr, scope, d->text);
    return Expand(scope, QString());
}

QString ExpandText(const QString& text, const TExprScope& scope, const QString& displayFormat)
{
    // Parses on each call; a text printed many times is better kept as a TTextTemplate.
    return TTextTemplate(text).Expand(scope, displayFormat);
}

// --- Formats -------------------------------------------------------------------------

QString FormatNumber(const QString& format, double value)
{
    if (format.isEmpty() || !std::isfinite(value))
        return General::Float_FormatGeneral(static_cast<long double>(value));
    const QStringList sections = splitSections(format);
    const bool negative = value < 0;
    // A second section of its own writes the sign itself: -5 with "0;(0)" gives "(5)". When it is
    // missing or empty, the first section is used and the minus is added below.
    const bool ownNegative = negative && sections.size() >= 2 && !sections[1].isEmpty();
    const Section s = parseSection(sections[ownNegative ? 1 : 0]);
    bool zero = false;
    QString text = applySection(s, std::fabs(value), zero);
    // Values that merely round to zero also take the third section: 0.001 with "0.00;;'-'" prints
    // "-".
    if (zero && sections.size() >= 3 && !sections[2].isEmpty()) {
        bool z = false;
        return applySection(parseSection(sections[2]), 0, z);
    }
    // No minus before a figure shown as zero: -0.001 with "0.00" prints "0,00". The sign goes
    // before the prefix, so -5 with "€ 0" gives "-€ 5".
    if (negative && !ownNegative && !zero)
        text.prepend(u'-');
    return text;
}

QString FormatDateTime(const QString& format, const QDateTime& value)
{
    if (!value.isValid())
        return {};
    const QDate date = value.date();
    const QTime time = value.time();
    QString r;
    // Makes an m after the hours mean minutes: "hh:mm" shows minutes, "dd/mm" the month.
    // Separators and quoted texts leave the flag alone; every code other than h clears it.
    bool lastWasHour = false;
    qsizetype i = 0;
    const qsizetype n = format.size();
    // Length of the run of one letter from i, in either case; the caller moves i on.
    auto run = [&](QChar c) {
        qsizetype k = i;
        while (k < n && format[k].toLower() == c)
            ++k;
        return k - i;
    };
    while (i < n) {
        const QChar c = format[i];
        const QChar lc = c.toLower();
        if (c == u'\'' || c == u'"') {
            // A quote that is never closed takes the rest of the format as text.
            const qsizetype end = format.indexOf(c, i + 1);
            r += format.mid(i + 1, (end < 0 ? n : end) - i - 1);
            i = end < 0 ? n : end + 1;
            continue;
        }
        const qsizetype len = run(lc);
        if (lc == u'y') {
            // Three or more letters give the four-digit year, fewer give its last two digits.
            r += len >= 3 ? QStringLiteral("%1").arg(date.year(), 4, 10, QLatin1Char('0')) : pad2(date.year() % 100);
        } else if (lc == u'd') {
            r += len >= 2 ? pad2(date.day()) : QString::number(date.day());
        } else if (lc == u'm') {
            const int v = lastWasHour ? time.minute() : date.month();
            r += len >= 2 ? pad2(v) : QString::number(v);
        } else if (lc == u'h') {
            r += len >= 2 ? pad2(time.hour()) : QString::number(time.hour());
            lastWasHour = true;
            i += len;
            continue;
        } else if (lc == u'n') {
            r += len >= 2 ? pad2(time.minute()) : QString::number(time.minute());
        } else if (lc == u's') {
            r += len >= 2 ? pad2(time.second()) : QString::number(time.second());
        } else {
            r += c;
            i += 1;
            continue;
        }
        lastWasHour = false;
        i += len;
    }
    return r;
}

// The type held in the variant picks the form; strings come back unchanged whatever the format.
QString FormatValue(const QVariant& value, const QString& format)
{
    switch (value.typeId()) {
    case QMetaType::UnknownType:
        return {};
    case QMetaType::QString:
        return value.toString();
    case QMetaType::Double:
    case QMetaType::Float:
        return FormatNumber(format, value.toDouble());
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
        // Without a format integers keep all their digits. With one they pass through a double,
        // which is exact only up to 2^53.
        if (!format.isEmpty())
            return FormatNumber(format, value.toDouble());
        return value.toString();
    case QMetaType::Bool:
        return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case QMetaType::QDate:
        return FormatDateTime(format.isEmpty() ? QStringLiteral("dd/mm/yyyy") : format,
                              QDateTime(value.toDate(), QTime(0, 0)));
    // FormatDateTime prints nothing for an invalid value, so the time is given a valid date to
    // travel with.
    case QMetaType::QTime:
        return FormatDateTime(format.isEmpty() ? QStringLiteral("hh:nn:ss") : format,
                              QDateTime(QDate(2000, 1, 1), value.toTime()));
    case QMetaType::QDateTime: {
        const QDateTime dt = value.toDateTime();
        if (!format.isEmpty())
            return FormatDateTime(format, dt);
        // Without a format, a moment at exactly midnight is shown as a date alone.
        return FormatDateTime(dt.time() == QTime(0, 0) ? QStringLiteral("dd/mm/yyyy")
                                                        : QStringLiteral("dd/mm/yyyy hh:nn:ss"),
                              dt);
    }
    // Bytes have no text form, so a blob in a text prints as nothing.
    case QMetaType::QByteArray:
        return {};
    default:
        return value.toString();
    }
}

} // namespace report
