// Copy, change of code and delete with rows are all or nothing: a write
// failure injected at each write of the operation in turn leaves every table
// as it was, its indexes agreeing with its records.
#include "MastersTestSupport.h"
#include "../support/TestTables.h"
#include "demo/Demo_Codigos.h"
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
