/*
 * Asks the blob helpers about fields of an in-memory dataset, then of an engine table on disk. The
 * answer follows the field's current type, which SetBlobType can change after opening, and whether
 * its dataset is open. Null, missing or unsuitable input must give false without an exception, and
 * asking must leave record and state alone.
 */
#include "foundation/tablas/GeneralTable.h"

#include "platform/db/ApolloTable.h"
#include "platform/db/ClientDataSet.h"
#include "platform/db/Field.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace GeneralTable;
using namespace db;

namespace {

class BlobTests : public ::testing::Test {
protected:
    void SetUp() override
    {
        t.FieldDefs().Add("CODIGO", ftString, 10);
        t.FieldDefs().Add("NOTAS", ftMemo);
        t.FieldDefs().Add("DIBUJO", ftBlob);
        t.CreateDataSet();
        t.Append();
        t.FieldByName("CODIGO")->SetAsString("A");
        t.Post();
    }
    void setDibujo(const QByteArray& bytes)
    {
        t.Edit();
        t.FieldByName("DIBUJO")->SetAsBytes(bytes);
        t.Post();
    }
    TClientDataSet t{"Perfiles"};
};

} // namespace

TEST_F(BlobTests, ByteBlobWithAndWithoutData)
{
    TField* f = t.FieldByName("DIBUJO");
    EXPECT_TRUE(TablaCampo_EsBlob(f));
    EXPECT_FALSE(TablaCampo_EsBlobConDatos(f));   // empty blob
    EXPECT_TRUE(Tabla_CampoEsBlob(&t, "DIBUJO"));
    // The field pointer taken earlier sees the new content, so it need not be fetched again after
    // an edit.
    setDibujo("\x01\x02");
    EXPECT_TRUE(TablaCampo_EsBlobConDatos(f));
}

TEST_F(BlobTests, MemoIsNotAByteBlobUntilItsBlobTypeChanges)
{
    t.Edit();
    t.FieldByName("NOTAS")->SetAsString("texto");
    t.Post();
    TField* memo = t.FieldByName("NOTAS");
    EXPECT_FALSE(TablaCampo_EsBlob(memo));
    EXPECT_FALSE(TablaCampo_EsBlobConDatos(memo));
    EXPECT_FALSE(Tabla_CampoEsBlob(&t, "NOTAS"));
    // The text was already there while the answers were false: only the type set on the field
    // object turns them to true.
    memo->SetBlobType(ftBlob);
    EXPECT_TRUE(TablaCampo_EsBlob(memo));
    EXPECT_TRUE(TablaCampo_EsBlobConDatos(memo));
    EXPECT_TRUE(Tabla_CampoEsBlob(&t, "NOTAS"));
}

TEST_F(BlobTests, ClosedDatasetGivesFalseWithoutRaising)
{
    // Data goes in first, so the false answers after Close come from the closed dataset and not
    // from an empty blob.
    setDibujo("xyz");
    TField* f = t.FieldByName("DIBUJO");
    t.Close();
    EXPECT_FALSE(TablaCampo_EsBlob(f));
    EXPECT_FALSE(TablaCampo_EsBlobConDatos(f));
    EXPECT_FALSE(Tabla_CampoEsBlob(&t, "DIBUJO"));
}

TEST_F(BlobTests, MissingNullAndOtherFieldsGiveFalse)
{
    // The last name shows that the match covers the whole text: a real name with more behind it is
    // no field.
    const struct {
        const db::TDataSet* table;
        const char* name;
    } cases[] = {{&t, "NOEXISTE"}, {&t, "CODIGO"}, {nullptr, "DIBUJO"}, {&t, ""}, {&t, "DIBUJO    ?"}};
    for (const auto& c : cases)
        EXPECT_FALSE(Tabla_CampoEsBlob(c.table, c.name)) << c.name;
    EXPECT_FALSE(TablaCampo_EsBlob(nullptr));
    EXPECT_FALSE(TablaCampo_EsBlobConDatos(nullptr));
    EXPECT_FALSE(TablaCampo_EsBlob(t.FieldByName("CODIGO")));
}

TEST_F(BlobTests, TestsNeitherMoveNorChangeTheDataset)
{
    t.Append();
    t.FieldByName("CODIGO")->SetAsString("B");
    t.Post();
    // Back to the first of two records, so a helper that moved on would leave the table on B.
    t.First();
    TablaCampo_EsBlobConDatos(t.FieldByName("DIBUJO"));
    Tabla_CampoEsBlob(&t, "DIBUJO");
    EXPECT_EQ(t.FieldByName("CODIGO")->AsString(), "A");
    EXPECT_EQ(t.State(), dsBrowse);
}

TEST(BlobTestsOnEngineTables, MemoFieldsFailAndBinaryFieldsPassOnceOpenedAsBlobs)
{
    QTemporaryDir dir;
    TApolloTable creator;
    creator.CreateNew(dir.filePath("PERFILES.DBF"), ttSXNSX, 3);
    creator.CreateField("CODIGO", 'C', 10, 0);
    creator.CreateField("NOTAS", 'M', 10, 0);
    creator.CreateField("DIBUJO", 'B', 10, 0);
    ASSERT_TRUE(creator.CreateExec());
    TApolloTable t("Perfiles");
    t.SetDatabaseName(dir.path());
    t.SetTableName("PERFILES");
    t.Open();
    // A declared binary field is a memo in the file until opened as a blob.
    EXPECT_FALSE(Tabla_CampoEsBlob(&t, "DIBUJO"));
    t.FieldByName("DIBUJO")->SetBlobType(ftBlob);
    t.Append();
    // The length is given because the first byte is zero; read as a C string the value would be
    // empty and hold no data.
    t.FieldByName("DIBUJO")->SetAsBytes(QByteArray("\x00\x10", 2));
    t.FieldByName("NOTAS")->SetAsString("texto");
    t.Post();
    EXPECT_TRUE(Tabla_CampoEsBlob(&t, "DIBUJO"));
    EXPECT_TRUE(TablaCampo_EsBlobConDatos(t.FieldByName("DIBUJO")));
    EXPECT_FALSE(TablaCampo_EsBlob(t.FieldByName("NOTAS")));
    EXPECT_FALSE(TablaCampo_EsBlobConDatos(t.FieldByName("NOTAS")));
    TField* dibujo = t.FieldByName("DIBUJO");
    t.Close();
    EXPECT_FALSE(TablaCampo_EsBlob(dibujo));
}
