// Numeric fields as expressions read them: plain decimals take a short path
// that must give exactly what reading the text with strtod gives (blanks
// dropped, a comma as the decimal point); anything else is read the long way.
#include "NsxTestSupport.h"

#include "platform/xbase/KeyExpr.h"
#include "platform/xbase/QueryExpr.h"

#include <gtest/gtest.h>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <utility>
#include <vector>

using namespace xbase;

namespace {

double numbersReference(const char* text)
{
    std::string s;
    for (const char* c = text; *c; ++c)
        if (*c != ' ')
            s += *c == ',' ? '.' : *c;
    if (s.empty())
        return 0;
    const double v = std::strtod(s.c_str(), nullptr);
    return std::isfinite(v) ? v : 0;
}

} // namespace

TEST(QueryNumbers, FieldValuesReadAsStrtodReadsThem)
{
    static const char* const texts[] = {
        "          0", "         42", "    -17.250", "  1234567.891", "       0.1", "      -0.0", "        ,5",
        "        5.", "  -      3", "  12345678901234", "123456789012345", "1234567890123456", "9007199254740993",
        "0.30000000000000004", " 1e3", "5-", "--5", "1.2.3", "-", "abc", "           ", "  999999.999",
        "0.000000000000001", "-123456.78901234", "+5", "+-5", "++5", "\t   7.25", "+.5e2",
    };
    nsxtest::MemRecord r;
    r.addField("IMPORTE", 'N', 24, 0);
    const auto expr = Expression::parse(QStringLiteral("IMPORTE"), r);
    for (const char* text : texts) {
        r.set("IMPORTE", QString::fromLatin1(text).rightJustified(24, QLatin1Char(' ')));
        const double got = expr->evaluate(r).number;
        const double want = numbersReference(text);
        EXPECT_EQ(std::memcmp(&got, &want, sizeof got), 0) << "\"" << text << "\": " << got << " / " << want;
    }
}

// Keys of one field are made straight from the record bytes while a tag is
// built; they must be the bytes the expression gives: N fields of every
// shape (signs, decimals, blanks, '*' overflow, more digits than a double
// holds), character fields and UPPER of them with accented letters.  Other
// expressions take the general path.
TEST(QueryNumbers, KeysFromRecordBytesAreTheExpressionsKeys)
{
    static const char* const amounts[] = {
        "", "0", "-0.00", "-.5", "12.50", "-12.50", "1 234.5", "12,5", "************", "***", "99999999999.99",
        "-9999999999.9", "123456789012345", "1234567890123456", "0.000000000001", "1e5", "+3", "-", ".", "5-",
        "9007199254740993", "\t7",
    };
    static const char* const names[] = {"", "perfil", "PERFIL", "caj\xf3n \xe1ngulo", "\xff\xfe\x01 z", "                  x"};
    nsxtest::MemRecord r;
    r.addField("IMPORTE", 'N', 16, 2);
    r.addField("NOMBRE", 'C', 18);
    r.addField("CORTO", 'N', 3, 0);
    struct Form {
        const char* expression;
        bool direct;
    };
    const Form forms[] = {{"IMPORTE", true}, {"CORTO", true},          {"NOMBRE", true},
                          {"UPPER(NOMBRE)", true}, {"UPPER(LEFT(NOMBRE,4))", false}, {"IMPORTE*2", false}};
    for (const Form& form : forms) {
        const KeyExpr key(QString::fromLatin1(form.expression), r);
        for (const char* amount : amounts) {
            for (const char* name : names) {
                const QByteArray text(amount);
                r.buffer.replace(r.fields[0].offset, 16, text.rightJustified(16, ' ', true));
                r.buffer.replace(r.fields[2].offset, 3, text.rightJustified(3, ' ', true));
                r.buffer.replace(r.fields[1].offset, 18, QByteArray(name).leftJustified(18, ' ', true));
                QByteArray general;
                key.key(r, general); // without the record bytes: through the expression
                char direct[KeyExpr::kMaxKeySize];
                ASSERT_EQ(key.keyFromRaw(r.buffer.constData(), direct), form.direct) << form.expression;
                if (form.direct) {
                    EXPECT_EQ(QByteArray(direct, key.keySize()), general)
                        << form.expression << " \"" << amount << "\" \"" << name << "\"";
                }
            }
        }
    }
    // And the values themselves, for a few of them.
    const KeyExpr amount(QStringLiteral("IMPORTE"), r);
    for (const auto& [text, value] : std::vector<std::pair<const char*, double>>{
             {"-12.50", -12.5}, {"************", 0}, {"", 0}, {"1 234.5", 1234.5}, {"-0.00", 0}}) {
        r.buffer.replace(r.fields[0].offset, 16, QByteArray(text).rightJustified(16, ' ', true));
        char k[8];
        ASSERT_TRUE(amount.keyFromRaw(r.buffer.constData(), k));
        EXPECT_EQ(KeyExpr::decodeDouble(reinterpret_cast<const unsigned char*>(k)), value) << text;
    }
}
