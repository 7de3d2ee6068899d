/*
 * Checks the GeneralTable routines on a file table and on an in-memory client dataset: field
 * access by name, blob and record copies, ranges and nearest-key searches, opening and file
 * handling, and the waits for locked records. Each fixture test starts with one ARTICULO record,
 * code "A", as record 1. Failures are compared as text through MessageOrSilent, which gives an
 * empty string when nothing is raised and "<silent>" for the silent abort. The retry box is
 * replaced by an object that records captions and messages. The lock tests fork a second process,
 * which holds record 1 until a byte on a pipe tells it to let go.
 */
#include "TableLayerTestSupport.h"

#include "foundation/tablas/GeneralTable.h"
#include "foundation/general/General_Dates.h"
#include "foundation/general/General_Paths.h"
#include "platform/db/ClientDataSet.h"

#include <QDateTime>
#include <QFile>
#include <QImage>
#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

using namespace GeneralTable;
using talvex_test::MessageOrSilent;

namespace {

class FieldsTest : public tabletest::TableLayerTest {
protected:
    void SetUp() override
    {
        // The base fixture has to come first: the calls after it create and open the table in the
        // folder it prepares. The added record stays current, so tests can edit it without moving
        // first.
        TableLayerTest::SetUp();
        createArticulo();
        t = articulo();
        t->Abre();
        add(*t, "A", "Uno", 1);
    }
    void TearDown() override
    {
        // The handle is destroyed while the base fixture is still standing, the reverse of the
        // order in SetUp.
        t.reset();
        TableLayerTest::TearDown();
    }
    std::unique_ptr<GeneralApollo::TApolloTable2> t;
};

TEST_F(FieldsTest, OptionalFieldsGiveTheirDefaultAndRequiredOnesRaise)
{
    t->Edit();
    // Each row pairs a call with the routine name its error message must carry. That is not always
    // the routine called: the Distinto rows expect the name of the matching SetAs routine. Every
    // call runs twice, so the expectations inside the lambdas count for the optional name, while
    // with the required name the call raises before its result is compared.
    struct Case {
        const char* routine;
        std::function<void(const QString&)> call;
    } cases[] = {
        {"Tabla_FieldByName", [&](const QString& c) { EXPECT_EQ(Tabla_FieldByName(t.get(), c), nullptr); }},
        {"TablaCampo_GetAsString",
         [&](const QString& c) { EXPECT_EQ(TablaCampo_GetAsString(t.get(), c, "def"), QString("def")); }},
        {"TablaCampo_GetAsFloat", [&](const QString& c) { EXPECT_EQ(TablaCampo_GetAsFloat(t.get(), c, 2.5), 2.5); }},
        {"TablaCampo_GetAsInteger", [&](const QString& c) { EXPECT_EQ(TablaCampo_GetAsInteger(t.get(), c, 7), 7); }},
        {"TablaCampo_GetAsBoolean",
         [&](const QString& c) { EXPECT_TRUE(TablaCampo_GetAsBoolean(t.get(), c, true)); }},
        {"TablaCampo_GetAsDate", [&](const QString& c) { EXPECT_EQ(TablaCampo_GetAsDate(t.get(), c, 9), 9); }},
        {"TablaCampo_SetAsString", [&](const QString& c) { TablaCampo_SetAsString(t.get(), c, "x"); }},
        {"TablaCampo_SetAsFloat", [&](const QString& c) { TablaCampo_SetAsFloat(t.get(), c, 1); }},
        {"TablaCampo_SetAsInteger", [&](const QString& c) { TablaCampo_SetAsInteger(t.get(), c, 1); }},
        {"TablaCampo_SetAsBoolean", [&](const QString& c) { TablaCampo_SetAsBoolean(t.get(), c, true); }},
        {"TablaCampo_SetAsDate", [&](const QString& c) { TablaCampo_SetAsDate(t.get(), c, 45000); }},
        {"TablaCampo_AddAsFloat", [&](const QString& c) { TablaCampo_AddAsFloat(t.get(), c, 1); }},
        {"TablaCampo_SetAsString",
         [&](const QString& c) { EXPECT_FALSE(TablaCampo_DistintoAsString(t.get(), c, "x")); }},
        {"TablaCampo_SetAsFloat", [&](const QString& c) { EXPECT_FALSE(TablaCampo_DistintoAsFloat(t.get(), c, 1)); }},
        {"TablaCampo_SetAsInteger",
         [&](const QString& c) { EXPECT_FALSE(TablaCampo_DistintoAsInteger(t.get(), c, 1)); }},
        {"TablaCampo_SetOnValidate",
         [&](const QString& c) {
             // The handler starts out set, so finding it empty afterwards proves that the routine
             // cleared it for an absent field rather than leaving it untouched.
             db::TFieldNotifyEvent old = [](db::TField*) {};
             TablaCampo_SetOnValidate(t.get(), c, old, nullptr);
             EXPECT_FALSE(old);
         }},
        {"TablaCampo_SaveBitmapToBlob", [&](const QString& c) { TablaCampo_SaveBitmapToBlob(t.get(), c, QImage()); }},
        {"TablaCampo_CopiaBlob",
         [&](const QString& c) { EXPECT_FALSE(TablaCampo_CopiaBlob(t.get(), t.get(), c, c)); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.routine);
        // A trailing "?" marks the field as optional, so its absence passes without a message.
        // Without the mark the same name raises, and the message shows it stripped of its padding:
        // "VERSION   " becomes "VERSION".
        EXPECT_EQ(MessageOrSilent([&] { c.call("VERSION   ?"); }), QString());
        EXPECT_EQ(MessageOrSilent([&] { c.call("VERSION   "); }),
                  QString("Error en parámetros de \"%1\". Parámetros: Tabla=\"Articulos\", Campo =\"VERSION\" "
                          "inexistente")
                      .arg(c.routine));
    }
    // A missing table is reported before the field is looked up, with <nil> in place of the table
    // name.
    EXPECT_EQ(MessageOrSilent([] { TablaCampo_GetAsString(nullptr, "VERSION", ""); }),
              QString("Error en parámetros de \"TablaCampo_GetAsString\". Parámetros: Tabla=<nil>, Campo=\"VERSION\""));
    t->Cancel();
}

// Values go in through the typed setters and are read back after the post. Names may carry padding
// and the "?" mark when the field exists too. PRECIO is set to 10.5 and then raised by 0.25, so
// 10.75 is stored.
TEST_F(FieldsTest, TypedAccessOnPresentFields)
{
    t->Edit();
    TablaCampo_SetAsString(t.get(), "NOMBRE    ", "Dos");
    TablaCampo_SetAsFloat(t.get(), "PRECIO    ?", 10.5);
    TablaCampo_AddAsFloat(t.get(), "PRECIO", 0.25);
    TablaCampo_SetAsInteger(t.get(), "CANTIDAD", 42);
    TablaCampo_SetAsBoolean(t.get(), "ACTIVO", true);
    // The fraction 0.6 is a time of day; only the day is stored, so the value read back equals the
    // plain Date_Encode result.
    TablaCampo_SetAsDate(t.get(), "FECHA", General::Date_Encode(2024, 5, 3) + 0.6);
    t->Post();
    EXPECT_EQ(TablaCampo_GetAsString(t.get(), "NOMBRE", ""), QString("Dos"));
    EXPECT_DOUBLE_EQ(TablaCampo_GetAsFloat(t.get(), "PRECIO", 0), 10.75);
    EXPECT_EQ(TablaCampo_GetAsInteger(t.get(), "CANTIDAD", 0), 42);
    EXPECT_TRUE(TablaCampo_GetAsBoolean(t.get(), "ACTIVO", false));
    EXPECT_EQ(TablaCampo_GetAsDate(t.get(), "FECHA", 0), General::Date_Encode(2024, 5, 3));
    // The text comparison is case sensitive: the stored "Dos" differs from "dos".
    EXPECT_TRUE(TablaCampo_DistintoAsString(t.get(), "NOMBRE", "dos"));
    EXPECT_FALSE(TablaCampo_DistintoAsInteger(t.get(), "CANTIDAD", 42));
    t->Edit();
    // Day 0 stands for no date: writing it makes the field null, and reading the null field then
    // gives the caller's default, here 5.
    TablaCampo_SetAsDate(t.get(), "FECHA", 0);
    t->Post();
    EXPECT_TRUE(t->FieldByName("FECHA")->IsNull());
    EXPECT_EQ(TablaCampo_GetAsDate(t.get(), "FECHA", 5), 5);
}


// The date part of a day count before the epoch drops its hours towards the
// epoch (-1.25 is 29/12/1899 06:00); a count no date has is refused and the
// field keeps its value.
TEST_F(FieldsTest, SetAsDateKeepsTheDayOfACountBeforeTheEpochAndRefusesCountsNoDateHas)
{
    t->Edit();
    TablaCampo_SetAsDate(t.get(), "FECHA", -1.25);
    t->Post();
    // Day 0 is 30/12/1899. Truncating -1.25 towards zero gives -1, the 29th; rounding down would
    // give -2, the 28th.
    EXPECT_EQ(t->FieldByName("FECHA")->AsDate(), QDate(1899, 12, 29));
    for (double dias : {1e9, -1e9, std::nan(""), HUGE_VAL}) {
        SCOPED_TRACE(dias);
        t->Edit();
        // Only the first nine characters, "El valor ", are compared, because the rest of the
        // message depends on the refused number.
        EXPECT_EQ(MessageOrSilent([&] { TablaCampo_SetAsDate(t.get(), "FECHA", dias); }).left(9),
                  QString("El valor "));
        // The refusal leaves the table in edit state, so the post still works and stores the date
        // that was there before.
        t->Post();
        EXPECT_EQ(t->FieldByName("FECHA")->AsDate(), QDate(1899, 12, 29));
    }
}
TEST(FieldsClient, DatesAreTruncatedAndFloatsComparedExactly)
{
    db::TClientDataSet c("Mem");
    ClientDataset_Initialize(&c, {"FECHA; DateTime", "IMPORTE; Float"});
    c.Append();
    c.FieldByName("FECHA")->SetAsDateTime(QDateTime(QDate(2024, 5, 3), QTime(14, 0)));
    // In binary floating point 0.1 + 0.2 is slightly more than 0.3. The comparison uses no
    // tolerance, so the stored sum differs from 0.3 and equals only the same sum.
    c.FieldByName("IMPORTE")->SetAsFloat(0.1 + 0.2);
    c.Post();
    EXPECT_EQ(TablaCampo_GetAsDate(&c, "FECHA", 0), General::Date_Encode(2024, 5, 3));
    EXPECT_TRUE(TablaCampo_DistintoAsFloat(&c, "IMPORTE", 0.3));
    EXPECT_FALSE(TablaCampo_DistintoAsFloat(&c, "IMPORTE", 0.1 + 0.2));
    c.Edit();
    TablaCampo_SetAsDate(&c, "FECHA", 0);
    EXPECT_TRUE(c.FieldByName("FECHA")->IsNull());
    // Cancelling brings back the stored date, so the next edit starts from the posted record.
    c.Cancel();
    // Client datasets are not initialised.
    c.Edit();
    TablaRegistro_Inicializa(&c);
    EXPECT_DOUBLE_EQ(c.FieldByName("IMPORTE")->AsFloat(), 0.1 + 0.2);
    c.Cancel();
}

TEST_F(FieldsTest, EventHandlersAreSwapped)
{
    int calls = 0;
    db::TFieldNotifyEvent old;
    // The third argument receives the handler that was installed and the fourth becomes the new
    // one. The first call therefore hands back an empty handler. The second passes that empty one
    // in and gets the counting lambda back, which is called directly to show that it is the same
    // one.
    TablaCampo_SetOnchange(t.get(), "NOMBRE", old, [&](db::TField*) { ++calls; });
    EXPECT_FALSE(old);
    db::TFieldNotifyEvent mine;
    TablaCampo_SetOnchange(t.get(), "NOMBRE", mine, old);
    ASSERT_TRUE(mine);
    mine(nullptr);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(t->FieldByName("NOMBRE")->OnChange());
}

TEST_F(FieldsTest, BlobsFromAndToFiles)
{
    db::TField* datos = t->FieldByName("DATOS");
    const QString file = path("blob.bin"), out = path("out.bin"), empty = path("empty.bin");
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The length is given because the data holds a zero byte: taken as a C string, it would end
    // after "abc". The comparisons further down also pass 7, so a copy cut short at the zero byte
    // would fail.
    f.write("abc\0def", 7);
    f.close();
    // The temporary QFile is closed at the end of the statement and leaves a file of zero bytes on
    // disk.
    QFile(empty).open(QIODevice::WriteOnly);
    t->Edit();
    TablaCampo_SetAsBlobFromFile(datos, file);
    t->Post();
    EXPECT_EQ(datos->AsBytes(), QByteArray("abc\0def", 7));
    TablaCampo_GetAsBlobToFile(datos, out);
    QFile o(out);
    ASSERT_TRUE(o.open(QIODevice::ReadOnly));
    EXPECT_EQ(o.readAll(), QByteArray("abc\0def", 7));
    for (const QString& name : {empty, path("missing.bin")}) {
        t->Edit();
        // The field is filled first, so that the null found after the second load can only come
        // from the empty or missing file and not from an earlier round.
        TablaCampo_SetAsBlobFromFile(datos, file);
        TablaCampo_SetAsBlobFromFile(datos, name);
        t->Post();
        EXPECT_TRUE(datos->IsNull());
    }
    // The last round left the field null, and saving a null blob creates no file.
    TablaCampo_GetAsBlobToFile(datos, path("none.bin"));
    EXPECT_FALSE(exists("none.bin"));
}

TEST_F(FieldsTest, BlobAndFieldCopiesReportFailures)
{
    // The added record becomes the current one, so the blob copies and the name "Dos" further down
    // belong to record "B".
    add(*t, "B", "Dos", 2);
    db::TField* datos = t->FieldByName("DATOS");
    // A null source: False and the destination null.
    db::TClientDataSet c("Mem");
    ClientDataset_Initialize(&c, {"DATOS; Blob", "TEXTO; String; 5"});
    c.Append();
    c.FieldByName("DATOS")->SetAsBytes("xyz");
    t->Edit();
    // TEXTO was never given a value, so it serves as the null source. The false result says that
    // nothing was copied, not that the call failed with an error.
    EXPECT_FALSE(TablaCampo_CopiaBlob(c.FieldByName("TEXTO"), datos));
    EXPECT_TRUE(datos->IsNull());
    EXPECT_TRUE(TablaCampo_CopiaBlob(c.FieldByName("DATOS"), datos));
    t->Post();
    EXPECT_EQ(datos->AsBytes(), QByteArray("xyz"));
    c.Cancel();
    // A fresh row replaces the cancelled one, so the "xyz" checked next can only have come from
    // the table's field.
    c.Append();
    EXPECT_TRUE(TablaCampo_CopiaBlob(datos, c.FieldByName("DATOS")));
    EXPECT_EQ(c.FieldByName("DATOS")->AsBytes(), QByteArray("xyz"));
    c.Cancel();

    // Both fields are null here and the message names CampoOri: the source is checked before the
    // destination.
    EXPECT_EQ(MessageOrSilent([] { TablaCampo_Copia(nullptr, nullptr, true); }),
              QString("Error en parámetros de \"TablaCampo_Copia\". Parámetros: CampoOri=<nil>"));
    EXPECT_EQ(MessageOrSilent([&] { TablaCampo_CopiaBlob(datos, nullptr); }),
              QString("Error en parámetros de \"TablaCampo_CopiaBlob\". Parámetros: CampoDes=<nil>"));
    // A value the destination refuses: False, destination null.
    c.Append();
    c.FieldByName("TEXTO")->SetAsString("abc");
    t->Edit();
    // CANTIDAD gets a value first, so that null afterwards shows the refused copy cleared it.
    // "abc" cannot be read as an integer.
    t->FieldByName("CANTIDAD")->SetAsInteger(5);
    EXPECT_FALSE(TablaCampo_Copia(c.FieldByName("TEXTO"), t->FieldByName("CANTIDAD"), true));
    EXPECT_TRUE(t->FieldByName("CANTIDAD")->IsNull());
    EXPECT_TRUE(TablaCampo_Copia(t->FieldByName("NOMBRE"), c.FieldByName("TEXTO"), true));
    EXPECT_EQ(c.FieldByName("TEXTO")->AsString(), QString("Dos"));
    t->Cancel();
    c.Cancel();
}

TEST_F(FieldsTest, RecordCopyTakesTheFieldsBothTablesHave)
{
    // OTRA shares CODIGO, NOMBRE and DATOS with ARTICULO, while EXTRA exists only in the
    // destination. This lets one copy show a copied, an excluded and an initialised field.
    ASSERT_TRUE(GeneralApollo::Apollo_CreaFichero(path("OTRA.DBF"),
                                                  {"CODIGO; C; 10", "NOMBRE; C; 30", "EXTRA; N; 4", "DATOS; B"},
                                                  {}, true));
    t->Edit();
    t->FieldByName("DATOS")->SetAsBytes("blob");
    t->Post();
    auto otra = Tabla_Abre(dir.path(), "OTRA", "", "", false, false, false, {"DATOS"});
    // The exclusion list matches names without regard to case: "nombre" keeps NOMBRE from being
    // copied. The new record is already posted when the call returns.
    TablaRegistro_CopiaAddPost(t.get(), otra.get(), {"nombre"}, {"DATOS"});
    EXPECT_EQ(otra->FieldByName("CODIGO")->AsString(), QString("A"));
    EXPECT_EQ(otra->FieldByName("NOMBRE")->AsString(), QString());   // excluded
    EXPECT_EQ(otra->FieldByName("EXTRA")->AsInteger(), 0);           // initialised
    // A null field could also read as 0, so this check is what tells an initialised field from one
    // never written.
    EXPECT_FALSE(otra->FieldByName("EXTRA")->IsNull());
    EXPECT_EQ(otra->FieldByName("DATOS")->AsBytes(), QByteArray("blob"));
    EXPECT_EQ(MessageOrSilent([&] { TablaRegistro_Copia(nullptr, otra.get(), {}, {}); }),
              QString("Error en parámetros de \"TablaRegistro_Copia\". Parámetros: TablaOri=<nil>"));
    // The wrapper checks its own destination, so the message carries its name and not that of
    // TablaRegistro_Copia.
    EXPECT_EQ(MessageOrSilent([&] { TablaRegistro_CopiaAddPost(t.get(), nullptr, {}, {}); }),
              QString("Error en parámetros de \"TablaRegistro_CopiaAddPost\". Parámetros: TablaDes=<nil>"));
}

// Records 1 to 3 hold the codes A, AB and B. A range on "A" works as a prefix, so it takes in both
// A and AB.
TEST_F(FieldsTest, ScopesRangesAndValidRecords)
{
    add(*t, "AB");
    add(*t, "B");
    t->SetIndexName("COD");
    Tabla_SetRango(t.get(), {"A"});
    EXPECT_EQ(Tabla_GetRango(t.get()), QStringList({"A"}));
    QStringList seen;
    for (t->First(); !t->Eof(); t->Next())
        seen << t->FieldByName("CODIGO")->AsString();
    EXPECT_EQ(seen, QStringList({"A", "AB"}));
    // Go moves by record number and can land outside the scope, which is why the validity check
    // has to compare the key with the scope instead of relying on the position.
    t->Go(2);
    EXPECT_TRUE(Tabla_EnRegistroValido(t.get()));
    t->Go(3);   // key B, outside the scope
    EXPECT_FALSE(Tabla_EnRegistroValido(t.get()));
    EXPECT_EQ(MessageOrSilent([&] { Tabla_AbortSiNoEnRegistroValido(t.get()); }), QString("<silent>"));
    Tabla_SetRango(t.get(), {});
    EXPECT_EQ(Tabla_GetRango(t.get()), QStringList());
    EXPECT_TRUE(Tabla_EnRegistroValido(t.get()));
    EXPECT_TRUE(Tabla_BuscaCercano(t.get(), "COD", {"A"}));
    // No code begins with "AA", so the search returns false but still leaves the table on the next
    // key in order, AB. Callers must test the result before treating the current record as a
    // match.
    EXPECT_FALSE(Tabla_BuscaCercano(t.get(), "COD", {"AA"}));
    EXPECT_EQ(t->FieldByName("CODIGO")->AsString(), QString("AB"));
    // The key comes back with the full width of the field: CODIGO has ten characters, so "AB" is
    // followed by eight blanks.
    EXPECT_EQ(Tabla_GetClave(t.get()), QStringList({"AB        "}));
    // With true a leading part of the key is enough, so "A" matches AB; with false the whole key
    // must be equal.
    EXPECT_TRUE(Tabla_ClaveIgual(t.get(), {"A"}, true));
    EXPECT_FALSE(Tabla_ClaveIgual(t.get(), {"A"}, false));
    // Selecting another index lifts the scope first.
    Tabla_SetRango(t.get(), {"B"});
    Tabla_SetIndexName(t.get(), "NOM");
    EXPECT_EQ(t->GetScope(0), QString());
    EXPECT_FALSE(Tabla_EnRegistroValido(nullptr));
}

// With no record to stand on, the position is at the end and is not valid. A null table is
// different: it has no valid record, yet it is not reported as being at its end.
TEST_F(FieldsTest, EmptyTableHasNoValidRecord)
{
    ASSERT_TRUE(GeneralApollo::Apollo_CreaFichero(path("VACIA.DBF"), {"A; C; 2"}, {}, true));
    auto v = Tabla_Abre(dir.path(), "VACIA", "", "", false, false, false, {});
    EXPECT_FALSE(Tabla_EnRegistroValido(v.get()));
    EXPECT_TRUE(Tabla_Eof(v.get()));
    EXPECT_FALSE(Tabla_Eof(nullptr));
}

TEST(FieldsClient, RangesAndNearestKeyOnAClientDataset)
{
    db::TClientDataSet c("Mem");
    ClientDataset_Initialize(&c, {"NUM; String; 10", "LIN; String; 4"});
    for (auto [n, l] : {std::pair{"2024/1", "0001"}, {"2024/1", "0002"}, {"2024/2", "0001"}, {"2023/9", "0001"}}) {
        c.Append();
        c.FieldByName("NUM")->SetAsString(n);
        c.FieldByName("LIN")->SetAsString(l);
        c.Post();
    }
    // Sorted by both fields the rows run 2023/9 0001, 2024/1 0001, 2024/1 0002, 2024/2 0001. The
    // nearest-key results below follow from this order and not from the order of insertion.
    Tabla_SetIndexFieldNames(&c, "NUM;LIN");
    EXPECT_EQ(Tabla_GetIndexFieldNames(&c), QString("NUM;LIN"));
    // The last value may be a leading part: "00" matches LIN 0001. With "0003" nothing in 2024/1
    // is left, so the search stops on the row of 2024/2 and returns false.
    EXPECT_TRUE(Tabla_BuscaCercano(&c, "", {"2024/1", "00"}));
    EXPECT_EQ(c.FieldByName("LIN")->AsString(), QString("0001"));
    EXPECT_FALSE(Tabla_BuscaCercano(&c, "", {"2024/1", "0003"}));
    EXPECT_EQ(c.FieldByName("NUM")->AsString(), QString("2024/2"));
    // A range may give fewer values than the index has fields. With NUM alone it takes in both
    // lines of 2024/1, and an empty list brings back all four rows.
    Tabla_SetRango(&c, {"2024/1"});
    EXPECT_EQ(c.RecordCount(), 2);
    EXPECT_EQ(Tabla_GetRango(&c), QStringList({"2024/1"}));
    Tabla_SetRango(&c, {});
    EXPECT_EQ(c.RecordCount(), 4);
    EXPECT_EQ(Tabla_GetRango(&c), QStringList());
}

TEST_F(FieldsTest, StandAloneOpenChecksItsArguments)
{
    // A name made only of blanks counts as not given. The second call asks for the table to be
    // emptied without exclusive use, which is refused before any file is opened.
    EXPECT_EQ(MessageOrSilent([] { Tabla_Abre("", " ", "", "", false, false, false, {}); }),
              QString("Error en parámetros de \"Tabla_Abre\". Parámetros: tabla no indicada"));
    EXPECT_EQ(MessageOrSilent([] { Tabla_Abre("", "X", "", "", false, false, true, {}); }),
              QString("Error en parámetros de \"Tabla_Abre\". Parámetros: especificado vaciarla sin indicar uso "
                      "exclusivo \"X\""));
    // The fixture's own handle must be closed first, as the next call opens the same file for
    // exclusive use. That call also empties the table, hence the record count of 0.
    t->CierraSiempre();
    auto e = Tabla_Abre(dir.path(), "ARTICULO.DBF", "", "NOM", true, false, true, {"DATOS"});
    EXPECT_EQ(e->RecCount(), 0);
    EXPECT_EQ(e->IndexName(), QString("NOM"));
    EXPECT_EQ(e->FieldByName("DATOS")->DataType(), db::ftBlob);
    e.reset();
    // The program's folder when none is given; a missing file goes through the retry box.
    General::Folder_SetExe(dir.path());
    EXPECT_EQ(MessageOrSilent([] { Tabla_Abre("", "NOHAY", "", "", false, true, false, {}); }), QString("<silent>"));
    // The program folder is global state, so it is set back for the tests that run later in this
    // process.
    General::Folder_SetExe(QString());
    EXPECT_EQ(retry->captions, QStringList({"Abriendo fichero"}));
}

TEST_F(FieldsTest, TheThreeFilesOfATable)
{
    // The table is closed before its files are copied, so the copy is not taken from files in use.
    t->CierraSiempre();
    EXPECT_TRUE(Tabla_CopiaFicheros(path("ARTICULO.DBF"), path("COPIA.DBF")));
    EXPECT_TRUE(exists("COPIA.DBF") && exists("COPIA.SMT") && exists("COPIA.NSX"));
    // The extension given is ignored: each of the three files keeps its own, so "OTRA.XYZ" yields
    // OTRA.DBF, OTRA.SMT and OTRA.NSX. A name without extension works as well, as the delete
    // shows.
    EXPECT_TRUE(Tabla_RenombraFicheros(path("COPIA.DBF"), path("OTRA.XYZ")));
    EXPECT_TRUE(exists("OTRA.DBF") && exists("OTRA.SMT") && exists("OTRA.NSX"));
    EXPECT_FALSE(exists("COPIA.DBF"));
    EXPECT_TRUE(Tabla_BorraFicheros(path("OTRA")));
    EXPECT_FALSE(exists("OTRA.DBF") || exists("OTRA.SMT") || exists("OTRA.NSX"));
    // An empty name means there is nothing to do and counts as success.
    EXPECT_TRUE(Tabla_BorraFicheros(""));
    EXPECT_TRUE(Tabla_RenombraFicheros("", path("X")));
    // A destination that already exists is not replaced by a rename.
    EXPECT_TRUE(Tabla_CopiaFicheros(path("ARTICULO.DBF"), path("COPIA.DBF")));
    EXPECT_FALSE(Tabla_RenombraFicheros(path("ARTICULO.DBF"), path("COPIA.DBF")));
}

TEST_F(FieldsTest, EditReintentandoOnAFreeRecordEditsAtOnce)
{
    Tabla_EditReintentando(t.get(), "Artículos", "");
    EXPECT_EQ(t->State(), db::dsEdit);
    // A table already being edited is accepted and stays in edit state, without a retry box.
    Tabla_EditReintentando(t.get(), "Artículos", "");
    EXPECT_TRUE(retry->captions.isEmpty());
    t->Cancel();
}

// Only a record held elsewhere is waited for: any other refusal of the edit,
// the delete or the recall (here the table's own handlers) is passed on at
// once with its message. Before, each was taken for a lock and shown as the
// retry box "Registro bloqueado", which Cancel turned into a silent abort.
TEST_F(FieldsTest, ARefusalThatIsNoLockIsPassedOnWithoutTheRetryBox)
{
    const QString motivo = QStringLiteral("No se puede escribir en el disco");
    t->SetBeforeEdit([&](db::TDataSet*) { throw talvex::EMessageAbort(motivo); });
    t->SetBeforeDelete([&](db::TDataSet*) { throw talvex::EMessageAbort(motivo); });
    t->First();
    EXPECT_EQ(MessageOrSilent([&] { Tabla_EditReintentando(t.get(), "Artículos", "A"); }), motivo);
    EXPECT_EQ(t->State(), db::dsBrowse);
    EXPECT_EQ(MessageOrSilent([&] { Tabla_BorraReintentando(t.get(), "Artículos", "A"); }), motivo);
    EXPECT_FALSE(t->Deleted());
    EXPECT_TRUE(retry->captions.isEmpty()) << retry->captions.join('\n').toStdString();
    // The handlers refer to a local variable of this test, while the table lives on until
    // TearDown; they are removed before that variable goes out of scope.
    t->SetBeforeEdit({});
    t->SetBeforeDelete({});
}

// Two processes: the child holds record 1 in edit state until told to let it
// go; the parent waits for it through the retry box.
class LockedRecordTest : public FieldsTest {
protected:
    void SetUp() override
    {
        FieldsTest::SetUp();
        ASSERT_EQ(pipe(toParent), 0);
        ASSERT_EQ(pipe(toChild), 0);
        // The child is forked after the table and its record exist and opens a handle of its own.
        // The talk over the pipes is fixed: the child sends 'L' once it holds the record, waits
        // for a byte, lets go, sends 'F' and exits with 0 only if all went well.
        child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            int code = 1;
            try {
                db::TApolloTable other;
                other.SetTableName(path("ARTICULO.DBF"));
                other.Open();
                other.Edit();
                char c = 'L';
                // The read blocks, which keeps the record in edit state for as long as the parent
                // sends nothing.
                if (write(toParent[1], &c, 1) == 1 && read(toChild[0], &c, 1) == 1) {
                    other.Cancel();
                    other.Close();
                    code = 0;
                }
                c = 'F';
                if (write(toParent[1], &c, 1) != 1)
                    code = 1;
            } catch (...) {
            }
            // _exit ends the child without running the destructors and test framework code it
            // inherited, so it neither tears down the parent's fixture nor reports results of its
            // own.
            _exit(code);
        }
        char c = 0;
        // Waiting for 'L' makes sure the record is held before the test body starts; otherwise the
        // parent could edit it first.
        ASSERT_EQ(read(toParent[0], &c, 1), 1);
        ASSERT_EQ(c, 'L');
    }
    void TearDown() override
    {
        // The child is still waiting when the test never called release(), which sets the pid to
        // -1. It is then told to go and waited for, so that it holds no file when the folder is
        // torn down.
        if (child > 0) {
            const char c = 'G';
            (void)!write(toChild[1], &c, 1);
            int status = 0;
            waitpid(child, &status, 0);
        }
        for (int fd : {toParent[0], toParent[1], toChild[0], toChild[1]})
            close(fd);
        FieldsTest::TearDown();
    }
    // Returns only after the child has reported that the record is free and has ended, so an
    // attempt made right after it cannot meet the old lock. Call it once per test: it reaps the
    // child and clears the pid.
    void release()
    {
        const char go = 'G';
        ASSERT_EQ(write(toChild[1], &go, 1), 1);
        char c = 0;
        ASSERT_EQ(read(toParent[0], &c, 1), 1);
        ASSERT_EQ(c, 'F');
        int status = 0;
        waitpid(child, &status, 0);
        child = -1;
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    int toParent[2] = {-1, -1}, toChild[2] = {-1, -1};
    pid_t child = -1;
};

// A record another workstation deleted is not a lock to wait for: the edit
// is refused at once with its message, without the retry box.
TEST_F(FieldsTest, EditReintentandoOfARecordDeletedElsewhereIsRefusedWithoutRetry)
{
    db::TApolloTable other;
    other.SetDatabaseName(dir.path());
    other.SetTableName("ARTICULO");
    other.Open();
    t->First();
    other.First();
    other.Delete();
    const QString message = MessageOrSilent([&] { Tabla_EditReintentando(t.get(), "Artículos", "A"); });
    EXPECT_TRUE(message.contains("Otro puesto ha borrado el registro de")) << message.toStdString();
    EXPECT_EQ(retry->captions, QStringList());
    EXPECT_EQ(t->State(), db::dsBrowse);
}

// Another handle on the table saves a record this one read before: read
// again, this one shows the stored values; deleted there, it is refused
// naming the record and the table moves on to a visible record.
TEST_F(FieldsTest, ReleeReadsTheRecordAsStoredNowAndRefusesOneDeletedElsewhere)
{
    add(*t, "B", "Dos", 2);
    db::TApolloTable other;
    other.SetDatabaseName(dir.path());
    other.SetTableName("ARTICULO");
    other.Open();
    // The search goes back to record A, since the added B became current. Reading the name here
    // also makes this handle hold the old values before the other one changes them.
    ASSERT_TRUE(GeneralApollo::Apollo_Busca(t.get(), "COD", "A"));
    ASSERT_EQ(t->FieldByName("NOMBRE")->AsString().trimmed(), "Uno");
    other.First();
    other.Edit();
    other.FieldByName("NOMBRE")->SetAsString("Uno cambiado");
    other.Post();
    EXPECT_EQ(t->FieldByName("NOMBRE")->AsString().trimmed(), "Uno");   // as it read it
    Tabla_Relee(t.get(), "Artículos", "A");
    EXPECT_EQ(t->FieldByName("NOMBRE")->AsString().trimmed(), "Uno cambiado");
    EXPECT_EQ(t->State(), db::dsBrowse);

    other.First();
    other.Delete();
    EXPECT_EQ(MessageOrSilent([&] { Tabla_Relee(t.get(), "Artículos", "A"); }),
              QStringLiteral("Otro puesto ha borrado el registro de \"Artículos\" (\"A\")"));
    EXPECT_FALSE(t->Deleted());
    EXPECT_EQ(t->FieldByName("CODIGO")->AsString().trimmed(), "B");
    EXPECT_TRUE(retry->captions.isEmpty());
}

// A record taken holds its lock, with the stored values, until it is
// posted or the taking ends; another handle cannot change it meanwhile.
TEST_F(FieldsTest, ARecordTakenHoldsItsLockUntilPostedOrLeft)
{
    db::TApolloTable other;
    other.SetDatabaseName(dir.path());
    other.SetTableName("ARTICULO");
    other.Open();
    t->First();
    (void)t->FieldByName("CANTIDAD")->AsInteger();
    other.First();
    other.Edit();
    other.FieldByName("CANTIDAD")->SetAsInteger(5);
    other.Post();
    {
        // The object's lifetime is the taking: its construction reads the record again and puts
        // the table in edit state, and its destruction cancels an edit that is still open.
        // CANTIDAD shows 5, the value saved by the other handle, and not the one read before.
        const TRegistroTomado tomado(t.get(), "Artículos", "A");
        EXPECT_EQ(t->State(), db::dsEdit);
        EXPECT_EQ(t->FieldByName("CANTIDAD")->AsInteger(), 5);
        EXPECT_THROW(other.Edit(), talvex::EMessageAbort);
    }
    EXPECT_EQ(t->State(), db::dsBrowse);
    EXPECT_NO_THROW(other.Edit());
    other.Cancel();
    {
        const TRegistroTomado tomado(t.get(), "Artículos", "A");
        t->FieldByName("CANTIDAD")->SetAsInteger(6);
        // Once posted there is no edit left to undo, so the end of the scope leaves the stored 6
        // alone.
        t->Post();
    }
    other.Refresh();
    EXPECT_EQ(other.FieldByName("CANTIDAD")->AsInteger(), 6);
}

TEST_F(LockedRecordTest, CancelGivesUpWithTheSilentAbort)
{
    t->Go(1);
    // With no answer set the retry box counts as cancelled, which ends the wait with the silent
    // abort and leaves the table browsing.
    EXPECT_EQ(MessageOrSilent([&] { Tabla_EditReintentando(t.get(), "Artículos", "A"); }), QString("<silent>"));
    EXPECT_EQ(t->State(), db::dsBrowse);
    EXPECT_EQ(retry->captions, QStringList({"Registro bloqueado"}));
    EXPECT_EQ(retry->messages, QStringList({"Registro bloqueado en \"Artículos\" (\"A\")"}));
    EXPECT_EQ(retry->autoSeconds, 5);
}

TEST_F(LockedRecordTest, RetryEditsOnceTheOtherProcessLetsGo)
{
    t->Go(1);
    // Returning true asks for another attempt. The lock is released inside the answer, so the
    // first attempt is sure to fail and the second sure to succeed.
    retry->answer = [&](int) {
        release();
        return true;
    };
    // A blank record code is left out of the message, together with its brackets and quotes.
    Tabla_EditReintentando(t.get(), "Artículos", " ");
    EXPECT_EQ(t->State(), db::dsEdit);
    EXPECT_EQ(retry->messages, QStringList({"Registro bloqueado en \"Artículos\""}));
    t->Cancel();
}

// The codes of the records not deleted, as the file holds them, sorted.
QStringList Vivos(db::TApolloTable& t)
{
    t.Refresh();
    QStringList r;
    for (t.First(); !t.Eof(); t.Next())
        r << t.FieldByName("CODIGO")->AsString().trimmed();
    // The walk follows whichever index is selected, so sorting keeps the result independent of it.
    r.sort();
    return r;
}

// Record 1 held by the other process: the delete waits for it through the
// retry box; given up, it is still there. Before, the delete failed at once
// with the engine's «…el registro 1 está bloqueado por otro usuario».
TEST_F(LockedRecordTest, ADeleteWaitsForTheRecordAndGivingUpDeletesNothing)
{
    t->Go(1);
    EXPECT_EQ(MessageOrSilent([&] { Tabla_BorraReintentando(t.get(), "Artículos", "A"); }), QString("<silent>"));
    EXPECT_EQ(retry->messages, QStringList({"Registro bloqueado en \"Artículos\" (\"A\")"}));
    EXPECT_EQ(retry->autoSeconds, 5);
    EXPECT_EQ(Vivos(*t), QStringList({"A"}));
    // Vivos walked the table to its end, so the table has to go back to record 1 before the second
    // delete.
    t->Go(1);
    retry->answer = [&](int) {
        release();
        return true;
    };
    Tabla_Borra(t.get());
    // The messages add up over the test: one from the attempt given up and one from this delete.
    // It also shows that plain Tabla_Borra waits through the same box.
    EXPECT_EQ(retry->messages.size(), 2);
    EXPECT_EQ(Vivos(*t), QStringList());
    EXPECT_TRUE(reporter->messages.isEmpty()) << reporter->messages.join('\n').toStdString();
}

// The records of one key, the held one between two others in the key's
// order (names "U1" < "UNO" < "UZ"): the delete waits for it and deletes
// all three; given up, none. Before, it failed at once at record 1 with
// "U1" already deleted.
TEST_F(LockedRecordTest, DeletingAKeyWaitsForEachRecordAndIsAllOrNothing)
{
    add(*t, "B", "U1");
    add(*t, "C", "UZ");
    add(*t, "D", "V");
    // The key "U" is a leading part that matches three names; "V" lies outside it and has to
    // survive both calls. B comes before the held record in key order, so finding it still there
    // shows that giving up left no partial delete.
    EXPECT_EQ(MessageOrSilent([&] { GeneralApollo::Apollo_BorraClave(t.get(), "NOM", "U", "Artículos"); }),
              QString("<silent>"));
    EXPECT_EQ(retry->messages, QStringList({"Registro bloqueado en \"Artículos\" (\"U\")"}));
    EXPECT_EQ(Vivos(*t), QStringList({"A", "B", "C", "D"}));
    retry->answer = [&](int) {
        release();
        return true;
    };
    GeneralApollo::Apollo_BorraClave(t.get(), "NOM", "U", "Artículos");
    EXPECT_EQ(retry->messages.size(), 2);
    EXPECT_EQ(Vivos(*t), QStringList({"D"}));
    EXPECT_TRUE(reporter->messages.isEmpty()) << reporter->messages.join('\n').toStdString();
}

} // namespace
