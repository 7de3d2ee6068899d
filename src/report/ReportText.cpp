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

#include <algorithm>
#include <cstring>

namespace report {

namespace {

QImage makeReference()
{
    QImage image(1, 1, QImage::Format_ARGB32_Premultiplied);
    // 96 dots per inch: one dot is one unit.
    image.setDotsPerMeterX(3780);
    image.setDotsPerMeterY(3780);
    return image;
}

QTextOption optionOf(const TTextBlock& block)
{
    static const Qt::Alignment kAlign[] = {Qt::AlignLeft, Qt::AlignHCenter, Qt::AlignRight, Qt::AlignJustify};
    QTextOption option(kAlign[block.HAlign] | Qt::AlignTop);
    option.setWrapMode(block.WordWrap ? QTextOption::WrapAtWordBoundaryOrAnywhere : QTextOption::NoWrap);
    option.setUseDesignMetrics(true);
    return option;
}

// Lays out the block's lines; returns the total height.
double layOut(QTextLayout& layout, const TTextBlock& block, int* lineCount = nullptr)
{
    layout.setTextOption(optionOf(block));
    layout.setFormats(block.Formats);
    layout.setCacheEnabled(true);
    double y = 0;
    layout.beginLayout();
    for (;;) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        line.setLineWidth(std::max(1.0, block.LineWidth));
        line.setPosition(QPointF(0, y));
        y += line.height();
    }
    layout.endLayout();
    if (lineCount)
        *lineCount = layout.lineCount();
    return y;
}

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
            const int from = std::max(g.Start, lineStart);
            const int to = std::min(g.End, lineEnd);
            if (from >= to)
                continue;
            for (QGlyphRun& run : line.glyphRuns(from, to - from)) {
                if (run.underline() || run.overline() || run.strikeOut()) {
                    out.GlyphsOnly = false;
                    return;
                }
                const QRawFont font = run.rawFont();
                const QList<quint32> glyphs = run.glyphIndexes();
                const QList<QPointF> at = run.positions();
                for (qsizetype k = 0; k < std::min(glyphs.size(), at.size()); ++k)
                    out.Ink |= font.boundingRect(glyphs[k]).translated(at[k]);
                out.Runs.push_back({std::move(run), g.Color});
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
constexpr FamilyPair kFamilies[] = {
    {"Arial", "Liberation Sans"},
    {"Times New Roman", "Liberation Serif"},
    {"Courier New", "Liberation Mono"},
    {"Helvetica", "Liberation Sans"},
};

} // namespace

QFont ReportFont(const QFont& font)
{
    QFont f(font);
    for (const FamilyPair& p : kFamilies)
        if (font.family().compare(QLatin1String(p.Layout), Qt::CaseInsensitive) == 0) {
            f.setFamily(QLatin1String(p.Printing));
            break;
        }
    f.setHintingPreference(QFont::PreferNoHinting);
    f.setKerning(true);
    return f;
}

QString LayoutFamily(const QString& printingFamily)
{
    for (const FamilyPair& p : kFamilies)
        if (printingFamily == QLatin1String(p.Printing))
            return QLatin1String(p.Layout);
    return printingFamily;
}

const QPaintDevice* ReferenceDevice()
{
    static const QImage reference = makeReference();
    return &reference;
}

void MeasureTextBlock(TTextBlock& block)
{
    auto laidOut = std::make_shared<TTextLayout>();
    if (block.Text.isEmpty()) {
        block.Height = QFontMetricsF(block.Font, ReferenceDevice()).height();
        block.Layout = std::move(laidOut);
        return;
    }
    QTextLayout layout(block.Text, block.Font, const_cast<QPaintDevice*>(ReferenceDevice()));
    block.Height = layOut(layout, block, &block.LineCount);
    laidOut->Lines = linesOf(layout);
    collectRuns(layout, block, *laidOut);
    if (!laidOut->GlyphsOnly)
        laidOut->Runs.clear();
    block.Layout = std::move(laidOut);
}

std::vector<TTextLine> TextBlockLines(const TTextBlock& block)
{
    if (block.Layout)
        return block.Layout->Lines;
    if (block.Text.isEmpty())
        return {};
    QTextLayout layout(block.Text, block.Font, const_cast<QPaintDevice*>(ReferenceDevice()));
    layOut(layout, block);
    return linesOf(layout);
}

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
        const QPointF origin = docLayout->blockBoundingRect(b).topLeft();
        const QString text = b.text();
        for (int i = 0; i < layout->lineCount(); ++i) {
            const QTextLine line = layout->lineAt(i);
            const QRectF natural = line.naturalTextRect();
            // The format of the fragment the line starts in.
            QTextCharFormat format = b.charFormat();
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

void DrawTextBlock(QPainter& painter, const TTextBlock& block, const QPointF& topLeft)
{
    if (block.Text.isEmpty())
        return;
    QTextLayout layout(block.Text, block.Font, const_cast<QPaintDevice*>(ReferenceDevice()));
    layOut(layout, block);
    painter.setPen(block.Color);
    layout.draw(&painter, topLeft);
}

bool DrawsGlyphsOnly(const TTextBlock& block)
{
    return block.Layout && block.Layout->GlyphsOnly;
}

void DrawTextBlockGlyphs(QPainter& painter, const TTextBlock& block, const QPointF& topLeft)
{
    if (block.Text.isEmpty())
        return;
    if (!DrawsGlyphsOnly(block)) {
        DrawTextBlock(painter, block, topLeft);
        return;
    }
    for (const TTextRun& run : block.Layout->Runs) {
        painter.setPen(run.Color.isValid() ? run.Color : block.Color);
        painter.drawGlyphRun(topLeft, run.Glyphs);
    }
}

int TTextBlockCache::fontIndex(const QFont& font)
{
    for (std::size_t i = 0; i < FFonts.size(); ++i)
        if (FFonts[i].Layout == font)
            return int(i);
    FFonts.push_back({font, ReportFont(font)});
    return int(FFonts.size() - 1);
}

const QFont& TTextBlockCache::PrintingFont(const QFont& font)
{
    return FFonts[std::size_t(fontIndex(font))].Printing;
}

std::shared_ptr<const TTextBlock> TTextBlockCache::Get(const void* view, const QString& text, bool markup,
                                                       const QFont& font, const QColor& color, THAlign align,
                                                       bool wordWrap, double lineWidth)
{
    const int fontAt = fontIndex(font);
    const auto make = [&] {
        auto block = std::make_shared<TTextBlock>();
        if (markup) {
            TMarkupText m = ParseMarkup(text);
            block->Text = std::move(m.Text);
            block->Formats = std::move(m.Formats);
        } else {
            block->Text = PlainLines(text);
        }
        block->Font = FFonts[std::size_t(fontAt)].Printing;
        block->Color = color;
        block->HAlign = align;
        block->WordWrap = wordWrap;
        block->LineWidth = lineWidth;
        MeasureTextBlock(*block);
        return block;
    };
    // After a few hundred texts, a view that found under one in twenty
    // already measured stops looking.
    Repeats& repeats = FRepeats[view];
    if (repeats.Asked >= 256 && repeats.Found * 20 < repeats.Asked)
        return make();
    ++repeats.Asked;
    Key key;
    key.Text = text;
    key.Font = fontAt;
    key.Color = color.isValid() ? color.rgba64() : 0;
    std::memcpy(&key.Width, &lineWidth, sizeof lineWidth);
    key.Flags = quint8(align | (wordWrap ? 0x10 : 0) | (markup ? 0x20 : 0) | (color.isValid() ? 0x40 : 0));
    // A bound on what a run keeps: the pages hold their own blocks.
    if (FBlocks.size() >= 200000)
        FBlocks.clear();
    std::shared_ptr<const TTextBlock>& slot = FBlocks[key];
    if (slot)
        ++repeats.Found;
    else
        slot = make();
    return slot;
}

std::shared_ptr<QTextDocument> RichDocument(const QByteArray& rtf, double width, const QFont& defaultFont)
{
    auto doc = std::make_shared<QTextDocument>();
    doc->documentLayout()->setPaintDevice(const_cast<QPaintDevice*>(ReferenceDevice()));
    doc->setDefaultFont(defaultFont);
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
    doc->setTextWidth(std::max(1.0, width));
    return doc;
}

void DrawRichDocument(QPainter& painter, const QTextDocument& document, const QPointF& topLeft)
{
    painter.save();
    painter.translate(topLeft);
    QAbstractTextDocumentLayout::PaintContext context;
    context.palette.setColor(QPalette::Text, Qt::black);
    document.documentLayout()->draw(&painter, context);
    painter.restore();
}

} // namespace report
