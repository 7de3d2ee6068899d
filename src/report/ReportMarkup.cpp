/*
 * Turns marked-up text into plain text plus format ranges, and prepares unmarked text for the same
 * use. The parser goes through the source once: tags only change the current style, while
 * characters, entities and line breaks go through put, which closes the running range when the
 * style has changed. Ranges count positions in the output text, not in the source. PlainLines and
 * EscapaHtml keep no state and do not use the parser.
 */
#include "report/ReportMarkup.h"

#include <QTextCharFormat>

namespace report {

namespace {

// QTextLayout breaks lines at this character, not at "\n".
constexpr QChar kLineBreak(0x2028);

// The state of the text at one point: counters so that nested tags close
// one level at a time.
struct Style {
    // With "<b><b>x</b>y</b>" the count goes 1, 2, 1, 0, so y is still bold.
    int bold = 0, italic = 0, underline = 0;
    QVector<QColor> colors;
    bool operator==(const Style& o) const
    {
        // Compares the look, not the depth: bold once and bold twice are equal, so a nested tag of
        // the same kind does not split a range.
        return (bold > 0) == (o.bold > 0) && (italic > 0) == (o.italic > 0) && (underline > 0) == (o.underline > 0) &&
               (colors.isEmpty() ? QColor() : colors.last()) == (o.colors.isEmpty() ? QColor() : o.colors.last());
    }
    bool plain() const
    {
        return bold == 0 && italic == 0 && underline == 0 && (colors.isEmpty() || !colors.last().isValid());
    }
};

QTextCharFormat formatOf(const Style& s)
{
    QTextCharFormat f;
    if (s.bold > 0)
        f.setFontWeight(QFont::Bold);
    if (s.italic > 0)
        f.setFontItalic(true);
    if (s.underline > 0)
        f.setFontUnderline(true);
    // An invalid colour sets no foreground, which leaves the text in the colour it is drawn with
    // by default.
    if (!s.colors.isEmpty() && s.colors.last().isValid())
        f.setForeground(s.colors.last());
    return f;
}

// The colour of a font tag's attributes ("color=#RRGGBB", quoted or not);
// invalid when there is none or it is not a colour.
QColor fontColor(QStringView attributes)
{
    const QString a = attributes.toString();
    // The word may stand after other attributes, as in "size=3 color=red".
    const qsizetype at = a.indexOf(QLatin1String("color"), 0, Qt::CaseInsensitive);
    if (at < 0)
        return {};
    qsizetype i = at + 5;
    while (i < a.size() && a[i].isSpace())
        ++i;
    if (i >= a.size() || a[i] != u'=')
        return {};
    ++i;
    while (i < a.size() && a[i].isSpace())
        ++i;
    QString value;
    if (i < a.size() && (a[i] == u'"' || a[i] == u'\'')) {
        const QChar q = a[i];
        // A quote that is not closed gives no colour, rather than a guess at where the value ends.
        const qsizetype end = a.indexOf(q, i + 1);
        if (end < 0)
            return {};
        value = a.mid(i + 1, end - i - 1);
    } else {
        qsizetype end = i;
        while (end < a.size() && !a[end].isSpace())
            ++end;
        value = a.mid(i, end - i);
    }
    value = value.trimmed();
    // Hexadecimal colours and plain colour names only.
    if (value.startsWith(u'#')) {
        // "#" and six digits: "#FF0000" is read as 0xFF0000, red. Short forms such as "#F00" are
        // refused.
        if (value.size() != 7)
            return {};
        bool ok = false;
        const uint rgb = value.mid(1).toUInt(&ok, 16);
        return ok ? QColor::fromRgb(QRgb(0xFF000000u | rgb)) : QColor();
    }
    // An empty value passes this loop, and fromString then gives an invalid colour.
    for (const QChar c : value)
        if (!c.isLetter() || c.unicode() > 127)
            return {};
    return QColor::fromString(value);
}

// Keeps a reference to the source, which must outlive it, and serves for one run, since run moves
// the result out.
class Parser {
public:
    explicit Parser(const QString& s) : src(s) {}

    TMarkupText run()
    {
        const qsizetype n = src.size();
        qsizetype i = 0;
        // Each turn moves forward by at least one character. When tag or entity gives 0, nothing
        // was consumed and the "<" or "&" is printed below like any other character.
        while (i < n) {
            const QChar c = src[i];
            if (c == u'<') {
                const qsizetype consumed = tag(i);
                if (consumed > 0) {
                    i += consumed;
                    continue;
                }
            } else if (c == u'&') {
                const qsizetype consumed = entity(i);
                if (consumed > 0) {
                    i += consumed;
                    continue;
                }
            } else if (c == u'\r' || c == u'\n') {
                put(kLineBreak);
                i += (c == u'\r' && i + 1 < n && src[i + 1] == u'\n') ? 2 : 1;
                continue;
            }
            put(c);
            ++i;
        }
        // Tags left open have no closing change of style, so the last range is written here.
        close();
        return std::move(out);
    }

private:
    void put(QChar c)
    {
        // The style is compared only when a character arrives, so tags with no text between them
        // leave no range. "a<b>b</b>c" gives "abc" with one range, start 1 and length 1: "b"
        // closes the plain run, "c" the bold one.
        if (!(style == runStyle)) {
            close();
            runStyle = style;
            runStart = out.Text.size();
        }
        out.Text += c;
    }
    void close()
    {
        // Plain runs get no range; neither does the empty run before the first character.
        if (!runStyle.plain() && out.Text.size() > runStart) {
            QTextLayout::FormatRange r;
            r.start = int(runStart);
            r.length = int(out.Text.size() - runStart);
            r.format = formatOf(runStyle);
            out.Formats.append(r);
        }
        runStart = out.Text.size();
    }

    // The first ">" at or after From (-1: none). The parser only moves
    // forward, so the one found last answers until it is passed: the text is
    // searched once, however many "<" lack their ">".
    qsizetype cierre(qsizetype From)
    {
        // A result of -1 is kept for good: if no ">" follows an earlier position, none follows a
        // later one.
        if (!cierreBuscado || (cierreEn >= 0 && cierreEn < From)) {
            cierreEn = src.indexOf(u'>', From);
            cierreBuscado = true;
        }
        return cierreEn;
    }

    // A known tag at i: its length; 0 prints the "<" as text.
    qsizetype tag(qsizetype i)
    {
        const qsizetype end = cierre(i + 1);
        if (end < 0)
            return 0;
        QStringView inner = QStringView(src).mid(i + 1, end - i - 1);
        const bool closing = inner.startsWith(u'/');
        if (closing)
            inner = inner.mid(1);
        qsizetype nameEnd = 0;
        while (nameEnd < inner.size() && inner[nameEnd].isLetter())
            ++nameEnd;
        const QString name = inner.left(nameEnd).toString().toLower();
        QStringView rest = inner.mid(nameEnd);
        const qsizetype len = end - i + 1;
        // Lets "<br/>" and "<br />" through; anything else after the name makes the tag print as
        // text.
        auto restIsEmpty = [&] {
            QStringView r = rest.trimmed();
            return r.isEmpty() || (!closing && r == u"/");
        };
        auto step = [&](int& counter) {
            if (!restIsEmpty())
                return qsizetype(0);
            // A closing tag too many stays at 0 and is still swallowed, so it cannot cancel a tag
            // opened later.
            counter = closing ? std::max(0, counter - 1) : counter + 1;
            return len;
        };
        if (name == u"b")
            return step(style.bold);
        if (name == u"i")
            return step(style.italic);
        if (name == u"u")
            return step(style.underline);
        if (name == u"br" && !closing && restIsEmpty()) {
            put(kLineBreak);
            return len;
        }
        if (name == u"font") {
            if (closing) {
                if (!rest.trimmed().isEmpty())
                    return 0;
                if (!style.colors.isEmpty())
                    style.colors.removeLast();
                return len;
            }
            // The name ends at the first character that is not a letter, so "<font2>" arrives here
            // as "font" and must be refused.
            if (!rest.isEmpty() && !rest.front().isSpace())
                return 0;
            // Without a usable colour the level repeats the enclosing one, or is invalid at the
            // outermost level. Either way </font> has its own entry to remove.
            const QColor color = fontColor(rest);
            // A font tag without a colour still opens a level, closed by </font>.
            style.colors.append(color.isValid() || style.colors.isEmpty() ? color : style.colors.last());
            return len;
        }
        return 0;
    }

    // The character goes straight to the output and is not read again: "&amp;lt;" prints "&lt;",
    // not "<".
    qsizetype entity(qsizetype i)
    {
        static const struct {
            const char16_t* text;
            QChar c;
        } kEntities[] = {{u"&lt;", u'<'}, {u"&gt;", u'>'}, {u"&amp;", u'&'}};
        for (const auto& e : kEntities) {
            const QStringView t(e.text);
            if (QStringView(src).mid(i).startsWith(t, Qt::CaseInsensitive)) {
                put(e.c);
                return t.size();
            }
        }
        return 0;
    }

    const QString& src;
    TMarkupText out;
    // style is the one at the reading position; runStyle is that of the text from runStart on, not
    // yet written as a range.
    Style style, runStyle;
    qsizetype runStart = 0;
    // Tells "not searched yet" from "searched, none found", since cierreEn is -1 in both.
    bool cierreBuscado = false;
    qsizetype cierreEn = -1;
};

} // namespace

TMarkupText ParseMarkup(const QString& source)
{
    return Parser(source).run();
}

QString PlainLines(const QString& text)
{
    if (!text.contains(u'\r') && !text.contains(u'\n'))
        return text;
    QString r;
    r.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == u'\r') {
            r += kLineBreak;
            // Skips the LF of a CR LF pair, which would otherwise give a second break.
            if (i + 1 < text.size() && text[i + 1] == u'\n')
                ++i;
        } else if (c == u'\n') {
            r += kLineBreak;
        } else {
            r += c;
        }
    }
    return r;
}

// Works in one pass, so the "&" of an entity it writes is not escaped again. "<b>" becomes
// "&lt;b&gt;", which ParseMarkup prints as "<b>".
QString EscapaHtml(const QString& text)
{
    QString r;
    r.reserve(text.size());
    for (const QChar c : text) {
        if (c == u'<')
            r += QLatin1String("&lt;");
        else if (c == u'>')
            r += QLatin1String("&gt;");
        else if (c == u'&')
            r += QLatin1String("&amp;");
        else
            r += c;
    }
    return r;
}

} // namespace report
