/*
 * Checks the text Junquillos_Une builds from two codes and a type, running one table of cases
 * through a single comparison.
 */
#include "catalogue/junquillos/Junquillos_Texto.h"

#include <gtest/gtest.h>

using namespace talvex::Datos;

// A row's two bead codes, as the bead tables' grids and listing write them.
TEST(JunquillosTexto, TwoCodesJoinedBySeparatorOnlyWhenBothAreThere)
{
    struct Caso {
        const char* a;
        const char* b;
        TDatosEstructura_JunquillosExt tipo;
        const char* unidos;
    };
    // The type picks the separator: dejeReductor gives two blanks, a plus and a blank, while the
    // others joined here give a slash.
    const Caso casos[] = {
        {"R1", "R2", dejeReductor, "R1  + R2"},
        {"G8", "C8", dejeCurvoHGrapa45VClipar45, "G8 / C8"},
        {"G8", "C8", dejeUnknow, "G8 / C8"},
        {"R1", "", dejeReductor, "R1"},
        {"", "R2", dejeRectoClipar90, "R2"},
        {"", "", dejeReductor, ""},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(Junquillos_Une(QLatin1String(c.a), QLatin1String(c.b), c.tipo), QLatin1String(c.unidos));
}
