/*
 * These tests pin the behaviour of an INI store that keeps sections and items as text and converts
 * typed values on the way in and out. Most cases fill a TFileIni through setters or load literal
 * bytes, then compare either the stored entries or the saved text produced by saved(). A test
 * builds its own stores, so nothing carries over from one test to another, but inside a test the
 * order of calls matters, because a load replaces the content while the text format and options
 * set earlier stay in force. The boolean passed to the load and save calls selects the binary form
 * when true and INI text when false.
 */
#include "foundation/formatos/FileIni.h"

#include "FileTest_helpers.h"
#include "foundation/formatos/FileBinary.h"
#include "foundation/formatos/FileBinary_Values.h"
#include "platform/base/Exceptions.h"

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



// The encoder returns its result through the reference parameter. Midnight is 0, so a time can
// simply be added to a date() value to get a full date and time.
TDateTime time(int h, int m, int s)
{
    TDateTime v = 0;
    FileValues::EncodeTime(h, m, s, v);
    return v;
}

// Decodes the saved bytes as UTF-8, so it suits stores whose text format is UTF-8, as in a store
// whose format nobody has changed.
QString saved(const TFileIni& ini)
{
    QByteArray bytes;
    ini.SaveTo_Bytes(bytes, false);
    return QString::fromUtf8(bytes);
}

} // namespace

// Names are trimmed and upper-cased when stored and again when looked up, so differently typed
// spellings reach the same item.
TEST(FileIni, NamesAreNormalisedAndSorted)
{
    TFileIni ini;
    ini.SetValue_String(QStringLiteral(" varios "), QStringLiteral(" PrevisualArticuloX "), QStringLiteral("  400 "));
    EXPECT_EQ(ini.Sections()[0].Section, QStringLiteral("VARIOS"));
    EXPECT_EQ(ini.Sections()[0].Items[0].Item, QStringLiteral("PREVISUALARTICULOX"));
    EXPECT_EQ(ini.Sections()[0].Items[0].Value, QStringLiteral("400"));
    EXPECT_EQ(ini.GetValue_Integer(QStringLiteral("VaRiOs"), QStringLiteral("previsualarticulox")), 400);

    // Inserted out of order on purpose: z before a, and B before A but after VARIOS. The saved
    // text must come out sorted at both levels, with É after the plain letters.
    ini.SetValue_String(QStringLiteral("B"), QStringLiteral("z"), QStringLiteral("1"));
    ini.SetValue_String(QStringLiteral("B"), QStringLiteral("a"), QStringLiteral("2"));
    ini.SetValue_String(QStringLiteral("A"), QStringLiteral("k"), QStringLiteral("3"));
    ini.SetValue_String(QStringLiteral("é"), QStringLiteral("k"), QStringLiteral("4"));
    // A section name that is blank once trimmed is ignored without an exception, so the expected
    // texts below hold no trace of this call.
    ini.SetValue_String(QStringLiteral("  "), QStringLiteral("k"), QStringLiteral("ignored"));
    // Lines are separated, not terminated: there is no line end after the last item and no blank
    // line between sections.
    EXPECT_EQ(saved(ini), QStringLiteral("[A]\r\nK=3\r\n[B]\r\nA=2\r\nZ=1\r\n[VARIOS]\r\nPREVISUALARTICULOX=400\r\n[É]\r\nK=4"));
    ini.SetSave_EolAsLf(true);
    EXPECT_EQ(saved(ini), QStringLiteral("[A]\nK=3\n[B]\nA=2\nZ=1\n[VARIOS]\nPREVISUALARTICULOX=400\n[É]\nK=4"));
    // The string form ends in a line end and uses CR LF even though the LF option for saving is
    // still switched on.
    EXPECT_TRUE(ini.AsUnicodeString().endsWith(QStringLiteral("K=4\r\n")));
}

// Values are held as text, so a typed setter fixes a written form that the matching getter must be
// able to parse. The table checks the texts, and the calls after it check the way back.
TEST(FileIni, ValueTextsOfEveryType)
{
    TFileIni ini;
    const QString s = QStringLiteral("S");
    // Doubles use a decimal comma and at most 15 significant digits. 0.00001 is still written out
    // in full, while 1.5e-7 and 1e20 switch to exponent form.
    ini.SetValue_Double(s, QStringLiteral("half"), 0.5);
    ini.SetValue_Double(s, QStringLiteral("big"), 1e20);
    ini.SetValue_Double(s, QStringLiteral("third"), 1.0 / 3);
    ini.SetValue_Double(s, QStringLiteral("tiny"), 1.5e-7);
    ini.SetValue_Double(s, QStringLiteral("small"), 0.00001);
    ini.SetValue_Double(s, QStringLiteral("neg"), -3.5);
    ini.SetValue_Boolean(s, QStringLiteral("yes"), true);
    ini.SetValue_Boolean(s, QStringLiteral("no"), false);
    // Dates are written day first, so 7 May 2024 becomes 07/05/2024. Times use a 12-hour clock
    // with a suffix: 14:30:05 becomes 02:30:05 PM and 0 becomes 12:00:00 AM.
    ini.SetValue_Date(s, QStringLiteral("date"), date(2024, 5, 7));
    ini.SetValue_Time(s, QStringLiteral("time"), time(14, 30, 5));
    ini.SetValue_Time(s, QStringLiteral("midnight"), 0);
    // A date and time whose time part is 0 is written as the date alone; with 9:05 added, the time
    // follows after a blank.
    ini.SetValue_DateTime(s, QStringLiteral("dt0"), date(2024, 5, 7));
    ini.SetValue_DateTime(s, QStringLiteral("dt"), date(2024, 5, 7) + time(9, 5, 0));
    ini.SetValue_Integer(s, QStringLiteral("int"), -42);
    ini.SetValue_Color(s, QStringLiteral("color"), -16777201);

    const struct {
        const char* item;
        const char* text;
    } expected[] = {
        {"half", "0,5"}, {"big", "1E20"}, {"third", "0,333333333333333"}, {"tiny", "1,5E-7"},
        {"small", "0,00001"}, {"neg", "-3,5"}, {"yes", "SI"}, {"no", "NO"}, {"date", "07/05/2024"},
        {"time", "02:30:05 PM"}, {"midnight", "12:00:00 AM"}, {"dt0", "07/05/2024"},
        {"dt", "07/05/2024 09:05:00 AM"}, {"int", "-42"}, {"color", "-16777201"},
    };
    for (const auto& e : expected)
        EXPECT_EQ(ini.GetValue_String(s, QLatin1String(e.item)), QLatin1String(e.text)) << e.item;

    EXPECT_EQ(ini.GetValue_Double(s, QStringLiteral("half")), 0.5);
    // The value read is the double nearest to the 15-digit text, not the original 1.0 / 3, so
    // writing a double can lose its last digits.
    EXPECT_EQ(ini.GetValue_Double(s, QStringLiteral("third")), 0.333333333333333);
    EXPECT_EQ(ini.GetValue_Time(s, QStringLiteral("time")), time(14, 30, 5));
    EXPECT_EQ(ini.GetValue_Time(s, QStringLiteral("midnight")), 0);
    EXPECT_EQ(ini.GetValue_DateTime(s, QStringLiteral("dt")), date(2024, 5, 7) + time(9, 5, 0));
    EXPECT_EQ(ini.GetValue_Date(s, QStringLiteral("date")), date(2024, 5, 7));
    EXPECT_EQ(ini.GetValue_Color(s, QStringLiteral("color")), -16777201);
}

// Three getter families differ on failure. The plain form with an output variable returns false
// and overwrites the variable with 0, false or an empty string; the NoChange form leaves it as it
// was; the Abort form throws EAbort.
TEST(FileIni, GetterForms)
{
    TFileIni ini;
    const QString s = QStringLiteral("S");
    // A decimal point is not accepted, since the separator is a comma: "0.5" fails and d goes from
    // 9 to 0.
    ini.SetValue_String(s, QStringLiteral("point"), QStringLiteral("0.5"));
    ini.SetValue_String(s, QStringLiteral("lower"), QStringLiteral("s"));
    ini.SetValue_String(s, QStringLiteral("yes"), QStringLiteral("YES"));
    ini.SetValue_String(s, QStringLiteral("word"), QStringLiteral("abc"));
    ini.SetValue_String(s, QStringLiteral("hex"), QStringLiteral("$FF"));
    ini.SetValue_String(s, QStringLiteral("hex2"), QStringLiteral("0x10"));

    double d = 9;
    EXPECT_FALSE(ini.GetValue_Double(s, QStringLiteral("point"), d));
    EXPECT_EQ(d, 0);
    bool b = false;
    // The plain boolean getter takes a lower-case "s" as true, while the English word YES counts
    // as a failure.
    EXPECT_TRUE(ini.GetValue_Boolean(s, QStringLiteral("lower"), b));
    EXPECT_TRUE(b);
    EXPECT_THROW(ini.GetValueAbort_Boolean(s, QStringLiteral("lower")), EAbort); // compared as stored
    EXPECT_FALSE(ini.GetValue_Boolean(s, QStringLiteral("yes"), b));
    EXPECT_FALSE(b);
    // Set to true again because the failed call above cleared it; starting from false, an
    // untouched variable would look the same as a cleared one.
    b = true;
    ini.GetValueNoChange_Boolean(s, QStringLiteral("yes"), b);
    EXPECT_TRUE(b);

    // Starting from 7 rather than 0 tells an untouched variable from one reset to the default.
    // Both a missing item and a text that is no number must leave it alone.
    qint32 i = 7;
    ini.GetValueNoChange_Integer(s, QStringLiteral("missing"), i);
    EXPECT_EQ(i, 7);
    ini.GetValueNoChange_Integer(s, QStringLiteral("word"), i);
    EXPECT_EQ(i, 7);
    // Integer texts may be hexadecimal, with either a $ or a 0x prefix: $FF gives 255 and 0x10
    // gives 16.
    EXPECT_EQ(ini.GetValue_Integer(s, QStringLiteral("hex")), 255);
    EXPECT_EQ(ini.GetValue_Integer(s, QStringLiteral("hex2")), 16);
    EXPECT_THROW(ini.GetValueAbort_Integer(s, QStringLiteral("word")), EAbort);
    EXPECT_THROW(ini.GetValueAbort_String(s, QStringLiteral("missing")), EAbort);
    EXPECT_EQ(ini.GetValueAbort_String(s, QStringLiteral("word")), QStringLiteral("abc"));
    QString text = QStringLiteral("default");
    EXPECT_FALSE(ini.GetValue_String(s, QStringLiteral("missing"), text));
    EXPECT_TRUE(text.isEmpty());
}

TEST(FileIni, LoadsTextFilesAsTheReaderDefines)
{
    TFileIni ini;
    // Three things leave no entry: an item before the first header, a comment line, and a header
    // with no items under it.
    ini.LoadFrom_Bytes("item=1\r\n; comment\r\n[Empty]", false);
    EXPECT_TRUE(ini.Sections().isEmpty());

    // Text after the closing bracket is ignored, and [a] and [A] are one section. The second k
    // replaces the first, so the section ends with two items, K=2 and J=1.
    ini.LoadFrom_Bytes("[a]tail\r\nk=x=y\r\n[A]\r\nk=2\r\nj=1", false);
    ASSERT_EQ(ini.Sections().size(), 1);
    EXPECT_EQ(ini.GetValue_String(QStringLiteral("a"), QStringLiteral("k")), QStringLiteral("2"));
    EXPECT_EQ(ini.Sections()[0].Items.size(), 2);

    // Blanks around the header, the name and the value are dropped. The line is split at its first
    // equals sign, so later ones belong to the value.
    ini.LoadFrom_Bytes("  [a]  \r\n k = x=y ", false);
    EXPECT_EQ(ini.GetValue_String(QStringLiteral("a"), QStringLiteral("k")), QStringLiteral("x=y"));

    // A file starting FF FE 00 00 is UTF-32 LE with a mark.
    TFileBinary utf32;
    // The mark is written by hand, with its length given because it contains zero bytes. FF FE is
    // also the UTF-16 LE mark, so the reader has to recognise the four-byte mark first.
    utf32.SetCharFormat(fcf_UTF32LE);
    utf32.Write_Buffer("\xFF\xFE\x00\x00", 4);
    utf32.Write_Chars(QStringLiteral("[s]\r\nk=ñ"));
    ini.LoadFrom_Bytes(utf32.Bytes(), false);
    EXPECT_EQ(int(ini.TextFormat()), int(ftf_UTF32LEBOM));
    EXPECT_EQ(ini.GetValue_String(QStringLiteral("s"), QStringLiteral("k")), QStringLiteral("ñ"));

    // Cut short inside a character: empty store, format as before.
    ini.SetTextFormat(ftf_UTF16LE);
    // In UTF-16 LE these five bytes are "[", "a" and half of "]". The format has to be set
    // beforehand because the bytes carry no mark.
    ini.LoadFrom_Bytes(unhex("5B 00 61 00 5D"), false);
    EXPECT_TRUE(ini.Sections().isEmpty());
    EXPECT_EQ(int(ini.TextFormat()), int(ftf_UTF16LE));
}

TEST(FileIni, LoadsATalvexIniWrittenOnWindows)
{
    TFileIni ini;
    // 8-bit text carries no mark, so the reader has to be told the format before loading. The
    // accented letter and the euro sign checked below depend on it.
    ini.SetTextFormat(ftf_Ansi8);
    ini.LoadFrom_File(fixture("talvex_win.ini"), false);
    EXPECT_EQ(ini.GetValue_Integer(QStringLiteral("Varios"), QStringLiteral("PrevisualArticuloX")), 400);
    EXPECT_EQ(ini.GetValue_Integer(QStringLiteral("Varios"), QStringLiteral("PrevisualArticuloY")), 300);
    EXPECT_FALSE(ini.GetValue_Boolean(QStringLiteral("Varios"), QStringLiteral("PrintBmp"))); // later header wins
    EXPECT_EQ(ini.GetValue_String(QStringLiteral("Varios"), QStringLiteral("Carpeta")),
              QStringLiteral("C:\\Imágenes\\€uros"));
    EXPECT_EQ(ini.GetValue_Color(QStringLiteral("COLORES"), QStringLiteral("fondo")), -16777201);
    EXPECT_EQ(ini.GetValue_String(QStringLiteral("colores"), QStringLiteral("formula")), QStringLiteral("a=b=c"));
    EXPECT_FALSE(ini.ExistsSection(QStringLiteral("Vacía")));
    EXPECT_FALSE(ini.ExistsItem(QStringLiteral("Varios"), QStringLiteral("suelto")));

    // Written back in 8 bits with CR LF, it reads back the same.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("TALVEX.INI"));
    ini.SaveTo_File(path, false);
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    // The item name is upper-cased on saving while the value keeps its case, and á and € take one
    // byte each. The hex escapes end where they should because g and u are not hexadecimal digits.
    EXPECT_TRUE(bytes.contains("CARPETA=C:\\Im\xE1genes\\\x80uros\r\n"));
    TFileIni back;
    // A new store knows nothing of the first one's format, so the same preset is needed before
    // reading the file back.
    back.SetTextFormat(ftf_Ansi8);
    back.LoadFrom_File(path, false);
    EXPECT_EQ(back.AsUnicodeString(), ini.AsUnicodeString());
}

TEST(FileIni, DeleteAndEmptySections)
{
    TFileIni ini;
    ini.SetValue_Integer(QStringLiteral("A"), QStringLiteral("x"), 1);
    ini.SetValue_Integer(QStringLiteral("B"), QStringLiteral("y"), 2);
    // Deleting the last item does not delete its section: A stays in the store and is saved as a
    // bare header.
    ini.DeleteItem(QStringLiteral("a"), QStringLiteral("X"));
    EXPECT_TRUE(ini.ExistsSection(QStringLiteral("A")));
    EXPECT_EQ(saved(ini), QStringLiteral("[A]\r\n[B]\r\nY=2"));
    TFileIni back;
    // Reading that text back drops A, since a header without items is not stored. A save and
    // reload is therefore not an exact copy when a section is empty.
    back.LoadFrom_Bytes(saved(ini).toUtf8(), false);
    EXPECT_FALSE(back.ExistsSection(QStringLiteral("A")));
    back.DeleteSection(QStringLiteral("b"));
    EXPECT_TRUE(back.Sections().isEmpty());
}

TEST(FileIni, UnicodeAndAnsiStrings)
{
    TFileIni ini;
    // LF, CR and CR LF may be mixed, and each ends a line. An indented header is not recognised in
    // this form, whereas LoadFrom_Bytes accepts one, so m lands in section s.
    ini.SetAsUnicodeString(QStringLiteral("[s]\nk=1\rj=2\r\n  [t]\nm=3"));
    EXPECT_EQ(ini.GetValue_Integer(QStringLiteral("s"), QStringLiteral("k")), 1);
    EXPECT_EQ(ini.GetValue_Integer(QStringLiteral("s"), QStringLiteral("j")), 2);
    EXPECT_EQ(ini.GetValue_Integer(QStringLiteral("s"), QStringLiteral("m")), 3); // "  [t]" is no header here
    // Byte 80 is the euro sign in Windows-1252, and writing the store back as an 8-bit string must
    // give the same byte.
    ini.SetAsAnsiString(QByteArray("[s]\r\nk=\x80"));
    EXPECT_EQ(ini.GetValue_String(QStringLiteral("s"), QStringLiteral("k")), QStringLiteral("€"));
    EXPECT_TRUE(ini.AsAnsiString().contains("K=\x80\r\n"));
}

TEST(FileIni, BinaryFormRoundTripAndLayout)
{
    TFileIni ini;
    ini.SetValue_String(QStringLiteral("s"), QStringLiteral("k"), QStringLiteral("ñ"));
    QByteArray bytes;
    ini.SaveTo_Bytes(bytes, true);
    // Counts and lengths are little-endian, four bytes for the section and item counts and two for
    // a string length. The length counts characters, not bytes: ñ has length 1 but takes the two
    // bytes C3 B1.
    EXPECT_EQ(hex(bytes), QStringLiteral("01 00 00 00 01 00 53 01 00 00 00 01 00 4B 01 00 C3 B1"));
    TFileIni back;
    back.LoadFrom_Bytes(bytes, true);
    EXPECT_EQ(back.GetValue_String(QStringLiteral("S"), QStringLiteral("K")), QStringLiteral("ñ"));

    // Counts the data cannot satisfy leave the store empty.
    back.LoadFrom_Bytes(unhex("FF FF FF FF 01 00 53"), true);
    EXPECT_TRUE(back.Sections().isEmpty());
}

TEST(FileIni, FilesAndStreams)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("x.ini"));
    TFileIni ini;
    ini.SetValue_Date(QStringLiteral("s"), QStringLiteral("d"), date(1999, 12, 31));
    // Both forms go through the same path, so the second pass overwrites the file of the first.
    for (bool binary : {false, true}) {
        ini.SaveTo_File(path, binary);
        TFileIni back;
        back.LoadFrom_File(path, binary);
        EXPECT_EQ(back.GetValue_Date(QStringLiteral("s"), QStringLiteral("d")), date(1999, 12, 31));
        QBuffer buffer;
        buffer.open(QIODevice::ReadWrite);
        ini.SaveTo_Stream(&buffer, binary);
        // Nothing rewinds the buffer between saving and loading, so the stream calls must work
        // without the caller seeking back to the start.
        back.LoadFrom_Stream(&buffer, binary);
        EXPECT_TRUE(back.ExistsItem(QStringLiteral("S"), QStringLiteral("D")));
    }
    // A missing file raises an exception, and the store is emptied as well: the date it held is
    // gone afterwards.
    EXPECT_THROW(ini.LoadFrom_File(dir.filePath(QStringLiteral("none.ini")), false), EMessageAbort);
    EXPECT_TRUE(ini.Sections().isEmpty());
    // A length of 0 is refused with EAbort even though the pointer is valid.
    EXPECT_THROW(ini.LoadFrom_Pointer("x", 0, false), EAbort);
}
