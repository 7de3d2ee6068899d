/*
 * Turns RTF bytes into a QTextDocument and a document back into RTF. Read loads input without the
 * RTF signature as plain text; otherwise a Reader, made for one run, passes once over the bytes,
 * saving the formatting state at '{' and restoring it at '}'. Text collects in a pending string
 * that must be flushed before the state changes, and alignment and list membership are applied
 * when a paragraph ends. Write makes two passes: the first gathers fonts and colours for the
 * tables, the second writes paragraphs and fragments that refer to them by index.
 */
#include "graphics/RtfText.h"

#include "platform/base/Cp1252.h"

#include <QColor>
#include <QHash>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFragment>
#include <QTextList>
#include <QVector>
#include <algorithm>
#include <cctype>
#include <cstring>
#include <utility>
#include <vector>

namespace talvex::Rtf {

namespace {

// Decides what AddChar does with a character: Text gathers it for the document, the two tables
// build their entries from it, Skip and Numbering drop it.
enum class Dest : unsigned char { Text, Skip, FontTable, ColorTable, Numbering };

// Everything a group restores when it closes, copied whole at '{'. What must outlive a group, such
// as the paragraph's list style, is kept in the Reader instead.
struct State {
    Dest dest = Dest::Text;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    // -1 means no font chosen, and CharFormat then falls back to the document's default font.
    int font = -1;
    int halfPoints = 0;   // 0: the document's default size
    int color = 0;        // index in the colour table; 0 is "auto"
    int background = 0;   // highlight: index in the colour table; 0 is none
    int ucSkip = 1;
    Qt::Alignment align = Qt::AlignLeft;
};

// Destinations whose content is not text of the document.
constexpr const char* SkippedDestinations[] = {
    "pict", "object", "stylesheet", "info", "header", "headerl", "headerr", "headerf", "footer",
    "footerl", "footerr", "footerf", "footnote", "fldinst", "themedata", "colorschememapping",
    "latentstyles", "datastore", "xmlnstbl", "listtable", "listoverridetable", "rsidtbl",
    "generator", "bkmkstart", "bkmkend", "nonshppict", "pntext", "pntxta", "pntxtb", "filetbl",
    "revtbl", "userprops", "annotation", "atnid", "atnauthor", "comment", "template", "field_",
    "objdata", "result", "sp", "shpinst", "mmathpr", "pgdsctbl", "tc", "xe", "txe", "fchars",
    "lchars", "leveltext", "levelnumbers", "protusertbl", "defchp", "defpap", "wgrffmtfilter",
    "panose", "falt", "fname", "keycode", "blipuid"};

// An exact, case-sensitive match. "fldinst" is listed but "fldrslt" is not, so a field's
// instruction disappears while its visible result stays. "pntext" is listed because \pn already
// yields a real list, and its bullet or number would otherwise appear twice.
bool IsSkippedDestination(const QByteArray& word)
{
    return std::any_of(std::begin(SkippedDestinations), std::end(SkippedDestinations),
                       [&](const char* name) { return word == name; });
}

// Plain symbols that RTF writes as control words.
struct SymbolWord {
    const char* word;
    char16_t ch;
};
// A table has no counterpart here: "cell" gives a tab and \row ends the paragraph, so rows become
// tab-separated lines.
constexpr SymbolWord SymbolWords[] = {
    {"tab", u'\t'},       {"line", u'\x2028'},   {"emdash", u'\x2014'}, {"endash", u'\x2013'},
    {"lquote", u'\x2018'}, {"rquote", u'\x2019'}, {"ldblquote", u'\x201C'}, {"rdblquote", u'\x201D'},
    {"bullet", u'\x2022'}, {"emspace", u'\x2003'}, {"enspace", u'\x2002'}, {"qmspace", u'\x2005'},
    {"cell", u'\t'},
};

class Reader {
public:
    // Both arguments are held by reference and must outlive the reader.
    Reader(const QByteArray& bytes, QTextDocument& doc) : FIn(bytes), FDoc(doc), FCursor(&doc) {}

    void Run()
    {
        FDoc.clear();
        FCursor = QTextCursor(&FDoc);
        FColors.push_back(QColor());   // "auto" when the table has no leading empty entry
        FColorTableSeen = false;
        std::vector<State> stack;
        State st;
        qsizetype i = 0;
        // Input beyond MaxInput is ignored; what comes before it is read as usual.
        const qsizetype n = std::min(FIn.size(), MaxInput);
        const char* p = FIn.constData();
        while (i < n) {
            const char c = p[i];
            if (c == '{') {
                ++i;
                FOptional = false;
                Flush(st);
                // Too deep a nesting ends the reading, and the text gathered so far is kept.
                if (int(stack.size()) >= MaxDepth)
                    break;
                stack.push_back(st);
                FSkipPending = 0;
                continue;
            }
            if (c == '}') {
                ++i;
                FOptional = false;
                // Must precede the restore below, or the pending text would take the outer group's
                // format.
                Flush(st);
                // A font entry closed by its brace without the usual ';' is stored as well.
                if (st.dest == Dest::FontTable && FFontName.size())
                    EndFontName(st);
                // A closing brace without an open group ends the reading.
                if (stack.empty())
                    break;
                st = stack.back();
                stack.pop_back();
                FSkipPending = 0;
                continue;
            }
            if (c == '\\') {
                ++i;
                if (i >= n)
                    break;
                const char d = p[i];
                if (d == '\'') {
                    // \'hh: one byte of the document's code page
                    int value = 0;
                    int digits = 0;
                    ++i;
                    while (digits < 2 && i < n && std::isxdigit(static_cast<unsigned char>(p[i]))) {
                        value = value * 16 + QByteArray(1, p[i]).toInt(nullptr, 16);
                        ++i;
                        ++digits;
                    }
                    // \'e9 gives 14 * 16 + 9 = 233, which is é in the code page. With fewer than
                    // two hex digits no character is added.
                    if (digits == 2)
                        AddChar(st, Cp1252::toUnicode(static_cast<unsigned char>(value)));
                    continue;
                }
                if (!std::isalpha(static_cast<unsigned char>(d))) {
                    ++i;
                    ControlSymbol(st, d);
                    continue;
                }
                // The word is limited to 32 letters and the next loop passes over the rest, so an
                // overlong word matches nothing and its tail does not turn into text.
                QByteArray word;
                while (i < n && std::isalpha(static_cast<unsigned char>(p[i])) && word.size() < 32)
                    word.append(p[i++]);
                while (i < n && std::isalpha(static_cast<unsigned char>(p[i])))
                    ++i;
                bool hasParam = false;
                bool negative = false;
                long long param = 0;
                // A minus belongs to the parameter only when a digit follows; otherwise it is
                // text.
                if (i < n && p[i] == '-' && i + 1 < n && std::isdigit(static_cast<unsigned char>(p[i + 1]))) {
                    negative = true;
                    ++i;
                }
                int digits = 0;
                while (i < n && std::isdigit(static_cast<unsigned char>(p[i]))) {
                    // Ten digits fit easily in a long long. Further ones are consumed but not
                    // counted, and the value is clamped to int before ControlWord gets it.
                    if (digits < 10)
                        param = param * 10 + (p[i] - '0');
                    ++digits;
                    ++i;
                    hasParam = true;
                }
                if (negative)
                    param = -param;
                // One space ends the control word and is part of it; a second space is text.
                if (i < n && p[i] == ' ')
                    ++i;
                // Handled here, ahead of ControlWord, because the bytes may contain braces and
                // backslashes and must be passed over in skipped destinations too. The clamp keeps
                // i within the input and makes a negative length 0.
                if (word == "bin") {
                    // Binary data: skipped whole.
                    i += std::clamp<long long>(param, 0, n - i);
                    continue;
                }
                ControlWord(st, word, hasParam, int(std::clamp<long long>(param, -2147483647LL, 2147483647LL)));
                continue;
            }
            ++i;
            // Raw line breaks in RTF merely lay out the source; paragraphs come from \par.
            if (c == '\r' || c == '\n' || c == '\0')
                continue;
            AddChar(st, Cp1252::toUnicode(static_cast<unsigned char>(c)));
        }
        Flush(st);
        // The last paragraph mark ends the document: it opens no empty paragraph.
        if (FJustBroke && FCursor.block().length() <= 1 && FCursor.block().previous().isValid())
            FCursor.deletePreviousChar();
        else
            EndParagraph(st);
    }

private:
    void ControlSymbol(State& st, char d)
    {
        switch (d) {
        case '\\':
        case '{':
        case '}':
            AddChar(st, QChar(QLatin1Char(d)));
            break;
        case '~':
            AddChar(st, QChar(0x00A0));
            break;
        case '_':
            AddChar(st, QChar(0x2011));
            break;
        case '*':
            // Optional destination: skipped unless we know it (the paragraph
            // numbering, \pn).
            Flush(st);
            // Set only when \* stands in text, so a \pn inside an already skipped group cannot
            // bring that group back.
            if (st.dest == Dest::Text)
                FOptional = true;
            // Skipping is the default and the next control word may revise it. A further optional
            // destination to be read would have to be recognised beside \pn in ControlWord.
            st.dest = Dest::Skip;
            break;
        // A backslash before a line break means the same as \par.
        case '\r':
        case '\n':
            if (st.dest == Dest::Text) {
                Flush(st);
                NewParagraph(st);
            }
            break;
        default:
            break;   // \- (optional hyphen), \| and others carry no text
        }
    }

    void ControlWord(State& st, const QByteArray& w, bool hasParam, int param)
    {
        if (w == "u") {
            const int code = param < 0 ? param + 65536 : param;
            AddChar(st, QChar(char16_t(code & 0xFFFF)));
            // Set after AddChar, so that the character itself is not counted. AddChar does the
            // counting, hence a \'hh fallback counts as one character.
            FSkipPending = st.ucSkip;
            return;
        }
        // Another control word ends the fallback text, even if fewer characters than announced
        // were seen.
        FSkipPending = 0;
        // The mark holds for just one word: \pn has to follow \* directly.
        const bool optional = std::exchange(FOptional, false);
        if (optional && w == "pn") {
            st.dest = Dest::Numbering;
            return;
        }
        // Nothing inside a skipped group takes effect; the state returns with the closing brace.
        if (st.dest == Dest::Skip)
            return;
        if (st.dest == Dest::Numbering) {
            // Bullets, or numbers of any kind (read as decimal ones).
            if (w == "pnlvlblt")
                FParList = QTextListFormat::ListDisc;
            else if (w == "pnlvlbody")
                FParList = QTextListFormat::ListDecimal;
            return;
        }
        if (IsSkippedDestination(w)) {
            Flush(st);
            st.dest = Dest::Skip;
            return;
        }
        if (w == "fonttbl") {
            Flush(st);
            st.dest = Dest::FontTable;
            return;
        }
        if (w == "colortbl") {
            Flush(st);
            st.dest = Dest::ColorTable;
            FColorTableSeen = true;
            // The table brings its own entry 0, normally an empty one ending in ';', so the
            // default entry from Run has to go or the indexes would shift by one.
            FColors.clear();
            FRed = FGreen = FBlue = -1;
            return;
        }
        if (st.dest == Dest::ColorTable) {
            if (w == "red")
                FRed = std::clamp(param, 0, 255);
            else if (w == "green")
                FGreen = std::clamp(param, 0, 255);
            else if (w == "blue")
                FBlue = std::clamp(param, 0, 255);
            return;
        }
        // In the table \f names the entry being defined, while in text it selects a font. Family
        // words such as \fnil are ignored.
        if (st.dest == Dest::FontTable) {
            if (w == "f") {
                FFontIndex = param;
                FFontName.clear();
            }
            return;
        }
        // A bare \b or \b1 switches on, \b0 switches off.
        const bool on = !hasParam || param != 0;
        if (w == "uc") {
            st.ucSkip = std::clamp(param, 0, 8);
            return;
        }
        if (w == "deff") {
            FDefaultFont = param;
            return;
        }
        // Page and section breaks have no counterpart in the document and become plain paragraph
        // ends.
        if (w == "par" || w == "sect" || w == "page" || w == "row") {
            Flush(st);
            NewParagraph(st);
            return;
        }
        for (const SymbolWord& s : SymbolWords) {
            if (w == s.word) {
                AddChar(st, QChar(s.ch));
                return;
            }
        }
        if (w == "pard") {
            st.align = Qt::AlignLeft;
            FParList = QTextListFormat::ListStyleUndefined;
            return;
        }
        // No flush is needed: alignment belongs to the whole paragraph and is read from the state
        // when the paragraph ends.
        if (w == "ql" || w == "qc" || w == "qr" || w == "qj") {
            st.align = w == "qc" ? Qt::AlignHCenter : w == "qr" ? Qt::AlignRight
                     : w == "qj" ? Qt::AlignJustify : Qt::AlignLeft;
            return;
        }
        // Character formatting: the pending text keeps the format it was typed in.
        State next = st;
        if (w == "plain") {
            next.bold = next.italic = next.underline = false;
            next.font = -1;
            next.halfPoints = 0;
            next.color = 0;
            next.background = 0;
        } else if (w == "b") {
            next.bold = on;
        } else if (w == "i") {
            next.italic = on;
        } else if (w == "ul" || w == "uld" || w == "uldb" || w == "ulw" || w == "uldash" || w == "ulth") {
            next.underline = on;
        } else if (w == "ulnone") {
            next.underline = false;
        } else if (w == "fs") {
            // Half points: \fs24 is 12 pt. A missing or zero parameter returns to the default
            // size.
            next.halfPoints = hasParam ? std::clamp(param, 0, 3276) : 0;
        } else if (w == "f") {
            next.font = param;
        } else if (w == "cf") {
            next.color = std::max(param, 0);
        } else if (w == "highlight" || w == "cb" || w == "chcbpat") {
            next.background = std::max(param, 0);
        } else {
            // Unknown words leave before the flush and so do not split the text into pieces.
            return;
        }
        // The flush must still see the old state; with these two lines swapped, the text before \b
        // would turn bold.
        Flush(st);
        st = next;
    }

    void AddChar(State& st, QChar ch)
    {
        FOptional = false;
        if (FSkipPending > 0) {
            --FSkipPending;
            return;
        }
        // Control characters other than the tab (raw bytes of a damaged file,
        // \u1...) are no text, and none is part of a font name: the writer
        // drops them (a tab in a name would come back as a control word).
        if (ch.unicode() < 0x20 && (ch != QLatin1Char('\t') || st.dest == Dest::FontTable))
            return;
        switch (st.dest) {
        case Dest::Skip:
        case Dest::Numbering:
            return;
        case Dest::FontTable:
            if (ch == QLatin1Char(';'))
                EndFontName(st);
            else
                FFontName.append(ch);
            return;
        case Dest::ColorTable:
            if (ch == QLatin1Char(';')) {
                // "\red255;" gives (255, 0, 0), as components not named count as 0. An entry with
                // none of the three is stored as an invalid colour, which CharFormat leaves unset.
                FColors.push_back(FRed < 0 && FGreen < 0 && FBlue < 0
                                      ? QColor()
                                      : QColor(std::max(FRed, 0), std::max(FGreen, 0), std::max(FBlue, 0)));
                FRed = FGreen = FBlue = -1;
            }
            return;
        case Dest::Text:
            FPending.append(ch);
            return;
        }
    }

    void EndFontName(State&)
    {
        // A name without a preceding \f has no index and is dropped. A repeated index replaces the
        // earlier name.
        if (FFontIndex >= 0)
            FFonts.insert(FFontIndex, FFontName.trimmed());
        // Cleared so that the closing brace does not store the same name again.
        FFontName.clear();
    }

    // Sets only what the state asks for and leaves the rest to the document's defaults. An unknown
    // font or colour index is ignored, since the numbers come from the file.
    QTextCharFormat CharFormat(const State& st) const
    {
        QTextCharFormat f;
        if (st.bold)
            f.setFontWeight(QFont::Bold);
        if (st.italic)
            f.setFontItalic(true);
        if (st.underline)
            f.setFontUnderline(true);
        if (st.halfPoints > 0)
            f.setFontPointSize(st.halfPoints / 2.0);
        const int font = st.font >= 0 ? st.font : FDefaultFont;
        const auto it = FFonts.constFind(font);
        if (it != FFonts.cend() && !it->isEmpty())
            f.setFontFamilies(QStringList{*it});
        if (st.color > 0 && st.color < FColors.size() && FColors[st.color].isValid())
            f.setForeground(FColors[st.color]);
        if (st.background > 0 && st.background < FColors.size() && FColors[st.background].isValid())
            f.setBackground(FColors[st.background]);
        return f;
    }

    static QTextBlockFormat BlockFormat(const State& st)
    {
        QTextBlockFormat b;
        b.setAlignment(st.align);
        return b;
    }

    void Flush(const State& st)
    {
        // FJustBroke is left alone when there is nothing to insert, so a format word after the
        // last \par does not hide the empty paragraph from Run.
        if (FPending.isEmpty())
            return;
        FCursor.insertText(FPending, CharFormat(st));
        FPending.clear();
        FJustBroke = false;
    }

    // Callers flush first, otherwise the pending text would land in the new paragraph.
    void NewParagraph(const State& st)
    {
        EndParagraph(st);
        FCursor.insertBlock(BlockFormat(st), CharFormat(st));
        FJustBroke = true;
    }

    // The paragraph takes its alignment and, with bullets or numbers, joins
    // the list of the paragraph before it when that list is of its kind.
    void EndParagraph(const State& st)
    {
        // Comes before the list handling, because replacing the block's format afterwards would
        // undo its membership in a list.
        FCursor.setBlockFormat(BlockFormat(st));
        const QTextBlock block = FCursor.block();
        if (FParList == QTextListFormat::ListStyleUndefined)
            return;
        // A list continues only from the directly preceding paragraph. One ordinary paragraph in
        // between starts a new list, with its numbering from the beginning.
        QTextList* before = block.previous().isValid() ? block.previous().textList() : nullptr;
        if (before && before->format().style() == FParList) {
            before->add(block);
            return;
        }
        QTextListFormat list;
        list.setStyle(FParList);
        list.setIndent(1);
        FCursor.createList(list);
    }

    const QByteArray& FIn;
    QTextDocument& FDoc;
    QTextCursor FCursor;
    QString FPending;
    int FSkipPending = 0;
    // True while the newest block has received no text since NewParagraph opened it.
    bool FJustBroke = false;
    bool FOptional = false;   // a \* has just opened an optional destination
    QTextListFormat::Style FParList = QTextListFormat::ListStyleUndefined;   // of the paragraph being read
    QHash<int, QString> FFonts;
    int FFontIndex = -1;
    QString FFontName;
    int FDefaultFont = 0;
    QVector<QColor> FColors;
    bool FColorTableSeen = false;
    // Components of the colour entry being read; -1 means not given.
    int FRed = -1, FGreen = -1, FBlue = -1;
};

void AppendEscaped(QByteArray& out, const QString& text)
{
    for (qsizetype k = 0; k < text.size(); ++k) {
        const QChar ch = text.at(k);
        const char16_t u = ch.unicode();
        if (u == '\\' || u == '{' || u == '}') {
            out.append('\\').append(char(u));
        } else if (u == '\t') {
            // The space ends the control word; without it, following letters would become part of
            // the word.
            out.append("\\tab ");
        } else if (u == 0x2028 || u == 0x000B) {
            out.append("\\line ");
        } else if (u == 0x00A0) {
            out.append("\\~");
        } else if (u >= 0x20 && u < 0x80) {
            out.append(char(u));
        } else if (u < 0x20) {
            continue;
        } else if (const int b = Cp1252::fromUnicode(ch); b >= 0x80 && b != 0x81 && b != 0x8D && b != 0x8F
                                                           && b != 0x90 && b != 0x9D) {
            static const char hex[] = "0123456789abcdef";
            out.append("\\'").append(hex[b >> 4]).append(hex[b & 15]);
        } else {
            out.append("\\u").append(QByteArray::number(int(qint16(u)))).append('?');
        }
    }
}

// A paragraph of a list as the simple word processors write it: the bullet or
// number as text for readers that do not know lists, then the numbering.
void AppendNumbering(QByteArray& out, const QTextList& list, const QTextBlock& block)
{
    // Relies on the order of Qt's style values, square -3, circle -2 and disc -1. Other styles,
    // letters and Roman numerals included, are written as decimal numbers.
    const bool bullet = list.format().style() >= QTextListFormat::ListSquare
                        && list.format().style() <= QTextListFormat::ListDisc;
    if (bullet) {
        out.append("{\\pntext\\'95\\tab}{\\*\\pn\\pnlvlblt\\pnindent360{\\pntxtb\\'95}}");
    } else {
        // itemNumber counts from 0. Reader skips this visible number and takes the list from
        // \pnlvlbody.
        out.append("{\\pntext ").append(QByteArray::number(list.itemNumber(block) + 1))
            .append(".\\tab}{\\*\\pn\\pnlvlbody\\pndec\\pnstart1\\pnindent360{\\pntxta .}}");
    }
    // A hanging indent of 360 twips, a quarter of an inch, so wrapped lines align behind the
    // bullet.
    out.append("\\fi-360\\li360");
}

} // namespace

// Blanks and line breaks before the signature are tolerated. On shorter input mid returns what is
// left, and the comparison fails.
bool IsRtf(const QByteArray& bytes)
{
    qsizetype i = 0;
    while (i < bytes.size() && (bytes[i] == ' ' || bytes[i] == '\r' || bytes[i] == '\n' || bytes[i] == '\t'))
        ++i;
    return bytes.mid(i, 5) == "{\\rtf";
}

// Replaces the document's content in both branches and takes at most MaxInput bytes.
void Read(const QByteArray& bytes, QTextDocument& doc)
{
    if (!IsRtf(bytes)) {
        // Plain text: its control characters other than tabs and line
        // breaks are no text, as in RTF.
        QString text = Cp1252::decode(bytes.left(MaxInput));
        text.removeIf([](QChar ch) {
            return ch.unicode() < 0x20 && ch != QLatin1Char('\t') && ch != QLatin1Char('\n') && ch != QLatin1Char('\r');
        });
        doc.setPlainText(text);
        return;
    }
    Reader(bytes, doc).Run();
}

QString PlainText(const QByteArray& bytes)
{
    QTextDocument doc;
    Read(bytes, doc);
    return doc.toPlainText();
}

// The document must not change between the two passes, since the second looks up indexes that the
// first has created.
QByteArray Write(const QTextDocument& doc)
{
    // Tables of fonts and colours first: every fragment names its entries.
    QStringList fonts{doc.defaultFont().family()};
    QVector<QColor> colors;
    for (QTextBlock block = doc.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat f = it.fragment().charFormat();
            const QStringList families = f.fontFamilies().toStringList();
            // The default font is already entry 0, which matches \deff0 and serves fragments that
            // name no family.
            if (!families.isEmpty() && !fonts.contains(families.first()))
                fonts.append(families.first());
            for (const QBrush& brush : {f.foreground(), f.background()})
                if (brush.style() != Qt::NoBrush && !colors.contains(brush.color()))
                    colors.append(brush.color());
        }
    }
    QByteArray out = "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl";
    for (int k = 0; k < fonts.size(); ++k) {
        out.append("{\\f").append(QByteArray::number(k)).append("\\fnil ");
        AppendEscaped(out, fonts[k]);
        out.append(";}");
    }
    // The leading ';' makes entry 0 the automatic colour, so colours[0] has index 1 and the
    // references below add 1.
    out.append("}\n{\\colortbl ;");
    for (const QColor& c : colors)
        out.append("\\red").append(QByteArray::number(c.red())).append("\\green").append(QByteArray::number(c.green()))
            .append("\\blue").append(QByteArray::number(c.blue())).append(';');
    // Set once at the outer level; the fragments' groups inherit it.
    out.append("}\n\\uc1");
    bool first = true;
    for (QTextBlock block = doc.begin(); block.isValid(); block = block.next()) {
        if (!first)
            out.append("\\par\n");
        first = false;
        // Resets alignment and numbering, so that nothing carries over from the paragraph before.
        out.append("\\pard");
        const Qt::Alignment a = block.blockFormat().alignment() & Qt::AlignHorizontal_Mask;
        out.append(a & Qt::AlignHCenter ? "\\qc" : a & Qt::AlignRight ? "\\qr" : a & Qt::AlignJustify ? "\\qj" : "\\ql");
        if (const QTextList* list = block.textList())
            AppendNumbering(out, *list, block);
        out.append(' ');
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment frag = it.fragment();
            const QTextCharFormat f = frag.charFormat();
            // The group and \plain keep a fragment's format from leaking into the next, so only
            // attributes that are on need writing.
            out.append("{\\plain");
            const QStringList families = f.fontFamilies().toStringList();
            out.append("\\f").append(QByteArray::number(families.isEmpty() ? 0 : int(fonts.indexOf(families.first()))));
            // Not positive when the format gives no point size; the reader then uses its default.
            // 10.5 pt becomes \fs21.
            if (f.fontPointSize() > 0)
                out.append("\\fs").append(QByteArray::number(qRound(f.fontPointSize() * 2)));
            if (f.foreground().style() != Qt::NoBrush)
                out.append("\\cf").append(QByteArray::number(colors.indexOf(f.foreground().color()) + 1));
            if (f.background().style() != Qt::NoBrush)
                out.append("\\highlight").append(QByteArray::number(colors.indexOf(f.background().color()) + 1));
            // RTF knows just bold or not bold, so weights below bold are written as normal.
            if (f.fontWeight() >= QFont::Bold)
                out.append("\\b");
            if (f.fontItalic())
                out.append("\\i");
            if (f.fontUnderline())
                out.append("\\ul");
            out.append(' ');
            AppendEscaped(out, frag.text());
            out.append('}');
        }
    }
    // Ends the last paragraph as word processors do; Reader removes the empty one this opens.
    out.append("\\par\n}");
    return out;
}

} // namespace talvex::Rtf
