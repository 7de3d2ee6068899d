// Display formats, value texts and the expressions of report texts.
#include "ReportTestSupport.h"

#include "foundation/general/General_NumberText.h"
#include "platform/base/Exceptions.h"
#include "report/ReportExpr.h"

#include "platform/db/ClientDataSet.h"
#include "platform/db/Field.h"

#include <gtest/gtest.h>

using namespace report;
using namespace reporttest;

namespace {

// The strings are UTF-8 and are decoded with fromUtf8 where they are used, since some formats
// carry letters outside ASCII such as the euro sign.
struct NumberCase {
    const char* format;
    double value;
    const char* expected;
};

TEST(ReportFormats, NumbersWithSectionsAndSpanishSeparators)
{
    // A format has up to three sections: positive, negative and zero. The section is chosen after
    // rounding, so 0.001 with two decimals takes the zero one, and an empty negative section falls
    // back to the first with a minus sign. A negative section of its own replaces the sign: -5
    // gives "(5,00)". The percent sign is only text, so 21 prints as "21%" and is not multiplied.
    const NumberCase cases[] = {
        {"###,###,##0", 1234567, "1.234.567"},
        {"###,###,##0", 0, "0"},
        {"###,###,##0", 999.6, "1.000"},
        {"#,##0.00", 1234.5, "1.234,50"},
        {"#,##0.00", -1234.5, "-1.234,50"},
        {"#,##0.00", -0.004, "0,00"},          // no sign on a zero shown
        {"#,##0.00;(#,##0.00)", -5, "(5,00)"},
        {"#,##0.00;(#,##0.00);'-'", 0, "-"},
        {"#,##0.00;;'cero'", 0.001, "cero"},    // zero once rounded; empty negative section
        {"#,##0.00;;'cero'", -3, "-3,00"},
        {"0.##", 1.5, "1,5"},
        {"0.##", 2, "2"},
        {"0.00", 0.125, "0,12"},                // ties to even
        {"0.00", 0.375, "0,38"},
        {"000", 7, "007"},
        {"#", 0, ""},
        {"#.##", 0.5, ",5"},
        {"0.00 €", 3, "3,00 €"},
        {"\"Total: \"#,##0", 12345, "Total: 12.345"},
        {"0%", 21, "21%"},
        {"", 1.25, "1,25"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FormatNumber(QString::fromUtf8(c.format), c.value), QString::fromUtf8(c.expected))
            << c.format << " " << c.value;
}

// A figure held just above or below its half prints as a box shows it,
// its decimals rounded from the value itself: 12,555 is held as
// 12,55499999999999971578 and prints 12,55, as the box and Float_Round have it.
TEST(ReportFormats, NumbersRoundedAsTheBoxesShowThem)
{
    // 2.675 and 1.005 are held just below their halves and go down, while 123456789012.345 is held
    // just above and goes up to ,35. 0.0625 and -1.125 are held exactly, so they are true ties and
    // go to the even digit: 0,062 and -1,12.
    const NumberCase cases[] = {
        {"#,##0.00", 12.555, "12,55"},
        {"0.00", 2.675, "2,67"},
        {"0.00", 1.005, "1,00"},
        {"#,##0.00", 123456789012.345, "123.456.789.012,35"},
        {"#,##0.000;-#,##0.000;#", 0.0625, "0,062"},
        {"###,##0.##", -1.125, "-1,12"},
    };
    for (const auto& c : cases) {
        const QString format = QString::fromUtf8(c.format);
        EXPECT_EQ(FormatNumber(format, c.value), QString::fromUtf8(c.expected)) << c.format << " " << c.value;
    }
    // The second check compares with the function General itself uses for shown figures, so a
    // change in the rounding of either one breaks the test instead of letting report and box
    // disagree.
    for (double v : {12.555, 2.675, 1.005, 0.285, 1234.565, -8.345}) {
        EXPECT_EQ(FormatNumber("#,##0.00", v), General::Float_FormatNumber(v, General::kCifrasMostradas, 2, true))
            << v;
    }
}

TEST(ReportFormats, DatesAndTimes)
{
    // Day, month, hour, minute and second are all different single digits or clearly apart, so a
    // mixed-up field changes the result.
    const QDateTime t(QDate(2024, 3, 5), QTime(14, 7, 9));
    EXPECT_EQ(FormatDateTime("dd/mm/yyyy", t), "05/03/2024");
    EXPECT_EQ(FormatDateTime("d/m/yy", t), "5/3/24");
    EXPECT_EQ(FormatDateTime("hh:nn:ss", t), "14:07:09");
    EXPECT_EQ(FormatDateTime("hh:mm", t), "14:07");   // minutes after hours
    // Here mm follows the year and means the month; only after the hours does it mean minutes. nn
    // is minutes wherever it stands.
    EXPECT_EQ(FormatDateTime("yyyymmdd", t), "20240305");
    // The quotes keep "de" as text; without them its d would be read as the day.
    EXPECT_EQ(FormatDateTime("dd 'de' mm", t), "05 de 03");
}

TEST(ReportFormats, ValuesWithoutAFormat)
{
    EXPECT_EQ(FormatValue(1.5), "1,5");
    EXPECT_EQ(FormatValue(12), "12");
    EXPECT_EQ(FormatValue(QDate(2024, 3, 5)), "05/03/2024");
    // A date and time at midnight prints as a date alone; with another time, the hours, minutes
    // and seconds follow.
    EXPECT_EQ(FormatValue(QDateTime(QDate(2024, 3, 5), QTime(0, 0))), "05/03/2024");
    EXPECT_EQ(FormatValue(QDateTime(QDate(2024, 3, 5), QTime(9, 5))), "05/03/2024 09:05:00");
    EXPECT_EQ(FormatValue(QString("texto")), "texto");
    // Bytes have no text form and print as nothing, the same as an invalid value.
    EXPECT_EQ(FormatValue(QByteArray("\x89PNG")), "");
    EXPECT_EQ(FormatValue(QVariant()), "");
    EXPECT_EQ(FormatValue(1234.5, "#,##0.00"), "1.234,50");
    EXPECT_EQ(FormatValue(QString("1234.5"), "#,##0.00"), "1234.5");   // texts print as they are
}

// What the texts of a band print, with the names they may use.
TEST(ReportExpressions, NamesFunctionsAndRunValues)
{
    // The columns are code, series and amount. The first data set feeds the band, so its fields
    // can be named without a prefix; Otro is only registered, and its fields need one.
    auto ds = Rows({{"A-1", "PR60", 1234.5}});
    auto otro = Rows({{"Z-9", "CR70", 0}}, "Otro");
    TReport r;
    SmallPage(r, 400);
    r.AddDataSet(*otro);
    // A fixed clock, so that [DATE] and [TIME] have a known result.
    r.SetNow(QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9)));
    r.Variables().Set("Nombre", QString("Ana"));
    r.Variables().Set("iDiario", 2);
    // Registered in lower case with blanks around it and called below as Texto and TEXTO: names of
    // functions are matched trimmed and without regard to case. The result shows the arguments it
    // was given, after they were evaluated.
    r.AddFunction(" texto ", [](const QVariantList& a) {
        QStringList parts;
        for (const QVariant& v : a)
            parts << v.toString();
        return QVariant(QStringLiteral("T(") + parts.join(u',') + u')');
    });
    struct Case {
        const char* text;
        const char* format;
        const char* expected;
    };
    // In an argument a doubled quote stands for one, so 'a''b' arrives as a'b, while names are
    // replaced by their values. A bracket that is never closed prints as it stands, and quotes
    // outside brackets are plain text.
    const Case cases[] = {
        {"[CODIGO]", "", "A-1"},
        {"Serie [SERIE] de [Lineas.CODIGO]", "", "Serie PR60 de A-1"},
        {"[Otro.SERIE] [Otro.\"CODIGO\"]", "", "CR70 Z-9"},
        {"[nombre] [NOMBRE]", "", "Ana Ana"},
        {"[IMPORTE]", "#,##0.00", "1.234,50"},
        {"[IMPORTE]", "", "1234,5"},
        {"[Texto(24,1,0)]", "", "T(24,1,0)"},
        {"[TEXTO ( 'a''b' , iDiario, SERIE )]", "", "T(a'b,2,PR60)"},
        {"[Texto(Texto(1))]", "", "T(T(1))"},
        {"[DATE] [TIME]", "", "05/03/2024 14:07:09"},
        {"Pág. [Page#]/[TotalPages#] [LINE#]", "", "Pág. 1/1 1"},
        {"sin cierre [CODIGO", "", "sin cierre [CODIGO"},
        {"'[CODIGO]'", "", "'A-1'"},
    };
    TDataBand& band = r.Master(*ds).SetHeight(400);
    int i = 0;
    for (const auto& c : cases) {
        // A memo for each case, one under the other every 20 units, so the texts come out in the
        // order of the cases and the 400 units of the band hold them all. Without word wrap a long
        // result stays in one piece.
        band.Memo(QStringLiteral("M%1").arg(i), 0, 20 * i, 300, 18, QString::fromUtf8(c.text))
            .SetDisplayFormat(QString::fromUtf8(c.format))
            .SetWordWrap(false);
        ++i;
    }
    ASSERT_TRUE(r.Prepare());
    const auto texts = Texts(r.PreparedPages());
    // Has to stop the test when the counts differ, because the loop below indexes the cases by the
    // position of the text.
    ASSERT_EQ(texts.size(), std::size(cases));
    for (std::size_t k = 0; k < texts.size(); ++k)
        EXPECT_EQ(texts[k].Text, QString::fromUtf8(cases[k].expected)) << cases[k].text;
}

TEST(ReportExpressions, ValuesPutIntoATextAreNeverExpandedAgain)
{
    // The field's value looks like expressions. Expanding it would bring in the page number and
    // the function's "mal", and [NADA] is a name nobody defined, which would stop the run.
    auto ds = Rows({{"[PAGE#] [Texto(1)] [NADA]", "", 0}});
    TReport r;
    SmallPage(r);
    r.AddFunction("Texto", [](const QVariantList&) { return QVariant("mal"); });
    r.Variables().Set("V", QString("[CODIGO]"));
    TDataBand& band = r.Master(*ds);
    band.Memo("A", 0, 0, 300, 18, "[CODIGO]").SetWordWrap(false);
    band.Memo("B", 0, 20, 300, 18, "[V]").SetWordWrap(false);
    // With expressions switched off the memo prints its own text, brackets included, although
    // CODIGO is a field of the data set.
    band.Memo("C", 0, 40, 300, 18, "[CODIGO]").SetAllowExpressions(false);
    ASSERT_TRUE(r.Prepare());
    EXPECT_EQ(AllText(r.PreparedPages()), "[PAGE#] [Texto(1)] [NADA]|[CODIGO]|[CODIGO]");
}

TEST(ReportExpressions, AnUnknownNameOrFunctionStopsTheRunWithAMessage)
{
    // Each text closes its bracket, so it is taken as an expression and must fail, unlike an open
    // bracket, which is printed. Here that covers a field, a function and a data set nobody
    // registered, an operator, and a call without its closing parenthesis.
    for (const char* text : {"[NOEXISTE]", "[Nada(1)]", "[Otro.CODIGO]", "[CODIGO +]", "[Texto(1]"}) {
        SCOPED_TRACE(text);
        auto ds = Numbered(1);
        TReport r;
        r.AddFunction("Texto", [](const QVariantList&) { return QVariant(); });
        r.Master(*ds).Memo("M", 0, 0, 100, 18, QString::fromUtf8(text));
        // Caught by hand rather than with EXPECT_THROW because the message is checked too: it must
        // quote the text at fault. An exception of another type is not caught and fails the test.
        try {
            r.Prepare();
            ADD_FAILURE() << "no error";
        } catch (const talvex::EMessageAbort& e) {
            EXPECT_TRUE(e.message().startsWith("Error en el informe")) << e.message().toStdString();
            EXPECT_TRUE(e.message().contains(QString::fromUtf8(text))) << e.message().toStdString();
        }
        // A run that stops leaves no half-made pages to show or print.
        EXPECT_EQ(r.PreparedPages().Count(), 0);
    }
}

TEST(ReportVariables, TypedCaseBlindAndCleared)
{
    TVariables v;
    v.Set("Color_Fondo", 0x00FF8040);
    v.Set("Filtros", QString("Serie = 'PR60'"));
    // The value keeps the type it was set with; names are looked up trimmed and in whatever case,
    // while Names gives them back as first written.
    EXPECT_EQ(v.Value("COLOR_FONDO").typeId(), QMetaType::Int);
    EXPECT_EQ(v.Value("color_fondo").toInt(), 0x00FF8040);
    EXPECT_EQ(v.Value(" filtros ").toString(), "Serie = 'PR60'");
    EXPECT_FALSE(v.Value("Otra").isValid());
    EXPECT_EQ(v.Names(), (QStringList{"Color_Fondo", "Filtros"}));
    v.Clear();
    EXPECT_EQ(v.Count(), 0);
    EXPECT_FALSE(v.Contains("Filtros"));
}

TEST(ReportVariables, WindowsColourValues)
{
    EXPECT_EQ(WinColor(0x000000FF), QColor(255, 0, 0));   // $00BBGGRR
    // The lowest byte is red and the third one blue, the reverse of the usual RGB order:
    // 0x00FF8040 is red 0x40, green 0x80, blue 0xFF.
    EXPECT_EQ(WinColor(0x00FF8040), QColor(0x40, 0x80, 0xFF));
}

// A field's value as the texts see it, read once, against the field's own
// accessors: "" for null, for an empty blob and for an empty memo; texts and
// memos as text, blobs as bytes, the rest typed.
TEST(ReportExpressions, FieldValuesAgreeWithTheFieldsAccessors)
{
    db::TClientDataSet ds(QStringLiteral("Valores"));
    const struct {
        const char* name;
        db::TFieldType type;
    } fields[] = {{"TEXTO", db::ftString},  {"NOTAS", db::ftMemo},   {"DATOS", db::ftBlob},   {"BYTES", db::ftBytes},
                  {"ENTERO", db::ftInteger}, {"PRECIO", db::ftFloat}, {"FECHA", db::ftDate},   {"SI", db::ftBoolean}};
    for (const auto& f : fields)
        ds.FieldDefs().Add(QLatin1String(f.name), f.type, f.type == db::ftString || f.type == db::ftBytes ? 20 : 0);
    // Creates the data set from the definitions added above, so they have to be complete by now.
    ds.CreateDataSet();
    // Each row sets some fields; the others stay null.
    const std::vector<std::vector<std::pair<const char*, QVariant>>> rows = {
        {},
        {{"TEXTO", QString()}, {"NOTAS", QString()}, {"DATOS", QByteArray()}, {"BYTES", QByteArray()}},
        {{"TEXTO", QStringLiteral("Año 1")}, {"NOTAS", QStringLiteral("línea\nsegunda")}, {"DATOS", QByteArray("\x01\x02", 2)},
         {"BYTES", QByteArray("ab")}, {"ENTERO", -7}, {"PRECIO", 12.5}, {"FECHA", QDate(2024, 2, 29)}, {"SI", true}},
        {{"TEXTO", QStringLiteral(" ")}, {"NOTAS", QStringLiteral(" ")}, {"ENTERO", 0}, {"PRECIO", 0.0}, {"SI", false}},
    };
    for (const auto& row : rows) {
        ds.Append();
        for (const auto& [name, value] : row)
            ds.FieldByName(QLatin1String(name))->SetAsVariant(value);
        ds.Post();
    }
    // States the expected value through the field's own accessors. Null comes first and gives an
    // empty string whatever the field's type, so a null integer is a text here and not a 0.
    const auto reference = [](const db::TField& f) -> QVariant {
        if (f.IsNull())
            return QString();
        switch (f.DataType()) {
        case db::ftBlob:
        case db::ftBytes:
            return f.AsBytes();
        case db::ftString:
        case db::ftMemo:
            return f.AsString();
        default:
            return f.AsVariant();
        }
    };
    int row = 0;
    for (ds.First(); !ds.Eof(); ds.Next(), ++row)
        for (const auto& f : fields) {
            SCOPED_TRACE(std::to_string(row) + " " + f.name);
            const db::TField& field = *ds.FieldByName(QLatin1String(f.name));
            const QVariant expected = reference(field), got = FieldValue(field);
            // The type is compared on its own because variants of different numeric types can
            // compare equal, and that would hide an integer returned as a double.
            EXPECT_EQ(got.typeId(), expected.typeId());
            EXPECT_EQ(got, expected);
            EXPECT_EQ(FormatValue(got), FormatValue(expected));
        }
    // Shows that the loop visited each row; with an empty data set the checks inside it would
    // never have run.
    EXPECT_EQ(row, int(rows.size()));
    // The row of values reads them typed.
    ds.First();
    // Two steps from the first row reach the third, the one with every field set. Its values are
    // compared with literals, so the test does not rest on the accessors alone.
    ds.Next();
    ds.Next();
    EXPECT_EQ(FieldValue(*ds.FieldByName(QStringLiteral("NOTAS"))), QVariant(QStringLiteral("línea\nsegunda")));
    EXPECT_EQ(FieldValue(*ds.FieldByName(QStringLiteral("DATOS"))), QVariant(QByteArray("\x01\x02", 2)));
    EXPECT_EQ(FieldValue(*ds.FieldByName(QStringLiteral("FECHA"))).typeId(), QMetaType::QDate);
    EXPECT_EQ(FieldValue(*ds.FieldByName(QStringLiteral("TEXTO"))), QVariant(QStringLiteral("Año 1")));
}

} // namespace
