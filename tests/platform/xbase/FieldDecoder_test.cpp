/*
 * Checks how the raw bytes of a record's fields become values. The decoder's separate functions
 * for numbers, dates, logicals and text are tried first, then value(), which chooses the
 * conversion from the type, width and decimals in a FieldInfo. Blank or malformed numbers and
 * dates must come back as an empty optional, an invalid date or a null variant, never as a made-up
 * zero. Number reading is also compared with Qt's own conversion over fixed and generated texts.
 */
#include "platform/xbase/FieldDecoder.h"
#include "platform/xbase/RecordView.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QtEndian>
#include <cmath>
#include <cstring>
#include <random>
#include <vector>

using namespace xbase;

namespace {

// The length is passed explicitly, so zero bytes inside a field reach the decoder as content and
// do not end the text early.
std::optional<double> number(const QByteArray& b) { return FieldDecoder::number(b.constData(), int(b.size())); }
std::optional<qint64> whole(const QByteArray& b) { return FieldDecoder::wholeNumber(b.constData(), int(b.size())); }
QDate date(const QByteArray& b) { return FieldDecoder::date(b.constData(), int(b.size())); }

} // namespace

TEST(FieldDecoder, Numbers)
{
    // White space around the number is accepted, tab and carriage return included, but a gap
    // inside it is not. A decimal comma is refused. Infinity, NaN and the overflowing 1e999 give
    // no value, so a caller never receives a non-finite number.
    const struct { QByteArray bytes; std::optional<double> value; } cases[] = {
        {"   12.50", 12.5}, {" -3     ", -3.0}, {"\t7\r", 7.0}, {"        ", std::nullopt},
        {QByteArray(6, '\0'), std::nullopt}, {"  1,5", std::nullopt}, {"12 3", std::nullopt},
        {"abc", std::nullopt}, {"     inf", std::nullopt}, {"     nan", std::nullopt}, {"1e999", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(number(c.bytes), c.value) << c.bytes.toStdString();

    // Whole numbers are stricter: 4.0 is refused although it is integral, and a value beyond
    // qint64 gives nothing instead of wrapping, while the largest qint64 still passes.
    const struct { QByteArray bytes; std::optional<qint64> value; } wholes[] = {
        {"      42", 42}, {"-7", -7}, {"  4.0", std::nullopt}, {"     ", std::nullopt},
        {"99999999999999999999", std::nullopt}, {" 9223372036854775807", 9223372036854775807LL},
    };
    for (const auto& c : wholes)
        EXPECT_EQ(whole(c.bytes), c.value) << c.bytes.toStdString();
}

// The usual forms of a number field are read by a short path: it must give
// the very double (sign of zero included) the general reader gives, and
// leave every other form to it.
TEST(FieldDecoder, PlainNumbersReadAsTheGeneralReaderReadsThem)
{
    // The long texts sit around the precision limit of a double. 9007199254740993 is 2^53 + 1,
    // which a double cannot hold, so both readers must round it the same way.
    std::vector<QByteArray> texts = {
        "0", "-0", "-0.00", "0.1", "0.3", "123456789012345", "1234567890123456", "999999999999999",
        "-999999999999999.", "0.000000000000001", "12345678.9012345", "2.675", "1.005", "  -7.25  ",
        "1.", ".5", "-.5", "+5", "1.2.3", "--1", "1-", "1e3", "12 3", "-", ".", " \t\v\f\r 42 \n",
        "00000000000000012.5", "4503599627370497", "9007199254740993",
    };
    // The fixed seed makes a failing text come up again on the next run.
    std::mt19937 rng(7);
    for (int i = 0; i < 20000; ++i) {
        const int digits = 1 + int(rng() % 17);
        // With 3 digits the result runs from -1 to 3: 0 puts the point before the first digit, 1
        // and 2 put it inside, and 3 is never reached by the loop, so it also means no point.
        const int point = int(rng() % (digits + 2)) - 1; // -1: no point
        QByteArray t;
        if (rng() % 3 == 0)
            t += '-';
        for (int d = 0; d < digits; ++d) {
            if (d == point)
                t += '.';
            t += char('0' + rng() % 10);
        }
        texts.push_back(t.rightJustified(int(t.size() + rng() % 4), ' '));
    }
    for (const QByteArray& t : texts) {
        bool ok = false;
        const double general = t.trimmed().toDouble(&ok);
        const std::optional<double> read = number(t);
        ASSERT_EQ(read.has_value(), ok && std::isfinite(general)) << t.toStdString();
        if (read) {
            EXPECT_EQ(*read, general) << t.toStdString();
            // -0.0 and 0.0 compare equal, so the sign needs its own check.
            EXPECT_EQ(std::signbit(*read), std::signbit(general)) << t.toStdString();
        }
    }
}

TEST(FieldDecoder, DatesLogicalsAndText)
{
    EXPECT_EQ(date("20240229"), QDate(2024, 2, 29));
    EXPECT_EQ(date("00010101"), QDate(1, 1, 1));
    // These fail in turn for a day that does not exist, a blank field, a blank in the month, a
    // sign, year 0 and a length other than eight.
    for (const QByteArray& bad : {QByteArray("20230229"), QByteArray("        "), QByteArray("2024 101"),
                                  QByteArray("+0240101"), QByteArray("00000101"), QByteArray("202401")})
        EXPECT_FALSE(date(bad).isValid()) << bad.toStdString();

    for (char c : {'T', 't', 'Y', 'y'})
        EXPECT_EQ(FieldDecoder::logical(c), true) << c;
    // An unknown letter such as x counts as false; only blank, question mark and zero byte mean
    // that no value is set.
    for (char c : {'F', 'f', 'N', 'n', 'x'})
        EXPECT_EQ(FieldDecoder::logical(c), false) << c;
    for (char c : {' ', '?', '\0'})
        EXPECT_EQ(FieldDecoder::logical(c), std::nullopt) << int(c);

    // The o after \xF1 is not a hex digit, so it ends the escape; a letter from a to f there would
    // be absorbed into it. Trimming removes the two plain spaces but must keep the no-break space.
    const QByteArray t("Ca\xF1o\x80\xA0  ");   // Caño€, a no-break space, two spaces
    EXPECT_EQ(FieldDecoder::text(t.constData(), int(t.size()), true), QString::fromUtf8("Caño€\u00A0"));
    EXPECT_EQ(FieldDecoder::text(t.constData(), int(t.size()), false), QString::fromUtf8("Caño€\u00A0  "));
}

TEST(FieldDecoder, ValuesAsTheDatasetHoldsThem)
{
    auto field = [](char type, int width, int decimals = 0) {
        FieldInfo f;
        f.type = type;
        f.width = width;
        f.decimals = decimals;
        return f;
    };
    // Only the pointer is passed on, without a length, so the bytes given must be at least as many
    // as the field's width.
    auto value = [](const FieldInfo& f, const QByteArray& bytes, bool whole = false) {
        return FieldDecoder::value(f, bytes.constData(), whole);
    };
    EXPECT_EQ(value(field('C', 6), "ab c  "), QVariant(QStringLiteral("ab c")));
    // Blank text is an empty string, whereas a blank number, date or logical below is null.
    EXPECT_EQ(value(field('C', 3), "   "), QVariant(QString()));
    EXPECT_EQ(value(field('N', 5), "   12", true), QVariant(qint64(12)));
    // When a whole number is asked for, a fraction gives null and is not truncated to 1.
    EXPECT_TRUE(value(field('N', 5), "  1.5", true).isNull());
    EXPECT_EQ(value(field('N', 6, 2), "  1.50"), QVariant(1.5));
    EXPECT_TRUE(value(field('N', 6, 2), "      ").isNull());
    EXPECT_EQ(value(field('D', 8), "19991231"), QVariant(QDate(1999, 12, 31)));
    EXPECT_TRUE(value(field('D', 8), "        ").isNull());
    EXPECT_EQ(value(field('L', 1), "y"), QVariant(true));
    EXPECT_TRUE(value(field('L', 1), "?").isNull());
    const qint32 i = qToLittleEndian<qint32>(-5);
    EXPECT_EQ(value(field('I', 4), QByteArray(reinterpret_cast<const char*>(&i), 4)), QVariant(qint64(-5)));
    const double d = 2.25;
    quint64 bits;
    std::memcpy(&bits, &d, 8);
    bits = qToLittleEndian(bits);
    EXPECT_EQ(value(field('B', 8), QByteArray(reinterpret_cast<const char*>(&bits), 8)), QVariant(2.25));
}
