// Writing SIx-encrypted tables.
#include "XbaseTestSupport.h"
#include "platform/base/Exceptions.h"
#include "platform/xbase/SixCipher.h"
#include "platform/xbase/Table.h"

#include <gtest/gtest.h>

using namespace xbase;
using namespace xbase_test;

// Every record is read with the password, put into edit and posted with no field changed. Bytes
// that come back different would mean that enciphering does not exactly undo deciphering, or that
// posting disturbs something else in the record.
TEST(EncryptedTable, EditWithoutChangeRewritesIdenticalBytes)
{
    QTemporaryDir dir;
    copyTable("clientes_enc", dir.path());
    const QString p = dir.path() + "/CLIENTES.DBF";
    const QByteArray before = ReadFile(p);
    {
        Table t;
        t.open(p, { true, false, "pintuver" });
        for (t.first(); !t.eof(); t.next()) {
            t.edit();
            t.post();
        }
    }
    // The comparison starts at offset 4, past the version byte and the three date bytes.
    const QByteArray after = ReadFile(p);
    // Only the header's date bytes may change.
    EXPECT_EQ(before.mid(4), after.mid(4));
}

TEST(EncryptedTable, CreatedTablesEncipherRecordsButNotMemos)
{
    QTemporaryDir dir;
    const QString p = dir.path() + "/E.DBF";
    // The uncut value goes to create, open and tableKey alike, so all of them must shorten it the
    // same way.
    const QByteArray pw = "clave-de-prueba"; // cut to 8 bytes
    Table::create(p, { { "NOMBRE", 'C', 20, 0 }, { "NOTAS", 'M', 10, 0 } }, { pw, 32 });
    {
        Table t;
        t.open(p, { false, false, pw });
        EXPECT_TRUE(t.isEncrypted());
        for (const char* name : { "Secreto uno", "Secreto dos" }) {
            t.append();
            t.setString("NOMBRE", name);
            t.setMemo(1, "nota en claro");
            t.post();
        }
        t.go(2);
        t.deleteRecord();
    }
    const QByteArray dbf = ReadFile(p);
    EXPECT_EQ(quint8(dbf[0]), 0xE6);
    EXPECT_FALSE(dbf.contains("Secreto"));
    // The header has 32 fixed bytes, 32 for each of the two fields and 2 closing bytes, 98 in all.
    // A record is 1 flag byte plus 20 plus 10, so 31.
    const int hl = 32 * 3 + 2, rl = 31;
    // The flag byte stays readable outside the cipher: E for a live record, D for a deleted one.
    EXPECT_EQ(dbf[hl], 'E');
    EXPECT_EQ(dbf[hl + rl], 'D');
    // Deciphering skips the flag and covers the other 30 bytes; including the flag would shift the
    // text against the key. mid returns a separate array, so dbf keeps the stored bytes.
    QByteArray body = dbf.mid(hl + 1, rl - 1);
    SixCipher::decipher(SixCipher::tableKey(pw), body.data(), body.size());
    EXPECT_TRUE(body.startsWith("Secreto uno"));
    EXPECT_TRUE(ReadFile(dir.path() + "/E.SMT").contains("nota en claro"));

    Table t;
    t.open(p, { false, false, pw });
    t.go(1);
    EXPECT_EQ(t.getString("NOMBRE").trimmed(), QString("Secreto uno"));
    EXPECT_EQ(t.getMemo(1), QString("nota en claro"));
    t.go(2);
    EXPECT_TRUE(t.deleted());
    t.recall();
    t.close();
    // Recalling the second record must restore the E flag. The table is closed first, so that the
    // file is read after the engine has finished with it.
    EXPECT_EQ(ReadFile(p)[hl + rl], 'E');

    // Without the password: ciphertext is shown and nothing may be written.
    t.open(p, { false, false, {} });
    t.go(1);
    EXPECT_NE(t.getString("NOMBRE").trimmed(), QString("Secreto uno"));
    EXPECT_THROW(t.edit(), talvex::EMessageAbort);
    EXPECT_THROW(t.append(), talvex::EMessageAbort);
}

// The version byte depends on both the password and the memo field: with a password it is 0x06
// here and 0xE6 above, where there is a memo field, and without either it is 0x03. No memo file is
// created when no field needs one.
TEST(EncryptedTable, PlainTableWithoutMemoIsVersion06)
{
    QTemporaryDir dir;
    const QString p = dir.path() + "/P.DBF";
    Table::create(p, { { "A", 'C', 3, 0 } }, { "pintuver", 32 });
    EXPECT_EQ(quint8(ReadFile(p)[0]), 0x06);
    EXPECT_FALSE(QFile::exists(dir.path() + "/P.SMT"));
    Table::create(dir.path() + "/Q.DBF", { { "A", 'C', 3, 0 } });
    EXPECT_EQ(quint8(ReadFile(dir.path() + "/Q.DBF")[0]), 0x03);
}
