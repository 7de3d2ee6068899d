// What the profile form's grids and the accessory dialog show.
#include "catalogue/perfiles/Datos_Perfiles_Acabados.h"
#include "catalogue/perfiles/Datos_Perfiles_Utilizaciones.h"
#include "masters_profiles/perfiles/Perfiles_Reglas.h"

#include <gtest/gtest.h>

using namespace talvex;
using namespace talvex::Datos;

TEST(PerfilesReglas, CostsWithThreeDecimalsSeenOnlyWithTheirRight)
{
    struct Caso {
        double coste;
        const char* celda;
    };
    // A whole cost shows no decimals (3 gives "3"), other costs show three rounded ones, so
    // 1234.5678 becomes "1.234,568" with a point for thousands, and a zero cost leaves the cell
    // blank.
    const Caso casos[] = {{12.5, "12,500"}, {0, ""}, {3, "3"}, {1234.5678, "1.234,568"}, {9.072, "9,072"}};
    for (const Caso& c : casos)
        EXPECT_EQ(Perfiles::CeldaAcabado({QStringLiteral("P"), QStringLiteral("BL"), c.coste}, 1), QLatin1String(c.celda))
            << c.coste;
    // Column 0 gives the second field of the item, not the first.
    EXPECT_EQ(Perfiles::CeldaAcabado({QStringLiteral("P"), QStringLiteral("BL"), 1}, 0), QStringLiteral("BL"));
    // An index past the two columns gives an empty text instead of failing.
    EXPECT_EQ(Perfiles::CeldaAcabado({QStringLiteral("P"), QStringLiteral("BL"), 1}, 2), QString());
    // The cost column: visible with the right, not without.
    EXPECT_TRUE(Perfiles::ColumnasAcabados(true)[1].contains(QStringLiteral("; True; False")));
    // The middle of the three flags is the one that follows the right; column 0 must come out the
    // same either way.
    EXPECT_TRUE(Perfiles::ColumnasAcabados(false)[1].contains(QStringLiteral("; False; False")));
    EXPECT_EQ(Perfiles::ColumnasAcabados(false)[0], Perfiles::ColumnasAcabados(true)[0]);
}

TEST(PerfilesReglas, UsesShowTheirFullTextAndSubUse)
{
    TDatos_Perfil_Utilizaciones_Item u;
    u.Utilizacion = dpuPriHoja;
    u.Subutilizacion = QStringLiteral("AB");
    EXPECT_EQ(Perfiles::CeldaUtilizacion(u, 0), DatosPerfil_Utilizacion_Texto(dpuPriHoja, 0));
    // The expected text above comes from the catalogue function itself, so two empty strings would
    // compare equal; this check rules that out.
    EXPECT_FALSE(Perfiles::CeldaUtilizacion(u, 0).isEmpty());
    EXPECT_EQ(Perfiles::CeldaUtilizacion(u, 1), QStringLiteral("AB"));
    u.Utilizacion = dpuUnknow;
    EXPECT_EQ(Perfiles::CeldaUtilizacion(u, 0), QString());
}

TEST(PerfilesReglas, TheAccessoryDialogByMasterType)
{
    using V = Perfiles::TVisiblesAccesorio;
    // Only dpatmTipoExtendido sets the second flag, and it leaves the first off, so no type sets
    // both. Unknown, Varios and Rueda set neither.
    const std::pair<TDatosPerfilAccesorio_TipoMaestro, V> casos[] = {
        {dpatmUnknow, {false, false}},    {dpatmVarios, {false, false}}, {dpatmUnion, {true, false}},
        {dpatmJunta, {true, false}},      {dpatmTapa, {true, false}},    {dpatmRueda, {false, false}},
        {dpatmBisagra, {true, false}},    {dpatmCierre, {true, false}},  {dpatmTransmision, {true, false}},
        {dpatmKit, {true, false}},        {dpatmTipoExtendido, {false, true}},
    };
    for (const auto& [maestro, visibles] : casos)
        EXPECT_EQ(Perfiles::VisiblesAccesorio(maestro), visibles) << int(maestro);
}
