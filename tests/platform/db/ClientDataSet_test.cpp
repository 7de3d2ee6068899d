#include "TestMessages.h"
#include "DataSetContract.h"

#include "platform/base/Exceptions.h"
#include "platform/base/TextCollation.h"
#include "platform/db/ClientDataSet.h"
#include "platform/db/DataSetTableModel.h"
#include "platform/db/DataSource.h"
#include "platform/db/Field.h"

#include <QDateTime>

#include <cmath>

using namespace db;

namespace {

void defineContract(TClientDataSet& d)
{
    d.FieldDefs().Add("CODIGO", ftString, 10);
    d.FieldDefs().Add("NOMBRE", ftString, 30);
    d.FieldDefs().Add("CANTIDAD", ftInteger);
    d.FieldDefs().Add("PRECIO", ftFloat);
    d.FieldDefs().Add("FECHA", ftDate);
    d.FieldDefs().Add("ACTIVO", ftBoolean);
    d.FieldDefs().Add("NOTAS", ftMemo);
    d.FieldDefs().Add("DATOS", ftBlob);
}

std::unique_ptr<TDataSet> makeMemory(const QString&)
{
    auto d = std::make_unique<TClientDataSet>("Memoria");
    defineContract(*d);
    d->CreateDataSet();
    return d;
}

std::unique_ptr<TDataSet> makeMemTable(const QString&)
{
    auto d = std::make_unique<TFDMemTable>("MemTable");
    defineContract(*d);
    d->CreateDataSet();
    return d;
}

using talvex_test::MessageOf;

// A client dataset of (DOC String, LIN Integer, ART String) rows.
class ClientDataSetTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        cds.FieldDefs().Add("DOC", ftString, 10);
        cds.FieldDefs().Add("LIN", ftInteger);
        cds.FieldDefs().Add("ART", ftString, 10);
        cds.CreateDataSet();
    }
    void add(const QString& doc, int lin, const QString& art)
    {
        cds.Append();
        cds.FieldByName("DOC")->SetAsString(doc);
        cds.FieldByName("LIN")->SetAsInteger(lin);
        cds.FieldByName("ART")->SetAsString(art);
        cds.Post();
    }
    void addSample()
    {
        add("B", 2, "b2");
        add("A", 2, "a2");
        add("B", 1, "b1");
        add("A", 1, "a1");
        add("C", 1, "c1");
    }
    QStringList arts()
    {
        QStringList out;
        cds.First();
        while (!cds.Eof()) {
            out << cds.FieldByName("ART")->AsString();
            cds.Next();
        }
        return out;
    }
    TClientDataSet cds{"Lineas"};
};

} // namespace

INSTANTIATE_TEST_SUITE_P(Memory, DataSetContract,
                         ::testing::Values(DataSetKind{"ClientDataSet", makeMemory, nullptr},
                                           DataSetKind{"MemTable", makeMemTable, nullptr}),
                         DataSetKindName());

TEST(FieldDefsTest, RefusesDefinitionsThatCannotMakeAField)
{
    TFieldDefs defs;
    defs.Add("A", ftString, 5);
    EXPECT_FALSE(MessageOf([&] { defs.Add("a", ftInteger); }).isEmpty());
    EXPECT_FALSE(MessageOf([&] { defs.Add(" ", ftInteger); }).isEmpty());
    EXPECT_FALSE(MessageOf([&] { defs.Add("B", ftString, 0); }).isEmpty());
    EXPECT_FALSE(MessageOf([&] { defs.Add("C", ftUnknown); }).isEmpty());
    EXPECT_EQ(defs.Count(), 1);
}

TEST_F(ClientDataSetTest, IndexFieldNamesOrdersBySeveralFields)
{
    addSample();
    EXPECT_EQ(arts(), QStringList({"b2", "a2", "b1", "a1", "c1"}));
    cds.SetIndexFieldNames("DOC;LIN");
    EXPECT_EQ(arts(), QStringList({"a1", "a2", "b1", "b2", "c1"}));
    cds.SetIndexFieldNames("LIN;DOC");
    EXPECT_EQ(arts(), QStringList({"a1", "b1", "c1", "a2", "b2"}));
    EXPECT_EQ(cds.IndexFields(), QStringList({"LIN", "DOC"}));
}

TEST_F(ClientDataSetTest, ChangingTheOrderKeepsTheCurrentRecord)
{
    addSample();
    cds.First();
    cds.Next();   // a2
    cds.SetIndexFieldNames("DOC;LIN");
    EXPECT_EQ(cds.FieldByName("ART")->AsString(), "a2");
    EXPECT_EQ(cds.RecNo(), 2);
}

TEST_F(ClientDataSetTest, NewRecordsTakeTheirPlaceInTheOrder)
{
    cds.SetIndexFieldNames("DOC;LIN");
    addSample();
    add("A", 3, "a3");
    EXPECT_EQ(cds.FieldByName("ART")->AsString(), "a3");
    EXPECT_EQ(cds.RecNo(), 3);
    cds.Edit();
    cds.FieldByName("DOC")->SetAsString("D");
    cds.Post();
    EXPECT_EQ(arts(), QStringList({"a1", "a2", "b1", "b2", "c1", "a3"}));
}

TEST_F(ClientDataSetTest, UnknownIndexFieldIsRefusedAndTheOrderStays)
{
    addSample();
    cds.SetIndexFieldNames("DOC");
    EXPECT_TRUE(MessageOf([&] { cds.SetIndexFieldNames("DOC;NADA"); }).contains("NADA"));
    EXPECT_EQ(cds.IndexFieldNames(), "DOC");
    EXPECT_EQ(arts().first(), "a2");
}

TEST_F(ClientDataSetTest, NamedIndexesCanBeSelected)
{
    addSample();
    cds.AddIndex("PorLinea", "LIN;ART");
    cds.SetIndexName("PORLINEA");
    EXPECT_EQ(arts(), QStringList({"a1", "b1", "c1", "a2", "b2"}));
    EXPECT_FALSE(MessageOf([&] { cds.SetIndexName("OTRO"); }).isEmpty());
    cds.SetIndexName("");
    EXPECT_EQ(arts().first(), "b2");
}

TEST_F(ClientDataSetTest, RangesLimitTheRecords)
{
    addSample();
    cds.SetIndexFieldNames("DOC;LIN");
    struct Case {
        QVariantList start, end;
        bool startExcl, endExcl;
        QStringList expected;
    };
    const Case cases[] = {
        {{"B"}, {"B"}, false, false, {"b1", "b2"}},                // start = end, one field
        {{"A", 2}, {"A", 2}, false, false, {"a2"}},                // both fields
        {{"A", 2}, {"B", 1}, false, false, {"a2", "b1"}},          // start/end kind
        {{"A"}, {"C"}, true, false, {"b1", "b2", "c1"}},           // exclusive start
        {{"A"}, {"C"}, false, true, {"a1", "a2", "b1", "b2"}},     // exclusive end
        {{"Z"}, {"Z"}, false, false, {}},
        {{"B", "2"}, {"C"}, false, false, {"b2", "c1"}},           // text converts to the field's type
    };
    for (const Case& c : cases) {
        cds.SetRange(c.start, c.end, c.startExcl, c.endExcl);
        EXPECT_TRUE(cds.HasRange());
        EXPECT_EQ(arts(), c.expected);
        EXPECT_EQ(cds.RecordCount(), c.expected.size());
    }
    EXPECT_EQ(cds.RangeStart(), QVariantList({"B", qint64(2)}));
    cds.CancelRange();
    EXPECT_FALSE(cds.HasRange());
    EXPECT_EQ(cds.RecordCount(), 5);
}

TEST_F(ClientDataSetTest, RangeWithoutAnOrderIsRefused)
{
    addSample();
    EXPECT_FALSE(MessageOf([&] { cds.SetRange({"A"}, {"A"}); }).isEmpty());
    EXPECT_FALSE(cds.HasRange());
}

TEST_F(ClientDataSetTest, FindNearestLandsOnTheFirstKeyNotBelow)
{
    add("AB", 1, "ab1");
    add("AC", 5, "ac5");
    add("AC", 9, "ac9");
    add("BA", 1, "ba1");
    cds.SetIndexFieldNames("DOC;LIN");
    struct Case {
        QVariantList key;
        const char* art;
    };
    const Case cases[] = {
        {{"AC", "6"}, "ac9"}, {{"AC"}, "ac5"}, {{"A"}, "ab1"}, {{"B"}, "ba1"}, {{"ZZ"}, "ba1"}, {{"AC", 9}, "ac9"},
    };
    for (const Case& c : cases) {
        cds.FindNearest(c.key);
        EXPECT_EQ(cds.FieldByName("ART")->AsString(), c.art);
    }
    EXPECT_TRUE(cds.FindKey({"AC", 9}));
    EXPECT_FALSE(cds.FindKey({"AC", 7}));
    EXPECT_EQ(cds.FieldByName("ART")->AsString(), "ac9");   // a failed FindKey does not move
}

TEST_F(ClientDataSetTest, MasterDetailShowsTheMastersRecords)
{
    addSample();
    cds.SetIndexFieldNames("DOC;LIN");
    TClientDataSet master("Cabecera");
    master.FieldDefs().Add("NUMERO", ftString, 10);
    master.CreateDataSet();
    for (const char* n : {"A", "B", "X"}) {
        master.Append();
        master.FieldByName("NUMERO")->SetAsString(n);
        master.Post();
    }
    TDataSource src(&master);
    cds.SetMasterFields("NUMERO");
    cds.SetMasterSource(&src);
    master.First();
    EXPECT_EQ(arts(), QStringList({"a1", "a2"}));
    master.Next();
    EXPECT_EQ(arts(), QStringList({"b1", "b2"}));
    master.Next();
    EXPECT_TRUE(cds.IsEmpty());
    // A new detail record takes the master's key.
    cds.Append();
    EXPECT_EQ(cds.FieldByName("DOC")->AsString(), "X");
    cds.FieldByName("LIN")->SetAsInteger(1);
    cds.Post();
    EXPECT_EQ(arts(), QStringList({""}));
    cds.SetMasterSource(nullptr);
    EXPECT_EQ(cds.RecordCount(), 6);
}

// The detail's rows of each master are found in its whole ordered view,
// which follows every change: an edited key, a deleted row, a new row, the
// order and a range.
TEST_F(ClientDataSetTest, MasterDetailFollowsChangesToTheDetailsRows)
{
    addSample();
    cds.SetIndexFieldNames("DOC;LIN");
    TClientDataSet master("Cabecera");
    master.FieldDefs().Add("NUMERO", ftString, 10);
    master.CreateDataSet();
    for (const char* n : {"A", "B", "C"}) {
        master.Append();
        master.FieldByName("NUMERO")->SetAsString(n);
        master.Post();
    }
    TDataSource src(&master);
    cds.SetMasterFields("NUMERO");
    cds.SetMasterSource(&src);
    const auto en = [&](const char* numero) {
        for (master.First(); master.FieldByName("NUMERO")->AsString() != numero; master.Next())
            ;
    };
    const auto de = [&](const char* numero) {
        en(numero);
        return arts();
    };
    EXPECT_EQ(de("A"), QStringList({"a1", "a2"}));
    EXPECT_EQ(de("C"), QStringList({"c1"}));
    // c1 moves to document A, in its place by line.
    cds.First();
    cds.Edit();
    cds.FieldByName("DOC")->SetAsString("A");
    cds.FieldByName("LIN")->SetAsInteger(0);
    cds.Post();
    EXPECT_EQ(de("A"), QStringList({"c1", "a1", "a2"}));
    EXPECT_TRUE(de("C").isEmpty());
    // a1 deleted; a row added to B.
    en("A");
    cds.First();
    cds.Next();
    cds.Delete();
    EXPECT_EQ(arts(), QStringList({"c1", "a2"}));
    en("B");
    cds.Append();
    cds.FieldByName("LIN")->SetAsInteger(0);
    cds.FieldByName("ART")->SetAsString("b0");
    cds.Post();
    EXPECT_EQ(de("B"), QStringList({"b0", "b1", "b2"}));
    EXPECT_EQ(de("A"), QStringList({"c1", "a2"}));
    // By document and article: the lines in that order.
    cds.SetIndexFieldNames("DOC;ART");
    EXPECT_EQ(de("B"), QStringList({"b0", "b1", "b2"}));
    EXPECT_EQ(de("A"), QStringList({"a2", "c1"}));
    cds.SetRange({"A", "b"}, {"A", "z"});
    EXPECT_EQ(de("A"), QStringList({"c1"}));
    cds.CancelRange();
    EXPECT_EQ(de("A"), QStringList({"a2", "c1"}));
}

TEST_F(ClientDataSetTest, EmptyCloseAndOpen)
{
    addSample();
    cds.Close();
    cds.Open();
    EXPECT_EQ(cds.RecordCount(), 5);   // rows stay while the layout is the same
    cds.EmptyDataSet();
    EXPECT_TRUE(cds.IsEmpty());
    add("A", 1, "x");
    cds.CreateDataSet();
    EXPECT_EQ(cds.RecordCount(), 0);
}

TEST_F(ClientDataSetTest, FieldsSurviveCloseAndOpenWithTheirEvents)
{
    TField* f = cds.FieldByName("ART");
    int changes = 0;
    f->SetOnChange([&](TField*) { ++changes; });
    cds.Close();
    cds.Open();
    EXPECT_EQ(cds.FieldByName("ART"), f);
    add("A", 1, "x");
    EXPECT_EQ(changes, 1);
}

TEST_F(ClientDataSetTest, InsertPutsTheRecordBeforeTheCurrentOne)
{
    add("A", 1, "first");
    add("A", 3, "third");
    cds.First();
    cds.Next();
    cds.Insert();
    cds.FieldByName("ART")->SetAsString("second");
    cds.Post();
    EXPECT_EQ(arts(), QStringList({"first", "second", "third"}));
}

TEST_F(ClientDataSetTest, SmallIntegerTypesKeepTheirRange)
{
    TClientDataSet d;
    d.FieldDefs().Add("W", ftWord);
    d.FieldDefs().Add("S", ftSmallint);
    d.CreateDataSet();
    d.Append();
    EXPECT_FALSE(MessageOf([&] { d.FieldByName("W")->SetAsInteger(-1); }).isEmpty());
    EXPECT_FALSE(MessageOf([&] { d.FieldByName("S")->SetAsInteger(40000); }).isEmpty());
    d.FieldByName("W")->SetAsInteger(65535);
    d.FieldByName("S")->SetAsInteger(-32768);
    EXPECT_EQ(d.FieldByName("W")->AsInteger(), 65535);
}

TEST_F(ClientDataSetTest, TableModelFollowsOrderAndRange)
{
    addSample();
    TDataSource src(&cds);
    TDataSetTableModel model(&src);
    model.SetColumns({"ART"});
    auto column = [&] {
        QStringList out;
        for (int r = 0; r < model.rowCount(); ++r)
            out << model.data(model.index(r, 0)).toString();
        return out;
    };
    cds.SetIndexFieldNames("DOC;LIN");
    EXPECT_EQ(column(), QStringList({"a1", "a2", "b1", "b2", "c1"}));
    cds.SetRange({"B"}, {"B"});
    EXPECT_EQ(column(), QStringList({"b1", "b2"}));
    cds.CancelRange();
    EXPECT_EQ(model.rowCount(), 5);
    cds.Last();
    cds.Delete();
    EXPECT_EQ(column(), QStringList({"a1", "a2", "b1", "b2"}));
}

TEST_F(ClientDataSetTest, MasterDetailBySeveralFieldsOfTheSameNames)
{
    addSample();
    TClientDataSet master("Claves");
    master.FieldDefs().Add("DOC", ftString, 10);
    master.FieldDefs().Add("LIN", ftInteger);
    master.CreateDataSet();
    master.Append();
    master.FieldByName("DOC")->SetAsString("B");
    master.FieldByName("LIN")->SetAsInteger(2);
    master.Post();
    TDataSource src(&master);
    cds.SetMasterSource(&src);
    cds.SetMasterFields("DOC;LIN");
    EXPECT_EQ(arts(), QStringList({"b2"}));
    master.Edit();
    master.FieldByName("LIN")->SetAsInteger(1);
    master.Post();
    EXPECT_EQ(arts(), QStringList({"b1"}));
    TDataSource own(&cds);
    EXPECT_FALSE(MessageOf([&] { cds.SetMasterSource(&own); }).isEmpty());   // its own master
}

TEST_F(ClientDataSetTest, LargeOrderedSetsKeepTheirOrderThroughEditsAndDeletes)
{
    // Thousands of rows: the ordered view spans many blocks.
    cds.SetIndexFieldNames("DOC;LIN");
    const int rows = 6000;
    for (int i = 0; i < rows; ++i)
        add(QString::number((i * 7919) % 97), i, QString::number(i));
    EXPECT_EQ(cds.RecordCount(), rows);
    auto keyAt = [this] {
        return std::make_pair(cds.FieldByName("DOC")->AsString(), cds.FieldByName("LIN")->AsInteger());
    };
    // Walks the set: keys strictly rising, record numbers counting; returns the count.
    auto expectOrdered = [&] {
        cds.First();
        auto prev = keyAt();
        int n = 1;
        for (cds.Next(); !cds.Eof(); cds.Next(), ++n) {
            const auto cur = keyAt();
            if (!(prev < cur) || cds.RecNo() != n + 1) {
                ADD_FAILURE() << "out of order at " << n;
                break;
            }
            prev = cur;
        }
        return n;
    };
    EXPECT_EQ(expectOrdered(), rows);

    // An edit moves the row to its new place and the cursor with it.
    cds.First();
    cds.MoveBy(2500);
    const QString art = cds.FieldByName("ART")->AsString();
    cds.Edit();
    cds.FieldByName("DOC")->SetAsString("0");
    cds.FieldByName("LIN")->SetAsInteger(-1);
    cds.Post();
    EXPECT_EQ(cds.RecNo(), 1);
    EXPECT_EQ(cds.FieldByName("ART")->AsString(), art);

    // Deletes from the front empty whole blocks.
    cds.First();
    for (int i = 0; i < 1500; ++i)
        cds.Delete();
    EXPECT_EQ(cds.RecordCount(), rows - 1500);
    EXPECT_EQ(expectOrdered(), rows - 1500);
    ASSERT_TRUE(cds.FindKey({"96", 158}));
    EXPECT_EQ(cds.FieldByName("ART")->AsString(), "158");
    EXPECT_FALSE(cds.FindKey({"96", 159}));
}

TEST_F(ClientDataSetTest, EqualKeysKeepArrivalOrderThroughEditsAndDeletes)
{
    // Three keys over thousands of rows: runs of equal keys span many view
    // nodes.  Edits move rows to the end of their new key's run, deletes
    // empty nodes; the order must stay a stable sort by key of the posts.
    cds.SetIndexFieldNames("DOC");
    std::vector<std::pair<QString, int>> model;   // key, row tag, in view order after a stable sort
    int tag = 0;
    auto post = [&](const QString& key) {
        add(key, tag, QString::number(tag));
        model.emplace_back(key, tag++);
    };
    auto expectModel = [&] {
        std::vector<std::pair<QString, int>> expected = model;
        std::stable_sort(expected.begin(), expected.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        ASSERT_EQ(cds.RecordCount(), int(expected.size()));
        cds.First();
        for (const auto& [key, t] : expected) {
            ASSERT_FALSE(cds.Eof());
            ASSERT_EQ(cds.FieldByName("DOC")->AsString(), key);
            ASSERT_EQ(cds.FieldByName("LIN")->AsInteger(), t);
            cds.Next();
        }
        EXPECT_TRUE(cds.Eof());
    };
    for (int i = 0; i < 3000; ++i)
        post(i < 1000 ? "M" : QStringList{"A", "M", "Z"}[i % 3]);
    expectModel();

    // Edits: rows from every part of the runs change key; each goes after
    // its new equals, so it moves to the end of the model.
    for (int i = 0; i < 300; ++i) {
        const int at = (i * 997) % cds.RecordCount();
        cds.First();
        cds.MoveBy(at);
        const int t = cds.FieldByName("LIN")->AsInteger();
        const QString key = QStringList{"A", "M", "Z"}[i % 3];
        cds.Edit();
        cds.FieldByName("DOC")->SetAsString(key);
        cds.Post();
        EXPECT_EQ(cds.FieldByName("LIN")->AsInteger(), t);   // the cursor follows the row
        const auto it = std::find_if(model.begin(), model.end(), [t](const auto& m) { return m.second == t; });
        model.erase(it);
        model.emplace_back(key, t);
    }
    expectModel();

    // Deletes of whole stretches, then posts into the gaps.
    cds.First();
    cds.MoveBy(500);
    for (int i = 0; i < 700; ++i) {
        const int t = cds.FieldByName("LIN")->AsInteger();
        model.erase(std::find_if(model.begin(), model.end(), [t](const auto& m) { return m.second == t; }));
        cds.Delete();
    }
    for (int i = 0; i < 400; ++i)
        post(QStringList{"M", "A"}[i % 2]);
    expectModel();
}

TEST_F(ClientDataSetTest, NaturalOrderSurvivesInsertsAndDeletesAndReordering)
{
    // Without an order the rows keep where they were put; after an order is
    // set and cleared the same natural order comes back.  Deleted rows'
    // places are reused by later posts without disturbing that order.
    QStringList model;
    for (int i = 0; i < 40; ++i) {
        add("D", 40 - i, QString("r%1").arg(i));
        model << QString("r%1").arg(i);
    }
    for (int i = 0; i < 10; ++i) {   // inserts before rows spread over the set
        cds.First();
        cds.MoveBy(i * 4);
        const int at = cds.RecNo() - 1;
        cds.Insert();
        cds.FieldByName("ART")->SetAsString(QString("i%1").arg(i));
        cds.FieldByName("LIN")->SetAsInteger(100 + i);
        cds.Post();
        model.insert(at, QString("i%1").arg(i));
    }
    EXPECT_EQ(arts(), model);
    for (int i = 0; i < 12; ++i) {   // deletes at the front, middle and end
        cds.First();
        cds.MoveBy((i * 7) % cds.RecordCount());
        model.removeAt(cds.RecNo() - 1);
        cds.Delete();
    }
    EXPECT_EQ(arts(), model);
    add("D", 0, "new");
    model << "new";
    cds.SetIndexFieldNames("LIN");
    EXPECT_EQ(arts().first(), "new");
    cds.SetIndexFieldNames("");
    EXPECT_EQ(arts(), model);
    cds.EmptyDataSet();
    EXPECT_EQ(cds.RecordCount(), 0);
    add("D", 1, "again");
    EXPECT_EQ(arts(), QStringList({"again"}));
}

TEST_F(ClientDataSetTest, SearchesAgreeWithAWalkWhereKeyPrefixesTie)
{
    // Texts sharing their first four units, texts cut short, nulls and
    // negative numbers: a search compares key prefixes first and must land
    // where a walk comparing whole values lands.
    const QVariant null;
    const QVariantList docs = {null, "", "ABC", "ABCD", "ABCDE", "ABCDEF", "ABCDEG", "ABCE", "abcd", "ABCDE",
                               "ABCDEFGHIJ", "ABCDEFGHIK", "abcdefghij", QString::fromUtf8("ÁBCDEFGHIJ")};
    const QVariantList lins = {null, qint64(-5), qint64(0), qint64(7)};
    int n = 0;
    for (const QVariant& doc : docs)
        for (const QVariant& lin : lins) {
            cds.Append();
            if (!doc.isNull())
                cds.FieldByName("DOC")->SetAsString(doc.toString());
            if (!lin.isNull())
                cds.FieldByName("LIN")->SetAsInteger(int(lin.toLongLong()));
            cds.FieldByName("ART")->SetAsString(QString::number(n++));
            cds.Post();
        }
    cds.SetIndexFieldNames("DOC;LIN");
    auto cmp = [](const QVariant& a, const QVariant& b) {
        const bool an = a.isNull(), bn = b.isNull();
        if (an || bn)
            return an == bn ? 0 : (an ? -1 : 1);
        if (a.typeId() == QMetaType::QString)
            return talvex::CompareCollated(a.toString(), b.toString());
        return a.toLongLong() < b.toLongLong() ? -1 : (a.toLongLong() > b.toLongLong() ? 1 : 0);
    };
    // The walk: the first record not below the key, and whether it equals it.
    auto walk = [&](const QVariantList& key, bool& equal) {
        QString last;
        for (cds.First(); !cds.Eof(); cds.Next()) {
            const QVariantList row = {cds.FieldByName("DOC")->AsVariant(), cds.FieldByName("LIN")->AsVariant()};
            int c = 0;
            for (int i = 0; i < key.size() && c == 0; ++i)
                c = cmp(row[i], key[i]);
            last = cds.FieldByName("ART")->AsString();
            if (c >= 0) {
                equal = c == 0;
                return last;
            }
        }
        equal = false;
        return last;
    };
    for (const QVariant& doc : docs + QVariantList{"ABCDD", "ABCDEFG", "ABCD\u0001", "B"})
        for (const QVariant& lin : lins + QVariantList{qint64(-6), qint64(3), qint64(8)})
            for (const QVariantList& key : {QVariantList{doc}, QVariantList{doc, lin}}) {
                bool equal = false;
                const QString expected = walk(key, equal);
                cds.FindNearest(key);
                EXPECT_EQ(cds.FieldByName("ART")->AsString(), expected)
                    << key.first().toString().toStdString() << " / " << key.last().toString().toStdString();
                cds.First();
                EXPECT_EQ(cds.FindKey(key), equal);
                if (equal) {
                    EXPECT_EQ(cds.FieldByName("ART")->AsString(), expected);
                }
            }
}

// Fields are found by their trimmed name in any case: the same field as a
// plain case-insensitive scan over the trimmed name finds, for names of
// other lengths, prefixes, accents and blanks around them, signs that are
// letters' codes but for their case bit (@ and `), and letters beyond ASCII
// that fold to ASCII ones (the Kelvin sign, the long s).
TEST(FindFieldTest, FindsWhatACaseInsensitiveScanOfTheTrimmedNameFinds)
{
    TClientDataSet d("Nombres");
    for (const char* n : {"COD", "CODIGO", "Año", "ÑANDÚ", "X", "IMPORTE_N", "IMPORTE", "A@1", "K_S"})
        d.FieldDefs().Add(QString::fromUtf8(n), ftString, 10);
    d.AddCalculatedField("TOTAL", ftFloat);
    d.CreateDataSet();
    const auto scan = [&](const QString& name) -> TField* {
        for (int i = 0; i < d.FieldCount(); ++i)
            if (d.Fields(i)->FieldName().compare(name.trimmed(), Qt::CaseInsensitive) == 0)
                return d.Fields(i);
        return nullptr;
    };
    const char* const names[] = {"COD",      "cod",      "codigo", " CODIGO", "CODIGO\t", "CODIG",    "CODIGOS",
                                 "AÑO",      "año",      "ANO",    "ñandú",   "ÑANDU",    "x",        " x ",
                                 "importe",  "IMPORTE_", "Total",  "TOTALES", "",         " ",        "\t\n",
                                 "CO DIGO",  "IMPORTE_n", "a@1",   "A`1",     "a`1",      "k_s",      "\u212A_S",
                                 "K_\u017F", "K\u017FS"};
    int found = 0;
    for (const char* n : names) {
        const QString name = QString::fromUtf8(n);
        SCOPED_TRACE(n);
        TField* expected = scan(name);
        found += expected ? 1 : 0;
        EXPECT_EQ(d.FindField(name), expected);
        if (expected) {
            EXPECT_EQ(d.FieldByName(name), expected);
        } else {
            EXPECT_THROW(d.FieldByName(name), talvex::Exception);
        }
    }
    // The table holds both kinds of case.
    EXPECT_EQ(found, 17);
    EXPECT_EQ(d.FindField(QStringLiteral(" total ")), d.FieldByName(QStringLiteral("TOTAL")));
    EXPECT_EQ(d.FindField(QStringLiteral("año"))->FieldName(), QString::fromUtf8("Año"));
}

// An order set on rows that arrived in it, nearly in it or against it reads
// them as a stable sort of their arrival does: equal keys in arrival order.
TEST_F(ClientDataSetTest, OrderOfRowsThatArriveInItOrNearlyIsTheStableSortOfTheirArrival)
{
    struct Row {
        const char* doc;
        int lin;
    };
    const std::vector<std::vector<Row>> arrivals = {
        {{"A", 1}, {"A", 2}, {"B", 1}, {"C", 1}},                  // in order
        {{"A", 1}, {"A", 1}, {"A", 1}, {"B", 0}, {"B", 0}},        // in order, with equal keys
        {{"A", 1}, {"A", 2}, {"B", 1}, {"C", 1}, {"A", 3}},        // in order but the last
        {{"B", 1}, {"A", 2}, {"A", 2}, {"A", 1}},                  // against it, with equal keys
        {{"A", 2}, {"A", 1}, {"B", 1}},                            // the first two swapped
        {{"A", 1}},
        {},
    };
    for (const auto& rows : arrivals) {
        cds.EmptyDataSet();
        cds.SetIndexFieldNames(QString());
        std::vector<std::pair<Row, QString>> expected;
        for (const Row& r : rows) {
            const QString art = QStringLiteral("r%1").arg(expected.size());
            add(QLatin1String(r.doc), r.lin, art);
            expected.push_back({r, art});
        }
        std::stable_sort(expected.begin(), expected.end(), [](const auto& a, const auto& b) {
            const int c = qstrcmp(a.first.doc, b.first.doc);
            return c != 0 ? c < 0 : a.first.lin < b.first.lin;
        });
        QStringList want;
        for (const auto& e : expected)
            want << e.second;
        cds.SetIndexFieldNames("DOC;LIN");
        EXPECT_EQ(arts(), want) << want.join(u' ').toStdString();
    }
}

// Every value reads back as it was posted: its type, a null told apart from
// an empty text or bytes, Latin-1 and other texts (a NUL unit, surrogate
// pairs), long texts and blobs, a date-time in another time spec, a variant
// of any type; and stays so when other fields of the row are edited, when
// the row is edited back and when the dataset is closed and opened.
TEST(ClientDataSetValuesTest, ValuesReadBackAsTheyWerePosted)
{
    TClientDataSet d("Valores");
    d.FieldDefs().Add("TEXTO", ftString, 100000);
    d.FieldDefs().Add("ANCHO", ftWideString, 20);
    d.FieldDefs().Add("ENTERO", ftInteger);
    d.FieldDefs().Add("GRANDE", ftLargeint);
    d.FieldDefs().Add("PEQUE", ftSmallint);
    d.FieldDefs().Add("REAL", ftFloat);
    d.FieldDefs().Add("SINO", ftBoolean);
    d.FieldDefs().Add("FECHA", ftDate);
    d.FieldDefs().Add("HORA", ftTime);
    d.FieldDefs().Add("MOMENTO", ftDateTime);
    d.FieldDefs().Add("NOTAS", ftMemo);
    d.FieldDefs().Add("DATOS", ftBlob);
    d.FieldDefs().Add("OTRO", ftVariant);
    d.FieldDefs().Add("ULTIMO", ftString, 5);
    d.CreateDataSet();

    const QByteArray largos(5000, '\x7F');
    QByteArray ceros("a\0b\0\xFF", 5);
    const QString nul = QString(QChar(0)) + QStringLiteral("x");
    const QString surrogados = QStringLiteral("A\U0001F642z");
    const QDateTime utc(QDate(2026, 3, 10), QTime(9, 30, 15, 250), Qt::UTC);
    const QDateTime desfase(QDate(1999, 12, 31), QTime(23, 59), Qt::OffsetFromUTC, 3600);
    const QDateTime local(QDate(2024, 2, 29), QTime(0, 0));
    // Rows of (field, value); the fields not named stay null.
    using Row = std::vector<std::pair<const char*, QVariant>>;
    const std::vector<Row> rows = {
        {},
        {{"TEXTO", QString()}, {"ANCHO", QString()}, {"NOTAS", QByteArray()}, {"DATOS", QByteArray()}},
        {{"TEXTO", QString("")}, {"ANCHO", QString("")}, {"NOTAS", QByteArray("")}, {"DATOS", QByteArray("")}},
        {{"TEXTO", QString::fromUtf8("Año ñandú ÿ")}, {"ANCHO", QString::fromUtf8("€uro Ωmega")},
         {"ENTERO", qint64(-2147483647 - 1)}, {"GRANDE", qint64(9223372036854775807LL)}, {"PEQUE", qint64(-32768)},
         {"REAL", -0.0}, {"SINO", false}, {"FECHA", QDate(1, 1, 1)}, {"HORA", QTime(0, 0)}, {"MOMENTO", utc},
         {"NOTAS", QByteArray("notas")}, {"DATOS", ceros}, {"OTRO", QVariant(int(7))}, {"ULTIMO", QString("ú")}},
        {{"TEXTO", QString(70000, QChar(0x00E9))}, {"ANCHO", nul}, {"ENTERO", qint64(0)}, {"REAL", 1e308},
         {"SINO", true}, {"FECHA", QDate(9999, 12, 31)}, {"HORA", QTime(23, 59, 59, 999)}, {"MOMENTO", desfase},
         {"DATOS", largos}, {"OTRO", QVariant(QStringLiteral("texto"))}},
        {{"TEXTO", QString(70000, QChar(0x0100))}, {"ANCHO", surrogados}, {"REAL", std::nan("")},
         {"MOMENTO", local}, {"OTRO", QVariant(QDate(2020, 5, 6))}, {"ULTIMO", QString::fromUtf8("ĀĀ")}},
    };
    const auto check = [&](const Row& row, const char* where) {
        SCOPED_TRACE(where);
        for (int i = 0; i < d.FieldCount(); ++i) {
            const TField* f = d.Fields(i);
            QVariant want;
            for (const auto& [name, value] : row)
                if (f->FieldName() == QLatin1String(name))
                    want = value;
            // A memo's value is read as its text: its bytes are what it holds.
            QVariant got = f->AsVariant();
            if (got.isValid() && f->DataType() == ftMemo)
                got = f->AsBytes();
            SCOPED_TRACE(f->FieldName().toStdString());
            ASSERT_EQ(got.isValid(), want.isValid());
            if (!want.isValid())
                continue;
            ASSERT_EQ(got.metaType(), want.metaType());
            EXPECT_EQ(got.isNull(), want.isNull());
            if (want.typeId() == QMetaType::Double && std::isnan(want.toDouble())) {
                EXPECT_TRUE(std::isnan(got.toDouble()));
                continue;
            }
            EXPECT_EQ(got, want);
            if (want.typeId() == QMetaType::QString) {
                EXPECT_EQ(got.toString().isNull(), want.toString().isNull());
            } else if (want.typeId() == QMetaType::QByteArray) {
                EXPECT_EQ(got.toByteArray().isNull(), want.toByteArray().isNull());
            } else if (want.typeId() == QMetaType::QDateTime) {
                EXPECT_EQ(got.toDateTime().timeSpec(), want.toDateTime().timeSpec());
                EXPECT_EQ(got.toDateTime().offsetFromUtc(), want.toDateTime().offsetFromUtc());
            } else if (want.typeId() == QMetaType::Double) {
                EXPECT_EQ(std::signbit(got.toDouble()), std::signbit(want.toDouble()));
            }
        }
    };
    for (const Row& row : rows) {
        d.Append();
        for (const auto& [name, value] : row)
            d.FieldByName(QLatin1String(name))->SetAsVariant(value);
        d.Post();
    }
    const auto checkAll = [&](const char* where) {
        d.First();
        for (const Row& row : rows) {
            check(row, where);
            d.Next();
        }
        EXPECT_TRUE(d.Eof());
    };
    checkAll("posted");
    // The size of a blob read without its bytes.
    d.First();
    for (int i = 0; i < 4; ++i)
        d.Next();
    EXPECT_EQ(d.FieldByName("DATOS")->BlobSize(), largos.size());
    d.Prior();
    EXPECT_EQ(d.FieldByName("DATOS")->BlobSize(), ceros.size());
    EXPECT_EQ(d.FieldByName("NOTAS")->BlobSize(), 5);

    // An edit of one field leaves the others as they were, in every row.
    for (d.First(); !d.Eof(); d.Next()) {
        d.Edit();
        d.FieldByName("ULTIMO")->SetAsVariant(d.FieldByName("ULTIMO")->AsVariant());
        d.Post();
    }
    checkAll("after editing another field");
    d.Close();
    d.Open();
    checkAll("closed and opened");
}

// A value of the variant field orders by the dataset's comparison as any
// other, and texts of every kind (Latin-1 only, other units among the
// first eight or after them) order by code unit, as QString::compare does,
// also after edits move them: through the ordered view, a search and a range.
TEST(ClientDataSetValuesTest, TextsOfEveryKindOrderByTheSpanishCollation)
{
    TClientDataSet d("Textos");
    d.FieldDefs().Add("TEXTO", ftString, 40);
    d.FieldDefs().Add("N", ftInteger);
    d.CreateDataSet();
    const QStringList texts = {QString(),
                               "",
                               "A",
                               QString::fromUtf8("Ábaco"),
                               QString::fromUtf8("ábaco"),
                               "ABCDEFGH",
                               "ABCDEFGHI",
                               QString::fromUtf8("ABCDEFGHĀ"),
                               QString::fromUtf8("ABCDEFGHÿ"),
                               QString::fromUtf8("ABCDEFGH€"),
                               QString::fromUtf8("Ω"),
                               QString::fromUtf8("€"),
                               QString::fromUtf8("ÿ"),
                               QString::fromUtf8("Aÿ"),
                               QString::fromUtf8("AĀ"),
                               QString(QChar(0)),
                               QStringLiteral("\U0001F642"),
                               QString::fromUtf8("\uFFFF"),
                               "zz",
                               QString::fromUtf8("Zócalo"),
                               "acero lacado",
                               QString::fromUtf8("Ángulo de unión"),
                               QString::fromUtf8("Ñandú"),
                               "escuadra",
                               "ab" + QString(QChar(0x00AD))};
    // Each text twice, in an order of its own.
    QList<std::pair<QString, int>> arrival;
    for (int k = 0; k < 2; ++k)
        for (int i = 0; i < texts.size(); ++i)
            arrival.append({texts[(i * 7 + k * 3) % texts.size()], k * 100 + i});
    for (const auto& [text, n] : arrival) {
        d.Append();
        if (!text.isNull())
            d.FieldByName("TEXTO")->SetAsString(text);
        d.FieldByName("N")->SetAsInteger(n);
        d.Post();
    }
    const auto expected = [&] {
        QList<std::pair<QString, int>> sorted = arrival;
        std::stable_sort(sorted.begin(), sorted.end(), [](const auto& a, const auto& b) {
            if (a.first.isNull() || b.first.isNull())
                return a.first.isNull() && !b.first.isNull();
            return talvex::CompareCollated(a.first, b.first) < 0;
        });
        QList<int> out;
        for (const auto& p : sorted)
            out << p.second;
        return out;
    };
    const auto walk = [&] {
        QList<int> out;
        for (d.First(); !d.Eof(); d.Next())
            out << d.FieldByName("N")->AsInteger();
        return out;
    };
    d.SetIndexFieldNames("TEXTO");
    EXPECT_EQ(walk(), expected());
    // Edits move rows to their place, each after its equals.
    for (int i = 0; i < arrival.size(); i += 5) {
        ASSERT_TRUE(d.FindKey({arrival[i].first.isNull() ? QVariant() : QVariant(arrival[i].first)}));
        while (d.FieldByName("N")->AsInteger() != arrival[i].second)
            d.Next();
        const QString moved = texts[(i * 3) % texts.size()];
        d.Edit();
        d.FieldByName("TEXTO")->SetAsVariant(moved.isNull() ? QVariant() : QVariant(moved));
        d.Post();
        arrival.removeAt(i);
        arrival.append({moved, d.FieldByName("N")->AsInteger()});
    }
    EXPECT_EQ(walk(), expected());
    for (const QString& t : texts) {
        SCOPED_TRACE(t.toStdString());
        const QVariant key = t.isNull() ? QVariant() : QVariant(t);
        int count = 0;
        for (const auto& p : arrival)
            count += p.first.isNull() == t.isNull() && p.first == t ? 1 : 0;
        ASSERT_EQ(d.FindKey({key}), count > 0);
        if (count > 0) {
            EXPECT_EQ(d.FieldByName("TEXTO")->AsVariant(), key);
        }
        d.SetRange({key}, {key});
        EXPECT_EQ(d.RecordCount(), count);
        d.CancelRange();
    }
}

// Names and codes as a listing orders them (the series ZZ of a catalogue):
// in alphabetical order, accents and "ñ" in their places, small letters and
// capitals together.
TEST(ClientDataSetValuesTest, ListingsOrderedByNameAreInAlphabeticalOrder)
{
    TClientDataSet d("Perfiles");
    d.FieldDefs().Add("SERIE", ftString, 10);
    d.FieldDefs().Add("NOMBRE", ftString, 40);
    d.CreateDataSet();
    for (const char* n : {"Zócalo", "acero lacado", "Ángulo", "Ñandú", "escuadra", "Ángulo de unión", "Marco"}) {
        d.Append();
        d.FieldByName("SERIE")->SetAsString("ZZ");
        d.FieldByName("NOMBRE")->SetAsString(QString::fromUtf8(n));
        d.Post();
    }
    d.SetIndexFieldNames("SERIE;NOMBRE");
    QStringList nombres;
    for (d.First(); !d.Eof(); d.Next())
        nombres << d.FieldByName("NOMBRE")->AsString();
    EXPECT_EQ(nombres, (QStringList{"acero lacado", QString::fromUtf8("Ángulo"), QString::fromUtf8("Ángulo de unión"),
                                    "escuadra", "Marco", QString::fromUtf8("Ñandú"), QString::fromUtf8("Zócalo")}));
    // Each is found by its own name, and only by it.
    for (const QString& n : nombres)
        EXPECT_TRUE(d.FindKey({QStringLiteral("ZZ"), n})) << n.toStdString();
    EXPECT_FALSE(d.FindKey({QStringLiteral("ZZ"), QStringLiteral("angulo")}));
    d.FindNearest({QStringLiteral("ZZ"), QStringLiteral("f")});
    EXPECT_EQ(d.FieldByName("NOMBRE")->AsString(), QStringLiteral("Marco"));
}
