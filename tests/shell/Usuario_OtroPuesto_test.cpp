// The user's record held by another workstation (the superuser has the
// users' master open on it, in another process): saving the user's settings
// waits through the retry box, after the latest changes at the start and
// when the tables close at the exit; neither ends the start nor loses the
// settings with an error. Logging in with a password still stored in the
// old plain form is not refused either.
#include "ShellTestSupport.h"
#include "TestRegistroRetenido.h"
#include "foundation/general/General_Dates.h"
#include "foundation/general/UiHooks.h"
#include "shell/Dlg_UltimosCambios.h"
#include "store/Data_Schema.h"
#include "store/Global_Ajustes.h"

#include <gtest/gtest.h>

using namespace talvex;
using shelltest::Carpeta;
using talvex_test::PreguntaReintento;
using talvex_test::RegistroRetenido;
using talvex_test::ReintentoQueSuelta;

namespace {

const QString kSuper = QStringLiteral("SUPER   ");
const QString kBloqueado = QStringLiteral("Registro bloqueado en \"Usuarios\" (\"SUPER\")");

// The start-up's interface whose latest-changes step is the program's own:
// the window (closed by the test's dialog runner), then marked seen.
class UiConUltimosCambios : public shelltest::UiFalsa {
public:
    void UltimosCambios() override { Dlg_UltimosCambios::Abrir(true); }
};

class UsuarioOtroPuesto : public ::testing::Test {
protected:
    Carpeta c;
    UiConUltimosCambios ui;
    test::DialogScope dialogos;

    ~UsuarioOtroPuesto() override { Global::CerrarTablas(*c.data); }

    bool Corre()
    {
        ui.Entradas = {{true, QString(), shelltest::kClaveSuper}};
        return Global::Inicio(*c.data, ui, {}, QStringLiteral("/usr/bin/talvex"));
    }
    // The latest-changes window, closed.
    void CierraUltimosCambios()
    {
        dialogos.Then([](TForm& f) { f.SetModalResult(mrCancel); });
    }
    // The superuser's settings as the file holds them.
    QString ValoresGuardados() const
    {
        TData d(c.dir.path());
        d.Usuarios.Abre();
        const bool hay = GeneralApollo::Apollo_Busca(&d.Usuarios, QStringLiteral("COD"), kSuper);
        const QString v = hay ? d.Usuarios.FieldByName(QStringLiteral("VALORESDEF"))->AsString() : QStringLiteral("?");
        d.Usuarios.Cierra();
        return v;
    }
    QStringList Mensajes() const { return dialogos.Reporter->messages; }
};

// After the latest changes are seen the day is stored: with the record held
// elsewhere the retry box waits (here the other workstation lets it go at
// the first question) and the day is stored; given up, nothing is stored and
// the start goes on all the same. Before, the start failed with «...USUARIOS.DBF:
// el registro 1 está bloqueado por otro usuario» and the main window closed.
TEST_F(UsuarioOtroPuesto, TheStartWaitsForTheUsersRecordOrGoesOnWithoutSavingIt)
{
    struct {
        bool Reintenta;
        bool Guardado;
    } casos[] = {{true, true}, {false, false}};
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.Reintenta ? "Reintentar" : "Cancelar");
        const QString antes = ValoresGuardados();
        RegistroRetenido otro(c.dir.path(), QStringLiteral("Usuarios"), QStringLiteral("COD"), kSuper);
        ASSERT_TRUE(otro.Retenido());
        auto reintento = std::make_shared<ReintentoQueSuelta>(&otro, caso.Reintenta);
        {
            PreguntaReintento pregunta(reintento);
            CierraUltimosCambios();
            ASSERT_TRUE(Corre()) << Mensajes().join('\n').toStdString();
        }
        EXPECT_TRUE(Mensajes().isEmpty()) << Mensajes().join('\n').toStdString();
        EXPECT_EQ(reintento->Textos, QStringList{kBloqueado});
        EXPECT_EQ(dialogos.Runner->Runs, 1);
        EXPECT_TRUE(Global::ProgramaIniciado);
        const QString ahora = ValoresGuardados();
        if (caso.Guardado) {
            Global::ResetAjustes(true);
            Global::AjustesDeTexto(ahora);
            EXPECT_EQ(Global::Glo_UltimosCambiosVistos, General::Date_Today());
        } else {
            EXPECT_EQ(ahora, antes);
        }
        otro.Suelta();
        // Closed with the other workstation gone: the settings are stored.
        Global::CerrarTablas(*c.data);
        dialogos.Runner->Runs = 0;
    }
}

// At the exit the settings (a browse form's order) wait for the record and
// are there at the next start. Before, the close failed with the record's
// lock in an error box and the order was lost.
TEST_F(UsuarioOtroPuesto, TheExitWaitsForTheUsersRecordAndKeepsTheSettings)
{
    CierraUltimosCambios();
    ASSERT_TRUE(Corre()) << Mensajes().join('\n').toStdString();
    Global::Glo_FichSeriesOrden = 3;
    {
        RegistroRetenido otro(c.dir.path(), QStringLiteral("Usuarios"), QStringLiteral("COD"), kSuper);
        ASSERT_TRUE(otro.Retenido());
        auto reintento = std::make_shared<ReintentoQueSuelta>(&otro);
        PreguntaReintento pregunta(reintento);
        // As the main window closes them.
        Guard::run([this] { Global::CerrarTablas(*c.data); });
        EXPECT_EQ(reintento->Textos, QStringList{kBloqueado});
    }
    EXPECT_TRUE(Mensajes().isEmpty()) << Mensajes().join('\n').toStdString();
    for (auto* t : c.data->Tablas())
        EXPECT_FALSE(t->Active()) << t->TableName().toStdString();
    Global::ResetAjustes(true);
    Global::AjustesDeTexto(ValoresGuardados());
    EXPECT_EQ(Global::Glo_FichSeriesOrden, 3);
}

// A password still stored plain is taken to its hash at the log-in; with the
// record held elsewhere the log-in goes on and the hash waits for a later
// one. Before, the log-in failed with the record's lock.
TEST_F(UsuarioOtroPuesto, ALogInWithAPlainPasswordIsNotRefusedWhileTheRecordIsHeld)
{
    {
        GeneralApollo::TApolloTable2& t = c.data->Usuarios;
        t.Abre();
        ASSERT_TRUE(GeneralApollo::Apollo_Busca(&t, QStringLiteral("COD"), kSuper));
        t.Edit();
        t.FieldByName(QStringLiteral("CLAVE"))->SetAsString(QStringLiteral("vieja"));
        t.FieldByName(QLatin1String(DataSchema::CampoClaveHash))->SetAsString(QString());
        t.Post();
        t.Cierra();
    }
    RegistroRetenido otro(c.dir.path(), QStringLiteral("Usuarios"), QStringLiteral("COD"), kSuper);
    ASSERT_TRUE(otro.Retenido());
    auto reintento = std::make_shared<ReintentoQueSuelta>(&otro);
    PreguntaReintento pregunta(reintento);
    CierraUltimosCambios();
    ui.Entradas = {{true, QString(), QStringLiteral("vieja")}};
    EXPECT_TRUE(Global::Inicio(*c.data, ui, {}, QStringLiteral("/usr/bin/talvex")))
        << Mensajes().join('\n').toStdString();
    EXPECT_EQ(Global::UsuarioActual, kSuper);
    EXPECT_TRUE(Mensajes().isEmpty()) << Mensajes().join('\n').toStdString();
    otro.Suelta();
}

} // namespace
