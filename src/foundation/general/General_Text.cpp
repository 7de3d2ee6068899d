/*
 * Trims, pads, cuts, wraps and recases text, mostly returning new strings; Str_CutToken and
 * Str_AppendLine change their argument. Blanks are defined once in isBlankChar and line ends once
 * as CR LF, and the trimming, token and line routines build on those two. Str_GetToken repeats
 * Str_CutToken on a copy, Str_GetLine is the same with the line end as separator, and Str_NameCase
 * splits text into words for Str_NameCaseWord.
 */
#include "foundation/general/General_Text.h"

#include "platform/base/Cp1252.h"

#include <algorithm>

namespace General {

namespace {

// A lone "\n" is no line break for the routines that use this.
const QString kCrLf = QStringLiteral("\r\n");

// Tabs, CR, LF and the other control characters count as blank; the no-break space (U+00A0) does
// not.
bool isBlankChar(QChar c) { return c.unicode() <= 0x20; }

} // namespace

QString Str_Trim(const QString& text)
{
    return Str_TrimLeft(Str_TrimRight(text));
}

QString Str_TrimLeft(const QString& text)
{
    qsizetype i = 0;
    while (i < text.size() && isBlankChar(text[i]))
        ++i;
    return text.mid(i);
}

QString Str_TrimRight(const QString& text)
{
    qsizetype n = text.size();
    while (n > 0 && isBlankChar(text[n - 1]))
        --n;
    return text.left(n);
}

// The result has exactly count characters: a longer text loses its right end, while Str_PadLeft
// cuts the left, so "12345" at 3 gives "123" here and "345" there.
QString Str_PadRight(const QString& text, int count, QChar fill)
{
    if (count <= 0)
        return {};
    if (text.size() >= count)
        return text.left(count);
    // One buffer for the text and its fill.
    QString result(count, Qt::Uninitialized);
    // The buffer starts uninitialized; the copy and the fill together must cover all count
    // characters.
    QChar* p = result.data();
    std::copy(text.cbegin(), text.cend(), p);
    std::fill(p + text.size(), p + count, fill);
    return result;
}

QString Str_PadLeft(const QString& text, int count, QChar fill)
{
    if (count <= 0)
        return {};
    QString result = text.right(count);
    if (result.size() < count)
        result.prepend(QString(count - result.size(), fill));
    return result;
}

QString Str_Spaces(int count)
{
    return count > 0 ? QString(count, QLatin1Char(' ')) : QString();
}

QString Str_Left(const QString& text, int count)
{
    return count > 0 ? text.left(count) : QString();
}

QString Str_Right(const QString& text, int count)
{
    return count > 0 ? text.right(count) : QString();
}

// An empty sub is not found, whereas QString::contains alone would say it is.
bool Str_Contains(const QString& text, const QString& sub)
{
    return !sub.isEmpty() && text.contains(sub);
}

// Returns a position counted from 1, with 0 for none. Matches are taken from the left without
// overlap: "aa" in "aaa" gives 1, where lastIndexOf would find the later one.
int Str_LastPos(const QString& text, const QString& sub)
{
    if (sub.isEmpty())
        return 0;
    qsizetype last = -1;
    for (qsizetype at = text.indexOf(sub); at >= 0; at = text.indexOf(sub, at + sub.size()))
        last = at;
    return int(last + 1);
}

QString Str_ReplaceAll(const QString& text, const QString& oldText, const QString& newText)
{
    // QString::replace with an empty pattern would insert newText between the characters.
    if (oldText.isEmpty())
        return text;
    QString result = text;
    return result.replace(oldText, newText, Qt::CaseSensitive);
}

namespace {
QString removeChars(const QString& text, QStringView chars)
{
    QString result;
    result.reserve(text.size());
    for (QChar c : text)
        if (!chars.contains(c))
            result += c;
    return result;
}
} // namespace

QString Str_RemoveSpaces(const QString& text)
{
    return removeChars(text, u" ");
}

QString Str_RemoveSpacesAndDots(const QString& text)
{
    return removeChars(text, u" .");
}

QString Str_RemoveSpacesAndCommas(const QString& text)
{
    return removeChars(text, u" ,");
}

QString Str_DigitsOnly(const QString& text)
{
    QString result;
    // Only ASCII digits pass; QChar::isDigit would let those of other scripts through.
    for (QChar c : text)
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            result += c;
    return result;
}

QString Str_SwapCommaAndDot(const QString& text)
{
    QString result = text;
    // Both swaps happen in one pass, since two replacements in a row would merge the characters:
    // "1.234,5" becomes "1,234.5".
    for (QChar& c : result) {
        if (c == QLatin1Char(','))
            c = QLatin1Char('.');
        else if (c == QLatin1Char('.'))
            c = QLatin1Char(',');
    }
    return result;
}

// Returns the trimmed text before the separator and leaves what follows it, untrimmed, in text.
// Without a separator the whole text is the token and text ends up empty, which callers can use as
// their stop.
QString Str_CutToken(QString& text, const QString& separator)
{
    const qsizetype at = separator.isEmpty() ? -1 : text.indexOf(separator);
    QString token;
    if (at < 0) {
        token = Str_Trim(text);
        text.clear();
    } else {
        token = Str_Trim(text.left(at));
        text = text.mid(at + separator.size());
    }
    return token;
}

// n counts from 1. In "a;;c" token 2 is empty, and so is token 4, which does not exist: the result
// does not tell the two apart.
QString Str_GetToken(const QString& text, const QString& separator, int n)
{
    if (n <= 0)
        return {};
    QString rest = text;
    QString token;
    for (int i = 0; i < n; ++i) {
        if (rest.isEmpty())
            return {};
        token = Str_CutToken(rest, separator);
    }
    return token;
}

QString Str_GetLine(const QString& text, int n)
{
    return Str_GetToken(text, kCrLf, n);
}

namespace {
void wrapParagraph(QString p, int width, TStringArray& lines)
{
    p = Str_TrimRight(p);
    if (width <= 0 || p.size() <= width) {
        lines.append(p);
        return;
    }
    while (!p.isEmpty()) {
        if (p.size() <= width) {
            lines.append(p);
            return;
        }
        const qsizetype c = p.left(width).lastIndexOf(QLatin1Char(' ')) + 1; // 1-based, 0 none
        // A blank right after the width means the full width ends on a word. Otherwise the line
        // ends at the last blank inside it: "uno dos tres" at 6 gives "uno", "dos", "tres", and at
        // 7 "uno dos", "tres". A word longer than the width is cut. Each pass removes at least one
        // character, so the loop ends.
        if (p[width] != QLatin1Char(' ') && c > 0) {
            lines.append(p.left(c - 1));
            p = p.mid(c);
        } else {
            lines.append(p.left(width));
            p = p.mid(width);
            qsizetype i = 0;
            // Blanks at the break are dropped, so the next line does not start with them.
            while (i < p.size() && p[i] == QLatin1Char(' '))
                ++i;
            p = p.mid(i);
        }
    }
}
} // namespace

void Str_WrapLines(const QString& text, int width, TStringArray& lines)
{
    lines.clear();
    QStringList paragraphs = text.split(kCrLf);
    // A closing line break ends the last line and does not open another. Empty lines in between
    // are kept, and an empty text gives one empty line.
    if (paragraphs.size() > 1 && paragraphs.last().isEmpty())
        paragraphs.removeLast();
    for (const QString& p : paragraphs)
        wrapParagraph(p, width, lines);
}

void Str_AppendLine(QString& text, bool condition, const QString& line)
{
    // The trim runs even when condition is false. It also removes trailing line breaks, so a
    // single one separates the new line; line itself is added as it is.
    text = Str_Trim(text);
    if (!condition)
        return;
    if (!text.isEmpty())
        text += kCrLf;
    text += line;
}

QString Str_LineBreaksToMarks(const QString& text)
{
    QString result = text;
    // The mark holds a soft hyphen (U+00AD) before ">", so a search for a plain "-->" does not
    // find it.
    return result.replace(kCrLf, QStringLiteral("--\u00AD>"));
}

int Str_CountLeadingBlanks(const QString& text)
{
    // A text of blanks alone gives 0, not its length.
    if (Str_IsBlank(text))
        return 0;
    int n = 0;
    while (n < text.size() && isBlankChar(text[n]))
        ++n;
    return n;
}

QString Str_Upper(const QString& text)
{
    QString result = text;
    for (QChar& c : result) {
        // A character the tables hold keeps itself when its capital is one
        // they cannot (µ, ƒ), as their UPPER() keys do.
        const QChar mayuscula = c.toUpper();
        // A letter outside the code page altogether, such as a Greek one, still gets its capital.
        // Characters change one for one, so the length stays the same.
        if (talvex::Cp1252::fromUnicode(mayuscula) >= 0 || talvex::Cp1252::fromUnicode(c) < 0)
            c = mayuscula;
    }
    return result;
}

QString Str_Lower(const QString& text)
{
    QString result = text;
    for (QChar& c : result)
        c = c.toLower();
    return result;
}

QString Str_Capitalize(const QString& text)
{
    if (text.isEmpty())
        return text;
    return Str_Upper(text.left(1)) + Str_Lower(text.mid(1));
}

// The lookup key drops trailing blanks, but the result is built from word and keeps them.
QString Str_NameCaseWord(const QString& word)
{
    static const QStringList kUpper = {QStringLiteral("SL"), QStringLiteral("SA")};
    static const QStringList kLower = {QStringLiteral("DE"), QStringLiteral("DEL"), QStringLiteral("EN"),
                                       QStringLiteral("A"),  QStringLiteral("Y"),   QStringLiteral("POR")};
    const QString key = Str_TrimRight(Str_Upper(word));
    if (kUpper.contains(key))
        return Str_Upper(word);
    if (kLower.contains(key))
        return Str_Lower(word);
    return Str_Capitalize(word);
}

// A word is a run of letters, and any other character ends it and is copied through: "JUAN DE LA
// CRUZ, SL" becomes "Juan de La Cruz, SL".
QString Str_NameCase(const QString& text)
{
    QString result;
    QString word;
    result.reserve(text.size());
    for (QChar c : text) {
        if (c.isLetter()) {
            word += c;
            continue;
        }
        // A single letter before "." or "/" is an abbreviation and is capitalised, so "a. gil"
        // gives "A. Gil"; through Str_NameCaseWord the "a" would stay small.
        if (word.size() == 1 && (c == QLatin1Char('.') || c == QLatin1Char('/')))
            result += Str_Upper(word);
        else if (!word.isEmpty())
            result += Str_NameCaseWord(word);
        word.clear();
        result += c;
    }
    // The last word has no character after it to end it.
    if (!word.isEmpty())
        result += Str_NameCaseWord(word);
    return result;
}

// Accented letters are not reduced to their base letter: "año" gives "A?O", or "a?o" with
// keepCase.
QString Str_ToAscii(const QString& text, bool keepCase)
{
    QString result;
    result.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        QChar c = text[i];
        if (c.unicode() > 0x7F) {
            // A surrogate pair is one character.
            if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate())
                ++i;
            c = QLatin1Char('?');
        } else if (!keepCase && c >= QLatin1Char('a') && c <= QLatin1Char('z')) {
            c = QChar(c.unicode() - 'a' + 'A');
        }
        result += c;
    }
    return result;
}

bool Str_IsBlank(const QString& text)
{
    for (QChar c : text)
        if (!isBlankChar(c))
            return false;
    return true;
}

bool Str_IsNotBlank(const QString& text)
{
    return !Str_IsBlank(text);
}

namespace {
// Tests the trimmed text, so outer blanks do not count toward len. A len below 1 accepts any
// length, and an empty text fails whatever the test.
template <typename Pred>
bool allChars(const QString& text, int len, Pred pred)
{
    const QString t = Str_Trim(text);
    if (t.isEmpty() || (len >= 1 && t.size() != len))
        return false;
    for (QChar c : t)
        if (!pred(c))
            return false;
    return true;
}
} // namespace

bool Str_IsDigits(const QString& text, int len)
{
    return allChars(text, len, [](QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); });
}

bool Str_IsLetters(const QString& text, int len)
{
    return allChars(text, len, [](QChar c) { return c.isLetter(); });
}

bool Str_IsUpperLetters(const QString& text, int len)
{
    // Letters are judged by Unicode, so "Ñ" passes.
    return allChars(text, len, [](QChar c) { return c.isLetter() && c.isUpper(); });
}

} // namespace General
