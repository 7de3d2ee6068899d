// A master's rows held by another workstation (a process of its own with the
// row's form open): the change of code waits for each through the retry box
// and takes the record and all its rows to the new code.
#include "MastersTestSupport.h"
#include "TestMessages.h"
#include "TestRegistroRetenido.h"
#include "TestTables.h"
#include "demo/Demo_Codigos.h"
#include "masters_common/Maestro.h"
#include "masters_common/Maestro_Operaciones.h"
#include "masters_common/Maestro_Reglas.h"

#include <gtest/gtest.h>

using namespace talvex;
using namespace masterstest;

namespace {

struct OtroPuesto : ::testing::Test {
    Carpeta c;
    test::DialogScope d;
    TData& data() { return *c.data; }
    const TMaestro& paneles() { return Maestro_Basico(Global::fm_Paneles); }
    int Filas(const QString& codigo)
    {
        db::TApolloTable& t = data().Paneles2AUX;
        t.Refresh();
        const QString clave = General::Str_PadRight(codigo, 13);
        int n = 0;
        for (bool hay = GeneralApollo::Apollo_Busca(&t, QStringLiteral("COD"), clave);
             hay && !t.Eof() && GeneralApollo::Apollo_ClaveEs(&t, clave); t.Next())
            ++n;
        return n;
    }
    // The key of the code's last finish row.
    QString UltimaFila(const QString& codigo)
    {
        db::TApolloTable& t = data().Paneles2AUX;
        t.Refresh();
        const QString clave = General::Str_PadRight(codigo, 13);
        QString ultima;
        for (bool hay = GeneralApollo::Apollo_Busca(&t, QStringLiteral("COD"), clave);
             hay && !t.Eof() && GeneralApollo::Apollo_ClaveEs(&t, clave); t.Next())
            ultima = clave + t.FieldByName(QStringLiteral("ACABADO"))->AsString();
        return ultima;
    }
};

} // namespace

// The demo panel's first finish row is held elsewhere; the other workstation
// lets it go at the first question. Before, the change of code failed at
// that row with «…PANELES2.DBF: el registro N está bloqueado por otro
// usuario» and was undone.
TEST_F(OtroPuesto, AChangeOfCodeWaitsForARowHeldElsewhere)
{
    const int filas = Filas(Demo::kPanel);
    ASSERT_GT(filas, 0);
    talvex_test::RegistroRetenido otro(c.dir.path(), QStringLiteral("Paneles2"), QStringLiteral("COD"),
                                       Maestro_ClaveFilas(Demo::kPanel));
    ASSERT_TRUE(otro.Retenido());
    auto reintento = std::make_shared<talvex_test::ReintentoQueSuelta>(&otro);
    talvex_test::PreguntaReintento pregunta(reintento);
    ASSERT_TRUE(Busca(data().Paneles, Demo::kPanel, 13));
    EXPECT_NO_THROW(Maestro_Renombrar(paneles(), QStringLiteral("PAN-R")));
    ASSERT_EQ(reintento->Textos.size(), 1);
    EXPECT_TRUE(reintento->Textos[0].startsWith(QStringLiteral("Registro bloqueado en \"") + paneles().Caption))
        << reintento->Textos[0].toStdString();
    EXPECT_EQ(Filas(Demo::kPanel), 0);
    EXPECT_EQ(Filas(QStringLiteral("PAN-R")), filas);
    EXPECT_TRUE(Busca(data().Paneles, QStringLiteral("PAN-R"), 13));
}

// The demo panel deleted while another workstation holds its last finish
// row: given up in the retry box, which names the panel, the panel and every
// row stay as they were (the rows deleted before it are back); waited for,
// the panel and its rows go once the other lets the row go. Before, the
// delete failed at once with «…PANELES2.DBF: el registro N está bloqueado
// por otro usuario».
TEST_F(OtroPuesto, ADeleteWaitsForARowHeldElsewhereAndGivingUpKeepsEverything)
{
    ASSERT_GT(Filas(Demo::kPanel), 1);
    const QString fila = UltimaFila(Demo::kPanel);
    const std::vector<db::TApolloTable*> tablas = {&data().Paneles, &data().Paneles2};
    const auto antes = talvex_test::SnapshotTables(tablas);
    const QStringList esperado{QStringLiteral("Registro bloqueado en \"%1\" (\"%2\")").arg(paneles().Caption, Demo::kPanel)};
    for (bool reintenta : {false, true}) {
        SCOPED_TRACE(reintenta ? "Reintentar" : "Cancelar");
        talvex_test::RegistroRetenido otro(c.dir.path(), QStringLiteral("Paneles2"), QStringLiteral("COD"), fila);
        ASSERT_TRUE(otro.Retenido());
        auto reintento = std::make_shared<talvex_test::ReintentoQueSuelta>(&otro, reintenta);
        talvex_test::PreguntaReintento pregunta(reintento);
        ASSERT_TRUE(Busca(data().Paneles, Demo::kPanel, 13));
        Responde(d, true);
        const QString mensaje = talvex_test::MessageOrSilent([&] { Maestro_Borrar(paneles()); });
        EXPECT_EQ(reintento->Textos, esperado);
        if (!reintenta) {
            EXPECT_EQ(mensaje, QStringLiteral("<silent>"));
            EXPECT_EQ(talvex_test::SnapshotDifference(antes, talvex_test::SnapshotTables(tablas)), QString());
            EXPECT_EQ(data().Paneles.State(), db::dsBrowse);
        } else {
            EXPECT_EQ(mensaje, QString());
            EXPECT_EQ(Filas(Demo::kPanel), 0);
            EXPECT_FALSE(Busca(data().Paneles, Demo::kPanel, 13));
        }
    }
    for (db::TApolloTable* t : tablas)
        EXPECT_EQ(talvex_test::IndexDisagreement(*t), QString());
}
