// The start-up sequence with a scripted user interface: each stop, each
// message and what the user ends up as.
#include "ShellTestSupport.h"
#include "DemoTestSupport.h"
#include "TestDosPuestos.h"
#include "TestFixtures.h"
#include "TestTables.h"
#include "../masters_common/MastersTestSupport.h"
#include "controls/inputs/MyDbEdit.h"
#include "masters_business/Fichero_Clientes.h"
#include "masters_business/MastersBusiness.h"
#include "platform/xbase/NsxCheck.h"
#include "platform/xbase/NsxFile.h"
#include "platform/xbase/NsxIndex.h"
#include "platform/xbase/Table.h"
#include "shell/Global_Actualizacion.h"
#include "shell/Global_Tablas.h"
#include "shell/Shell_Hooks.h"
#include "catalogue/Inicio_Catalogo.h"
#include "catalogue/perfiles/Datos_Perfil.h"
#include "catalogue/junquillos/Datos_TablasJunquillos.h"
#include "catalogue/perfiles/Global_Perfiles.h"
#include "foundation/general/UiHooks.h"
#include "platform/base/ProgramLog.h"
#include "platform/xbase/FileHandle.h"
#include "structure/Estructura.h"
#include "demo/Demo_Maestros.h"
#include "store/Global_Lookups.h"
#include "platform/base/SystemReason.h"

#include <QFileInfo>
#include <QScopeGuard>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <functional>
#include <optional>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

using namespace talvex;
using shelltest::Carpeta;
using shelltest::UiFalsa;

namespace {

struct Inicio : ::testing::Test {
    Carpeta c;
    UiFalsa ui;
    test::DialogScope dialogos;

    bool Corre(const QStringList& parametros = {}, const QString& programa = QStringLiteral("/usr/bin/talvex"))
    {
        return Global::Inicio(*c.data, ui, parametros, programa);
    }
    QStringList Mensajes() const { return dialogos.Reporter->messages; }
    bool TablasCerradas() const
    {
        for (auto* t : c.data->Tablas())
            if (t->Active())
                return false;
        return true;
    }
};

// The table layer's retry box ("Abriendo fichero"), answered Cancelar and
// recorded.
struct PreguntasReintento : UiHooks::RetryAsker {
    void Retry(const QString&, const QString& m, int) override { Mensajes << m; }
    bool RetryCancel(const QString&, const QString& m, int) override
    {
        Mensajes << m;
        return false;
    }
    QStringList Mensajes;
};

// The start-up on a demo folder (talvex-demo's tables, superuser password
// "demo-clave"), the table layer asking through PreguntasReintento.
struct InicioDemo : ::testing::Test {
    demotest::CarpetaDemo demo;
    UiFalsa ui;
    test::DialogScope dialogos;
    std::shared_ptr<PreguntasReintento> reintentos = std::make_shared<PreguntasReintento>();
    std::shared_ptr<UiHooks::RetryAsker> antes;

    InicioDemo()
    {
        demo.D->CierraTodas();
        General::Folder_SetExe(demo.Dir.path());
        antes = UiHooks::SetRetryAsker(reintentos);
    }
    ~InicioDemo() override
    {
        UiHooks::SetRetryAsker(antes);
        Global::CerrarTablas(*demo.D);
        Global::DescargarModelosCatalogo();
        General::Folder_SetExe(QString());
        Global::Sesion_Cierra();
        Global::ProgramaIniciado = false;
        Global::ResetAjustes(true);
    }
    QString Fichero(const char* nombre) const { return QDir(demo.Dir.path()).filePath(QLatin1String(nombre)); }
    bool Corre()
    {
        ui.Entradas = {{true, QString(), QStringLiteral("demo-clave")}};
        return Global::Inicio(*demo.D, ui, {}, QStringLiteral("/usr/bin/talvex"));
    }
    QStringList Mensajes() const { return dialogos.Reporter->messages; }
};

} // namespace

TEST_F(Inicio, OneUserWithPasswordIsAskedOnlyThePassword)
{
    ui.Entradas = {{true, QString(), QStringLiteral("mala")}, {true, QString(), shelltest::kClaveSuper}};
    ASSERT_TRUE(Corre()) << Mensajes().join('\n').toStdString();
    EXPECT_EQ(ui.SoloClave, (QList<bool>{true, true}));
    EXPECT_EQ(Global::UsuarioActual, QStringLiteral("SUPER   "));
    EXPECT_TRUE(Global::Permiso(255));
    EXPECT_FALSE(Global::Glo_VariosUsuarios);
    EXPECT_TRUE(Global::ProgramaIniciado);
    EXPECT_EQ(ui.UltimosCambiosVistos, 1);
    EXPECT_TRUE(Mensajes().isEmpty());
    EXPECT_EQ(ui.Eventos,
              (QStringList{"CREANDO CARPETAS", "ACTUALIZANDO", "BUSCANDO ACTUALIZACIONES",
                           "COMPROBANDO TABLAS DE DATOS", "ABRIENDO TABLAS DE DATOS", "-splash", "+splash",
                           "LEYENDO CONFIGURACIÓN DEL USUARIO", "LEYENDO CONFIGURACIÓN DEL PROGRAMA",
                           "LEYENDO DATOS DE PERFILES", "LEYENDO DATOS DE TABLAS DE JUNQUILLOS", "-splash"}));
    for (const char* sub : {"Listados", "Logs", "Temp"})
        EXPECT_TRUE(QDir(c.Fichero(QLatin1String(sub))).exists()) << sub;
    // The latest changes are there for the viewer.
    EXPECT_TRUE(QFile::exists(c.Fichero(QStringLiteral("TALVEX.rtf"))));
    EXPECT_TRUE(c.data->Configur.Active());
}

TEST_F(Inicio, ThreeFailedLogInsEndSilentlyWithTheTablesClosed)
{
    c.AnyadeUsuario(QStringLiteral("ANA"), QString());
    // Cancel, a code in the wrong case (codes keep their case), a blank code.
    ui.Entradas = {{false, QStringLiteral("ANA"), QString()},
                   {true, QStringLiteral("super"), shelltest::kClaveSuper},
                   {true, QStringLiteral("  "), QString()},
                   {true, QStringLiteral("ANA"), QString()}};
    EXPECT_FALSE(Corre());
    EXPECT_EQ(ui.SoloClave, (QList<bool>{false, false, false}));
    EXPECT_TRUE(Mensajes().isEmpty());
    EXPECT_FALSE(Global::ProgramaIniciado);
    EXPECT_TRUE(TablasCerradas());
    EXPECT_EQ(ui.UltimosCambiosVistos, 0);
}

TEST_F(Inicio, SeveralUsersLogInByCodeAndGetTheirPermissions)
{
    // 228 copies 7 when the text is shorter than 229 characters.
    QString permisos(200, QLatin1Char('N'));
    permisos[7] = u'S';
    permisos[143] = u'S';
    c.AnyadeUsuario(QStringLiteral("ANA"), QStringLiteral("secreta"), permisos);
    c.AnyadeUsuario(QStringLiteral("  "), QString());   // a blank code never counts
    ui.Entradas = {{true, QStringLiteral("ANA"), QStringLiteral("otra")}, {true, QStringLiteral("ANA"), QStringLiteral("secreta")}};
    ASSERT_TRUE(Corre()) << Mensajes().join('\n').toStdString();
    EXPECT_TRUE(Global::Glo_VariosUsuarios);
    EXPECT_EQ(Global::UsuarioActual, QStringLiteral("ANA     "));
    EXPECT_EQ(Global::UsuarioNombre, QStringLiteral("Usuario ANA"));
    EXPECT_TRUE(Global::Permiso(143));
    EXPECT_TRUE(Global::Permiso(228));
    EXPECT_FALSE(Global::Permiso(1));
    EXPECT_FALSE(Global::Permiso(210));
    EXPECT_FALSE(Global::EsSuperusuario());
}

TEST_F(Inicio, OneUserWithoutPasswordNeedsNoLogIn)
{
    c.data->Usuarios.Abre();
    c.data->Usuarios.First();
    c.data->Usuarios.Edit();
    DatosClaves::Usuario_PonClave(&c.data->Usuarios, QString());
    c.data->Usuarios.Post();
    c.data->Usuarios.Cierra();
    ASSERT_TRUE(Corre());
    EXPECT_TRUE(ui.SoloClave.isEmpty());
    EXPECT_EQ(Global::UsuarioActual, QStringLiteral("SUPER   "));
}

// A record with a blank code is not counted, even with a password: the one
// real user logs in alone (asked for the password only when it has one), is
// the current user, and the blank record's password never opens.
TEST_F(Inicio, ABlankCodedRecordIsNotCountedNorItsPasswordAsked)
{
    c.AnyadeUsuario(QStringLiteral("  "), QStringLiteral("blanco"));
    ui.Entradas = {{true, QString(), QStringLiteral("blanco")}, {true, QString(), shelltest::kClaveSuper}};
    ASSERT_TRUE(Corre()) << Mensajes().join('\n').toStdString();
    EXPECT_EQ(ui.SoloClave, (QList<bool>{true, true}));
    EXPECT_FALSE(Global::Glo_VariosUsuarios);
    EXPECT_EQ(Global::UsuarioActual, QStringLiteral("SUPER   "));
}

TEST_F(Inicio, ABlankCodedRecordIsNotTheUserWhoNeedsNoLogIn)
{
    c.data->Usuarios.Abre();
    c.data->Usuarios.First();
    c.data->Usuarios.Edit();
    DatosClaves::Usuario_PonClave(&c.data->Usuarios, QString());
    c.data->Usuarios.Post();
    c.data->Usuarios.Cierra();
    c.AnyadeUsuario(QStringLiteral("  "), QStringLiteral("blanco"));
    ASSERT_TRUE(Corre()) << Mensajes().join('\n').toStdString();
    EXPECT_TRUE(ui.SoloClave.isEmpty());
    EXPECT_EQ(Global::UsuarioActual, QStringLiteral("SUPER   "));
    EXPECT_TRUE(Global::EsSuperusuario());
}

TEST_F(Inicio, AnEmptyUsersTableGetsItsSuperuserOnlyWithANewPassword)
{
    c.data->Usuarios.Abre();
    c.data->Usuarios.First();
    c.data->Usuarios.Delete();
    c.data->Usuarios.Cierra();
    EXPECT_FALSE(Corre());   // cancelled: nothing is created
    EXPECT_EQ(ui.PeticionesSuper, 1);
    EXPECT_TRUE(ui.SoloClave.isEmpty());

    ui.ClaveSuper = QStringLiteral("nueva-clave");
    ASSERT_TRUE(Corre());
    EXPECT_EQ(Global::UsuarioActual, QStringLiteral("SUPER   "));
    c.data->Usuarios.First();
    EXPECT_TRUE(DatosClaves::Usuario_VerificaClave(&c.data->Usuarios, QStringLiteral("nueva-clave")));
}

namespace {

// A start whose new superuser's password is typed at the test's word: the
// question waits ('w') until the test lets it go on.
class UiEnPaso : public UiFalsa {
public:
    explicit UiEnPaso(const talvex_test::ChildProcess::Channel& ch) : FCanal(ch) {}
    bool ClaveSuperusuarioNueva(QString& clave) override
    {
        FCanal.send('w');
        FCanal.receive();
        return UiFalsa::ClaveSuperusuarioNueva(clave);
    }

private:
    talvex_test::ChildProcess::Channel FCanal;
};

// A workstation starting on the folder (its own data module); it ends with
// "k" or "!" and what it was told, and the times it showed the turn's box.
int PuestoInicia(const QString& carpeta, const QString& clave, const talvex_test::ChildProcess::Channel& ch)
{
    TData d(carpeta);
    Data = &d;
    UiEnPaso ui(ch);
    ui.ClaveSuper = clave;
    auto espera = std::make_shared<talvex_test::EsperaAvisada>(ch);
    UiHooks::SetRetryAsker(espera);
    GeneralTable::Turno_SetEsperaCallada(300);
    auto avisos = std::make_shared<RecordingReporter>();
    Guard::setReporter(avisos);
    if (ch.receive() != 'g')
        return 5;
    const bool ok = Global::Inicio(d, ui, {}, QStringLiteral("/usr/bin/talvex"));
    talvex_test::EnviaFin(ch, (ok ? QStringLiteral("k") : QStringLiteral("!")) + u'\t' +
                                  avisos->messages.join(u'|') + u'\t' + QString::number(espera->Veces));
    return 0;
}

} // namespace

// Two workstations start at once on a folder whose users table is empty and
// both are given a new superuser's password: one superuser is stored; the
// start that came second waits for the other's and ends telling why. Before,
// both were stored, under one code.
TEST_F(Inicio, TwoStartsOnAnEmptyUsersTableStoreOneSuperuser)
{
    c.data->Usuarios.Abre();
    c.data->Usuarios.First();
    c.data->Usuarios.Delete();
    c.data->Usuarios.Cierra();
    const QString carpeta = c.dir.path();
    std::pair<QString, QString> r;
    {
        talvex_test::ChildProcess a([&](const auto& ch) { return PuestoInicia(carpeta, QStringLiteral("clave-a"), ch); });
        talvex_test::ChildProcess b([&](const auto& ch) { return PuestoInicia(carpeta, QStringLiteral("clave-b"), ch); });
        r = talvex_test::PasoALaVez(a, b);
        EXPECT_EQ(a.wait(), 0);
        EXPECT_EQ(b.wait(), 0);
    }
    QStringList fines;
    for (const QString* e : {&r.first, &r.second}) {
        const QStringList partes = e->split(u'\t');
        ASSERT_EQ(partes.size(), 3) << e->toStdString();
        fines << partes[0] + u' ' + partes[1];
    }
    fines.sort();
    EXPECT_EQ(fines, (QStringList{QStringLiteral("! Otro puesto acaba de dar de alta al superusuario con su clave. "
                                                 "Vuelva a entrar en el programa."),
                                  QStringLiteral("k ")}));
    c.data->Usuarios.Abre();
    int usuarios = 0;
    for (c.data->Usuarios.First(); !c.data->Usuarios.Eof(); c.data->Usuarios.Next())
        ++usuarios;
    c.data->Usuarios.Cierra();
    EXPECT_EQ(usuarios, 1);
}

TEST_F(Inicio, CommandLineAndUnfinishedUpdateStopWithTheirMessages)
{
    const struct {
        QStringList Parametros;
        QString Programa;
        QString Mensaje;
    } casos[] = {
        {{"XYZ"}, "/usr/bin/talvex", "Error en parámetros"},
        {{"ACTUALIZAR", "X"}, "/usr/bin/talvex", "Error en parámetros"},
        {{}, "/opt/TALVEXNEW", "No ha terminado de actualizarse"},
        {{"actualizar"}, "/usr/bin/talvex", "La actualización de los datos no está disponible en esta versión."},
    };
    for (const auto& caso : casos) {
        dialogos.Reporter->messages.clear();
        EXPECT_FALSE(Corre(caso.Parametros, caso.Programa));
        EXPECT_EQ(Mensajes(), QStringList{caso.Mensaje}) << caso.Parametros.join(' ').toStdString();
        EXPECT_TRUE(TablasCerradas());
    }
    // Named with an extension it is not the unfinished switch.
    ui.Entradas = {{true, QString(), shelltest::kClaveSuper}};
    EXPECT_TRUE(Corre({}, QStringLiteral("/opt/TALVEXNEW.EXE")));
}

// A data folder whose files refuse writing is told once, naming the folder,
// the file and why, without offering to retry (nothing would change) and
// without a second attempt on the users table when the tables close; any
// other failure to open still offers the retry, and given up ends the start
// with what it said.
TEST_F(Inicio, AFolderThatCannotBeWrittenIsToldOnceWithoutRetrying)
{
    struct Preguntas : UiHooks::RetryAsker {
        void Retry(const QString&, const QString&, int) override { ++Veces; }
        bool RetryCancel(const QString&, const QString& m, int) override
        {
            ++Veces;
            Ultima = m;
            return false;
        }
        int Veces = 0;
        QString Ultima;
    };
    const struct {
        const char* Fichero;   // empty: every file of the folder
        int Error;
        bool Avisa;            // false: the retry box, cancelled (its text told)
    } casos[] = {
        {"", EACCES, true},
        {"CLIENTES.DBF", EROFS, true},
        {"USUARIOS.DBF", EPERM, true},
        {"CLIENTES.DBF", EIO, false},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(std::string(caso.Fichero) + " " + std::strerror(caso.Error));
        dialogos.Reporter->messages.clear();
        auto preguntas = std::make_shared<Preguntas>();
        const auto antes = UiHooks::SetRetryAsker(preguntas);
        const QString fichero = QString::fromLatin1(caso.Fichero);
        const auto fallo = xbase::setOpenFault([&](const QString& ruta) {
            const bool suyo = fichero.isEmpty() ? QFileInfo(ruta).absolutePath() == QFileInfo(c.Fichero("x")).absolutePath()
                                                : QFileInfo(ruta).fileName() == fichero;
            return suyo ? caso.Error : 0;
        });
        ui.Entradas = {{true, QString(), shelltest::kClaveSuper}};
        EXPECT_FALSE(Corre());
        xbase::setOpenFault(fallo);
        UiHooks::SetRetryAsker(antes);
        const QString primero = fichero.isEmpty() ? QStringLiteral("CONFIGUR.DBF") : fichero;
        if (caso.Avisa) {
            EXPECT_EQ(Mensajes(), QStringList{Global::MensajeNoEscribible(c.dir.path(), c.Fichero(primero),
                                                                          talvex::SystemReason(caso.Error))});
            EXPECT_EQ(preguntas->Veces, 0);
        } else {
            EXPECT_EQ(preguntas->Veces, 1);
            EXPECT_TRUE(preguntas->Ultima.contains(primero)) << preguntas->Ultima.toStdString();
            EXPECT_EQ(Mensajes(), QStringList{Global::MensajeNoAbre(preguntas->Ultima)});
        }
        // Stopped before the log-in; every table closed again.
        EXPECT_TRUE(ui.SoloClave.isEmpty());
        EXPECT_TRUE(TablasCerradas());
        EXPECT_FALSE(Global::ProgramaIniciado);
    }
    const QString m = Global::MensajeNoEscribible(QStringLiteral("/srv/datos/"), QStringLiteral("/srv/datos/CONFIGUR.DBF"),
                                                  QStringLiteral("Permission denied"));
    EXPECT_TRUE(m.startsWith(QStringLiteral("La carpeta de datos /srv/datos no se puede escribir: el fichero "
                                            "CONFIGUR.DBF no se abre para escribir (Permission denied).")))
        << m.toStdString();
}

TEST_F(Inicio, UpgradeParameterRunsTheUpgradeAndEndsSilently)
{
    int corridas = 0;
    Global::SetActualizarDatos([&] { ++corridas; });
    EXPECT_FALSE(Corre({QStringLiteral("Actualizar")}));
    Global::SetActualizarDatos({});
    EXPECT_EQ(corridas, 1);
    EXPECT_TRUE(Mensajes().isEmpty());
}

TEST_F(Inicio, LeftoverOfAnUpdateStopsTheStart)
{
    QFile f(c.Fichero(QStringLiteral("TALVEX.OLD")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    EXPECT_FALSE(Corre());
    EXPECT_EQ(Mensajes(), QStringList{"No ha terminado de actualizarse"});
}

// The data upgrade's step journal left by a run that stopped (or one still
// running elsewhere), or one that cannot be read: the folder holds tables of
// two versions and a normal start is refused, as with TALVEX.OLD.  A
// finished upgrade's journal lets the start go on.
TEST_F(Inicio, AnUnfinishedDataUpgradeStopsTheStart)
{
    const QByteArray cabecera = "TALVEX-DiarioActualizacion 1\nDesde=3.16\nHacia=3.19\n"
                                "Empezada=01/02/2026 10:00:00\nCopia=Copias/Actualizacion_20260201_100000\n";
    const struct {
        QByteArray texto;
        bool arranca;
    } casos[] = {{cabecera + "Estado=EnCurso\nHecho=configuracion\n", false},
                 {"no es un diario\n", false},
                 {cabecera + "Estado=Terminada\n", true}};
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.texto.toStdString());
        QFile f(c.Fichero(QStringLiteral("ACTUALIZA.JNL")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(caso.texto);
        f.close();
        dialogos.Reporter->messages.clear();
        ui.Entradas = {{true, QString(), shelltest::kClaveSuper}};
        EXPECT_EQ(Corre(), caso.arranca) << Mensajes().join('\n').toStdString();
        EXPECT_EQ(Mensajes(), caso.arranca ? QStringList() : QStringList{"No ha terminado de actualizarse"});
        EXPECT_TRUE(caso.arranca || TablasCerradas());
        Global::CerrarTablas(*c.data);
    }
}

TEST_F(Inicio, AMissingMemoFileStopsWithItsPath)
{
    ASSERT_TRUE(QFile::remove(c.Fichero(QStringLiteral("CLIENTES.SMT"))));
    ASSERT_TRUE(QFile::remove(c.Fichero(QStringLiteral("PAISES.NSX"))));
    EXPECT_FALSE(Corre());
    EXPECT_EQ(Mensajes(), QStringList{QStringLiteral("No existe el fichero:\n") + c.Fichero("CLIENTES.SMT")});
    EXPECT_TRUE(ui.Preguntas.isEmpty());
}

TEST_F(Inicio, MissingIndexesAreOfferedOnceAndRebuiltTogether)
{
    for (const char* f : {"PEDIDOS.NSX", "IVAS.NSX", "USUARIOS.NSX"})
        ASSERT_TRUE(QFile::remove(c.Fichero(QLatin1String(f))));
    ui.RespuestaConfirma = false;
    EXPECT_FALSE(Corre());
    EXPECT_TRUE(Mensajes().isEmpty());
    ASSERT_EQ(ui.Preguntas.size(), 1);
    EXPECT_EQ(ui.Preguntas[0], QStringLiteral("No existe uno de los indices:\n") + c.Fichero("IVAS.NSX") +
                                   QStringLiteral("\n¿ Quiere reindexar ahora los ficheros que falten ?"));
    // The users index is rebuilt without a question.
    EXPECT_TRUE(QFile::exists(c.Fichero(QStringLiteral("USUARIOS.NSX"))));

    ui.RespuestaConfirma = true;
    ui.Entradas = {{true, QString(), shelltest::kClaveSuper}};
    ASSERT_TRUE(Corre());
    EXPECT_TRUE(QFile::exists(c.Fichero(QStringLiteral("IVAS.NSX"))));
    EXPECT_TRUE(QFile::exists(c.Fichero(QStringLiteral("PEDIDOS.NSX"))));
    EXPECT_EQ(ui.Preguntas.size(), 2);
}

TEST_F(Inicio, SettingsAreSavedWhenTheTablesClose)
{
    ui.Entradas = {{true, QString(), shelltest::kClaveSuper}};
    ASSERT_TRUE(Corre());
    Global::Glo_FichSeriesOrden = 2;
    Global::Glo_UltimosCambiosVistos = 46000;
    General::Form_SetScale(75, 100);
    Global::CerrarTablas(*c.data);
    Global::CerrarTablas(*c.data);   // twice is harmless

    Global::ResetAjustes(true);
    General::Form_SetScale(100, 100);
    ui.Entradas = {{true, QString(), shelltest::kClaveSuper}};
    ASSERT_TRUE(Corre());
    EXPECT_EQ(Global::Glo_FichSeriesOrden, 2);
    EXPECT_EQ(Global::Glo_UltimosCambiosVistos, 46000);
    int m = 0, d = 0;
    General::Form_GetScale(m, d);
    EXPECT_EQ(m, 75);
    General::Form_SetScale(100, 100);
}

// The log-in dialog shows hints; a user who never stored a choice works
// without them, in every window; one who turned them on keeps them.
TEST_F(Inicio, HintsFollowTheUsersSettingWhichStartsOff)
{
    const auto antes = FormRuntime::SetHintsShown({});
    Shell::InstallHints();
    Global::ResetAjustes(true);
    EXPECT_TRUE(FormRuntime::HintsShown()) << "before the log-in";
    ui.Entradas = {{true, QString(), shelltest::kClaveSuper}};
    ASSERT_TRUE(Corre()) << Mensajes().join('\n').toStdString();
    EXPECT_FALSE(Global::Glo_MostrarHints);
    EXPECT_FALSE(FormRuntime::HintsShown());

    Global::Glo_MostrarHints = true;   // as the user options store it
    Global::CerrarTablas(*c.data);
    Global::ResetAjustes(true);
    ui.Entradas = {{true, QString(), shelltest::kClaveSuper}};
    ASSERT_TRUE(Corre()) << Mensajes().join('\n').toStdString();
    EXPECT_TRUE(FormRuntime::HintsShown());
    FormRuntime::SetHintsShown(antes);
}

TEST_F(Inicio, TheStartLoadsTheProfileModelAndTheGlazingBeadTables)
{
    ui.Entradas = {{true, QString(), shelltest::kClaveSuper}};
    ASSERT_TRUE(Corre()) << Mensajes().join('\n').toStdString();
    namespace DP = Datos_Perfil;
    ASSERT_TRUE(DP::FullsetsCreated());
    ASSERT_TRUE(DP::PerfilCreated());
    // A profile stored by this run is what the next start reads.
    DP::SetPerfil(QStringLiteral("MARCO1"));
    DP::DatosPerfilBasicos->SetNombre(QStringLiteral("Marco de prueba"));
    DP::DatosPerfilBasicos->SetSerie(QStringLiteral("S1"));
    DP::DatosPerfilBasicos->SetEstado(Datos::daeOk);
    DP::DatosPerfilBasicos->SetMaterial(Datos::dpmAluminio);
    ASSERT_TRUE(DP::SavePerfil()) << DP::UltimoError().toStdString();
    Global::CerrarTablas(*c.data);
    Global::DescargarModelosCatalogo();
    EXPECT_FALSE(DP::FullsetsCreated());

    ui.Entradas = {{true, QString(), shelltest::kClaveSuper}};
    ASSERT_TRUE(Corre()) << Mensajes().join('\n').toStdString();
    EXPECT_TRUE(Global::Perfil_Existe(QStringLiteral("MARCO1")));
    EXPECT_EQ(Global::Perfil_Nombre(QStringLiteral("MARCO1")), QStringLiteral("Marco de prueba"));
    EXPECT_TRUE(Mensajes().isEmpty()) << Mensajes().join('\n').toStdString();
    ASSERT_TRUE(DatosTablasJunquillos);
    Global::DescargarModelosCatalogo();
}

// The structure defaults of the configuration record reach every new
// structure once the start-up has read the record.
TEST_F(Inicio, NewStructuresTakeTheConfiguredDefaults)
{
    const TEstructuraValoresDefecto antes = ValoresDefectoEstructura;
    c.data->Configur.Abre();
    c.data->Configur.First();
    c.data->Configur.Edit();
    const std::pair<const char*, QVariant> campos[] = {
        {"VIDRIO", QStringLiteral("4-16-4")},
        {"JUNQUILLOS", int(Datos::dejCurvoGrapa45)},
        {"SELLADO", int(Datos::desSilicona)},
        {"ANGUJUNTAC", int(Datos::dejcSinAngulo)},
        {"PUERTACERR", int(Datos::dece_SinCerradura)},
        {"CANAL16", int(Datos::dec16_IncluirDePletina)},
        {"CALIDAD", int(Datos::deca_Alta)},
        {"MICROVENTI", true}};
    for (const auto& [campo, valor] : campos)
        c.data->Configur.FieldByName(QLatin1String(campo))->SetAsVariant(valor);
    c.data->Configur.Post();
    c.data->Configur.Cierra();

    ui.Entradas = {{true, QString(), shelltest::kClaveSuper}};
    ASSERT_TRUE(Corre()) << Mensajes().join('\n').toStdString();
    const TEstructura e;
    EXPECT_EQ(e.Vidrio(), QStringLiteral("4-16-4"));
    EXPECT_EQ(e.Junquillos(), Datos::dejCurvoGrapa45);
    EXPECT_EQ(e.Sellado(), Datos::desSilicona);
    EXPECT_EQ(e.JuntaCentral(), Datos::dejcSinAngulo);
    EXPECT_EQ(e.TipoCierre(), Datos::dece_SinCerradura);
    EXPECT_EQ(e.Canal16(), Datos::dec16_IncluirDePletina);
    EXPECT_EQ(e.Calidad(), Datos::deca_Alta);
    EXPECT_TRUE(e.Microventilacion());
    ValoresDefectoEstructura = antes;
}

// A truncated index (the data file intact) is offered the rebuild a missing
// one is, instead of the retry box that can only fail again: refused, the
// start ends naming the file and leaves it as it was; accepted, it is built
// again from the records and the start goes on.  The users index is rebuilt
// without a question, as when it is missing.
TEST_F(InicioDemo, ATruncatedIndexIsRebuiltAsAMissingOneIs)
{
    struct Registro : LogSink {
        void write(const QString& linea) override { Lineas << linea; }
        QStringList Lineas;
    };
    const auto registro = std::make_shared<Registro>();
    const auto registroAntes = ProgramLog::setSink(registro);
    const auto quitaRegistro = qScopeGuard([&registroAntes] { ProgramLog::setSink(registroAntes); });
    ASSERT_TRUE(QFile::resize(Fichero("CLIENTES.NSX"), 3000));
    ASSERT_TRUE(QFile::resize(Fichero("USUARIOS.NSX"), 1000));
    ui.RespuestaConfirma = false;
    EXPECT_FALSE(Corre());
    ASSERT_EQ(Mensajes().size(), 1) << Mensajes().join('\n').toStdString();
    EXPECT_TRUE(Mensajes()[0].startsWith(Global::MensajeIndiceSinRegenerar(Fichero("CLIENTES.NSX"), {})))
        << Mensajes()[0].toStdString();
    EXPECT_TRUE(reintentos->Mensajes.isEmpty()) << reintentos->Mensajes.join('\n').toStdString();
    ASSERT_EQ(ui.Preguntas.size(), 1);
    EXPECT_EQ(ui.Preguntas[0], QStringLiteral("Uno de los índices está dañado:\n") + Fichero("CLIENTES.NSX") +
                                   QStringLiteral("\n¿ Quiere reindexar ahora los ficheros dañados o que falten ?"));
    EXPECT_EQ(QFileInfo(Fichero("CLIENTES.NSX")).size(), 3000);
    EXPECT_GT(QFileInfo(Fichero("USUARIOS.NSX")).size(), 1000);
    EXPECT_FALSE(Global::ProgramaIniciado);

    ui.RespuestaConfirma = true;
    dialogos.Reporter->messages.clear();
    ASSERT_TRUE(Corre()) << Mensajes().join('\n').toStdString() << reintentos->Mensajes.join('\n').toStdString();
    EXPECT_EQ(ui.Preguntas.size(), 2);
    EXPECT_TRUE(reintentos->Mensajes.isEmpty()) << reintentos->Mensajes.join('\n').toStdString();
    EXPECT_TRUE(Mensajes().isEmpty()) << Mensajes().join('\n').toStdString();
    // The customers are found by their index again.
    QString nombre;
    Global::Clientes_Nombre(Demo::kClienteParticular, nombre);
    EXPECT_FALSE(nombre.trimmed().isEmpty());
    EXPECT_TRUE(talvex_test::IndexDisagreement(demo.D->Clientes).isEmpty());
    // The log says what the engine found in each.
    for (const char* nsx : {"USUARIOS.NSX", "CLIENTES.NSX"})
        EXPECT_EQ(registro->Lineas.filter(QStringLiteral("Índice dañado, borrado para crearlo de nuevo: ") +
                                          Fichero(nsx) + QStringLiteral(" (El índice"))
                      .size(),
                  1)
            << nsx << registro->Lineas.join('\n').toStdString();
}

// A table that cannot be opened at all (its header overwritten) is offered
// the retry box; given up, the start ends with the file and the reason on
// screen, which is what standard error and the log name as well.
TEST_F(InicioDemo, ATableThatCannotBeOpenedEndsTheStartWithItsReason)
{
    QFile f(Fichero("CLIENTES.DBF"));
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    f.write(QByteArray(32, '\0'));
    f.close();
    EXPECT_FALSE(Corre());
    ASSERT_EQ(reintentos->Mensajes.size(), 1);
    ASSERT_EQ(Mensajes().size(), 1);
    const QString m = Mensajes()[0];
    EXPECT_TRUE(m.startsWith(QStringLiteral("El programa no puede iniciarse: no se puede abrir una de sus tablas.")))
        << m.toStdString();
    EXPECT_TRUE(m.contains(Fichero("CLIENTES.DBF"))) << m.toStdString();
    EXPECT_TRUE(m.contains(QStringLiteral("cabecera de tabla dañada"))) << m.toStdString();
    EXPECT_FALSE(m.contains(QLatin1Char('\r'))) << m.toStdString();
    EXPECT_TRUE(ui.SoloClave.isEmpty());
    EXPECT_FALSE(Global::ProgramaIniciado);
    for (auto* t : demo.D->Tablas())
        EXPECT_FALSE(t->Active()) << t->TableName().toStdString();
}

namespace {

// CLIENTES.NSX built again from the records with these tags alone.
void IndiceCon(const QString& dbf, const QList<std::pair<const char*, const char*>>& tags)
{
    QFile::remove(xbase::NsxIndex::structuralPath(dbf));
    xbase::Table t;
    t.open(dbf, {true, false, {}});
    xbase::NsxIndex idx(t);
    for (const auto& [nombre, expresion] : tags)
        idx.indexTag({}, QLatin1String(nombre), QLatin1String(expresion), 0, false, {});
}

void Escribe(const QString& fichero, qint64 en, const QByteArray& bytes)
{
    QFile f(fichero);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    f.seek(en);
    f.write(bytes);
}

} // namespace

// An index that is not its table's, or that the table's open would meet
// only at its first seek or append, is offered at the start the rebuild a
// damaged one is: refused, the start ends naming the file (and leaves it as
// it was); accepted, the index is built again from the records and the
// start goes on with the customers found by it.  Before, another table's
// index with the same tags opened without a question (its customers and
// codes in the lists and checks), one of no tag or of one tag ended the
// start or left the master unusable, and a file cut after its headers
// passed the check and failed at its first seek.
TEST_F(InicioDemo, AnIndexThatIsNotItsTablesOrIsCutIsOfferedTheRebuildAtTheStart)
{
    const QString nsx = Fichero("CLIENTES.NSX"), dbf = Fichero("CLIENTES.DBF");
    const QByteArray sano = talvex_test::ReadFile(nsx);
    struct Caso {
        const char* Nombre;
        std::function<void()> Haz;
        const char* Pregunta;
    };
    const Caso casos[] = {
        {"the suppliers' index (the same tags)",
         [&] {
             QFile::remove(nsx);
             QFile::copy(Fichero("PROVEEDO.NSX"), nsx);
         },
         "no corresponde a su tabla"},
        {"no tag", [&] { xbase::NsxFile::create(nsx, false); }, "no corresponde a su tabla"},
        {"one tag", [&] { IndiceCon(dbf, {{"COD", "CODIGO"}}); }, "no corresponde a su tabla"},
        {"a tag of another expression",
         [&] { IndiceCon(dbf, {{"COD", "NOMBRE"}, {"NOM", "UPPER(NOMBRE)"}, {"CIF", "CIFNIF"}}); },
         "no corresponde a su tabla"},
        {"cut after its headers",
         [&] {
             quint32 fin = 0;
             {
                 auto f = xbase::NsxFile::open(nsx, true, true);
                 for (int i = 0; i < f->tagCount(); ++i)
                     fin = std::max(fin, f->tagInfo(i).headerPage + quint32(xbase::NsxFile::kPageSize));
             }
             ASSERT_LT(qint64(fin), QFileInfo(nsx).size());
             QFile::resize(nsx, fin);
         },
         "está dañado"},
        {"pages past its end",
         [&] {
             const quint32 mayor = quint32(QFileInfo(nsx).size()) + 8 * xbase::NsxFile::kPageSize;
             Escribe(nsx, 10, QByteArray(reinterpret_cast<const char*>(&mayor), 4));
         },
         "está dañado"},
        {"left without keys by a failed write", [&] { Escribe(nsx, 1016, "TVXR"); },
         "no está al día con su tabla"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.Nombre);
        {
            QFile f(nsx);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(sano);
        }
        c.Haz();
        if (HasFatalFailure())
            return;
        const QByteArray hecho = talvex_test::ReadFile(nsx);
        ui.Preguntas.clear();
        dialogos.Reporter->messages.clear();
        ui.RespuestaConfirma = false;
        EXPECT_FALSE(Corre());
        ASSERT_EQ(ui.Preguntas.size(), 1);
        EXPECT_EQ(ui.Preguntas[0], QStringLiteral("Uno de los índices ") + QString::fromUtf8(c.Pregunta) +
                                       QStringLiteral(":\n") + nsx +
                                       QStringLiteral("\n¿ Quiere reindexar ahora los ficheros dañados o que falten ?"));
        ASSERT_EQ(Mensajes().size(), 1);
        EXPECT_TRUE(Mensajes()[0].startsWith(Global::MensajeIndiceSinRegenerar(nsx, {})))
            << Mensajes()[0].toStdString();
        EXPECT_GT(Mensajes()[0].size(), Global::MensajeIndiceSinRegenerar(nsx, {}).size());
        EXPECT_EQ(talvex_test::ReadFile(nsx), hecho);
        EXPECT_FALSE(Global::ProgramaIniciado);

        ui.RespuestaConfirma = true;
        ASSERT_TRUE(Corre()) << Mensajes().join('\n').toStdString();
        EXPECT_EQ(ui.Preguntas.size(), 2);
        EXPECT_EQ(Mensajes().size(), 1) << Mensajes().join('\n').toStdString();
        EXPECT_TRUE(reintentos->Mensajes.isEmpty()) << reintentos->Mensajes.join('\n').toStdString();
        for (const QString& codigo : {Demo::kClienteVarios, Demo::kClientePortugal}) {
            QString nombre;
            Global::Clientes_Nombre(codigo, nombre);
            EXPECT_FALSE(nombre.trimmed().isEmpty()) << codigo.toStdString();
        }
        EXPECT_EQ(talvex_test::IndexDisagreement(demo.D->Clientes), QString());
        Global::CerrarTablas(*demo.D);
        Global::Sesion_Cierra();
        Global::ProgramaIniciado = false;
    }
}

namespace {

// Fails (EIO) every write of a table's data file from its header's record
// count on, and the first page write of its index after that: a record
// appended stays in the file (it can be neither cut off nor marked deleted)
// and its keys do not go in.
class SinClaves {
public:
    SinClaves(const QString& dbf, const QString& nsx)
    {
        Anterior = xbase::setWriteFault([this, dbf, nsx](const QString& p, qint64 en, qint64 bytes) {
            if (p == dbf) {
                Datos = Datos || (en == 1 && bytes > 0);
                return Datos ? EIO : 0;
            }
            if (p == nsx && Datos && !Indice && en >= xbase::NsxFile::kPageSize) {
                Indice = true;
                return EIO;
            }
            return 0;
        });
    }
    ~SinClaves() { xbase::setWriteFault(Anterior); }

private:
    xbase::WriteFault Anterior;
    bool Datos = false;
    bool Indice = false;
};

// The records of a table that share a code.
std::vector<xbase::RepeatedKey> Repetidos(const QString& dbf)
{
    return xbase::repeatedKeys(dbf, {}, QStringLiteral("CODIGO"));
}

// "+" in the customers' browse: the record form proposes a code; a name and
// a tax id are typed and Save pressed; refused, the user leaves.
bool AltaCliente(test::DialogScope& dialogos, const QString& cif, QString& propuesto)
{
    dialogos.Then([cif, &propuesto](TForm& f) {
        propuesto = test::Find<TMyDbEdit>(f, "EdCodigo")->text().trimmed();
        masterstest::TecleaYSale(test::Find<TMyDbEdit>(f, "EdNombre"), QStringLiteral("Carpintería Nueva"));
        masterstest::TecleaYSale(test::Find<TMyDbEdit>(f, "EdCifnif"), cif);
        QTest::mouseClick(test::Find<QWidget>(f, "Button_Save"), Qt::LeftButton);
        if (f.ModalResult() == mrNone)
            f.SetModalResult(mrCancel);
    });
    return Fichero_Clientes_Edit::Abrir(General::rem_Add);
}

// A valid tax id (DNI) of eight digits.
QString Nif(int numero)
{
    return QStringLiteral("%1%2").arg(numero, 8, 10, QLatin1Char('0')).arg(QChar::fromLatin1("TRWAGMYFPDXBNJZSQVHLCKE"[numero % 23]));
}

// A disk with `libre` bytes left for what the files grow by: a write takes
// what it overwrites and as many new bytes as remain, and fails the rest
// (ENOSPC).  Records, for each write that grows a file, the bytes the
// earlier ones took and how many it adds.
class Disco {
public:
    struct Crece {
        QString Fichero;
        qint64 Antes;
        qint64 Bytes;
    };
    explicit Disco(qint64 libre) : Libre(libre)
    {
        Anterior = xbase::setWriteRoom([this](const QString& fichero, qint64 en, qint64 bytes, qint64 tamanyo) {
            const qint64 encima = std::clamp<qint64>(tamanyo - en, 0, bytes);
            const qint64 crece = bytes - encima;
            if (crece > 0)
                Crecimientos.push_back({fichero, Usado, crece});
            const qint64 cabe = std::clamp<qint64>(Libre - Usado, 0, crece);
            Usado += cabe;
            return encima + cabe;
        });
    }
    ~Disco() { xbase::setWriteRoom(Anterior); }
    std::vector<Crece> Crecimientos;

private:
    xbase::WriteRoom Anterior;
    qint64 Libre;
    qint64 Usado = 0;
};

} // namespace

// A new customer's save that leaves the record without its keys (the disk
// fails as it goes): the save says why.  The next "+" would propose the same
// code (the browse order does not hold it) and is refused by the code
// check, which seeks through the twin: that index lost keys and says so.
// No code is stored twice.  The next start offers the rebuild of that
// index; accepted, the customer is found by its code.  Before, the twin did
// not know: the second save stored "000000007" again, and the next start
// rebuilt the index over both in silence.
TEST_F(InicioDemo, ACustomerLeftWithoutItsKeysIsNeverStoredTwiceAndTheNextStartRebuildsItsIndex)
{
    const QString dbf = Fichero("CLIENTES.DBF"), nsx = Fichero("CLIENTES.NSX");
    ASSERT_TRUE(Corre());
    MastersBusiness::Instala();
    const QSize diseno = General::Form_GetDesignSize();
    General::Form_SetDesignSize(1024, 768);
    General::Screen_SetWorkAreaOverride(QRect(0, 0, 1366, 728));
    const auto repone = qScopeGuard([diseno] {
        General::Form_SetDesignSize(diseno.width(), diseno.height());
        General::Screen_SetWorkAreaOverride(QRect());
    });
    const auto alta = [&](const QString& cif, QString& propuesto) { return AltaCliente(dialogos, cif, propuesto); };
    QString primero, segundo;
    {
        SinClaves fallo(dbf, nsx);
        EXPECT_FALSE(alta(QStringLiteral("12345678Z"), primero));
    }
    EXPECT_EQ(primero, QStringLiteral("000000007"));
    ASSERT_FALSE(Mensajes().isEmpty());
    EXPECT_TRUE(Mensajes()[0].contains(QStringLiteral("CLIENTES"))) << Mensajes().join('\n').toStdString();
    dialogos.Reporter->messages.clear();

    // The code the browse order proposes is checked as the form opens: the
    // record form does not show.
    EXPECT_FALSE(alta(QStringLiteral("11111111H"), segundo));
    EXPECT_EQ(dialogos.Runner->Scripts.size(), 1u);
    dialogos.Runner->Scripts.clear();
    ASSERT_EQ(Mensajes().size(), 1) << Mensajes().join('\n').toStdString();
    EXPECT_TRUE(Mensajes()[0].startsWith(QStringLiteral("El índice \"%1\" no está al día con la tabla").arg(nsx)))
        << Mensajes()[0].toStdString();
    EXPECT_TRUE(Repetidos(dbf).empty());
    // Nor does a code typed by hand get past the check, which seeks it
    // through the twin.
    demo.D->Clientes.Append();
    EXPECT_THROW(GeneralApollo::Apollo_Repetido(&demo.D->Clientes, &demo.D->ClientesAUX, QStringLiteral("COD"),
                                                QStringLiteral("000000007")),
                 EMessageAbort);
    demo.D->Clientes.Cancel();

    Global::CerrarTablas(*demo.D);
    Global::Sesion_Cierra();
    Global::ProgramaIniciado = false;
    dialogos.Reporter->messages.clear();
    ASSERT_TRUE(Corre()) << Mensajes().join('\n').toStdString();
    EXPECT_EQ(ui.Preguntas, QStringList{QStringLiteral("Uno de los índices no está al día con su tabla:\n") +
                                        nsx +
                                        QStringLiteral("\n¿ Quiere reindexar ahora los ficheros dañados o que falten ?")});
    EXPECT_TRUE(Mensajes().isEmpty()) << Mensajes().join('\n').toStdString();
    QString nombre;
    Global::Clientes_Nombre(QStringLiteral("000000007"), nombre);
    EXPECT_EQ(nombre.trimmed(), QStringLiteral("Carpintería Nueva"));
    EXPECT_EQ(talvex_test::IndexDisagreement(demo.D->Clientes), QString());
}

// A new customer saved on a disk that runs out of room at each place the
// save grows a file (nothing of that write fits, or all of it but its last
// byte): the save fails saying why and leaves the customers as they were,
// or the customer with all its keys, or (its record standing without keys)
// an index every open refuses to seek in.  The next "+", with room again,
// then saves a code no customer holds, or is refused; the start after a
// refusal offers the index's rebuild and finds no code twice.  Before, a
// record whole but for its EOF byte counted without keys, the next "+"
// proposed its code again and stored it twice.
TEST_F(InicioDemo, ACustomersSaveOnADiskThatRunsOutAnywhereNeverStoresACodeTwice)
{
    const QString dbf = Fichero("CLIENTES.DBF"), nsx = Fichero("CLIENTES.NSX");
    ASSERT_TRUE(Corre());
    MastersBusiness::Instala();
    const QSize diseno = General::Form_GetDesignSize();
    General::Form_SetDesignSize(1024, 768);
    General::Screen_SetWorkAreaOverride(QRect(0, 0, 1366, 728));
    const auto repone = qScopeGuard([diseno] {
        General::Form_SetDesignSize(diseno.width(), diseno.height());
        General::Screen_SetWorkAreaOverride(QRect());
    });
    int nif = 20000000;
    // Where a save grows the files, with room.
    std::vector<Disco::Crece> crece;
    {
        Disco disco(qint64(1) << 40);
        QString codigo;
        ASSERT_TRUE(AltaCliente(dialogos, Nif(++nif), codigo)) << Mensajes().join('\n').toStdString();
        crece = disco.Crecimientos;
    }
    // The new record at least (the keys go into the leaves the index has).
    ASSERT_TRUE(std::any_of(crece.begin(), crece.end(), [&dbf](const Disco::Crece& c) { return c.Fichero == dbf; }));
    for (size_t i = 0; i < crece.size(); ++i) {
        for (const qint64 cabe : {qint64(0), crece[i].Bytes - 1}) {
            SCOPED_TRACE(testing::Message() << "growing write " << i + 1 << " of " << crece.size() << ", " << cabe
                                            << " of its " << crece[i].Bytes << " bytes fit");
            dialogos.Reporter->messages.clear();
            const int antes = demo.D->Clientes.RecCount();
            QString codigo;
            bool guardado = false;
            {
                Disco disco(crece[i].Antes + cabe);
                guardado = AltaCliente(dialogos, Nif(++nif), codigo);
            }
            const bool perdidas = xbase::NsxFile::lostMarkOf(nsx);
            if (!guardado) {
                EXPECT_FALSE(Mensajes().isEmpty());
            }
            EXPECT_TRUE(Repetidos(dbf).empty());
            if (!perdidas) {
                EXPECT_EQ(talvex_test::IndexDisagreement(demo.D->Clientes), QString());
                EXPECT_EQ(demo.D->Clientes.RecCount(), antes + (guardado ? 1 : 0));
            }

            // "+" with room again.
            dialogos.Reporter->messages.clear();
            QString otro;
            const bool otroGuardado = AltaCliente(dialogos, Nif(++nif), otro);
            dialogos.Runner->Scripts.clear();
            EXPECT_EQ(otroGuardado, !perdidas) << Mensajes().join('\n').toStdString();
            if (perdidas) {
                ASSERT_FALSE(Mensajes().isEmpty());
                EXPECT_TRUE(Mensajes()[0].startsWith(QStringLiteral("El índice \"%1\" no está al día").arg(nsx)))
                    << Mensajes()[0].toStdString();
            } else if (guardado) {
                EXPECT_NE(otro, codigo);
            }
            EXPECT_TRUE(Repetidos(dbf).empty());
            if (!perdidas)
                continue;
            Global::CerrarTablas(*demo.D);
            Global::Sesion_Cierra();
            Global::ProgramaIniciado = false;
            dialogos.Reporter->messages.clear();
            ui.Preguntas.clear();
            ui.RespuestaConfirma = true;
            ASSERT_TRUE(Corre()) << Mensajes().join('\n').toStdString();
            EXPECT_EQ(ui.Preguntas.size(), 1);
            EXPECT_TRUE(Mensajes().isEmpty()) << Mensajes().join('\n').toStdString();
            EXPECT_EQ(talvex_test::IndexDisagreement(demo.D->Clientes), QString());
        }
    }
}

// Two customers with one code in a table whose index could not be trusted
// (one another program wrote past, so that its trees miss the record; one a
// workstation that died left): the start builds or repairs the index and
// tells of the repeated code, naming the records, rather than in silence.
TEST_F(InicioDemo, TheStartTellsOfACodeTwoCustomersShareWhenItsIndexCouldNotBeTrusted)
{
    const QString dbf = Fichero("CLIENTES.DBF");
    // A customer "000000003" more, written by hand as record 7; then (when
    // given) what the writer does while the table is still open.
    const auto duplica = [&dbf](bool conIndice, const std::function<void()>& despues = {}) {
        xbase::Table t;
        t.open(dbf, {false, false, {}});
        std::optional<xbase::NsxIndex> idx;
        if (conIndice)
            idx.emplace(t);
        t.append();
        t.setString("CODIGO", Demo::kClienteParticular);
        t.setString("NOMBRE", QStringLiteral("Duplicado"));
        t.post();
        if (despues)
            despues();
    };
    struct Caso {
        const char* Nombre;
        std::function<void()> Haz;
        int Preguntas;
    };
    const Caso casos[] = {
        {"written past the index", [&] { duplica(false); }, 1},
        {"left by a workstation that died",
         [&] {
             const pid_t hijo = ::fork();
             if (hijo == 0) {
                 try {
                     duplica(true, [] { ::_exit(0); });   // the index's session never ends
                 } catch (...) {
                 }
                 ::_exit(1);
             }
             int estado = 0;
             ASSERT_EQ(::waitpid(hijo, &estado, 0), hijo);
             ASSERT_TRUE(WIFEXITED(estado) && WEXITSTATUS(estado) == 0);
             ASSERT_GT(xbase::NsxFile::uncleanMarkOf(Fichero("CLIENTES.NSX")), 0);
         },
         0},
    };
    const QByteArray datos = talvex_test::ReadFile(dbf), indice = talvex_test::ReadFile(Fichero("CLIENTES.NSX"));
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.Nombre);
        for (const auto& [f, bytes] : {std::pair{dbf, datos}, std::pair{Fichero("CLIENTES.NSX"), indice}}) {
            QFile g(f);
            ASSERT_TRUE(g.open(QIODevice::WriteOnly | QIODevice::Truncate));
            g.write(bytes);
        }
        c.Haz();
        if (HasFatalFailure())
            return;
        ui.Preguntas.clear();
        dialogos.Reporter->messages.clear();
        ASSERT_TRUE(Corre()) << Mensajes().join('\n').toStdString();
        EXPECT_EQ(ui.Preguntas.size(), c.Preguntas) << ui.Preguntas.join('\n').toStdString();
        EXPECT_EQ(Mensajes(), QStringList{QStringLiteral("La tabla %1 tiene códigos repetidos (CODIGO):\n\"%2\" "
                                                         "(registros 3, 7)\nCambie el código de los registros que "
                                                         "sobran o bórrelos.")
                                              .arg(dbf, Demo::kClienteParticular)});
        EXPECT_EQ(talvex_test::IndexDisagreement(demo.D->Clientes), QString());
        Global::CerrarTablas(*demo.D);
        Global::Sesion_Cierra();
        Global::ProgramaIniciado = false;
    }
}
