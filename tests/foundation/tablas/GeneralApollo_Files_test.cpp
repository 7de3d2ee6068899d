/*
 * Runs creation, format and index checks, conversion, pack, reindex and file replacement of xbase
 * tables on real files in a test folder. A test builds a table, runs an operation and judges it by
 * the files on disk, the message raised and the records read back. Faults come from a global write
 * hook, from killing a forked child in the middle of a write, or from a progress bar that throws.
 * A hook set in the test process itself is put back before results are checked. The failure tests
 * chiefly look for an unchanged table and no temporary files beside it.
 */
#include "TableLayerTestSupport.h"

#include "foundation/tablas/GeneralApollo.h"
#include "foundation/tablas/GeneralTable.h"
#include "foundation/general/UiHooks.h"

#include "platform/xbase/FileHandle.h"
#include "platform/xbase/Table.h"

#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <functional>
#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

using namespace GeneralApollo;
using talvex_test::MessageOrSilent;

namespace {

// Progress bar that records its moves. The highest position is kept apart from the last one
// because a bar may be set back to 0 when the work ends, and pos alone would then say nothing of
// how far it got.
class Bar : public talvex::Progress {
public:
    void SetPosition(int position) override
    {
        pos = position;
        top = std::max(top, position);
        ++moves;
        positions << position;
    }
    int pos = 0, top = 0, moves = 0;
    QList<int> positions;
};

// Progress of which only the caption counts. The history lets a test check captions that later
// ones replaced; a caption written straight into text, as the conversion test does, does not enter
// it.
class Label : public talvex::Progress {
public:
    void SetPosition(int) override {}
    QString Text() const override { return text; }
    void SetText(const QString& caption) override
    {
        text = caption;
        history << caption;
    }
    QString text;
    QStringList history;
};

TEST(ApolloSchema, FieldDefinitionsAreNormalisedAndValidated)
{
    // Each row holds a definition, whether it is accepted, and the type, width and decimals read
    // from it. A number needs room for its decimals and the point: 5; 3 takes 4 of 5 places and
    // passes, 5; 4 takes all 5 and is refused. L, D and M have the fixed widths 1, 8 and 10
    // whatever the text asks, so a date given as 3; 2 becomes 8 with 0 decimals. B and P are
    // turned into M.
    struct Case {
        const char* def;
        bool valid;
        const char* tipo;
        int ancho, decimales;
    } cases[] = {
        {"PTJBENUNI1; N;  6; 2", true, "N", 6, 2},
        {"IMPORTE; N; 5; 4", false, "N", 5, 4},   // 4 + 1 >= 5
        {"IMPORTE; N; 5; 3", true, "N", 5, 3},
        {"IMPORTE; N; 3", true, "N", 3, 0},
        {"IMPORTE; N; 1.000", true, "N", 1000, 0},   // dots removed
        {"NOMBRE; C; 0", false, "C", 0, 0},
        {"NOMBRE; C", false, "C", 0, 0},
        {"VERSION   ; C;  5   ", true, "C", 5, 0},
        {"USUACTMODI; L       ", true, "L", 1, 0},
        {"FECHA; D; 3; 2", true, "D", 8, 0},
        {"PROVEEDCON; B       ", true, "M", 10, 0},
        {"FOTO; P", true, "M", 10, 0},
        {"NOTAS; M; 4", true, "M", 10, 0},
        {"; C; 4", false, "C", 4, 0},
        {"X; CC; 4", false, "CC", 4, 0},
        {"X; Q; 4", false, "Q", 4, 0},
        {"X; N; 6; -1", false, "N", 6, -1},
    };
    for (const Case& c : cases) {
        TDefCampo d;
        EXPECT_EQ(Apollo_LeeDefCampo(c.def, d), c.valid) << c.def;
        // Type, width and decimals are compared for refused definitions too: the reader has to
        // fill them in even when it returns false.
        EXPECT_EQ(d.Tipo, QString(c.tipo)) << c.def;
        EXPECT_EQ(d.Ancho, c.ancho) << c.def;
        EXPECT_EQ(d.Decimales, c.decimales) << c.def;
    }
    // The parts are split at semicolons and trimmed, so the comma inside STR stays in the
    // expression. An expression made of blanks counts as missing and the tag is refused.
    TDefTag tag;
    EXPECT_TRUE(Apollo_LeeDefTag("NUM; NUMERO+STR(VERSION,2) ; BORRADO=.F.", tag));
    EXPECT_EQ(tag.Tag, QString("NUM"));
    EXPECT_EQ(tag.Expresion, QString("NUMERO+STR(VERSION,2)"));
    EXPECT_EQ(tag.Condicion, QString("BORRADO=.F."));
    EXPECT_FALSE(Apollo_LeeDefTag("NUM;  ", tag));
}

// Fixture for tests that make their own tables. The folder starts empty, which lets a test of a
// refused creation expect no files at all.
class ApolloFilesTest : public tabletest::TableLayerTest {};

TEST_F(ApolloFilesTest, InvalidDefinitionCreatesNothingAndShowsTheParameterError)
{
    // One bad definition refuses the whole list: B needs 4 decimals and the point in a width of 5,
    // and the valid field A must not give a file either.
    EXPECT_FALSE(Apollo_CreaFichero(path("MAL.DBF"), {"A; C; 3", "B; N; 5; 4"}, {}, true));
    EXPECT_EQ(reporter->messages, QStringList({"Error en parámetros de \"Apollo_CreaFichero\". Parámetros: "}));
    EXPECT_TRUE(files().isEmpty());
    // With the last argument false the refusal is told by the result alone, so the count stays at
    // the 1 message of the call above.
    EXPECT_FALSE(Apollo_CreaFichero(path("MAL.DBF"), {"A; C; 3"}, {"T;"}, false));
    EXPECT_EQ(reporter->messages.size(), 1);
    // This variant raises an exception instead of returning false. MessageOrSilent gives its text,
    // "<silent>" when the operation was aborted without one, and an empty string when nothing was
    // raised.
    EXPECT_EQ(MessageOrSilent([&] { Apollo_CreaFicheroAbort(path("MAL.DBF"), {"A; Q; 3"}, {}); }), QString("<silent>"));
}

TEST_F(ApolloFilesTest, RefusedTagLeavesNoFilesBehind)
{
    // The tag has a name and an expression, so it passes as a definition. It fails because the
    // table has no field NOEXISTE, which gives the creation message and not the parameter error.
    EXPECT_FALSE(Apollo_CreaFichero(path("MAL.DBF"), {"A; C; 3"}, {"T; NOEXISTE"}, true));
    EXPECT_EQ(reporter->messages, QStringList({"No se ha podido crear la tabla: " + path("MAL.DBF")}));
    EXPECT_TRUE(files().isEmpty());
}

// A full disk while the table is written: the message names the table and
// carries the engine's, which names the file and the system's reason (it
// said only the table before); nothing is left.
TEST_F(ApolloFilesTest, AFullDiskIsToldWithTheFileAndTheReason)
{
    // The hook is asked at each write: 0 lets it through, another value makes it fail with that
    // system error. Setting a hook returns the former one, which has to be put back or later
    // writes of the test process would fail as well.
    const auto anterior = xbase::setWriteFault([](const QString&, qint64, qint64) { return ENOSPC; });
    const bool creada = Apollo_CreaFichero(path("LLENO.DBF"), {"A; C; 3"}, {"T; A"}, true);
    xbase::setWriteFault(anterior);
    EXPECT_FALSE(creada);
    ASSERT_EQ(reporter->messages.size(), 1);
    // The engine's part after the line break is checked loosely: it must begin with the table's
    // folder and end with the closing parenthesis of the system's reason.
    const QString inicio = "No se ha podido crear la tabla: " + path("LLENO.DBF") + "\r\n" + dir.path();
    EXPECT_TRUE(reporter->messages[0].startsWith(inicio) && reporter->messages[0].endsWith(u')'))
        << reporter->messages[0].toStdString();
    EXPECT_TRUE(files().isEmpty());
}

TEST_F(ApolloFilesTest, CreationReplacesExistingFiles)
{
    createArticulo();
    EXPECT_TRUE(exists("ARTICULO.DBF"));
    EXPECT_TRUE(exists("ARTICULO.SMT"));
    EXPECT_TRUE(exists("ARTICULO.NSX"));
    // The new layout has neither memo fields nor tags, so it writes a .DBF alone. The old .SMT and
    // .NSX have to go too, or they would stand beside data they do not belong to.
    ASSERT_TRUE(Apollo_CreaFichero(path("ARTICULO.DBF"), {"A; C; 3"}, {}, true));
    EXPECT_EQ(files(), QStringList({"ARTICULO.DBF"}));
}

TEST_F(ApolloFilesTest, FormatCheckReportsTheFirstDifference)
{
    createArticulo();
    const QString file = path("ARTICULO.DBF");
    QStringList defs = tabletest::defsArticulo();
    EXPECT_EQ(Apollo_CompruebaFormato(file, defs), QString());
    // Field order is not compared.
    QStringList reordered = defs;
    reordered.move(0, 5);
    EXPECT_EQ(Apollo_CompruebaFormato(file, reordered), QString());

    // Checks the same file against the real definitions with one of them replaced, so that each
    // expectation below rests on a single difference.
    auto changed = [&](int i, const QString& def) {
        QStringList d = defs;
        d[i] = def;
        return Apollo_CompruebaFormato(file, d);
    };
    EXPECT_EQ(changed(0, "CODIGOX; C; 10"), QString("Le falta el campo 'CODIGOX'"));
    EXPECT_EQ(changed(0, "CODIGO; N; 10"), QString("No coincide el tipo del campo 'CODIGO'"));
    EXPECT_EQ(changed(0, "CODIGO; C; 12"), QString("No coincide el tamaño del campo 'CODIGO'"));
    EXPECT_EQ(changed(3, "PRECIO; N; 10; 3"), QString("No coincide el número de decimales del campo 'PRECIO'"));
    // 9 decimals and the point fill the width of 10, so the definition itself is refused and the
    // parameter error comes before a comparison with the file.
    EXPECT_EQ(changed(3, "PRECIO; N; 10; 9"), QString("Error en parámetros de 'Apollo_CompruebaFormato'"));
    EXPECT_EQ(changed(7, "DATOS; M"), QString());   // a binary blob is a memo of width 10 in the file
    EXPECT_EQ(Apollo_CompruebaFormato(file, defs.mid(0, 7)),
              QString("No coincide el número de campos (tiene 8 en vez de 7)"));
    EXPECT_EQ(Apollo_CompruebaFormato(path("NOHAY.DBF"), defs), QString("NO SE HA PODIDO ABRIR LA TABLA"));
}

TEST_F(ApolloFilesTest, ElevenFieldsAgainstTenDefinitions)
{
    QStringList defs;
    // Makes F0 to F10. The first ten agree with the definitions given below, so F10 can be noticed
    // by the count alone.
    for (int i = 0; i < 11; ++i)
        defs << QString("F%1; C; 2").arg(i);
    ASSERT_TRUE(Apollo_CreaFichero(path("ONCE.DBF"), defs, {}, true));
    EXPECT_EQ(Apollo_CompruebaFormato(path("ONCE.DBF"), defs.mid(0, 10)),
              QString("No coincide el número de campos (tiene 11 en vez de 10)"));
}

TEST_F(ApolloFilesTest, IndexCheckReportsTheFirstDifference)
{
    createArticulo();
    const QString file = path("ARTICULO.DBF");
    // Tag names and expressions are compared without regard to case; the file holds COD on CODIGO
    // and NOM on UPPER(NOMBRE).
    EXPECT_EQ(Apollo_CompruebaIndices(file, {"cod; codigo", "NOM; upper(nombre)"}), QString());
    EXPECT_EQ(Apollo_CompruebaIndices(file, {"COD; CODIGO"}),
              QString("No coincide el número de indices (tiene 2 en vez de 1)"));
    // Two tags are given against two in the file, so the count agrees and the check gets as far as
    // the name.
    EXPECT_EQ(Apollo_CompruebaIndices(file, {"COD; CODIGO", "NAM; UPPER(NOMBRE)"}), QString("Falta el indice 'NAM'"));
    EXPECT_EQ(Apollo_CompruebaIndices(file, {"COD; CODIGO+NOMBRE", "NOM; UPPER(NOMBRE)"}),
              QString("No coincide la expresión del indice 'COD'"));
    EXPECT_EQ(Apollo_CompruebaIndices(file, {"COD", "NOM; UPPER(NOMBRE)"}),
              QString("Error en parámetros de 'Apollo_CompruebaIndices'"));
    EXPECT_EQ(Apollo_CompruebaIndices(path("NOHAY.DBF"), {"COD; CODIGO"}), QString("NO SE HA PODIDO ABRIR LA TABLA"));
}

// A table with live, deleted and blob-holding records.
class FilledTest : public tabletest::TableLayerTest {
protected:
    void SetUp() override
    {
        // The base fixture comes first, since createArticulo works in the folder it prepares. Each
        // record's values follow from its number: record 4 gets code C4, price 4 * 1.25 = 5.0,
        // memo "nota 4" and a blob of 400 bytes of value 4. A value copied to the wrong record
        // therefore shows at once.
        TableLayerTest::SetUp();
        createArticulo();
        t = articulo();
        t->Abre();
        for (int i = 1; i <= 6; ++i) {
            add(*t, QString("C%1").arg(i), QString("Nombre %1").arg(i), i);
            // The record is opened again for editing to fill the fields that add does not take.
            t->Edit();
            t->FieldByName("PRECIO")->SetAsFloat(i * 1.25);
            t->FieldByName("NOTAS")->SetAsString(QString("nota %1").arg(i));
            t->FieldByName("DATOS")->SetAsBytes(QByteArray(100 * i, char(i)));
            t->Post();
        }
        // Go moves by record number. Delete marks the record and leaves it in the file, so codes
        // C1, C3, C4 and C6 stay live: 4 records of 6, on which the expected lists and the 67
        // percent of the pack tests rest.
        for (int r : {2, 5}) {
            t->Go(r);
            t->Delete();
        }
        t->CierraSiempre();
    }
    void TearDown() override
    {
        // The table object goes before the base fixture is torn down, so it cannot outlive what
        // the base prepared.
        t.reset();
        TableLayerTest::TearDown();
    }
    // Codes in index order with each record's blob size, after opening again.
    QStringList contents()
    {
        t->Abre();
        QStringList out;
        // Reading through COD tests the index along with the data, as a record missing from the
        // tag would be missing from the list. Deleted records are skipped, so the list is the same
        // before and after a pack. The selection outlives the close and is applied at the next
        // open.
        t->SetIndexName("COD");
        for (t->First(); !t->Eof(); t->Next())
            out << QString("%1:%2:%3")
                       .arg(t->FieldByName("CODIGO")->AsString())
                       .arg(t->FieldByName("DATOS")->BlobSize())
                       .arg(t->FieldByName("NOTAS")->AsString());
        t->Cierra();
        return out;
    }
    bool leftovers() const
    {
        // Temporary files are known by how their names begin. The search covers the table's own
        // folder, so a copy built in another folder needs its own check.
        for (const QString& f : files())
            if (f.startsWith("#") || f.startsWith("TMP_"))
                return true;
        return false;
    }
    std::unique_ptr<TApolloTable2> t;
};

TEST_F(FilledTest, ConversionKeepsEveryLiveRecordInTheNewLayout)
{
    QStringList newDefs = tabletest::defsArticulo();
    newDefs.removeAt(5);                  // ACTIVO dropped
    newDefs[1] = "NOMBRE    ; C; 40";     // wider
    newDefs << "NUEVO     ; N; 8; 2";     // new, starts empty
    t->SetDefsCampos(newDefs);
    Label lab1, lab2;
    lab1.text = "Fichero: ";
    Bar bar;
    t->Convierte(&bar, nullptr, &lab1, &lab2);
    // The conversion must give back the opens it made; one left over would keep the table open
    // after the call.
    EXPECT_EQ(t->Opens(), 0);
    EXPECT_EQ(lab1.text, "Fichero: " + path("ARTICULO.DBF"));
    // value(0) gives an empty string when no caption came, so the check fails instead of reading
    // past the end of the list.
    EXPECT_EQ(lab2.history.value(0), QString("IMPORTANDO DATOS"));
    EXPECT_EQ(bar.top, 100);
    EXPECT_EQ(t->DistintoFormato(), QString());
    EXPECT_EQ(t->DistintoIndices(), QString());
    EXPECT_EQ(contents(), QStringList({"C1:100:nota 1", "C3:300:nota 3", "C4:400:nota 4", "C6:600:nota 6"}));
    t->Abre();
    // C4 is looked up through the rebuilt index, and its price 5.0 and 400 bytes of value 4 show
    // that the values went along with their own record.
    EXPECT_TRUE(GeneralApollo::Apollo_Busca(t.get(), "COD", "C4"));
    EXPECT_DOUBLE_EQ(t->FieldByName("PRECIO")->AsFloat(), 5.0);
    EXPECT_EQ(t->FieldByName("NUEVO")->AsFloat(), 0.0);   // new fields start empty
    EXPECT_EQ(t->FieldByName("DATOS")->AsBytes(), QByteArray(400, char(4)));
    t->Cierra();
    EXPECT_FALSE(leftovers()) << files().join(",").toStdString();
}

TEST_F(FilledTest, FailedConversionLeavesTheSourceUntouched)
{
    QFile before(path("ARTICULO.DBF"));
    ASSERT_TRUE(before.open(QIODevice::ReadOnly));
    // The whole data file is compared byte by byte, because reading the records back would not
    // show a changed header or a lost deletion mark.
    const QByteArray bytes = before.readAll();
    before.close();
    // The tag uses a function that does not exist, so the index of the copy cannot be built and
    // the conversion must stop before the swap.
    t->SetDefsTags({"COD; NOEXISTE(CODIGO)"});
    EXPECT_FALSE(MessageOrSilent([&] { t->Convierte(nullptr, nullptr, nullptr, nullptr); }).isEmpty());
    QFile after(path("ARTICULO.DBF"));
    ASSERT_TRUE(after.open(QIODevice::ReadOnly));
    EXPECT_EQ(after.readAll(), bytes);
    EXPECT_FALSE(leftovers()) << files().join(",").toStdString();
    // Usable tags are declared again first, because contents() reads through COD with this same
    // table object.
    t->SetDefsTags(tabletest::tagsArticulo());
    EXPECT_EQ(contents().size(), 4);
}

// A value the new layout cannot hold stops the conversion, naming the field
// and the table's file (the table opened for the copy has no other name).
TEST_F(FilledTest, ConversionThatCannotCopyAValueNamesTheTable)
{
    QStringList newDefs = tabletest::defsArticulo();
    newDefs[1] = "NOMBRE    ; N; 4";   // "Nombre 1" is no number
    t->SetDefsCampos(newDefs);
    EXPECT_EQ(MessageOrSilent([&] { t->Convierte(nullptr, nullptr, nullptr, nullptr); }),
              "No se ha podido copiar el campo 'NOMBRE' de la tabla " + path("ARTICULO.DBF"));
    EXPECT_FALSE(leftovers()) << files().join(",").toStdString();
    t->SetDefsCampos(tabletest::defsArticulo());
    EXPECT_EQ(contents(), QStringList({"C1:100:nota 1", "C3:300:nota 3", "C4:400:nota 4", "C6:600:nota 6"}));
}

TEST_F(FilledTest, ConversionWithTheCopyInAnotherFolder)
{
    QTemporaryDir other;
    // The last argument is the folder where the copy is built. That folder must be empty
    // afterwards, the copy having taken the table's place.
    Apollo_Convierte(path("ARTICULO.DBF"), tabletest::defsArticulo(), tabletest::tagsArticulo(), {}, nullptr,
                     nullptr, nullptr, nullptr, other.path());
    EXPECT_TRUE(QDir(other.path()).entryList(QDir::Files).isEmpty());
    EXPECT_EQ(contents().size(), 4);
    EXPECT_FALSE(leftovers());
}

// A conversion killed while it builds its copy leaves the copy behind; the
// next open of the table removes it when it is beside the table, and the
// table is as it was.  A copy in another folder is not in the table's
// journal (which names only files of the table's folder): the next open
// leaves it, and nothing beside the table.
TEST_F(FilledTest, InterruptedConversionLeavesNoCopyAfterTheNextOpen)
{
    for (const bool elsewhere : {false, true}) {
        SCOPED_TRACE(elsewhere ? "copy in another folder" : "copy beside the table");
        QTemporaryDir other;
        // The conversion runs in a child process because SIGKILL ends it on the spot, with no
        // destructor or error handler run. Should the child get to the end, _exit keeps it from
        // destroying its copy of other, which would remove the folder the parent still reads.
        const pid_t pid = ::fork();
        if (pid == 0) {
            int writes = 0;
            // Kills at the third write to the copy's data file, when the copy is already on disk.
            // The hook is set after the fork, so it exists in the child alone and the parent has
            // nothing to put back.
            xbase::setWriteFault([&](const QString& p, qint64, qint64) {
                if (QFileInfo(p).fileName().startsWith("TMP_") && p.endsWith(".DBF") && ++writes == 3)
                    ::raise(SIGKILL);
                return 0;
            });
            Apollo_Convierte(path("ARTICULO.DBF"), tabletest::defsArticulo(), tabletest::tagsArticulo(), {},
                             nullptr, nullptr, nullptr, nullptr, elsewhere ? other.path() : QString());
            ::_exit(0);
        }
        int status = 0;
        ::waitpid(pid, &status, 0);
        // A child that ended by itself would mean that the third write never came, and the rest
        // would prove nothing.
        ASSERT_TRUE(WIFSIGNALED(status));
        const QString copies = elsewhere ? other.path() : dir.path();
        // Has to be looked at before contents(), since the open made there is what removes the
        // copy.
        ASSERT_FALSE(QDir(copies).entryList({"TMP_*"}, QDir::Files).isEmpty());
        EXPECT_EQ(contents(), QStringList({"C1:100:nota 1", "C3:300:nota 3", "C4:400:nota 4", "C6:600:nota 6"}));
        // Beside the table the copy must be gone, in the other folder it must still be there;
        // !elsewhere gives the expected answer for both cases.
        EXPECT_EQ(QDir(copies).entryList({"TMP_*"}, QDir::Files).isEmpty(), !elsewhere);
        EXPECT_FALSE(leftovers()) << files().join(",").toStdString();
        EXPECT_FALSE(QFile::exists(path("ARTICULO.SWP")));
    }
}

TEST_F(FilledTest, PackWithBlobsCopiesThroughTemporaryFiles)
{
    Bar bar;
    Label lab;
    t->Comprime(&bar, &lab);
    EXPECT_EQ(lab.text, "Fichero: " + path("ARTICULO.DBF"));
    EXPECT_EQ(bar.top, 67);   // 4 live records of 6 in the file
    EXPECT_EQ(contents(), QStringList({"C1:100:nota 1", "C3:300:nota 3", "C4:400:nota 4", "C6:600:nota 6"}));
    t->Abre();
    EXPECT_EQ(t->RecCount(), 4);
    t->Cierra();
    EXPECT_EQ(t->DistintoIndices(), QString());
    EXPECT_FALSE(leftovers()) << files().join(",").toStdString();
}

// The operations that build a table's new files under temporary names (the
// pack with blobs, the conversion, the engine's pack) on a disk that fills up
// at any write to their temporary files: the message names the table, not
// the temporary file, with the system's reason in Spanish; the table is as
// it was and nothing is left.
bool esTemporal(const QString& p)
{
    // Looks at the last part of the path alone, so a folder whose name begins with TMP_ does not
    // make the files inside it temporary. The beginnings are those leftovers() looks for.
    const QString f = QFileInfo(p).fileName();
    return f.startsWith(u'#') || f.startsWith(QLatin1String("TMP_"));
}

// Runs Operacion with the n-th write to a temporary file failing for the
// system's want of room, for n = 1, 2, ... until it runs to its end; each
// failure must say Esperado and leave Comprueba true.  The number of
// failures seen.
int llenaEnCadaEscritura(const std::function<void()>& Operacion, const QString& Esperado,
                         const std::function<void()>& Comprueba)
{
    // The limit ends the test when an operation goes on failing for ever.
    for (int n = 1; n < 2000; ++n) {
        int escrituras = 0;
        const auto anterior = xbase::setWriteFault([&](const QString& p, qint64, qint64) {
            // Counts writes to temporary files and fails exactly one. With n = 3 the first two
            // pass, the third gets ENOSPC, and later ones, such as those of the clean-up, pass
            // again.
            return esTemporal(p) && ++escrituras == n ? ENOSPC : 0;
        });
        const QString mensaje = MessageOrSilent(Operacion);
        xbase::setWriteFault(anterior);
        // Fewer than n writes means that none was failed, so the operation ran to its end and must
        // have raised nothing. An operation with 5 such writes ends here at n = 6 and gives 5.
        if (escrituras < n) {
            EXPECT_EQ(mensaje, QString()) << n;
            return n - 1;
        }
        EXPECT_EQ(mensaje, Esperado) << "at write " << n;
        Comprueba();
        // The rounds share one table, so after a first broken check the later ones would start
        // from a damaged state.
        if (::testing::Test::HasFailure())
            return n;
    }
    ADD_FAILURE() << "the operation never ends";
    return 0;
}

TEST_F(FilledTest, AFullDiskWhileATemporaryCopyIsWrittenIsToldOnTheTable)
{
    const QString razon = " (No queda espacio en el dispositivo)";
    const QStringList todos = {"C1:100:nota 1", "C3:300:nota 3", "C4:400:nota 4", "C6:600:nota 6"};
    const auto comprueba = [&] {
        // Must come before contents(), which opens the table: an open can itself remove copies
        // left behind and would hide them.
        EXPECT_FALSE(leftovers()) << files().join(",").toStdString();
        EXPECT_EQ(contents(), todos);
    };
    // The bound shows that the fault really struck several times without tying the test to an
    // exact number of writes.
    EXPECT_GT(llenaEnCadaEscritura([&] { t->Convierte(nullptr, nullptr, nullptr, nullptr); },
                                   path("ARTICULO.DBF") + ": no se ha podido convertir" + razon, comprueba),
              3);
    // The last round of the loop above completed its conversion, so the pack works on the
    // converted table.
    EXPECT_GT(llenaEnCadaEscritura([&] { t->Comprime(nullptr, nullptr); },
                                   path("ARTICULO.DBF") + ": no se ha podido comprimir" + razon, comprueba),
              3);
}

// SIMPLE.DBF, without blobs: codes D, C, B, A, the second deleted, open.
void tablaSimple(db::TApolloTable& t, const QString& ruta)
{
    // A failed ASSERT_TRUE leaves this helper alone; the caller would go on with a table that was
    // not opened.
    ASSERT_TRUE(Apollo_CreaFichero(ruta, {"CODIGO; C; 4", "N; N; 4"}, {"COD; CODIGO"}, true));
    t.SetTableName(ruta);
    t.Open();
    // The codes go in backwards, so record order and COD order differ: record 1 is D, which sorts
    // last.
    for (const char* c : {"D", "C", "B", "A"}) {
        t.Append();
        t.FieldByName("CODIGO")->SetAsString(c);
        t.Post();
    }
    t.Go(2);
    t.Delete();
}

TEST_F(ApolloFilesTest, AFullDiskWhileTheEnginePacksIsToldOnTheTable)
{
    db::TApolloTable t;
    tablaSimple(t, path("SIMPLE.DBF"));
    int antes = 0;
    EXPECT_GT(llenaEnCadaEscritura(
                  [&] {
                      // Taken anew in each round just before the pack, so the check compares with
                      // what that very round found.
                      antes = t.RecCount();
                      Apollo_Comprime(&t, {}, nullptr, nullptr);
                  },
                  path("SIMPLE.DBF") + ": no se ha podido comprimir (No queda espacio en el dispositivo)",
                  [&] {
                      // The count is read without opening the table again, so a failed pack has to
                      // leave t open and usable.
                      EXPECT_EQ(t.RecCount(), antes);
                      for (const QString& f : files())
                          EXPECT_FALSE(esTemporal(f)) << f.toStdString();
                  }),
              0);
    EXPECT_EQ(t.RecCount(), 3);
}

TEST_F(ApolloFilesTest, PackWithoutBlobsUsesTheEnginePackAndKeepsTheOpenState)
{
    db::TApolloTable t;
    tablaSimple(t, path("SIMPLE.DBF"));
    t.SetIndexName("COD");
    // Record 1 lies before the deleted record 2 and keeps its number through the pack. In COD
    // order it is the last, so a table simply left at its first record would stand on A and fail
    // the checks below.
    t.Go(1);
    Bar bar;
    Apollo_Comprime(&t, {}, &bar, nullptr);
    EXPECT_TRUE(t.Active());
    EXPECT_FALSE(t.Exclusive());
    EXPECT_EQ(t.RecCount(), 3);
    EXPECT_EQ(t.IndexName(), QString("COD"));
    EXPECT_EQ(t.RecNo(), 1);   // the record number is put back
    EXPECT_EQ(t.FieldByName("CODIGO")->AsString(), QString("D"));
    // Two steps (one tag + the pack), each half of the bar; the engine's pack
    // reports them as one, so the bar stops half-way.
    EXPECT_EQ(bar.top, 50);
    EXPECT_EQ(bar.pos, 0);     // reset by the hook at the end
    EXPECT_GE(bar.moves, 3);
}

// The retry box of a table held by another workstation: each question kept;
// the first Reintentar lets the other's table go, when asked to.
class Sostenida : public talvex::UiHooks::RetryAsker {
public:
    // This question takes no answer. It is kept all the same, so an unexpected one would upset the
    // count of one question.
    void Retry(const QString&, const QString& m, int) override { Preguntas << m; }
    bool RetryCancel(const QString& titulo, const QString& m, int) override
    {
        // Returning false stands for Cancel. Before returning true the other table is closed, so
        // the next try finds the file free; without that the question would come again.
        Preguntas << titulo + ": " + m;
        if (!Suelta)
            return false;
        Otro->Close();
        return true;
    }
    QStringList Preguntas;
    bool Suelta = false;
    // Not owned. It must be set whenever Suelta is true, as RetryCancel closes it without looking
    // for null.
    db::TApolloTable* Otro = nullptr;
};

// A pack or a reindex of a table another workstation holds offers the retry
// naming the file (Cancel ends it silently), and goes on once it is let go.
TEST_F(ApolloFilesTest, PackAndReindexOfATableHeldElsewhereOfferTheRetry)
{
    createArticulo();
    for (const bool reindexa : {false, true})
        for (const bool suelta : {false, true}) {
            SCOPED_TRACE(std::string(reindexa ? "reindex" : "pack") + (suelta ? ", let go" : ", cancelled"));
            // A second table object on the same file plays the other workstation; its plain Open
            // is enough to make the operation ask. Both objects are new in each of the four
            // rounds, so no round inherits an open table.
            db::TApolloTable holder, t;
            holder.SetTableName(path("ARTICULO.DBF"));
            holder.Open();
            t.SetTableName(path("ARTICULO.DBF"));
            auto asker = std::make_shared<Sostenida>();
            asker->Suelta = suelta;
            asker->Otro = &holder;
            // The asker is put back before the checks, so that it does not stay on for other tests
            // when one of them ends this test early.
            const auto anterior = talvex::UiHooks::SetRetryAsker(asker);
            const QString dicho = MessageOrSilent([&] {
                if (reindexa)
                    Apollo_Indexa(&t, {"COD; CODIGO"}, nullptr, nullptr, nullptr, nullptr);
                else
                    Apollo_Comprime(&t, {}, nullptr, nullptr);
            });
            talvex::UiHooks::SetRetryAsker(anterior);
            EXPECT_EQ(dicho, suelta ? QString() : QString("<silent>"));
            ASSERT_EQ(asker->Preguntas.size(), 1);
            EXPECT_TRUE(asker->Preguntas[0].startsWith("Abriendo fichero: ")) << asker->Preguntas[0].toStdString();
            EXPECT_TRUE(asker->Preguntas[0].contains(path("ARTICULO.DBF"))) << asker->Preguntas[0].toStdString();
            EXPECT_TRUE(reporter->messages.isEmpty()) << reporter->messages.join('\n').toStdString();
            // Whether the operation went on or was cancelled, the table must not be left in
            // exclusive mode, and the index file must still be there.
            EXPECT_FALSE(t.Exclusive());
            EXPECT_TRUE(QFile::exists(path("ARTICULO.NSX")));
        }
}

TEST_F(FilledTest, ReindexRebuildsTheDeclaredTags)
{
    Bar b1, b2;
    Label l1, l2;
    // CAN is not in the file as it was created, so the reindex has to work from the declared list
    // and not from the tags it finds.
    t->SetDefsTags({"COD; CODIGO", "NOM; UPPER(NOMBRE)", "CAN; STR(CANTIDAD,5)"});
    t->Indexa(&b1, &b2, &l1, &l2);
    EXPECT_FALSE(t->Active());
    EXPECT_FALSE(t->Exclusive());
    EXPECT_EQ(l1.text, "Fichero: " + path("ARTICULO.NSX"));
    // The empty caption clears the label before the first tag is named.
    EXPECT_EQ(l2.history, QStringList({"", "Tag: COD", "Tag: NOM", "Tag: CAN"}));
    EXPECT_EQ(b1.top, 100);    // three tags, a third of the bar each
    // In whole numbers 100 / 3 gives 33 and 200 / 3 gives 66, the positions after the first and
    // second tag.
    EXPECT_TRUE(b1.positions.contains(33) && b1.positions.contains(66)) << "steps of a third";
    EXPECT_EQ(b2.top, 100);
    EXPECT_EQ(t->DistintoIndices(), QString());
    EXPECT_FALSE(leftovers());
}

// A table closed with a tag selected (applied at its next open) is reindexed
// all the same, and opens on that tag afterwards.
TEST_F(FilledTest, ReindexOfATableClosedOnATag)
{
    t->SetDefsTags({"COD; CODIGO", "NOM; UPPER(NOMBRE)", "CAN; STR(CANTIDAD,5)"});
    t->Abre();
    t->SetIndexName("NOM");
    t->CierraSiempre();
    // The case depends on the closed table still remembering NOM, so the test stops here if it
    // does not.
    ASSERT_EQ(t->IndexName(), QString("NOM"));
    t->Indexa(nullptr, nullptr, nullptr, nullptr);
    EXPECT_EQ(t->DistintoIndices(), QString());
    t->Abre();
    EXPECT_EQ(t->IndexName(), QString("NOM"));
    t->Cierra();
    EXPECT_FALSE(leftovers());
}

TEST_F(FilledTest, ReindexWithNoTagsLeavesTheIndexFile)
{
    QFile nsx(path("ARTICULO.NSX"));
    ASSERT_TRUE(nsx.open(QIODevice::ReadOnly));
    const QByteArray before = nsx.readAll();
    nsx.close();
    t->SetDefsTags({});
    t->Indexa(nullptr, nullptr, nullptr, nullptr);
    // The same QFile opens by name once more, so it reads whatever file now stands there. A
    // rewritten or a removed index would both be noticed.
    ASSERT_TRUE(nsx.open(QIODevice::ReadOnly));
    EXPECT_EQ(nsx.readAll(), before);
}

// A reindex killed at any write leaves the old index it set aside for the
// next open of the table to remove; the reindex the start-up then offers
// gives the whole table back.
TEST_F(FilledTest, ReindexKilledAtAnyWriteLeavesNoCopyAfterTheNextOpen)
{
    const QStringList vivos = contents();
    int n = 1;
    // n is the write at which the child is killed. The rounds go on until a child ends by itself,
    // which clears muerto; that last round is still checked in full.
    for (bool muerto = true; muerto; ++n) {
        SCOPED_TRACE(n);
        const pid_t pid = ::fork();
        if (pid == 0) {
            int writes = 0;
            // Writes to all files count here, so the kill falls at every stage of the reindex in
            // turn.
            xbase::setWriteFault([&](const QString&, qint64, qint64) {
                if (++writes == n)
                    ::raise(SIGKILL);
                return 0;
            });
            t->Indexa(nullptr, nullptr, nullptr, nullptr);
            ::_exit(0);
        }
        int status = 0;
        ::waitpid(pid, &status, 0);
        muerto = WIFSIGNALED(status);
        // After a kill the index may be missing or unfinished, so whatever this open says is
        // dropped. What matters is that it clears up the files set aside.
        MessageOrSilent([&] {
            t->Abre();
            t->Cierra();
        });
        EXPECT_FALSE(leftovers()) << files().join(",").toStdString();
        EXPECT_FALSE(QFile::exists(path("ARTICULO.SWP")));
        // Run in the parent, where no hook is set. It has to bring the live records back under
        // COD, and it gives the next round a complete table to start from.
        t->Indexa(nullptr, nullptr, nullptr, nullptr);
        EXPECT_EQ(contents(), vivos);
        if (::testing::Test::HasFailure())
            break;
    }
    // n is raised once more after the last round: a child that got through at n = 3 leaves 4, so
    // this asks for at least two kills.
    EXPECT_GT(n, 3);
}

TEST_F(FilledTest, ReindexReportsTheTagThatFailedAndBuildsTheOthers)
{
    // The bad tag stands between two good ones, so finding NOM in the file shows that the work
    // went on after the failure.
    t->SetDefsTags({"COD; CODIGO", "MAL; NOEXISTE", "NOM; UPPER(NOMBRE)"});
    EXPECT_EQ(MessageOrSilent([&] { t->Indexa(nullptr, nullptr, nullptr, nullptr); }),
              "No se ha podido crear el indice 'MAL' de la tabla: " + path("ARTICULO.DBF"));
    // Checked against the list without MAL: the file must hold exactly COD and NOM.
    EXPECT_EQ(Apollo_CompruebaIndices(path("ARTICULO.DBF"), tabletest::tagsArticulo()), QString());
    EXPECT_FALSE(leftovers());
}

// A reindex on a disk that fails from its n-th write on, for every n: when
// the new index cannot be built the old one comes back as it was, also when
// the close that follows the failure fails too; nothing is left aside.
TEST_F(FilledTest, ReindexOnADiskThatFailsFromAnyWriteOnPutsTheOldIndexBack)
{
    t->SetDefsTags({"COD; CODIGO", "NOM; UPPER(NOMBRE)", "CAN; STR(CANTIDAD,5)"});
    QFile nsx(path("ARTICULO.NSX"));
    ASSERT_TRUE(nsx.open(QIODevice::ReadOnly));
    const QByteArray before = nsx.readAll();
    nsx.close();
    // A failed round must put the old index back, so each round starts from the same file and the
    // bytes in before stay valid for the next.
    int n = 1;
    for (;; ++n) {
        SCOPED_TRACE(n);
        int writes = 0;
        // From the n-th write on all fail, those of the close and the clean-up included; the disk
        // does not recover as it does in llenaEnCadaEscritura.
        const auto previous = xbase::setWriteFault([&](const QString&, qint64, qint64) { return ++writes >= n ? EIO : 0; });
        const QString message = MessageOrSilent([&] { t->Indexa(nullptr, nullptr, nullptr, nullptr); });
        xbase::setWriteFault(previous);
        // No message means that the reindex needed fewer than n writes and met no fault, which is
        // the normal end of the loop.
        if (message.isEmpty())
            break;
        // ASSERT ends the test at the first broken round; the loop has no upper limit of its own.
        ASSERT_FALSE(leftovers()) << files().join(' ').toStdString();
        ASSERT_TRUE(nsx.open(QIODevice::ReadOnly));
        ASSERT_EQ(nsx.readAll(), before) << message.toStdString();
        nsx.close();
    }
    EXPECT_GT(n, 3);
    EXPECT_EQ(t->DistintoIndices(), QString());
    EXPECT_FALSE(leftovers());
}

// A reindex cancelled from its progress bar while the second tag is built,
// whose close then fails too (the new index's end of session cannot be
// written): the old index comes back as it was, nothing is left aside.
// Before, the failing close inside the error handler left the old index
// aside and the partial new one in its place.
TEST_F(FilledTest, ReindexStoppedWhoseCloseFailsTooPutsTheOldIndexBack)
{
    t->SetDefsTags({"COD; CODIGO", "NOM; UPPER(NOMBRE)", "CAN; STR(CANTIDAD,5)"});
    QFile nsx(path("ARTICULO.NSX"));
    ASSERT_TRUE(nsx.open(QIODevice::ReadOnly));
    const QByteArray before = nsx.readAll();
    nsx.close();
    Label l1, l2;
    // Throws EAbort once, at the first move above 0 while the label names the second tag, when COD
    // has already been built. The flag is set before the throw because the write hook reads it,
    // and because a later move must not throw again.
    struct CancelBar : Bar {
        const Label* tag = nullptr;
        bool cancelled = false;
        void SetPosition(int position) override
        {
            Bar::SetPosition(position);
            if (!cancelled && position > 0 && tag->text == "Tag: NOM") {
                cancelled = true;
                throw talvex::EAbort();
            }
        }
    } b2;
    // Must point to the label that Indexa is given for its tag captions, and before the call,
    // since SetPosition reads it without looking for null.
    b2.tag = &l2;
    Bar b1;
    // The fault waits for the cancellation, so the build up to that point runs undisturbed and the
    // failure falls in the close that follows it.
    const auto previous = xbase::setWriteFault([&](const QString& p, qint64 offset, qint64) {
        return b2.cancelled && p.endsWith(".NSX") && offset == 1020 ? EIO : 0;
    });
    MessageOrSilent([&] { t->Indexa(&b1, &b2, &l1, &l2); });
    xbase::setWriteFault(previous);
    // Had the caption not matched, the reindex would have met neither the cancellation nor the
    // fault, and the checks below would say nothing about them.
    ASSERT_TRUE(b2.cancelled);
    EXPECT_FALSE(leftovers()) << files().join(' ').toStdString();
    ASSERT_TRUE(nsx.open(QIODevice::ReadOnly));
    EXPECT_EQ(nsx.readAll(), before);
}

TEST_F(ApolloFilesTest, SwapWithoutNewFilesKeepsTheTable)
{
    createArticulo();
    EXPECT_EQ(MessageOrSilent([&] { Apollo_SustituyeFicheros(path("ARTICULO.DBF"), path("NADA.DBF")); }),
              "No se han podido sustituir los ficheros de la tabla: " + path("ARTICULO.DBF"));
    // The old files must all be under their own names, whether they were not moved or were moved
    // and brought back.
    EXPECT_EQ(files(), QStringList({"ARTICULO.DBF", "ARTICULO.NSX", "ARTICULO.SMT"}));
}

TEST_F(ApolloFilesTest, SwapThatFailsHalfwayPutsTheOldFilesBack)
{
    // One plain field and no tags give VIEJA a .DBF alone, so a memo or index file under its name
    // can come from NUEVA and nowhere else.
    ASSERT_TRUE(Apollo_CreaFichero(path("VIEJA.DBF"), {"A; C; 3"}, {}, true));
    createArticulo("NUEVA.DBF");
    // A folder where the new index must go makes its rename fail after the
    // data and memo files were already moved in.
    ASSERT_TRUE(QDir(dir.path()).mkdir("VIEJA.NSX"));
    EXPECT_EQ(MessageOrSilent([&] { Apollo_SustituyeFicheros(path("VIEJA.DBF"), path("NUEVA.DBF")); }),
              "No se han podido sustituir los ficheros de la tabla: " + path("VIEJA.DBF"));
    // The folder is taken away before the check, which opens VIEJA and must not meet it under the
    // name of the index.
    ASSERT_TRUE(QDir(dir.path()).rmdir("VIEJA.NSX"));
    EXPECT_EQ(Apollo_CompruebaFormato(path("VIEJA.DBF"), {"A; C; 3"}), QString());
    // VIEJA had no memo file; one here would be NUEVA's, moved in and not taken back.
    EXPECT_FALSE(exists("VIEJA.SMT"));
    // Undoing works both ways: the new table must have its three files again under its own name.
    EXPECT_EQ(Apollo_CompruebaFormato(path("NUEVA.DBF"), tabletest::defsArticulo()), QString());
    EXPECT_TRUE(exists("NUEVA.SMT") && exists("NUEVA.NSX"));
}

TEST_F(ApolloFilesTest, SwapReplacesTheTrioAndDropsFilesTheNewLayoutLacks)
{
    createArticulo();
    ASSERT_TRUE(Apollo_CreaFichero(path("NUEVA.DBF"), {"A; C; 3"}, {}, true));
    Apollo_SustituyeFicheros(path("ARTICULO.DBF"), path("NUEVA.DBF"));
    // A single name is left: the new data file was moved and not copied, and the old memo and
    // index went because the new table has none.
    EXPECT_EQ(files(), QStringList({"ARTICULO.DBF"}));
    EXPECT_EQ(Apollo_CompruebaFormato(path("ARTICULO.DBF"), {"A; C; 3"}), QString());
}

TEST_F(ApolloFilesTest, TemporaryAndReformattedTables)
{
    // With no name given, the function makes up one that begins with TMP_ in the folder and
    // returns the full path.
    const QString temp = GeneralTable::Tabla_CreaTemporal(dir.path(), QString(), tabletest::defsArticulo(),
                                                          tabletest::tagsArticulo());
    EXPECT_TRUE(QFileInfo(temp).fileName().startsWith("TMP_"));
    EXPECT_EQ(QFileInfo(temp).absolutePath(), QFileInfo(dir.path()).absoluteFilePath());
    EXPECT_EQ(Apollo_CompruebaFormato(temp, tabletest::defsArticulo()), QString());
    EXPECT_EQ(Apollo_CompruebaIndices(temp, tabletest::tagsArticulo()), QString());

    const QString named = GeneralTable::Tabla_CreaTemporal(dir.path(), "LISTA.TXT", {"A; C; 3"}, {});
    // A given name keeps its stem and gets the extension .dbf in place of its own.
    EXPECT_EQ(named, path("LISTA.dbf"));
    EXPECT_TRUE(QFileInfo::exists(named));

    const QStringList before = files();
    // 1 decimal and the point fill the width of 2, so the definition is refused. The abort is
    // silent and must leave the folder as it was.
    EXPECT_EQ(MessageOrSilent([&] { GeneralTable::Tabla_CreaTemporal(dir.path(), "MALA", {"A; N; 2; 1"}, {}); }),
              QString("<silent>"));
    EXPECT_EQ(files(), before);

    // A name made of blanks counts as no name.
    EXPECT_EQ(MessageOrSilent([&] { GeneralTable::Tabla_Reformatea(dir.path(), " ", "", {}, {}, nullptr); }),
              QString("Error en parámetros de \"Tabla_Reformatea\". Parámetros: tabla no indicada"));
    // The existing table is made anew under the same name, with a wider A, a new field B and a
    // first tag.
    GeneralTable::Tabla_Reformatea(dir.path(), "LISTA.dbf", "", {"A; C; 5", "B; L"}, {"A; A"}, nullptr);
    EXPECT_EQ(Apollo_CompruebaFormato(path("LISTA.dbf"), {"A; C; 5", "B; L"}), QString());
    EXPECT_EQ(Apollo_CompruebaIndices(path("LISTA.dbf"), {"A; A"}), QString());
}

TEST_F(ApolloFilesTest, RebuiltDefinitionsOfAnOpenTable)
{
    createArticulo();
    db::TApolloTable t;
    t.SetTableName(path("ARTICULO.DBF"));
    t.Open();
    // The definitions are read back from the file: fixed widths are left out for D, L and M, and
    // decimals are written when there are some, as in PRECIO;N;10;2 against CANTIDAD;N;5. DATOS
    // comes back as M because the file does not tell a binary blob from a memo.
    EXPECT_EQ(Apollo_DefsCamposDeTabla(&t),
              QStringList({"CODIGO;C;10", "NOMBRE;C;30", "CANTIDAD;N;5", "PRECIO;N;10;2", "FECHA;D", "ACTIVO;L",
                           "NOTAS;M", "DATOS;M"}));
    EXPECT_EQ(Apollo_DefsTagsDeTabla(&t), QStringList({"COD;CODIGO", "NOM;UPPER(NOMBRE)"}));
}

} // namespace

namespace {

TEST_F(ApolloFilesTest, EncryptedTablesStayEncryptedThroughConversionAndPack)
{
    const QByteArray password = "clave-de-prueba";
    ASSERT_TRUE(Apollo_CreaFichero(path("CIFRADA.DBF"), {"A; C; 8", "B; B"}, {"A; A"}, true, password));
    // Gives a new table object at each call, with the password set before Open, which needs it to
    // read the file.
    auto open = [&] {
        auto t = std::make_unique<db::TApolloTable>();
        t->SetTableName(path("CIFRADA.DBF"));
        t->SetPassword(password);
        t->Open();
        return t;
    };
    {
        // t lives in this block alone, so the table is let go before the conversion below works on
        // the file by its path.
        auto t = open();
        EXPECT_TRUE(t->Engine().isEncrypted());
        for (const char* v : {"uno", "dos"}) {
            t->Append();
            t->FieldByName("A")->SetAsString(v);
            t->FieldByName("B")->SetAsBytes(v);
            t->Post();
        }
        t->Go(1);
        t->Delete();
    }
    // The conversion gets a path and no table object, so the password has to come with the call,
    // both to read the old files and to write the new ones.
    Apollo_Convierte(path("CIFRADA.DBF"), {"A; C; 10", "B; B"}, {"A; A"}, password, nullptr, nullptr, nullptr,
                     nullptr, QString());
    {
        auto t = open();
        EXPECT_TRUE(t->Engine().isEncrypted());
        EXPECT_EQ(t->RecCount(), 1);
        t->First();
        EXPECT_EQ(t->FieldByName("A")->AsString(), QString("dos"));
        t->Append();
        t->FieldByName("A")->SetAsString("tres");
        t->Post();
        // The conversion left out the deleted "uno", so "dos" is now record 1. Once it is deleted
        // and packed away, "tres" is the one record left.
        t->Go(1);
        t->Delete();
        Apollo_Comprime(t.get(), password, nullptr, nullptr);
        // t is used straight after the pack without another Open, so the pack must leave it open
        // with its encryption in force.
        EXPECT_TRUE(t->Engine().isEncrypted());
        EXPECT_EQ(t->RecCount(), 1);
        t->First();
        EXPECT_EQ(t->FieldByName("A")->AsString(), QString("tres"));
    }
}

} // namespace

namespace {

// Factory that keeps the records of its windows. A window belongs to the operation that opened it
// and is gone when that ends, so the highest position and the number of closings are stored here;
// the factory must outlive its windows, which hold a reference to it.
class RecordingProgress : public talvex::UiHooks::ProgressFactory {
public:
    class Window : public talvex::Progress {
    public:
        explicit Window(RecordingProgress& owner) : FOwner(owner) {}
        // The destructor is how the closing of a window is noticed.
        ~Window() override { ++FOwner.closed; }
        void SetPosition(int percent) override { FOwner.top = std::max(FOwner.top, percent); }

    private:
        RecordingProgress& FOwner;
    };
    std::unique_ptr<talvex::Progress> Open(const QString& title, bool) override
    {
        titles << title;
        return std::make_unique<Window>(*this);
    }
    QStringList titles;
    int top = 0, closed = 0;
};

TEST_F(FilledTest, PackWithoutABarShowsTheProgressWindow)
{
    auto progress = std::make_shared<RecordingProgress>();
    talvex::UiHooks::SetProgressFactory(progress);
    t->Comprime(nullptr, nullptr);
    // Takes the factory out again so that later tests do not use it; the pointer held here keeps
    // its records readable.
    talvex::UiHooks::SetProgressFactory(nullptr);
    EXPECT_EQ(progress->titles, QStringList({"Comprimiendo: " + path("ARTICULO.DBF")}));
    // 4 live records of 6 give 67, the same as with a bar passed in, so the window is moved by the
    // same steps.
    EXPECT_EQ(progress->top, 67);
    EXPECT_EQ(progress->closed, 1);
    EXPECT_EQ(contents().size(), 4);
}

} // namespace
