// ACTUALIZAR run as a process (the program with a test step plugged in) on an
// old data folder: killed at any point and started again, it ends as one
// clean run would; started once more, it refuses and changes nothing.
#include "../support/TestProcess.h"
#include "../upgrade/UpgradeTestSupport.h"

#include "shell/Dlg_UltimosCambios.h"

using namespace upgradetest;

namespace {

// With an empty matar the variable is removed rather than left blank, so a clean run carries no
// kill point even if the environment had one.
talvex_test::ToolRun Arranca(const CarpetaVieja& c, const QString& matar = QString())
{
    talvex_test::ToolOptions o;
    o.environment.insert(QStringLiteral("TALVEX_DATOS"), c.Datos());
    o.environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    if (matar.isEmpty())
        o.environment.remove(QStringLiteral("TALVEX_PRUEBA_MATAR"));
    else
        o.environment.insert(QStringLiteral("TALVEX_PRUEBA_MATAR"), matar);
    return talvex_test::RunTool(QStringLiteral("talvex-prueba-actualizar"), {QStringLiteral("ACTUALIZAR")}, o);
}

// Three customers (one with the old layout's discount), two suppliers.
void Llena(const CarpetaVieja& c)
{
    // The code is built from the size before the record is added, so Carmen gets 000000001, Andrés
    // 000000002 and Benito 000000003.
    std::vector<Valores> clientes;
    for (const char* n : {"Carmen", "Andrés", "Benito"})
        clientes.push_back({{QStringLiteral("CODIGO"), QStringLiteral("00000000") + QString::number(clientes.size() + 1)},
                            {QStringLiteral("NOMBRE"), QString::fromUtf8(n)}});
    clientes[1][QStringLiteral("PORDTO1")] = 5;
    Anyade(c.Datos(), QStringLiteral("CLIENTES"), clientes);
    // The suppliers go in with code 9 before code 3, so the order of writing is not the order of
    // the codes.
    Anyade(c.Datos(), QStringLiteral("PROVEEDO"),
           {{{QStringLiteral("CODIGO"), QStringLiteral("000000009")}, {QStringLiteral("NOMBRE"), QStringLiteral("Herrajes")}},
            {{QStringLiteral("CODIGO"), QStringLiteral("000000003")}, {QStringLiteral("NOMBRE"), QStringLiteral("Perfiles")}}});
}

} // namespace

TEST(ActualizarProceso, KilledAnywhereThenRunAgainEndsAsOneCleanRun)
{
    // The content left by one uninterrupted run, the measure for every killed run below. The inner
    // block gives that run a folder of its own and keeps nothing but this list.
    QStringList limpio;
    {
        CarpetaVieja c;
        Llena(c);
        const talvex_test::ToolRun r = Arranca(c);
        ASSERT_EQ(r.exitCode, 0) << r.errText().toStdString();
        limpio = c.Contenido();
        // Shows that the plugged-in step really ran; without it the kill points named after it
        // would prove nothing.
        EXPECT_TRUE(c.Log().contains(QStringLiteral("» PASO DE PRUEBA")));
        EXPECT_TRUE(c.Log().contains(QStringLiteral("TODO CORRECTO")));
        EXPECT_EQ(c.Version(), QStringLiteral("3.19"));
        // The Ok file stands for a finished upgrade: it must be here now, and must be absent after
        // each killed run.
        EXPECT_TRUE(QFile::exists(QDir(c.Actualizaciones()).filePath(QStringLiteral("Ok"))));
    }
    // The reference itself must show a converted customer; otherwise the comparisons below could
    // agree on data that no step had touched.
    ASSERT_TRUE(limpio.join(QLatin1Char('\n')).contains(QStringLiteral("NOMBRE=Andrés *")));
    // Each name is handed to the program as the place to die. They are spread from an early record
    // of the run to the last clearing up, so the second start finds the folder in a different
    // half-done state each time.
    for (const char* punto : {"registro:2", "copia:prueba", "construido:prueba", "sustituido:CLIENTES",
                              "hecho:prueba", "hecho:obsoletos"}) {
        SCOPED_TRACE(punto);
        // Same data in a new folder, so the only difference from the reference run is the
        // interruption.
        CarpetaVieja c;
        Llena(c);
        const talvex_test::ToolRun muerto = Arranca(c, QString::fromUtf8(punto));
        // RunTool gives -1 for a process that was killed. Any other code would mean the program
        // got past the point or ended by itself, and the case would not test a restart.
        EXPECT_EQ(muerto.exitCode, -1) << muerto.errText().toStdString();
        EXPECT_FALSE(QFile::exists(QDir(c.Actualizaciones()).filePath(QStringLiteral("Ok"))));
        // Same folder, no kill point: this run has to pick up whatever the dead one left.
        const talvex_test::ToolRun otra = Arranca(c);
        ASSERT_EQ(otra.exitCode, 0) << otra.errText().toStdString();
        EXPECT_EQ(c.Contenido(), limpio);
        // Equal content is not enough: no working file of the interrupted run may stay behind in
        // the data folder.
        EXPECT_TRUE(QDir(c.Datos()).entryList({QStringLiteral("#*"), QStringLiteral("*.SWP")}, QDir::Files).isEmpty());
    }
}

TEST(ActualizarProceso, SecondRunRefusesAndChangesNothing)
{
    CarpetaVieja c;
    Llena(c);
    ASSERT_EQ(Arranca(c).exitCode, 0);
    // The fingerprint is taken after the first upgrade, so it covers converted data; the refused
    // run must leave it identical.
    const QStringList despues = c.Huella();
    const talvex_test::ToolRun otra = Arranca(c);
    EXPECT_EQ(otra.exitCode, 1);
    EXPECT_TRUE(otra.errText().contains(QStringLiteral("Los datos ya se actualizaron a la versión 3.19")))
        << otra.errText().toStdString();
    EXPECT_EQ(c.Huella(), despues);
}

// A step journal planted to name two files outside the data folder (the
// second to be renamed over the first): the program refuses it and exits
// non-zero; both files, the data folder and the journal stay as they were.
TEST(ActualizarProceso, AStepJournalNamingFilesElsewhereIsRefused)
{
    CarpetaVieja c;
    Llena(c);
    const QString otra = c.CarpetaAjena();
    // The two paths are joined by a bar as one entry of the journal. The bytes planted are kept,
    // to be compared with the file after the run.
    const QByteArray diario = c.PlantaDiario(otra + QStringLiteral("/A.TXT|") + otra + QStringLiteral("/B.TXT"));
    // Has to come before the fingerprint, or the file that an ordinary start writes would show up
    // as a change made by the refused run.
    ASSERT_TRUE(talvex::Dlg_UltimosCambios::Instala()); // what every start of the program writes
    const QStringList antes = c.Huella();
    const talvex_test::ToolRun r = Arranca(c);
    EXPECT_NE(r.exitCode, 0);
    EXPECT_TRUE(r.errText().contains(QStringLiteral("fuera de la carpeta de datos"))) << r.errText().toStdString();
    // Each file holds its own name as its text, so a rename of B.TXT over A.TXT would show at
    // once: A.TXT would read "B.TXT", and B.TXT would not open.
    for (const char* n : {"A.TXT", "B.TXT"}) {
        QFile f(QDir(otra).filePath(QLatin1String(n)));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), QByteArray(n));
    }
    EXPECT_EQ(c.Huella(), antes);
    QFile f(c.Fichero(QStringLiteral("ACTUALIZA.JNL")));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), diario);
}

#include "../upgrade/EscritorViejo.h"

namespace {

// For folders given by path instead of a CarpetaVieja. The kill point is always removed, as these
// runs must reach the end; the last test passes another program name to run talvex itself.
talvex_test::ToolRun ArrancaVersion(const QString& carpeta, const QString& programa = QStringLiteral("talvex-prueba-actualizar"))
{
    talvex_test::ToolOptions o;
    o.environment.insert(QStringLiteral("TALVEX_DATOS"), carpeta);
    o.environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    o.environment.insert(QStringLiteral("TALVEX_PRUEBA_PASO"), QStringLiteral("0"));
    o.environment.remove(QStringLiteral("TALVEX_PRUEBA_MATAR"));
    return talvex_test::RunTool(programa, {QStringLiteral("ACTUALIZAR")}, o);
}

// Returns the field of the first record whose code matches, compared without padding. An empty
// codigo takes the first record and never asks for CODIGO, which is how the CONFIGUR table is
// read. With no match the QVariant stays invalid.
QVariant Valor(const QString& carpeta, const QString& tabla, const QString& codigo, const QString& campo)
{
    auto t = GeneralTable::Tabla_Abre(carpeta, tabla, QString(), QString(), false, true, false, QStringList());
    QVariant r;
    for (t->First(); !t->Eof(); t->Next())
        if (codigo.isEmpty() || t->FieldByName(QStringLiteral("CODIGO"))->AsString().trimmed() == codigo) {
            r = t->FieldByName(campo)->AsVariant();
            break;
        }
    t->Close();
    return r;
}

} // namespace

// Folders of six older versions, upgraded by the program as a process, then
// opened by the data module: every table in its declared layout, the values
// converted by the rules of the version's band.
TEST(ActualizarProceso, FoldersOfOlderVersions)
{
    // The expected JUNQUILLOS depends on the version's band: the old "3" becomes 5 for 2.22 and
    // 2.40 but 4 for 2.46, while from 2.49 on the 1 written below must come through unchanged.
    const struct {
        const char* version;
        int junquillos;   // TIPOJUN "3" before 2.49; the stored value after
    } casos[] = {{"2.22", 5}, {"2.40", 5}, {"2.46", 4}, {"2.66", 1}, {"2.72", 1}, {"3.02", 1}};
    for (const auto& caso : casos) {
        const QString version = QString::fromLatin1(caso.version);
        SCOPED_TRACE(caso.version);
        QTemporaryDir dir;
        const QString carpeta = QDir(dir.path()).filePath(QStringLiteral("d"));
        EscribeCarpetaVieja(carpeta, version);
        const double v = V(version);
        Valores cliente = {{QStringLiteral("CODIGO"), QStringLiteral("C1")}, {QStringLiteral("NOMBRE"), QStringLiteral("Cliente")}};
        // The discount is put in the second of the two old columns and the first is left at 0, so
        // the upgrade must give PTJDTOQUEC the value 2. From 2.76 on neither column is written and
        // 0 is expected.
        if (v < 2.76)
            cliente.insert({{QStringLiteral("PORDTO1"), 0}, {QStringLiteral("PORDTO2"), 5}});
        Anyade(carpeta, QStringLiteral("CLIENTES"), {cliente});
        // This form is for 2.76 and later. Older folders get the record with a NOMBRE instead, and
        // the field for JUNQUILLOS is added below according to 2.49, a different bound.
        Valores estructura = {{QStringLiteral("CODIGO"), QStringLiteral("E1")}, {QStringLiteral("JUNQUILLOS"), 1}};
        if (v < 2.76)
            estructura = {{QStringLiteral("CODIGO"), QStringLiteral("E1")}, {QStringLiteral("NOMBRE"), QStringLiteral("Ventana")}};
        if (v < 2.49)
            estructura.insert({{QStringLiteral("TIPOJUN"), QStringLiteral("3")}});
        else
            estructura.insert({{QStringLiteral("JUNQUILLOS"), 1}});
        Anyade(carpeta, QStringLiteral("ESTRUCTU"), {estructura});
        // The name column is NOMBRE_ES from 2.31 up to, but not including, 3.07. Of these cases
        // only 2.22 writes NOMBRE; all of them must be read back under NOMBRE.
        Anyade(carpeta, QStringLiteral("ACCESORI"),
               {{{QStringLiteral("CODIGO"), QStringLiteral("A1")},
                 {v >= 2.31 && v < 3.07 ? QStringLiteral("NOMBRE_ES") : QStringLiteral("NOMBRE"), QStringLiteral("Manilla")}}});

        const talvex_test::ToolRun r = ArrancaVersion(carpeta);
        ASSERT_EQ(r.exitCode, 0) << r.errText().toStdString();

        // Today's layouts everywhere: the data module opens every table.
        for (const DataSchema::TTabla& d : DataSchema::Tablas())
            EXPECT_EQ(GeneralApollo::Apollo_CompruebaFormato(QDir(carpeta).filePath(d.Fichero), DataSchema::DefsCampos(d)),
                      QString())
                << d.Fichero.toStdString();
        {
            // In a block of its own, so the module has closed its tables and is gone before Valor
            // opens the same files.
            TData data(carpeta);
            EXPECT_NO_THROW(data.AbreTodas());
            data.CierraTodas();
        }
        EXPECT_EQ(Valor(carpeta, QStringLiteral("CONFIGUR"), QString(), QStringLiteral("VERSION")).toString().trimmed(),
                  QStringLiteral("3.19"));
        EXPECT_EQ(Valor(carpeta, QStringLiteral("CLIENTES"), QStringLiteral("C1"), QStringLiteral("PTJDTOQUEC")).toInt(),
                  v < 2.76 ? 2 : 0);
        EXPECT_EQ(Valor(carpeta, QStringLiteral("ACCESORI"), QStringLiteral("A1"), QStringLiteral("NOMBRE")).toString().trimmed(),
                  QStringLiteral("Manilla"));
        EXPECT_EQ(Valor(carpeta, QStringLiteral("ESTRUCTU"), QStringLiteral("E1"), QStringLiteral("JUNQUILLOS")).toInt(),
                  caso.junquillos);
        EXPECT_TRUE(QFile::exists(QDir(carpeta).filePath(QStringLiteral("Actualizaciones/Ok"))));
    }
}

// The program itself (no step of a test) on a folder no step of this build
// needs to convert.
TEST(ActualizarProceso, TheProgramRunsTheUpgrade)
{
    // The folder is used as created, without Llena, because what is checked here is that talvex
    // itself carries the upgrade through to its version and log, not how values are converted.
    CarpetaVieja c;
    const talvex_test::ToolRun r = ArrancaVersion(c.Datos(), QStringLiteral("talvex"));
    ASSERT_EQ(r.exitCode, 0) << r.errText().toStdString();
    EXPECT_EQ(c.Version(), QStringLiteral("3.19"));
    EXPECT_TRUE(c.Log().contains(QStringLiteral("TODO CORRECTO")));
}
