#include "report/ReportText.h"

#include "graphics/RtfText.h"

#include <QAbstractTextDocumentLayout>
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextOption>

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
    if (block.Text.isEmpty()) {
        block.Height = QFontMetricsF(block.Font, ReferenceDevice()).height();
        return;
    }
    QTextLayout layout(block.Text, block.Font, const_cast<QPaintDevice*>(ReferenceDevice()));
    block.Height = layOut(layout, block, &block.LineCount);
}

std::vector<TTextLine> TextBlockLines(const TTextBlock& block)
{
    std::vector<TTextLine> lines;
    if (block.Text.isEmpty())
        return lines;
    QTextLayout layout(block.Text, block.Font, const_cast<QPaintDevice*>(ReferenceDevice()));
    layOut(layout, block);
    lines.reserve(std::size_t(layout.lineCount()));
    for (int i = 0; i < layout.lineCount(); ++i) {
        const QTextLine line = layout.lineAt(i);
        const QRectF natural = line.naturalTextRect();
        lines.push_back({line.textStart(), line.textLength(), QRectF(natural.left(), line.y(), natural.width(), line.height())});
    }
    return lines;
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
