/*
 * Lays out, measures and draws report texts against one fixed 96 dots per inch device, so that
 * line breaks and heights do not depend on the painter used later. The cache hands out measured
 * blocks: a plain single line is put together from learnt advances and kerned pairs, and whatever
 * that route declines gets a full layout. Both routes fill the same block fields, so they must
 * agree to the last 1/64 unit. Drawing a block lays it out again with the options used for
 * measuring. Rich texts become documents on the same device, whose line positions tell where they
 * may be sliced between pages.
 */
#include "report/ReportText.h"

#include "graphics/RtfText.h"
#include "report/ReportMarkup.h"

#include <QAbstractTextDocumentLayout>
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextOption>
#include <QVarLengthArray>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <limits>

namespace report {

namespace {

QImage makeReference()
{
    // A single pixel is enough: the image is never painted on here and only lends its resolution
    // to font metrics.
    QImage image(1, 1, QImage::Format_ARGB32_Premultiplied);
    // 96 dots per inch: one dot is one unit.
    image.setDotsPerMeterX(3780);
    // 96 / 0.0254 is 3779.5 dots per metre; rounded up to 3780 it reads back as 96.01, which Qt
    // rounds to 96.
    image.setDotsPerMeterY(3780);
    return image;
}

QTextOption optionOf(const TTextBlock& block)
{
    // Indexed by the block's alignment value, so the order here must follow that enumeration.
    static const Qt::Alignment kAlign[] = {Qt::AlignLeft, Qt::AlignHCenter, Qt::AlignRight, Qt::AlignJustify};
    QTextOption option(kAlign[block.HAlign] | Qt::AlignTop);
    // A word wider than the line is broken inside rather than left to stick out.
    option.setWrapMode(block.WordWrap ? QTextOption::WrapAtWordBoundaryOrAnywhere : QTextOption::NoWrap);
    // Design metrics keep advances unrounded, so a line measured here has the same proportions at
    // any output resolution.
    option.setUseDesignMetrics(true);
    return option;
}

// Lays out the block's lines; returns the total height.
double layOut(QTextLayout& layout, const TTextBlock& block, int* lineCount = nullptr)
{
    layout.setTextOption(optionOf(block));
    layout.setFormats(block.Formats);
    // Without the cache Qt drops most of the layout's details at endLayout, and the callers still
    // ask for lines and glyph runs afterwards.
    layout.setCacheEnabled(true);
    double y = 0;
    layout.beginLayout();
    for (;;) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        // The width must be set before the line's height is read, as it decides which characters
        // the line takes. A zero or negative width counts as 1, where each line still takes at
        // least one character.
        line.setLineWidth(std::max(1.0, block.LineWidth));
        line.setPosition(QPointF(0, y));
        y += line.height();
    }
    layout.endLayout();
    if (lineCount)
        *lineCount = layout.lineCount();
    return y;
}

// Each box has the text's own extent across and the full line height down, so boxes of successive
// lines meet without gaps.
std::vector<TTextLine> linesOf(const QTextLayout& layout)
{
    std::vector<TTextLine> lines;
    lines.reserve(std::size_t(layout.lineCount()));
    for (int i = 0; i < layout.lineCount(); ++i) {
        const QTextLine line = layout.lineAt(i);
        const QRectF natural = line.naturalTextRect();
        lines.push_back({line.textStart(), line.textLength(), QRectF(natural.left(), line.y(), natural.width(), line.height())});
    }
    return lines;
}

// What a format may set for its text to be drawn as its glyphs alone: the
// font (the runs hold the faces), a solid colour, and the decorations the
// runs flag (which then rule the glyphs out).
bool glyphsOnly(const QTextCharFormat& format)
{
    // The list of allowed properties is closed: anything not named, such as a background or a
    // raised baseline, sends the text to the full drawing.
    const QMap<int, QVariant> properties = format.properties();
    for (auto it = properties.cbegin(); it != properties.cend(); ++it) {
        switch (it.key()) {
        case QTextFormat::FontFamilies:
        case QTextFormat::FontPointSize:
        case QTextFormat::FontPixelSize:
        case QTextFormat::FontWeight:
        case QTextFormat::FontItalic:
        case QTextFormat::FontUnderline:
        case QTextFormat::FontOverline:
        case QTextFormat::FontStrikeOut:
            break;
        case QTextFormat::ForegroundBrush:
            // A gradient or texture has no single colour that a run could carry.
            if (format.foreground().style() != Qt::SolidPattern)
                return false;
            break;
        default:
            return false;
        }
    }
    return true;
}

// The glyphs the layout draws, line by line, in runs of one colour.
void collectRuns(const QTextLayout& layout, const TTextBlock& block, TTextLayout& out)
{
    // Justified spacing, stretched faces, tabs and embedded objects are left to the layout's own
    // drawing. A stretch of 0 means that none was asked for, so it counts as unstretched.
    if (block.HAlign == haJustify || (block.Font.stretch() != 0 && block.Font.stretch() != QFont::Unstretched) ||
        block.Text.contains(u'\t') || block.Text.contains(QChar::ObjectReplacementCharacter)) {
        out.GlyphsOnly = false;
        return;
    }
    // Segments of one format: [start, end) and its colour (invalid: the block's).
    struct Segment {
        int Start, End;
        QColor Color;
    };
    // The segments cover the text in order without overlap. Ten characters with a red range at 3
    // to 6 give [0, 3) in the block's colour, [3, 6) in red and [6, 10) in the block's colour.
    std::vector<Segment> segments;
    const int size = int(block.Text.size());
    if (block.Formats.isEmpty()) {
        segments.push_back({0, size, QColor()});
    } else {
        QVector<QTextLayout::FormatRange> ranges = block.Formats;
        std::stable_sort(ranges.begin(), ranges.end(), [](const QTextLayout::FormatRange& a,
                                                          const QTextLayout::FormatRange& b) { return a.start < b.start; });
        int at = 0;
        for (const QTextLayout::FormatRange& r : ranges) {
            const int start = std::clamp(r.start, 0, size);
            // A range that runs past the text is cut at its end, and a negative length counts as
            // empty.
            const int end = std::clamp(r.start + std::max(0, r.length), start, size);
            if (start < at || !glyphsOnly(r.format)) {   // overlapping formats merge as the painter does
                out.GlyphsOnly = false;
                return;
            }
            if (start > at)
                segments.push_back({at, start, QColor()});
            if (end > start)
                segments.push_back({start, end,
                                    r.format.hasProperty(QTextFormat::ForegroundBrush) ? r.format.foreground().color()
                                                                                      : QColor()});
            at = end;
        }
        if (at < size)
            segments.push_back({at, size, QColor()});
    }
    for (int i = 0; i < layout.lineCount(); ++i) {
        const QTextLine line = layout.lineAt(i);
        const int lineStart = line.textStart();
        const int lineEnd = lineStart + line.textLength();
        for (const Segment& g : segments) {
            // A segment may span several lines and a line several segments, so only their common
            // part is asked for.
            const int from = std::max(g.Start, lineStart);
            const int to = std::min(g.End, lineEnd);
            if (from >= to)
                continue;
            for (QGlyphRun& run : line.glyphRuns(from, to - from)) {
                // Underlines and the like are strokes beside the glyphs, which a run of indexes
                // and positions does not draw.
                if (run.underline() || run.overline() || run.strikeOut()) {
                    out.GlyphsOnly = false;
                    return;
                }
                const QRawFont font = run.rawFont();
                const QList<quint32> glyphs = run.glyphIndexes();
                const QList<QPointF> at = run.positions();
                // Positions are baseline points within the block, so the glyph's box is moved
                // there before it widens the ink.
                for (qsizetype k = 0; k < std::min(glyphs.size(), at.size()); ++k)
                    out.Ink |= font.boundingRect(glyphs[k]).translated(at[k]);
                // The run is moved from last, once its font, indexes and positions have been read.
                out.Runs.push_back({std::move(run), g.Color, font});
            }
        }
    }
}

} // namespace

namespace {

// The faces the layouts name and the metric-compatible faces printed.
struct FamilyPair {
    const char* Layout;
    const char* Printing;
};
// The order matters on the way back: LayoutFamily takes the first match, so Liberation Sans
// becomes Arial and never Helvetica.
constexpr FamilyPair kFamilies[] = {
    {"Arial", "Liberation Sans"},
    {"Times New Roman", "Liberation Serif"},
    {"Courier New", "Liberation Mono"},
    {"Helvetica", "Liberation Sans"},
};

} // namespace

// Replaces a known family whatever its case and keeps any other. Every font that is measured
// should pass through here, since printing and measuring must use the same face.
QFont ReportFont(const QFont& font)
{
    QFont f(font);
    for (const FamilyPair& p : kFamilies)
        if (font.family().compare(QLatin1String(p.Layout), Qt::CaseInsensitive) == 0) {
            f.setFamily(QLatin1String(p.Printing));
            break;
        }
    // Hinting would fit glyphs to the pixels of one resolution, and advances measured at 96 dots
    // per inch would not hold at others.
    f.setHintingPreference(QFont::PreferNoHinting);
    f.setKerning(true);
    return f;
}

// The match is exact here, unlike in ReportFont, because the printing names come from the table
// itself.
QString LayoutFamily(const QString& printingFamily)
{
    for (const FamilyPair& p : kFamilies)
        if (printingFamily == QLatin1String(p.Printing))
            return QLatin1String(p.Layout);
    return printingFamily;
}

const QPaintDevice* ReferenceDevice()
{
    // Built on first use and kept until the program ends; callers get a pointer they do not own.
    static const QImage reference = makeReference();
    return &reference;
}

void MeasureTextBlock(TTextBlock& block)
{
    auto laidOut = std::make_shared<TTextLayout>();
    // An empty text still takes the height of one line of its font, but has no lines and no
    // glyphs.
    if (block.Text.isEmpty()) {
        block.Height = QFontMetricsF(block.Font, ReferenceDevice()).height();
        block.Layout = std::move(laidOut);
        return;
    }
    QTextLayout layout(block.Text, block.Font, const_cast<QPaintDevice*>(ReferenceDevice()));
    block.Height = layOut(layout, block, &block.LineCount);
    laidOut->Lines = linesOf(layout);
    collectRuns(layout, block, *laidOut);
    // collectRuns may have given up halfway, and the runs it had gathered would draw only part of
    // the text.
    if (!laidOut->GlyphsOnly)
        laidOut->Runs.clear();
    block.Layout = std::move(laidOut);
}

std::vector<TTextLine> TextBlockLines(const TTextBlock& block)
{
    // A measured block answers from what it kept; otherwise the text is laid out for this call
    // alone and nothing is stored in the block.
    if (block.Layout)
        return block.Layout->Lines;
    if (block.Text.isEmpty())
        return {};
    QTextLayout layout(block.Text, block.Font, const_cast<QPaintDevice*>(ReferenceDevice()));
    layOut(layout, block);
    return linesOf(layout);
}

// Gives one box for each line the range touches. It needs a fresh layout, as the kept lines hold
// no positions of single characters. A range of 10 from 8 over lines [0, 12) and [12, 20) gives
// boxes for 8 to 12 and 12 to 18.
std::vector<QRectF> TextBlockRangeBoxes(const TTextBlock& block, int start, int length)
{
    std::vector<QRectF> boxes;
    if (block.Text.isEmpty() || length <= 0)
        return boxes;
    QTextLayout layout(block.Text, block.Font, const_cast<QPaintDevice*>(ReferenceDevice()));
    layOut(layout, block);
    const int end = start + length;
    for (int i = 0; i < layout.lineCount(); ++i) {
        const QTextLine line = layout.lineAt(i);
        const int from = std::max(start, line.textStart());
        const int to = std::min(end, line.textStart() + line.textLength());
        if (from >= to)
            continue;
        // In right-to-left text the later position lies further left, hence the smaller and larger
        // of the two below.
        const double x1 = line.cursorToX(from);
        const double x2 = line.cursorToX(to);
        boxes.emplace_back(QPointF(std::min(x1, x2), line.y()), QPointF(std::max(x1, x2), line.y() + line.height()));
    }
    return boxes;
}

std::vector<TRichLine> RichDocumentLines(const QTextDocument& document)
{
    std::vector<TRichLine> lines;
    QAbstractTextDocumentLayout* docLayout = document.documentLayout();
    for (QTextBlock b = document.begin(); b.isValid(); b = b.next()) {
        const QTextLayout* layout = b.layout();
        if (!layout)
            continue;
        // Line positions are relative to their paragraph; this origin moves them into the
        // document's coordinates.
        const QPointF origin = docLayout->blockBoundingRect(b).topLeft();
        const QString text = b.text();
        for (int i = 0; i < layout->lineCount(); ++i) {
            const QTextLine line = layout->lineAt(i);
            const QRectF natural = line.naturalTextRect();
            // The format of the fragment the line starts in.
            QTextCharFormat format = b.charFormat();
            // Fragments count characters from the document's start but lines from their
            // paragraph's, so the two are brought together here. In an empty paragraph no fragment
            // matches and the paragraph's character format stands.
            const int at = b.position() + line.textStart();
            for (auto it = b.begin(); !it.atEnd(); ++it) {
                const QTextFragment f = it.fragment();
                if (at >= f.position() && at < f.position() + f.length()) {
                    format = f.charFormat();
                    break;
                }
            }
            lines.push_back({text.mid(line.textStart(), line.textLength()),
                             QRectF(origin + QPointF(natural.left(), line.y()), QSizeF(natural.width(), line.height())),
                             format});
        }
    }
    return lines;
}

// Walks the lines as RichDocumentLines does, but returns character positions instead of texts and
// formats.
std::vector<TTextLine> RichDocumentCuts(const QTextDocument& document)
{
    std::vector<TTextLine> lines;
    QAbstractTextDocumentLayout* docLayout = document.documentLayout();
    for (QTextBlock b = document.begin(); b.isValid(); b = b.next()) {
        const QTextLayout* layout = b.layout();
        if (!layout)
            continue;
        const QPointF origin = docLayout->blockBoundingRect(b).topLeft();
        for (int i = 0; i < layout->lineCount(); ++i) {
            const QTextLine line = layout->lineAt(i);
            // A paragraph at 20 with a line starting at 5 gives 25, a document position that
            // RichDocumentSlice takes as it is.
            lines.push_back({b.position() + line.textStart(), line.textLength(),
                             QRectF(origin.x() + line.naturalTextRect().left(), origin.y() + line.y(),
                                    line.naturalTextWidth(), line.height())});
        }
    }
    return lines;
}

// Returns a laid-out copy holding the characters [from, to) and leaves the source as it was. The
// caller must pass a start within the document.
std::shared_ptr<QTextDocument> RichDocumentSlice(const QTextDocument& document, int from, int to)
{
    std::shared_ptr<QTextDocument> part(document.clone());
    // The copy has a layout of its own, which must be put on the reference device again to measure
    // as the source did.
    part->documentLayout()->setPaintDevice(const_cast<QPaintDevice*>(ReferenceDevice()));
    part->setDocumentMargin(document.documentMargin());
    const int last = document.characterCount() - 1;
    // The last valid cursor position is one less than the character count, which includes the
    // final separator. With paragraphs "ab" and "cd" an end of 3 lies just after the separator at
    // 2, so the step below draws it back to 2.
    to = std::clamp(to, from, last);
    // A part that ends where a paragraph starts keeps no empty paragraph
    // under its last line.
    if (to > from && to < last && document.characterAt(to - 1) == QChar::ParagraphSeparator)
        --to;
    QTextCursor c(part.get());
    // The tail is removed before the head: the other way round, every position after the head
    // would have shifted.
    if (to < last) {
        c.setPosition(to);
        c.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
        c.removeSelectedText();
    }
    if (from > 0) {
        // The first paragraph left keeps its own format.
        const QTextBlockFormat format = document.findBlock(from).blockFormat();
        c.setPosition(0);
        c.setPosition(from, QTextCursor::KeepAnchor);
        c.removeSelectedText();
        c.setBlockFormat(format);
    }
    // The width must equal the source's for the lines of the part to break where they did.
    part->setTextWidth(document.textWidth());
    return part;
}

// Lays the text out anew at each call and leaves the painter's pen changed, so a caller that needs
// its old pen must put it back.
void DrawTextBlock(QPainter& painter, const TTextBlock& block, const QPointF& topLeft)
{
    if (block.Text.isEmpty())
        return;
    QTextLayout layout(block.Text, block.Font, const_cast<QPaintDevice*>(ReferenceDevice()));
    layOut(layout, block);
    // This colour goes to the parts whose format sets none of its own.
    painter.setPen(block.Color);
    layout.draw(&painter, topLeft);
}

// False as well for a block that has not been measured yet.
bool DrawsGlyphsOnly(const TTextBlock& block)
{
    return block.Layout && block.Layout->GlyphsOnly;
}

// --- Plain single lines ----------------------------------------------------------------
//
// Most texts of a listing are one line of one font (a code, a name, a number):
// their glyphs are the font's glyphs of their characters, placed by the
// characters' advances with each pair's kerning.  Those are learnt from the
// layouts of single characters and pairs, once per font, and a text is then
// placed by adding them up in the layout's fixed point (1/64 unit), giving the
// layout's own glyph run, line box and ink.  Whatever a pair's layout does not
// show as two glyphs of the font placed side by side (a ligature, a glyph of
// another face, a mark) and anything else a layout treats specially (markup,
// wrapping, tabs, trailing spaces, justification, decorations) takes the
// general layout.

namespace {

// Marks a pair that was tried and cannot be placed from single glyphs; kept in the tables, it
// spares trying again.
constexpr qint32 kNoPair = std::numeric_limits<qint32>::min();
constexpr qint32 kPairUnknown = kNoPair + 1;   // no advance of the layout's is either
// Longer texts go to the general layout.
constexpr int kPlainMaxLength = 512;

// One unaligned line of text laid out as measuring does, no width limit.
void layOutSample(QTextLayout& layout)
{
    // Apart from alignment and wrapping these options must match optionOf, or the learnt advances
    // would differ from those of a full layout.
    QTextOption option(Qt::AlignLeft | Qt::AlignTop);
    option.setWrapMode(QTextOption::NoWrap);
    option.setUseDesignMetrics(true);
    layout.setTextOption(option);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    if (line.isValid()) {
        // Wide enough that a sample of one or two characters is never limited by the line.
        line.setLineWidth(1e6);
        line.setPosition(QPointF(0, 0));
    }
    layout.endLayout();
}

// A value of the layout's fixed point, in 1/64 unit; false when it is not one.
bool toFixed(double v, qint32& out)
{
    // Only exact multiples pass: 7.25 gives 464, while 7.3 would give 467.2 and is refused. The
    // negated comparison also turns away NaN, and the bound keeps the result within 32 bits.
    const double scaled = v * 64;
    if (!(std::abs(scaled) < 1e9) || scaled != std::floor(scaled))
        return false;
    out = qint32(scaled);
    return true;
}

// QFixed::fromReal: truncated to 1/64.
qint32 fixedFromReal(double v)
{
    // The line width must be cut as the layout cuts it: 100.3 becomes 6419, not 6419.2.
    return qint32(v * 64.0);
}

// The characters placed as their glyphs alone: Latin letters, digits and
// the usual signs; no spaces but the plain one, no controls, marks or soft
// hyphen.
bool plainCharacter(char16_t c)
{
    if (c >= 0x20 && c <= 0x7e)
        return true;
    if (c >= 0xa1 && c <= 0x17f)
        return c != 0xad;
    // Leaving a character out costs only speed, since its text then takes the general layout.
    switch (c) {
    case 0x2013: case 0x2014: case 0x2018: case 0x2019: case 0x201a: case 0x201c: case 0x201d: case 0x201e:
    case 0x2022: case 0x2026: case 0x20ac:
        return true;
    default:
        return false;
    }
}

} // namespace

// What has been learnt of one printing font. Characters and pairs are laid out when first met and
// then looked up, failures included, so repeated texts need no further layouts.
struct TTextBlockCache::PlainFont {
    struct Char {
        quint32 Glyph = 0;
        qint32 Advance = 0;   // 1/64 unit
        qint32 Overhang = 0;  // what the ink passes the advance, ending a line
        QRectF Ink;
        bool Ok = false;
    };
    QFont Font;
    QRawFont Raw;
    // Stays false when the constructor returns early, and every text in the font then goes to the
    // general layout.
    bool Usable = false;
    qint32 Ascent = 0;        // the baseline under the line's top, 1/64 unit
    double Height = 0;        // of the line
    double RunTop = 0;        // of a glyph run's box, from the line's top
    double RunHeight = 0;
    // Latin-1 characters and their pairs in tables (most texts are made of
    // them), the others hashed.
    std::array<Char, 256> Latin;
    std::array<bool, 256> LatinKnown{};
    // Filled at the first Latin pair: 65536 entries of 4 bytes, 256 KB for a font. "AV" is at
    // 0x4156.
    std::vector<qint32> LatinPairs;   // first << 8 | second, kPairUnknown until learnt
    QHash<char16_t, Char> Chars;
    QHash<quint32, qint32> Pairs;   // first << 16 | second: the first's advance before the second

    explicit PlainFont(const QFont& font) : Font(font)
    {
        // Spacing, capitals and stretch change advances or glyphs, and decorations add strokes, so
        // sums of plain advances would not match such a font's layout.
        if (font.underline() || font.overline() || font.strikeOut() || font.letterSpacing() != 0 ||
            font.wordSpacing() != 0 || font.capitalization() != QFont::MixedCase ||
            (font.stretch() != 0 && font.stretch() != QFont::Unstretched))
            return;
        // One sample letter gives the face, baseline and line height. They serve for other
        // characters because only glyphs of this same face are accepted later.
        QTextLayout layout(QStringLiteral("x"), font, const_cast<QPaintDevice*>(ReferenceDevice()));
        layOutSample(layout);
        if (layout.lineCount() != 1)
            return;
        const QTextLine line = layout.lineAt(0);
        const QList<QGlyphRun> runs = line.glyphRuns();
        if (runs.size() != 1 || runs[0].glyphIndexes().size() != 1 || !toFixed(line.ascent(), Ascent))
            return;
        Raw = runs[0].rawFont();
        Height = line.height();
        // The run's box begins at the face's own ascent above the baseline, which need not equal
        // the line's ascent.
        RunTop = Ascent / 64.0 - Raw.ascent();
        RunHeight = Raw.ascent() + Raw.descent();
        Usable = Raw.isValid();
    }

    // A reference to a hashed entry holds only until the next insertion, so measurePlainLine
    // copies what it gets.
    const Char& character(char16_t c)
    {
        if (c < 256) {
            if (!LatinKnown[c]) {
                Latin[c] = learnCharacter(c);
                LatinKnown[c] = true;
            }
            return Latin[c];
        }
        auto it = Chars.find(c);
        if (it != Chars.end())
            return *it;
        return *Chars.insert(c, learnCharacter(c));
    }

    Char learnCharacter(char16_t c)
    {
        Char ch;
        if (plainCharacter(c)) {
            QTextLayout layout(QString(QChar(c)), Font, const_cast<QPaintDevice*>(ReferenceDevice()));
            layOutSample(layout);
            if (layout.lineCount() == 1) {
                const QTextLine line = layout.lineAt(0);
                const QList<QGlyphRun> runs = line.glyphRuns();
                // The run's box spans the advance; the line's natural width
                // adds a negative right bearing.
                qint32 advance = 0, natural = 0;
                // Each condition guards the adding up: one glyph of the same face, on the baseline
                // at 0, with exact widths. An advance of 7.25 and a natural width of 7.5 give 464
                // and an overhang of 16. Anything else leaves Ok false.
                if (runs.size() == 1 && runs[0].rawFont() == Raw && runs[0].glyphIndexes().size() == 1 &&
                    runs[0].positions().at(0) == QPointF(0, Ascent / 64.0) &&
                    runs[0].flags() == QGlyphRun::GlyphRunFlags() && runs[0].boundingRect().left() == 0 &&
                    toFixed(runs[0].boundingRect().width(), advance) && toFixed(line.naturalTextWidth(), natural) &&
                    natural >= advance) {
                    ch.Glyph = runs[0].glyphIndexes().at(0);
                    ch.Advance = advance;
                    ch.Overhang = natural - advance;
                    ch.Ink = Raw.boundingRect(ch.Glyph);
                    ch.Ok = true;
                }
            }
        }
        return ch;
    }

    // Returns how far the second character starts after the first, kerning included, or kNoPair.
    // Both characters must have been learnt already, as their glyphs are compared.
    qint32 pair(char16_t a, char16_t b, const Char& first, const Char& second)
    {
        if (a < 256 && b < 256) {
            if (LatinPairs.empty())
                LatinPairs.assign(256 * 256, kPairUnknown);
            qint32& slot = LatinPairs[std::size_t(a) << 8 | b];
            if (slot == kPairUnknown)
                slot = learnPair(a, b, first, second);
            return slot;
        }
        const quint32 key = quint32(a) << 16 | b;
        auto it = Pairs.find(key);
        if (it != Pairs.end())
            return *it;
        const qint32 advance = learnPair(a, b, first, second);
        Pairs.insert(key, advance);
        return advance;
    }

    // Lays out the two characters together and reads where the second glyph stands: an advance of
    // 7.25 kerned by -0.5 puts it at 6.75, which is 432.
    qint32 learnPair(char16_t a, char16_t b, const Char& first, const Char& second)
    {
        qint32 advance = kNoPair;
        const QChar text[2] = {QChar(a), QChar(b)};
        QTextLayout layout(QString(text, 2), Font, const_cast<QPaintDevice*>(ReferenceDevice()));
        layOutSample(layout);
        if (layout.lineCount() == 1) {
            const QList<QGlyphRun> runs = layout.lineAt(0).glyphRuns();
            if (runs.size() == 1 && runs[0].rawFont() == Raw && runs[0].flags() == QGlyphRun::GlyphRunFlags()) {
                const QList<quint32> glyphs = runs[0].glyphIndexes();
                const QList<QPointF> at = runs[0].positions();
                const double baseline = Ascent / 64.0;
                qint32 x = 0;
                // A ligature gives one glyph, and a substitution gives other indexes than the
                // characters have alone; both fail here and leave kNoPair.
                if (glyphs.size() == 2 && at.size() == 2 && glyphs[0] == first.Glyph && glyphs[1] == second.Glyph &&
                    at[0] == QPointF(0, baseline) && at[1].y() == baseline && toFixed(at[1].x(), x))
                    advance = x;
            }
        }
        return advance;
    }
};

// Measures a single unformatted line from the learnt values. On false the block is unchanged and
// the caller must run MeasureTextBlock; on true its height, line count and layout are set.
bool TTextBlockCache::measurePlainLine(TTextBlock& block, Fonts& fonts)
{
    const QString& text = block.Text;
    const qsizetype n = text.size();
    if (n == 0 || n > kPlainMaxLength || block.HAlign == haJustify || !block.Formats.isEmpty() ||
        text.back() == u' ')
        return false;
    // Made from the block's font, so the entry passed in must be the one that holds this printing
    // font.
    if (!fonts.Plain)
        fonts.Plain = std::make_shared<PlainFont>(block.Font);
    PlainFont& font = *fonts.Plain;
    if (!font.Usable)
        return false;
    // Texts of up to 64 characters need no heap memory for these two arrays.
    QVarLengthArray<qint32, 64> x(n);
    QVarLengthArray<PlainFont::Char, 64> glyphs(n);
    const char16_t* chars = reinterpret_cast<const char16_t*>(text.constData());
    glyphs[0] = font.character(chars[0]);
    if (!glyphs[0].Ok)
        return false;
    // Summed in 64 bits because many large steps could pass 32; a line that long is refused before
    // its positions are used.
    qint64 at = 0;
    x[0] = 0;
    for (qsizetype i = 1; i < n; ++i) {
        glyphs[i] = font.character(chars[i]);
        if (!glyphs[i].Ok)
            return false;
        const qint32 step = font.pair(chars[i - 1], chars[i], glyphs[i - 1], glyphs[i]);
        if (step == kNoPair)
            return false;
        at += step;
        x[i] = qint32(at);
    }
    // With a step of 432, a last advance of 464 and an overhang of 16, the width is 896 and the
    // natural width 912.
    const qint64 width = at + glyphs[n - 1].Advance;   // what alignment places
    const qint64 natural = width + glyphs[n - 1].Overhang;
    const qint32 lineWidth = fixedFromReal(std::max(1.0, block.LineWidth));
    // A text that would wrap is broken by the layout.
    if (block.WordWrap && natural >= lineWidth)
        return false;
    // 2^28 is 4194304 units. Below that the width fits the 32-bit arithmetic that follows.
    if (natural > (1 << 28))
        return false;
    // On a line of 100 units (6400), a width of 896 starts at 5504 when right-aligned, which is 86
    // units, and at 2752 when centred, which is 43. An unwrapped text wider than its line gets a
    // negative start and sticks out.
    qint32 left = 0;
    if (block.HAlign == haRight)
        left = lineWidth - qint32(width);
    else if (block.HAlign == haCenter)
        left = (lineWidth - qint32(width)) / 2;

    auto laidOut = std::make_shared<TTextLayout>();
    const double baseline = font.Ascent / 64.0;
    const double x0 = left / 64.0;
    QList<QPointF> positions;
    positions.reserve(n);
    QList<quint32> indexes;
    indexes.reserve(n);
    for (qsizetype i = 0; i < n; ++i) {
        const QPointF p(x0 + x[i] / 64.0, baseline);
        positions.push_back(p);
        indexes.push_back(glyphs[i].Glyph);
        laidOut->Ink |= glyphs[i].Ink.translated(p);
    }
    QGlyphRun run;
    run.setRawFont(font.Raw);
    run.setGlyphIndexes(indexes);
    run.setPositions(positions);
    // The run's box spans the advances alone, while the line's box below adds the last glyph's
    // overhang.
    run.setBoundingRect(QRectF(x0, font.RunTop, width / 64.0, font.RunHeight));
    // The invalid colour stands for the block's own, as in collectRuns.
    laidOut->Runs.push_back({std::move(run), QColor(), font.Raw});
    laidOut->Lines.push_back({0, int(n), QRectF(x0, 0, natural / 64.0, font.Height)});
    block.Height = font.Height;
    block.LineCount = 1;
    block.Layout = std::move(laidOut);
    ++FPlainLines;
    return true;
}

// Finds the font or adds it together with its printing form. Callers keep the index, which stays
// right as more fonts are appended.
int TTextBlockCache::fontIndex(const QFont& font)
{
    for (std::size_t i = 0; i < FFonts.size(); ++i)
        if (FFonts[i].Layout == font)
            return int(i);
    FFonts.push_back({font, ReportFont(font), nullptr});
    return int(FFonts.size() - 1);
}

const QFont& TTextBlockCache::PrintingFont(const QFont& font)
{
    return FFonts[std::size_t(fontIndex(font))].Printing;
}

// Returns a measured block for the text, shared by all who ask with the same text, font, colour,
// width and flags; hence it is const. The view serves only to count how often looking pays, not to
// tell blocks apart.
std::shared_ptr<const TTextBlock> TTextBlockCache::Get(const void* view, const QString& text, bool markup,
                                                       const QFont& font, const QColor& color, THAlign align,
                                                       bool wordWrap, double lineWidth)
{
    const int fontAt = fontIndex(font);
    const auto make = [&] {
        TMarkupText m;
        if (markup)
            m = ParseMarkup(text);
        else
            m.Text = PlainLines(text);
        // Made with its font: a block made empty would take the
        // application's default font first.
        auto block = std::make_shared<TTextBlock>(TTextBlock{.Text = std::move(m.Text),
                                                             .Formats = std::move(m.Formats),
                                                             .Font = FFonts[std::size_t(fontAt)].Printing,
                                                             .Color = color,
                                                             .HAlign = align,
                                                             .WordWrap = wordWrap,
                                                             .LineWidth = lineWidth,
                                                             .Layout = nullptr});
        // Markup skips the quick route even when it produced no formats.
        if (markup || !measurePlainLine(*block, FFonts[std::size_t(fontAt)]))
            MeasureTextBlock(*block);
        return block;
    };
    // After a few hundred texts, a view that found under one in twenty
    // already measured stops looking.
    Repeats& repeats = FRepeats[view];
    // After 256 questions, 12 finds (240) stop the looking and 13 (260) do not. Once stopped,
    // neither count moves again, so the view stays stopped.
    if (repeats.Asked >= 256 && repeats.Found * 20 < repeats.Asked)
        return make();
    ++repeats.Asked;
    Key key;
    key.Text = text;
    key.Font = fontAt;
    key.Color = color.isValid() ? color.rgba64() : 0;
    // The width is compared by its bits, so widths that differ in the last digit get blocks of
    // their own.
    std::memcpy(&key.Width, &lineWidth, sizeof lineWidth);
    // The colour's validity has its own bit because a missing colour and a fully transparent black
    // both give 0 above. The alignment must stay below 0x10.
    key.Flags = quint8(align | (wordWrap ? 0x10 : 0) | (markup ? 0x20 : 0) | (color.isValid() ? 0x40 : 0));
    // A bound on what a run keeps: the pages hold their own blocks.
    if (FBlocks.size() >= 200000)
        FBlocks.clear();
    // This reference is held across make(), which must therefore not touch FBlocks; the clearing
    // is done before it is taken.
    std::shared_ptr<const TTextBlock>& slot = FBlocks[key];
    if (slot)
        ++repeats.Found;
    else
        slot = make();
    return slot;
}

// Reads the RTF into a document wrapped at the given width. The default font serves texts that
// name no family and is used as it is, so the caller maps it beforehand.
std::shared_ptr<QTextDocument> RichDocument(const QByteArray& rtf, double width, const QFont& defaultFont)
{
    auto doc = std::make_shared<QTextDocument>();
    doc->documentLayout()->setPaintDevice(const_cast<QPaintDevice*>(ReferenceDevice()));
    doc->setDefaultFont(defaultFont);
    // Qt's default margin would shift the text and narrow its lines.
    doc->setDocumentMargin(0);
    talvex::Rtf::Read(rtf, *doc);
    // The families the RTF names map as the memo's font does.
    for (QTextBlock b = doc->begin(); b.isValid(); b = b.next()) {
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            QTextFragment fragment = it.fragment();
            QTextCharFormat f = fragment.charFormat();
            const QStringList families = f.fontFamilies().toStringList();
            if (families.isEmpty())
                continue;
            QFont mapped(families.first());
            mapped = ReportFont(mapped);
            // Only the family is merged in, and only where the mapping changes it, so size, weight
            // and colour stay as the RTF set them.
            if (mapped.family() != families.first()) {
                QTextCursor c(doc.get());
                c.setPosition(fragment.position());
                c.setPosition(fragment.position() + fragment.length(), QTextCursor::KeepAnchor);
                QTextCharFormat g;
                g.setFontFamilies(QStringList{mapped.family()});
                c.mergeCharFormat(g);
            }
        }
    }
    // Set after the families are mapped, since the faces decide the line breaks. A negative width
    // would turn wrapping off, so it is raised to 1.
    doc->setTextWidth(std::max(1.0, width));
    return doc;
}

void DrawRichDocument(QPainter& painter, const QTextDocument& document, const QPointF& topLeft)
{
    painter.save();
    painter.translate(topLeft);
    QAbstractTextDocumentLayout::PaintContext context;
    // Text without a colour of its own is black, whatever palette the application runs with.
    context.palette.setColor(QPalette::Text, Qt::black);
    document.documentLayout()->draw(&painter, context);
    painter.restore();
}

} // namespace report
