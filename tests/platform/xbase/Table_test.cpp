// Creating, writing and navigating tables.
#include "XbaseTestSupport.h"
#include "platform/base/Exceptions.h"
#include "platform/base/ProgramLog.h"
#include "platform/xbase/NsxIndex.h"
#include "platform/xbase/SmtMemo.h"
#include "platform/xbase/Table.h"

#include <gtest/gtest.h>

#include <iomanip>

#include <fcntl.h>
#include <sys/stat.h>

using namespace xbase;
using namespace xbase_test;

namespace {

const QVector<FieldDef> kFields = {
    { "CODIGO", 'C', 9, 0 },  { "NOMBRE", 'C', 40, 0 }, { "NOTAS", 'M', 0, 0 },  { "FECHA", 'D', 0, 0 },
    { "IMPORTE", 'N', 11, 3 }, { "ACTIVO", 'L', 0, 0 }, { "FOTO", 'B', 0, 0 },   { "VERSION", 'N', 2, 0 },
};

class TableTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    Environment env;
    QString path() const { return dir.path() + "/T.DBF"; }
    void createDefault(const CreateOptions& o = {}) { Table::create(path(), kFields, o); }
    void open(Table& t, bool exclusive = true, const QByteArray& pw = {})
    {
        t.setEnvironment(&env);
        t.open(path(), { exclusive, false, pw });
    }
};

class LogLines : public talvex::LogSink {
public:
    void write(const QString& line) override { lines << line; }
    QStringList lines;
};

} // namespace

TEST_F(TableTest, CreateNormalisesFieldsAndWritesStandardHeader)
{
    createDefault();
    Table t;
    open(t);
    ASSERT_EQ(t.fieldCount(), 8);
    const struct { const char* name; char type; int width; int dec; } expect[] = {
        { "CODIGO", 'C', 9, 0 }, { "NOMBRE", 'C', 40, 0 }, { "NOTAS", 'M', 10, 0 }, { "FECHA", 'D', 8, 0 },
        { "IMPORTE", 'N', 11, 3 }, { "ACTIVO", 'L', 1, 0 }, { "FOTO", 'M', 10, 0 }, { "VERSION", 'N', 2, 0 },
    };
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(t.fieldName(i), expect[i].name);
        EXPECT_EQ(t.fieldType(i), expect[i].type);
        EXPECT_EQ(t.fieldWidth(i), expect[i].width);
        EXPECT_EQ(t.fieldDecimals(i), expect[i].dec);
    }
    EXPECT_EQ(t.fieldNum("importe"), 5);
    EXPECT_EQ(t.fieldNum("NADA"), 0);
    EXPECT_EQ(t.recCount(), 0u);
    EXPECT_TRUE(t.eof());
    EXPECT_TRUE(t.bof());
    t.close();

    const QByteArray dbf = ReadFile(path());
    EXPECT_EQ(quint8(dbf[0]), 0xE5);
    const QDate today = QDate::currentDate(); // date of the last header write
    EXPECT_EQ(quint8(dbf[1]), today.year() - 1900);
    EXPECT_EQ(quint8(dbf[2]), today.month());
    EXPECT_EQ(quint8(dbf[3]), today.day());
    EXPECT_EQ(dbf.size(), 32 * 9 + 2 + 1);
    EXPECT_EQ(quint8(dbf[32 * 9]), 0x0D);
    EXPECT_EQ(quint8(dbf[32 * 9 + 1]), 0x00);
    EXPECT_EQ(quint8(dbf[dbf.size() - 1]), 0x1A);
    const QByteArray smt = ReadFile(dir.path() + "/T.SMT");
    ASSERT_EQ(smt.size(), 512);
    EXPECT_EQ(smt.mid(8, 10), QByteArray("SIxMemo\0\0\0", 10));
    EXPECT_EQ(quint8(smt[0]), 16); // first data block for 32-byte blocks
    EXPECT_EQ(quint8(smt[4]), 32);
}

TEST_F(TableTest, CreateRefusesInvalidDefinitionsAndExistingFile)
{
    const QVector<QVector<FieldDef>> bad = {
        {},
        { { "", 'C', 5, 0 } },
        { { "A", 'C', 0, 0 } },
        { { "A", 'N', 5, 4 } },
        { { "A", 'X', 5, 0 } },
        { { "NOMBREMUYLARGO", 'C', 5, 0 } },
        { { "A", 'C', 5, 0 }, { "a", 'N', 5, 0 } },
    };
    for (const auto& defs : bad) {
        EXPECT_THROW(Table::create(path(), defs), talvex::EParamError);
        EXPECT_FALSE(QFile::exists(path()));
    }
    createDefault();
    EXPECT_THROW(createDefault(), talvex::EMessageAbort);
}

TEST_F(TableTest, TypedValuesRoundTrip)
{
    createDefault();
    QByteArray blob;
    for (int i = 0; i < 256; ++i)
        blob.append(char(i));
    blob += QByteArray(70, '\0') + QByteArray(1, '\x1a');
    {
        Table t;
        open(t);
        t.append();
        t.setString("CODIGO", "Ñu-€1");
        t.setString("NOMBRE", QString::fromUtf8("José-María Núñez Œ Š Ÿ ß"));
        t.setMemo(t.fieldIndex("NOTAS"), QString::fromUtf8("Línea 1\r\nLínea 2 €"));
        t.setDate("FECHA", QDate(2026, 2, 28));
        t.setNumber("IMPORTE", -999999.999);
        t.setLogical("ACTIVO", true);
        t.putBlob("FOTO", blob);
        t.setInteger("VERSION", 7);
        t.post();
        t.append();
        t.post(); // a blank record: every field never assigned
        EXPECT_EQ(t.recCount(), 2u);
    }
    Table t;
    open(t, false);
    t.go(1);
    EXPECT_EQ(t.getString("CODIGO"), QString::fromUtf8("Ñu-€1    "));
    EXPECT_EQ(t.getString("NOMBRE").trimmed(), QString::fromUtf8("José-María Núñez Œ Š Ÿ ß"));
    EXPECT_EQ(t.getMemo(t.fieldIndex("NOTAS")), QString::fromUtf8("Línea 1\r\nLínea 2 €"));
    EXPECT_EQ(t.getDate("FECHA"), QDate(2026, 2, 28));
    EXPECT_EQ(t.getString("IMPORTE"), QString("-999999.999"));
    EXPECT_DOUBLE_EQ(t.getNumber("IMPORTE"), -999999.999);
    EXPECT_TRUE(t.getLogical("ACTIVO"));
    EXPECT_EQ(t.getBlob("FOTO"), blob);
    EXPECT_EQ(t.getBlobLength("FOTO"), blob.size());
    EXPECT_EQ(t.getInteger("VERSION"), 7);
    EXPECT_EQ(t.getString("VERSION"), QString(" 7"));
    t.go(2);
    EXPECT_EQ(t.getString("CODIGO"), QString(9, ' '));
    EXPECT_TRUE(t.getDate("FECHA").isNull());
    EXPECT_EQ(t.getNumber("IMPORTE"), 0.0);
    EXPECT_FALSE(t.getLogical("ACTIVO"));
    EXPECT_TRUE(t.isBlobNull(t.fieldIndex("FOTO")));
    EXPECT_EQ(t.getBlobLength("FOTO"), 0);
    EXPECT_EQ(t.rawField(t.fieldIndex("NOTAS")), QByteArray(10, ' '));
}

TEST_F(TableTest, NumbersFormattedWithinWidthAndDecimals)
{
    createDefault();
    Table t;
    open(t);
    t.append();
    const int imp = t.fieldIndex("IMPORTE");
    const struct { double v; const char* raw; } ok[] = {
        { 0, "      0.000" }, { 1.5, "      1.500" }, { -0.0001, "      0.000" }, { 9999999.999, "9999999.999" },
        { -999999.999, "-999999.999" }, { 2.0005, "      2.001" }, { 12.3456789, "     12.346" },
    };
    for (const auto& c : ok) {
        t.setNumber(imp, c.v);
        EXPECT_EQ(t.rawField(imp), QByteArray(c.raw)) << c.v;
    }
    EXPECT_THROW(t.setNumber(imp, 10000000.0), talvex::EMessageAbort);
    EXPECT_THROW(t.setNumber(imp, -1000000.0), talvex::EMessageAbort);
    EXPECT_THROW(t.setInteger("VERSION", 100), talvex::EMessageAbort);
    EXPECT_THROW(t.setNumber(imp, std::nan("")), talvex::EMessageAbort);
    t.setInteger("VERSION", -9);
    EXPECT_EQ(t.rawField(t.fieldIndex("VERSION")), QByteArray("-9"));
    EXPECT_THROW(t.setString("NOMBRE", QString::fromUtf8("日本")), talvex::EMessageAbort);
    EXPECT_THROW(t.setString("NOEXISTE", "x"), talvex::EParamError);
    t.setString("CODIGO", "ABCDEFGHIJKLMNOP"); // cut to the width
    EXPECT_EQ(t.getString("CODIGO"), QString("ABCDEFGHI"));
}

// A value exactly halfway between two stored figures goes to the even one,
// as the program rounds every figure (a value shown as 0,12 is stored as
// 0,12); width, padding, the sign of zero and overflow stay as for any value.
// Before, ties went away from zero: 0.125 was stored as "0.13", 2.5 as "3".
TEST_F(TableTest, NumberTiesAreStoredRoundedToTheEvenFigure)
{
    Table::create(path(), { { "PRECIO", 'N', 8, 2 }, { "CANT", 'N', 5, 0 } }, {});
    Table t;
    open(t);
    t.append();
    const struct { const char* field; double v; const char* raw; double back; } cases[] = {
        { "PRECIO", 0.125, "    0.12", 0.12 },
        { "PRECIO", 0.375, "    0.38", 0.38 },
        { "PRECIO", -0.125, "   -0.12", -0.12 },
        { "PRECIO", 1234.125, " 1234.12", 1234.12 },
        { "PRECIO", -0.00390625, "    0.00", 0 },
        { "PRECIO", 2.675, "    2.67", 2.67 },   // 2.67499999… in binary: not a tie
        { "PRECIO", 1.005, "    1.00", 1 },      // 1.00499999…
        { "PRECIO", 0.0625, "    0.06", 0.06 },
        { "CANT", 2.5, "    2", 2 },
        { "CANT", 3.5, "    4", 4 },
        { "CANT", -2.5, "   -2", -2 },
        { "CANT", 0.5, "    0", 0 },
        { "CANT", -0.5, "    0", 0 },
        { "CANT", 99998.5, "99998", 99998 },
    };
    for (const auto& c : cases) {
        const int f = t.fieldIndex(c.field);
        t.setNumber(f, c.v);
        EXPECT_EQ(t.rawField(f), QByteArray(c.raw)) << c.field << " " << c.v;
        EXPECT_EQ(t.getNumber(f), c.back) << c.field << " " << c.v;
    }
    // A tie rounded up past the width, as any value past it, does not fit.
    EXPECT_THROW(t.setNumber(t.fieldIndex("CANT"), 99999.5), talvex::EMessageAbort);
    EXPECT_THROW(t.setNumber(t.fieldIndex("PRECIO"), 99999.999), talvex::EMessageAbort);
}

// A figure is stored as the value held rounds at the field's decimals (ties
// to even), written exactly. Before, the value times 10^decimals in extended
// precision could land on the half from the 5th decimal on (1.324295, held
// as 1.32429499999999999993, was stored 1.32430), and a figure with more
// digits than a double holds was rounded back to a double and printed again,
// ties away from zero (1e15 + 0.125, a tie held exactly, was stored .13).
TEST_F(TableTest, NumbersAreStoredAsTheValueHeldRoundsExactly)
{
    Table::create(path(), { { "GRANDE", 'N', 20, 2 }, { "CINCO", 'N', 10, 5 }, { "SEIS", 'N', 10, 6 },
                            { "SIETE", 'N', 12, 7 } }, {});
    Table t;
    open(t);
    t.append();
    const struct { const char* field; double v; const char* raw; } cases[] = {
        { "GRANDE", 1e15 + 0.125, " 1000000000000000.12" },
        { "GRANDE", 1e15 + 0.625, " 1000000000000000.62" },
        { "GRANDE", -1e15 - 0.625, "-1000000000000000.62" },
        { "GRANDE", 1e15 + 0.375, " 1000000000000000.38" },
        { "GRANDE", 1e15 + 0.875, " 1000000000000000.88" },
        { "GRANDE", 999999999999999.5, "  999999999999999.50" },
        { "GRANDE", 123456789012.345, "     123456789012.35" },  // held as ...345001220703125
        { "GRANDE", 2.675, "                2.67" },               // held as 2.67499999…
        { "CINCO", 1.324295, "   1.32429" },    // held as 1.32429499999999999993
        { "CINCO", -1.324295, "  -1.32429" },
        { "CINCO", 1.761795, "   1.76179" },
        { "CINCO", 0.000125, "   0.00013" },    // held as 0.00012500000000000000260
        { "CINCO", 0.015625, "   0.01562" },    // a tie held exactly
        { "SEIS", 1.0101715, "  1.010171" },    // held as 1.01017149999999999999
        { "SEIS", 1.2289215, "  1.228921" },
        { "SIETE", 1.00281555, "   1.0028155" },
    };
    for (const auto& c : cases) {
        const int f = t.fieldIndex(c.field);
        t.setNumber(f, c.v);
        EXPECT_EQ(t.rawField(f), QByteArray(c.raw)) << c.field << " " << std::setprecision(20) << c.v;
    }
}

TEST_F(TableTest, SettersNeedEditState)
{
    createDefault();
    Table t;
    open(t);
    t.append();
    t.post();
    EXPECT_THROW(t.setString("CODIGO", "x"), talvex::EMessageAbort);
    t.edit();
    t.setString("CODIGO", "x");
    t.cancel();
    EXPECT_EQ(t.getString("CODIGO").trimmed(), QString());
}

TEST_F(TableTest, WideTextFieldKeepsTheHighByteOfItsWidthInTheDecimals)
{
    Table::create(path(), { { "LARGO", 'C', 300, 0 }, { "N", 'N', 3, 0 } });
    const QByteArray dbf = ReadFile(path());
    EXPECT_EQ(quint8(dbf[32 + 16]), 300 & 0xFF);
    EXPECT_EQ(quint8(dbf[32 + 17]), 1);
    EXPECT_EQ(quint8(dbf[10]) | quint8(dbf[11]) << 8, 1 + 300 + 3);
    Table t;
    open(t);
    EXPECT_EQ(t.fieldWidth(0), 300);
    EXPECT_EQ(t.fieldDecimals(0), 0);
    t.append();
    t.setString(0, QString(299, QChar(u'é')) + "Z");
    t.setInteger(1, 42);
    t.post();
    t.close();
    open(t);
    t.go(1);
    EXPECT_EQ(t.getString(0), QString(299, QChar(u'é')) + "Z");
    EXPECT_EQ(t.getInteger(1), 42);
}

// A repair made at open is told to the program's log, once.
TEST_F(TableTest, ARepairAtOpenIsToldToTheProgramLog)
{
    createDefault();
    {
        Table t;
        open(t);
        for (int i = 0; i < 2; ++i) {
            t.append();
            t.setString("CODIGO", QString::number(i));
            t.post();
        }
        t.close();
    }
    {
        QFile f(path());
        ASSERT_TRUE(f.open(QIODevice::Append));
        f.write("PARCIAL"); // a record cut short by a crash
    }
    auto sink = std::make_shared<LogLines>();
    auto old = talvex::ProgramLog::setSink(sink);
    Table t;
    open(t, false);
    EXPECT_EQ(t.recCount(), 2u);
    t.close();
    open(t, false); // nothing left to repair: nothing told
    t.close();
    talvex::ProgramLog::setSink(old);
    EXPECT_EQ(sink->lines, QStringList{"Tabla reparada al abrirla: " + path() + " (fin del fichero tras 2 registros)"});
}

// Reads are system calls, each of which would check the file's access time:
// reading a table, its memos and its index leaves the three files' times.
TEST_F(TableTest, ReadsLeaveTheFilesAccessTimes)
{
    createDefault();
    {
        Table t;
        open(t);
        NsxIndex idx(t);
        for (int i = 0; i < 50; ++i) {
            t.append();
            t.setString(0, QStringLiteral("C%1").arg(i, 4, 10, QLatin1Char('0')));
            t.setMemo(t.fieldIndex("NOTAS"), QStringLiteral("nota %1").arg(i));
            t.post();
        }
        idx.indexTag("", "COD", "CODIGO", 0, false, "");
    }
    // Times well in the past, which a relatime mount brings forward at the
    // next read.
    const QStringList files = {path(), dir.path() + "/T.SMT", NsxIndex::structuralPath(path())};
    const timespec past[2] = {{1000000000, 0}, {1000000000, 0}};
    for (const QString& f : files)
        ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(f).constData(), past, 0), 0) << f.toStdString();
    for (const bool exclusive : {true, false}) {
        Table t;
        open(t, exclusive);
        NsxIndex idx(t);
        idx.setIndexName("COD");
        ASSERT_TRUE(idx.seek(QStringLiteral("C0017")));
        EXPECT_EQ(t.getMemo(t.fieldIndex("NOTAS")), QStringLiteral("nota 17"));
        int read = 0;
        for (t.first(); !t.eof(); t.next())
            read += !t.getMemo(t.fieldIndex("NOTAS")).isEmpty();
        EXPECT_EQ(read, 50);
    }
    for (const QString& f : files) {
        struct stat st {};
        ASSERT_EQ(::stat(QFile::encodeName(f).constData(), &st), 0);
        EXPECT_EQ(st.st_atim.tv_sec, past[0].tv_sec) << f.toStdString();
    }
}
