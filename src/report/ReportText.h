#pragma once
// Text measuring and drawing shared by the engine and the renderer.  Both
// lay texts out on one reference device of 96 dots per inch (1 dot = 1
// unit) with unhinted fonts, so a text breaks into the same lines on the
// preview, in images and in PDF, and the heights the engine measured hold.
#include "report/PreparedPages.h"

#include <QFont>
#include <QGlyphRun>
#include <QRawFont>
#include <QHash>
#include <QTextCharFormat>

#include <vector>

class QPainter;
class QPaintDevice;
class QTextDocument;

namespace report {

// The printing font: the family substituted (Arial by Liberation Sans,
// Times New Roman by Liberation Serif, Courier New by Liberation Mono),
// hinting off.
QFont ReportFont(const QFont& font);
// The family a layout names for a printing face (Liberation Sans: Arial …),
// for files that name fonts (RTF, spreadsheets); others as they are.
QString LayoutFamily(const QString& printingFamily);
const QPaintDevice* ReferenceDevice();

// A line of a laid-out text: the characters it holds (line separators
// included) and where its text stands, relative to the block's top left.
struct TTextLine {
    int Start = 0;
    int Length = 0;
    QRectF Box;   // from the start of its text, its natural width; the line's height
};

// Glyphs of a laid-out text in one font and colour, placed on their
// baselines relative to the block's top left.
struct TTextRun {
    QGlyphRun Glyphs;
    QColor Color;   // invalid: the block's colour
    // The glyphs' face (Glyphs.rawFont()), held apart so that reading it
    // copies nothing: a copy counts a reference on the face, which the
    // preparing thread and the PDF's worker would otherwise both write.
    QRawFont Font;
};

// What measuring a block laid out: its lines, and the glyphs they draw.
struct TTextLayout {
    std::vector<TTextLine> Lines;
    std::vector<TTextRun> Runs;
    // The runs are all the text draws: no underline, strike-out, background
    // or other decoration, no brush but a solid colour.
    bool GlyphsOnly = true;
    QRectF Ink;   // what the glyphs cover (set with the runs)
};

// Lays the block out (Text, Formats, Font, HAlign, WordWrap, LineWidth
// set) and sets its Height, LineCount and Layout.
void MeasureTextBlock(TTextBlock& block);

std::vector<TTextLine> TextBlockLines(const TTextBlock& block);
// The boxes (relative to the block's top left) that the characters
// [start, start + length) cover, one per line they span.
std::vector<QRectF> TextBlockRangeBoxes(const TTextBlock& block, int start, int length);
// The lines of a rich document as texts with their boxes, relative to its top left.
struct TRichLine {
    QString Text;
    QRectF Box;
    QTextCharFormat Format;   // at the line's start
};
std::vector<TRichLine> RichDocumentLines(const QTextDocument& document);
// The lines of a laid-out rich document as places to cut it: each line's
// first character (a position in the document) and its box, relative to
// the document's top left.
std::vector<TTextLine> RichDocumentCuts(const QTextDocument& document);
// The characters [from, to) of a laid-out rich document as a document of
// its own, with their formats, laid out at the same width: a part of a
// rich text split across pages.
std::shared_ptr<QTextDocument> RichDocumentSlice(const QTextDocument& document, int from, int to);
// Draws the block with its first line's top at topLeft.
void DrawTextBlock(QPainter& painter, const TTextBlock& block, const QPointF& topLeft);
// The block's glyph runs (kept from measuring) are all it draws: vector
// output (PDF) may place them as they are, changing the painter's pen alone,
// without laying the text out again.
bool DrawsGlyphsOnly(const TTextBlock& block);

// Measured blocks by what they are made of: views printing the same text in
// the same font, colour, width and options share one block, laid out once.
class TTextBlockCache {
public:
    // The block of a memo's text (marked up or plain), measured.  view: who
    // asks; a view whose texts hardly repeat (a code, a name) is measured
    // without looking its texts up.
    std::shared_ptr<const TTextBlock> Get(const void* view, const QString& text, bool markup, const QFont& font,
                                          const QColor& color, THAlign align, bool wordWrap, double lineWidth);
    // ReportFont(font), mapped once per font.
    const QFont& PrintingFont(const QFont& font);
    // How many blocks were measured as one plain line of one font, from the
    // font's character advances and pair kerning instead of a text layout.
    int PlainLinesMeasured() const { return FPlainLines; }

    // The glyphs, advances and kerning of one printing font, learnt from
    // layouts of its characters and pairs as a text asks for them.
    struct PlainFont;

private:
    struct Key {
        QString Text;
        int Font = 0;
        quint64 Color = 0;
        quint64 Width = 0;
        quint8 Flags = 0;
        bool operator==(const Key& o) const
        {
            return Font == o.Font && Color == o.Color && Width == o.Width && Flags == o.Flags && Text == o.Text;
        }
    };
    friend size_t qHash(const Key& k, size_t seed) noexcept
    {
        return qHashMulti(seed, k.Text, k.Font, k.Color, k.Width, k.Flags);
    }
    int fontIndex(const QFont& font);

    struct Fonts {
        QFont Layout, Printing;
        std::shared_ptr<PlainFont> Plain;   // null: its texts are laid out
    };
    bool measurePlainLine(TTextBlock& block, Fonts& fonts);
    struct Repeats {
        int Asked = 0, Found = 0;
    };
    std::vector<Fonts> FFonts;
    QHash<Key, std::shared_ptr<const TTextBlock>> FBlocks;
    QHash<const void*, Repeats> FRepeats;
    int FPlainLines = 0;
};

// An RTF document laid out at width on the reference device.
std::shared_ptr<QTextDocument> RichDocument(const QByteArray& rtf, double width, const QFont& defaultFont);
void DrawRichDocument(QPainter& painter, const QTextDocument& document, const QPointF& topLeft);

} // namespace report
