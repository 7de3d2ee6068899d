// The query language of record filters and for-conditions, key expressions
// and the key collation.
#include "NsxTestSupport.h"

#include "platform/base/Exceptions.h"
#include "platform/xbase/Collation.h"
#include "platform/xbase/KeyExpr.h"
#include "platform/xbase/QueryExpr.h"

#include <gtest/gtest.h>
#include <algorithm>

using namespace xbase;

namespace {

// Checks the query language, the index keys and the key collation against one record held in
// memory, with no table file. The sample record supplies the field types that expressions are
// parsed with and the values they are evaluated on. Queries are tested for their result and, when
// malformed, for the exception their constructor throws. Key expressions are compared byte for
// byte with expected keys, and the collation that orders text is tested by sorting and by
// inverting its tables.
nsxtest::MemRecord sampleRecord()
{
    nsxtest::MemRecord r;
    r.addField("CODIGO", 'C', 9);
    r.addField("NOMBRE", 'C', 20);
    r.addField("FECHA", 'D', 8);
    // VACIA, like NUNCA below, gets no value, so the tests can see how blank dates and numbers
    // read.
    r.addField("VACIA", 'D', 8);
    r.addField("IMPORTE", 'N', 11, 3);
    // The width of 2 matters to the keys: STR(VERSION,2) of 3 is " 3", with a leading blank.
    r.addField("VERSION", 'N', 2);
    r.addField("NUNCA", 'N', 4);
    r.addField("ACTIVO", 'L', 1);
    r.set("CODIGO", QStringLiteral("C1"));
    r.set("NOMBRE", QStringLiteral("Ana \"x\" O'Neil"));
    r.set("FECHA", QStringLiteral("20240315"));
    r.set("IMPORTE", QStringLiteral("2.500"));
    r.set("VERSION", QStringLiteral("3"));
    r.set("ACTIVO", QStringLiteral("T"));
    r.recno = 7;
    return r;
}

TEST(Query, EvaluatesTheFilterTextsTheProgramBuilds)
{
    const nsxtest::MemRecord rec = sampleRecord();
    // CODIGO is 9 wide and holds "C1" plus seven blanks. So = "C1" compares two characters and
    // matches, while = "C12" compares "C1 " with "C12" and fails. Concatenated keys work the same
    // way: PADR(CODIGO,9)+STR(VERSION,2) ends in " 3", which sorts after the " 2" of the upper
    // bound.
    const struct {
        const char* text;
        // The VACIA range case is false only through !EMPTY: a blank date gives eight blanks,
        // which sort before any digit and so pass the <= test.
        bool expected;
    } cases[] = {
        {"(CODIGO==\"C1       \")", true},
        {"(CODIGO==\"C1\")", false},                     // == compares whole texts
        {"(CODIGO=\"C1\")", true},                       // = cuts to the right side
        {"(CODIGO=\"C12\")", false},
        {"(CODIGO>=\"C0       \") .AND. (CODIGO<=\"C9       \")", true},
        {"(CODIGO>=\"a\")", true},                       // collation: a < A < ... < C
        {"(CODIGO<=\"c\")", false},
        {"((CODIGO==\"A        \").OR.(CODIGO==\"C1       \"))", true},
        {"(CODIGO==\"A        \".OR.CODIGO==\"B        \")", false},
        {"(IMPORTE=2.5)", true},
        {"(IMPORTE>=3)", false},
        {"(IMPORTE>=2.5) .AND. (IMPORTE<=2.5)", true},
        {"(NUNCA=0)", true},                             // never-set number reads 0
        {"(DTOS(FECHA)>='20240101') .AND. (DTOS(FECHA)<='20241231') .AND. !EMPTY(FECHA)", true},
        {"(DTOS(FECHA)='20240315') .AND. !EMPTY(FECHA)", true},
        {"(DTOS(VACIA)<='20241231') .AND. !EMPTY(VACIA)", false},
        {"EMPTY(VACIA) .AND. !EMPTY(FECHA)", true},
        {"(PADR(CODIGO,9)+STR (VERSION,2)>=\"C1       \"+\" 3\")", true},
        {"(PADR(CODIGO,9)+STR (VERSION,2)<=\"C1        2\")", false},
        {"(VERSION>=3)", true},
        {"(NOMBRE=\"Ana \"+Chr(34)+\"x\"+Chr(34)+\" O\"+Chr(39)+\"Neil\")", true},
        {"!ACTIVO", false},
        {".NOT. ACTIVO .OR. ACTIVO", true},
        {"ACTIVO .AND. .T.", true},
        {"EMPTY(CODIGO)", false},
        {"\"Ana\" $ NOMBRE", true},
        {"UPPER(NOMBRE)=\"ANA\"", true},
        {"(field->VERSION + 1) * 2 = 8", true},
        {"DELETED()", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // The text is parsed here against the record's fields, and matches() then evaluates the
        // parsed form on the record's values.
        const Query q(QString::fromLatin1(c.text), rec);
        EXPECT_EQ(q.matches(rec), c.expected);
    }
}

TEST(Query, RefusesUnknownFieldsAndMalformedTexts)
{
    const nsxtest::MemRecord rec = sampleRecord();
    const struct {
        const char* text;
        // A fragment the error message must contain, so that a text refused for the wrong reason
        // fails the test.
        const char* mentions;
    } cases[] = {
        {"(NADA=1)", "NADA"},
        {"(CODIGO==\"x\"", ")"},
        {"CODIGO ==", "incompleta"},
        {"(CODIGO==\"abc)", "texto"},
        {"CODIGO == \"a\"; DELETE", ";"},
        {"SYSTEM(\"rm -rf /\")", "SYSTEM"},
        {"CODIGO = 1", "comparar"},
        {"CODIGO", "condición"},
        {"", "vacía"},
        {"ALIAS->CODIGO = \"a\"", "alias"},
        {"STR(CODIGO,2) = \"a\"", "STR"},
        {"PADR(CODIGO) = \"a\"", "argumentos"},
    };
    // Both texts wrap a valid condition, so the nesting alone is what gets refused. They must end
    // in an exception and not in an exhausted stack from 3000 levels of recursion.
    const QByteArray deep = QByteArray(3000, '(') + "ACTIVO" + QByteArray(3000, ')');
    const QByteArray nots = QByteArray(3000, '!') + "ACTIVO";
    for (const QByteArray& text : {deep, nots})
        EXPECT_THROW(Query(QString::fromLatin1(text), rec), talvex::EMessageAbort);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        try {
            Query q(QString::fromLatin1(c.text), rec);
            // FAIL returns from the test function, so the cases after an accepted text are not
            // run.
            FAIL() << "accepted";
        } catch (const talvex::EMessageAbort& e) {
            // The fragments contain accented letters, hence fromUtf8; letter case is ignored.
            EXPECT_TRUE(e.message().contains(QString::fromUtf8(c.mentions), Qt::CaseInsensitive))
                << e.message().toStdString();
        }
    }
}

TEST(KeyExpr, BuildsKeysOfEveryFunction)
{
    nsxtest::MemRecord rec = sampleRecord();
    // Each of these letters is one byte in code page 1252, so the 15 characters plus 5 blanks fill
    // the 20-byte key exactly. ß has no capital there and stays as it is.
    rec.set("NOMBRE", QStringLiteral("ñandú àÿ šœž âß"));
    // 1234.5 exercises the STR widths: 3 is too narrow and gives "***", 8 with one decimal gives "
    // 1234.5", and the default of 10 without decimals rounds up to 1235.
    rec.set("IMPORTE", QStringLiteral("1234.5"));
    const struct {
        const char* expr;
        int size;
        QString key;
    } cases[] = {
        {"CODIGO", 9, "C1       "},
        {"UPPER(NOMBRE)", 20, QStringLiteral("ÑANDÚ ÀŸ ŠŒŽ Âß     ")},
        {"STR(VERSION,2)", 2, " 3"},
        {"STR(NUNCA,1)", 1, "0"},
        {"STR(IMPORTE,3)", 3, "***"},
        {"STR(IMPORTE,8,1)", 8, "  1234.5"},
        {"STR(IMPORTE)", 10, "      1235"},
        {"DTOS(FECHA)", 8, "20240315"},
        {"DTOS(VACIA)+CODIGO", 17, "        C1       "},
        {"CODIGO+STR(VERSION,2)+STR(VERSION+10,4)", 15, "C1        3  13"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expr);
        const KeyExpr k(QString::fromLatin1(c.expr), rec);
        // The size is fixed when the expression is built, before any key is made; for a
        // concatenation it is the sum of the parts, as in 9 + 2 + 4 = 15.
        EXPECT_EQ(k.keySize(), c.size);
        EXPECT_EQ(k.keyType(), KeyExpr::KeyType::Char);
        EXPECT_EQ(k.key(rec), talvex::Cp1252::encode(c.key));
    }
    // Numeric, date and logical keys keep their order as bytes.
    const KeyExpr num(QStringLiteral("IMPORTE"), rec);
    EXPECT_EQ(num.keySize(), 8);
    EXPECT_EQ(num.keyType(), KeyExpr::KeyType::Numeric);
    // The values must stay in ascending order, since the loop compares each with the one before
    // it.
    const double values[] = {-1e9, -2.5, -0.0, 0, 1e-3, 2.5, 1e12};
    for (size_t i = 1; i < std::size(values); ++i)
        EXPECT_LE(KeyExpr::encodeDouble(values[i - 1]), KeyExpr::encodeDouble(values[i]));
    // The loop above accepts equal neighbours but does not demand them. Both zeros need the same
    // bytes, or a search for 0 would miss a key stored as -0.0.
    EXPECT_EQ(KeyExpr::encodeDouble(-0.0), KeyExpr::encodeDouble(0));
    EXPECT_EQ(KeyExpr::decodeDouble(reinterpret_cast<const unsigned char*>(KeyExpr::encodeDouble(-2.5).constData())), -2.5);
    const KeyExpr date(QStringLiteral("FECHA"), rec);
    EXPECT_EQ(date.keyType(), KeyExpr::KeyType::Date);
    // A date key is the day number in the same eight-byte form as a numeric key, so dates also
    // sort as bytes.
    EXPECT_EQ(date.key(rec), KeyExpr::encodeDouble(2460385)); // Julian day of 2024-03-15
    const KeyExpr logical(QStringLiteral("ACTIVO"), rec);
    EXPECT_EQ(logical.key(rec), QByteArray("T"));
    // An unknown field is refused when the key is built, before any record is read.
    EXPECT_THROW(KeyExpr(QStringLiteral("UPPER(NOMBRX)"), rec), talvex::EMessageAbort);
    EXPECT_THROW(KeyExpr(QStringLiteral("TRIM(CODIGO)"), rec), talvex::EMessageAbort); // size 0 on a blank record
}

TEST(Collation, OrdersKeysByTheFirstSequence)
{
    // The order listed here is the expected result: each lower-case letter directly before its
    // capital, accented forms after the plain ones, and blanks and punctuation before digits.
    const QStringList sorted = {"'a", "-1", " 1", QStringLiteral("€"), "0", "9", "a", "A", QStringLiteral("ª"),
                                QStringLiteral("á"), QStringLiteral("Á"), "b", "n", "N", QStringLiteral("ñ"),
                                QStringLiteral("Ñ"), "o", "z", "Z", QStringLiteral("ž"), QStringLiteral("Ž")};
    std::vector<QByteArray> keys;
    for (const QString& s : sorted)
        keys.push_back(talvex::Cp1252::encode(s));
    // Starting from the reverse order makes the sort depend on compare() for every position.
    // std::sort keeps no order among equals, so keys that compared equal could come out swapped.
    std::vector<QByteArray> shuffled(keys.rbegin(), keys.rend());
    std::sort(shuffled.begin(), shuffled.end(),
              [](const QByteArray& a, const QByteArray& b) { return Collation::compare(a, b) < 0; });
    EXPECT_EQ(shuffled, keys);
    // A shorter key that is a prefix sorts first.
    EXPECT_LT(Collation::compare(QByteArray("AB"), QByteArray("AB ")), 0);
    // Both sequences are permutations; weights invert them.
    for (auto which : {Collation::Sequence::First, Collation::Sequence::Second}) {
        const unsigned char* s = Collation::sequence(which);
        const unsigned char* w = Collation::weights(which);
        // Passing for all 256 positions proves the permutation: if one byte stood at two
        // positions, its single weight would have to equal both.
        for (int i = 0; i < 256; ++i)
            EXPECT_EQ(w[s[i]], i);
    }
    // Capitals usually lie 0x20 below, as 0xE7 - 0x20 = 0xC7. Applied blindly, that would turn ÷
    // (0xF7) into × (0xD7), which the next check rules out.
    EXPECT_EQ(Collation::upper(0xE7), 0xC7); // ç
    EXPECT_EQ(Collation::upper(0xF7), 0xF7); // ÷ stays
    EXPECT_EQ(Collation::upper(0xDF), 0xDF); // ß stays
}

} // namespace
