/*
 * Checks the facts kept for each field type and how dataset fields accept, refuse and round
 * values. The dataset tests follow one path: field definitions are added, CreateDataSet builds the
 * fields, Append opens a record, and values are then set and read back through TField without a
 * Post. A refusal is detected as a program exception whose message is not empty.
 */
#include "TestMessages.h"
#include "platform/base/Exceptions.h"
#include "platform/db/ClientDataSet.h"
#include "platform/db/Field.h"

#include <QDateTime>
#include <gtest/gtest.h>

#include <cfenv>

using namespace db;

namespace {

using talvex_test::MessageOf;

} // namespace

TEST(FieldTypes, FactsTableHasOneRowPerTypeInOrder)
{
    // Walks the enumeration by integer value, so a facts row that is missing or out of place shows
    // up as a type whose facts name another type.
    for (int t = ftUnknown; t <= ftTimeStampOffset; ++t)
        EXPECT_EQ(FieldTypeFacts(TFieldType(t)).type, TFieldType(t)) << t;
    EXPECT_STREQ(FieldTypeName(ftLargeint), "LargeInt");
    // A number outside the enumeration must fall back to the facts of ftUnknown.
    EXPECT_EQ(FieldTypeFacts(TFieldType(999)).type, ftUnknown);
}

TEST(FieldTypes, BlobKindsAreTheBlobAndMemoTypes)
{
    // Holding raw bytes does not make a type a blob: ftBytes and ftVarBytes are not, while
    // ftTypedBinary is.
    const struct {
        TFieldType type;
        bool blob;
    } cases[] = {{ftBlob, true},      {ftMemo, true},       {ftGraphic, true}, {ftWideMemo, true},
                 {ftOraBlob, true},   {ftFmtMemo, true},    {ftBytes, false},  {ftString, false},
                 {ftVarBytes, false}, {ftTypedBinary, true}, {ftOraClob, true}, {ftVariant, false}};
    for (const auto& c : cases)
        EXPECT_EQ(IsBlobFieldType(c.type), c.blob) << FieldTypeName(c.type);
}

TEST(FieldTypes, OtherTypesHoldTypedValuesWithinTheirRange)
{
    TClientDataSet d;
    d.FieldDefs().Add("SI", ftShortint);
    d.FieldDefs().Add("BY", ftByte);
    d.FieldDefs().Add("LW", ftLongWord);
    d.FieldDefs().Add("CU", ftCurrency);
    d.FieldDefs().Add("FC", ftFixedChar, 3);
    d.FieldDefs().Add("BT", ftBytes, 4);
    d.FieldDefs().Add("TS", ftTimeStamp);
    d.FieldDefs().Add("GR", ftGraphic);
    d.FieldDefs().Add("WM", ftWideMemo);
    d.CreateDataSet();
    d.Append();
    struct Case {
        const char* field;
        QVariant value;
        bool accepted;
    } cases[] = {
        {"SI", -128, true},         {"SI", 128, false},           {"BY", 255, true},
        {"BY", -1, false},          {"LW", 4294967295LL, true},   {"LW", 4294967296LL, false},
        {"CU", QString("12,34"), true}, {"FC", QString("ABC"), true}, {"FC", QString("ABCD"), false},
        {"BT", QByteArray("1234"), true}, {"BT", QByteArray("12345"), false},
        {"TS", QString("03/05/2024 14:30:00"), true},
    };
    // The cases run in order on the same record, so a refused value comes after an accepted one
    // still held by its field.
    for (const Case& c : cases)
        EXPECT_EQ(MessageOf([&] { d.FieldByName(c.field)->SetAsVariant(c.value); }).isEmpty(), c.accepted)
            << c.field << " " << c.value.toString().toStdString();
    // Still -128: the refused 128 must leave the earlier value in place, as must the five-byte
    // value for BT below.
    EXPECT_EQ(d.FieldByName("SI")->AsInteger(), -128);
    EXPECT_DOUBLE_EQ(d.FieldByName("CU")->AsFloat(), 12.34);
    // The day comes first in typed dates: 03/05/2024 is 3 May.
    EXPECT_EQ(d.FieldByName("TS")->AsDateTime(), QDateTime(QDate(2024, 5, 3), QTime(14, 30)));
    EXPECT_EQ(d.FieldByName("BT")->AsBytes(), QByteArray("1234"));
    // A bytes field defined without a size must be refused.
    EXPECT_FALSE(MessageOf([] {
                     TFieldDefs defs;
                     defs.Add("B", ftBytes);
                 }).isEmpty());
    // Graphic is a blob kind whose blob type can become a plain byte blob.
    TField* gr = d.FieldByName("GR");
    EXPECT_TRUE(gr->IsBlob());
    gr->SetBlobType(ftBlob);
    EXPECT_EQ(gr->BlobType(), ftBlob);
    d.FieldByName("WM")->SetAsString(QStringLiteral("texto ñ"));
    EXPECT_EQ(d.FieldByName("WM")->AsString(), QStringLiteral("texto ñ"));
}

// A typed number is kept at the column's decimals as the program rounds
// every figure: ties to even from the value held, whatever the FPU's
// rounding mode (a library loaded may leave it changed).  Before,
// std::nearbyint followed the mode: rounding upward 0,125 was 0,13 and 1,005
// (held as 1,00499…) 1,01.
TEST(FieldTypes, ATypedNumberIsRoundedTiesToEvenWhateverTheRoundingMode)
{
    TClientDataSet d;
    d.FieldDefs().Add("IM", ftFloat);
    d.CreateDataSet();
    d.Append();
    TField* f = d.FieldByName("IM");
    // Two decimals: 0.375 is an exact tie between 0.37 and 0.38 and goes to the even 0.38. For
    // -0.004 only the text check would notice a leftover minus sign, since -0 equals 0 as a
    // number.
    f->SetNumericFormat(10, 2);
    struct Case {
        double typed;
        double kept;
        const char* text;
    } cases[] = {
        {0.125, 0.12, "0,12"},   {0.375, 0.38, "0,38"}, {2.675, 2.67, "2,67"},
        {-0.125, -0.12, "-0,12"}, {-0.004, 0, "0"},      {1.005, 1, "1"},
    };
    const int old = std::fegetround();
    for (const int mode : {FE_TONEAREST, FE_UPWARD, FE_DOWNWARD}) {
        for (const Case& c : cases) {
            std::fesetround(mode);
            f->SetAsTypedFloat(c.typed);
            // Restored before the checks, so that only the rounding of the typed value runs under
            // the changed mode.
            std::fesetround(old);
            EXPECT_DOUBLE_EQ(f->AsFloat(), c.kept) << c.typed << ", mode " << mode;
            EXPECT_EQ(f->AsString(), QString::fromLatin1(c.text)) << c.typed << ", mode " << mode;
        }
    }
}
