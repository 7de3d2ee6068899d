// Damaged and hostile files: clear errors naming the file, no crash, no
// out-of-bounds read, no write to a file that could not be read.
#include "XbaseTestSupport.h"
#include "platform/base/Exceptions.h"
#include "platform/xbase/DbfHeader.h"
#include "platform/xbase/SmtMemo.h"
#include "platform/xbase/Table.h"

#include <QRandomGenerator>
#include <gtest/gtest.h>

using namespace xbase;
using namespace xbase_test;

namespace {

// Stores the low 16 bits of v at offset at, low byte first: 93 becomes 5D 00. Writing through a
// non-const QByteArray detaches it first, so damaging a copy leaves the bytes it was copied from
// as they were.
void putLe16(QByteArray& b, int at, int v)
{
    b[at] = char(v & 0xFF);
    b[at + 1] = char((v >> 8) & 0xFF);
}

void putLe32(QByteArray& b, int at, quint32 v)
{
    for (int i = 0; i < 4; ++i)
        b[at + i] = char((v >> (8 * i)) & 0xFF);
}

// Each test gets a new fixture, so a fresh folder and undamaged bytes of the CLIENTES pair. Tests
// damage copies of dbf and smt and write those to the folder; the reference files are only read.
class BadInput : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QByteArray dbf = ReadFile(oracleDir("clientes/CLIENTES.DBF"));
    QByteArray smt = ReadFile(oracleDir("clientes/CLIENTES.SMT"));
    QString path() const { return dir.path() + "/CLIENTES.DBF"; }
    // Writes the pair, opens read-write, and returns the error text ("" when it opened).
    QString openError(const QByteArray& d, const QByteArray& s)
    {
        writeFile(path(), d);
        writeFile(dir.path() + "/CLIENTES.SMT", s);
        // The table lives inside the try block, so it is already destroyed when the handler
        // compares the files: a write made while closing would be caught as well as one made while
        // opening. On success the return destroys it too, and that close may rewrite the file,
        // which the stale count test relies on.
        try {
            Table t;
            t.open(path(), { true, false, {} });
            return {};
        } catch (const talvex::EMessageAbort& e) {
            EXPECT_EQ(ReadFile(path()), d) << "a file that could not be read was written";
            EXPECT_EQ(ReadFile(dir.path() + "/CLIENTES.SMT"), s);
            return e.message();
        }
    }
};

} // namespace

TEST_F(BadInput, DamagedHeadersGiveClearErrors)
{
    // One kind of damage: the function receives the table bytes first and the memo bytes second,
    // and expected is a piece of the message the open must give.
    struct Case {
        const char* what;
        std::function<void(QByteArray&, QByteArray&)> damage;
        const char* expected;
    };
    // Descriptor i starts at 32 + 32 * i, with the type at +11, the width at +16 and the decimals
    // at +17, so the decimals of IMPORTE (i = 5) are byte 209. Seven descriptors end at 256, where
    // the terminator stands; records of 92 bytes start at 258. In the memo header the free list
    // starts at 20 with 6 bytes an entry: 82 entries fill the 512 bytes exactly, and 83 cannot
    // fit.
    const Case cases[] = {
        { "empty file", [](QByteArray& d, QByteArray&) { d.clear(); }, "menos de 32 bytes" },
        { "cut in the descriptors", [](QByteArray& d, QByteArray&) { d.truncate(100); }, "mayor que el fichero" },
        { "unknown version", [](QByteArray& d, QByteArray&) { d[0] = char(0x42); }, "tipo de tabla desconocido" },
        { "header length too small", [](QByteArray& d, QByteArray&) { putLe16(d, 8, 40); }, "longitud de cabecera imposible" },
        { "no terminator", [](QByteArray& d, QByteArray&) { d[256] = 'X'; }, "descriptor" },
        { "C width 0", [](QByteArray& d, QByteArray&) { d[32 + 16] = 0; }, "ancho imposible en el campo 'CODIGO'" },
        { "N decimals too many", [](QByteArray& d, QByteArray&) { d[32 + 5 * 32 + 17] = 11; }, "ancho imposible en el campo 'IMPORTE'" },
        { "D width 9", [](QByteArray& d, QByteArray&) { d[32 + 4 * 32 + 16] = 9; }, "ancho imposible en el campo 'FECHA'" },
        { "M width 4", [](QByteArray& d, QByteArray&) { d[32 + 3 * 32 + 16] = 4; }, "ancho imposible en el campo 'NOTAS'" },
        { "unknown type", [](QByteArray& d, QByteArray&) { d[32 + 11] = 'Z'; }, "tipo de campo desconocido" },
        { "record length", [](QByteArray& d, QByteArray&) { putLe16(d, 10, 93); }, "longitud de registro" },
        { "empty name", [](QByteArray& d, QByteArray&) { d[32] = 0; }, "nombre del campo 1" },
        { "count beyond the data", [](QByteArray& d, QByteArray&) { d.truncate(258 + 92 * 200); }, "fichero truncado" },
        { "memo file missing", [](QByteArray&, QByteArray& s) { s = QByteArray(); }, "CLIENTES.SMT" },
        { "memo block size 0", [](QByteArray&, QByteArray& s) { putLe32(s, 4, 0); }, "tamaño de bloque imposible" },
        { "memo next free beyond the file", [](QByteArray&, QByteArray& s) { putLe32(s, 0, 999999); }, "fichero de memos dañado" },
        { "memo free list too long", [](QByteArray&, QByteArray& s) { putLe16(s, 18, 83); }, "lista de bloques libres" },
        { "memo free extent outside", [](QByteArray&, QByteArray& s) { putLe16(s, 18, 1); putLe16(s, 20, 5); putLe32(s, 22, 4300); }, "entrada 1" },
    };
    for (const Case& c : cases) {
        QByteArray d = dbf, s = smt;
        c.damage(d, s);
        // Empty memo bytes stand for a missing file. openError would create an empty one instead,
        // and the case before has left its own CLIENTES.SMT in the folder, so this branch removes
        // it and opens the table itself.
        if (s.isEmpty()) {
            writeFile(path(), d);
            QFile::remove(dir.path() + "/CLIENTES.SMT");
            Table t;
            try {
                t.open(path(), { true, false, {} });
                ADD_FAILURE() << c.what;
            } catch (const talvex::EMessageAbort& e) {
                EXPECT_TRUE(e.message().contains(c.expected)) << c.what << ": " << e.message().toStdString();
            }
            continue;
        }
        const QString err = openError(d, s);
        EXPECT_TRUE(err.contains(c.expected)) << c.what << ": " << err.toStdString();
        // The message must name the file as well as the fault; this matches either the DBF or the
        // SMT, whichever was damaged.
        EXPECT_TRUE(err.contains("CLIENTES")) << c.what << ": " << err.toStdString();
    }
}

TEST_F(BadInput, StaleHeaderCountAfterACrashIsNotDamage)
{
    QByteArray d = dbf;
    putLe32(d, 4, 250);           // header says 250, the file holds 300
    d.chop(1);                    // and the EOF byte is missing
    // The count has to come from the file size: 300 records of 92 bytes and 40 bytes over, which
    // is less than a record, so the division still gives 300.
    d.append(QByteArray(40, 'x')); // a partial record after the last one
    // This open is the exclusive one, and its table is closed before openError returns. The
    // read-only open below therefore finds a file already put right.
    EXPECT_EQ(openError(d, smt), QString());
    Table t;
    t.open(path(), { false, true, {} });
    EXPECT_EQ(t.recCount(), 300u);
    t.close();
    // Closing an exclusive table cut the partial record and fixed the header.
    EXPECT_EQ(ReadFile(path()).mid(8), dbf.mid(8));
    // 300 is 0x012C, stored low byte first. The explicit length 4 keeps the zero bytes, at which a
    // plain string literal would end.
    EXPECT_EQ(ReadFile(path()).mid(4, 4), QByteArray("\x2c\x01\0\0", 4));
}

TEST_F(BadInput, MemoPointersOutsideTheFileFailOnRead)
{
    writeFile(path(), dbf);
    writeFile(dir.path() + "/CLIENTES.SMT", smt.left(20000));
    Table t;
    // Outside any try block, so the open itself must succeed on the shortened memo file; the
    // damage may show only when a record's memo is read.
    t.open(path(), { false, true, {} });
    int failures = 0;
    // The loop goes on after a failure: one bad pointer must not stop the records after it from
    // being read.
    for (t.first(); !t.eof(); t.next()) {
        try {
            t.getBlob(3);
        } catch (const talvex::EMessageAbort& e) {
            ++failures;
            EXPECT_TRUE(e.message().contains("puntero de memo fuera del fichero")) << e.message().toStdString();
            EXPECT_TRUE(e.message().contains("CLIENTES.SMT"));
        }
    }
    EXPECT_GT(failures, 100);
    // A pointer into the header blocks is refused too.
    SmtPointer p = SmtPointer::text(10, 3);
    EXPECT_THROW(t.memo()->read(p), talvex::EMessageAbort);
    // The block moves out of the header blocks as the type changes, so that this refusal is not
    // just the previous one again.
    p.type = 77;
    p.block = 20;
    EXPECT_THROW(t.memo()->read(p), talvex::EMessageAbort);
}

TEST_F(BadInput, FuzzedHeadersAndMemoFiles)
{
    // The fixed seed repeats the same damage on every run, so a failing round can be reproduced
    // and the totals checked at the end do not drift.
    QRandomGenerator rng(20261213);
    int opened = 0, refused = 0, memoErrors = 0;
    for (int round = 0; round < 400; ++round) {
        QByteArray d = dbf, s = smt;
        // Each of the five modes gets 80 of the 400 rounds: table cut within or just after its
        // header, table header bytes changed, memo header bytes changed, random bytes as a table
        // (mode 3, the last branch), and memo pointers changed.
        const int mode = round % 5;
        if (mode == 0) {
            d.truncate(int(rng.bounded(300)));
        } else if (mode == 1) {
            // One to six writes; two may hit the same byte or store the value already there, so a
            // round can come out undamaged and open.
            for (int k = 0, n = 1 + int(rng.bounded(6)); k < n; ++k)
                d[int(rng.bounded(258))] = char(rng.bounded(256));
        } else if (mode == 2) {
            for (int k = 0, n = 1 + int(rng.bounded(6)); k < n; ++k)
                s[int(rng.bounded(512))] = char(rng.bounded(256));
            if (rng.bounded(2))
                s.truncate(int(rng.bounded(quint32(s.size()))));
        } else if (mode == 4) {
            // Random memo pointers: bytes of the NOTAS field (offset 62) of random records.
            for (int k = 0; k < 20; ++k)
                d[258 + 92 * int(rng.bounded(300)) + 62 + int(rng.bounded(10))] = char(rng.bounded(256));
        } else {
            d = QByteArray(int(rng.bounded(600)), '\0');
            for (char& c : d)
                c = char(rng.bounded(256));
            // A known version byte takes the random bytes past the version check to the checks
            // behind it. The length can be 0, hence the guard.
            if (d.size() > 0)
                d[0] = char(0xE5);
        }
        writeFile(path(), d);
        writeFile(dir.path() + "/CLIENTES.SMT", s);
        try {
            Table t;
            t.open(path(), { false, true, {} });
            ++opened;
            // Whatever opened must read without crashing.
            for (t.first(); !t.eof(); t.next()) {
                // Every getter is called on every field whatever its type. The try block is per
                // field, so a bad memo pointer skips only the remaining getters of that field and
                // counts once.
                for (int i = 0; i < t.fieldCount(); ++i) {
                    try {
                        t.getString(i);
                        t.getNumber(i);
                        t.getDate(i);
                        t.getBlobLength(i);
                    } catch (const talvex::EMessageAbort&) {
                        ++memoErrors;
                    }
                }
            }
        } catch (const talvex::EMessageAbort& e) {
            // An error thrown while moving between records also lands here, so a round can count
            // as both opened and refused.
            ++refused;
            EXPECT_FALSE(e.message().isEmpty());
        }
    }
    // No single mode can supply more than 80 rounds, so passing both this check and the next takes
    // more than one mode on each side.
    EXPECT_GT(refused, 100);
    EXPECT_GT(opened, 80);
    EXPECT_GT(memoErrors, 20); // damaged pointers are reported, not followed
}

TEST(BadInputParsers, HeaderParserNeverReadsPastItsInput)
{
    const QByteArray dbf = ReadFile(oracleDir("presupue/PRESUPUE.DBF")).left(258);
    QRandomGenerator rng(7);
    // Only the full 258 bytes may parse; a shorter piece that returns fails the check after the
    // call. The file size passed is n or more, so it is never smaller than the bytes given.
    for (int n = 0; n <= dbf.size(); ++n) {
        // A detached copy of exactly n bytes: ASan would catch reads past it.
        const QByteArray cut(dbf.constData(), n);
        try {
            DbfHeader::parse(cut, n + qint64(rng.bounded(100000)), "X.DBF");
            EXPECT_EQ(n, 258);
        } catch (const talvex::EMessageAbort& e) {
            EXPECT_TRUE(e.message().startsWith("X.DBF")) << e.message().toStdString();
        }
    }
    const QByteArray smt = ReadFile(oracleDir("presupue/PRESUPUE.SMT")).left(512);
    // The lengths run 0, 7, 14 up to 511, all short of a full header, so each must be refused with
    // a message that starts with the file name.
    for (int n = 0; n <= 512; n += 7) {
        const QByteArray cut(smt.constData(), n);
        try {
            SmtHeader::parse(cut, 335302, "X.SMT");
            EXPECT_EQ(n, 512);
        } catch (const talvex::EMessageAbort& e) {
            EXPECT_TRUE(e.message().startsWith("X.SMT"));
        }
    }
}
