#include "report/ReportText.h"

#include "graphics/RtfText.h"

#include <QAbstractTextDocumentLayout>
#include <QFontMetricsF>
#include <QHash>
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
double layOut(QTextLayout& layout, const TTextBlock& block)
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
    return y;
}

} // namespace

QFont ReportFont(const QFont& font)
{
    static const QHash<QString, QString> kSubstitutes = {
        {QStringLiteral("arial"), QStringLiteral("Liberation Sans")},
        {QStringLiteral("helvetica"), QStringLiteral("Liberation Sans")},
        {QStringLiteral("times new roman"), QStringLiteral("Liberation Serif")},
        {QStringLiteral("courier new"), QStringLiteral("Liberation Mono")},
    };
    QFont f(font);
    const auto it = kSubstitutes.constFind(font.family().toLower());
    if (it != kSubstitutes.constEnd())
        f.setFamily(*it);
    f.setHintingPreference(QFont::PreferNoHinting);
    f.setKerning(true);
    return f;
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
    block.Height = layOut(layout, block);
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
