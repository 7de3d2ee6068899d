/*
 * These tests check a text holder that offers the same content as one string and as a list of
 * lines, together with the encoding it was read in or will be saved in. Loading decodes bytes
 * using the mark at their start or, failing that, the format set beforehand; saving writes the
 * mark, if the format has one, and the chosen line ends. Expected results are given as literal
 * bytes or compared with fixture files, so that marks and line ends are checked exactly.
 */
#include "foundation/formatos/FileText.h"

#include "FileTest_helpers.h"
#include "foundation/formatos/FileBinary.h"

#include <QBuffer>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace talvex;
using talvex::test::hex;
using talvex::test::unhex;

using talvex::test::fixture;
using talvex::test::date;

namespace {


// Reads the file without going through TFileText, so a comparison sees the marks and line ends as
// they are on disk.
QByteArray fileBytes(const QString& path)
{
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

} // namespace

TEST(FileText, LoadsMarksLinesAndFormats)
{
    struct Case {
        const char* bytes;
        // Format set before loading. It matters when the bytes carry no mark; a mark overrides it.
        TFileTextFormat before;
        // Format expected after loading. Without a mark, a preset that has one falls back to its
        // plain form: UTF16LEBOM with the bytes 41 00 42 00 becomes UTF16LE.
        TFileTextFormat after;
        // CR LF, LF CR and a lone CR each count as one line end, while CR CR counts as two and
        // leaves an empty line between. A line end at the very end adds an empty last line, but
        // empty input gives no lines at all.
        QStringList lines;
    } cases[] = {
        {"61 0D 0A 62 0D 0A", ftf_UTF8, ftf_UTF8, {"a", "b", ""}},
        {"61 0D 0D 62", ftf_UTF8, ftf_UTF8, {"a", "", "b"}},
        {"61 0A 0D 62", ftf_UTF8, ftf_UTF8, {"a", "b"}},
        {"61 0D C3 B1", ftf_UTF8, ftf_UTF8, {"a", "ñ"}},
        {"", ftf_UTF8BOM, ftf_UTF8, {}},
        {"EF BB BF 61", ftf_UTF8, ftf_UTF8BOM, {"a"}},
        {"FF FE 00 00 41 00 00 00", ftf_UTF8, ftf_UTF32LEBOM, {"A"}},
        {"FF FE 41 00", ftf_UTF8, ftf_UTF16LEBOM, {"A"}},
        {"FE FF 00 41", ftf_UTF8, ftf_UTF16BEBOM, {"A"}},
        {"00 00 FE FF 00 00 00 41", ftf_UTF8, ftf_UTF32BEBOM, {"A"}},
        {"EF BB BF", ftf_UTF8, ftf_UTF8BOM, {}},
        {"E9", ftf_Ansi8, ftf_Ansi8, {"é"}},
        {"80", ftf_Ansi8, ftf_Ansi8, {"€"}}, // 8-bit text is Windows-1252
        {"41 00 42 00", ftf_UTF16LEBOM, ftf_UTF16LE, {"AB"}},
    };
    for (const auto& c : cases) {
        TFileText t;
        t.SetTextFormat(c.before);
        t.LoadFrom_Bytes(unhex(c.bytes));
        EXPECT_EQ(t.Lines(), c.lines) << c.bytes;
        EXPECT_EQ(int(t.TextFormat()), int(c.after)) << c.bytes;
    }
}

TEST(FileText, UndecodableTextLeavesEmptyTextAndFormerFormat)
{
    TFileText t;
    t.SetTextFormat(ftf_UTF16BE);
    t.SetText(QStringLiteral("old"));
    // The format to be restored is the one in force just before the load, not the one in which the
    // old text was set.
    t.SetTextFormat(ftf_UTF8BOM);
    // C3 opens a two-byte character that never ends. The whole text is dropped, including the
    // valid "a" before it and the former content.
    t.LoadFrom_Bytes(unhex("61 C3"));
    EXPECT_TRUE(t.Text().isEmpty());
    EXPECT_EQ(t.LinesCount(), 0);
    EXPECT_EQ(int(t.TextFormat()), int(ftf_UTF8BOM));

    t.LoadFrom_File(fixture("utf8_cut.txt"));
    EXPECT_TRUE(t.Text().isEmpty());
}

TEST(FileText, SavesMarkAndLineEnds)
{
    TFileText t;
    t.AddLine(QStringLiteral("a"));
    t.AddLine(QStringLiteral("b"));
    t.SetTextFormat(ftf_UTF8BOM);
    // LF replaces CR LF between the lines when saving; no line end follows the last line.
    t.SetSave_EolAsLf(true);
    QByteArray bytes;
    t.SaveTo_Bytes(bytes);
    EXPECT_EQ(hex(bytes), QStringLiteral("EF BB BF 61 0A 62"));

    t.SetSave_EolAsLf(false);
    // A change of format takes effect at the next save without touching the lines. Here the mark
    // and each character, CR and LF included, take four bytes.
    t.SetTextFormat(ftf_UTF32LEBOM);
    t.SaveTo_Bytes(bytes);
    EXPECT_EQ(hex(bytes), QStringLiteral("FF FE 00 00 61 00 00 00 0D 00 00 00 0A 00 00 00 62 00 00 00"));
}

TEST(FileText, RoundTripsAreByteIdenticalInEveryFormat)
{
    const QString text = QStringLiteral("Línea 1\r\n\r\nprecio 5 €\r\n");
    // Runs through the enumeration by number, so it relies on the formats being consecutive from
    // ftf_Ansi8 to ftf_UTF32LEBOM. The text has to stay within Windows-1252, or the 8-bit pass
    // could not give it back.
    for (int f = ftf_Ansi8; f <= ftf_UTF32LEBOM; ++f) {
        TFileText t;
        t.SetTextFormat(TFileTextFormat(f));
        t.SetText(text);
        QByteArray bytes;
        t.SaveTo_Bytes(bytes);
        TFileText back;
        back.SetTextFormat(TFileTextFormat(f)); // formats without a mark need the preset
        back.LoadFrom_Bytes(bytes);
        EXPECT_EQ(back.Text(), text) << f;
        EXPECT_EQ(int(back.TextFormat()), f);
        QByteArray again;
        back.SaveTo_Bytes(again);
        EXPECT_EQ(again, bytes) << f;
    }
}

TEST(FileText, FixtureFilesWithMarks)
{
    TFileText t;
    t.LoadFrom_File(fixture("utf32le_bom.txt"));
    EXPECT_EQ(int(t.TextFormat()), int(ftf_UTF32LEBOM));
    EXPECT_EQ(t.Lines(), (QStringList{QStringLiteral("Año"), QStringLiteral("€")}));

    t.LoadFrom_File(fixture("utf16be_bom.txt"));
    EXPECT_EQ(int(t.TextFormat()), int(ftf_UTF16BEBOM));
    EXPECT_EQ(t.Text(), QStringLiteral("Año\r\n€\r\n"));

    // The text in memory has CR LF, yet saving with LF reproduces the fixture, so loading converts
    // the file's LF line ends.
    t.SetSave_EolAsLf(true);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("copy.txt"));
    t.SaveTo_File(path);
    EXPECT_EQ(fileBytes(path), fileBytes(fixture("utf16be_bom.txt")));

    t.LoadFrom_File(fixture("utf8_bom.txt"));
    EXPECT_EQ(t.Get_Line(0), QStringLiteral("a")); // the mark is not part of the line
    // This fixture has CR LF line ends, so the option must be switched back for the bytes to
    // match.
    t.SetSave_EolAsLf(false);
    t.SaveTo_File(path);
    EXPECT_EQ(fileBytes(path), fileBytes(fixture("utf8_bom.txt")));
}

TEST(FileText, LineOperationsKeepTheViewsInStep)
{
    TFileText t;
    t.SetText(QStringLiteral("a\nb"));
    EXPECT_EQ(t.Text(), QStringLiteral("a\nb"));
    EXPECT_EQ(t.LinesCount(), 2);
    // SetText keeps the line ends it was given, but adding a line rebuilds the text from the list,
    // so the LF becomes CR LF.
    t.AddLine(QStringLiteral("c"));
    EXPECT_EQ(t.Text(), QStringLiteral("a\r\nb\r\nc"));
    // Setting a line outside the list is ignored rather than extending it, and reading one gives
    // an empty string.
    t.Set_Line(5, QStringLiteral("x"));
    t.Set_Line(1, QStringLiteral("B"));
    EXPECT_EQ(t.Text(), QStringLiteral("a\r\nB\r\nc"));
    EXPECT_EQ(t.Get_Line(-1), QString());
    // Added text continues the last line instead of starting a new one: "c" plus "d", CR, "e"
    // gives "cd" and "e".
    t.AddText(QStringLiteral("d\re"));
    EXPECT_EQ(t.Lines(), (QStringList{"a", "B", "cd", "e"}));
    t.Clear();
    EXPECT_EQ(t.LinesCount(), 0);
}

TEST(FileText, StreamsAndBlankNames)
{
    TFileText t;
    t.SetText(QStringLiteral("x"));
    QBuffer buffer;
    buffer.open(QIODevice::ReadWrite);
    t.SaveTo_Stream(&buffer);
    // A null stream and a blank file name are skipped silently when saving. Loading from a blank
    // name raises nothing either, but it empties the text.
    t.SaveTo_Stream(nullptr);
    t.SaveTo_File(QStringLiteral("   "));
    TFileText back;
    back.LoadFrom_Stream(&buffer);
    EXPECT_EQ(back.Text(), QStringLiteral("x"));
    back.LoadFrom_File(QStringLiteral("  "));
    EXPECT_TRUE(back.Text().isEmpty());
}
