// Numeric fields as expressions read them: plain decimals take a short path
// that must give exactly what reading the text with strtod gives (blanks
// dropped, a comma as the decimal point); anything else is read the long way.
#include "NsxTestSupport.h"

#include "platform/xbase/QueryExpr.h"

#include <gtest/gtest.h>
#include <cmath>
#include <cstdlib>
#include <cstring>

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
        "0.000000000000001", "-123456.78901234", "+5",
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
