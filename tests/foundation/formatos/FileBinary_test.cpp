/*
 * Pins down the bytes that the binary record class writes and how it reads them back, using hex
 * dumps, round trips and malformed input. Writes append to a buffer in memory while reads advance
 * a position of their own, so a test can read a record from the same object without rewinding.
 * Loading replaces the content and starts reading from the beginning again. Many readers come in
 * two forms: one reports failure through a flag or result, the other throws EAbort. The character
 * format must be set before text goes in or out, because it decides the bytes of each character.
 */
#include "foundation/formatos/FileBinary.h"

#include "FileTest_helpers.h"
#include "platform/base/Exceptions.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QFileInfo>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <functional>

using namespace talvex;
using talvex::test::hex;
using talvex::test::unhex;

namespace {

// One row of the layout table. The expected bytes are uppercase hex pairs separated by blanks, the
// form hex() returns, so a new row must be written the same way.
struct WriteCase {
    const char* name;
    TFileCharFormat format;
    std::function<void(TFileBinary&)> write;
    const char* bytes;
};

} // namespace

TEST(FileBinary, WritersProduceTheRecordLayout)
{
    // Longer than 32767, the largest count a signed 16-bit prefix can hold; it is used after the
    // table to show where a string is cut.
    const QString long40k(40000, u'x');
    // Numbers are little-endian: 0x1234 gives 34 12. An extended takes ten bytes, a 64-bit
    // mantissa with its leading 1 stored, then sign and exponent with bias 16383, so 1.0 ends in
    // FF 3F and -2.0 in 00 C0. Dates are doubles counting days, with 3.0 as 2 January 1900. A
    // string has a 16-bit count of UTF-16 units, not bytes, so "€" is counted as 1 but followed by
    // three bytes. UTF-8 encodes each half of a surrogate pair separately, giving six bytes
    // instead of the standard four.
    const WriteCase cases[] = {
        {"byte", fcf_UTF8, [](TFileBinary& f) { f.Write_Byte(0xAB); }, "AB"},
        {"word", fcf_UTF8, [](TFileBinary& f) { f.Write_Word(0x1234); }, "34 12"},
        {"longword", fcf_UTF8, [](TFileBinary& f) { f.Write_Longword(0xDEADBEEF); }, "EF BE AD DE"},
        {"uint64", fcf_UTF8, [](TFileBinary& f) { f.Write_UInt64(0x0102030405060708ULL); }, "08 07 06 05 04 03 02 01"},
        {"shortint -1", fcf_UTF8, [](TFileBinary& f) { f.Write_Shortint(-1); }, "FF"},
        {"smallint -2", fcf_UTF8, [](TFileBinary& f) { f.Write_Smallint(-2); }, "FE FF"},
        {"longint 1", fcf_UTF8, [](TFileBinary& f) { f.Write_Longint(1); }, "01 00 00 00"},
        {"int64 -2", fcf_UTF8, [](TFileBinary& f) { f.Write_Int64(-2); }, "FE FF FF FF FF FF FF FF"},
        {"single 1", fcf_UTF8, [](TFileBinary& f) { f.Write_Single(1.0f); }, "00 00 80 3F"},
        {"double 1.5", fcf_UTF8, [](TFileBinary& f) { f.Write_Double(1.5); }, "00 00 00 00 00 00 F8 3F"},
        {"extended 1", fcf_UTF8, [](TFileBinary& f) { f.Write_Extended(1.0L); }, "00 00 00 00 00 00 00 80 FF 3F"},
        {"extended -2", fcf_UTF8, [](TFileBinary& f) { f.Write_Extended(-2.0L); }, "00 00 00 00 00 00 00 80 00 C0"},
        {"extended 0", fcf_UTF8, [](TFileBinary& f) { f.Write_Extended(0.0L); }, "00 00 00 00 00 00 00 00 00 00"},
        {"boolean", fcf_UTF8, [](TFileBinary& f) { f.Write_Boolean(true); f.Write_Boolean(false); }, "01 00"},
        {"date 2 Jan 1900", fcf_UTF8, [](TFileBinary& f) { f.Write_Date(3.0); }, "00 00 00 00 00 00 08 40"},
        {"utf8 ñ", fcf_UTF8, [](TFileBinary& f) { f.Write_Chars(QStringLiteral("ñ")); }, "C3 B1"},
        {"utf8 €", fcf_UTF8, [](TFileBinary& f) { f.Write_Char(QChar(0x20AC)); }, "E2 82 AC"},
        {"utf8 surrogates one by one", fcf_UTF8,
         [](TFileBinary& f) { f.Write_Chars(QString::fromUtf16(u"\U0001F600")); }, "ED A0 BD ED B8 80"},
        {"ansi8 €", fcf_Ansi8, [](TFileBinary& f) { f.Write_Char(QChar(0x20AC)); }, "80"},   // Windows-1252
        {"ansi8 é", fcf_Ansi8, [](TFileBinary& f) { f.Write_Char(QChar(0xE9)); }, "E9"},
        {"utf16be", fcf_UTF16BE, [](TFileBinary& f) { f.Write_Chars(QStringLiteral("Añ")); }, "00 41 00 F1"},
        {"utf16le", fcf_UTF16LE, [](TFileBinary& f) { f.Write_Chars(QStringLiteral("Añ")); }, "41 00 F1 00"},
        {"utf32be", fcf_UTF32BE, [](TFileBinary& f) { f.Write_Char(QChar(0x20AC)); }, "00 00 20 AC"},
        {"utf32le", fcf_UTF32LE, [](TFileBinary& f) { f.Write_Char(QChar(0x20AC)); }, "AC 20 00 00"},
        {"string empty", fcf_UTF8, [](TFileBinary& f) { f.Write_String(QString()); }, "00 00"},
        {"string ñu", fcf_UTF8, [](TFileBinary& f) { f.Write_String(QStringLiteral("ñu")); }, "02 00 C3 B1 75"},
        {"line crlf", fcf_UTF8, [](TFileBinary& f) { f.Write_CharsLine(QStringLiteral("a"), false); }, "61 0D 0A"},
        {"line lf", fcf_UTF8, [](TFileBinary& f) { f.Write_CharsLine(QStringLiteral("a"), true); }, "61 0A"},
        {"memory", fcf_UTF8, [](TFileBinary& f) { f.Write_Memory("\x01\x02", 2); }, "02 00 00 00 01 02"},
        {"stream nil", fcf_UTF8, [](TFileBinary& f) { f.Write_Stream(nullptr); }, "00 00 00 00"},
        {"nine-byte header", fcf_Ansi8,
         [](TFileBinary& f) { f.Write_Buffer("TALVEXEst", 9); f.Write_Shortint(19); },
         "54 41 4C 56 45 58 45 73 74 13"},
        {"signature string", fcf_Ansi8,
         [](TFileBinary& f) { f.Write_String(QStringLiteral("TALVEX-Lamas")); f.Write_Shortint(1); },
         "0C 00 54 41 4C 56 45 58 2D 4C 61 6D 61 73 01"},
        {"utf8 string counts code units", fcf_UTF8,
         [](TFileBinary& f) { f.Write_String(QStringLiteral("€")); }, "01 00 E2 82 AC"},
    };
    // Every row gets its own object, so neither bytes nor format carry over from the row before.
    for (const auto& c : cases) {
        TFileBinary f;
        f.SetCharFormat(c.format);
        c.write(f);
        EXPECT_EQ(hex(f.Bytes()), QString::fromLatin1(c.bytes)) << c.name;
    }

    TFileBinary f;
    f.Write_String(long40k);
    // The 40000 characters are cut without an error: two bytes of count plus 32767 characters of
    // one byte each.
    ASSERT_EQ(f.Size(), 2 + 32767);
    // 32767 is 0x7FFF, stored low byte first.
    EXPECT_EQ(hex(f.Bytes().left(2)), QStringLiteral("FF 7F"));
    EXPECT_EQ(f.Read_String(), long40k.left(32767));
}

TEST(FileBinary, ReadersRoundTripEveryType)
{
    // Most values sit at the edge of their type, where a wrong width or a lost sign would show.
    // The reads below must keep the order of the writes, since the record holds no type marks.
    TFileBinary f;
    f.Write_Byte(200);
    f.Write_Word(65535);
    f.Write_Longword(4000000000u);
    f.Write_UInt64(~0ULL);
    f.Write_Shortint(-128);
    f.Write_Smallint(-32768);
    // Written as a subtraction because 2147483648 does not fit an int, so negating that literal
    // would not give an int.
    f.Write_Longint(-2147483647 - 1);
    f.Write_Int64(-5);
    f.Write_Single(0.25f);
    f.Write_Double(-1e300);
    f.Write_Extended(3.14159265358979323846L);
    // Below the smallest normal 80-bit value, about 3.4e-4932, so this one travels as a denormal
    // with an exponent field of zero.
    f.Write_Extended(1e-4940L);
    f.Write_Boolean(true);
    f.Write_Date(45429.0);
    // The whole part counts days and the fraction is the time: 0.395833 of a day is about 09:30.
    f.Write_DateTime(45429.395833);
    f.Write_String(QStringLiteral("Añ€"));

    EXPECT_EQ(f.Read_Byte(), 200);
    EXPECT_EQ(f.Read_Word(), 65535);
    EXPECT_EQ(f.Read_Longword(), 4000000000u);
    EXPECT_EQ(f.Read_UInt64(), ~0ULL);
    EXPECT_EQ(f.Read_Shortint(), -128);
    EXPECT_EQ(f.Read_Smallint(), -32768);
    EXPECT_EQ(f.Read_Longint(), -2147483647 - 1);
    EXPECT_EQ(f.Read_Int64(), -5);
    EXPECT_EQ(f.Read_Single(), 0.25f);
    EXPECT_EQ(f.Read_Double(), -1e300);
    EXPECT_EQ(f.Read_Extended(), 3.14159265358979323846L);
    EXPECT_EQ(f.Read_Extended(), 1e-4940L);
    EXPECT_TRUE(f.Read_Boolean());
    EXPECT_EQ(f.Read_Date(), 45429.0);
    EXPECT_EQ(f.Read_DateTime(), 45429.395833);
    EXPECT_EQ(f.Read_String(), QStringLiteral("Añ€"));
    // Reaching the end exactly shows that the readers together consumed as many bytes as the
    // writers produced.
    EXPECT_TRUE(f.ReadedAll());
}

TEST(FileBinary, ShortDataAbortsOrReturnsFalseAndKeepsPosition)
{
    // Three bytes are one short of a Longint but enough for a Smallint and a Boolean, which are
    // read from them afterwards.
    TFileBinary f;
    f.Write_Byte(1);
    f.Write_Byte(2);
    f.Write_Byte(3);
    // Starts at 7 so that the zero below must come from the failed read, which clears its result.
    qint32 v = 7;
    EXPECT_FALSE(f.Read_Longint(v));
    EXPECT_EQ(v, 0);
    // A number that does not fit in the remaining data consumes nothing, in either form, so a
    // shorter read can still use those bytes.
    EXPECT_EQ(f.Position(), 0);
    EXPECT_THROW(f.Read_Longint(), EAbort);
    EXPECT_EQ(f.Position(), 0);
    // Bytes 01 02 taken low byte first, from the start that the two failed reads left untouched.
    EXPECT_EQ(f.Read_Smallint(), 0x0201);
    bool b = true;
    EXPECT_TRUE(f.Read_Boolean(b));
    EXPECT_TRUE(b); // 03 is True
    // The data has run out; b is still true from the previous read, so the false below is set by
    // the failure.
    EXPECT_FALSE(f.Read_Boolean(b));
    EXPECT_FALSE(b);

    char buf[4] = {9, 9, 9, 9};
    bool ok = true;
    TFileBinary g;
    g.Write_Byte(5);
    // Four bytes are asked for and one is there. The whole buffer is zeroed, not even the
    // available 5 is copied, so callers never see part of a block.
    g.Read_Buffer(buf, 4, ok);
    EXPECT_FALSE(ok);
    EXPECT_EQ(QByteArray(buf, 4), QByteArray(4, '\0'));
    // A length of zero succeeds and turns the flag back to true, while a negative length aborts.
    g.Read_Buffer(buf, 0, ok);
    EXPECT_TRUE(ok);
    EXPECT_THROW(g.Read_Buffer(buf, -1), EAbort);
}

TEST(FileBinary, PositionAndReadedAll)
{
    TFileBinary f;
    // With no data there is nothing left to read, so an empty object counts as fully read.
    EXPECT_TRUE(f.ReadedAll());
    f.SetPosition(0);
    EXPECT_EQ(f.Position(), 0);
    f.Write_Longint(1);
    // With four bytes stored, the accepted positions are 0 to 3. Anything else is ignored without
    // an error and the old position stays.
    f.SetPosition(2);
    EXPECT_EQ(f.Position(), 2);
    f.SetPosition(4); // Size itself is refused
    EXPECT_EQ(f.Position(), 2);
    f.SetPosition(-1);
    EXPECT_EQ(f.Position(), 2);
    f.Write_Byte(9); // writes never move the read position
    EXPECT_EQ(f.Position(), 2);
}

TEST(FileBinary, CharactersCutShortByTheEnd)
{
    TFileBinary f;
    // C3 opens a two-byte UTF-8 sequence whose second byte is absent. Unlike a short number, a cut
    // character uses up the bytes it found.
    f.LoadFrom_Bytes(unhex("C3"), 0);
    QChar c = u'x';
    EXPECT_FALSE(f.Read_Char(c));
    EXPECT_EQ(c, QChar(0));
    EXPECT_TRUE(f.ReadedAll()); // the C3 is consumed

    f.LoadFrom_Bytes(unhex("F0 9F 98 80"), 0);
    // The sequence is U+1F600, and the result is a single code unit holding its low 16 bits:
    // 0x1F600 becomes 0xF600.
    EXPECT_EQ(f.Read_Char().unicode(), 0xF600);

    f.SetCharFormat(fcf_Ansi8);
    f.LoadFrom_Bytes(unhex("AC"), 0);
    EXPECT_EQ(f.Read_Char().unicode(), 0xAC);

    f.SetCharFormat(fcf_UTF16LE);
    // Half of a UTF-16 unit. It is consumed as well, so a loop that waits for ReadedAll can
    // finish.
    f.LoadFrom_Bytes(unhex("41"), 0);
    EXPECT_FALSE(f.Read_Char(c));
    EXPECT_TRUE(f.ReadedAll());

    f.SetCharFormat(fcf_UTF32BE);
    f.LoadFrom_Bytes(unhex("00 01 F6 00"), 0); // beyond one code unit
    // The same U+1F600 arriving as UTF-32 gives the replacement character, not the low 16 bits
    // that UTF-8 gives.
    EXPECT_EQ(f.Read_Char().unicode(), 0xFFFD);
}

TEST(FileBinary, StringCountsAreBounded)
{
    TFileBinary f;
    // Builds a string by hand, count first and characters after, so that its count of 5000 passes
    // the limit of 4096 set below although all the data is present.
    f.Write_Smallint(5000);
    f.Write_Chars(QString(5000, u'a'));
    f.SetMaxLenStr(4096);
    QString s = QStringLiteral("old");
    EXPECT_FALSE(f.Read_String(s));
    EXPECT_TRUE(s.isEmpty());
    EXPECT_EQ(f.Position(), 2); // the count stays consumed
    // Needed because the failed read has consumed the count; without it the next read would take
    // two letters, 61 61, as a count of 24929.
    f.SetPosition(0);
    EXPECT_THROW(f.Read_String(), EAbort);

    TFileBinary g;
    // FF FF is -1 as a signed 16-bit count.
    g.LoadFrom_Bytes(unhex("FF FF 41"), 0); // negative count
    EXPECT_FALSE(g.Read_String(s));
    g.LoadFrom_Bytes(unhex("05 00 41 42"), 0); // fewer characters than counted
    EXPECT_FALSE(g.Read_String(s));
    EXPECT_TRUE(s.isEmpty());
    // A count of zero is a valid empty string, so only the return value tells it from a failure,
    // which also empties the result.
    g.LoadFrom_Bytes(unhex("00 00"), 0);
    EXPECT_TRUE(g.Read_String(s));
    EXPECT_TRUE(s.isEmpty());

    // A block count larger than the data fails before anything is allocated.
    g.LoadFrom_Bytes(unhex("FF FF FF 7F 00"), 0);
    // Filled beforehand so that an empty block proves the failure cleared it. The count above is
    // 2147483647 with a single byte behind it.
    QByteArray block("x");
    bool ok = true;
    g.Read_Memory(block, ok);
    EXPECT_FALSE(ok);
    EXPECT_TRUE(block.isEmpty());
}

TEST(FileBinary, LinesEndAtCrLfCrLfAndLfCr)
{
    // CR LF and LF CR each end one line, while a repeated CR ends two. So 61 0D 0A 0D 62 reads as
    // "a" up to the pair, an empty line up to the lone CR, then "b". A final line needs no ending,
    // and an ending after the last line adds no empty one.
    struct Case {
        const char* bytes;
        QStringList lines;
    } cases[] = {
        {"61 0D 0A 0D 62", {"a", "", "b"}},
        {"61 0A 0D 62", {"a", "b"}},
        {"61 0D 0D 62 0A", {"a", "", "b"}},
        {"", {}},
    };
    for (const auto& c : cases) {
        TFileBinary f;
        f.LoadFrom_Bytes(unhex(c.bytes), 0);
        QStringList got;
        QString line;
        // The Boolean form returns false once the data is used up, which ends the loop; the value
        // form throws at that same point.
        while (f.Read_CharsLine(line))
            got << line;
        EXPECT_EQ(got, c.lines) << c.bytes;
        EXPECT_THROW(f.Read_CharsLine(), EAbort);
    }
    TFileBinary f;
    // Six characters come before the line feed, above the limit of 3, so the line is refused and
    // not shortened.
    f.SetMaxLenStr(3);
    f.LoadFrom_Bytes("abcdef\n", 0);
    QString line;
    EXPECT_FALSE(f.Read_CharsLine(line));
}

TEST(FileBinary, MemoryAndStreamBlocks)
{
    TFileBinary f;
    QBuffer source;
    source.setData("hello");
    source.open(QIODevice::ReadOnly);
    // Moved away from the start to show that the whole stream is written whatever its position,
    // and that the position is put back afterwards.
    source.seek(3);
    f.Write_Stream(&source);
    EXPECT_EQ(source.pos(), 3);
    EXPECT_EQ(hex(f.Bytes()), QStringLiteral("05 00 00 00 68 65 6C 6C 6F"));

    QBuffer target;
    // Longer than the five bytes that replace it, so any tail left behind would show up in the
    // comparison.
    target.setData("previous content");
    target.open(QIODevice::ReadWrite);
    f.Read_Stream(&target);
    EXPECT_EQ(target.data(), QByteArray("hello"));

    TFileBinary z;
    z.LoadFrom_Bytes(unhex("00 00 00 00"), 0);
    bool ok = false;
    // A count of zero is a valid block: the read succeeds and empties the target.
    z.Read_Stream(&target, ok);
    EXPECT_TRUE(ok);
    EXPECT_TRUE(target.data().isEmpty());
    // A null target is reported through the flag, without an exception; the data is used up by now
    // too.
    z.Read_Stream(nullptr, ok);
    EXPECT_FALSE(ok);
}

TEST(FileBinary, NineByteHeaderTellsXmlFromBinary)
{
    TFileBinary f;
    f.LoadFrom_Bytes("<?xml version=\"1\"?>", 0);
    // XML is recognised by its opening whatever header is asked for, and looking does not move the
    // read position.
    EXPECT_EQ(f.PeekHeader("TALVEXCos"), TFileBinary::hk_Xml);
    EXPECT_EQ(f.Position(), 0);
    // The length of 10 covers the nine header characters and the byte 01 after them, of which only
    // the first nine are compared.
    f.LoadFrom_Bytes(QByteArray("TALVEXCos\x01", 10), 0);
    EXPECT_EQ(f.PeekHeader("TALVEXCos"), TFileBinary::hk_Binary);
    EXPECT_EQ(f.PeekHeader("TALVEXMat"), TFileBinary::hk_Unknown);
    // Six bytes cannot hold a nine-byte header, so the answer is unknown and not an error.
    f.LoadFrom_Bytes("TALVEX", 0);
    EXPECT_EQ(f.PeekHeader("TALVEXCos"), TFileBinary::hk_Unknown);
}

TEST(FileBinary, XorEncodingUsesSha256OfThePassword)
{
    TFileBinary f;
    f.SetEncodeAlgorithm(tca_Xor);
    // Blanks around the password are dropped before hashing, so this gives the same key as
    // "clave", which the second object uses to decode.
    f.SetEncodePassword(QStringLiteral("  clave "));
    f.Write_Buffer("\0\0\0", 3);
    QByteArray saved;
    // Encoding happens on the way out and decoding on loading. XOR undoes itself, so the same
    // password turns the three key bytes back into zeros.
    f.SaveTo_Bytes(saved);
    // SHA-256("clave") starts with these bytes; XOR with zeros shows the key.
    const QByteArray key =
        QCryptographicHash::hash(QByteArray("clave"), QCryptographicHash::Sha256).left(3);
    EXPECT_EQ(saved, key);
    TFileBinary g;
    g.SetEncodeAlgorithm(tca_Xor);
    g.SetEncodePassword(QStringLiteral("clave"));
    g.LoadFrom_Bytes(saved, 0);
    EXPECT_EQ(g.Bytes(), QByteArray(3, '\0'));

    TFileBinary blank; // a blank password means no encoding
    blank.SetEncodeAlgorithm(tca_Xor);
    blank.SetEncodePassword(QStringLiteral("   "));
    blank.Write_Byte(0x41);
    blank.SaveTo_Bytes(saved);
    EXPECT_EQ(saved, QByteArray("A"));
}

TEST(FileBinary, FilesSaveAtomicallyAndReportErrors)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("rec.bin"));
    TFileBinary f;
    f.Write_Longint(1);
    f.SaveTo_File(path);
    TFileBinary g;
    // Set before loading to show that a load replaces the content but keeps the settings.
    g.SetMaxLenStr(77);
    g.LoadFrom_File(path, 0);
    EXPECT_EQ(g.Read_Longint(), 1);
    EXPECT_EQ(g.MaxLenStr(), 77);
    // The second argument limits how many bytes are loaded: 2 takes the first two of the four, and
    // 0 takes them all.
    g.LoadFrom_File(path, 2);
    EXPECT_EQ(g.Size(), 2);

    TFileBinary empty;
    // An empty object still writes its file, which replaces the four bytes with a length of zero.
    empty.SaveTo_File(path);
    EXPECT_EQ(QFileInfo(path).size(), 0);
    // Nothing but the file itself is left in the folder.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("rec.bin")});

    const QString missing = dir.filePath(QStringLiteral("nope.bin"));
    // Puts a byte in the buffer so that the size of 0 checked after the failed load proves the old
    // content was dropped.
    g.Write_Byte(1);
    try {
        g.LoadFrom_File(missing, 0);
        FAIL() << "no error";
    } catch (const EMessageAbort& e) {
        // Only the start of the message is fixed: the path, then a line break with further text
        // after it that is not checked.
        EXPECT_TRUE(e.message().startsWith(QStringLiteral("Imposible abrir el fichero ") + missing + "\r\n"))
            << e.message().toStdString();
    }
    EXPECT_EQ(g.Size(), 0);
    try {
        // Missing folders are not created on saving; the save fails with its own message.
        f.SaveTo_File(dir.filePath(QStringLiteral("no/such/folder/x.bin")));
        FAIL() << "no error";
    } catch (const EMessageAbort& e) {
        EXPECT_TRUE(e.message().startsWith(QStringLiteral("Imposible crear el fichero ")));
    }
}

TEST(FileBinary, FilesNamedWithBlanks)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("rec.bin"));
    TFileBinary f;
    f.Write_Longint(7);
    f.SaveTo_File(path);

    TFileBinary g;
    // Blanks and tabs around the name are removed before the file is opened.
    EXPECT_TRUE(g.LoadFrom_FileTrimmed(QStringLiteral("  ") + path + QStringLiteral(" \t")));
    EXPECT_EQ(g.Read_Longint(), 7);
    // A blank name reads nothing and leaves the buffer empty.
    for (const QString& blanco : {QString(), QStringLiteral(" \t ")}) {
        // Refills the buffer on each pass, so the size of 0 comes from this call and not from the
        // previous one.
        g.Write_Byte(1);
        EXPECT_FALSE(g.LoadFrom_FileTrimmed(blanco));
        EXPECT_EQ(g.Size(), 0);
    }
    // A missing file throws, while a blank name only returns false, so callers can tell the two
    // apart.
    EXPECT_THROW(g.LoadFrom_FileTrimmed(dir.filePath(QStringLiteral("nope.bin"))), EMessageAbort);
}

TEST(FileBinary, StreamsAndPointers)
{
    TFileBinary f;
    f.Write_Word(0x4241);
    QBuffer out;
    out.setData("much longer previous content");
    out.open(QIODevice::ReadWrite);
    // Saving replaces everything the stream held and leaves its position at the end of the two new
    // bytes.
    f.SaveTo_Stream(&out);
    EXPECT_EQ(out.data(), QByteArray("AB"));
    EXPECT_EQ(out.pos(), 2);

    TFileBinary g;
    // The stream stands at 2, its end, yet the whole of it is loaded: reading starts from the
    // beginning.
    g.LoadFrom_Stream(&out, 0);
    EXPECT_EQ(g.Read_Word(), 0x4241);
    g.LoadFrom_Stream(&out, 1);
    EXPECT_EQ(g.Size(), 1);
    g.LoadFrom_Stream(nullptr, 0);
    EXPECT_EQ(g.Size(), 0);
    TFileBinary empty;
    empty.SaveTo_Stream(&out);
    EXPECT_TRUE(out.data().isEmpty());

    // Allocated with malloc because the pointer and its size are both handed over as variables and
    // the test frees what it gets back with free. The size goes in as 4 and comes back as 2.
    void* p = std::malloc(4);
    qint32 size = 4;
    f.SaveTo_Pointer(p, size);
    ASSERT_EQ(size, 2);
    g.LoadFrom_Pointer(p, size);
    EXPECT_EQ(g.Read_Word(), 0x4241);
    std::free(p);
    // Cleared after the free so that the next call is not handed a released block.
    p = nullptr;
    EXPECT_THROW(empty.SaveTo_Pointer(p, size), EAbort);
    EXPECT_EQ(p, nullptr);
    EXPECT_EQ(size, 0);
    // A null pointer and a size of zero each abort on their own, even when the other argument is
    // valid.
    EXPECT_THROW(g.LoadFrom_Pointer(nullptr, 3), EAbort);
    EXPECT_THROW(g.LoadFrom_Pointer("x", 0), EAbort);
}

TEST(FileBinary, Ansi8RuleTellsWhichTextsFit)
{
    EXPECT_TRUE(TFileBinary::Ansi8_CanHold(QStringLiteral("Año ÿ 5 € – “x”")));
    EXPECT_EQ(TFileBinary::Ansi8_Refusal(QStringLiteral("Año ÿ 5 € – “x”")), QString());
    EXPECT_FALSE(TFileBinary::Ansi8_CanHold(QStringLiteral("5 Ω")));
    // The result is a zero-based index in the text: "5" is 0, the blank is 1 and "Ω" is 2.
    EXPECT_EQ(TFileBinary::Ansi8_FirstUnholdable(QStringLiteral("5 Ω")), 2);
    EXPECT_EQ(TFileBinary::Ansi8_Refusal(QStringLiteral("5 Ω")), QStringLiteral("El texto no admite el carácter \"Ω\""));
    // The emoji takes two UTF-16 units, and the message must quote both, since half a pair is not
    // a character.
    EXPECT_EQ(TFileBinary::Ansi8_Refusal(QStringLiteral("a🙂")), QStringLiteral("El texto no admite el carácter \"🙂\""));
    // C1 controls have no byte of their own: 0x80 to 0x9F are Windows-1252's.
    EXPECT_EQ(TFileBinary::Ansi8_FirstUnholdable(QString(QChar(0x0080))), 0);
}

// A text in 8 bits comes back as written: "€", the typographic dashes and
// quotes as their Windows-1252 bytes (the low byte of each character gave
// "€" as AC, read back as "¬", and "–" as the control 13).  A character
// outside Windows-1252 is "?", never another character of the text's.
TEST(FileBinary, Ansi8KeepsWindows1252Texts)
{
    // Eighteen characters at one byte each, hence the count 12 00. The dash becomes 96, the euro
    // 80 and the quotes 93 and 94.
    const QString texto = QStringLiteral("Ancho – 10 € ñ “x”");
    TFileBinary f;
    f.SetCharFormat(fcf_Ansi8);
    f.Write_String(texto);
    EXPECT_EQ(hex(f.Bytes()), QStringLiteral("12 00 41 6E 63 68 6F 20 96 20 31 30 20 80 20 F1 20 93 78 94"));
    EXPECT_EQ(f.Read_String(), texto);

    TFileBinary g;
    g.SetCharFormat(fcf_Ansi8);
    g.Write_Chars(QStringLiteral("€é\u4E00"));
    EXPECT_EQ(hex(g.Bytes()), QStringLiteral("80 E9 3F"));
    // The substitution cannot be undone: U+4E00 was stored as 3F and comes back as a plain
    // question mark.
    EXPECT_EQ(g.Read_Chars(), QStringLiteral("€é?"));

    // What the original program wrote reads as before: Latin-1 letters as
    // themselves, the low byte of "€" (AC) as "¬".
    TFileBinary viejo;
    viejo.SetCharFormat(fcf_Ansi8);
    viejo.LoadFrom_Bytes(QByteArray::fromHex("0500F16120AC41"), 0);
    EXPECT_EQ(viejo.Read_String(), QStringLiteral("ña ¬A"));
}
