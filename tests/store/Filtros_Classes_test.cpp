// Typed filters: texts, tests of values, titles, scope and range keys, query
// texts; and the agreement of the query (run by the table engine) and the
// scope with ValorOk over a real table.
#include "store/Filtros_Classes.h"
#include "foundation/general/General_Dates.h"
#include "platform/base/Exceptions.h"
#include "platform/db/ClientDataSet.h"
#include "platform/db/Field.h"
#include "platform/xbase/Environment.h"
#include "platform/xbase/NsxIndex.h"
#include "platform/xbase/QueryExpr.h"
#include "platform/xbase/Table.h"

#include <QDate>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <functional>
#include <set>

namespace {

// The highest character of the engine's key order (Windows-1252 0x8E).
const QChar kHigh(0x017D);
// Two of them fill the 2-character version part of a "C010.N002" key when the upper bound gives no
// version.
const QString kHighx2 = QString(2, kHigh);
// The lowest (byte 0): blanks would miss keys with "-" or "'" where the blank is.
const QChar kLow(0);

// A literal is built from quoted pieces joined by "+", with quotes, apostrophes and control
// characters moved outside as Chr(n). No empty pieces are written around them: a lone apostrophe
// is just Chr(39).
TEST(FiltrosLiteral, QuotesApostrophesAndControls)
{
    EXPECT_EQ(Filtros::XBaseLiteral(""), "\"\"");
    EXPECT_EQ(Filtros::XBaseLiteral("'"), "Chr(39)");
    EXPECT_EQ(Filtros::XBaseLiteral("A\"B"), "\"A\"+Chr(34)+\"B\"");
    EXPECT_EQ(Filtros::XBaseLiteral("\"'"), "Chr(34)+Chr(39)");
    // Each quote in the text becomes Chr(34), so the .OR. stays inside a string and cannot act as
    // an operator.
    EXPECT_EQ(Filtros::XBaseLiteral("X\") .OR. .T. .OR. (\""), "\"X\"+Chr(34)+\") .OR. .T. .OR. (\"+Chr(34)");
    EXPECT_EQ(Filtros::XBaseLiteral(QString("A\nB")), "\"A\"+Chr(10)+\"B\"");
}

TEST(FiltrosString, TextoValorOkAndTitles)
{
    TFiltros_String f;
    // Commas make a list. Each item is trimmed and the text is written back in one form, " A ,B "
    // as "A, B".
    f.SetTexto(" A ,B ");
    EXPECT_EQ(f.Texto(), "A, B");
    EXPECT_TRUE(f.ValorOk(" B "));
    EXPECT_FALSE(f.ValorOk("C"));
    EXPECT_EQ(f.FiltroLower(), "A");
    EXPECT_EQ(f.FiltroUpper(), "B");

    f.SetTexto("B..D");
    EXPECT_TRUE(f.ValorOk("B"));
    EXPECT_TRUE(f.ValorOk("C9"));
    EXPECT_TRUE(f.ValorOk("D"));
    // Ranges compare whole texts, not beginnings: "C9" lies between "B" and "D", but "D1" sorts
    // after "D".
    EXPECT_FALSE(f.ValorOk("D1"));
    EXPECT_FALSE(f.ValorOk("A"));

    // A range written backwards puts the filter in an error state that accepts nothing and has no
    // text or bounds. It must not be confused with the empty filter below, which accepts
    // everything.
    f.SetTexto("B..A");
    EXPECT_EQ(f.FiltroTipo(), ftitError);
    EXPECT_FALSE(f.ValorOk("A"));
    EXPECT_EQ(f.Texto(), "");
    EXPECT_TRUE(f.FiltroLowerVacio());

    f.SetTexto("");
    EXPECT_TRUE(f.Vacio());
    EXPECT_TRUE(f.ValorOk("anything"));

    // A title of blanks only counts as empty, so the first line is added without a line break
    // before it.
    QString titulo = "  ";
    f.SetTexto("E1, E2");
    f.AddEnTitulo(titulo, "Solo estructura", "Desde la estructura", "Hasta la estructura", "De la estructura",
                  "a la");
    EXPECT_EQ(titulo, "Solo estructura \"E1\", \"E2\"");
    f.SetTexto("E1..E2");
    f.AddEnTitulo(titulo, "Solo", "Desde", "Hasta", "De la estructura", "a la");
    // Each further filter goes on a line of its own; the caller passes the same title through one
    // filter after another.
    EXPECT_EQ(titulo, "Solo estructura \"E1\", \"E2\"\r\nDe la estructura \"E1\" a la \"E2\"");
    f.SetTexto("..E2");
    // The trailing blank is removed before the line break is added.
    titulo = "T ";
    f.AddEnTitulo(titulo, "Solo", "Desde", "Hasta", "De", "a");
    EXPECT_EQ(titulo, "T\r\nHasta \"E2\"");
    // A filter in error adds nothing to the title.
    f.SetTexto("x..a");
    f.AddEnTitulo(titulo, "Solo", "Desde", "Hasta", "De", "a");
    EXPECT_EQ(titulo, "T\r\nHasta \"E2\"");
}

TEST(FiltrosString, ScopesAndRanges)
{
    // The width is that of the key column: bounds are padded with blanks to 9 characters to match
    // the stored keys.
    TFiltros_String f(9);
    QString ini = "X", fin = "Y";
    f.SetTexto("C1 .. C9");
    ASSERT_TRUE(f.AddEnApolloScopes(ini, fin));
    // The bound is added after what the string already holds, so several filters can build one
    // compound key in turn.
    EXPECT_EQ(ini, "XC1       ");
    EXPECT_EQ(fin, "YC9       ");
    f.SetTexto("C1 ..");
    ini.clear();
    fin.clear();
    ASSERT_TRUE(f.AddEnApolloScopes(ini, fin));
    // An open end is filled to the full width, with the highest character above and the lowest
    // below, so that no key falls outside it.
    EXPECT_EQ(fin, QString(9, kHigh));
    f.SetTexto("..C9");
    ini.clear();
    ASSERT_TRUE(f.AddEnApolloScopes(ini, fin));
    EXPECT_EQ(ini, QString(9, kLow));
    f.SetTexto("C1, C2");
    ini = "C1       ";
    // A list is not one continuous stretch of keys, so no scope is made and the bounds stay as
    // they were.
    EXPECT_FALSE(f.AddEnApolloScopes(ini, fin));
    EXPECT_EQ(ini, "C1       ");
    f.SetTexto("C2");
    QString sco;
    // SetEnApolloScopes needs a tag name. Unlike AddEnApolloScopes it replaces the bounds: the
    // "C1" left in ini gives way to "C2".
    EXPECT_FALSE(f.SetEnApolloScopes(ini, fin, sco, "  "));
    ASSERT_TRUE(f.SetEnApolloScopes(ini, fin, sco, " CODIGO "));
    EXPECT_EQ(ini, "C2       ");
    EXPECT_EQ(fin, "C2       ");
    EXPECT_EQ(sco, "CODIGO");

    // Without a width no key can be padded, so scopes, ranges and queries are all refused.
    TFiltros_String noWidth;
    noWidth.SetTexto("C1..C9");
    EXPECT_FALSE(noWidth.AddEnApolloScopes(ini, fin));
    QStringList from, to;
    EXPECT_FALSE(noWidth.AddToTableRange(from, to, false));
    EXPECT_TRUE(from.isEmpty());

    f.SetTexto("..C9");
    ASSERT_TRUE(f.AddToTableRange(from, to, false));
    EXPECT_EQ(from, QStringList{""});
    EXPECT_EQ(to, QStringList{"C9"});
    f.SetTexto("C1..");
    ASSERT_TRUE(f.AddToTableRange(from, to, true));
    // True starts a new entry in the lists. The open end uses 0xFFFF here, not the engine's
    // highest character.
    EXPECT_EQ(from, (QStringList{"", "C1"}));
    EXPECT_EQ(to, (QStringList{"C9", QString(9, QChar(0xFFFF))}));
    ASSERT_TRUE(f.AddToTableRange(from, to, false));
    // False extends the last entry instead: "C1" from the call before, followed by "C1" padded to
    // 9.
    EXPECT_EQ(from.last(), "C1C1       ");
}

TEST(FiltrosString, QueryTexts)
{
    TFiltros_String f(4);
    QString q = "  ";
    f.SetTexto("A1");
    f.AddEnApolloQuery(q, "COD");
    EXPECT_EQ(q, "(COD==\"A1  \")");
    f.SetTexto("A1, B'2");
    f.AddEnApolloQuery(q, " COD ");
    // A new condition is joined with .AND. and a list has its own outer parentheses, so its .OR.
    // cannot reach the earlier condition. Padding counts the text before quoting: B'2 is 3
    // characters and gets one blank.
    EXPECT_EQ(q, "(COD==\"A1  \") .AND. ((COD==\"A1  \").OR.(COD==\"B\"+Chr(39)+\"2 \"))");
    q.clear();
    f.SetTexto("A1..B2");
    f.AddEnApolloQuery(q, "COD");
    EXPECT_EQ(q, "(COD>=\"A1  \") .AND. (COD<=\"B2  \")");
    q.clear();
    // A blank field name, a filter in error and a filter without width each leave the query as it
    // was; the check at the end covers all three calls.
    f.AddEnApolloQuery(q, " ");
    f.SetTexto("B..A");
    f.AddEnApolloQuery(q, "COD");
    TFiltros_String noWidth;
    noWidth.SetTexto("A");
    noWidth.AddEnApolloQuery(q, "COD");
    EXPECT_EQ(q, "");
}

TEST(FiltrosString, Intersect)
{
    // Intersects filter a with b, then checks the returned flag and the text a is left with.
    auto inter = [](const char* a, const char* b, bool expected, const char* result) {
        TFiltros_String f, o;
        f.SetTexto(a);
        o.SetTexto(b);
        EXPECT_EQ(f.IntersectWithOther(o), expected) << a << " / " << b;
        EXPECT_EQ(f.Texto(), QString(result)) << a << " / " << b;
    };
    inter("B .. F", "D ..", true, "D .. F");
    // With nothing in common the answer is false and the filter keeps its former text instead of
    // becoming empty, which would accept everything.
    inter("B .. D", "F ..", false, "B .. D");
    inter("A, C, E", "B .. D", true, "C");
    inter("A, C, E", "X", false, "A, C, E");
    // A range met by a list becomes a list: of A, C, D and E only C and D lie within B .. D.
    inter("B .. D", "A, C, D, E", true, "C, D");
    inter("..D", "..B", true, " .. B");
    // Ranges that touch at one value give that single value, not "D .. D".
    inter("B..D", "D..", true, "D");
    // An empty filter sets no limit, so the result is the other one. A filter in error, as in the
    // last two cases, always gives false.
    inter("", "B..", true, "B .. ");
    inter("B..", "", true, "B .. ");
    inter("", "", true, "");
    inter("", "B..A", false, "");
    inter("B..", "B..A", false, "B .. ");
}

TEST(FiltrosDouble, TextoTitlesKeysQueries)
{
    TFiltros_Double f(8, 2);
    f.SetTexto("2.5");
    EXPECT_EQ(f.Texto(), "2.5");
    QString titulo;
    f.AddEnTitulo(titulo, "Solo", "Desde", "Hasta", "De", "a");
    // Titles show a decimal comma, while the filter's own text and the query use a point.
    EXPECT_EQ(titulo, "Solo 2,5");
    f.SetTexto("1e3 .. 2000.25");
    EXPECT_EQ(f.Texto(), "1000 .. 2000.25");
    QString q;
    f.AddEnApolloQuery(q, "NUM");
    EXPECT_EQ(q, "(NUM>=1000) .AND. (NUM<=2000.25)");
    q.clear();
    f.SetTexto("1e-20, -3");
    f.AddEnApolloQuery(q, "NUM");
    // Numbers go into the query without an exponent, so 1e-20 is written out in full.
    EXPECT_EQ(q, "((NUM=0.00000000000000000001).OR.(NUM=-3))");
    // For a list the lower bound is the smallest value, not the first one written.
    EXPECT_EQ(f.FiltroLower(), -3);

    QString ini, fin;
    f.SetTexto("2.5..");
    ASSERT_TRUE(f.AddEnApolloScopes(ini, fin));
    // Keys have the form STR() gives: right-aligned in 8 characters with 2 decimals. An open upper
    // end becomes all nines.
    EXPECT_EQ(ini, "    2.50");
    EXPECT_EQ(fin, "99999999");
    TFiltros_Double noDecs(8, 0);
    noDecs.SetTexto("3");
    EXPECT_FALSE(noDecs.AddEnApolloScopes(ini, fin));
    QStringList from, to;
    ASSERT_TRUE(noDecs.AddToTableRange(from, to, false));
    EXPECT_EQ(from, QStringList{"       3"});

    // Two doubles are the allowed limits, while two integers are width and decimals; writing (1,
    // 10) here would pick the other constructor.
    TFiltros_Double ranged(1.0, 10.0);
    ranged.SetTexto("0");
    EXPECT_EQ(ranged.FiltroTipo(), ftitError);
    // SetTexto only marks the error, whereas SetTexto_Abort throws with the given message.
    EXPECT_THROW(ranged.SetTexto_Abort("11", "Fuera de rango"), talvex::EMessageAbort);
    ranged.SetTexto_Abort("1..10", "Fuera de rango");
    // Bounds have a small tolerance for rounding: 10 + 1e-13 still counts as 10, but 10.001 does
    // not.
    EXPECT_TRUE(ranged.ValorOk(10 + 1e-13));
    EXPECT_FALSE(ranged.ValorOk(10.001));
}

TEST(FiltrosDate, KeysQueriesValorOk)
{
    TFiltros_Date f;
    f.SetTexto(".. 31/12/2024");
    QString ini, fin;
    ASSERT_TRUE(f.AddEnApolloScopes(ini, fin));
    // Date keys are year, month and day as 8 digits. An empty date has a key of blanks, which
    // sorts before "00000000" and so stays outside an open lower end.
    EXPECT_EQ(ini, "00000000");
    EXPECT_EQ(fin, "20241231");
    QStringList from, to;
    ASSERT_TRUE(f.AddToTableRange(from, to, false));
    EXPECT_EQ(from, QStringList{""});
    EXPECT_EQ(to, QStringList{"20241231"});
    // 0 is the empty date. A filter with any bound refuses it, even with an open start; the empty
    // filter accepts it.
    EXPECT_FALSE(f.ValorOk(0));
    EXPECT_TRUE(f.ValorOk(General::Date_Encode(2024, 12, 31)));
    TFiltros_Date empty;
    EXPECT_TRUE(empty.ValorOk(0));

    QString q;
    f.SetTexto("01/01/2024..31/12/2024");
    EXPECT_EQ(f.Texto(), "01/01/2024 .. 31/12/2024");
    f.AddEnApolloQuery(q, "FECHA");
    // !EMPTY is needed because the blanks of an empty date would pass a test with only an upper
    // bound.
    EXPECT_EQ(q, "(DTOS(FECHA)>='20240101') .AND. (DTOS(FECHA)<='20241231') .AND. !EMPTY(FECHA)");
    q.clear();
    f.SetTexto("01/01/2024, 02/01/2024");
    f.AddEnApolloQuery(q, "FECHA");
    EXPECT_EQ(q, "((DTOS(FECHA)='20240101').OR.(DTOS(FECHA)='20240102')) .AND. !EMPTY(FECHA)");
    QString titulo;
    f.AddEnTitulo(titulo, "Solo", "Desde", "Hasta", "De", "a");
    EXPECT_EQ(titulo, "Solo 01/01/2024, 02/01/2024");
}

TEST(FiltrosStringFormateado, KeysQueriesFormat)
{
    // The format describes a compound key: 10 characters of text, then a number 2 wide. A point
    // separates the parts in the filter text too.
    TFiltros_StringFormateado f("C010.N002");
    QString ini, fin;
    f.SetTexto("2024/00017");
    ASSERT_TRUE(f.AddEnApolloScopes(ini, fin));
    // With no version given, the last 2 places run from the lowest to the highest character, so
    // one document number covers all its versions.
    EXPECT_EQ(ini, "2024/00017" + QString(2, kLow));
    EXPECT_EQ(fin, "2024/00017" + kHighx2);
    f.SetTexto("2024/00017.2");
    QString sco;
    ASSERT_TRUE(f.SetEnApolloScopes(ini, fin, sco, " DOC "));
    // The version is right-aligned to its width, which gives " 2" and a key of 12 characters.
    EXPECT_EQ(ini, "2024/00017 2");
    EXPECT_EQ(fin, "2024/00017 2");
    EXPECT_EQ(sco, " DOC ");

    QString q;
    f.AddEnApolloQuery(q, {"DOCNUM", "DOCVER"});
    // The query builds the same padded key from the fields, so both parts are compared in one
    // step.
    EXPECT_EQ(q, "(PADR(DOCNUM,10)+STR (DOCVER,2)=\"2024/00017 2\")");
    q.clear();
    f.AddEnApolloQuery(q, {"DOCNUM"});
    // With a single field name only the first part is compared, and the version is ignored.
    EXPECT_EQ(q, "(DOCNUM=\"2024/00017\")");
    q.clear();
    // A blank name among the fields, or no names at all, adds no condition.
    f.AddEnApolloQuery(q, {"DOCNUM", " "});
    f.AddEnApolloQuery(q, {});
    EXPECT_EQ(q, "");

    TFiltros_StringFormateado n("N004.C003");
    n.SetTexto("17..");
    n.AddEnApolloQuery(q, {"NUM", "SUF"});
    // A numeric first part on its own is compared as a number, without quotes or padding.
    EXPECT_EQ(q, "(NUM>=17)");

    EXPECT_TRUE(f.ValorOk({"2024/00017", "2"}));
    EXPECT_FALSE(f.ValorOk({"2024/00017", "3"}));
    f.SetTexto("2024/00017.2 .. 2024/00018");
    // Versions compare by value, so 10 comes after 2. The upper bound has no version, so the 99
    // below passes as well.
    EXPECT_TRUE(f.ValorOk({"2024/00017", "10"}));
    EXPECT_TRUE(f.ValorOk({"2024/00018", "99"}));
    EXPECT_FALSE(f.ValorOk({"2024/00017", "1"}));
    EXPECT_FALSE(f.ValorOk({"2024/00019", "0"}));
    EXPECT_TRUE(f.ValorOk({"2024/00018"}));

    try {
        // A comma is not a valid separator. The call must throw and leave the former format in
        // force, as the check after the catch shows.
        f.SetFormato("C010,N002");
        FAIL();
    } catch (const talvex::EMessageAbort& e) {
        EXPECT_EQ(e.message(), "Error en parámetros de 'TFiltros_StringFormateado.SetFormato'");
    }
    EXPECT_EQ(f.Formato(), "C010.N002");
    f.SetFormato("C005");
    EXPECT_EQ(f.Formato(), "C005");
}

// --- agreement with the table engine ----------------------------------------

struct Rec {
    const char* code;
    double num;
    QDate date;
    const char* docNum;
    int docVer;
};

// Codes must stay unique, because the in-memory test tells records apart by them. The rows include
// quotes, an apostrophe, operators, a control character, a leading minus, an empty date, a
// negative number and versions 2 and 10, which would sort wrongly as plain text.
const Rec kRecs[] = {
    {"A1", 0, QDate(2024, 1, 1), "2024/00017", 1},
    {"A2", 1, QDate(2024, 6, 15), "2024/00017", 2},
    {"AB 12", 2.5, QDate(2024, 12, 31), "2024/00017", 10},
    {"B", 3, QDate(2023, 12, 31), "2024/00018", 0},
    {"B7", 10, QDate(2025, 1, 1), "2023/00001", 3},
    {"C1", 99.99, QDate(), "2025/00002", 1},
    {"C3", 12345.67, QDate(2024, 1, 2), "2024/00017", 0},
    {"C9", 2.49, QDate(2024, 6, 15), "2024/00018", 5},
    {"Z", 2.51, QDate(2020, 2, 29), "2024/00001", 2},
    {"0", 1000, QDate(2024, 7, 1), "2024/00020", 1},
    {"A1/X", 0.01, QDate(2024, 3, 3), "2024/0001", 1},
    {"A\"B", 7, QDate(2024, 3, 4), "2024/00017", 3},
    {"O'NEIL", 8, QDate(2024, 3, 5), "2024/00016", 9},
    {"X.AND.Y", 9, QDate(2024, 3, 6), "2024/00017", 4},
    {"P)Q", 11, QDate(2024, 3, 7), "2024/00019", 1},
    {"K\x01L", 12, QDate(2024, 3, 8), "2024/00021", 2},
    {"-5", -5, QDate(2024, 3, 9), "2024/00022", 3},
};

// Lets a test ask the same question in three ways, by predicate, by query and by index scope, and
// compare the sets of record numbers. The index refers to the table, so it is declared last and
// destroyed first.
class FiltrosAgreement : public ::testing::Test {
protected:
    QTemporaryDir dir;
    xbase::Environment env;
    xbase::Table table;
    std::unique_ptr<xbase::NsxIndex> index;

    void SetUp() override
    {
        const QString path = dir.filePath("FILTROS.DBF");
        xbase::Table::create(path, {{"CODIGO", 'C', 9, 0},
                                    {"NUM", 'N', 10, 2},
                                    {"FECHA", 'D', 8, 0},
                                    {"DOCNUM", 'C', 10, 0},
                                    {"DOCVER", 'N', 2, 0}});
        table.setEnvironment(&env);
        table.open(path, {true, false, {}});
        for (const Rec& r : kRecs) {
            table.append();
            table.setString("CODIGO", QString::fromLatin1(r.code));
            table.setNumber("NUM", r.num);
            table.setDate("FECHA", r.date);
            table.setString("DOCNUM", QString::fromLatin1(r.docNum));
            table.setInteger("DOCVER", r.docVer);
            table.post();
        }
        index = std::make_unique<xbase::NsxIndex>(table);
        // Each tag expression must produce exactly the key text the matching filter builds:
        // STR(NUM,10,2) goes with TFiltros_Double(10, 2), and DOCNUM+STR(DOCVER,2) with
        // "C010.N002".
        for (auto [tag, expr] : {std::pair{"CODIGO", "CODIGO"}, std::pair{"NUM", "STR(NUM,10,2)"},
                                 std::pair{"FECHA", "DTOS(FECHA)"}, std::pair{"DOC", "DOCNUM+STR(DOCVER,2)"}})
            ASSERT_GT(index->indexTag("", tag, expr, 0, false, ""), 0) << index->lastError().toStdString();
        // Back to record order, so that accepted() walks the whole table.
        table.setOrder(nullptr);
    }

    // Record numbers whose fields pass the test.
    std::set<quint32> accepted(const std::function<bool(const xbase::RecordView&)>& ok)
    {
        std::set<quint32> out;
        // The table itself is passed as the record view and stands on the current record, so a
        // predicate may read either one.
        for (table.first(); !table.eof(); table.next())
            if (ok(table))
                out.insert(table.recNo());
        return out;
    }

    std::set<quint32> byQuery(const QString& query)
    {
        // A filter that limits nothing leaves its query empty, which means every record.
        if (query.isEmpty())
            return accepted([](const xbase::RecordView&) { return true; });
        const xbase::Query q(query, table);
        return accepted([&](const xbase::RecordView& r) { return q.matches(r); });
    }

    std::set<quint32> byScope(const QString& tag, const QString& ini, const QString& fin)
    {
        // The tag must be chosen before the scope is set, since the bounds are keys of that tag.
        index->setIndexName(tag);
        table.setOrder(index.get());
        index->setScope(ini, fin);
        std::set<quint32> out;
        for (table.first(); !table.eof(); table.next())
            out.insert(table.recNo());
        // The scope and the order are both removed, or the next accepted() would see only part of
        // the table.
        index->clearScope();
        table.setOrder(nullptr);
        return out;
    }

    static bool subset(const std::set<quint32>& a, const std::set<quint32>& b)
    {
        // std::includes needs sorted input, which std::set provides.
        return std::includes(b.begin(), b.end(), a.begin(), a.end());
    }
};

TEST_F(FiltrosAgreement, StringQueryAndScope)
{
    const char* texts[] = {"", "A1", "A1, C3, Z", "B ..", ".. B7", "A2 .. C1", "AB 12", "A1 .. A1/X", "A\"B",
                           "O'NEIL", "X.AND.Y", "P)Q", "A\"B .. P)Q", "O'NEIL .. X.AND.Y", "K\x01L", "0 .. A2",
                           "B..A", "Z ..", ".. 0", "-5 .. A1"};
    int scoped = 0;
    for (const char* text : texts) {
        TFiltros_String f(9);
        f.SetTexto(QString::fromLatin1(text));
        QString q;
        f.AddEnApolloQuery(q, "CODIGO");
        const auto ok = accepted([&](const xbase::RecordView&) { return f.ValorOk(table.getString("CODIGO")); });
        // A filter in error adds no condition, and an empty query would select everything. A query
        // that matches no record stands in for it, as ValorOk refuses all values.
        EXPECT_EQ(byQuery(f.FiltroTipo() == ftitError ? "CODIGO=\"nothing\"" : q), ok) << text << " : " << q.toStdString();
        if (f.FiltroTipo() != ftitError) {
            // Each valid text must select something, or two empty sets would agree without proving
            // anything.
            EXPECT_GT(ok.size(), 0u) << text;
        }
        QString ini, fin;
        if (f.AddEnApolloScopes(ini, fin)) {
            ++scoped;
            const auto scope = byScope("CODIGO", ini, fin);
            EXPECT_TRUE(subset(scope, ok)) << text;
            EXPECT_EQ(scope, ok) << text;
        }
    }
    // Keeps the scope checks from vanishing unnoticed if AddEnApolloScopes began to refuse the
    // ranges.
    EXPECT_GE(scoped, 10);
}

TEST_F(FiltrosAgreement, DoubleQueryAndScope)
{
    const char* texts[] = {"",      "2.5",        "1 .. 10",  "3 ..",  ".. 2.5", "0, 99.99, 12345.67",
                           "-5",    "-10 .. 0.01", "2.49..2.51", "1e3", "2.50000000001", "0.005 .. 0.015"};
    for (const char* text : texts) {
        TFiltros_Double f(10, 2);
        f.SetTexto(text);
        ASSERT_NE(f.FiltroTipo(), ftitError) << text;
        QString q;
        f.AddEnApolloQuery(q, "NUM");
        const auto ok = accepted([&](const xbase::RecordView&) { return f.ValorOk(table.getNumber("NUM")); });
        EXPECT_EQ(byQuery(q), ok) << text << " : " << q.toStdString();
        QString ini, fin;
        // -5 is the negative number in the table: a filter that passes it, such as ".. 2.5", is
        // left out here along with those whose lower bound is negative.
        if (f.AddEnApolloScopes(ini, fin) && !f.ValorOk(-5) && f.FiltroLower() >= 0) {
            // STR keys order negative numbers wrongly; scopes are for non-negative values.
            // Bounds with more decimals than the key are rounded to it: the scope
            // may then hold more records, never fewer.
            const auto scope = byScope("NUM", ini, fin);
            EXPECT_TRUE(subset(ok, scope)) << text;
            // Looks for a third decimal in the text. "0.005 .. 0.015" has one, so its scope may
            // hold extra records; "2.49..2.51" has not and must match exactly.
            const bool keyDecimals = QString(text).indexOf(QRegularExpression("\\.\\d{3}")) < 0;
            if (keyDecimals) {
                EXPECT_EQ(scope, ok) << text;
            }
        }
    }
}

TEST_F(FiltrosAgreement, DateQueryAndScope)
{
    // The record with code C1 has no date, so each text also checks that query, scope and ValorOk
    // treat an empty date alike. The last text has no leading zeros.
    const char* texts[] = {"",
                           "15/06/2024",
                           "01/01/2024 .. 31/12/2024",
                           "15/06/2024 ..",
                           ".. 15/06/2024",
                           "01/01/2024, 31/12/2024, 29/02/2020",
                           "1/1/2025"};
    for (const char* text : texts) {
        TFiltros_Date f;
        f.SetTexto(text);
        ASSERT_NE(f.FiltroTipo(), ftitError) << text;
        QString q;
        f.AddEnApolloQuery(q, "FECHA");
        const auto ok = accepted([&](const xbase::RecordView&) {
            return f.ValorOk(General::Date_FromQDate(table.getDate("FECHA")));
        });
        EXPECT_EQ(byQuery(q), ok) << text << " : " << q.toStdString();
        QString ini, fin;
        if (f.AddEnApolloScopes(ini, fin)) {
            EXPECT_EQ(byScope("FECHA", ini, fin), ok) << text;
        }
    }
}

TEST_F(FiltrosAgreement, StringFormateadoQueryAndScope)
{
    // The bounds sit close to stored records: "2024/00020.0" must leave out version 1 of that
    // document, and "2024/0001" is a shorter number that needs its padding.
    const char* texts[] = {"",
                           "2024/00017",
                           "2024/00017.2",
                           "2024/00017.2 .. 2024/00018",
                           "2024/00017 ..",
                           ".. 2024/00017.2",
                           "2024/00017.1, 2025/00002",
                           "2024/0001 .. 2024/00017.0",
                           "2024/00016.9 .. 2024/00020.0"};
    for (const char* text : texts) {
        TFiltros_StringFormateado f("C010.N002");
        f.SetTexto(text);
        ASSERT_NE(f.FiltroTipo(), ftitError) << text;
        QString q;
        f.AddEnApolloQuery(q, {"DOCNUM", "DOCVER"});
        const auto ok = accepted([&](const xbase::RecordView&) {
            // The version is passed as plain digits, "2" and not " 2"; the filter does the
            // aligning.
            return f.ValorOk({table.getString("DOCNUM"), QString::number(table.getInteger("DOCVER"))});
        });
        EXPECT_EQ(byQuery(q), ok) << text << " : " << q.toStdString();
        QString ini, fin;
        if (f.AddEnApolloScopes(ini, fin)) {
            EXPECT_EQ(byScope("DOC", ini, fin), ok) << text;
        }
    }
}

TEST_F(FiltrosAgreement, ABoundNoStoredCodeCanHoldNarrowsNoScope)
{
    // The keys are 8-bit: a character outside Windows-1252 would reach the
    // engine as "?", which sorts before every code, and the scope would miss
    // what the filter passes.  Such a filter walks its table whole instead.
    for (const char* text : {"A1 .. \u010C", ".. \u010C", "\u03A9 ..", "\u010C", "B \u010C .. Z"}) {
        TFiltros_String f(9);
        f.SetTexto(QString::fromUtf8(text));
        ASSERT_NE(f.FiltroTipo(), ftitError) << text;
        const auto ok = accepted([&](const xbase::RecordView&) { return f.ValorOk(table.getString("CODIGO")); });
        QString ini, fin;
        if (f.AddEnApolloScopes(ini, fin)) {
            EXPECT_EQ(byScope("CODIGO", ini, fin), ok) << text;
        } else {
            // When no scope is made the bounds must stay empty, so a caller cannot apply half of
            // one.
            EXPECT_TRUE(ini.isEmpty() && fin.isEmpty()) << text;
        }
        QString sco;
        // The bounds need no clearing here, because this call replaces what the one above may have
        // left.
        if (f.SetEnApolloScopes(ini, fin, sco, QStringLiteral("CODIGO"))) {
            EXPECT_EQ(byScope("CODIGO", ini, fin), ok) << text;
        }
    }
    // The same rule for compound keys, with the character in either bound and in front of a
    // version.
    for (const char* text : {"2024/00017 .. 2024/\u010C", "\u010C ..", ".. 2024/\u03A9.1"}) {
        TFiltros_StringFormateado f("C010.N002");
        f.SetTexto(QString::fromUtf8(text));
        ASSERT_NE(f.FiltroTipo(), ftitError) << text;
        const auto ok = accepted([&](const xbase::RecordView&) {
            return f.ValorOk({table.getString("DOCNUM"), QString::number(table.getInteger("DOCVER"))});
        });
        QString ini, fin, sco;
        if (f.AddEnApolloScopes(ini, fin)) {
            EXPECT_EQ(byScope("DOC", ini, fin), ok) << text;
        }
        if (f.SetEnApolloScopes(ini, fin, sco, QStringLiteral("DOC"))) {
            EXPECT_EQ(byScope("DOC", ini, fin), ok) << text;
        }
    }
}

TEST_F(FiltrosAgreement, InjectionTextsAreLiterals)
{
    // Spliced into the expression unescaped, each would select records.
    const char* texts[] = {"A\"+\"1", "A\"+\"1, B", "C'+'3", "X\").OR.(\"", "A\" .. A\"+\"1"};
    for (const char* text : texts) {
        TFiltros_String f(9);
        f.SetTexto(QString::fromLatin1(text));
        ASSERT_NE(f.FiltroTipo(), ftitError) << text;
        QString q;
        f.AddEnApolloQuery(q, "CODIGO");
        const auto ok = accepted([&](const xbase::RecordView&) { return f.ValorOk(table.getString("CODIGO")); });
        EXPECT_EQ(byQuery(q), ok) << text << " : " << q.toStdString();
        // Taken literally, these texts match hardly anything: in the second one, the item B is a
        // real code.
        EXPECT_LE(ok.size(), 1u) << text;
    }
}

// Repeats the comparison on an in-memory dataset, where the filter gives from and to values for
// SetRange in place of index scopes.
TEST(FiltrosTableRange, InMemoryDatasetRanges)
{
    db::TClientDataSet d;
    d.FieldDefs().Add("CODIGO", db::ftString, 9);
    d.FieldDefs().Add("NUM", db::ftFloat);
    d.CreateDataSet();
    for (const Rec& r : kRecs) {
        d.Append();
        d.FieldByName("CODIGO")->SetAsString(QString::fromLatin1(r.code));
        d.FieldByName("NUM")->SetAsFloat(r.num);
        d.Post();
    }
    // Records are told apart by their (unique) codes.
    auto walk = [&d](const std::function<bool()>& ok, std::set<QString>& inRange, std::set<QString>& accepted) {
        for (d.First(); !d.Eof(); d.Next()) {
            inRange.insert(d.FieldByName("CODIGO")->AsString());
        }
        d.CancelRange();
        for (d.First(); !d.Eof(); d.Next())
            if (ok())
                accepted.insert(d.FieldByName("CODIGO")->AsString());
    };
    // SetRange compares on the current index fields, so the index is chosen before any range is
    // set.
    d.SetIndexFieldNames("CODIGO");
    for (const char* text : {"A1", "B ..", ".. B7", "A2 .. C1", "-5 .. A1", "Z .."}) {
        TFiltros_String f(9);
        f.SetTexto(text);
        QStringList from, to;
        ASSERT_TRUE(f.AddToTableRange(from, to, true)) << text;
        d.SetRange({from[0]}, {to[0]});
        std::set<QString> inRange, accepted;
        walk([&] { return f.ValorOk(d.FieldByName("CODIGO")->AsString()); }, inRange, accepted);
        EXPECT_EQ(inRange, accepted) << text;
    }
    d.SetIndexFieldNames("NUM");
    for (const char* text : {"2.5", "1 .. 10", "3 ..", "0 .. 2.5"}) {
        TFiltros_Double f(10, 2);
        f.SetTexto(text);
        QStringList from, to;
        ASSERT_TRUE(f.AddToTableRange(from, to, true)) << text;
        // Numeric bounds come padded to 10 places, as for an index key; they are trimmed because
        // here they are matched against a number field.
        d.SetRange({from[0].trimmed()}, {to[0].trimmed()});
        std::set<QString> inRange, accepted;
        walk([&] { return f.ValorOk(d.FieldByName("NUM")->AsFloat()); }, inRange, accepted);
        EXPECT_EQ(inRange, accepted) << text;
    }
}

} // namespace
