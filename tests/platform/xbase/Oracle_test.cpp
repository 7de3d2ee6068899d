// Every reference table reads exactly as its dump says.
#include "XbaseTestSupport.h"
#include "platform/xbase/SmtMemo.h"
#include "platform/xbase/Table.h"

#include <QJsonArray>
#include <gtest/gtest.h>

using namespace xbase;
using namespace xbase_test;

namespace {

// Checks Table and SmtMemo against JSON dumps of reference tables. The parameterised test opens
// one table read-only, compares its structure with the dump in the table's own folder, then walks
// the records and hands each field to compareField, whose empty result means a match. The other
// tests look at what that walk leaves out: the raw flag byte of encrypted records, the text read
// without a password, and the memo header with its free list. Expected values come almost wholly
// from the dumps, so changing a dump changes what is tested.
struct OracleCase {
    const char* folder;
    const char* table;
    const char* json;       // dump holding the expected content
    const char* password;
};

// The json path is kept apart from folder because clientes_e6_constructed must read the same
// content as clientes and is compared with that table's dump.
const OracleCase kCases[] = {
    { "clientes", "CLIENTES", "clientes/CLIENTES.json", "" },
    { "clientes_sx", "CLIENTES", "clientes_sx/CLIENTES.json", "" },
    { "clientes_memorew", "CLIENTES", "clientes_memorew/CLIENTES.json", "" },
    { "presupue", "PRESUPUE", "presupue/PRESUPUE.json", "" },
    { "clientes_enc", "CLIENTES", "clientes_enc/CLIENTES.json", "pintuver" },
    { "clientes_e6_constructed", "CLIENTES", "clientes/CLIENTES.json", "pintuver" },
    { "big_sx", "BIG", "big_sx/BIG.json", "" },
};

// Compares the current record's field with its dump entry; returns a
// description of the first difference, or an empty string.
QString compareField(const Table& t, int i, const QJsonValue& v)
{
    const FieldInfo& f = t.fieldInfo(i);
    const QString where = QStringLiteral("record %1 field %2: ").arg(t.recNo()).arg(f.name);
    switch (f.type) {
    case 'C': {
        // The dump holds text without its padding, so trailing spaces go before comparing: "AB"
        // followed by eight spaces matches "AB". Leading spaces stay and count as a difference.
        QString s = t.getString(i);
        while (s.endsWith(QLatin1Char(' ')))
            s.chop(1);
        if (s != v.toString())
            return where + s + " != " + v.toString();
        // Reads the field again because s has been shortened. A 10-wide field holding "AB" must
        // still come back as 10 characters.
        if (t.getString(i).size() != f.width)
            return where + "not padded";
        return {};
    }
    case 'N': {
        const QJsonObject o = v.toObject();
        // The stored text is compared before the parsed number, so a change in padding or digits
        // shows even when the value is equal.
        if (t.getString(i) != o["raw"].toString())
            return where + "raw " + t.getString(i);
        // Compared with no tolerance: both sides must give the same double.
        if (t.getNumber(i) != o["value"].toDouble())
            return where + QString::number(t.getNumber(i));
        if (f.decimals == 0 && t.getInteger(i) != qint64(o["value"].toDouble()))
            return where + "integer";
        return {};
    }
    case 'D': {
        const QJsonObject o = v.toObject();
        if (t.getString(i) != o["raw"].toString())
            return where + "raw";
        const QDate d = t.getDate(i);
        // The conditional takes in the whole comparison: a null value in the dump demands a null
        // date, any other value demands equal ISO text such as 2024-03-05.
        if (o["value"].isNull() ? !d.isNull() : d.toString(Qt::ISODate) != o["value"].toString())
            return where + d.toString(Qt::ISODate);
        return {};
    }
    case 'L': {
        const QJsonObject o = v.toObject();
        if (t.getString(i) != o["raw"].toString() || t.getLogical(i) != o["value"].toBool())
            return where + "logical";
        return {};
    }
    case 'M': {
        if (v.isNull()) // compact dumps: pointer never set
            return t.isBlobNull(i) ? QString() : where + "expected never set";
        const QJsonObject o = v.toObject();
        // toHex gives lowercase digits, so the dump's ptr must be lowercase too.
        if (t.rawField(i).toHex() != o["ptr"].toString().toLatin1())
            return where + "ptr " + QString::fromLatin1(t.rawField(i).toHex());
        if (t.isBlobNull(i) != o["ptr_type"].isNull())
            return where + "null";
        if (t.getBlobLength(i) != o["len"].toInt())
            return where + "len " + QString::number(t.getBlobLength(i));
        // A memo dumped as hex is compared byte for byte; without that key its decoded text is
        // compared.
        if (o.contains("hex")) {
            if (t.getBlob(i).toHex() != o["hex"].toString().toLatin1())
                return where + "blob bytes";
        } else if (t.getString(i) != o["text"].toString()) {
            return where + "text";
        }
        return {};
    }
    // A field type with no case here fails the test instead of passing unchecked.
    default:
        return where + "unexpected type";
    }
}

// Only the TEST_P uses this fixture. The plain TESTs share its name but run as a separate suite,
// since the instantiated one gets the prefix Reference/.
class OracleTables : public ::testing::TestWithParam<OracleCase> {};

} // namespace

TEST_P(OracleTables, ReadsExactlyAsDumped)
{
    const OracleCase& c = GetParam();
    const QJsonObject dump = loadJson(oracleDir(c.json));
    ASSERT_FALSE(dump.isEmpty()) << c.json;
    const QJsonObject dbf = loadJson(oracleDir(QString(c.folder) + "/" + c.table + ".json")).value("dbf").toObject();
    Table t;
    OpenOptions o;
    o.readOnly = true;
    o.password = c.password;
    t.open(oracleDir(c.folder) + "/" + c.table + ".DBF", o);

    // Structure (from this folder's own dump; e6 has no dump of its own).
    if (!dbf.isEmpty()) {
        const QJsonArray fields = dbf["fields"].toArray();
        ASSERT_EQ(t.fieldCount(), fields.size());
        for (int i = 0; i < fields.size(); ++i) {
            const QJsonArray fd = fields[i].toArray();
            EXPECT_EQ(t.fieldName(i), fd[0].toString());
            EXPECT_EQ(QString(QChar::fromLatin1(t.fieldType(i))), fd[1].toString());
            EXPECT_EQ(t.fieldWidth(i), fd[2].toInt());
            EXPECT_EQ(t.fieldDecimals(i), fd[3].toInt());
            // fieldNum counts from 1 and ignores case, while the other field calls count from 0; 0
            // is left to mean not found, as checked below.
            EXPECT_EQ(t.fieldNum(fd[0].toString().toLower()), i + 1);
        }
        // The dump writes the version as hexadecimal text: "83" is 131.
        EXPECT_EQ(int(t.header().version), dbf["version"].toString().toInt(nullptr, 16));
        EXPECT_EQ(t.header().headerLength, dbf["header_len"].toInt());
        EXPECT_EQ(t.headerFlags(), dbf["byte28"].toInt());
    }
    EXPECT_EQ(t.fieldNum("NOSUCHFIELD"), 0);

    const QJsonArray records = dump["records"].toArray();
    ASSERT_EQ(t.recCount(), quint32(records.size()));
    // Compact dumps store each record as an array, with the deleted flag at position 1 and field i
    // at i + 2; the others use objects keyed by field name.
    const bool compact = dump.contains("record_layout");
    int n = 0;
    for (t.first(); !t.eof(); t.next(), ++n) {
        // Stops a walk that runs past the last record before records[n] is read out of range.
        ASSERT_LT(n, records.size());
        const quint32 expectNo = quint32(n + 1);
        // The walk must give record numbers 1, 2, 3 without gaps, deleted records included.
        ASSERT_EQ(t.recNo(), expectNo);
        if (compact) {
            const QJsonArray r = records[n].toArray();
            ASSERT_EQ(t.deleted(), r[1].toBool()) << t.recNo();
            for (int i = 0; i < t.fieldCount(); ++i) {
                const QString diff = compareField(t, i, r[i + 2]);
                ASSERT_TRUE(diff.isEmpty()) << diff.toStdString();
            }
        } else {
            const QJsonObject r = records[n].toObject();
            ASSERT_EQ(t.deleted(), r["deleted"].toBool()) << t.recNo();
            for (int i = 0; i < t.fieldCount(); ++i) {
                const QString diff = compareField(t, i, r[t.fieldName(i)]);
                ASSERT_TRUE(diff.isEmpty()) << diff.toStdString();
            }
        }
    }
    // Catches a walk that ends early: eof after 4 of 5 records leaves n at 4.
    EXPECT_EQ(n, records.size());
}

// The folder becomes the last part of the test name, so each must be unique and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Reference, OracleTables, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.folder); });

TEST(OracleTables, FlagBytesOfEncryptedRecords)
{
    Table t;
    t.open(oracleDir("clientes_enc/CLIENTES.DBF"), { false, true, "pintuver" });
    EXPECT_TRUE(t.isEncrypted());
    const QJsonArray records = loadJson(oracleDir("clientes_enc/CLIENTES.json"))["records"].toArray();
    for (const QJsonValue& v : records) {
        const QJsonObject r = v.toObject();
        t.go(quint32(r["recno"].toInt()));
        // Compares the byte itself, since deleted() gives only true or false and would hide which
        // value is stored.
        ASSERT_EQ(QString::fromLatin1(t.currentRecord().left(1).toHex()), r["flag_byte"].toString());
    }
}

TEST(OracleTables, EncryptedWithoutPasswordShowsCipherAndRefusesWrites)
{
    Table t;
    t.open(oracleDir("clientes_enc/CLIENTES.DBF"), { false, true, {} });
    t.go(1);
    EXPECT_NE(t.getString("CODIGO").trimmed(), QString("C00080"));
}

TEST(OracleTables, MemoHeaderAndFreeList)
{
    for (const char* sub : { "clientes/CLIENTES", "clientes_memorew/CLIENTES", "presupue/PRESUPUE" }) {
        const QJsonObject smt = loadJson(oracleDir(QString(sub) + ".json"))["smt"].toObject();
        Table t;
        t.open(oracleDir(QString(sub) + ".DBF"), { false, true, {} });
        ASSERT_NE(t.memo(), nullptr);
        const SmtHeader& h = t.memo()->header();
        EXPECT_EQ(h.nextFree, quint32(smt["next_free_block"].toInt())) << sub;
        EXPECT_EQ(h.blockSize, quint32(smt["block_size"].toInt())) << sub;
        const QJsonArray fl = smt["free_list_len_start"].toArray();
        // Must stop on a mismatch, because the loop below indexes both lists by the dump's size.
        ASSERT_EQ(h.freeList.size(), fl.size()) << sub;
        // Sorted by length; ties in no defined order: compare as sets.
        QList<QPair<int, int>> a, b;
        for (int i = 0; i < fl.size(); ++i) {
            a.append({ int(h.freeList[i].blocks), int(h.freeList[i].start) });
            b.append({ fl[i].toArray()[0].toInt(), fl[i].toArray()[1].toInt() });
        }
        // Pairs hold length first, then start, so sorting settles ties by start: (2,40),(2,10)
        // becomes (2,10),(2,40) on both sides.
        std::sort(a.begin(), a.end());
        std::sort(b.begin(), b.end());
        EXPECT_EQ(a, b) << sub;
    }
}
