/*
 * Exercises the Apollo table and key helpers on a table that SetUp creates and opens together with
 * its twin. A typical test loads some codes through fill, calls a helper, then checks the record,
 * index or engine settings left behind. Record numbers follow insertion while seeks follow the
 * index, so expected positions come from comparing both orders. Engine settings sit in
 * Apollo_Env() rather than in the table, so a test that changes one must put it back.
 */
#include "TableLayerTestSupport.h"

#include "foundation/tablas/GeneralApollo.h"
#include "platform/base/Cp1252.h"
#include "platform/db/DataSource.h"

using namespace GeneralApollo;
using talvex_test::MessageOrSilent;

namespace {

// SetUp leaves the table open with Opens() at 1, so a test's own first Abre makes 2 and closing
// takes one more Cierra than the test's own Abre calls.
class ApolloTest : public tabletest::TableLayerTest {
protected:
    void SetUp() override
    {
        TableLayerTest::SetUp();
        createArticulo();
        t = articulo();
        t->Abre();
    }
    void TearDown() override
    {
        t.reset();
        TableLayerTest::TearDown();
    }
    // Fills the table with codes in record order.
    void fill(const QStringList& codes)
    {
        // Name and quantity both carry the record number: fill({"A", "B"}) stores B as record 2
        // with NOMBRE N2 and CANTIDAD 2.
        for (int i = 0; i < codes.size(); ++i)
            add(*t, codes[i], QStringLiteral("N%1").arg(i + 1), i + 1);
    }
    std::unique_ptr<TApolloTable2> t;
};

TEST_F(ApolloTest, NestedOpenKeepsTableAndTwinOpenUntilTheLastClose)
{
    t->Abre();
    EXPECT_EQ(t->Opens(), 2);
    t->Cierra();
    EXPECT_TRUE(t->Active());
    EXPECT_TRUE(twin->Active());
    EXPECT_TRUE(twin->ReadOnly());
    // This one pairs with the Abre of SetUp; the count reaches 0 and the twin closes too.
    t->Cierra();
    EXPECT_FALSE(t->Active());
    EXPECT_FALSE(twin->Active());
    EXPECT_EQ(t->Opens(), 0);
}

TEST_F(ApolloTest, TableWithoutUsar2OpensAlone)
{
    t->CierraSiempre();
    t->SetUsar2(false);
    t->Abre();
    EXPECT_TRUE(t->Active());
    EXPECT_FALSE(twin->Active());
    EXPECT_TRUE(t->AbreFn());
    EXPECT_EQ(t->Opens(), 2);
}

TEST_F(ApolloTest, DeclaredBinaryBlobIsAMemoInTheFileAndAByteBlobOnBothTables)
{
    EXPECT_EQ(t->FieldType("DATOS"), QChar('M'));
    EXPECT_EQ(t->FieldWidth("DATOS"), 10);
    EXPECT_EQ(t->FieldByName("DATOS")->DataType(), db::ftBlob);
    EXPECT_EQ(twin->FieldByName("DATOS")->DataType(), db::ftBlob);
    EXPECT_EQ(t->FieldByName("NOTAS")->DataType(), db::ftMemo);
    t->CierraSiempre();
    // Both comparisons must report nothing, so the M in the file does not count as a departure
    // from the declared blob.
    EXPECT_EQ(t->DistintoFormato(), QString());
    EXPECT_EQ(t->DistintoIndices(), QString());
}

TEST_F(ApolloTest, DataSourcesOfTableAndTwin)
{
    EXPECT_EQ(t->DataSourceHijo(), nullptr);
    db::TDataSource ds(t.get());
    db::TDataSource dsAux(twin.get());
    EXPECT_EQ(t->DataSourceHijo(), &ds);
    EXPECT_EQ(t->DataSourceHijoAux(), &dsAux);
}

TEST_F(ApolloTest, PosicionaTablasMovesTableAndTwin)
{
    fill({"A", "B", "C"});
    t->PosicionaTablas(2);
    EXPECT_EQ(t->RecNo(), 2);
    EXPECT_EQ(twin->RecNo(), 2);
    t->PosicionaTablas(-1);
    EXPECT_EQ(t->RecNo(), 2);
    EXPECT_EQ(t->GetDefTagExp("nom"), QString("UPPER(NOMBRE)"));
    EXPECT_EQ(t->GetDefTagExp("XXX"), QString());
}

TEST_F(ApolloTest, SeeksFindKeysAndRestoreTheEngineSettings)
{
    // Record order is B, D, F, DA, but COD order is B, D, DA, F. Names run N1 to N4 by record, so
    // N3 is F.
    fill({"B", "D", "F", "DA"});
    // Rows share one table and the last depends on the one before: N1 is a name, not a code, so it
    // is found only while NOM is still current. An approximate seek for C returns false yet stands
    // on D, the next key; one for G has nothing after it and ends at end of file.
    struct Case {
        const char* indice;
        const char* clave;
        bool aproximado;
        bool found;
        const char* landsOn;   // nullptr: end of file
    } cases[] = {
        {"COD", "D", false, true, "D"},
        {"COD", "DA", false, true, "DA"},
        {"COD", "C", false, false, nullptr},
        {"COD", "C", true, false, "D"},
        {"COD", "G", true, false, nullptr},
        {"NOM", "N3", false, true, "F"},
        {"", "N1", false, true, "B"},   // the current index (NOM) stays
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.clave);
        const bool found = c.aproximado ? Apollo_BuscaAproximado(t.get(), c.indice, c.clave)
                                        : Apollo_Busca(t.get(), c.indice, c.clave);
        EXPECT_EQ(found, c.found);
        if (c.landsOn) {
            EXPECT_EQ(t->FieldByName("CODIGO")->AsString(), QString(c.landsOn));
        } else {
            EXPECT_TRUE(t->Eof());
        }
        if (*c.indice) {
            EXPECT_EQ(t->IndexName(), QString(c.indice));
        }
        // Checked after every row, since a seek that left soft seek on could make the next exact
        // miss land on a neighbour instead of at end of file.
        EXPECT_FALSE(Apollo_Env().SoftSeek());
        EXPECT_FALSE(Apollo_Env().Exact());
    }
}

// A key with a character no table can hold ("Ł") is no stored key: the
// engine seeks it with "?" in its place, which must not find "?X".
TEST_F(ApolloTest, AKeyWithACharacterNoTableHoldsIsNeverFound)
{
    fill({"?X", "B"});
    const QString clave = QString::fromUtf8("ŁX");
    EXPECT_FALSE(Apollo_Busca(t.get(), "COD", clave));
    EXPECT_TRUE(t->Eof());
    EXPECT_FALSE(Apollo_BuscaAproximado(t.get(), "COD", clave));
    EXPECT_FALSE(Apollo_Existe(t.get(), "COD", clave));
    EXPECT_EQ(Apollo_Lookup(t.get(), "COD", clave, "NOMBRE", true), QVariant(QString()));
    // Repetido answers false without seeking while the table is browsing, so a new record is
    // opened to make this false come from the key.
    t->Append();
    EXPECT_FALSE(Apollo_Repetido(t.get(), twin.get(), "COD", clave));
    t->Cancel();
    // A match on ?X would rename that record to Z. The two seeks that follow show that ?X is still
    // there and Z is not.
    Apollo_ModificaClave(t.get(), "COD", clave, "CODIGO", {QString("Z")}, true);
    EXPECT_TRUE(Apollo_Busca(t.get(), "COD", "?X"));
    EXPECT_FALSE(Apollo_Busca(t.get(), "COD", "Z"));
}

TEST_F(ApolloTest, BuscaUltimoStandsOnTheLastRecordOfTheKey)
{
    // COD order is A (2), B (1), B (3), B (5), BB (6), C (4), with record numbers in brackets.
    fill({"B", "A", "B", "C", "B", "BB"});
    // The blanks fill the key out to the field's width, so BB no longer matches and the last B is
    // record 5; without them the key is a prefix.
    EXPECT_TRUE(Apollo_BuscaUltimo(t.get(), "COD", "B         "));
    EXPECT_EQ(t->RecNo(), 5);   // third of three records of B (index order keeps record order)
    EXPECT_TRUE(Apollo_BuscaUltimo(t.get(), "COD", "B"));
    EXPECT_EQ(t->RecNo(), 6);   // BB also starts with B
    EXPECT_FALSE(Apollo_BuscaUltimo(t.get(), "COD", "AB"));
    EXPECT_TRUE(Apollo_BuscaUltimo(t.get(), "COD", "C"));
    EXPECT_EQ(t->RecNo(), 4);   // last key of the table: the successor lies past the end
    EXPECT_FALSE(Apollo_Env().SoftSeek());
}

TEST_F(ApolloTest, BuscaUltimoWithoutSuccessorStartsFromTheLastRecord)
{
    // Nothing sorts after this character, so there is no next key to seek. The last record in
    // index order, the doubled character in record 3, is the answer.
    const QString last = talvex::Cp1252::decode(QByteArray(1, char(0x8e)));   // last of the sequence
    fill({"A", last, last + last});
    EXPECT_TRUE(Apollo_BuscaUltimo(t.get(), "COD", last));
    EXPECT_EQ(t->RecNo(), 3);
}

TEST(ApolloKeys, SuccessorInTheCollatingSequence)
{
    // Works like adding one with a carry: the last character moves to the next in the sequence,
    // and one already at the end wraps to \x01 and moves the character before it. So A and \x8e
    // become \xaa and \x01, while two \x8e have nowhere left to carry and give false.
    struct Case {
        QByteArray clave;
        bool has;
        QByteArray siguiente;
    } cases[] = {
        {"AB", true, "Ac"},                                    // B is followed by c
        {"A", true, QByteArray(1, char(0xaa))},                // A by ª
        {"a", true, "A"},                                      // lower case first
        {QByteArray("A\x8e", 2), true, QByteArray("\xaa\x01", 2)},
        {QByteArray("\x8e\x8e", 2), false, {}},
        {QByteArray(1, '\0'), false, {}},                      // entry 0 has no successor step
    };
    for (const Case& c : cases) {
        QByteArray s;
        EXPECT_EQ(Apollo_ClaveSiguiente(c.clave, s), c.has) << c.clave.toHex().constData();
        if (c.has) {
            EXPECT_EQ(s, c.siguiente) << c.clave.toHex().constData();
        }
    }
}

TEST_F(ApolloTest, KeyComparisonAndLoopEndTests)
{
    fill({"ABC"});
    Apollo_Busca(t.get(), "COD", "ABC");
    // Only as many characters as the given text has are compared, so AB equals the stored ABC. The
    // sign is that of the record's key against the text: ABC against AC gives -1, against AA gives
    // 1.
    struct Case {
        const char* clave;
        int compara;
        bool es;
    } cases[] = {
        {"AB", 0, true}, {"ABC", 0, true}, {"AC", -1, false}, {"AA", 1, false},
        {"a", 1, false},   // 'a' sorts before 'A'
        {"B", -1, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Apollo_ClaveCompara(t.get(), c.clave), c.compara) << c.clave;
        EXPECT_EQ(Apollo_ClaveEs(t.get(), c.clave), c.es) << c.clave;
        EXPECT_EQ(Apollo_ClaveEofODistinta(t.get(), c.clave), !c.es) << c.clave;
        EXPECT_EQ(Apollo_ClaveEofOMayor(t.get(), c.clave), c.compara > 0) << c.clave;
    }
    // Key "ABC" padded to the field's width is longer than any shorter text.
    EXPECT_EQ(Apollo_ClaveCompara(t.get(), "ABC       X"), -1);
    // Next leaves the only record and reaches end of file, where both tests must be true or a loop
    // over a key would not end.
    t->Next();
    EXPECT_TRUE(Apollo_ClaveEofODistinta(t.get(), "ABC"));
    EXPECT_TRUE(Apollo_ClaveEofOMayor(t.get(), "ABC"));
}

TEST_F(ApolloTest, RepetidoTellsAnotherRecordWithTheSameKey)
{
    fill({"A", "B", "C", "D", "E", "F", "X", "G"});
    t->Go(7);
    EXPECT_FALSE(Apollo_Repetido(t.get(), twin.get(), "COD", "X"));   // browsing: no seek
    t->Edit();
    EXPECT_FALSE(Apollo_Repetido(t.get(), twin.get(), "COD", "X"));   // only record 7
    t->Cancel();
    add(*t, "X");   // record 9
    t->Go(7);
    t->Edit();
    EXPECT_TRUE(Apollo_Repetido(t.get(), twin.get(), "COD", "X"));
    t->Cancel();
    t->Append();
    EXPECT_TRUE(Apollo_Repetido(t.get(), twin.get(), "COD", "A"));
    EXPECT_FALSE(Apollo_Repetido(t.get(), twin.get(), "COD", "Z"));
    t->Cancel();
}

TEST_F(ApolloTest, ExisteAndLookupPutThePositionBack)
{
    fill({"A", "B", "C"});
    t->SetIndexName("NOM");
    t->Go(3);
    EXPECT_TRUE(Apollo_Existe(t.get(), "COD", "B"));
    EXPECT_FALSE(Apollo_Existe(t.get(), "COD", "Q"));
    EXPECT_EQ(t->RecNo(), 3);
    EXPECT_EQ(t->IndexName(), QString("NOM"));

    EXPECT_EQ(Apollo_Lookup(t.get(), "COD", "B", "NOMBRE", true), QVariant(QString("N2")));
    // Names are split at semicolons, blanks around them do not matter, and the values come back as
    // a list in the order asked.
    const QVariantList both = Apollo_Lookup(t.get(), "COD", "B", "CANTIDAD; NOMBRE", true).toList();
    ASSERT_EQ(both.size(), 2);
    EXPECT_EQ(both[0].toLongLong(), 2);
    EXPECT_EQ(both[1].toString(), QString("N2"));
    EXPECT_EQ(t->RecNo(), 3);
    EXPECT_EQ(t->IndexName(), QString("NOM"));
    // A missing key still gives one empty value per field.
    const QVariantList empty = Apollo_Lookup(t.get(), "COD", "Q", "NOMBRE;ACTIVO", true).toList();
    ASSERT_EQ(empty.size(), 2);
    EXPECT_EQ(empty[0].toString(), QString());
    EXPECT_EQ(empty[1].toBool(), false);
    EXPECT_FALSE(Apollo_Lookup(t.get(), "COD", "B", "NOMBRE;NOEXISTE", true).isValid());
    Apollo_Lookup(t.get(), "COD", "A", "NOMBRE", false);
    EXPECT_EQ(t->RecNo(), 1);
    EXPECT_EQ(t->IndexName(), QString("COD"));
}

TEST_F(ApolloTest, BorraClaveDeletesTheKeyAndPutsBothScopeBoundsBack)
{
    fill({"A1", "B1", "B2", "C1", "B3", "D1"});
    t->SetIndexName("COD");
    // The table already has a range of its own, B to C. Deleting key B must take records 2, 3 and
    // 5 and leave C1, which lies inside that range.
    t->SetScope("B", "C");
    Apollo_BorraClave(t.get(), "COD", "B");
    EXPECT_EQ(t->GetScope(0), QString("B"));
    EXPECT_EQ(t->GetScope(1), QString("C"));
    // Cleared before the walk, since A1 and D1 lie outside the range and would be missing from the
    // list.
    t->SetScope(QString(), QString());
    QStringList left;
    for (t->First(); !t->Eof(); t->Next())
        left << t->FieldByName("CODIGO")->AsString();
    EXPECT_EQ(left, QStringList({"A1", "C1", "D1"}));
}

TEST_F(ApolloTest, BorraClaveStopsWhenDeletedRecordsStayVisible)
{
    fill({"A", "B", "B", "C"});
    // Deleted records now stay in view, so key B can still be found after its records are deleted;
    // a loop that waited for it to vanish would not end.
    Apollo_Env().SetDeleted(false);
    Apollo_BorraClave(t.get(), "COD", "B");
    // Put back before any check, because the setting belongs to the environment and not to this
    // table.
    Apollo_Env().SetDeleted(true);
    t->SetIndexName(QString());
    int deleted = 0;
    for (int r = 1; r <= 4; ++r) {
        t->Go(r);
        deleted += t->Deleted() ? 1 : 0;
    }
    EXPECT_EQ(deleted, 2);
}

TEST_F(ApolloTest, ModificaClaveRenamesOrChangesEveryRecordOfTheKey)
{
    fill({"A", "B", "A", "C", "A"});
    // Each rename takes its record out of key A in the very index being followed, so a plain Next
    // could lose the place. All three A must still become Z, and the unknown field NOEXISTE is
    // passed over.
    Apollo_ModificaClave(t.get(), "COD", "A", "CODIGO;NOEXISTE", {QString("Z")}, true);
    EXPECT_FALSE(Apollo_Busca(t.get(), "COD", "A"));
    int zs = 0;
    for (Apollo_Busca(t.get(), "COD", "Z"); !Apollo_ClaveEofODistinta(t.get(), "Z"); t->Next())
        ++zs;
    EXPECT_EQ(zs, 3);

    Apollo_ModificaClave(t.get(), "COD", "Z", "CANTIDAD;NOMBRE", {77, QString("hecho")}, false);
    for (Apollo_Busca(t.get(), "COD", "Z"); !Apollo_ClaveEofODistinta(t.get(), "Z"); t->Next()) {
        EXPECT_EQ(t->FieldByName("CANTIDAD")->AsInteger(), 77);
        EXPECT_EQ(t->FieldByName("NOMBRE")->AsString(), QString("hecho"));
    }
    Apollo_Busca(t.get(), "COD", "B");
    EXPECT_EQ(t->FieldByName("CANTIDAD")->AsInteger(), 2);
    EXPECT_EQ(t->State(), db::dsBrowse);
}

TEST_F(ApolloTest, ModificaClaveExactaWithValuesKeepingTheKeyStops)
{
    fill({"A", "A"});
    // The values keep the key: the second pass changes nothing and ends.
    Apollo_ModificaClave(t.get(), "COD", "A", "NOMBRE", {QString("igual")}, true);
    Apollo_Busca(t.get(), "COD", "A");
    EXPECT_EQ(t->FieldByName("NOMBRE")->AsString(), QString("igual"));
    EXPECT_EQ(t->State(), db::dsBrowse);
}

TEST_F(ApolloTest, NilTablesRaiseTheParameterError)
{
    const QString nil = "Tabla=nil";
    struct Case {
        const char* routine;
        std::function<void()> call;
        QString params;
    } cases[] = {
        {"Apollo_Abre", [] { Apollo_Abre(nullptr); }, nil},
        {"Apollo_IndicePon", [] { Apollo_IndicePon(nullptr, 1); }, nil},
        {"Apollo_IndiceQueI", [] { Apollo_IndiceQueI(nullptr); }, nil},
        {"Apollo_ClaveEs", [] { Apollo_ClaveEs(nullptr, "A"); }, nil},
        {"Apollo_ClaveEofODistinta", [] { Apollo_ClaveEofODistinta(nullptr, "A"); }, nil},
        {"Apollo_ClaveEofOMayor", [] { Apollo_ClaveEofOMayor(nullptr, "A"); }, nil},
        {"Apollo_ClaveCompara", [] { Apollo_ClaveCompara(nullptr, "A"); }, nil},
        {"Apollo_Existe", [] { Apollo_Existe(nullptr, "", "A"); }, nil},
        {"Apollo_Repetido", [] { Apollo_Repetido(nullptr, nullptr, "", "A"); }, "TablaMain=nil"},
        {"Apollo_Repetido", [this] { Apollo_Repetido(t.get(), nullptr, "", "A"); }, "TablaAuxiliar=nil"},
    };
    // For Apollo_Abre the expected text ends in Tabla=nil. Repetido takes two tables and reports
    // the main one first: with both null only TablaMain is named.
    for (const Case& c : cases)
        EXPECT_EQ(MessageOrSilent(c.call),
                  QString("Error en parámetros de \"%1\". Parámetros: %2").arg(c.routine, c.params));
}

TEST_F(ApolloTest, IndexByOrderNumber)
{
    t->SetIndexName("NOM");
    EXPECT_EQ(Apollo_IndiceQueI(t.get()), 2);
    // Order numbers start at 1: COD is 1 and NOM 2. The call returns the number that was current
    // before, so a caller can put it back.
    EXPECT_EQ(Apollo_IndicePon(t.get(), 1), 2);
    EXPECT_EQ(t->IndexName(), QString("COD"));
}

TEST_F(ApolloTest, OpeningAMissingFileAsksToRetryAndCancelIsTheSilentAbort)
{
    GeneralApollo::TApolloTable2 other("Otra");
    other.SetDatabaseName(dir.path());
    other.SetTableName("OTRA");
    // This test has not set retry->answer yet, and the prompt counts as refused, which ends the
    // open with an abort that carries no message.
    EXPECT_EQ(MessageOrSilent([&] { other.Abre(); }), QString("<silent>"));
    ASSERT_EQ(retry->captions.size(), 1);
    EXPECT_EQ(retry->captions[0], QString("Abriendo fichero"));
    EXPECT_TRUE(retry->messages[0].startsWith("NO PUEDO ABRIR EL FICHERO: \r\n" + path("OTRA.DBF") +
                                              "\r\nCausa posible del error: \r\n"));
    EXPECT_EQ(retry->autoSeconds, 10);
    EXPECT_EQ(other.Opens(), 0);

    // Retry after the file appeared opens it.
    retry->answer = [&](int) {
        // The file is created from inside the prompt, and true asks for another try, which then
        // finds it.
        EXPECT_TRUE(Apollo_CreaFichero(path("OTRA.DBF"), {"A; C; 2"}, {}, false));
        return true;
    };
    other.Abre();
    EXPECT_TRUE(other.Active());
    EXPECT_EQ(other.Opens(), 1);
}

TEST_F(ApolloTest, FileNamesOfATable)
{
    db::TApolloTable x;
    EXPECT_EQ(Apollo_NombreFichero(&x), QString());
    EXPECT_EQ(Apollo_NombreFichero(nullptr), QString());
    x.SetDatabaseName("/datos");
    x.SetTableName("CLIENTES");
    EXPECT_EQ(Apollo_NombreFichero(&x), QString("/datos/CLIENTES.DBF"));
    EXPECT_EQ(Apollo_NombreFicheroSMT(&x), QString("/datos/CLIENTES.SMT"));
    EXPECT_EQ(Apollo_NombreFicheroNSX(&x), QString("/datos/CLIENTES.NSX"));
    db::TApolloDatabase database;
    database.SetDataPath("/otros/");
    // From here the path of the database object wins over /datos. Its trailing slash is not
    // doubled, and a table name with its own extension is kept as written.
    x.SetDatabase(&database);
    x.SetTableName("clientes.dbf");
    EXPECT_EQ(Apollo_NombreFichero(&x), QString("/otros/clientes.dbf"));
    x.SetTableName("/abs/T.DBF");
    EXPECT_EQ(Apollo_NombreFichero(&x), QString("/abs/T.DBF"));
}

TEST_F(ApolloTest, BlobLengthOfNeverSetAndWrittenBlobs)
{
    fill({"A"});
    EXPECT_EQ(Apollo_BlobLength(t.get(), "DATOS"), 0);
    t->Edit();
    t->FieldByName("DATOS")->SetAsBytes(QByteArray("\x01\x02\x03", 3));
    t->Post();
    EXPECT_EQ(Apollo_BlobLength(t.get(), "DATOS"), 3);
}

} // namespace
