/*
 * Checks that RTF can be read into a QTextDocument and written back without loss. Documents are
 * built with a cursor or read from fixture files and inline strings, then compared by their plain
 * text and by the format at a chosen word. Several tests also write the document they have just
 * read and demand the same bytes, so a change in either direction of the conversion shows up.
 * Damaged input is held to a weaker rule: reading and rewriting it must return.
 */
#include "graphics/RtfText.h"
#include "TestFixtures.h"

#include <QFile>
#include <QRandomGenerator>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>
#include <gtest/gtest.h>

using namespace talvex;

namespace {

// A failed EXPECT does not stop the test. A missing file gives an empty array, and the comparisons
// that follow then fail too.
QByteArray Fixture(const char* name)
{
    QFile f(talvex_test::Fixture(QStringLiteral("rtf/") + QLatin1String(name)));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << name;
    return f.readAll();
}

// The format at the first character of the first occurrence of text.
QTextCharFormat FormatOf(QTextDocument& doc, const QString& text)
{
    QTextCursor c = doc.find(text);
    EXPECT_FALSE(c.isNull()) << text.toStdString();
    // A cursor reports the format of the character before it, so it must stand one past the start
    // to describe the first matched character. The search ignores case and takes the first match,
    // so the text asked for should not occur earlier in another format.
    c.setPosition(c.selectionStart() + 1);
    return c.charFormat();
}

// The mask removes the vertical alignment flags, which would otherwise spoil the comparison with a
// single horizontal value.
Qt::Alignment AlignOf(QTextDocument& doc, const QString& text)
{
    return doc.find(text).block().blockFormat().alignment() & Qt::AlignHorizontal_Mask;
}

} // namespace

TEST(RtfText, RoundTripKeepsTextAndFormatting)
{
    QTextDocument doc;
    QTextCursor c(&doc);
    QTextCharFormat plain;
    QTextCharFormat bold;
    bold.setFontWeight(QFont::Bold);
    bold.setFontPointSize(14);
    QTextCharFormat italicRed;
    italicRed.setFontItalic(true);
    italicRed.setForeground(QColor(200, 10, 20));
    italicRed.setFontFamilies({QStringLiteral("Liberation Serif")});
    QTextCharFormat under;
    under.setFontUnderline(true);
    c.insertText(QStringLiteral("Año "), plain);
    c.insertText(QStringLiteral("negrita"), bold);
    // The plain format is passed explicitly because insertText without one would carry on the bold
    // of the word before.
    c.insertText(QStringLiteral(" {llaves} \\barra\t€ Ω 😀"), plain);
    QTextBlockFormat center;
    center.setAlignment(Qt::AlignHCenter);
    c.insertBlock(center);
    c.insertText(QStringLiteral("cursiva roja"), italicRed);
    QTextBlockFormat right;
    right.setAlignment(Qt::AlignRight);
    c.insertBlock(right);
    c.insertText(QStringLiteral("subrayado"), under);
    QTextBlockFormat justify;
    justify.setAlignment(Qt::AlignJustify);
    // The last paragraph stays empty, which tests that alignment survives in a paragraph without
    // any text.
    c.insertBlock(justify);

    const QByteArray rtf = Rtf::Write(doc);
    for (char ch : rtf)
        ASSERT_LT(static_cast<unsigned char>(ch), 0x80) << "the writer writes 7-bit text";
    EXPECT_TRUE(rtf.contains("A\\'f1o"));
    EXPECT_TRUE(rtf.contains("\\u937?"));

    QTextDocument back;
    Rtf::Read(rtf, back);
    EXPECT_EQ(back.toPlainText(), doc.toPlainText());
    EXPECT_EQ(back.blockCount(), 4);
    EXPECT_EQ(FormatOf(back, "negrita").fontWeight(), QFont::Bold);
    EXPECT_EQ(FormatOf(back, "negrita").fontPointSize(), 14);
    EXPECT_NE(FormatOf(back, "Año").fontWeight(), QFont::Bold);
    EXPECT_TRUE(FormatOf(back, "cursiva").fontItalic());
    EXPECT_EQ(FormatOf(back, "cursiva").foreground().color(), QColor(200, 10, 20));
    EXPECT_EQ(FormatOf(back, "cursiva").fontFamilies().toStringList(), QStringList{"Liberation Serif"});
    EXPECT_TRUE(FormatOf(back, "subrayado").fontUnderline());
    EXPECT_FALSE(FormatOf(back, "cursiva").fontUnderline());
    EXPECT_EQ(AlignOf(back, "Año"), Qt::AlignLeft);
    EXPECT_EQ(AlignOf(back, "cursiva"), Qt::AlignHCenter);
    EXPECT_EQ(AlignOf(back, "subrayado"), Qt::AlignRight);
    EXPECT_EQ(back.lastBlock().blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignJustify);
    // Writing again gives the same bytes.
    EXPECT_EQ(Rtf::Write(back), rtf);
}

TEST(RtfText, ReadsWordProcessorFileSkippingPictureAndFieldCode)
{
    QTextDocument doc;
    Rtf::Read(Fixture("wordpad.rtf"), doc);
    // The whole text is compared, so a single picture digit or word of field code that leaked in
    // would fail here.
    EXPECT_EQ(doc.toPlainText(), QStringLiteral("Presupuesto nº 12\n"
                                                "Ventana corredera de aluminio lacada, año 2024.\n"
                                                "Precio: 1.234,50 €\n"
                                                "Pedido"));
    EXPECT_EQ(FormatOf(doc, "Presupuesto").fontWeight(), QFont::Bold);
    EXPECT_EQ(FormatOf(doc, "Presupuesto").fontPointSize(), 14);
    EXPECT_EQ(FormatOf(doc, "Presupuesto").fontFamilies().toStringList(), QStringList{"Calibri"});
    EXPECT_EQ(AlignOf(doc, "Presupuesto"), Qt::AlignHCenter);
    EXPECT_EQ(FormatOf(doc, "Ventana").foreground().color(), QColor(255, 0, 0));
    EXPECT_TRUE(FormatOf(doc, "Ventana").fontItalic());
    // This word and ", año" below come after a formatted run and show that italic and underline
    // end where they should.
    EXPECT_FALSE(FormatOf(doc, "aluminio").fontItalic());
    EXPECT_TRUE(FormatOf(doc, "lacada").fontUnderline());
    EXPECT_EQ(FormatOf(doc, "lacada").foreground().color(), QColor(0, 0, 255));
    EXPECT_FALSE(FormatOf(doc, ", año").fontUnderline());
    EXPECT_EQ(AlignOf(doc, "Precio"), Qt::AlignRight);
    EXPECT_EQ(FormatOf(doc, "Precio").fontFamilies().toStringList(), QStringList{"Arial"});
    EXPECT_EQ(FormatOf(doc, "Precio").fontPointSize(), 10);
}

TEST(RtfText, ReadsOfficeSuiteFileWithUnicodeEscapes)
{
    QTextDocument doc;
    Rtf::Read(Fixture("writer.rtf"), doc);
    // Both sides are turned into UTF-8 strings so that a mismatch is printed as readable text.
    EXPECT_EQ(doc.toPlainText().toStdString(),
              QStringLiteral("Cristal templado 4+4 con cámara “acústico” 😊\nEspaña").toStdString());
    EXPECT_EQ(FormatOf(doc, "templado").fontWeight(), QFont::Bold);
    EXPECT_NE(FormatOf(doc, "Cristal").fontWeight(), QFont::Bold);
    EXPECT_EQ(FormatOf(doc, "Cristal").fontFamilies().toStringList(), QStringList{"Liberation Serif"});
    EXPECT_EQ(FormatOf(doc, "Cristal").fontPointSize(), 12);
    EXPECT_TRUE(FormatOf(doc, "España").fontItalic());
    EXPECT_EQ(FormatOf(doc, "España").foreground().color(), QColor(0, 0, 255));
    EXPECT_EQ(AlignOf(doc, "España"), Qt::AlignHCenter);
}

TEST(RtfText, EdgeCasesOfTheSyntax)
{
    struct Case {
        const char* rtf;
        QString text;
    };
    // The three bytes after \bin3 are raw data, so their braces open and close nothing. A final
    // \par ends the last paragraph without adding an empty one. \'zz is not hex, so only the \' is
    // lost, and a number too large for \fs must not swallow the text after it. Input that does not
    // begin as RTF is taken as plain text. A group left open ends with the input, and whatever
    // follows the outermost closing brace is ignored.
    const Case cases[] = {
        {"{\\rtf1 a\\uc0\\u241 b}", QStringLiteral("añb")},
        {"{\\rtf1\\uc2 x\\u8364\\'80\\'80y}", QStringLiteral("x€y")},
        {"{\\rtf1 {\\uc2 \\u8364 ab}c\\u241?}", QStringLiteral("€cñ")},   // skip count ends with the group
        {"{\\rtf1 a\\bin3 {}}b}", QStringLiteral("ab")},
        {"{\\rtf1 a\\~b\\tab c\\line d\\{\\}\\\\}", QStringLiteral("a b\tc\nd{}\\")},
        {"{\\rtf1 {\\*\\unknowndest hidden}shown}", QStringLiteral("shown")},
        {"{\\rtf1 uno\\par\\par dos\\par}", QStringLiteral("uno\n\ndos")},
        {"{\\rtf1 \\'e1\\'E9\\'zz}", QStringLiteral("áézz")},
        {"{\\rtf1 a\\fs99999999999999 b}", QStringLiteral("ab")},
        {"Texto plano \xf1", QStringLiteral("Texto plano ñ")},
        {"Texto\x01 plano\x02\tcon\x0b tab", QStringLiteral("Texto plano\tcon tab")},
        {"{\\rtf1 sin cerrar {\\b negrita", QStringLiteral("sin cerrar negrita")},
        {"{\\rtf1 a}} basura", QStringLiteral("a")},
        {"{\\rtf1 a\x02" "b\\u7?c\x1f" "d\\tab e}", QStringLiteral("abcd\te")},   // control characters are no text
    };
    for (const Case& c : cases)
        EXPECT_EQ(Rtf::PlainText(QByteArray(c.rtf)), c.text) << c.rtf;
}

TEST(RtfText, DamagedInputNeverCrashes)
{
    const QByteArray seeds[] = {Fixture("wordpad.rtf"), Fixture("writer.rtf"),
                                QByteArray("{\\rtf1{\\colortbl;\\red1;}{\\fonttbl{\\f0 A;}}\\cf9\\f7 x\\u-1?\\uc-4\\u70000 }")};
    // The fixed seed gives the same edits on each run, so a failing round can be repeated.
    QRandomGenerator rng(20240517);
    for (const QByteArray& seed : seeds) {
        for (int round = 0; round < 150; ++round) {
            QByteArray bytes = seed;
            const int edits = 1 + int(rng.bounded(8));
            // A removal or truncation can leave no bytes at all, and then there is no position to
            // draw for the next edit.
            for (int e = 0; e < edits && !bytes.isEmpty(); ++e) {
                const int at = int(rng.bounded(bytes.size()));
                switch (rng.bounded(4)) {
                case 0: bytes[at] = char(rng.bounded(256)); break;
                case 1: bytes.remove(at, int(rng.bounded(20))); break;
                // Opens an optional destination that nothing closes, which shifts the nesting of
                // everything behind it.
                case 2: bytes.insert(at, "{\\*\\"); break;
                default: bytes.truncate(at); break;
                }
            }
            QTextDocument doc;
            Rtf::Read(bytes, doc);
            // Write has finished its byte array before Read starts to change doc, so the same
            // document can serve as source and target.
            Rtf::Read(Rtf::Write(doc), doc);
        }
    }
    // Deep nesting stops at the depth bound instead of growing without end.
    QByteArray deep = "{\\rtf1 a";
    // The b sits 100000 groups deep, beyond the bound, so the test asks only for the a in front of
    // it.
    deep += QByteArray(100000, '{') + "b" + QByteArray(100000, '}');
    EXPECT_TRUE(Rtf::PlainText(deep).startsWith(QLatin1Char('a')));
}

TEST(RtfText, WhatIsWrittenReadsBackTheSame)
{
    // Control characters in text and font names are dropped on reading, as
    // the writer would drop them.
    const QByteArray cases[] = {
        QByteArray("{\\rtf1{\\fonttbl{\\f0 \x01;}{\\f1 Arial;}}\\f0 a\\f1 b\\f0 c}"),
        QByteArray("{\\rtf1{\\fonttbl{\\f0 Ar\tial;}}\\f0 a}"),
        QByteArray("{\\rtf1 a\x02" "b\\u7?c}"),
        QByteArray("plano\x01\x0b\tcon\r\nlineas"),
    };
    // The reference is the first output, not the input, because the input holds characters that
    // reading drops. From the first output on, another pass must change nothing.
    for (const QByteArray& input : cases) {
        QTextDocument first;
        Rtf::Read(input, first);
        const QByteArray once = Rtf::Write(first);
        QTextDocument second;
        Rtf::Read(once, second);
        EXPECT_EQ(second.toPlainText(), first.toPlainText()) << input.constData();
        EXPECT_EQ(Rtf::Write(second), once) << input.constData();
    }
}

TEST(RtfText, BulletsNumbersAndHighlightSurviveARoundTrip)
{
    QTextDocument doc;
    QTextCursor c(&doc);
    c.insertText(QStringLiteral("Lista"));
    c.insertBlock();
    c.createList(QTextListFormat::ListDisc);
    c.insertText(QStringLiteral("uno"));
    c.insertBlock();
    c.insertText(QStringLiteral("dos"));
    // A fresh block format leaves the bullet list. The plain insertBlock() before "dos" passes the
    // membership on instead, which is how both items come to share one list.
    c.insertBlock(QTextBlockFormat());
    c.createList(QTextListFormat::ListDecimal);
    c.insertText(QStringLiteral("primero"));
    c.insertBlock(QTextBlockFormat());
    QTextCharFormat marked;
    marked.setBackground(QColor(255, 255, 0));
    c.insertText(QStringLiteral("fin "));
    c.insertText(QStringLiteral("resaltado"), marked);

    const QByteArray rtf = Rtf::Write(doc);
    QTextDocument back;
    Rtf::Read(rtf, back);
    EXPECT_EQ(back.toPlainText(), doc.toPlainText());
    const QTextList* bullets = back.find(QStringLiteral("uno")).block().textList();
    ASSERT_NE(bullets, nullptr);
    EXPECT_EQ(bullets->format().style(), QTextListFormat::ListDisc);
    // Comparing pointers shows that the items belong to the same list object, which two separate
    // lists of equal style would not.
    EXPECT_EQ(back.find(QStringLiteral("dos")).block().textList(), bullets) << "one list, two items";
    const QTextList* numbers = back.find(QStringLiteral("primero")).block().textList();
    ASSERT_NE(numbers, nullptr);
    EXPECT_EQ(numbers->format().style(), QTextListFormat::ListDecimal);
    EXPECT_EQ(back.find(QStringLiteral("Lista")).block().textList(), nullptr);
    EXPECT_EQ(back.find(QStringLiteral("fin")).block().textList(), nullptr);
    EXPECT_EQ(FormatOf(back, "resaltado").background().color(), QColor(255, 255, 0));
    // An unmarked run must have no brush at all. A white background would look the same but be a
    // different format.
    EXPECT_EQ(FormatOf(back, "fin").background().style(), Qt::NoBrush);
    EXPECT_EQ(Rtf::Write(back), rtf);
}

// The second item has a \pntext group but no \pn of its own. It still belongs to the first item's
// list, because list membership lasts until the \pard before "otro". The bullet inside \pntext
// must not reach the text.
TEST(RtfText, ReadsTheBulletsAndHighlightOfOtherWriters)
{
    // As the simple word processors write them: the bullet's text for older
    // readers, the numbering as an optional destination, the highlight by
    // the colour table.
    const QByteArray rtf = "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}{\\f1 Symbol;}}"
                           "{\\colortbl ;\\red255\\green255\\blue0;}"
                           "\\pard{\\pntext\\f1\\'b7\\tab}{\\*\\pn\\pnlvlblt\\pnf1\\pnindent0{\\pntxtb\\'b7}}"
                           "\\fi-720\\li720 uno\\par"
                           "{\\pntext\\f1\\'b7\\tab}dos\\par"
                           "\\pard otro {\\highlight1 amarillo}\\highlight0  no\\par}";
    QTextDocument doc;
    Rtf::Read(rtf, doc);
    // Two spaces follow \highlight0: the first ends the control word and the second is text, which
    // gives the single space before "no".
    EXPECT_EQ(doc.toPlainText(), QStringLiteral("uno\ndos\notro amarillo no"));
    const QTextList* list = doc.find(QStringLiteral("uno")).block().textList();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->format().style(), QTextListFormat::ListDisc);
    EXPECT_EQ(doc.find(QStringLiteral("dos")).block().textList(), list);
    EXPECT_EQ(doc.find(QStringLiteral("otro")).block().textList(), nullptr);
    // The colour table opens with an empty entry, number 0, so \highlight1 is the yellow one.
    // \highlight0 selects the empty entry and thus means no background.
    EXPECT_EQ(FormatOf(doc, "amarillo").background().color(), QColor(255, 255, 0));
    EXPECT_EQ(FormatOf(doc, " no").background().style(), Qt::NoBrush);
}
