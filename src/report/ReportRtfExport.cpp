// The RTF export: a section per page; each row of printed lines a paragraph
// at its height with the texts at tab stops where their views stand;
// pictures, boxes and rules as shapes placed on the page behind the text.
#include "report/ReportExport.h"
#include "report/ReportFiles.h"
#include "report/ReportGrid.h"
#include "report/ReportText.h"
#include "report/ReportRender.h"

#include "platform/base/Cp1252.h"

#include <QBuffer>
#include <QHash>
#include <QImage>
#include <QPainter>
#include <QPicture>

#include <algorithm>
#include <cmath>

namespace report {

namespace {

// With 96 units to the inch this is 15 twips a unit: a view 10 units wide becomes 150.
constexpr double kTwipsPerUnit = 1440.0 / kUnitsPerInch;
// Line widths inside shapes are in EMU, not twips: at 96 units to the inch one unit is 9525.
constexpr double kEmuPerUnit = 914400.0 / kUnitsPerInch;

// Each coordinate is rounded by itself, so two edges at the same place in units land on the same
// twip.
long twips(double units)
{
    return std::lround(units * kTwipsPerUnit);
}

// A QFont holds its size either in points or in pixels and gives -1 for the other. A pixel counts
// as one unit, so 16 pixels make 12 points; a font with neither gets 10.
double pointSize(const QFont& font)
{
    if (font.pointSizeF() > 0)
        return font.pointSizeF();
    return font.pixelSize() > 0 ? font.pixelSize() * 72.0 / kUnitsPerInch : 10;
}

class RtfWriter {
public:
    // The pages are written before the header, because font() and color() fill their tables only
    // as texts and fills ask for them. Writing the tables first would leave them empty.
    QByteArray Document(const TPreparedPages& pages)
    {
        QByteArray body;
        for (int i = 0; i < pages.Count(); ++i)
            page(body, pages.Page(i), i == 0);
        QByteArray out = "{\\rtf1\\ansi\\ansicpg1252\\deff0\\uc1\n{\\fonttbl";
        for (int i = 0; i < FFonts.size(); ++i)
            out += "{\\f" + QByteArray::number(i) + "\\fnil\\fcharset0 " + escaped(FFonts[i]) + ";}";
        out += "}\n{\\colortbl;";
        for (const QColor& c : FColors)
            out += "\\red" + QByteArray::number(c.red()) + "\\green" + QByteArray::number(c.green()) + "\\blue" +
                   QByteArray::number(c.blue()) + ';';
        out += "}\n";
        out += body;
        out += "}\n";
        return out;
    }

private:
    int font(const QString& family)
    {
        // The file names the layout's family, not the printing one: text printed in Liberation
        // Sans is entered as Arial.
        const QString name = LayoutFamily(family);
        qsizetype i = FFonts.indexOf(name);
        if (i < 0) {
            FFonts << name;
            i = FFonts.size() - 1;
        }
        return int(i);
    }

    // Colour table entries start at 1 (0 is the automatic colour).
    int color(const QColor& c)
    {
        // The alpha is masked off, so colours that differ only in opacity share one entry.
        const QRgb rgb = c.rgb() & 0xFFFFFF;
        auto it = FColorIndex.find(rgb);
        if (it == FColorIndex.end()) {
            FColors << QColor::fromRgb(rgb);
            // The size after the append is the new colour's number: the first gets 1, behind the
            // empty entry that the lone semicolon after \colortbl makes.
            it = FColorIndex.insert(rgb, int(FColors.size()));
        }
        return *it;
    }

    // Turns text into 7-bit RTF, one UTF-16 unit at a time, so that no character of a name or
    // value can open a group or start a control word.
    static QByteArray escaped(const QString& text)
    {
        QByteArray out;
        out.reserve(text.size());
        for (const QChar c : text) {
            const char16_t u = c.unicode();
            if (u == u'\\' || u == u'{' || u == u'}') {
                out += '\\';
                out += char(u);
            } else if (u == u'\t') {
                out += "\\tab ";
            } else if (u >= 0x20 && u < 0x80) {
                out += char(u);
            } else if (u < 0x20) {
                // Other control characters, line breaks among them, become a space, which keeps a
                // text within its row's single paragraph.
                out += ' ';
            } else {
                bool ok = false;
                const QByteArray b = talvex::Cp1252::encode(QString(c), &ok);
                if (ok && b.size() == 1) {
                    out += "\\'" + QByteArray::number(quint8(b[0]), 16).rightJustified(2, '0');
                } else {
                    out += "\\u" + QByteArray::number(qint16(u)) + '?';
                }
            }
        }
        return out;
    }

    // Writes one section: the page size with no margins, then a paragraph for each row. The
    // margins must be zero, since tab stops and row heights are counted from the page's edges.
    void page(QByteArray& out, const TPreparedPage& page, bool first)
    {
        if (!first)
            out += "\\sect";
        const bool landscape = page.Width > page.Height;
        out += "\\sectd\\sbkpage\\pgwsxn" + QByteArray::number(twips(page.Width)) + "\\pghsxn" +
               QByteArray::number(twips(page.Height)) + (landscape ? "\\lndscpsxn" : "") +
               "\\marglsxn0\\margrsxn0\\margtsxn0\\margbsxn0\n";
        if (first)
            out += "\\paperw" + QByteArray::number(twips(page.Width)) + "\\paperh" +
                   QByteArray::number(twips(page.Height)) + "\\margl0\\margr0\\margt0\\margb0\n";
        const std::vector<TGridRow> rows = GridRows(page);
        // The shapes of the page are anchored in its first paragraph.
        QByteArray shapes;
        for (const TPrimitive& item : page.Items)
            if (item.Printable)
                shape(shapes, item);
        // The lowest point the paragraphs have reached. Rows at 10 to 30 and 34 to 50 give
        // \sb150\sl-300 and then \sb60\sl-240. The negative \sl fixes the line height exactly; it
        // is kept at 1 twip or more because 0 would mean automatic height.
        double bottom = 0;
        bool anchored = false;
        for (const TGridRow& row : rows) {
            out += "\\pard\\plain\\sb" + QByteArray::number(std::max(0L, twips(row.Top - bottom))) + "\\sa0\\sl-" +
                   QByteArray::number(std::max(1L, twips(row.Bottom - row.Top))) + "\\slmult0";
            // A row that ends above an earlier one must not move the position back up, or the next
            // gap would come out too large.
            bottom = std::max(bottom, row.Bottom);
            // The texts in the order of their stops.
            std::vector<std::pair<double, const TGridText*>> stops;
            for (const TGridText& t : row.Texts) {
                const double at = t.Align == haRight ? t.Right : t.Align == haCenter ? (t.Left + t.Right) / 2 : t.Left;
                stops.emplace_back(at, &t);
            }
            // The stops must ascend, as the \tab before each text below moves on to the next one.
            // The stable sort leaves texts at equal places in their row's order.
            std::stable_sort(stops.begin(), stops.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
            for (const auto& [at, t] : stops)
                out += QByteArray(t->Align == haRight ? "\\tqr" : t->Align == haCenter ? "\\tqc" : "") + "\\tx" +
                       QByteArray::number(std::max(0L, twips(at)));
            // The space ends the last control word and is swallowed by the reader.
            out += ' ';
            if (!anchored) {
                out += shapes;
                anchored = true;
            }
            for (const auto& [at, t] : stops) {
                const QFont& f = t->Font;
                // \fs counts half points, so 10.5 points are written as 21. The braces end the
                // formatting with the text.
                out += "\\tab{\\f" + QByteArray::number(font(f.family())) + "\\fs" +
                       QByteArray::number(std::lround(pointSize(f) * 2)) + (f.bold() ? "\\b" : "") +
                       (f.italic() ? "\\i" : "") + (f.underline() ? "\\ul" : "") + "\\cf" +
                       QByteArray::number(color(t->Color.isValid() ? t->Color : QColor(Qt::black)));
                // This shades only the characters' own background, not the whole box of the view.
                if (t->Item && t->Item->Fill.isValid() && t->Item->Fill.alpha() > 0)
                    out += "\\chcbpat" + QByteArray::number(color(t->Item->Fill));
                out += ' ' + escaped(t->Text) + '}';
            }
            out += "\\par\n";
        }
        // A page without rows still needs a paragraph to anchor its shapes.
        if (!anchored)
            out += "\\pard\\plain " + shapes + "\\par\n";
    }

    // The value goes in unescaped, so it must be a number or finished RTF, as the picture's group
    // is.
    static QByteArray shapeProperty(const char* name, const QByteArray& value)
    {
        return QByteArray("{\\sp{\\sn ") + name + "}{\\sv " + value + "}}";
    }

    // Shape colours keep red in the lowest byte: red 255, green 128, blue 0 gives 255 + 128 * 256
    // = 33023.
    static QByteArray bgr(const QColor& c)
    {
        return QByteArray::number(c.red() | (c.green() << 8) | (c.blue() << 16));
    }

    // Places a shape by twips from the page's corner, without wrapping and below the text. The
    // z-order number grows with each shape written, so later items cover earlier ones.
    void shapeBox(QByteArray& out, const QRectF& r, int type, const QByteArray& properties)
    {
        out += "{\\shp{\\*\\shpinst\\shpleft" + QByteArray::number(twips(r.left())) + "\\shptop" +
               QByteArray::number(twips(r.top())) + "\\shpright" + QByteArray::number(twips(r.right())) +
               "\\shpbottom" + QByteArray::number(twips(r.bottom())) +
               "\\shpfhdr0\\shpbxpage\\shpbxignore\\shpbypage\\shpbyignore\\shpwr3\\shpwrk0\\shpfblwtxt1\\shpz" +
               QByteArray::number(FShapes++) + shapeProperty("shapeType", QByteArray::number(type)) + properties +
               "}}";
    }

    void line(QByteArray& out, const QPointF& a, const QPointF& b, const TFrame& frame)
    {
        QByteArray p = shapeProperty("lineColor", bgr(frame.Color)) +
                       shapeProperty("lineWidth", QByteArray::number(std::lround(frame.Width * kEmuPerUnit)));
        // Dots are written as 2; every other style that is not solid becomes 1, a dash.
        if (frame.Style != lsSolid)
            p += shapeProperty("lineDashing", frame.Style == lsDot ? "2" : "1");
        // A line runs from the box's top left to its bottom right unless flipped.
        if (b.x() < a.x())
            p += shapeProperty("fFlipH", "1");
        // A line from (0, 10) to (50, 0) has the box (0, 0) to (50, 10) and is flipped vertically.
        if (b.y() < a.y())
            p += shapeProperty("fFlipV", "1");
        shapeBox(out, QRectF(a, b).normalized(), 20, p);
    }

    // Each side is a line shape of its own, so a frame may have any mix of sides.
    void frame(QByteArray& out, const QRectF& r, const TFrame& f)
    {
        if (f.Sides == fsNone || f.Width <= 0)
            return;
        if (f.Sides & fsTop)
            line(out, r.topLeft(), r.topRight(), f);
        if (f.Sides & fsBottom)
            line(out, r.bottomLeft(), r.bottomRight(), f);
        if (f.Sides & fsLeft)
            line(out, r.topLeft(), r.bottomLeft(), f);
        if (f.Sides & fsRight)
            line(out, r.topRight(), r.bottomRight(), f);
    }

    // Draws the item through TRenderer into an image, which turns vector pictures into pixels as
    // well. Only the part of the content inside the view's rectangle is kept.
    void picture(QByteArray& out, const TPrimitive& item)
    {
        // Pictures go as PNG at up to 300 dots per inch of their printed size.
        const QRectF r = item.Content.intersected(item.Rect);
        if (r.isEmpty())
            return;
        const double k = 300 / kUnitsPerInch;
        // At least one pixel each way, since a QImage with no width or height is null and cannot
        // be painted on.
        QImage image(std::max(1, int(std::lround(r.width() * k))), std::max(1, int(std::lround(r.height() * k))),
                     QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        {
            // The painter lives in this inner block so that it has finished with the image before
            // the image is saved.
            QPainter p(&image);
            p.scale(k, k);
            // Scaling was set first, so this shift is in units and brings the picture's corner to
            // pixel (0, 0).
            p.translate(-r.topLeft());
            // The copy is stripped of its frame because shape() draws that as lines; left in, it
            // would be in the pixels too.
            TPrimitive only = item;
            only.Fill = QColor();
            only.Frame = TFrame{};
            only.Frame.Sides = fsNone;
            TPreparedPage one;
            one.Items.push_back(only);
            TRenderOptions ro;
            ro.MaxImageDpi = 300;
            TRenderer(ro).Render(p, one);
        }
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        // The goal sizes carry the printed size in twips, whatever the pixel count. Hex digits
        // take two characters for each byte of the PNG.
        shapeBox(out, r, 75,
                 shapeProperty("pib", "{\\pict\\pngblip\\picw" + QByteArray::number(image.width()) + "\\pich" +
                                          QByteArray::number(image.height()) + "\\picwgoal" +
                                          QByteArray::number(twips(r.width())) + "\\pichgoal" +
                                          QByteArray::number(twips(r.height())) + ' ' + png.toHex() + '}'));
    }

    // Only frames are drawn for texts here: their words are already in the paragraphs.
    void shape(QByteArray& out, const TPrimitive& item)
    {
        switch (item.Kind) {
        case pkText:
        case pkRich:
            frame(out, item.Rect, item.Frame);
            break;
        case pkImage:
        case pkVector:
            picture(out, item);
            frame(out, item.Rect, item.Frame);
            break;
        case pkLine:
            if (item.Frame.Width > 0)
                line(out, item.Rect.topLeft(), item.Rect.bottomRight(), item.Frame);
            break;
        case pkRect: {
            const bool filled = item.Fill.isValid() && item.Fill.alpha() > 0;
            const bool framed = item.Frame.Sides != fsNone && item.Frame.Width > 0;
            if (!filled && !framed)
                break;
            // Both flags are written even when 0, because a shape is filled and outlined by
            // default.
            QByteArray p = shapeProperty("fFilled", filled ? "1" : "0") + shapeProperty("fLine", framed ? "1" : "0");
            if (filled)
                p += shapeProperty("fillColor", bgr(item.Fill));
            if (framed)
                p += shapeProperty("lineColor", bgr(item.Frame.Color)) +
                     shapeProperty("lineWidth", QByteArray::number(std::lround(item.Frame.Width * kEmuPerUnit)));
            shapeBox(out, item.Rect.normalized(), item.Radius > 0 ? 2 : 1, p);
            break;
        }
        }
    }

    QStringList FFonts;
    QList<QColor> FColors;
    QHash<QRgb, int> FColorIndex;
    // Runs on over all pages of the document.
    int FShapes = 0;
};

} // namespace

QByteArray PagesAsRtf(const TPreparedPages& pages)
{
    RtfWriter writer;
    return writer.Document(pages);
}

bool ExportRtf(const TPreparedPages& pages, const QString& fileName, QString* error)
{
    // Incomplete pages are refused before anything is rendered or saved.
    if (!pages.Whole())
        return FailIncomplete(error);
    return SaveWhole(fileName, PagesAsRtf(pages), error);
}

} // namespace report
