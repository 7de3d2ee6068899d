// The file classes against the blob and memo fields of an in-memory dataset.
#include "foundation/formatos/FileBinary.h"
#include "foundation/formatos/FileIni.h"
#include "foundation/formatos/FileText.h"
#include "foundation/formatos/FileXml.h"

#include "FileTest_helpers.h"
#include "platform/base/Exceptions.h"
#include "platform/db/ClientDataSet.h"
#include "platform/db/Field.h"

#include <gtest/gtest.h>

using namespace talvex;
using namespace db;
using talvex::test::hex;

namespace {

// Gives each test a fresh dataset with one posted row whose blob and memo have not been assigned,
// plus a plain string field used to try a field of the wrong kind.
class FileBlobField : public ::testing::Test {
protected:
    void SetUp() override
    {
        t.FieldDefs().Add("CODIGO", ftString, 10);
        t.FieldDefs().Add("DATOS", ftBlob);
        t.FieldDefs().Add("NOTAS", ftMemo);
        t.CreateDataSet();
        t.Append();
        t.FieldByName("CODIGO")->SetAsString("A");
        t.Post();
    }
    TField* blob() { return t.FieldByName("DATOS"); }
    TField* memo() { return t.FieldByName("NOTAS"); }
    // Wraps changes to the row between Edit and Post. If the callback throws, Post is not reached
    // and the row stays in edit state.
    template <class F> void edit(F f)
    {
        t.Edit();
        f();
        t.Post();
    }
    TClientDataSet t{"Lineas"};
};

} // namespace

TEST_F(FileBlobField, BinaryStreamSavesAndLoadsByteBlobs)
{
    // Writer and reader must both be set to the 8-bit format, since the stored bytes do not say
    // which one was used.
    TFileBinary f;
    f.SetCharFormat(fcf_Ansi8);
    f.Write_Buffer("TALVEXEst", 9);
    f.Write_Shortint(19);
    f.Write_String(QStringLiteral("Ventana €"));
    edit([&] { f.SaveTo_BlobField(blob()); });
    EXPECT_EQ(hex(blob()->AsBytes().left(10)), QStringLiteral("54 41 4C 56 45 58 45 73 74 13"));

    TFileBinary g;
    g.SetCharFormat(fcf_Ansi8);
    g.LoadFrom_BlobField(blob(), 0);
    EXPECT_EQ(g.PeekHeader("TALVEXEst"), TFileBinary::hk_Binary);
    char sig[9];
    // PeekHeader leaves the position at 0, so the nine header bytes must be read past before the
    // Shortint behind them.
    g.Read_Buffer(sig, 9);
    EXPECT_EQ(g.Read_Shortint(), 19);
    EXPECT_EQ(g.Read_String(), QStringLiteral("Ventana €")); // 8-bit form: Windows-1252

    // A limit other than 0 loads only that many bytes from the start of the field.
    g.LoadFrom_BlobField(blob(), 4);
    EXPECT_EQ(g.Size(), 4);

    // An empty stream clears the field to null.
    TFileBinary empty;
    edit([&] { empty.SaveTo_BlobField(blob()); });
    EXPECT_TRUE(blob()->IsNull());
}

TEST_F(FileBlobField, BinaryStreamIgnoresMemosOtherFieldsAndClosedDatasets)
{
    edit([&] { memo()->SetAsString(QStringLiteral("texto")); });
    TFileBinary f;
    // The byte written before a load makes the size of 0 meaningful: the load drops old content
    // even when the field is not a byte blob.
    f.Write_Byte(1);
    EXPECT_NO_THROW(f.LoadFrom_BlobField(memo(), 0));
    EXPECT_EQ(f.Size(), 0);
    f.Write_Byte(1);
    f.LoadFrom_BlobField(t.FieldByName("CODIGO"), 0);
    EXPECT_EQ(f.Size(), 0);
    f.LoadFrom_BlobField(nullptr, 0);
    f.Write_Byte(7);
    // Saving to a memo does nothing at all, so its text survives, and null fields are accepted in
    // both directions.
    edit([&] { f.SaveTo_BlobField(memo()); });
    EXPECT_EQ(memo()->AsString(), QStringLiteral("texto"));
    f.SaveTo_BlobField(nullptr);

    // Fills the blob before closing, so the empty result below is due to the closed dataset and
    // not to an empty field.
    edit([&] { f.SaveTo_BlobField(blob()); });
    t.Close();
    TFileBinary g;
    g.LoadFrom_BlobField(blob(), 0);
    EXPECT_EQ(g.Size(), 0);
}

TEST_F(FileBlobField, StringCountsAboveMaxLenStrAreRefused)
{
    TFileBinary f;
    // 5000 characters are under the 32767 a string can hold, so all are stored; the limit of 4096
    // belongs to the reader alone.
    f.Write_String(QString(5000, u'x'));
    edit([&] { f.SaveTo_BlobField(blob()); });
    TFileBinary g;
    g.SetMaxLenStr(4096);
    g.LoadFrom_BlobField(blob(), 0);
    QString s;
    EXPECT_FALSE(g.Read_String(s));
    g.SetPosition(0);
    EXPECT_THROW(g.Read_String(), EAbort);
}

TEST_F(FileBlobField, TextFileUsesBytesForBlobsAndTextForMemos)
{
    TFileText text;
    text.SetTextFormat(ftf_UTF8BOM);
    text.SetText(QStringLiteral("línea 1\r\nlínea 2"));
    edit([&] {
        text.SaveTo_BlobField(blob());
        text.SaveTo_BlobField(memo());
    });
    EXPECT_TRUE(blob()->AsBytes().startsWith("\xEF\xBB\xBF"));
    EXPECT_EQ(memo()->AsString(), text.Text()); // no mark in a memo

    TFileText back;
    back.LoadFrom_BlobField(blob());
    EXPECT_EQ(back.Text(), text.Text());
    // The format is recovered from the mark at the start of the blob, since this object was not
    // given one.
    EXPECT_EQ(int(back.TextFormat()), int(ftf_UTF8BOM));
    TFileText fromMemo;
    // Differs from the format used on saving, so the check below shows that a memo, having no
    // mark, leaves the setting alone.
    fromMemo.SetTextFormat(ftf_UTF16LE);
    fromMemo.LoadFrom_BlobField(memo());
    EXPECT_EQ(fromMemo.Lines(), (QStringList{QStringLiteral("línea 1"), QStringLiteral("línea 2")}));
    EXPECT_EQ(int(fromMemo.TextFormat()), int(ftf_UTF16LE)); // unchanged
    // A string field is not a valid source, so the two lines loaded before are discarded.
    fromMemo.LoadFrom_BlobField(t.FieldByName("CODIGO"));
    EXPECT_EQ(fromMemo.LinesCount(), 0);
}

TEST_F(FileBlobField, IniStoreInMemosAndBlobs)
{
    TFileIni ini;
    ini.SetValue_Integer(QStringLiteral("Browse"), QStringLiteral("Orden"), 2);
    ini.SetValue_Boolean(QStringLiteral("Varios"), QStringLiteral("Hints"), true);
    // The last argument chooses the form: text for the memo, binary for the blob.
    edit([&] {
        ini.SaveTo_BlobField(memo(), false);
        ini.SaveTo_BlobField(blob(), true);
    });
    // Section and key names are stored in capitals and true as SI, which is why the lower-case
    // lookups below still find them.
    EXPECT_EQ(memo()->AsString(), QStringLiteral("[BROWSE]\r\nORDEN=2\r\n[VARIOS]\r\nHINTS=SI\r\n"));
    for (TField* f : {memo(), blob()}) {
        TFileIni back;
        // Loading must use the same form as saving, and the comparison gives true only for the
        // blob.
        back.LoadFrom_BlobField(f, f == blob());
        EXPECT_EQ(back.GetValue_Integer(QStringLiteral("browse"), QStringLiteral("orden")), 2);
        EXPECT_TRUE(back.GetValue_Boolean(QStringLiteral("varios"), QStringLiteral("hints")));
    }
    TFileIni empty;
    edit([&] { empty.SaveTo_BlobField(blob(), false); });
    EXPECT_TRUE(blob()->IsNull());
}

TEST_F(FileBlobField, XmlDocumentsInBlobs)
{
    TFileXml x;
    x.AddKey_AsInstruction(nullptr, QStringLiteral("xml"), {QStringLiteral("version"), QStringLiteral("1"),
                                                             QStringLiteral("encoding"), QStringLiteral("utf-8")});
    TFileXml_Key* doc = x.AddKey(nullptr, QStringLiteral("Document"));
    doc->AddAttribute_String(QStringLiteral("NombreDocumento"), QStringLiteral("TalvexConceptos"));
    x.AddKey(doc, QStringLiteral("Concepto0"))->AddAttribute_String(QStringLiteral("Texto"), QStringLiteral("A & B"));
    edit([&] { x.SaveTo_BlobField(blob()); });

    TFileBinary peek;
    peek.LoadFrom_BlobField(blob(), 0);
    // The blob holds XML, so the kind is recognised from its opening although the header asked for
    // is not there.
    EXPECT_EQ(peek.PeekHeader("TALVEXCon"), TFileBinary::hk_Xml);

    TFileXml back;
    back.LoadFrom_BlobField(blob());
    // Follows the path from the root key to its child; the ampersand must come back as a single
    // character after being written as markup.
    EXPECT_EQ(back.GetKeyAttribute_String(QStringLiteral("Document/Concepto0"), QStringLiteral("Texto")),
              QStringLiteral("A & B"));
    back.LoadFrom_BlobField(memo()); // not a byte blob: empty document
    EXPECT_EQ(back.KeysCount(), 0);
}
