// Copy, change of code and delete with rows are all or nothing: a write
// failure injected at each write of the operation in turn leaves every table
// as it was, its indexes agreeing with its records.
#include "MastersTestSupport.h"
#include "../support/TestTables.h"
#include "demo/Demo_Codigos.h"
#include "foundation/general/General_Abort.h"
#include "masters_common/Maestro.h"
#include "masters_common/Maestro_Operaciones.h"

#include <gtest/gtest.h>

using namespace talvex;
using namespace masterstest;

namespace {

struct TodoONada : ::testing::Test {
    Carpeta c;
    test::DialogScope d;
    TData& data() { return *c.data; }
    const TMaestro& paneles() { return Maestro_Basico(Global::fm_Paneles); }
};

} // namespace

TEST_F(TodoONada, CopyWithRows)
{
    const int escrituras = talvex_test::ExpectAllOrNothing({&data().Paneles, &data().Paneles2}, [&] {
        Maestro_Copiar(paneles(), Demo::kPanel, QStringLiteral("PAN24C"));
    });
    // The record and its four finish rows.
    EXPECT_GE(escrituras, 5);
    EXPECT_TRUE(Busca(data().Paneles, QStringLiteral("PAN24C"), 13));
    EXPECT_TRUE(Busca(data().Paneles2, QStringLiteral("PAN24C"), 13));
}

TEST_F(TodoONada, ChangeOfCodeWithRows)
{
    const int escrituras = talvex_test::ExpectAllOrNothing({&data().Paneles, &data().Paneles2}, [&] {
        ASSERT_TRUE(Busca(data().Paneles, Demo::kPanel, 13));
        Maestro_Renombrar(paneles(), QStringLiteral("PAN-R"));
    });
    EXPECT_GE(escrituras, 5);
    EXPECT_FALSE(Busca(data().Paneles2, Demo::kPanel, 13));
    EXPECT_TRUE(Busca(data().Paneles2, QStringLiteral("PAN-R"), 13));
}

TEST_F(TodoONada, DeleteWithRows)
{
    const int escrituras = talvex_test::ExpectAllOrNothing({&data().Paneles, &data().Paneles2}, [&] {
        ASSERT_TRUE(Busca(data().Paneles, Demo::kPanel, 13));
        d.Runner->Scripts.clear();
        Responde(d, true);
        Maestro_Borrar(paneles());
    });
    // Four rows, the stamp, the record.
    EXPECT_GE(escrituras, 6);
    EXPECT_FALSE(Busca(data().Paneles, Demo::kPanel, 13));
    EXPECT_FALSE(Busca(data().Paneles2, Demo::kPanel, 13));
}

TEST_F(TodoONada, ANewPanelLeftGoesWithItsRows)
{
    // A new panel whose key was saved, with two rows, as the record form leaves it.
    Demo::Alta(data().Paneles, {{"CODIGO", QStringLiteral("PAN60")}, {"NOMBRE", QStringLiteral("Panel 60")}});
    for (const char* acabado : {"BL", "PL"})
        Demo::Alta(data().Paneles2, {{"CODIGO", QStringLiteral("PAN60")}, {"ACABADO", QString::fromLatin1(acabado)}});
    const int escrituras = talvex_test::ExpectAllOrNothing({&data().Paneles, &data().Paneles2}, [&] {
        ASSERT_TRUE(Busca(data().Paneles, QStringLiteral("PAN60"), 13));
        Maestro_BorraNuevo(paneles());
    });
    // Two rows and the record.
    EXPECT_GE(escrituras, 3);
    EXPECT_FALSE(Busca(data().Paneles, QStringLiteral("PAN60"), 13));
    EXPECT_FALSE(Busca(data().Paneles2, QStringLiteral("PAN60"), 13));
    // The other panel keeps its rows.
    EXPECT_TRUE(Busca(data().Paneles2, Demo::kPanel, 13));
}

TEST_F(TodoONada, APanelThatCannotBeTakenKeepsItsRows)
{
    // Another workstation holds the panel and the user gives up waiting.
    data().Paneles.SetBeforeEdit([](db::TDataSet*) { General::AbortSilent(); });
    const auto antes = talvex_test::SnapshotTables({&data().Paneles, &data().Paneles2});
    ASSERT_TRUE(Busca(data().Paneles, Demo::kPanel, 13));
    Responde(d, true);
    EXPECT_THROW(Maestro_Borrar(paneles()), talvex::EAbort);
    data().Paneles.SetBeforeEdit({});
    EXPECT_EQ(talvex_test::SnapshotDifference(antes, talvex_test::SnapshotTables({&data().Paneles, &data().Paneles2})),
              QString());
    EXPECT_EQ(data().Paneles.State(), db::dsBrowse);
}
