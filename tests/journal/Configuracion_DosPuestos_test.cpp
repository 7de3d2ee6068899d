// Two workstations start at once on a folder whose program configuration
// holds no record yet: each reads it at the same instant (each stops at its
// first write until the test lets it go on, or until the other one says it
// waits for it). The first record is stored once; the workstation that came
// second waits for the other's and reads it.
#include "JournalTestSupport.h"
#include "TestDosPuestos.h"
#include "documents/Global_Configuracion.h"
#include "foundation/general/UiHooks.h"
#include "foundation/tablas/GeneralTable_Files.h"
#include "foundation/tablas/GeneralTable_Turno.h"

using namespace talvex;
using journaltest::Carpeta;

namespace {

using Canal = talvex_test::ChildProcess::Channel;

// A workstation: at the test's word it reads the program's configuration as
// the start does, and ends with "=", "k" (or "!" and the refusal), the
// times it showed the turn's retry box and the record's VERSION.
int Puesto(const QString& carpeta, const Canal& ch)
{
    TData d(carpeta);
    Data = &d;
    d.AbreTodas();
    UiHooks::SetProgressFactory(nullptr);
    auto espera = std::make_shared<talvex_test::EsperaAvisada>(ch);
    UiHooks::SetRetryAsker(espera);
    GeneralTable::Turno_SetEsperaCallada(300);
    if (ch.receive() != 'g')
        return 5;
    const talvex_test::ParadaPrimeraEscritura parada(ch);
    QString r = QStringLiteral("k");
    try {
        Global::LeerConfiguracion(d);
        r += u'\t' + d.Configur.FieldByName(QStringLiteral("VERSION"))->AsString().trimmed();
    } catch (const EMessageAbort& e) {
        r = QStringLiteral("!") + e.message();
    } catch (const EAbort&) {
        r = QStringLiteral("!(abandonado)");
    }
    talvex_test::EnviaFin(ch, r + u'\t' + QString::number(espera->Veces));
    return 0;
}

} // namespace

TEST(ConfiguracionDosPuestos, TwoFirstStartsAtOnceStoreOneConfigurationRecord)
{
    Carpeta c;
    const QString carpeta = c.dir.path();
    c.data->CierraTodas();
    // The folder as a first start finds it: no configuration record.
    GeneralTable::Tabla_Abre(carpeta, QStringLiteral("CONFIGUR"), QString(), QString(), true, false, true, {})->Close();
    std::pair<QString, QString> r;
    {
        talvex_test::ChildProcess a([&](const Canal& ch) { return Puesto(carpeta, ch); });
        talvex_test::ChildProcess b([&](const Canal& ch) { return Puesto(carpeta, ch); });
        r = talvex_test::PasoALaVez(a, b);
        EXPECT_EQ(a.wait(), 0);
        EXPECT_EQ(b.wait(), 0);
    }
    c.data->AbreTodas();
    c.data->Configur.Refresh();
    EXPECT_EQ(c.data->Configur.RecordCount(), 1);

    const QString version = Global::VersionConfiguracionNueva();
    int esperas = 0;
    for (const QString* e : {&r.first, &r.second}) {
        const QStringList partes = e->split(u'\t');
        ASSERT_EQ(partes.size(), 3) << e->toStdString();
        EXPECT_EQ(partes[0], QStringLiteral("k"));
        EXPECT_EQ(partes[1], version);
        esperas += partes[2].toInt();
    }
    // The one that came second waited for the other's record.
    EXPECT_GT(esperas, 0);
}
