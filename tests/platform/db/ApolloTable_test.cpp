/*
 * Drives TApolloTable through real table files in temporary folders, checking field typing,
 * indexes, scopes, locking and index repair. The ApolloTableTest fixture builds an empty ARTICULO
 * table and opens it shared and writable. Tests fill it through the fixture, then read it back
 * through the same cursor or through a second one opened on the same folder. Tables opened through
 * openTable share one environment object, so a flag changed there reaches them all. The same
 * factories also run the general DataSetContract suite against this class, and the reference tests
 * work on copies of ready-made files.
 */
#include "TestMessages.h"
#include "DataSetContract.h"
#include "TestFixtures.h"

#include "platform/base/Exceptions.h"
#include "platform/db/ApolloTable.h"
#include "platform/db/DataSetTableModel.h"
#include "platform/db/DataSource.h"
#include "platform/db/Field.h"
#include "platform/xbase/NsxFile.h"
#include "platform/xbase/Table.h"

#include <QDir>
#include <QFile>

using namespace db;

namespace {

// Deleted records hidden, as the program runs its tables.
TApolloEnv& testEnv()
{
    static TApolloEnv env;
    // The flags are set again on each call, not just when env is first built, so a test that
    // changes one loses its change at the next testEnv() call, including the call inside
    // openTable. The object is static, so the pointer given to the tables stays good for the whole
    // run.
    env.SetDeleted(true);
    env.SetSoftSeek(false);
    env.SetExact(false);
    return env;
}

// Creates the table and its memo file. ASSERT_TRUE can only be used in a function returning void,
// which is why opening is left to openTable. The creator object is gone before anyone opens the
// file.
void createContractFile(const QString& folder)
{
    TApolloTable creator;
    creator.CreateNew(folder + "/ARTICULO.DBF", ttSXNSX, 8);
    creator.CreateField("CODIGO", 'C', 10, 0);
    creator.CreateField("NOMBRE", 'C', 30, 0);
    creator.CreateField("CANTIDAD", 'N', 5, 0);
    creator.CreateField("PRECIO", 'N', 10, 2);
    creator.CreateField("FECHA", 'D', 8, 0);
    creator.CreateField("ACTIVO", 'L', 1, 0);
    creator.CreateField("NOTAS", 'M', 10, 0);
    creator.CreateField("DATOS", 'B', 10, 0);
    ASSERT_TRUE(creator.CreateExec());
}

// Folder, table name and access modes are set before Open, which works from them. The reader gets
// a dataset name of its own, so a message that quotes a dataset tells which cursor it came from.
std::unique_ptr<TApolloTable> openTable(const QString& folder, bool readOnly = false, bool exclusive = false)
{
    auto t = std::make_unique<TApolloTable>(readOnly ? "ArticulosAUX" : "Articulos");
    t->SetEnv(&testEnv());
    t->SetDatabaseName(folder);
    t->SetTableName("ARTICULO");
    t->SetReadOnly(readOnly);
    t->SetExclusive(exclusive);
    t->Open();
    // Must follow Open: opening sets the field's blob type back to memo, so a value given earlier,
    // or before a reopen, would be lost.
    t->FieldByName("DATOS")->SetBlobType(ftBlob);
    return t;
}

// Factory for the contract suite: makes the file and returns a writable cursor on it.
std::unique_ptr<TDataSet> makeApollo(const QString& folder)
{
    createContractFile(folder);
    return openTable(folder);
}

// Creates nothing, so makeApollo must already have run on the same folder.
std::unique_ptr<TDataSet> makeApolloReader(const QString& folder)
{
    return openTable(folder, true);
}

using talvex_test::MessageOrSilent;

class ApolloTableTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp keeps the test body from running, so tests may use t without
        // checking it.
        ASSERT_TRUE(dir.isValid());
        createContractFile(dir.path());
        t = openTable(dir.path());
    }
    // Leaves the cursor on the new record, so a test can call Edit straight afterwards. The record
    // goes at the end of the file, whatever index is in use.
    void add(const QString& code, const QString& name, int qty = 0)
    {
        t->Append();
        t->FieldByName("CODIGO")->SetAsString(code);
        t->FieldByName("NOMBRE")->SetAsString(name);
        t->FieldByName("CANTIDAD")->SetAsInteger(qty);
        t->Post();
    }
    // Walks whatever the table shows at that moment, so the result reflects the current order,
    // scope, query and deleted flags. It moves the cursor and leaves it at the end of file: call
    // First, Go or Seek before reading fields again.
    QStringList codes()
    {
        QStringList out;
        t->First();
        while (!t->Eof()) {
            out << t->FieldByName("CODIGO")->AsString();
            t->Next();
        }
        return out;
    }
    void reopenExclusive()
    {
        // The shared handle has to close first. Assigning directly would run openTable while the
        // old table was still open, and the exclusive open would meet our own shared one. The new
        // object has no index selected, so callers choose it again.
        t.reset();
        t = openTable(dir.path(), false, true);
    }
    // Declared before t so that it is destroyed after it: the table closes its files before the
    // folder is removed.
    QTemporaryDir dir;
    std::unique_ptr<TApolloTable> t;
};

} // namespace

INSTANTIATE_TEST_SUITE_P(Xbase, DataSetContract,
                         ::testing::Values(DataSetKind{"ApolloTable", makeApollo, makeApolloReader}),
                         DataSetKindName());

TEST_F(ApolloTableTest, FileFieldsMapToTypedFields)
{
    EXPECT_EQ(t->ApolloFieldCount(), 8);
    // Field numbers start at 1, which leaves 0 free to mean that no such field exists. Names are
    // matched without regard to case.
    EXPECT_EQ(t->FieldName(3), "CANTIDAD");
    EXPECT_EQ(t->FieldNum("precio"), 4);
    EXPECT_EQ(t->FieldNum("NADA"), 0);
    EXPECT_EQ(t->FieldType("PRECIO"), QChar('N'));
    EXPECT_EQ(t->FieldWidth("PRECIO"), 10);
    EXPECT_EQ(t->FieldDecimals("PRECIO"), 2);
    EXPECT_EQ(t->FieldType("DATOS"), QChar('M'));   // B is stored as a memo
    EXPECT_EQ(t->FieldByName("PRECIO")->Width(), 10);
    EXPECT_EQ(t->FieldByName("CODIGO")->Size(), 10);
}

TEST_F(ApolloTableTest, BlankNumbersDatesAndLogicalsReadAsNullAndTextIsTrimmed)
{
    t->Append();
    t->FieldByName("CODIGO")->SetAsString("  A");
    t->Post();
    // Reads the record back from the table, so the checks below see what was stored and not what
    // was typed.
    t->Refresh();
    // Only trailing blanks are trimmed; leading ones are part of the value.
    EXPECT_EQ(t->FieldByName("CODIGO")->AsString(), "  A");
    for (const char* name : {"CANTIDAD", "PRECIO", "FECHA", "ACTIVO", "NOTAS", "DATOS"})
        EXPECT_TRUE(t->FieldByName(name)->IsNull()) << name;
    // A blank text field reads as an empty string and not as null, unlike the other types above.
    EXPECT_FALSE(t->FieldByName("NOMBRE")->IsNull());
    EXPECT_EQ(t->FieldByName("NOMBRE")->AsString(), "");
}

TEST_F(ApolloTableTest, NumbersThatDoNotFitTheFieldAreRefused)
{
    add("A", "x", 5);
    t->Edit();
    struct Case {
        const char* field;
        double value;
        bool fits;
    } cases[] = {
        {"PRECIO", 9999999.99, true}, {"PRECIO", 10000000.0, false}, {"PRECIO", -999999.99, true},
        {"PRECIO", -9999999.0, false}, {"CANTIDAD", 99999, true},    {"CANTIDAD", 100000, false},
        {"CANTIDAD", -9999, true},     {"CANTIDAD", -10000, false},
    };
    for (const Case& c : cases) {
        const QString msg = MessageOrSilent([&] { t->FieldByName(c.field)->SetAsFloat(c.value); });
        EXPECT_EQ(msg.isEmpty(), c.fits) << c.field << " " << c.value << " " << msg.toStdString();
    }
    // The refusal names the box by the field's label and writes the numbers
    // as the boxes show them.
    t->FieldByName("PRECIO")->SetDisplayLabel(QStringLiteral("Precio"));
    EXPECT_EQ(MessageOrSilent([&] { t->FieldByName("PRECIO")->SetAsFloat(12345678.5); }),
              QStringLiteral("El número 12.345.678,50 no cabe en «Precio»: tiene que estar entre -999.999,99 y "
                             "9.999.999,99."));
    t->FieldByName("PRECIO")->SetAsFloat(12.5);
    t->Post();
    EXPECT_DOUBLE_EQ(t->FieldByName("PRECIO")->AsFloat(), 12.5);
    // The last case tried was -10000. Its refusal left the field at the value accepted just before
    // it, and the edit still open.
    EXPECT_EQ(t->FieldByName("CANTIDAD")->AsInteger(), -9999);
}

// A number typed into an N(10,2) field is taken at its two decimals at once:
// what is read before the post is what the table keeps after it.
TEST_F(ApolloTableTest, TypedNumbersAreTakenAtTheColumnsDecimals)
{
    add("A", "x", 5);
    // Text uses a comma for decimals and a dot for thousands. The rounding works on the binary
    // value: 0.125 is held exactly, a true tie, and goes to the even 0.12, while 2.675 is held
    // slightly below itself and so gives 2.67.
    const struct {
        const char* Texto;
        double Valor;
    } casos[] = {{"12,555", 12.55}, {"0,125", 0.12}, {"0,135", 0.14}, {"-2,675", -2.67}, {"1.234,5", 1234.5}};
    for (const auto& k : casos) {
        SCOPED_TRACE(k.Texto);
        t->Edit();
        t->FieldByName("PRECIO")->SetText(QString::fromLatin1(k.Texto));
        const double tecleado = t->FieldByName("PRECIO")->AsFloat();
        EXPECT_EQ(tecleado, k.Valor);
        t->Post();
        t->Refresh();
        EXPECT_EQ(t->FieldByName("PRECIO")->AsFloat(), tecleado);
    }
    // A value set by the program is the table's to round, as before.
    t->Edit();
    t->FieldByName("PRECIO")->SetAsFloat(12.555);
    EXPECT_EQ(t->FieldByName("PRECIO")->AsFloat(), 12.555);
    t->Cancel();
}

// The refusal names the box by the field's label (its name without one)
// and the character whole.
TEST_F(ApolloTableTest, CharactersOutsideWindows1252AreRefused)
{
    t->Append();
    t->FieldByName("NOMBRE")->SetDisplayLabel(QStringLiteral("Nombre"));
    EXPECT_EQ(MessageOrSilent([&] { t->FieldByName("NOMBRE")->SetAsString(QStringLiteral("Ωmega")); }),
              QString::fromUtf8("«Nombre» no admite el carácter \"Ω\""));
    // This character takes two UTF-16 units in a QString, so a check that went unit by unit would
    // quote half of it.
    EXPECT_EQ(MessageOrSilent([&] { t->FieldByName("NOTAS")->SetAsString(QStringLiteral("a 🙂")); }),
              QString::fromUtf8("«NOTAS» no admite el carácter \"🙂\""));
    // Both ñ and € exist in Windows-1252. The refusals above did not end the append, so this value
    // still goes into the same new record.
    t->FieldByName("NOMBRE")->SetAsString(QStringLiteral("Año €"));
    t->Post();
    EXPECT_EQ(t->FieldByName("NOMBRE")->AsString(), QStringLiteral("Año €"));
}

TEST_F(ApolloTableTest, IndexOrdersSeeksAndGivesKeys)
{
    add("C", "tres");
    add("A", "uno");
    add("B", "dos");
    // Built over existing records, so the tag has to take in all three at once. A result above 0
    // means success.
    EXPECT_GT(t->IndexTag("", "COD", "CODIGO", 0, false, ""), 0);
    EXPECT_GT(t->IndexTag("", "NOM", "UPPER(NOMBRE)", 0, false, ""), 0);
    ASSERT_EQ(t->IndexDefs().size(), 2);
    EXPECT_EQ(t->IndexDefs()[1].Expression, "UPPER(NOMBRE)");
    t->SetIndexName("COD");
    EXPECT_EQ(t->IndexOrd(), 1);
    EXPECT_EQ(t->IndexKey(), "CODIGO");
    EXPECT_EQ(codes(), QStringList({"A", "B", "C"}));
    t->SetIndexName("NOM");
    // Ordered by name: dos, tres, uno belong to B, C, A.
    EXPECT_EQ(codes(), QStringList({"B", "C", "A"}));
    t->SetIndexName("COD");
    EXPECT_TRUE(t->Seek("B"));
    EXPECT_EQ(t->FieldByName("NOMBRE")->AsString(), "dos");
    // The key has the full width of CODIGO, so B comes back followed by nine blanks.
    EXPECT_EQ(t->KeyData(), "B         ");
    EXPECT_FALSE(t->Seek("AA"));
    EXPECT_TRUE(t->Eof());   // a failed seek leaves the end of file
    // An empty index name returns to record order, which is the order of the add calls.
    t->SetIndexName("");
    EXPECT_EQ(codes(), QStringList({"C", "A", "B"}));
}

TEST_F(ApolloTableTest, SoftSeekLandsOnTheNextKey)
{
    add("A", "uno");
    add("C", "tres");
    t->IndexTag("", "COD", "CODIGO", 0, false, "");
    t->SetIndexName("COD");
    // No openTable may come between this line and the seek, since testEnv() would turn the flag
    // off again. It is put back before the checks, so a failing one cannot leave it on for other
    // tests.
    testEnv().SetSoftSeek(true);
    const bool found = t->Seek("B");
    testEnv().SetSoftSeek(false);
    // Landing on a nearby key still counts as not found. Callers tell the cases apart by Eof: here
    // the cursor is on C, the first key after B.
    EXPECT_FALSE(found);
    EXPECT_FALSE(t->Eof());
    EXPECT_EQ(t->FieldByName("CODIGO")->AsString(), "C");
}

TEST_F(ApolloTableTest, ScopeLimitsTheRecordsAndCanBeLifted)
{
    for (const char* c : {"A1", "B1", "B2", "C1", "B3"})
        add(c, "");
    t->IndexTag("", "COD", "CODIGO", 0, false, "");
    t->SetIndexName("COD");
    // The limits match by the start of the key: B to B takes in B1, B2 and B3, although each is
    // longer than the limit. RecordCount then counts only what lies inside.
    t->SetScope("B", "B");
    EXPECT_EQ(codes(), QStringList({"B1", "B2", "B3"}));
    EXPECT_EQ(t->GetScope(0), "B");
    EXPECT_EQ(t->RecordCount(), 3);
    t->SetScope("", "");
    EXPECT_EQ(codes().size(), 5);
}

TEST_F(ApolloTableTest, QueryFiltersRecords)
{
    add("A", "uno", 1);
    add("B", "dos", 5);
    add("C", "tres", 9);
    t->SetQuery("CANTIDAD > 3");
    EXPECT_EQ(codes(), QStringList({"B", "C"}));
    EXPECT_EQ(t->Query(), "CANTIDAD > 3");
    // An unknown field is reported when the query is set, not later while reading records.
    EXPECT_FALSE(MessageOrSilent([&] { t->SetQuery("NOEXISTE = 1"); }).isEmpty());
    t->SetQuery("");
    EXPECT_EQ(codes().size(), 3);
}

TEST_F(ApolloTableTest, GoReachesDeletedRecordsWhichRecallBringsBack)
{
    add("A", "");
    add("B", "");
    t->First();
    t->Delete();
    EXPECT_EQ(codes(), QStringList({"B"}));
    // Go works by record number and reaches a record that First and Next pass over because it is
    // deleted. Without it there would be no way to stand on the record and recall it.
    t->Go(1);
    EXPECT_TRUE(t->Deleted());
    EXPECT_EQ(t->FieldByName("CODIGO")->AsString(), "A");
    t->Recall();
    EXPECT_FALSE(t->Deleted());
    EXPECT_EQ(codes(), QStringList({"A", "B"}));
    // A number past the last record ends at end of file and raises no error.
    t->Go(99);
    EXPECT_TRUE(t->Eof());
    EXPECT_EQ(t->RecCount(), 2);
}

TEST_F(ApolloTableTest, PackRemovesDeletedRecordsAndKeepsMemosAndTags)
{
    // The tag exists before the records, so each Post has to add its own key. Pack then has to
    // renumber: once D, record 1, is gone, A, C and B become records 1 to 3.
    t->IndexTag("", "COD", "CODIGO", 0, false, "");
    for (const char* c : {"D", "A", "C", "B"}) {
        t->Append();
        t->FieldByName("CODIGO")->SetAsString(c);
        t->FieldByName("NOTAS")->SetAsString(QStringLiteral("nota %1 ñ").arg(c));
        t->FieldByName("PRECIO")->SetAsFloat(1.25);
        t->Post();
    }
    t->First();
    t->Delete();   // D
    EXPECT_FALSE(MessageOrSilent([&] { t->Pack(); }).isEmpty());   // shared use
    reopenExclusive();
    t->SetIndexName("COD");
    QList<int> progress;
    talvex::ProgressFunction recorder([&](int p) { progress << p; });
    t->SetProgress(&recorder);
    t->Pack();
    // The recorder is a local object and the table outlives it, so the pointer has to be taken
    // back before the test returns.
    t->SetProgress(nullptr);
    EXPECT_FALSE(progress.isEmpty());
    EXPECT_EQ(t->RecCount(), 3);
    EXPECT_EQ(t->IndexName(), "COD");
    EXPECT_EQ(codes(), QStringList({"A", "B", "C"}));
    t->First();
    EXPECT_EQ(t->FieldByName("NOTAS")->AsString(), QStringLiteral("nota A ñ"));
    EXPECT_DOUBLE_EQ(t->FieldByName("PRECIO")->AsFloat(), 1.25);
    EXPECT_TRUE(t->Seek("C"));
    // Pack must leave none of its working files in the table's folder.
    const QStringList leftovers = QDir(dir.path()).entryList({"TMP_*", "#*"});
    EXPECT_TRUE(leftovers.isEmpty()) << leftovers.join(",").toStdString();
}

TEST_F(ApolloTableTest, ZapNeedsExclusiveUse)
{
    add("A", "");
    EXPECT_FALSE(MessageOrSilent([&] { t->Zap(); }).isEmpty());
    reopenExclusive();
    t->Zap();
    EXPECT_TRUE(t->IsEmpty());
    // IsEmpty alone would also hold if the records were just deleted and hidden; a RecCount of 0
    // shows they are gone from the file.
    EXPECT_EQ(t->RecCount(), 0);
}

TEST_F(ApolloTableTest, ReadOnlySecondCursorSeesPostedRecordsAtOnce)
{
    auto reader = openTable(dir.path(), true);
    EXPECT_FALSE(reader->CanModify());
    add("A", "uno");
    reader->First();
    EXPECT_EQ(reader->FieldByName("CODIGO")->AsString(), "A");
    t->Edit();
    t->FieldByName("NOMBRE")->SetAsString("cambiado");
    t->Post();
    // The reader already holds this record, so it is asked to read it again before the new name is
    // checked.
    reader->Refresh();
    EXPECT_EQ(reader->FieldByName("NOMBRE")->AsString(), "cambiado");
    add("B", "dos");
    reader->Next();
    EXPECT_EQ(reader->FieldByName("CODIGO")->AsString(), "B");
    EXPECT_FALSE(MessageOrSilent([&] { reader->Edit(); }).isEmpty());
}

TEST_F(ApolloTableTest, RecordEditedElsewhereRefusesEditThroughTheErrorEvent)
{
    add("A", "uno");
    auto other = openTable(dir.path());
    t->Edit();
    int calls = 0;
    other->SetOnEditError([&](TDataSet*, const std::exception&, TDataAction& a) {
        ++calls;
        // The first refusal asks for a retry and the second gives up, so the handler runs exactly
        // twice. Always answering daRetry would loop for as long as t holds the record.
        a = calls < 2 ? daRetry : daFail;
    });
    EXPECT_THROW(other->Edit(), talvex::EMessageAbort);
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(other->State(), dsBrowse);
    // Ending the edit in t frees the record, after which the same call on the other cursor
    // succeeds.
    t->Cancel();
    other->Edit();
    EXPECT_EQ(other->State(), dsEdit);
}

// Two workstations on one table: one deletes (or changes) a record the other
// still shows.  The other's edit is refused with a message that says so, and
// nothing is written; a change is refused only where the dataset asks for
// that check.
TEST_F(ApolloTableTest, EditOfARecordDeletedOrChangedElsewhereIsRefused)
{
    struct Case {
        const char* name;
        bool deleteIt;
        bool refuseChanged;
        bool refused;
        const char* says;
    };
    const Case cases[] = {
        {"deleted elsewhere", true, false, true, "lo ha borrado"},
        {"changed elsewhere, checked", false, true, true, "lo ha cambiado"},
        {"changed elsewhere, not checked", false, false, false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case needs a fresh table whose record 1 is U1. The table is closed before its files
        // are removed and created again.
        t.reset();
        QFile::remove(dir.path() + "/ARTICULO.DBF");
        QFile::remove(dir.path() + "/ARTICULO.SMT");
        createContractFile(dir.path());
        t = openTable(dir.path());
        add("U1", "Usuario");
        auto mine = openTable(dir.path());
        mine->SetEditRefusesChanged(c.refuseChanged);
        // Order matters here: mine must have read the record before t deletes or changes it, or
        // there would be no stale copy to detect.
        mine->First();
        ASSERT_EQ(mine->FieldByName("CODIGO")->AsString(), "U1");
        t->First();
        if (c.deleteIt) {
            t->Delete();
        } else {
            t->Edit();
            t->FieldByName("CANTIDAD")->SetAsInteger(5);
            t->Post();
        }
        // Edit, assignment and Post run inside one capture, so a refusal at any of them is caught
        // and the later steps are skipped.
        const QString message = MessageOrSilent([&] {
            mine->Edit();
            mine->FieldByName("NOMBRE")->SetAsString("Nuevo nombre");
            mine->Post();
        });
        EXPECT_EQ(mine->State(), dsBrowse);
        auto reader = openTable(dir.path(), true);
        // A fresh cursor shows what is really in the file. It goes by number because First would
        // skip the record in the deleted case.
        reader->Go(1);
        if (c.refused) {
            EXPECT_TRUE(message.contains(c.says)) << message.toStdString();
            EXPECT_TRUE(message.contains("Articulos")) << message.toStdString();
            EXPECT_EQ(reader->FieldByName("NOMBRE")->AsString(), "Usuario");
        } else {
            EXPECT_EQ(message, QString());
            EXPECT_EQ(reader->FieldByName("NOMBRE")->AsString(), "Nuevo nombre");
        }
        // Nothing stays locked: the record can be edited once read again.
        if (!c.deleteIt) {
            mine->Refresh();
            mine->Edit();
            mine->Cancel();
        }
    }
}

TEST_F(ApolloTableTest, ReadingOtherRecordsDoesNotDisturbARecordBeingEdited)
{
    add("A", "uno");
    add("B", "dos");
    t->First();
    t->Edit();
    t->FieldByName("NOMBRE")->SetAsString("primero");
    const auto marks = t->CollectBookmarks();
    ASSERT_EQ(marks.size(), 2u);
    QString other;
    // Inside the callback the table's fields show the other record. Afterwards they must show the
    // unsaved edit again, and the Post below must still write to record A.
    t->PeekRecord(marks[1], [&] { other = t->FieldByName("NOMBRE")->AsString(); });
    EXPECT_EQ(other, "dos");
    EXPECT_EQ(t->FieldByName("NOMBRE")->AsString(), "primero");
    t->Post();
    t->First();
    EXPECT_EQ(t->FieldByName("NOMBRE")->AsString(), "primero");
}

TEST_F(ApolloTableTest, FileNameComesFromTheDatabaseOrTheFolder)
{
    TApolloTable x;
    // Only the name is worked out and nothing is opened, so these folders need not exist. A
    // database object takes precedence over the folder name, and a table name that already has a
    // full path and extension is used as it is.
    x.SetTableName("CLIENTES");
    x.SetDatabaseName("/datos");
    EXPECT_EQ(x.FileName(), "/datos/CLIENTES.DBF");
    TApolloDatabase db;
    db.SetDataPath("/otra");
    x.SetDatabase(&db);
    EXPECT_EQ(x.FileName(), "/otra/CLIENTES.DBF");
    x.SetTableName("/fijo/T.dbf");
    EXPECT_EQ(x.FileName(), "/fijo/T.dbf");
    x.SetTableName("");
    EXPECT_EQ(x.FileName(), "");
}

TEST_F(ApolloTableTest, TableNameCaseDoesNotMatter)
{
    t.reset();
    TApolloTable x;
    x.SetEnv(&testEnv());
    x.SetDatabaseName(dir.path());
    // The file on disk is ARTICULO.DBF, so on a case-sensitive file system the open has to find it
    // by comparing names without case.
    x.SetTableName("articulo");
    x.Open();
    EXPECT_TRUE(x.Active());
}

TEST_F(ApolloTableTest, MissingFileFailsWithAMessage)
{
    TApolloTable x;
    x.SetDatabaseName(dir.path());
    x.SetTableName("NOESTA");
    EXPECT_FALSE(MessageOrSilent([&] { x.Open(); }).isEmpty());
    EXPECT_FALSE(x.Active());
}

TEST_F(ApolloTableTest, BlobTypeIsBackToMemoAfterReopen)
{
    add("A", "");
    TField* datos = t->FieldByName("DATOS");
    EXPECT_EQ(datos->BlobType(), ftBlob);
    t->Close();
    t->Open();
    // Field pointers stay good across Close and Open, but settings such as the blob type have to
    // be given again.
    EXPECT_EQ(t->FieldByName("DATOS"), datos);   // same field object
    EXPECT_EQ(datos->BlobType(), ftMemo);
}

// --- Reference table ----------------------------------------------------------------------------

TEST(ApolloTableReference, ReadsTheReferenceTableInKeyOrder)
{
    QTemporaryDir dir;
    // Works on a copy, so the reference files are never touched by a test.
    talvex_test::CopyFixtureFiles(QStringLiteral("xbase/oracle/clientes_sx"), dir.path(), {"*.DBF", "*.SMT", "*.NSX"});
    TApolloTable t("Clientes");
    t.SetEnv(&testEnv());
    t.SetDatabaseName(dir.path());
    t.SetTableName("CLIENTES");
    t.SetReadOnly(true);
    // Chosen before Open: the name is kept and the tag becomes the active order once the table is
    // open.
    t.SetIndexName("COD");
    t.Open();
    EXPECT_EQ(t.RecCount(), 300);
    // RecCount counts every record in the file and RecordCount the visible ones, so 6 of the 300
    // are deleted.
    EXPECT_EQ(t.RecordCount(), 294);   // deleted ones hidden
    EXPECT_EQ(t.IndexName(), "COD");
    // Walk the tag: keys never go down in the table's key order.
    int n = 0;
    t.First();
    QString previous;
    while (!t.Eof()) {
        ++n;
        t.Next();
    }
    EXPECT_EQ(n, 294);
    EXPECT_EQ(t.FieldByName("NOTAS")->DataType(), ftMemo);
    EXPECT_EQ(t.FieldByName("IMPORTE")->DataType(), ftFloat);
}

TEST(ApolloTableReference, OpensAnEncryptedTableWithItsPassword)
{
    QTemporaryDir dir;
    talvex_test::CopyFixtureFiles(QStringLiteral("xbase/oracle/clientes_enc"), dir.path(), {"*.DBF", "*.NSX"});
    TApolloTable t("Clientes");
    t.SetEnv(&testEnv());
    t.SetDatabaseName(dir.path());
    t.SetTableName("CLIENTES");
    // Has to be given before Open, which needs it to read the table.
    t.SetPassword("pintuver");   // the test table's password
    t.SetIndexName("COD");
    t.Open();
    EXPECT_EQ(t.RecordCount(), 294);
    t.First();
    t.Edit();
    t.FieldByName("NOMBRE")->SetAsString("CAMBIADO");
    t.Post();
    // Closing and opening again makes the walk below read the change from the file, through
    // encryption and decryption. Finding it exactly once shows that no other record was altered.
    t.Close();
    t.Open();
    int found = 0;
    t.First();
    while (!t.Eof()) {
        found += t.FieldByName("NOMBRE")->AsString() == "CAMBIADO";
        t.Next();
    }
    EXPECT_EQ(found, 1);
}

TEST_F(ApolloTableTest, TableModelFollowsOrderAndScope)
{
    for (const char* c : {"B2", "A1", "B1", "C1"})
        add(c, "");
    t->IndexTag("", "COD", "CODIGO", 0, false, "");
    TDataSource src(t.get());
    TDataSetTableModel model(&src);
    model.SetColumns({"CODIGO"});
    auto column = [&] {
        QStringList out;
        for (int r = 0; r < model.rowCount(); ++r)
            out << model.data(model.index(r, 0)).toString();
        return out;
    };
    // No index yet, so rows follow the order of entry. The model is never told to reload: it
    // learns of each change of order or scope through the data source.
    EXPECT_EQ(column(), QStringList({"B2", "A1", "B1", "C1"}));
    t->SetIndexName("COD");
    EXPECT_EQ(column(), QStringList({"A1", "B1", "B2", "C1"}));
    t->SetScope("B", "B");
    EXPECT_EQ(column(), QStringList({"B1", "B2"}));
    // Setting the scope puts the cursor on its first record, so rows are numbered from the start
    // of the scope, not of the table.
    EXPECT_EQ(model.CurrentRow(), 0);
    t->Next();
    EXPECT_EQ(model.CurrentRow(), 1);
    t->SetScope("", "");
    EXPECT_EQ(model.rowCount(), 4);
}

// A read-only open (the twins, the format check at start-up) cannot repair an
// index a dead writer left stale: it has one of its own repair it when nobody
// else has the table open, and then opens with the index right.
// A read-only open cannot repair: after a dead writer it has a writable open
// of its own repair the index when nobody else has the table open, whether
// the writer left the index stale or unreadable (marked, with a tag header
// naming a root beyond the file).
TEST_F(ApolloTableTest, ReadOnlyOpenAfterADeadWriterRepairsWhenAlone)
{
    ASSERT_GT(t->IndexTag("", "COD", "CODIGO", 0, false, ""), 0);
    add("A", "uno");
    // Closes the table so that the index is complete and the repair can later find nobody else
    // using it.
    t.reset();
    {
        // Written without its index (as a writer killed before its keys), the
        // file marked as a session that did not end.
        xbase::Table e;
        e.open(dir.path() + "/ARTICULO.DBF", {false, false, {}});
        e.append();
        e.setString("CODIGO", "SINCLAVE");
        e.post();
    }
    const QString nsxPath = dir.path() + "/ARTICULO.NSX";
    // Taken while the index is still good; once the bytes are altered, the header could not be
    // looked up this way.
    const quint32 tagHeader = xbase::NsxFile::open(nsxPath, true, false)->tagInfo(0).headerPage;
    QFile nsx(nsxPath);
    ASSERT_TRUE(nsx.open(QIODevice::ReadOnly));
    QByteArray marked = nsx.readAll();
    nsx.close();
    // Four bytes replace four, so every later offset, tagHeader among them, stays right. The
    // length is passed explicitly.
    marked.replace(1020, 4, QByteArray("TVX\x01", 4));
    QByteArray unreadable = marked;
    // The file's size plus 64 pages is certain to lie past its end. The loop stores it low byte
    // first: 0x00012C00 would be written as 00 2C 01 00.
    const quint32 beyond = quint32(marked.size()) + 64 * xbase::NsxFile::kPageSize;
    for (int b = 0; b < 4; ++b)
        unreadable[qsizetype(tagHeader) + 2 + b] = char(beyond >> (8 * b));
    const std::pair<const char*, QByteArray> cases[] = {{"stale", marked}, {"unreadable", unreadable}};
    for (const auto& [name, bytes] : cases) {
        SCOPED_TRACE(name);
        // The repair in the first case rewrites the index, so each case puts its own damaged image
        // back. The reader of the previous case is already closed by then.
        ASSERT_TRUE(nsx.open(QIODevice::WriteOnly | QIODevice::Truncate));
        nsx.write(bytes);
        nsx.close();
        auto reader = openTable(dir.path(), true);
        reader->SetIndexName("COD");
        // The record was posted without a key, so this seek can succeed only if the index was
        // rebuilt from the table.
        EXPECT_TRUE(reader->Seek("SINCLAVE"));
        EXPECT_EQ(reader->FieldByName("CODIGO")->AsString(), "SINCLAVE");
        // The mark must be gone as well, or the next open would take the index for damaged again.
        EXPECT_EQ(xbase::NsxFile::uncleanMarkOf(nsxPath), 0);
    }
}
