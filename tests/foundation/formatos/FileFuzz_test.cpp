// Truncated, mutated and random input to every reader of the file formats:
// each must fail cleanly (false, the silent abort, or an empty object) and
// never crash or throw anything else. Bounded and seeded, so it stays fast
// and repeatable; run it under the AddressSanitizer build for memory errors
// (TALVEX_FUZZ_SCALE=n multiplies the rounds for a longer run by hand).
#include "foundation/formatos/FileBinary.h"
#include "foundation/formatos/FileIni.h"
#include "foundation/formatos/FileText.h"
#include "foundation/formatos/FileXml.h"

#include "platform/base/Exceptions.h"

#include <gtest/gtest.h>

#include <random>

using namespace talvex;

namespace {

// An unset or non-numeric variable reads as 0 and is raised to 1, as are negative values, so 600
// rounds stay 600, while a scale of 10 gives 6000.
int rounds(int base)
{
    return base * std::max(1, qEnvironmentVariableIntValue("TALVEX_FUZZ_SCALE"));
}

// The stream test picks from this list with round % 6, so that divisor must change along with the
// number of entries.
constexpr TFileCharFormat kCharFormats[] = {fcf_Ansi8, fcf_UTF8, fcf_UTF16BE, fcf_UTF16LE, fcf_UTF32BE, fcf_UTF32LE};

QByteArray randomBytes(std::mt19937& rng, int maxLength)
{
    std::uniform_int_distribution<int> len(0, maxLength);
    // Drawn as int because the standard does not allow character types in this distribution.
    std::uniform_int_distribution<int> byte(0, 255);
    QByteArray b(len(rng), '\0');
    for (auto& c : b)
        c = char(byte(rng));
    return b;
}

// Random bytes biased towards the characters the readers look for.
QByteArray markupBytes(std::mt19937& rng, int maxLength)
{
    static const char* const pieces[] = {"<", ">", "/", "?", "!", "--", "[", "]", "=", "\"", "'", "&", ";", "#x", "a",
                                         "b", " ", "\r\n", "<![CDATA[", "]]>", "<!DOCTYPE", "<?xml ", "&amp;", "\xC3",
                                         "\xFF\xFE", "\0", "[S]", "K=V"};
    // The maximum counts pieces, not bytes, so the result can be several times longer than
    // maxLength.
    std::uniform_int_distribution<int> count(0, maxLength);
    std::uniform_int_distribution<int> pick(0, int(std::size(pieces)) - 1);
    QByteArray b;
    for (int i = count(rng); i > 0; --i) {
        const char* p = pieces[pick(rng)];
        // The "\0" piece looks like an empty C string and would add nothing, so it is added as one
        // explicit zero byte.
        b += *p ? QByteArray(p) : QByteArray(1, '\0');
    }
    return b;
}

// Overwrites up to three bytes, as positions may repeat, and then cuts the end at random. The
// result keeps at least one byte, because the cut length runs from 1 to the full size.
QByteArray mutate(std::mt19937& rng, QByteArray b)
{
    // Without this the position range would be 0 to -1, which the distribution does not accept.
    if (b.isEmpty())
        return b;
    std::uniform_int_distribution<int> pos(0, int(b.size()) - 1);
    std::uniform_int_distribution<int> byte(0, 255);
    for (int i = 0; i < 3; ++i)
        b[pos(rng)] = char(byte(rng));
    return b.left(pos(rng) + 1);
}

// Covers an instruction, a comment, CDATA, nested keys and an attribute that needs escaping, so
// that mutations reach each kind of markup.
QByteArray sampleXml()
{
    TFileXml x;
    x.AddKey_AsInstruction(nullptr, QStringLiteral("xml"), {QStringLiteral("version"), QStringLiteral("1")});
    TFileXml_Key* doc = x.AddKey(nullptr, QStringLiteral("Document"));
    doc->AddAttribute_String(QStringLiteral("NombreDocumento"), QStringLiteral("TalvexOfertas & <x>"));
    x.AddKey_AsComment(doc, QStringLiteral("c"));
    x.AddKey_AsCData(doc, QStringLiteral("d"));
    for (int i = 0; i < 3; ++i)
        x.AddKey(doc, QStringLiteral("Oferta%1").arg(i))->AddAttribute_Double(QStringLiteral("P"), i * 1.5, -1);
    QByteArray bytes;
    x.SaveTo_Bytes(bytes);
    return bytes;
}

// Mixes fixed-size values with counted ones, so that a cut or an altered byte can fall inside a
// count.
QByteArray sampleRecord()
{
    TFileBinary f;
    f.SetCharFormat(fcf_Ansi8);
    f.Write_Buffer("TALVEXEst", 9);
    f.Write_Shortint(19);
    f.Write_String(QStringLiteral("Ventana"));
    f.Write_Memory("abc", 3);
    f.Write_Double(1.5);
    f.Write_CharsLine(QStringLiteral("x"), false);
    return f.Bytes();
}

// Reads a record of every kind of value until the data gives out.
void readEverything(TFileBinary& f)
{
    QString s;
    QByteArray block;
    bool ok = true;
    // The bound of 64 is needed because a failed number read leaves the position where it was, and
    // waiting for ReadedAll alone might never end.
    for (int step = 0; step < 64 && !f.ReadedAll(); ++step) {
        switch (step % 9) {
        case 0: f.Read_String(s); break;
        case 1: f.Read_Memory(block, ok); break;
        case 2: f.Read_CharsLine(s); break;
        // Uses the step itself as the number of characters, so successive visits ask for 3, 12, 21
        // and so on.
        case 3: f.Read_Chars(s, step); break;
        case 4: { QChar c; f.Read_Char(c); break; }
        case 5: { long double e; f.Read_Extended(e); break; }
        case 6: { qint32 v; f.Read_Longint(v); break; }
        case 7: f.Read_String(); break; // value form: may take the silent abort
        case 8: f.Read_Memory(block); break;
        }
    }
}

} // namespace

TEST(FileFuzz, BinaryStreamReaders)
{
    // A fixed seed repeats the same input on each run with the same standard library; another
    // library may map the generator's numbers differently.
    std::mt19937 rng(1234);
    const QByteArray record = sampleRecord();
    for (int round = 0; round < rounds(600); ++round) {
        // The first rounds go through each truncation from 0 bytes to one short of the full
        // record; after that, odd rounds are random and even ones mutated.
        const QByteArray input = round < record.size() ? record.left(round) : (round % 2 ? randomBytes(rng, 64)
                                                                                         : mutate(rng, record));
        TFileBinary f;
        f.SetCharFormat(kCharFormats[round % 6]);
        // One round in three sets a limit of 16, so the refusal of long strings is tried along
        // with the value 0.
        f.SetMaxLenStr(round % 3 ? 0 : 16);
        f.LoadFrom_Bytes(input, 0);
        // Only EAbort is accepted here; any other exception escapes and fails the test.
        try {
            readEverything(f);
        } catch (const EAbort&) {
        }
        // Holds however the reading ended: no reader may move past the data.
        EXPECT_LE(f.Position(), f.Size());
    }
}

TEST(FileFuzz, TextAndIniReaders)
{
    std::mt19937 rng(99);
    TFileIni sample;
    sample.SetValue_String(QStringLiteral("S"), QStringLiteral("K"), QStringLiteral("ñ"));
    QByteArray iniText, iniBinary;
    sample.SaveTo_Bytes(iniText, false);
    sample.SaveTo_Bytes(iniBinary, true);
    for (int round = 0; round < rounds(1500); ++round) {
        QByteArray input;
        switch (round % 4) {
        case 0: input = randomBytes(rng, 48); break;
        case 1: input = markupBytes(rng, 24); break;
        case 2: input = mutate(rng, iniText); break;
        case 3: input = mutate(rng, iniBinary); break;
        }
        // The format rotates without regard to the input, so the bytes are often read in a format
        // they were not written in.
        const TFileTextFormat format = TFileTextFormat(round % 11);
        TFileText t;
        t.SetTextFormat(format);
        EXPECT_NO_THROW(t.LoadFrom_Bytes(input));
        TFileIni ini;
        ini.SetTextFormat(format);
        EXPECT_NO_THROW(ini.LoadFrom_Bytes(input, false));
        // The same bytes go through both forms, so text reaches the binary reader and binary data
        // the text reader.
        EXPECT_NO_THROW(ini.LoadFrom_Bytes(input, true));
        ini.SetAsUnicodeString(QString::fromUtf8(input));
        ini.SetAsAnsiString(input);
    }
}

TEST(FileFuzz, XmlReader)
{
    std::mt19937 rng(7);
    const QByteArray doc = sampleXml();
    // The bound includes the full size, so the intact document is loaded as well as each shorter
    // one.
    for (qsizetype cut = 0; cut <= doc.size(); ++cut) { // every truncation
        TFileXml x;
        EXPECT_NO_THROW(x.LoadFrom_Bytes(doc.left(cut)));
    }
    for (int round = 0; round < rounds(1500); ++round) {
        QByteArray input;
        switch (round % 3) {
        case 0: input = randomBytes(rng, 64); break;
        case 1: input = markupBytes(rng, 40); break;
        case 2: input = mutate(rng, doc); break;
        }
        TFileXml x;
        x.SetTextFormat(TFileTextFormat(round % 11));
        EXPECT_NO_THROW(x.LoadFrom_Bytes(input));
        // Whatever loads writes out and loads again to the same tree.
        QByteArray again;
        x.SaveTo_Bytes(again);
        TFileXml y;
        // Takes the format as it stands after loading, which may differ from the one set above if
        // the data carried a mark.
        y.SetTextFormat(x.TextFormat());
        y.LoadFrom_Bytes(again);
        // Compares the number of keys, not their content; the input is printed in hex so that a
        // failing case can be loaded again.
        EXPECT_EQ(y.KeysCount(), x.KeysCount()) << input.toHex().constData();
    }
}

TEST(FileFuzz, XmlReaderStaysLinearOnManyAmpersands)
{
    // Every "&" without a ";" after it: each must not rescan the rest.
    const QByteArray value(200000, '&');
    // Rescanning the rest for each of the 200000 ampersands would take about 20000 million steps,
    // so a return to quadratic work shows as a very long run, not as a failed check.
    TFileXml x;
    x.LoadFrom_Bytes("<a v=\"" + value + "\"/>");
    ASSERT_EQ(x.KeysCount(), 1);
    // An ampersand that starts no entity is kept as it is, so the value comes back with the same
    // length.
    EXPECT_EQ(x.Keys(0)->GetAttribute_String(QStringLiteral("v")).size(), value.size());
}
