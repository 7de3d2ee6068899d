// The data upgrade's driver: versions and guards, the step journal (a run
// stopped anywhere ends, run again, as one clean run), the merge of the
// update folder's catalogue, the obsolete files, the marker and the refusal
// of a second run.
#include "UpgradeTestSupport.h"
#include "../support/TestChildProcess.h"

#include "platform/base/Exceptions.h"

#include <QFileInfo>

using namespace talvex;
using namespace talvex::Actualizar;
using namespace upgradetest;

namespace {

struct Corrida {
    std::vector<TPaso> Pasos;
    std::function<void(const QString&)> Hito;
    UiPrueba Ui;
    QStringList Hitos;
};

// The upgrade run on the folder; the message of what it raised, empty when
// it ended well.
QString Ejecuta(const CarpetaVieja& c, Corrida& r)
{
    TActualizar_Opciones o;
    o.CarpetaDatos = c.Datos();
    o.CarpetaActualizaciones = c.Actualizaciones();
    o.CarpetaLogs = c.Fichero(QStringLiteral("Logs"));
    o.FicheroIni = c.Fichero(QStringLiteral("TALVEX.INI"));
    o.Pasos = r.Pasos;
    o.Hito = [&r](const QString& h) {
        r.Hitos << h;
        if (r.Hito)
            r.Hito(h);
    };
    try {
        TActualizar a(r.Ui, o);
        a.Actualizar();
    } catch (const Exception& e) {
        return e.isSilent() ? QStringLiteral("<silencio>") : e.message();
    }
    return {};
}

// CLIENTES rebuilt with " *" after each name; counts its runs.
TPaso PasoClientes(const QString& umbral, int* veces = nullptr)
{
    return {QStringLiteral("clientes"), umbral, QStringLiteral("» PRUEBA CLIENTES"), {QStringLiteral("CLIENTES")},
            [veces](TActualizar& a) {
                if (veces)
                    ++*veces;
                TConversion c;
                c.Tabla = QStringLiteral("CLIENTES");
                c.Indice = QStringLiteral("COD");
                c.Registro = [](db::TApolloTable& viejo, db::TApolloTable& nuevo) {
                    nuevo.FieldByName(QStringLiteral("NOMBRE"))
                        ->SetAsString(viejo.FieldByName(QStringLiteral("NOMBRE"))->AsString().trimmed() +
                                      QStringLiteral(" *"));
                };
                a.ConvierteTabla(c);
            }};
}

// PROVEEDO and OPERARIO rebuilt together, names in capitals.
TPaso PasoDoble(const QString& umbral)
{
    return {QStringLiteral("doble"), umbral, QStringLiteral("» PRUEBA DOBLE"),
            {QStringLiteral("PROVEEDO"), QStringLiteral("OPERARIO")}, [](TActualizar& a) {
                for (const char* t : {"PROVEEDO", "OPERARIO"}) {
                    TConversion c;
                    c.Tabla = QLatin1String(t);
                    c.Indice = QStringLiteral("COD");
                    c.Registro = [](db::TApolloTable& viejo, db::TApolloTable& nuevo) {
                        nuevo.FieldByName(QStringLiteral("NOMBRE"))
                            ->SetAsString(viejo.FieldByName(QStringLiteral("NOMBRE"))->AsString().toUpper());
                    };
                    a.ConvierteTabla(c);
                }
            }};
}

void Clientes(const CarpetaVieja& c)
{
    Anyade(c.Datos(), QStringLiteral("CLIENTES"),
           {{{QStringLiteral("CODIGO"), QStringLiteral("000000002")}, {QStringLiteral("NOMBRE"), QStringLiteral("Beta")}},
            {{QStringLiteral("CODIGO"), QStringLiteral("000000001")}, {QStringLiteral("NOMBRE"), QStringLiteral("Alfa")},
             {QStringLiteral("PORDTO1"), 5}}});
    Anyade(c.Datos(), QStringLiteral("PROVEEDO"),
           {{{QStringLiteral("CODIGO"), QStringLiteral("000000007")}, {QStringLiteral("NOMBRE"), QStringLiteral("Vidrios sur")}}});
    Anyade(c.Datos(), QStringLiteral("OPERARIO"),
           {{{QStringLiteral("CODIGO"), QStringLiteral("OP1")}, {QStringLiteral("NOMBRE"), QStringLiteral("Ana")}}});
}

QString Nombres(const CarpetaVieja& c, const QString& tabla)
{
    auto t = GeneralTable::Tabla_Abre(c.Datos(), tabla, QString(), QStringLiteral("COD"), false, true, false,
                                      QStringList());
    QStringList r;
    for (t->First(); !t->Eof(); t->Next())
        r << t->FieldByName(QStringLiteral("CODIGO"))->AsString().trimmed() + QLatin1Char('=') +
                 t->FieldByName(QStringLiteral("NOMBRE"))->AsString().trimmed();
    t->Close();
    return r.join(QLatin1Char(','));
}

} // namespace

TEST(VersionValor, ReadsReleasesAndThePreRelease)
{
    const struct {
        QString texto;
        double valor;
    } casos[] = {
        {QStringLiteral("2.20"), 2.20},
        {QStringLiteral(" 3.19 "), 3.19},
        {QStringLiteral("2.25") + QChar(0x00DF), 2.245},
        {QString(), 0},
        {QStringLiteral("2,40"), 240},   // no decimal comma: the comma is dropped as a separator
        {QStringLiteral("dos"), 0},
    };
    for (const auto& c : casos)
        EXPECT_NEAR(VersionValor(c.texto), c.valor, 1e-9) << c.texto.toStdString();
    EXPECT_LT(VersionValor(QStringLiteral("2.20")), VersionValor(QStringLiteral("2.25") + QChar(0x00DF)));
    EXPECT_LT(VersionValor(QStringLiteral("2.25") + QChar(0x00DF)), VersionValor(QStringLiteral("2.25")));
}

// Which versions are refused, and which steps run for the rest.
TEST(Actualizar, VersionChecksAndGuards)
{
    const QString beta = QStringLiteral("2.25") + QChar(0x00DF);
    const struct {
        QString version;
        QString umbral;
        QString error;   // part of the message; empty: accepted
        bool corre;
    } casos[] = {
        {QStringLiteral("2.19"), QStringLiteral("9.99"),
         QStringLiteral("Está intentando actualizar una versión instalada demasiado antigua (2.19)\r\nSolo se puede "
                        "actualizar desde la 2.20 y posteriores"),
         false},
        {QStringLiteral("2.20"), QStringLiteral("2.21"), QString(), true},
        {QStringLiteral("3.20"), QStringLiteral("9.99"),
         QStringLiteral("Está intentando actualizar una versión instalada que es mas moderna que esta"), false},
        {beta, QStringLiteral("2.25"), QString(), true},
        {beta, beta, QString(), false},
        {QStringLiteral("2.25"), QStringLiteral("2.25"), QString(), false},
        {QStringLiteral("2.24"), beta, QString(), true},
        {QStringLiteral("3.19"), QStringLiteral("3.19"), QString(), false},
        {QStringLiteral("abc"), QStringLiteral("9.99"), QStringLiteral("demasiado antigua (abc)"), false},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.version.toStdString() + " / " + caso.umbral.toStdString());
        CarpetaVieja c(caso.version);
        int veces = 0;
        Corrida r;
        r.Pasos = {PasoClientes(caso.umbral, &veces)};
        const QString error = Ejecuta(c, r);
        if (caso.error.isEmpty()) {
            EXPECT_EQ(error, QString());
            EXPECT_TRUE(QFile::exists(QDir(c.Actualizaciones()).filePath(QStringLiteral("Ok"))));
            EXPECT_EQ(c.Version(), QStringLiteral("3.19"));
        } else {
            EXPECT_TRUE(error.contains(caso.error)) << error.toStdString();
            EXPECT_TRUE(c.Log().contains(QStringLiteral("        **** ") + error.section(QLatin1Char('\r'), 0, 0).toUpper()));
            EXPECT_TRUE(c.Log().contains(caso.error.toUpper()));
            EXPECT_FALSE(QFile::exists(QDir(c.Actualizaciones()).filePath(QStringLiteral("Ok"))));
            EXPECT_EQ(c.Version(), caso.version);
        }
        EXPECT_EQ(veces, caso.corre ? 1 : 0);
        EXPECT_EQ(r.Ui.Lineas.contains(QStringLiteral("» PRUEBA CLIENTES")), caso.corre);
        EXPECT_EQ(r.Ui.Titulos.value(0), QStringLiteral("Actualizando los datos desde la versión instalada ") +
                                             caso.version + QStringLiteral(" a la versión 3.19"));
    }
}

// A folder the first start made (VERSION "2.69" in earlier builds) is
// today's data whatever it stores: no conversion runs on it.
TEST(Actualizar, FolderInTodaysLayoutsCountsAsCurrent)
{
    CarpetaVieja c;
    const DataSchema::TTabla& d = Declaracion(QStringLiteral("CLIENTES"));
    GeneralApollo::Apollo_Convierte(c.Fichero(QStringLiteral("CLIENTES.DBF")), DataSchema::DefsCampos(d),
                                    DataSchema::DefsTags(d), QByteArray(), nullptr, nullptr, nullptr, nullptr,
                                    QString());
    c.PonVersion(QStringLiteral("2.69"));
    int veces = 0;
    Corrida r;
    r.Pasos = {PasoClientes(QStringLiteral("3.00"), &veces)};
    EXPECT_EQ(Ejecuta(c, r), QString());
    EXPECT_EQ(veces, 0);
    EXPECT_TRUE(r.Ui.Titulos.value(0).contains(QStringLiteral("desde la versión instalada 3.19 ")));
    EXPECT_EQ(c.Version(), QStringLiteral("3.19"));
}

TEST(Actualizar, FolderWithoutVersionAsksForIt)
{
    {
        CarpetaVieja c{QString()};
        Corrida r;
        int veces = 0;
        r.Pasos = {PasoClientes(QStringLiteral("3.00"), &veces)};
        r.Ui.Elegida = QStringLiteral("2.99");
        EXPECT_EQ(Ejecuta(c, r), QString());
        EXPECT_EQ(r.Ui.Ofrecidas, VersionesConocidas());
        EXPECT_EQ(veces, 1);
    }
    {
        CarpetaVieja c{QString()};
        const QStringList antes = c.Huella();
        Corrida r;
        r.Pasos = {PasoClientes(QStringLiteral("3.00"))};
        EXPECT_EQ(Ejecuta(c, r), QStringLiteral("No se conoce la versión de los datos a actualizar"));
        EXPECT_EQ(c.Huella(), antes);
    }
}

// A step this build cannot do refuses the folder before anything changes.
TEST(Actualizar, MissingStepRefusesBeforeAnyChange)
{
    CarpetaVieja c(QStringLiteral("3.00"));
    Clientes(c);
    const QStringList antes = c.Huella();
    Corrida r;
    TPaso falta{QStringLiteral("falta"), QStringLiteral("3.07"), QStringLiteral("» REFORMATEANDO PRESUPUESTOS"), {}, {}};
    r.Pasos = {PasoClientes(QStringLiteral("9.99")), falta};
    const QString error = Ejecuta(c, r);
    EXPECT_TRUE(error.contains(QStringLiteral("falta el paso » REFORMATEANDO PRESUPUESTOS"))) << error.toStdString();
    EXPECT_EQ(c.Huella(), antes);
    EXPECT_FALSE(QFile::exists(FicheroDiario(c.Datos())));
}

// The conversion pattern: records in index order, common fields copied, the
// step's conversion applied, the declared layout and tags; the old files in
// the backup folder.
TEST(Actualizar, ConversionPatternAndBackup)
{
    CarpetaVieja c;
    Clientes(c);
    QFile viejo(c.Fichero(QStringLiteral("CLIENTES.DBF")));
    viejo.open(QIODevice::ReadOnly);
    const QByteArray bytesViejos = viejo.readAll();
    viejo.close();
    Corrida r;
    r.Pasos = {PasoClientes(QStringLiteral("9.99"))};
    ASSERT_EQ(Ejecuta(c, r), QString());

    EXPECT_EQ(Nombres(c, QStringLiteral("CLIENTES")), QStringLiteral("000000001=Alfa *,000000002=Beta *"));
    const DataSchema::TTabla& d = Declaracion(QStringLiteral("CLIENTES"));
    EXPECT_EQ(GeneralApollo::Apollo_CompruebaFormato(c.Fichero(QStringLiteral("CLIENTES.DBF")), DataSchema::DefsCampos(d)),
              QString());
    EXPECT_EQ(GeneralApollo::Apollo_CompruebaIndices(c.Fichero(QStringLiteral("CLIENTES.DBF")), DataSchema::DefsTags(d)),
              QString());
    // Nothing temporary is left, and the step's old files are in the backup.
    EXPECT_TRUE(QDir(c.Datos()).entryList({QStringLiteral("#*")}, QDir::Files).isEmpty());
    QDirIterator it(c.Fichero(QStringLiteral("Copias")), {QStringLiteral("CLIENTES.DBF")}, QDir::Files,
                    QDirIterator::Subdirectories);
    ASSERT_TRUE(it.hasNext());
    QFile copia(it.next());
    copia.open(QIODevice::ReadOnly);
    EXPECT_EQ(copia.readAll(), bytesViejos);
    EXPECT_TRUE(copia.fileName().contains(QStringLiteral("/Copias/Actualizacion_")));
    EXPECT_TRUE(copia.fileName().endsWith(QStringLiteral("/clientes/CLIENTES.DBF")));

    const QString log = c.Log();
    for (const char* linea : {"CAMBIANDO EL FORMATO DE LOS DATOS EXISTENTES", "» PRUEBA CLIENTES",
                              "MEZCLANDO DATOS EXISTENTES Y NUEVOS", "ELIMINANDO FICHEROS DESAPARECIDOS",
                              "TODO CORRECTO"})
        EXPECT_TRUE(log.contains(QString::fromUtf8(linea))) << linea;
}

// An old text longer than today's narrower column: the upgrade goes on, the
// text cut to the column's width (accents whole; trailing blanks are no
// loss), and the log names each record and column cut with what was lost.
TEST(Actualizar, OldTextLongerThanItsNarrowerColumnIsCutAndLogged)
{
    CarpetaVieja c;
    const DataSchema::TTabla& d = Declaracion(QStringLiteral("CLIENTES"));
    QStringList campos = DataSchema::DefsCampos(d);
    for (QString& def : campos)
        if (def.section(QLatin1Char(';'), 0, 0).trimmed() == QLatin1String("PERSONA"))
            def = QStringLiteral("PERSONA   ; C;  60");
    campos << QStringLiteral("PORDTO1   ; N;   5; 2");
    GeneralApollo::Apollo_Convierte(c.Fichero(QStringLiteral("CLIENTES.DBF")), campos, DataSchema::DefsTags(d),
                                    QByteArray(), nullptr, nullptr, nullptr, nullptr, QString());
    const QString largo = QStringLiteral("Íñigo Martínez de la Peña y Ñúñez-Castañón, gerente");   // 51
    const QString justo = QStringLiteral("Begoña Ibáñez Ruiz");
    Anyade(c.Datos(), QStringLiteral("CLIENTES"),
           {{{QStringLiteral("CODIGO"), QStringLiteral("000000001")},
             {QStringLiteral("NOMBRE"), QStringLiteral("Alfa")},
             {QStringLiteral("PERSONA"), largo}},
            {{QStringLiteral("CODIGO"), QStringLiteral("000000002")},
             {QStringLiteral("NOMBRE"), QStringLiteral("Beta")},
             {QStringLiteral("PERSONA"), justo + QString(30, QLatin1Char(' '))}}});
    Corrida r;
    r.Pasos = {PasoClientes(QStringLiteral("9.99"))};
    ASSERT_EQ(Ejecuta(c, r), QString());

    EXPECT_EQ(Nombres(c, QStringLiteral("CLIENTES")), QStringLiteral("000000001=Alfa *,000000002=Beta *"));
    auto t = GeneralTable::Tabla_Abre(c.Datos(), QStringLiteral("CLIENTES"), QString(), QStringLiteral("COD"), false,
                                      true, false, QStringList());
    ASSERT_EQ(t->FieldByName(QStringLiteral("PERSONA"))->Size(), 40);
    QStringList personas;
    for (t->First(); !t->Eof(); t->Next())
        personas << t->FieldByName(QStringLiteral("PERSONA"))->AsString().trimmed();
    t->Close();
    EXPECT_EQ(personas, (QStringList{largo.left(40), justo}));
    // One line for the one text cut, naming table, record, column and the
    // part lost; the blanks of the other are no loss.
    const QStringList recortes = r.Ui.Lineas.filter(QStringLiteral(" recortado a "));
    ASSERT_EQ(recortes.size(), 1) << r.Ui.Lineas.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(recortes[0], QStringLiteral("    CLIENTES, registro 1 (CODIGO 000000001): PERSONA recortado a 40 "
                                          "caracteres; se pierde «") + largo.mid(40) + QStringLiteral("»"));
    EXPECT_TRUE(c.Log().contains(recortes[0]));
    EXPECT_TRUE(r.Ui.Lineas.contains(QStringLiteral("Textos recortados al ancho de su columna: 1 (anotados arriba)")));
}

// A failure at any point of a run (a step that raises, a swap that fails, a
// process stopped between two files) leaves a folder that the next run
// brings to exactly what one clean run gives, converting nothing twice.
TEST(Actualizar, StoppedAnywhereResumesAsOneCleanRun)
{
    QStringList limpio;
    QStringList hitos;
    {
        CarpetaVieja c(QStringLiteral("3.00"));
        Clientes(c);
        Corrida r;
        r.Pasos = {PasoClientes(QStringLiteral("3.07")), PasoDoble(QStringLiteral("3.02"))};
        ASSERT_EQ(Ejecuta(c, r), QString());
        limpio = c.Contenido();
        hitos = r.Hitos;
    }
    ASSERT_TRUE(hitos.contains(QStringLiteral("sustituido:PROVEEDO")));
    ASSERT_TRUE(hitos.contains(QStringLiteral("construido:doble")));
    ASSERT_EQ(hitos.last(), QStringLiteral("terminada"));
    hitos.removeLast();   // after it the upgrade is finished
    for (const QString& fallo : hitos) {
        SCOPED_TRACE(fallo.toStdString());
        CarpetaVieja c(QStringLiteral("3.00"));
        Clientes(c);
        int veces = 0;
        Corrida r;
        r.Pasos = {PasoClientes(QStringLiteral("3.07"), &veces), PasoDoble(QStringLiteral("3.02"))};
        r.Hito = [&](const QString& h) {
            if (h == fallo)
                throw EMessageAbort(QStringLiteral("fallo provocado"));
        };
        EXPECT_EQ(Ejecuta(c, r), QStringLiteral("fallo provocado"));
        Corrida otra;
        otra.Pasos = r.Pasos;
        EXPECT_EQ(Ejecuta(c, otra), QString());
        EXPECT_EQ(c.Contenido(), limpio);
        EXPECT_LE(veces, 2);
        EXPECT_TRUE(QDir(c.Datos()).entryList({QStringLiteral("#*")}, QDir::Files).isEmpty());
    }
}

// A step that raises half-way leaves its table as it was and no temporary
// files; earlier steps stay done and are not run again.
TEST(Actualizar, FailingStepKeepsItsTableAndEarlierSteps)
{
    CarpetaVieja c(QStringLiteral("3.00"));
    Clientes(c);
    const QStringList proveedores = Filas(c.Datos(), QStringLiteral("PROVEEDO"));
    int veces = 0;
    TPaso rompe = PasoDoble(QStringLiteral("3.02"));
    bool romper = true;
    const auto ejecuta = rompe.Ejecuta;
    rompe.Ejecuta = [&](TActualizar& a) {
        TConversion conv;
        conv.Tabla = QStringLiteral("PROVEEDO");
        conv.Registro = [&](db::TApolloTable&, db::TApolloTable&) {
            if (romper)
                throw EMessageAbort(QStringLiteral("registro ilegible"));
        };
        a.ConvierteTabla(conv);
        ejecuta(a);
    };
    Corrida r;
    r.Pasos = {PasoClientes(QStringLiteral("3.07"), &veces), rompe};
    EXPECT_EQ(Ejecuta(c, r), QStringLiteral("registro ilegible"));
    EXPECT_EQ(Filas(c.Datos(), QStringLiteral("PROVEEDO")), proveedores);
    EXPECT_TRUE(QDir(c.Datos()).entryList({QStringLiteral("#*")}, QDir::Files).isEmpty());
    EXPECT_EQ(Nombres(c, QStringLiteral("CLIENTES")), QStringLiteral("000000001=Alfa *,000000002=Beta *"));

    romper = false;
    Corrida otra;
    otra.Pasos = r.Pasos;
    EXPECT_EQ(Ejecuta(c, otra), QString());
    EXPECT_EQ(veces, 1);
    EXPECT_EQ(Nombres(c, QStringLiteral("CLIENTES")), QStringLiteral("000000001=Alfa *,000000002=Beta *"));
    EXPECT_EQ(Nombres(c, QStringLiteral("PROVEEDO")), QStringLiteral("000000007=VIDRIOS SUR"));
    EXPECT_TRUE(c.Log().contains(QStringLiteral("Continuando la actualización empezada el ")));
}

TEST(Actualizar, FinishedUpgradeRefusesASecondRunAndTouchesNothing)
{
    CarpetaVieja c;
    Clientes(c);
    Corrida r;
    r.Pasos = {PasoClientes(QStringLiteral("9.99"))};
    ASSERT_EQ(Ejecuta(c, r), QString());
    const QStringList despues = c.Huella(true);
    Corrida otra;
    otra.Pasos = r.Pasos;
    EXPECT_EQ(Ejecuta(c, otra), QStringLiteral("Los datos ya se actualizaron a la versión 3.19. No se vuelven a actualizar."));
    EXPECT_EQ(c.Huella(true), despues);
}

// Two runs on one folder at once (two workstations, or the program started
// twice): while one runs, stopped before its first step, the other is
// refused and touches nothing; the first then converts each table once.
// Before, the second run read the step journal before the first had
// recorded its step and converted the customers a second time.
TEST(Actualizar, ASecondRunWhileOneRunsIsRefused)
{
    CarpetaVieja c;
    Clientes(c);
    talvex_test::ChildProcess primera([&](const talvex_test::ChildProcess::Channel& ch) {
        Corrida r;
        r.Pasos = {PasoClientes(QStringLiteral("9.99"))};
        r.Hito = [&](const QString& h) {
            if (h == QStringLiteral("copia:clientes")) {
                ch.send('p');
                ch.receive();
            }
        };
        return Ejecuta(c, r).isEmpty() ? 0 : 1;
    });
    ASSERT_EQ(primera.receive(), 'p');
    const QStringList antes = c.Huella(true);
    int veces = 0;
    Corrida segunda;
    segunda.Pasos = {PasoClientes(QStringLiteral("9.99"), &veces)};
    EXPECT_EQ(Ejecuta(c, segunda), QStringLiteral("Los datos ya se están actualizando en otro puesto"));
    EXPECT_EQ(veces, 0);
    EXPECT_EQ(c.Huella(true), antes);
    primera.send('c');
    EXPECT_EQ(primera.wait(), 0);
    EXPECT_EQ(Nombres(c, QStringLiteral("CLIENTES")), QStringLiteral("000000001=Alfa *,000000002=Beta *"));
    EXPECT_EQ(c.Version(), QStringLiteral("3.19"));
}

// The step journal names files of the data folder only, by name.  One that
// names anything else (planted, or damaged) refuses the run before anything
// is written: files elsewhere keep their bytes.  Journals of earlier builds,
// which named the data folder's files by absolute path, resume as before.
TEST(Actualizar, StepJournalNamingFilesOutsideTheDataFolderIsRefused)
{
    const struct {
        const char* sustituye;   // %O: a folder beside the data folder; %D: the data folder
        bool refusado;
    } casos[] = {
        {"%O/A.TXT|%O/B.TXT", true},
        {"../otra/A.TXT|#ACT_TALVEX.INI", true},
        {"TALVEX.INI|../otra/B.TXT", true},
        {"CLIENTES|sub/#ACT_CLIENTES.DBF", true},
        {"..|#ACT_TALVEX.INI", true},
        {"%D/../otra/A.TXT|%D/#ACT_TALVEX.INI", true},
        {"TALVEX.INI|#ACT_TALVEX.INI", false},
        {"%D/TALVEX.INI|%D/#ACT_TALVEX.INI", false},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.sustituye);
        CarpetaVieja c;
        const QString otra = c.CarpetaAjena();
        {
            QFile f(c.Fichero(QStringLiteral("#ACT_TALVEX.INI")));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write("[Nuevo]\n");
        }
        c.PlantaDiario(QString::fromLatin1(caso.sustituye)
                           .replace(QStringLiteral("%O"), otra)
                           .replace(QStringLiteral("%D"), c.Datos()));
        const QStringList antes = c.Huella(true);
        Corrida r;
        r.Pasos = {PasoClientes(QStringLiteral("3.07"))};
        const QString error = Ejecuta(c, r);
        if (caso.refusado) {
            EXPECT_TRUE(error.contains(QStringLiteral("fuera de la carpeta de datos"))) << error.toStdString();
            EXPECT_EQ(c.Huella(true), antes);
        } else {
            EXPECT_EQ(error, QString());
            QFile ini(c.Fichero(QStringLiteral("TALVEX.INI")));
            ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
            EXPECT_EQ(ini.readAll(), "[Nuevo]\n");
        }
        QFile a(QDir(otra).filePath(QStringLiteral("A.TXT")));
        ASSERT_TRUE(a.open(QIODevice::ReadOnly));
        EXPECT_EQ(a.readAll(), "A.TXT");
        EXPECT_TRUE(QFile::exists(QDir(otra).filePath(QStringLiteral("B.TXT"))));
    }
}

// The step journal is read and written only as a file of the data folder:
// one that is a symbolic link (to a journal elsewhere, or to a file not
// there yet) refuses the run with the reason, and the file the link names
// is neither written nor made.
TEST(Actualizar, StepJournalThatIsALinkIsRefusedAndItsFileLeftAlone)
{
    for (const bool dangling : {false, true}) {
        SCOPED_TRACE(dangling ? "a link to a file not there" : "a link to a journal elsewhere");
        CarpetaVieja c;
        const QString otra = c.CarpetaAjena();
        const QString destino = QDir(otra).filePath(QStringLiteral("DIARIO.JNL"));
        const QByteArray texto = "TALVEX-DiarioActualizacion 1\nDesde=3.16\nHacia=3.19\n"
                                 "Empezada=01/02/2024 10:00:00\nCopia=Copias/Actualizacion_20240201_100000\n"
                                 "Estado=EnCurso\n";
        if (!dangling) {
            QFile f(destino);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(texto);
        }
        ASSERT_TRUE(QFile::link(destino, c.Fichero(QStringLiteral("ACTUALIZA.JNL"))));
        const QStringList antes = c.Huella(true);
        Corrida r;
        r.Pasos = {PasoClientes(QStringLiteral("3.07"))};
        const QString error = Ejecuta(c, r);
        EXPECT_TRUE(error.contains(QStringLiteral("enlace simbólico"))) << error.toStdString();
        EXPECT_EQ(c.Huella(true), antes);
        if (dangling) {
            EXPECT_FALSE(QFile::exists(destino)) << "the upgrade made the file the link names";
        } else {
            QFile f(destino);
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            EXPECT_EQ(f.readAll(), texto);
        }
    }
}

// Only the 28 obsolete files go (to the backup folder first).
TEST(Actualizar, ObsoleteFilesOnly)
{
    CarpetaVieja c;
    const QStringList obsoletos = {QStringLiteral("ACCESOR1.DBF"), QStringLiteral("Perfile3.nsx"),
                                   QStringLiteral("IDIOMA.EN"), QStringLiteral("SDE61.DLL"),
                                   QStringLiteral("TALVEX_ES.RTF"), QStringLiteral("TABJUNQ1.NSX")};
    const QStringList otros = {QStringLiteral("ACCESOR1.SMT"), QStringLiteral("IDIOMA.DE"), QStringLiteral("MUROS.CDX")};
    for (const QString& f : obsoletos + otros) {
        QFile file(c.Fichero(f));
        file.open(QIODevice::WriteOnly);
        file.write(f.toUtf8());
    }
    Corrida r;
    r.Pasos = {PasoClientes(QStringLiteral("9.99"))};
    ASSERT_EQ(Ejecuta(c, r), QString());
    for (const QString& f : obsoletos) {
        EXPECT_FALSE(QFile::exists(c.Fichero(f))) << f.toStdString();
        QDirIterator it(c.Fichero(QStringLiteral("Copias")), {f}, QDir::Files, QDirIterator::Subdirectories);
        EXPECT_TRUE(it.hasNext()) << f.toStdString();
    }
    for (const QString& f : otros + QStringList{QStringLiteral("Idioma.ES"), QStringLiteral("CLIENTES.DBF")})
        EXPECT_TRUE(QFile::exists(c.Fichero(f))) << f.toStdString();
}

namespace {

Valores Accesorio(const char* codigo, const char* nombre, const char* proveedor)
{
    return {{QStringLiteral("CODIGO"), QString::fromUtf8(codigo)},
            {QStringLiteral("NOMBRE"), QString::fromUtf8(nombre)},
            {QStringLiteral("PROVEEDOR"), QString::fromUtf8(proveedor)}};
}

Valores Precio(const char* codigo, const char* acabado, double coste)
{
    return {{QStringLiteral("CODIGO"), QString::fromUtf8(codigo)},
            {QStringLiteral("ACABADO"), QString::fromUtf8(acabado)},
            {QStringLiteral("COSTE"), coste}};
}

QString Precios(const QString& carpeta)
{
    auto t = GeneralTable::Tabla_Abre(carpeta, QStringLiteral("ACCESOR2"), QString(), QStringLiteral("COD"), false,
                                      true, false, QStringList());
    QStringList r;
    for (t->First(); !t->Eof(); t->Next())
        r << t->FieldByName(QStringLiteral("CODIGO"))->AsString().trimmed() + QLatin1Char('/') +
                 t->FieldByName(QStringLiteral("ACABADO"))->AsString().trimmed() + QLatin1Char('=') +
                 QString::number(t->FieldByName(QStringLiteral("COSTE"))->AsFloat());
    t->Close();
    return r.join(QLatin1Char(','));
}

// The catalogue: A1 and B1 of the catalogue supplier, a stale price row of
// U1; the user's folder: U1 (new code) with two prices, B1 (a code the
// catalogue has) and C1 (the catalogue supplier's, gone from the catalogue).
void CatalogoYUsuario(CarpetaVieja& c)
{
    c.CreaCatalogo();
    Anyade(c.Actualizaciones(), QStringLiteral("ACCESORI"),
           {Accesorio("A1", "Bisagra", "000000001"), Accesorio("B1", "Cremona", "000000001")});
    Anyade(c.Actualizaciones(), QStringLiteral("ACCESOR2"),
           {Precio("A1", "BL", 1), Precio("B1", "BL", 2), Precio("U1", "XX", 99)});
    Anyade(c.Datos(), QStringLiteral("ACCESORI"),
           {Accesorio("U1", "Tirador propio", "000000002"), Accesorio("B1", "Cremona vieja", "000000002"),
            Accesorio("C1", "Retirado", "000000001")});
    Anyade(c.Datos(), QStringLiteral("ACCESOR2"),
           {Precio("U1", "BL", 3.5), Precio("U1", "NE", 4), Precio("B1", "BL", 7), Precio("C1", "BL", 8)});
    Anyade(c.Datos(), QStringLiteral("SERIES"),
           {{{QStringLiteral("CODIGO"), QStringLiteral("S1")}, {QStringLiteral("NOMBRE"), QStringLiteral("Serie propia")}}});
}

} // namespace

TEST(Actualizar, MergeAddsUserRecordsWithTheirDetailRows)
{
    CarpetaVieja c;
    CatalogoYUsuario(c);
    Corrida r;
    r.Pasos = {PasoClientes(QStringLiteral("9.99"))};
    ASSERT_EQ(Ejecuta(c, r), QString());
    EXPECT_EQ(Nombres(c, QStringLiteral("ACCESORI")), QStringLiteral("A1=Bisagra,B1=Cremona,U1=Tirador propio"));
    EXPECT_EQ(Precios(c.Datos()), QStringLiteral("A1/BL=1,B1/BL=2,U1/BL=3.5,U1/NE=4"));
    EXPECT_EQ(Nombres(c, QStringLiteral("SERIES")), QStringLiteral("S1=Serie propia"));
    // The update folder stays as shipped.
    EXPECT_EQ(Precios(c.Actualizaciones()), QStringLiteral("A1/BL=1,B1/BL=2,U1/XX=99"));
    for (const char* linea : {"» MEZCLANDO ACCESORIOS", "» MEZCLANDO SERIES"})
        EXPECT_TRUE(c.Log().contains(QString::fromUtf8(linea)));
}

// The merged tables are swapped in together: stopped between the main table
// and its detail, the next run completes both.
TEST(Actualizar, MergeStoppedBetweenItsTablesIsCompleted)
{
    CarpetaVieja c;
    CatalogoYUsuario(c);
    Corrida r;
    r.Pasos = {PasoClientes(QStringLiteral("9.99"))};
    r.Hito = [](const QString& h) {
        if (h == QStringLiteral("sustituido:ACCESORI"))
            throw EMessageAbort(QStringLiteral("parada"));
    };
    ASSERT_EQ(Ejecuta(c, r), QStringLiteral("parada"));
    EXPECT_EQ(Nombres(c, QStringLiteral("ACCESORI")), QStringLiteral("A1=Bisagra,B1=Cremona,U1=Tirador propio"));
    Corrida otra;
    otra.Pasos = r.Pasos;
    ASSERT_EQ(Ejecuta(c, otra), QString());
    EXPECT_EQ(Precios(c.Datos()), QStringLiteral("A1/BL=1,B1/BL=2,U1/BL=3.5,U1/NE=4"));
}

TEST(Actualizar, UpdateFolderChecks)
{
    {   // No catalogue: the merge is skipped with a line in the log.
        CarpetaVieja c;
        Anyade(c.Datos(), QStringLiteral("ACCESORI"), {Accesorio("C1", "Retirado", "000000001")});
        Corrida r;
        r.Pasos = {PasoClientes(QStringLiteral("9.99"))};
        ASSERT_EQ(Ejecuta(c, r), QString());
        EXPECT_TRUE(c.Log().contains(QStringLiteral("No hay catálogo en la carpeta de la actualización")));
        EXPECT_EQ(Nombres(c, QStringLiteral("ACCESORI")), QStringLiteral("C1=Retirado"));
        EXPECT_TRUE(QFile::exists(QDir(c.Actualizaciones()).filePath(QStringLiteral("Ok"))));
    }
    {   // A file of the catalogue missing: refused before anything changes.
        CarpetaVieja c;
        CatalogoYUsuario(c);
        QFile::remove(QDir(c.Actualizaciones()).filePath(QStringLiteral("ACCESOR2.NSX")));
        const QStringList antes = c.Huella();
        Corrida r;
        r.Pasos = {PasoClientes(QStringLiteral("9.99"))};
        EXPECT_EQ(Ejecuta(c, r), QStringLiteral("No existe el fichero de la actualización:\r\n") +
                                      QDir(c.Actualizaciones()).filePath(QStringLiteral("ACCESOR2.NSX")));
        EXPECT_EQ(c.Huella(), antes);
    }
    {   // Something that is not a table is refused, never opened as anything else.
        CarpetaVieja c;
        CatalogoYUsuario(c);
        QFile f(QDir(c.Actualizaciones()).filePath(QStringLiteral("ACCESORI.DBF")));
        f.open(QIODevice::WriteOnly | QIODevice::Truncate);
        f.write("MZ\x90\x00 not a table");
        f.close();
        const QStringList antes = c.Huella();
        Corrida r;
        r.Pasos = {PasoClientes(QStringLiteral("9.99"))};
        const QString error = Ejecuta(c, r);
        EXPECT_TRUE(error.startsWith(QStringLiteral("El fichero de la actualización no es una tabla válida:")))
            << error.toStdString();
        EXPECT_EQ(c.Huella(), antes);
    }
}
