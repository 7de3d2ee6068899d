// The profile model on the KorvaData record: load and save of the whole
// model and of one profile, delete, copy and rename, the record lock between
// two handles and two processes, and the faults the frame must not repeat
// (unreadable parts written over, half-posted blobs, silently dropped items,
// copies over existing profiles).
#include "CatalogoTestSupport.h"
#include "TestDosPuestos.h"
#include "foundation/tablas/GeneralApollo.h"
#include "foundation/general/UiHooks.h"
#include "foundation/tablas/GeneralTable_Turno.h"
#include "platform/base/Guard.h"
#include "platform/db/Field.h"
#include "store/Data.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

using namespace catalogotest;
namespace DP = talvex::Datos_Perfil;

namespace {

class Reintentos : public talvex::UiHooks::RetryAsker {
public:
    void Retry(const QString&, const QString&, int) override {}
    bool RetryCancel(const QString& caption, const QString& message, int) override
    {
        ++Llamadas;
        Mensajes << caption + QStringLiteral(": ") + message;
        return Respuesta ? Respuesta(Llamadas) : false;
    }
    int Llamadas = 0;
    QStringList Mensajes;
    std::function<bool(int)> Respuesta;
};

class DatosPerfilTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(Dir.isValid());
        GeneralApollo::Apollo_Env().SetDeleted(true);
        Reporter = std::make_shared<talvex::RecordingReporter>();
        OldReporter = talvex::Guard::setReporter(Reporter);
        Retry = std::make_shared<Reintentos>();
        talvex::UiHooks::SetRetryAsker(Retry);
        D = std::make_unique<TData>(Dir.path());
        D->KorvaData.Crea();
        DP::Crea();
    }
    void TearDown() override
    {
        DP::Libera();
        D.reset();
        talvex::UiHooks::SetRetryAsker(nullptr);
        talvex::Guard::setReporter(OldReporter);
    }

    // The stored bytes of one field of the record (empty without a record).
    QByteArray Guardado(const char* campo)
    {
        TData otro(Dir.path());
        otro.KorvaData.Abre();
        otro.KorvaData.First();
        QByteArray b;
        if (!otro.KorvaData.Eof())
            b = otro.KorvaData.FieldByName(QString::fromLatin1(campo))->AsBytes();
        otro.KorvaData.Cierra();
        return b;
    }
    int Registros()
    {
        TData otro(Dir.path());
        otro.KorvaData.Abre();
        const int n = otro.KorvaData.RecordCount();
        otro.KorvaData.Cierra();
        return n;
    }
    void Escribe(const char* campo, const QByteArray& bytes)
    {
        TData otro(Dir.path());
        otro.KorvaData.Abre();
        otro.KorvaData.First();
        otro.KorvaData.Edit();
        otro.KorvaData.FieldByName(QString::fromLatin1(campo))->SetAsBytes(bytes);
        otro.KorvaData.Post();
        otro.KorvaData.Cierra();
    }
    static QStringList codigosBasicos(const TDatos_Perfiles_Basicos& s)
    {
        QStringList l;
        for (int i = 0; i < s.ItemsCount(); ++i)
            l << s.Items(i)->Perfil;
        return l;
    }
    std::map<QString, QByteArray> TodoGuardado()
    {
        std::map<QString, QByteArray> m;
        for (const QString& c : DP::Campos())
            m[c] = Guardado(c.toLatin1().constData());
        return m;
    }
    // A and B with items in every part, stored.
    void GuardaPequeno()
    {
        LlenaPequeno();
        ASSERT_TRUE(DP::SaveToDatabase());
        ASSERT_TRUE(DP::LoadFromDatabase());
    }

    QTemporaryDir Dir;
    std::unique_ptr<TData> D;
    std::shared_ptr<talvex::RecordingReporter> Reporter;
    std::shared_ptr<talvex::Reporter> OldReporter;
    std::shared_ptr<Reintentos> Retry;
};

} // namespace

TEST_F(DatosPerfilTest, AnEmptyTableLoadsEmptyAndTheFirstSaveAppendsTheRecord)
{
    EXPECT_TRUE(DP::LoadFromDatabase());
    EXPECT_EQ(DP::DatosPerfilesBasicos->ItemsCount(), 0);
    EXPECT_EQ(Registros(), 0);
    EXPECT_FALSE(D->KorvaData.Active()); // opened for the read only

    LlenaPequeno();
    ASSERT_TRUE(DP::SaveToDatabase());
    EXPECT_EQ(Registros(), 1);
    const auto guardado = TodoGuardado();
    ASSERT_TRUE(DP::LoadFromDatabase());
    EXPECT_EQ(DP::DatosPerfilesBasicos->ItemsCount(), 2);
    EXPECT_EQ(DP::DatosPerfilesPuntos->ItemsCount(), 4);
    ASSERT_TRUE(DP::SaveToDatabase());
    EXPECT_EQ(Registros(), 1);
    EXPECT_EQ(TodoGuardado(), guardado);
    EXPECT_TRUE(DP::PartesIlegibles().isEmpty());
}

TEST_F(DatosPerfilTest, SavingAProfileReplacesItsItemsInEveryPart)
{
    GuardaPequeno();
    DP::LoadPerfil(QStringLiteral(" A "));
    EXPECT_EQ(DP::DatosPerfilBasicos->Perfil(), QStringLiteral("A"));
    EXPECT_EQ(DP::DatosPerfilUtilizaciones->ItemsCount(), 2);
    EXPECT_EQ(DP::DatosPerfilPuntos->ItemsCount(), 2);
    DP::DatosPerfilBasicos->SetNombre(QStringLiteral("Nuevo nombre"));
    ASSERT_GE(DP::DatosPerfilAcabados->ItemAdd(QStringLiteral("ROJO"), 3), 0);
    ASSERT_TRUE(DP::DatosPerfilUtilizaciones->ItemDelete(0));
    TDatos_Perfil_Puntos_Item p = Punto(QString(), dptcAcoplaVidrioPanel, -5000); // below the old -999.9
    ASSERT_TRUE(DP::DatosPerfilPuntos->UpdateItem(p));
    // Unsaved edits are not in the sets.
    EXPECT_EQ(DP::DatosPerfilesBasicos->NameOf(QStringLiteral("A")), QStringLiteral("Perfil A"));
    ASSERT_TRUE(DP::SavePerfil()) << DP::UltimoError().toStdString();

    ASSERT_TRUE(DP::LoadFromDatabase()); // what is stored
    EXPECT_EQ(DP::DatosPerfilesBasicos->NameOf(QStringLiteral("A")), QStringLiteral("Nuevo nombre"));
    EXPECT_EQ(DP::DatosPerfilesBasicos->NameOf(QStringLiteral("B")), QStringLiteral("Perfil B"));
    EXPECT_EQ(DP::DatosPerfilesAcabados->ItemsCountOf(QStringLiteral("A")), 2);
    EXPECT_EQ(DP::DatosPerfilesAcabados->ItemsCountOf(QStringLiteral("B")), 1);
    EXPECT_EQ(DP::DatosPerfilesUtilizaciones->ItemIndex(QStringLiteral("A"), dpuPriCerco, QString()), -1);
    EXPECT_GE(DP::DatosPerfilesUtilizaciones->ItemIndex(QStringLiteral("B"), dpuPriCerco, QString()), 0);
    EXPECT_EQ(DP::DatosPerfilesPuntos->ItemsCount(), 5);
    bool hallado = false;
    for (int i = 0; i < DP::DatosPerfilesPuntos->ItemsCount(); ++i)
        hallado = hallado || DP::DatosPerfilesPuntos->Items(i)->X == -5000;
    EXPECT_TRUE(hallado);
    // The views are emptied by a load.
    EXPECT_TRUE(DP::DatosPerfilBasicos->Perfil().isEmpty());
}

// The re-read under the lock keeps what another workstation stored meanwhile.
TEST_F(DatosPerfilTest, SavePerfilKeepsWhatAnotherWorkstationStoredMeanwhile)
{
    GuardaPequeno();
    DP::LoadPerfil(QStringLiteral("A"));
    {
        TDatos_Perfiles_Basicos otro;
        ASSERT_TRUE(otro.LoadFromBytes(Guardado("PERFI_BASI")));
        ASSERT_TRUE(otro.UpdateItem(Basico(QStringLiteral("C"), QStringLiteral("De otro puesto"))));
        Escribe("PERFI_BASI", otro.SaveToBytes());
    }
    DP::DatosPerfilBasicos->SetNombre(QStringLiteral("Cambiado"));
    ASSERT_TRUE(DP::SavePerfil());
    TDatos_Perfiles_Basicos leido;
    ASSERT_TRUE(leido.LoadFromBytes(Guardado("PERFI_BASI")));
    EXPECT_EQ(leido.ItemsCount(), 3);
    EXPECT_EQ(leido.NameOf(QStringLiteral("C")), QStringLiteral("De otro puesto"));
    EXPECT_EQ(leido.NameOf(QStringLiteral("A")), QStringLiteral("Cambiado"));
}

TEST_F(DatosPerfilTest, DeleteCopyAndRenameWorkAcrossAllParts)
{
    GuardaPequeno();
    DP::LoadPerfil(QStringLiteral("B"));
    ASSERT_TRUE(DP::CopyPerfil(QStringLiteral("A"), QStringLiteral("C")));
    // The views are not touched.
    EXPECT_EQ(DP::DatosPerfilBasicos->Perfil(), QStringLiteral("B"));
    ASSERT_TRUE(DP::RenamePerfil(QStringLiteral("B"), QStringLiteral("D")));
    ASSERT_TRUE(DP::DeletePerfil(QStringLiteral("A")));
    ASSERT_TRUE(DP::LoadFromDatabase());
    for (const char* c : {"C", "D"}) {
        const QString p = QString::fromLatin1(c);
        SCOPED_TRACE(c);
        EXPECT_GE(DP::DatosPerfilesBasicos->IndexOfItem(p), 0);
        EXPECT_GE(DP::DatosPerfilesUtilizaciones->ItemIndexFirst(p), 0);
        EXPECT_GE(DP::DatosPerfilesAcabados->ItemIndexFirst(p), 0);
        EXPECT_GE(DP::DatosPerfilesAccesorios->IndexOfFirstItem(p), 0);
        EXPECT_GE(DP::DatosPerfilesPerfiles->IndexOfFirstItem(p), 0);
        EXPECT_GE(DP::DatosPerfilesPuntos->IndexOfFirstItem(p), 0);
    }
    for (const char* c : {"A", "B"}) {
        const QString p = QString::fromLatin1(c);
        SCOPED_TRACE(c);
        EXPECT_EQ(DP::DatosPerfilesBasicos->IndexOfItem(p), -1);
        EXPECT_EQ(DP::DatosPerfilesUtilizaciones->ItemIndexFirst(p), -1);
        EXPECT_EQ(DP::DatosPerfilesAcabados->ItemIndexFirst(p), -1);
        EXPECT_EQ(DP::DatosPerfilesAccesorios->IndexOfFirstItem(p), -1);
        EXPECT_EQ(DP::DatosPerfilesPerfiles->IndexOfFirstItem(p), -1);
        EXPECT_EQ(DP::DatosPerfilesPuntos->IndexOfFirstItem(p), -1);
    }
    // The copy keeps the name; the code is the new one in every item.
    EXPECT_EQ(DP::DatosPerfilesBasicos->NameOf(QStringLiteral("C")), QStringLiteral("Perfil A"));
    EXPECT_EQ(DP::DatosPerfilesPuntos->Items(DP::DatosPerfilesPuntos->IndexOfFirstItem(QStringLiteral("D")))->Perfil,
              QStringLiteral("D"));
}

// Copying or renaming onto a code that has items in any part would replace
// (or empty) them: refused before anything changes.
TEST_F(DatosPerfilTest, CopyOrRenameOntoACodeWithItemsIsRefused)
{
    LlenaPequeno();
    ASSERT_GE(DP::DatosPerfilesAcabados->ItemAdd(QStringLiteral("E"), QStringLiteral("NEGRO"), 1), 0);
    ASSERT_TRUE(DP::SaveToDatabase());
    const auto antes = TodoGuardado();
    struct Caso {
        const char* Nombre;
        std::function<bool()> Hace;
        const char* Texto;
    };
    const std::vector<Caso> casos = {
        {"copia sobre B", [] { return DP::CopyPerfil(QStringLiteral("A"), QStringLiteral("B")); }, "ya tiene"},
        {"copia sobre E (solo acabados)", [] { return DP::CopyPerfil(QStringLiteral("A"), QStringLiteral("E")); },
         "acabados"},
        {"cambio a E", [] { return DP::RenamePerfil(QStringLiteral("A"), QStringLiteral("E ")); }, "acabados"},
        {"cambio a si mismo", [] { return DP::RenamePerfil(QStringLiteral("A"), QStringLiteral(" A")); }, "iguales"},
        {"copia sin destino", [] { return DP::CopyPerfil(QStringLiteral("A"), QStringLiteral("  ")); }, "falta"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.Nombre);
        Reporter->messages.clear();
        EXPECT_FALSE(c.Hace());
        ASSERT_EQ(Reporter->messages.size(), 1);
        EXPECT_TRUE(Reporter->messages[0].contains(QString::fromUtf8(c.Texto))) << Reporter->messages[0].toStdString();
        EXPECT_EQ(TodoGuardado(), antes);
    }
}

// A view item the set would refuse stops the whole save with a message
// naming it; nothing is stored and the set keeps the profile.
TEST_F(DatosPerfilTest, ASaveNeverDropsAnItemSilently)
{
    GuardaPequeno();
    const auto antes = TodoGuardado();
    DP::LoadPerfil(QStringLiteral("A"));
    DP::DatosPerfilBasicos->SetNombre(QStringLiteral("   "));
    ASSERT_GE(DP::DatosPerfilAcabados->ItemAdd(QStringLiteral("VERDE"), 1), 0);
    EXPECT_FALSE(DP::SavePerfil());
    ASSERT_EQ(Reporter->messages.size(), 1);
    EXPECT_TRUE(Reporter->messages[0].contains(QStringLiteral("'A'")));
    EXPECT_TRUE(Reporter->messages[0].contains(QStringLiteral("nombre en blanco")));
    EXPECT_EQ(TodoGuardado(), antes);
    EXPECT_EQ(DP::DatosPerfilesBasicos->NameOf(QStringLiteral("A")), QStringLiteral("Perfil A"));
    EXPECT_EQ(DP::DatosPerfilesAcabados->ItemsCountOf(QStringLiteral("A")), 1);

    // The same rule in the set and the reader: what a view accepts is stored
    // and read back (points down to -9999.9).
    DP::DatosPerfilBasicos->SetNombre(QStringLiteral("Bien"));
    ASSERT_TRUE(DP::DatosPerfilPuntos->UpdateItem(Punto(QString(), dptcVano, -9999.9)));
    EXPECT_TRUE(DP::SavePerfil());
    ASSERT_TRUE(DP::LoadFromDatabase());
    EXPECT_TRUE(DP::PartesIlegibles().isEmpty());
    EXPECT_EQ(DP::DatosPerfilesPuntos->ItemsCount(), 5);
}

// A part whose stored bytes are rejected is reported, and its bytes are left
// as stored by every later write.
TEST_F(DatosPerfilTest, AnUnreadablePartIsReportedAndNeverWrittenOver)
{
    GuardaPequeno();
    const QByteArray basura("TALVEX?no es un blob de acabados");
    Escribe("PERFI_ACAB", basura);
    Reporter->messages.clear();
    ASSERT_TRUE(DP::LoadFromDatabase());
    EXPECT_EQ(DP::PartesIlegibles(), QStringList{QStringLiteral("PERFI_ACAB")});
    ASSERT_EQ(Reporter->messages.size(), 1);
    EXPECT_TRUE(Reporter->messages[0].contains(QStringLiteral("acabados (PERFI_ACAB)")));
    EXPECT_EQ(DP::DatosPerfilesAcabados->ItemsCount(), 0);
    EXPECT_EQ(DP::DatosPerfilesBasicos->ItemsCount(), 2);

    DP::LoadPerfil(QStringLiteral("A"));
    DP::DatosPerfilBasicos->SetNombre(QStringLiteral("Otro"));
    ASSERT_TRUE(DP::SavePerfil());
    ASSERT_TRUE(DP::DeletePerfil(QStringLiteral("B")));
    ASSERT_TRUE(DP::CopyPerfil(QStringLiteral("A"), QStringLiteral("Z")));
    ASSERT_TRUE(DP::SaveToDatabase());
    EXPECT_EQ(Guardado("PERFI_ACAB"), basura);
    TDatos_Perfiles_Basicos leido;
    ASSERT_TRUE(leido.LoadFromBytes(Guardado("PERFI_BASI")));
    EXPECT_EQ(leido.NameOf(QStringLiteral("A")), QStringLiteral("Otro"));
    EXPECT_EQ(leido.IndexOfItem(QStringLiteral("B")), -1);

    // Finishes added to the view of that part cannot be stored: refused, said.
    Reporter->messages.clear();
    DP::LoadPerfil(QStringLiteral("A"));
    ASSERT_GE(DP::DatosPerfilAcabados->ItemAdd(QStringLiteral("ROJO"), 2), 0);
    EXPECT_FALSE(DP::SavePerfil());
    ASSERT_EQ(Reporter->messages.size(), 1);
    EXPECT_TRUE(Reporter->messages[0].contains(QStringLiteral("acabados")));
    EXPECT_EQ(Guardado("PERFI_ACAB"), basura);

    // Once the stored part is readable again it is read and written as usual.
    TDatos_Perfiles_Acabados sano;
    ASSERT_GE(sano.ItemAdd(QStringLiteral("A"), QStringLiteral("GRIS"), 4), 0);
    Escribe("PERFI_ACAB", sano.SaveToBytes());
    ASSERT_TRUE(DP::SavePerfil());
    EXPECT_TRUE(DP::PartesIlegibles().isEmpty());
    ASSERT_TRUE(sano.LoadFromBytes(Guardado("PERFI_ACAB")));
    EXPECT_EQ(sano.ItemsCountOf(QStringLiteral("A")), 1);
    EXPECT_GE(sano.ItemIndex(QStringLiteral("A"), QStringLiteral("ROJO")), 0);
}

// All six blobs are built before any is written; a failure cancels the edit
// so that no blob is posted without the others.
TEST_F(DatosPerfilTest, TheSixBlobsArePostedTogetherOrNotAtAll)
{
    // A record whose table lacks the points field.
    D.reset();
    QFile::remove(QDir(Dir.path()).filePath(QStringLiteral("KorvaData.dbf")));
    QFile::remove(QDir(Dir.path()).filePath(QStringLiteral("KorvaData.smt")));
    D = std::make_unique<TData>(Dir.path());
    QStringList defs = D->KorvaData.DefsCampos();
    defs.removeIf([](const QString& d) { return d.startsWith(QStringLiteral("PERFI_PUNT")); });
    ASSERT_EQ(defs.size(), 5);
    D->KorvaData.SetDefsCampos(defs);
    D->KorvaData.Crea();

    LlenaPequeno();
    EXPECT_FALSE(DP::SaveToDatabase());
    ASSERT_EQ(Reporter->messages.size(), 1);
    EXPECT_TRUE(Reporter->messages[0].contains(QStringLiteral("PERFI_PUNT")));
    EXPECT_EQ(Registros(), 0); // the append was cancelled with the rest

    // With a stored record, a failed save leaves every field as it was.
    {
        D->KorvaData.Abre();
        D->KorvaData.Append();
        D->KorvaData.FieldByName(QStringLiteral("PERFI_BASI"))->SetAsBytes(QByteArray("antes"));
        D->KorvaData.Post();
        D->KorvaData.Cierra();
    }
    DP::LoadPerfil(QStringLiteral("A"));
    EXPECT_FALSE(DP::SavePerfil());
    EXPECT_EQ(Guardado("PERFI_BASI"), QByteArray("antes"));
    EXPECT_TRUE(Guardado("PERFI_UTIL").isEmpty());
}

// While another handle holds the record, a write waits through the retry
// box; Cancel gives up without a change, a retry after the release stores.
TEST_F(DatosPerfilTest, TheRecordLockWaitsForAnotherHandle)
{
    GuardaPequeno();
    const auto antes = TodoGuardado();
    TData otro(Dir.path());
    otro.KorvaData.Abre();
    otro.KorvaData.First();
    otro.KorvaData.Edit();

    DP::LoadPerfil(QStringLiteral("A"));
    DP::DatosPerfilBasicos->SetNombre(QStringLiteral("Con bloqueo"));
    Retry->Respuesta = [](int) { return false; };
    EXPECT_FALSE(DP::SavePerfil());
    EXPECT_EQ(Retry->Llamadas, 1);
    ASSERT_EQ(Retry->Mensajes.size(), 1);
    EXPECT_TRUE(Retry->Mensajes[0].startsWith(QStringLiteral("Registro bloqueado: ")));
    EXPECT_TRUE(Reporter->messages.isEmpty()); // the user chose to give up
    EXPECT_EQ(TodoGuardado(), antes);

    Retry->Llamadas = 0;
    Retry->Respuesta = [&](int llamada) {
        if (llamada == 2)
            otro.KorvaData.Cancel(); // the other workstation lets go
        return true;
    };
    EXPECT_TRUE(DP::SavePerfil());
    EXPECT_EQ(Retry->Llamadas, 2);
    TDatos_Perfiles_Basicos leido;
    ASSERT_TRUE(leido.LoadFromBytes(Guardado("PERFI_BASI")));
    EXPECT_EQ(leido.NameOf(QStringLiteral("A")), QStringLiteral("Con bloqueo"));
    otro.KorvaData.Cierra();
}

// The child side of the two-process test: holds the record until told.
TEST(DatosPerfilProcesoHijo, SostieneElRegistro)
{
    const QString dir = qEnvironmentVariable("TALVEX_KORVA_HIJO");
    if (dir.isEmpty())
        GTEST_SKIP() << "run by TheRecordLockWaitsForAnotherProcess";
    TData d(dir);
    d.KorvaData.Abre();
    d.KorvaData.First();
    d.KorvaData.Edit();
    QFile marca(QDir(dir).filePath(QStringLiteral("bloqueado")));
    ASSERT_TRUE(marca.open(QIODevice::WriteOnly));
    marca.close();
    QElapsedTimer t;
    t.start();
    while (!QFile::exists(QDir(dir).filePath(QStringLiteral("suelta"))) && t.elapsed() < 30000)
        QThread::msleep(20);
    d.KorvaData.Cancel();
    d.KorvaData.Cierra();
}

TEST_F(DatosPerfilTest, TheRecordLockWaitsForAnotherProcess)
{
    GuardaPequeno();
    QProcess hijo;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("TALVEX_KORVA_HIJO"), Dir.path());
    hijo.setProcessEnvironment(env);
    hijo.start(QCoreApplication::applicationFilePath(),
               {QStringLiteral("--gtest_filter=DatosPerfilProcesoHijo.SostieneElRegistro")});
    ASSERT_TRUE(hijo.waitForStarted(10000));
    QElapsedTimer t;
    t.start();
    while (!QFile::exists(QDir(Dir.path()).filePath(QStringLiteral("bloqueado"))) && t.elapsed() < 20000)
        QThread::msleep(20);
    ASSERT_TRUE(QFile::exists(QDir(Dir.path()).filePath(QStringLiteral("bloqueado"))));

    Retry->Respuesta = [](int) { return false; };
    EXPECT_FALSE(DP::DeletePerfil(QStringLiteral("B")));
    EXPECT_EQ(Retry->Llamadas, 1);

    Retry->Llamadas = 0;
    Retry->Respuesta = [&](int) {
        QFile suelta(QDir(Dir.path()).filePath(QStringLiteral("suelta")));
        suelta.open(QIODevice::WriteOnly);
        suelta.close();
        hijo.waitForFinished(20000);
        return true;
    };
    EXPECT_TRUE(DP::DeletePerfil(QStringLiteral("B")));
    EXPECT_EQ(Retry->Llamadas, 1);
    EXPECT_EQ(hijo.exitCode(), 0) << hijo.readAll().toStdString();
    TDatos_Perfiles_Basicos leido;
    ASSERT_TRUE(leido.LoadFromBytes(Guardado("PERFI_BASI")));
    EXPECT_EQ(leido.IndexOfItem(QStringLiteral("B")), -1);
    EXPECT_GE(leido.IndexOfItem(QStringLiteral("A")), 0);
}

// The start-up entry creates the instances and loads what is stored.
TEST_F(DatosPerfilTest, StartUpLoadsTheStoredModelAndExitFreesIt)
{
    LlenaPequeno();
    ASSERT_TRUE(DP::SaveToDatabase());
    DP::Termina();
    EXPECT_EQ(DP::DatosPerfilesBasicos, nullptr);
    EXPECT_TRUE(DP::Inicia());
    ASSERT_NE(DP::DatosPerfilesPuntos, nullptr);
    EXPECT_EQ(DP::DatosPerfilesBasicos->ItemsCount(), 2);
    EXPECT_EQ(DP::DatosPerfilesPuntos->ItemsCount(), 4);
    EXPECT_TRUE(Reporter->messages.isEmpty());
}

// The basic data rebuilt from the profiles table, with refused and repeated rows.
TEST_F(DatosPerfilTest, BasicDataRebuiltFromTheProfilesTable)
{
    D->Perfiles.Crea();
    D->Perfiles.Abre();
    struct Fila {
        const char* Codigo;
        const char* Nombre;
    };
    for (const Fila& f : {Fila{"B", "Perfil B"}, Fila{"A", "Perfil A"}, Fila{"A", "Otra A"}, Fila{"C", ""}}) {
        D->Perfiles.Append();
        D->Perfiles.FieldByName(QStringLiteral("CODIGO"))->SetAsString(QString::fromLatin1(f.Codigo));
        D->Perfiles.FieldByName(QStringLiteral("NOMBRE"))->SetAsString(QString::fromLatin1(f.Nombre));
        D->Perfiles.FieldByName(QStringLiteral("ESTADO"))->SetAsInteger(daeOk);
        D->Perfiles.FieldByName(QStringLiteral("MATERIAL"))->SetAsInteger(dpmPVC);
        D->Perfiles.FieldByName(QStringLiteral("DPTMEDBAR"))->SetAsInteger(6500);
        D->Perfiles.Post();
    }
    TDatos_Perfiles_Basicos s;
    QStringList errores;
    s.ReloadFromTabla(&D->Perfiles, errores);
    D->Perfiles.Cierra();
    EXPECT_EQ(codigosBasicos(s), (QStringList{"A", "B"}));
    EXPECT_EQ(s.NameOf(QStringLiteral("A")), QStringLiteral("Otra A"));
    EXPECT_EQ(s.Items(0)->MedidaBarra, 6500);
    ASSERT_EQ(errores.size(), 2);
    EXPECT_TRUE(errores[0].startsWith(QStringLiteral("BASICOS -> repetido: REG.=3 perfil=A")));
    EXPECT_TRUE(errores[1].startsWith(QStringLiteral("BASICOS -> errores:  REG.=4 perfil=C")));
}

namespace {

// A workstation with its own data module on the folder: the model read from
// the empty table, then at the test's word the profile Codigo saved (each
// stops at its first write until the test lets it go on). It ends with "k"
// or "!", and the times it showed the turn's retry box.
int PuestoGuardaPerfil(const QString& carpeta, const QString& codigo, const talvex_test::ChildProcess::Channel& ch)
{
    TData d(carpeta);
    Data = &d;
    auto espera = std::make_shared<talvex_test::EsperaAvisada>(ch);
    talvex::UiHooks::SetRetryAsker(espera);
    GeneralTable::Turno_SetEsperaCallada(300);
    if (!DP::LoadFromDatabase() || DP::DatosPerfilesBasicos->ItemsCount() != 0)
        return 5;
    DP::DatosPerfilesBasicos->UpdateItem(Basico(codigo, QStringLiteral("Perfil ") + codigo));
    DP::DatosPerfilesAcabados->ItemAdd(codigo, QStringLiteral("BLANCO"), 12.5);
    DP::LoadPerfil(codigo);
    if (ch.receive() != 'g')
        return 6;
    const talvex_test::ParadaPrimeraEscritura parada(ch);
    const bool ok = DP::SavePerfil();
    talvex_test::EnviaFin(ch, (ok ? QStringLiteral("k\t") : QStringLiteral("!\t")) + QString::number(espera->Veces));
    return 0;
}

} // namespace

// Two workstations save a profile at once into the empty table: one record
// is stored, the one that came second waits for it and writes its profile
// into it, and a load reads both profiles.
TEST_F(DatosPerfilTest, TwoWorkstationsSavingIntoTheEmptyTableStoreOneRecord)
{
    const QString carpeta = Dir.path();
    std::pair<QString, QString> r;
    {
        talvex_test::ChildProcess a([&](const auto& ch) { return PuestoGuardaPerfil(carpeta, QStringLiteral("PA"), ch); });
        talvex_test::ChildProcess b([&](const auto& ch) { return PuestoGuardaPerfil(carpeta, QStringLiteral("PB"), ch); });
        r = talvex_test::PasoALaVez(a, b);
        EXPECT_EQ(a.wait(), 0);
        EXPECT_EQ(b.wait(), 0);
    }
    int esperas = 0;
    for (const QString* e : {&r.first, &r.second}) {
        const QStringList partes = e->split(u'\t');
        ASSERT_EQ(partes.size(), 2) << e->toStdString();
        EXPECT_EQ(partes[0], QStringLiteral("k"));
        esperas += partes[1].toInt();
    }
    EXPECT_GT(esperas, 0);
    EXPECT_EQ(Registros(), 1);
    ASSERT_TRUE(DP::LoadFromDatabase());
    EXPECT_EQ(codigosBasicos(*DP::DatosPerfilesBasicos), (QStringList{"PA", "PB"}));
    EXPECT_EQ(DP::DatosPerfilesAcabados->ItemsCountOf(QStringLiteral("PA")), 1);
    EXPECT_EQ(DP::DatosPerfilesAcabados->ItemsCountOf(QStringLiteral("PB")), 1);
}
