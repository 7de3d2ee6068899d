// The user settings as the text stored in the user's record.
#include "store/Global_Ajustes.h"

#include <gtest/gtest.h>

using namespace talvex;

TEST(GlobalAjustes, TheLineEditorsGridShowsUntilTheUserHidesIt)
{
    Global::AjustesDeTexto(QString());
    EXPECT_TRUE(Global::Glo_EditEstructuraConGrid) << "never set";
    Global::Glo_EditEstructuraConGrid = false;
    const QString guardado = Global::AjustesATexto();
    Global::ResetAjustes(true);
    EXPECT_TRUE(Global::Glo_EditEstructuraConGrid);
    Global::AjustesDeTexto(guardado);
    EXPECT_FALSE(Global::Glo_EditEstructuraConGrid) << "hidden by the user";
    // Other settings a text lacks read as their reset value.
    Global::Glo_EditPuntosVerPrueba = true;
    Global::AjustesDeTexto(QStringLiteral("[ULTIMO]\r\nGlo_FichPerfilesOrden=2\r\n"));
    EXPECT_FALSE(Global::Glo_EditPuntosVerPrueba);
    EXPECT_EQ(Global::Glo_FichPerfilesOrden, 2);
    EXPECT_TRUE(Global::Glo_EditEstructuraConGrid);
    Global::ResetAjustes(true);
}

// A user who never turned hints off sees them, as the log-in does; one who
// did keeps them off.
TEST(GlobalAjustes, HintsShowUntilTheUserTurnsThemOff)
{
    Global::ResetAjustes(false);
    Global::AjustesDeTexto(QString());
    EXPECT_TRUE(Global::Glo_MostrarHints) << "never set";
    Global::AjustesDeTexto(QStringLiteral("[ULTIMO]\r\nGlo_FichPerfilesOrden=2\r\n"));
    EXPECT_TRUE(Global::Glo_MostrarHints) << "a text without the key";
    Global::Glo_MostrarHints = false;
    const QString guardado = Global::AjustesATexto();
    Global::ResetAjustes(true);
    Global::AjustesDeTexto(guardado);
    EXPECT_FALSE(Global::Glo_MostrarHints) << "turned off by the user";
    Global::ResetAjustes(true);
}
