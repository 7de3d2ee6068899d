/*
 * Turns the text of an expression over record fields into a tree of typed nodes, then evaluates
 * that tree against one record after another. Parser reads the text one token ahead, with a method
 * per level of precedence, and refuses mismatched types as it builds each node. eval() relies on
 * those checks: it walks the tree and reads the member of a Value that the node's type fills.
 * appendChars() is a shorter way to the text of character expressions, straight into the caller's
 * buffer, and has to give the same bytes as eval(). A Query is an expression whose result must be
 * logical.
 */
#include "platform/xbase/QueryExpr.h"

#include "platform/base/Cp1252.h"
#include "platform/base/Exceptions.h"
#include "platform/xbase/Collation.h"
#include "platform/xbase/FieldDecoder.h"
#include "platform/xbase/RecordView.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace xbase {

using Type = Expression::Type;
using Value = Expression::Value;

namespace {

// What a node does; eval() switches on it. Unary plus has no value here because the parser checks
// its operand and drops it, and TRIM and RTRIM share Rtrim.
enum class Op {
    Field, Literal,
    Add, Sub, Mul, Div, Neg,
    And, Or, Not,
    Eq, ExactEq, Ne, Lt, Le, Gt, Ge, Contains,
    Upper, Str, Dtos, Empty, Padr, Padl, Chr, Rtrim, Ltrim, Alltrim, Left, Right, Substr, Val,
    Deleted,
};

// The parser checks a call's argument count against minArgs and maxArgs, so eval() may index the
// required arguments directly and has to test args.size() for the optional ones.
struct FunctionInfo {
    const char* name;
    Op op;
    int minArgs;
    int maxArgs;
};

// Functions understood, with their argument counts.
constexpr FunctionInfo kFunctions[] = {
    {"UPPER", Op::Upper, 1, 1},    {"STR", Op::Str, 1, 3},       {"DTOS", Op::Dtos, 1, 1},
    {"EMPTY", Op::Empty, 1, 1},    {"PADR", Op::Padr, 2, 3},     {"PADL", Op::Padl, 2, 3},
    {"CHR", Op::Chr, 1, 1},        {"TRIM", Op::Rtrim, 1, 1},    {"RTRIM", Op::Rtrim, 1, 1},
    {"LTRIM", Op::Ltrim, 1, 1},    {"ALLTRIM", Op::Alltrim, 1, 1}, {"LEFT", Op::Left, 2, 2},
    {"RIGHT", Op::Right, 2, 2},    {"SUBSTR", Op::Substr, 2, 3}, {"VAL", Op::Val, 1, 1},
    {"DELETED", Op::Deleted, 0, 0},
};

QString typeName(Type t)
{
    switch (t) {
    case Type::Char: return QStringLiteral("texto");
    case Type::Numeric: return QStringLiteral("número");
    case Type::Date: return QStringLiteral("fecha");
    case Type::Logical: return QStringLiteral("lógico");
    }
    return {};
}

// Plain decimals (blanks anywhere, a sign, digits, one '.' or ','): with at
// most 15 digits the mantissa and the power of ten are exact doubles, so one
// division gives the correctly rounded value, as strtod does.
bool fieldNumberFast(const char* text, int width, double& out)
{
    // At most 15 digits are accepted, so decimals is at most 15 and the index used below stays
    // inside these 16 entries.
    static const double kPow10[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    quint64 m = 0;
    int digits = 0, decimals = -1;
    bool negative = false, signSeen = false;
    for (int i = 0; i < width; ++i) {
        const char c = text[i];
        if (c == ' ')
            continue;
        if (c >= '0' && c <= '9') {
            // Leading zeros count as digits too, so a zero-filled field of more than 15 digits
            // takes the slow way even when its value is small.
            if (++digits > 15)
                return false;
            m = m * 10 + quint64(c - '0');
            if (decimals >= 0)
                ++decimals;
        } else if ((c == '.' || c == ',') && decimals < 0) {
            decimals = 0;
        } else if (c == '-' && !signSeen && digits == 0 && decimals < 0) {
            negative = true;
        } else {
            return false;
        }
        // Set by the first non-blank character of whatever kind, so a minus is accepted just in
        // front of everything else: "1-" is left to the slow way.
        signSeen = true;
    }
    if (digits == 0)
        return false;
    // For "-12,50" m is 1250 and decimals is 2, which gives 1250 / 100 = 12.5, then -12.5. A
    // separator with no digits after it leaves decimals at 0 and needs no division.
    const double v = decimals > 0 ? double(m) / kPow10[decimals] : double(m);
    out = negative ? -v : v;
    return true;
}

} // namespace

// Reads the number in a field's text, and never fails: blank or unreadable text gives 0. Common
// texts end in fieldNumberFast(); the rest (a plus sign, an exponent, more digits, stray
// characters) are copied without blanks and given to from_chars, which reads as far as it can, so
// "12A" gives 12.
double fieldTextNumber(const char* text, int width)
{
    double fast;
    if (fieldNumberFast(text, width, fast))
        return fast;
    char buf[64];
    int n = 0;
    for (int i = 0; i < width; ++i) {
        const char c = text[i];
        if (c == ' ')
            continue;
        // Keeps one byte for the terminating zero; characters that do not fit are dropped.
        if (n >= int(sizeof(buf)) - 1)
            break;
        buf[n++] = (c == ',') ? '.' : c;
    }
    buf[n] = 0;
    if (n == 0)
        return 0;
    // from_chars reads the point whatever the process locale (strtod would
    // stop at it under a comma-decimal locale); it takes neither the leading
    // white space strtod skips nor a '+'.
    const char* desde = buf;
    while (*desde && std::isspace(static_cast<unsigned char>(*desde)))
        ++desde;
    // The sign is skipped when no second sign follows. Otherwise "+-5" would be read as -5; left
    // as it is, from_chars refuses it and the result is 0.
    if (*desde == '+' && desde[1] != '-' && desde[1] != '+')
        ++desde;
    double v = 0;
    // Both failures end here: text that is no number, and a value out of the range of a double.
    if (std::from_chars(desde, buf + n, v).ec != std::errc())
        return 0;
    // from_chars accepts the words "inf" and "nan", which must not reach comparisons or strOf() as
    // numbers.
    return std::isfinite(v) ? v : 0;
}

namespace {

double fieldNumber(const QByteArray& raw)
{
    return fieldTextNumber(raw.constData(), int(raw.size()));
}

// Gives exactly 8 bytes whatever comes in: the digits as they are, or 8 blanks when the size is
// wrong or a byte is no digit. compareValues() depends on that length. Month and day are not
// checked.
QByteArray normaliseDate(const QByteArray& raw)
{
    if (raw.size() != 8)
        return QByteArray(8, ' ');
    for (char c : raw)
        if (c < '0' || c > '9')
            return QByteArray(8, ' ');
    return raw;
}

// An empty text counts as blank, and so does one made of zero bytes, tabs or line ends.
bool isBlank(const QByteArray& s)
{
    for (char c : s)
        if (c != ' ' && c != '\t' && c != '\r' && c != '\n' && c != '\0')
            return false;
    return true;
}

// The text STR gives: right-aligned in width bytes, or width asterisks when the number does not
// fit, so the length is always width. For example 12345 in 3 places gives "***".
QByteArray strOf(double n, int width, int decimals)
{
    if (width <= 0 || width > 255)
        width = 10;
    if (decimals < 0)
        decimals = 0;
    if (decimals > 15)
        decimals = 15;
    // Round half away from zero at the requested decimals.
    const double scale = std::pow(10.0, decimals);
    // 0.125 at two decimals becomes 12.5, then 13, then 0.13. Left to printf, the exact tie would
    // go to the even digit and give 0.12.
    double r = std::round(n * scale) / scale;
    if (r == 0)
        r = 0; // no "-0"
    char buf[400];
    // The greatest double has 309 digits before the point; with 15 decimals, the point and a sign
    // the text still fits buf.
    const int len = std::snprintf(buf, sizeof buf, "%*.*f", width, decimals, r);
    if (len < 0 || len > width)
        return QByteArray(width, '*');
    return QByteArray(buf, len);
}

// Text comparison with exact off: the left text is cut to the right one's length.
int compareText(const QByteArray& l, const QByteArray& r)
{
    return Collation::compare(l.size() > r.size() ? l.left(r.size()) : l, r);
}

} // namespace

// One operation of the tree. Fields use field, offset and width; literals use literal; the other
// operations keep their operands in args, in source order, and own them. type is settled while
// parsing and is the type of the Value that eval() gives.
struct Expression::Node {
    Op op = Op::Literal;
    Type type = Type::Char;
    int field = -1;
    char fieldType = 'C';
    int offset = 0;   // of the field in the record buffer
    int width = 0;
    Value literal;
    std::vector<std::unique_ptr<Node>> args;
};

namespace {

// A recursive-descent parser used for one text. Each parse method starts with tok_ on the first
// token of its part and leaves it on the first token after it. From loosest to tightest the levels
// are OR, AND, NOT, comparison, + and -, * and /, sign, primary.
class Parser {
public:
    Parser(const QString& text, const RecordView& layout)
        : text_(text), layout_(layout)
    {
        bool ok = true;
        // Scanned as single bytes, so positions and lengths are in bytes and string literals are
        // held in the form that field bytes are compared with. text_ keeps the original for
        // messages.
        src_ = talvex::Cp1252::encode(text, &ok);
        (void)ok;
    }

    // The first next() loads the token that the parse methods expect to find. Whatever is left at
    // the end is an error, which is also how a chained comparison such as A = B = C is refused:
    // parseRelation() takes one operator.
    std::unique_ptr<Expression::Node> parseAll()
    {
        next();
        auto n = parseOr();
        if (tok_.kind != Tok::End)
            fail(QStringLiteral("sobra \"%1\"").arg(tokText()));
        return n;
    }

private:
    enum class Tok { End, Ident, Number, String, Logical, LParen, RParen, Comma, Op, And, Or, Not };
    // text is filled for each kind except End and serves messages as well; number has a meaning
    // for Number alone, and logical for Logical alone.
    struct Token {
        Tok kind = Tok::End;
        QByteArray text;
        double number = 0;
        bool logical = false;
        int pos = 0;
    };

    [[noreturn]] void fail(const QString& detail) const
    {
        throw talvex::EMessageAbort(
            QStringLiteral("Expresión incorrecta \"%1\": %2").arg(text_, detail));
    }

    QString tokText() const { return talvex::Cp1252::decode(tok_.text); }

    // Moves tok_ to the next token. The order of the tests matters: a point followed by a digit is
    // a number before it can open a word such as .AND., and operators are tried after both. At the
    // end of the text tok_ stays End however often this is called.
    void next()
    {
        const qsizetype n = src_.size();
        while (pos_ < n && (src_[pos_] == ' ' || src_[pos_] == '\t' || src_[pos_] == '\r'
                            || src_[pos_] == '\n'))
            ++pos_;
        tok_ = Token{};
        tok_.pos = int(pos_);
        if (pos_ >= n)
            return;
        const char c = src_[pos_];
        auto isAlpha = [](char ch) {
            return (ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z') || ch == '_';
        };
        auto isDigit = [](char ch) { return ch >= '0' && ch <= '9'; };
        if (isAlpha(c)) {
            qsizetype e = pos_;
            while (e < n && (isAlpha(src_[e]) || isDigit(src_[e])))
                ++e;
            tok_.kind = Tok::Ident;
            // Names are folded to upper case here, so functions are matched in any case against
            // the upper-case table.
            tok_.text = src_.mid(pos_, e - pos_).toUpper();
            pos_ = e;
            // FIELD->NAME: the alias is dropped.
            if (pos_ + 1 < n && src_[pos_] == '-' && src_[pos_ + 1] == '>') {
                if (tok_.text != "FIELD")
                    fail(QStringLiteral("alias no admitido \"%1\"").arg(tokText()));
                pos_ += 2;
                // Replaces tok_ with the name after the arrow, so the rest of the parser sees
                // FIELD->NAME and NAME alike.
                next();
                if (tok_.kind != Tok::Ident)
                    fail(QStringLiteral("falta el nombre del campo"));
            }
            return;
        }
        if (isDigit(c) || (c == '.' && pos_ + 1 < n && isDigit(src_[pos_ + 1]))) {
            qsizetype e = pos_;
            while (e < n && (isDigit(src_[e]) || src_[e] == '.'))
                ++e;
            tok_.kind = Tok::Number;
            tok_.text = src_.mid(pos_, e - pos_);
            bool ok = false;
            tok_.number = tok_.text.toDouble(&ok);
            if (!ok)
                fail(QStringLiteral("número incorrecto \"%1\"").arg(tokText()));
            pos_ = e;
            return;
        }
        if (c == '"' || c == '\'') {
            // There is no escape character: the text runs to the next quote of the same kind, so a
            // text holding one kind of quote has to be written between the other.
            const qsizetype e = src_.indexOf(c, pos_ + 1);
            if (e < 0)
                fail(QStringLiteral("falta cerrar un texto"));
            tok_.kind = Tok::String;
            tok_.text = src_.mid(pos_ + 1, e - pos_ - 1);
            pos_ = e + 1;
            return;
        }
        if (c == '.') {
            // The word must stand directly between its two points, in either case. An unknown word
            // falls through to the error below.
            const qsizetype e = src_.indexOf('.', pos_ + 1);
            if (e > pos_ + 1) {
                const QByteArray word = src_.mid(pos_ + 1, e - pos_ - 1).toUpper();
                Tok kind = Tok::End;
                if (word == "AND")
                    kind = Tok::And;
                else if (word == "OR")
                    kind = Tok::Or;
                else if (word == "NOT")
                    kind = Tok::Not;
                else if (word == "T" || word == "Y" || word == "F" || word == "N") {
                    kind = Tok::Logical;
                    tok_.logical = (word == "T" || word == "Y");
                }
                if (kind != Tok::End) {
                    tok_.kind = kind;
                    tok_.text = src_.mid(pos_, e - pos_ + 1);
                    pos_ = e + 1;
                    return;
                }
            }
            fail(QStringLiteral("carácter inesperado \".\""));
        }
        // Two-character operators stand before the single ones they begin with; otherwise "<="
        // would be read as "<" followed by a stray "=". A lone "!" becomes the same token as .NOT.
        static const char* const ops[] = {"==", "!=", "<>", "<=", ">=", "=", "<", ">", "#",
                                          "$",  "+",  "-",  "*",  "/",  "!"};
        for (const char* op : ops) {
            const qsizetype len = qsizetype(std::strlen(op));
            if (src_.mid(pos_, len) == op) {
                tok_.kind = (std::strcmp(op, "!") == 0) ? Tok::Not : Tok::Op;
                tok_.text = op;
                pos_ += len;
                return;
            }
        }
        if (c == '(' || c == ')' || c == ',') {
            tok_.kind = c == '(' ? Tok::LParen : (c == ')' ? Tok::RParen : Tok::Comma);
            tok_.text = QByteArray(1, c);
            ++pos_;
            return;
        }
        fail(QStringLiteral("carácter inesperado \"%1\"")
                 .arg(talvex::Cp1252::decode(QByteArray(1, c))));
    }

    using NodeP = std::unique_ptr<Expression::Node>;

    // Bounds the nesting of parentheses, calls and negations.
    struct Depth {
        explicit Depth(Parser& p) : p_(p)
        {
            // 64 levels pass and the 65th throws. The destructor does not run after that throw, so
            // depth_ stays raised, but the exception ends the parse and the parser with it.
            if (++p_.depth_ > 64)
                p_.fail(QStringLiteral("demasiado anidada"));
        }
        ~Depth() { --p_.depth_; }
        Parser& p_;
    };
    int depth_ = 0;

    static NodeP make(Op op, Type type)
    {
        auto n = std::make_unique<Expression::Node>();
        n->op = op;
        n->type = type;
        return n;
    }

    // The type checks made while parsing are what allows eval() to read a Value's member without
    // looking at its type.
    void expect(Type got, Type want, const char* what)
    {
        if (got != want)
            fail(QStringLiteral("%1 espera %2 y recibe %3")
                     .arg(QLatin1String(what), typeName(want), typeName(got)));
    }

    // The loop makes the operator left-associative: A .OR. B .OR. C becomes (A .OR. B) .OR. C. The
    // right side is parsed before either type is checked, so a syntax error there is reported
    // ahead of a type error on the left.
    NodeP parseOr()
    {
        NodeP l = parseAnd();
        while (tok_.kind == Tok::Or) {
            next();
            NodeP r = parseAnd();
            expect(l->type, Type::Logical, ".OR.");
            expect(r->type, Type::Logical, ".OR.");
            NodeP n = make(Op::Or, Type::Logical);
            n->args.push_back(std::move(l));
            n->args.push_back(std::move(r));
            l = std::move(n);
        }
        return l;
    }

    NodeP parseAnd()
    {
        NodeP l = parseNot();
        while (tok_.kind == Tok::And) {
            next();
            NodeP r = parseNot();
            expect(l->type, Type::Logical, ".AND.");
            expect(r->type, Type::Logical, ".AND.");
            NodeP n = make(Op::And, Type::Logical);
            n->args.push_back(std::move(l));
            n->args.push_back(std::move(r));
            l = std::move(n);
        }
        return l;
    }

    // Binds looser than a comparison: ! A = B is read as !(A = B). For the same reason a negation
    // cannot be the right side of a comparison unless it is in parentheses.
    NodeP parseNot()
    {
        if (tok_.kind == Tok::Not) {
            next();
            const Depth guard(*this);
            NodeP a = parseNot();
            expect(a->type, Type::Logical, "!");
            NodeP n = make(Op::Not, Type::Logical);
            n->args.push_back(std::move(a));
            return n;
        }
        return parseRelation();
    }

    // Takes at most one comparison, and both sides must have the same type; nothing is converted.
    // A lone operand is returned as it is, with its own type.
    NodeP parseRelation()
    {
        NodeP l = parseAdditive();
        if (tok_.kind != Tok::Op)
            return l;
        // A copy, because next() overwrites tok_ before the operator is used.
        const QByteArray o = tok_.text;
        Op op;
        if (o == "=") op = Op::Eq;
        else if (o == "==") op = Op::ExactEq;
        else if (o == "!=" || o == "<>" || o == "#") op = Op::Ne;
        else if (o == "<") op = Op::Lt;
        else if (o == "<=") op = Op::Le;
        else if (o == ">") op = Op::Gt;
        else if (o == ">=") op = Op::Ge;
        else if (o == "$") op = Op::Contains;
        else return l;
        next();
        NodeP r = parseAdditive();
        if (l->type != r->type)
            fail(QStringLiteral("no se puede comparar %1 con %2")
                     .arg(typeName(l->type), typeName(r->type)));
        if (op == Op::Contains && l->type != Type::Char)
            fail(QStringLiteral("$ espera textos"));
        NodeP n = make(op, Type::Logical);
        n->args.push_back(std::move(l));
        n->args.push_back(std::move(r));
        return n;
    }

    // Numbers take both operators, texts take "+" alone (joining them), and dates and logicals
    // take neither. The result has the type of the operands.
    NodeP parseAdditive()
    {
        NodeP l = parseMultiplicative();
        while (tok_.kind == Tok::Op && (tok_.text == "+" || tok_.text == "-")) {
            const bool plus = tok_.text == "+";
            next();
            NodeP r = parseMultiplicative();
            if (l->type != r->type || (l->type != Type::Numeric && (l->type != Type::Char || !plus)))
                fail(QStringLiteral("no se puede operar %1 %2 %3")
                         .arg(typeName(l->type), plus ? "+" : "-", typeName(r->type)));
            NodeP n = make(plus ? Op::Add : Op::Sub, l->type);
            n->args.push_back(std::move(l));
            n->args.push_back(std::move(r));
            l = std::move(n);
        }
        return l;
    }

    NodeP parseMultiplicative()
    {
        NodeP l = parseUnary();
        while (tok_.kind == Tok::Op && (tok_.text == "*" || tok_.text == "/")) {
            const bool mul = tok_.text == "*";
            next();
            NodeP r = parseUnary();
            expect(l->type, Type::Numeric, mul ? "*" : "/");
            expect(r->type, Type::Numeric, mul ? "*" : "/");
            NodeP n = make(mul ? Op::Mul : Op::Div, Type::Numeric);
            n->args.push_back(std::move(l));
            n->args.push_back(std::move(r));
            l = std::move(n);
        }
        return l;
    }

    // A sign binds tighter than * and /, so -2*3 is (-2)*3. Signs may follow one another, each one
    // handled by a further call.
    NodeP parseUnary()
    {
        if (tok_.kind == Tok::Op && (tok_.text == "-" || tok_.text == "+")) {
            const bool neg = tok_.text == "-";
            next();
            NodeP a = parseUnary();
            expect(a->type, Type::Numeric, neg ? "-" : "+");
            if (!neg)
                return a;
            NodeP n = make(Op::Neg, Type::Numeric);
            n->args.push_back(std::move(a));
            return n;
        }
        return parsePrimary();
    }

    // Ends the recursion or restarts it inside parentheses. fail() does not return, so no case
    // runs on into the next.
    NodeP parsePrimary()
    {
        switch (tok_.kind) {
        case Tok::LParen: {
            next();
            const Depth guard(*this);
            NodeP n = parseOr();
            if (tok_.kind != Tok::RParen)
                fail(QStringLiteral("falta \")\""));
            next();
            return n;
        }
        case Tok::Number: {
            NodeP n = make(Op::Literal, Type::Numeric);
            n->literal.type = Type::Numeric;
            n->literal.number = tok_.number;
            next();
            return n;
        }
        case Tok::String: {
            NodeP n = make(Op::Literal, Type::Char);
            n->literal.type = Type::Char;
            n->literal.text = tok_.text;
            next();
            return n;
        }
        case Tok::Logical: {
            NodeP n = make(Op::Literal, Type::Logical);
            n->literal.type = Type::Logical;
            n->literal.logical = tok_.logical;
            next();
            return n;
        }
        case Tok::Ident:
            return parseIdent();
        case Tok::End:
            fail(QStringLiteral("expresión incompleta"));
        default:
            fail(QStringLiteral("no se esperaba \"%1\"").arg(tokText()));
        }
    }

    // What follows the name decides: with "(" it is a function, otherwise a field. A field may
    // therefore bear the name of a function.
    NodeP parseIdent()
    {
        const QByteArray name = tok_.text;
        next();
        if (tok_.kind == Tok::LParen) {
            const FunctionInfo* fn = nullptr;
            for (const FunctionInfo& f : kFunctions)
                if (name == f.name)
                    fn = &f;
            if (!fn)
                fail(QStringLiteral("función desconocida \"%1\"").arg(QString::fromLatin1(name)));
            next();
            const Depth guard(*this);
            std::vector<NodeP> args;
            if (tok_.kind != Tok::RParen) {
                for (;;) {
                    // After a comma an argument is required: in STR(A,) parseOr() meets the
                    // closing parenthesis and fails.
                    args.push_back(parseOr());
                    if (tok_.kind == Tok::Comma) {
                        next();
                        continue;
                    }
                    break;
                }
            }
            if (tok_.kind != Tok::RParen)
                fail(QStringLiteral("falta \")\" en %1").arg(QString::fromLatin1(name)));
            next();
            if (int(args.size()) < fn->minArgs || int(args.size()) > fn->maxArgs)
                fail(QStringLiteral("número de argumentos incorrecto en %1")
                         .arg(QString::fromLatin1(name)));
            return makeFunction(*fn, std::move(args));
        }
        const int index = layout_.fieldIndex(QString::fromLatin1(name));
        if (index < 0)
            fail(QStringLiteral("el campo \"%1\" no existe").arg(QString::fromLatin1(name)));
        const FieldInfo& info = layout_.fieldInfo(index);
        Type t;
        switch (info.type) {
        case 'C': t = Type::Char; break;
        case 'N': case 'F': t = Type::Numeric; break;
        case 'D': t = Type::Date; break;
        case 'L': t = Type::Logical; break;
        default:
            fail(QStringLiteral("el campo \"%1\" (tipo %2) no se admite en expresiones")
                     .arg(QString::fromLatin1(name), QString(QChar(info.type))));
        }
        // The offset and width are taken from the layout now, so later reads of a raw buffer need
        // no look-up. The records evaluated must therefore have the layout given to the parser.
        NodeP n = make(Op::Field, t);
        n->field = index;
        n->fieldType = info.type;
        n->offset = info.offset;
        n->width = info.width;
        return n;
    }

    // Checks the argument types and settles the result type, which is text unless a case says
    // otherwise. The count has been checked by parseIdent(); an optional argument that was left
    // out is passed over by argType.
    NodeP makeFunction(const FunctionInfo& fn, std::vector<NodeP> args)
    {
        const char* name = fn.name;
        auto argType = [&](std::size_t i, Type want) {
            if (i < args.size())
                expect(args[i]->type, want, name);
        };
        Type result = Type::Char;
        switch (fn.op) {
        case Op::Upper: case Op::Rtrim: case Op::Ltrim: case Op::Alltrim:
            argType(0, Type::Char);
            break;
        case Op::Str:
            argType(0, Type::Numeric); argType(1, Type::Numeric); argType(2, Type::Numeric);
            break;
        case Op::Dtos:
            argType(0, Type::Date);
            break;
        // The argument may be of any type; eval() chooses the test by the type of the value.
        case Op::Empty:
            result = Type::Logical;
            break;
        case Op::Padr: case Op::Padl:
            argType(0, Type::Char); argType(1, Type::Numeric); argType(2, Type::Char);
            break;
        case Op::Chr:
            argType(0, Type::Numeric);
            break;
        case Op::Left: case Op::Right:
            argType(0, Type::Char); argType(1, Type::Numeric);
            break;
        case Op::Substr:
            argType(0, Type::Char); argType(1, Type::Numeric); argType(2, Type::Numeric);
            break;
        case Op::Val:
            argType(0, Type::Char);
            result = Type::Numeric;
            break;
        case Op::Deleted:
            result = Type::Logical;
            break;
        default:
            break;
        }
        NodeP n = make(fn.op, result);
        n->args = std::move(args);
        return n;
    }

    QString text_;
    const RecordView& layout_;
    QByteArray src_;
    qsizetype pos_ = 0;
    Token tok_;
};

// Cuts the fraction off and keeps the result within lo and hi, so the conversion to int cannot
// overflow. The first test is written negated so that a NaN, which fails every comparison, gives
// lo.
int clampInt(double v, int lo, int hi)
{
    if (!(v >= lo))
        return lo;
    if (v > hi)
        return hi;
    return int(v);
}

Value eval(const Expression::Node& n, const RecordView& rec);

// Reads the text member without a check: the parser has made sure the node gives text.
// evalNumber() and evalLogical() rely on the same.
QByteArray evalText(const Expression::Node& n, const RecordView& rec)
{
    return eval(n, rec).text;
}

double evalNumber(const Expression::Node& n, const RecordView& rec)
{
    return eval(n, rec).number;
}

bool evalLogical(const Expression::Node& n, const RecordView& rec)
{
    return eval(n, rec).logical;
}

Value logicalValue(bool b)
{
    Value v;
    v.type = Type::Logical;
    v.logical = b;
    return v;
}

Value textValue(QByteArray s)
{
    Value v;
    v.type = Type::Char;
    v.text = std::move(s);
    return v;
}

Value numberValue(double d)
{
    Value v;
    v.type = Type::Numeric;
    v.number = d;
    return v;
}

// Negative, zero or positive as l is below, equal to or above r. parseRelation() has ensured that
// both have one type, so looking at l.type is enough.
int compareValues(const Value& l, const Value& r, bool exactText)
{
    switch (l.type) {
    case Type::Char:
        return exactText ? Collation::compare(l.text, r.text) : compareText(l.text, r.text);
    case Type::Date:
        // Date values come from fields alone, through normaliseDate(), so both texts have 8 bytes.
        // In digits of year, month and day byte order is date order, and a blank date comes before
        // every other.
        return std::memcmp(l.text.constData(), r.text.constData(), 8);
    case Type::Numeric:
        return l.number < r.number ? -1 : (l.number > r.number ? 1 : 0);
    case Type::Logical:
        return int(l.logical) - int(r.logical);
    }
    return 0;
}

// Computes a node's value from its operands, recursively. The data never makes it fail by design
// of the cases: bad numbers, dates and logicals have a neutral value, and numeric arguments are
// clamped to the range the operation can use.
Value eval(const Expression::Node& n, const RecordView& rec)
{
    const auto& a = n.args;
    switch (n.op) {
    case Op::Literal:
        return n.literal;
    case Op::Field: {
        const QByteArray raw = rec.rawField(n.field);
        Value v;
        v.type = n.type;
        switch (n.type) {
        case Type::Char: v.text = raw; break;
        case Type::Numeric: v.number = fieldNumber(raw); break;
        case Type::Date: v.text = normaliseDate(raw); break;
        case Type::Logical:
            // An empty field, or a byte that the decoder gives no value for, counts as false.
            v.logical = !raw.isEmpty() && FieldDecoder::logical(raw[0]).value_or(false);
            break;
        }
        return v;
    }
    case Op::Add:
        if (n.type == Type::Char)
            return textValue(evalText(*a[0], rec) + evalText(*a[1], rec));
        return numberValue(evalNumber(*a[0], rec) + evalNumber(*a[1], rec));
    case Op::Sub: return numberValue(evalNumber(*a[0], rec) - evalNumber(*a[1], rec));
    case Op::Mul: return numberValue(evalNumber(*a[0], rec) * evalNumber(*a[1], rec));
    case Op::Div: {
        // The divisor comes first: dividing by zero gives 0, and the dividend is then not
        // evaluated.
        const double d = evalNumber(*a[1], rec);
        return numberValue(d == 0 ? 0 : evalNumber(*a[0], rec) / d);
    }
    case Op::Neg: return numberValue(-evalNumber(*a[0], rec));
    // The C++ operators stop early here and in Or: the right side is not evaluated when the left
    // one settles the result.
    case Op::And: return logicalValue(evalLogical(*a[0], rec) && evalLogical(*a[1], rec));
    case Op::Or: return logicalValue(evalLogical(*a[0], rec) || evalLogical(*a[1], rec));
    case Op::Not: return logicalValue(!evalLogical(*a[0], rec));
    case Op::Eq: case Op::ExactEq: case Op::Ne: case Op::Lt: case Op::Le: case Op::Gt:
    case Op::Ge: {
        const Value l = eval(*a[0], rec);
        const Value r = eval(*a[1], rec);
        // Texts under "==" are compared byte by byte at full length, without the collation or the
        // cut of compareText(). For other types "==" does the same as "=".
        if (n.op == Op::ExactEq && l.type == Type::Char)
            return logicalValue(l.text == r.text);
        // The cut of the left text holds for all the remaining operators: with "ABCD" and "AB",
        // "=" is true while "<>" and ">" are false.
        const int c = compareValues(l, r, false);
        switch (n.op) {
        case Op::Eq: case Op::ExactEq: return logicalValue(c == 0);
        case Op::Ne: return logicalValue(c != 0);
        case Op::Lt: return logicalValue(c < 0);
        case Op::Le: return logicalValue(c <= 0);
        case Op::Gt: return logicalValue(c > 0);
        default: return logicalValue(c >= 0);
        }
    }
    case Op::Contains:
        // Looks for the left text inside the right one, by bytes and not by collation, so case
        // matters. An empty left text is found in every text.
        return logicalValue(evalText(*a[1], rec).contains(evalText(*a[0], rec)));
    case Op::Upper: {
        QByteArray s = evalText(*a[0], rec);
        Collation::upperInPlace(s);
        return textValue(std::move(s));
    }
    case Op::Str: {
        const double v = evalNumber(*a[0], rec);
        // Without arguments the width is 10 and there are no decimals. appendChars() has the same
        // limits and defaults in its shortcut; change both together.
        const int w = a.size() > 1 ? clampInt(evalNumber(*a[1], rec), 1, 255) : 10;
        const int d = a.size() > 2 ? clampInt(evalNumber(*a[2], rec), 0, 15) : 0;
        return textValue(strOf(v, w, d));
    }
    case Op::Dtos: return textValue(eval(*a[0], rec).text);
    case Op::Empty: {
        const Value v = eval(*a[0], rec);
        switch (v.type) {
        case Type::Char: case Type::Date: return logicalValue(isBlank(v.text));
        case Type::Numeric: return logicalValue(v.number == 0);
        case Type::Logical: return logicalValue(!v.logical);
        }
        return logicalValue(true);
    }
    case Op::Padr: case Op::Padl: {
        QByteArray s = evalText(*a[0], rec);
        const int w = clampInt(evalNumber(*a[1], rec), 0, 65535);
        char fill = ' ';
        if (a.size() > 2) {
            const QByteArray f = evalText(*a[2], rec);
            if (!f.isEmpty())
                fill = f[0];
        }
        // A text already long enough keeps its first w bytes under both functions: PADL too cuts
        // at the right, so PADL("ABCDE", 3) gives "ABC".
        if (s.size() >= w)
            return textValue(n.op == Op::Padr ? s.left(w) : s.left(w));
        const QByteArray pad(w - s.size(), fill);
        return textValue(n.op == Op::Padr ? s + pad : pad + s);
    }
    case Op::Chr:
        return textValue(QByteArray(1, char(clampInt(evalNumber(*a[0], rec), 0, 255) & 0xFF)));
    case Op::Rtrim: case Op::Ltrim: case Op::Alltrim: {
        QByteArray s = evalText(*a[0], rec);
        // b and e enclose what is kept. Just blanks are removed, not tabs or zero bytes; in an
        // all-blank text b meets e and the result is empty.
        qsizetype b = 0, e = s.size();
        if (n.op != Op::Ltrim)
            while (e > 0 && s[e - 1] == ' ')
                --e;
        if (n.op != Op::Rtrim)
            while (b < e && s[b] == ' ')
                ++b;
        return textValue(s.mid(b, e - b));
    }
    case Op::Left: {
        const QByteArray s = evalText(*a[0], rec);
        return textValue(s.left(clampInt(evalNumber(*a[1], rec), 0, int(s.size()))));
    }
    case Op::Right: {
        const QByteArray s = evalText(*a[0], rec);
        return textValue(s.right(clampInt(evalNumber(*a[1], rec), 0, int(s.size()))));
    }
    case Op::Substr: {
        const QByteArray s = evalText(*a[0], rec);
        // Positions start at 1, and a start past the end becomes size + 1, which gives an empty
        // text. For SUBSTR("ABCDE", 4, 5) start is 4 and len 5; mid(3, 5) stops at the end and
        // gives "DE".
        const int start = clampInt(evalNumber(*a[1], rec), 1, int(s.size()) + 1);
        const int len = a.size() > 2 ? clampInt(evalNumber(*a[2], rec), 0, int(s.size()))
                                     : int(s.size());
        return textValue(s.mid(start - 1, len));
    }
    // Read by the same rules as a numeric field, so a comma is a decimal point too: VAL("12,5") is
    // 12.5.
    case Op::Val: return numberValue(fieldNumber(evalText(*a[0], rec)));
    case Op::Deleted: return logicalValue(rec.isDeleted());
    }
    return Value{};
}

// Appends the text of a character node to out without building a Value at each step. raw is the
// record's buffer, or null to go through rec. It descends just through "+" of texts and UPPER, so
// a Field node met here is a character field, whose bytes are its value as they stand.
void appendChars(const Expression::Node& n, const RecordView& rec, const char* raw, QByteArray& out)
{
    switch (n.op) {
    case Op::Field:
        if (raw)
            out.append(raw + n.offset, n.width);
        else
            out += rec.rawField(n.field);
        return;
    case Op::Add:
        appendChars(*n.args[0], rec, raw, out);
        appendChars(*n.args[1], rec, raw, out);
        return;
    case Op::Str:
        // The shortcut needs a plain field and literal width and decimals, whose values are known
        // without a record. STR with the width left out, or with a computed one, goes through
        // eval().
        if (raw && n.args[0]->op == Op::Field && n.args.size() > 1 && n.args[1]->op == Op::Literal
            && (n.args.size() < 3 || n.args[2]->op == Op::Literal)) {
            const Expression::Node& f = *n.args[0];
            out += strOf(fieldTextNumber(raw + f.offset, f.width),
                         clampInt(n.args[1]->literal.number, 1, 255),
                         n.args.size() > 2 ? clampInt(n.args[2]->literal.number, 0, 15) : 0);
            return;
        }
        out += eval(n, rec).text;
        return;
    case Op::Dtos:
        if (raw && n.args[0]->op == Op::Field) {
            const Expression::Node& f = *n.args[0];
            // fromRawData() does not copy, and normaliseDate() may return that same view; this is
            // sound because += copies the bytes at once.
            out += normaliseDate(QByteArray::fromRawData(raw + f.offset, f.width));
            return;
        }
        out += eval(n, rec).text;
        return;
    case Op::Upper: {
        // out may already hold other text, so just the part appended from here on is changed to
        // upper case. The pointer is taken after the append, which may have moved the buffer.
        const qsizetype from = out.size();
        appendChars(*n.args[0], rec, raw, out);
        char* p = out.data();
        for (qsizetype i = from, e = out.size(); i < e; ++i)
            p[i] = char(Collation::upper(static_cast<unsigned char>(p[i])));
        return;
    }
    default:
        out += eval(n, rec).text;
    }
}

} // namespace

// Returns a complete tree or throws EMessageAbort; a partly built expression is freed on the way
// out. The layout is used while parsing and is not kept by the expression.
std::unique_ptr<Expression> Expression::parse(const QString& text, const RecordView& layout)
{
    if (text.trimmed().isEmpty())
        throw talvex::EMessageAbort(QStringLiteral("Expresión incorrecta \"%1\": está vacía").arg(text));
    // Also bounds the recursion that Depth does not count: a chain such as 1+1+1 adds a level to
    // the tree for each operator, and eval() and the destructor descend through them all.
    if (text.size() > 4096)
        throw talvex::EMessageAbort(QStringLiteral("Expresión incorrecta: demasiado larga"));
    std::unique_ptr<Expression> e(new Expression);
    e->text_ = text;
    Parser p(text, layout);
    e->root_ = p.parseAll();
    return e;
}

// Defined here because deleting root_ needs the full definition of Node.
Expression::~Expression() = default;

Type Expression::type() const
{
    return root_->type;
}

// Tells a caller that the expression is just a field, or UPPER of a character field, so that it
// can read the bytes itself. UPPER(NAME) gives the field's offset and width with the upper flag
// set; UPPER(A + B) gives false. out is left untouched on false.
bool Expression::plainField(PlainField& out) const
{
    const Node* n = root_.get();
    const bool upper = n->op == Op::Upper && n->args.size() == 1 && n->args[0]->op == Op::Field;
    if (upper)
        n = n->args[0].get();
    if (n->op != Op::Field || (upper && n->type != Type::Char))
        return false;
    out = {n->offset, n->width, n->type, upper};
    return true;
}

Value Expression::evaluate(const RecordView& record) const
{
    return eval(*root_, record);
}

void Expression::appendChars(const RecordView& record, QByteArray& out, const char* raw) const
{
    // The namespace is spelled out because the member of the same name would hide the function.
    // Other types have no shortcut: a date adds the 8 bytes of its text.
    if (root_->type == Type::Char)
        xbase::appendChars(*root_, record, raw, out);
    else
        out += eval(*root_, record).text;
}

// A text such as 1 + 1 parses well but is refused here, which is why matches() can read the
// logical member without a check.
Query::Query(const QString& text, const RecordView& layout)
    : expr_(Expression::parse(text, layout))
{
    if (expr_->type() != Type::Logical)
        throw talvex::EMessageAbort(
            QStringLiteral("Expresión incorrecta \"%1\": no es una condición").arg(text));
}

Query::~Query() = default;

const QString& Query::text() const
{
    return expr_->text();
}

bool Query::matches(const RecordView& record) const
{
    return expr_->evaluate(record).logical;
}

} // namespace xbase
