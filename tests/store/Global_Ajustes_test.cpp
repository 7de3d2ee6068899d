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

// Before anyone logs in hints show (the log-in dialog's); a user whose
// settings are empty, or lack the key, has them off like every other
// Boolean; the user's own choice comes back either way.
TEST(GlobalAjustes, HintsAreOffUntilTheUserTurnsThemOn)
{
    Global::ResetAjustes(true);
    EXPECT_TRUE(Global::Glo_MostrarHints) << "before the log-in";
    Global::AjustesDeTexto(QString());
    EXPECT_FALSE(Global::Glo_MostrarHints) << "never set";
    EXPECT_FALSE(Global::Glo_EditPuntosVerPrueba);
    EXPECT_FALSE(Global::Glo_EditPuntosVerEncuentros);
    Global::ResetAjustes(true);
    Global::AjustesDeTexto(QStringLiteral("[ULTIMO]\r\nGlo_FichPerfilesOrden=2\r\n"));
    EXPECT_FALSE(Global::Glo_MostrarHints) << "a text without the key";
    for (const bool elegido : {true, false}) {
        Global::Glo_MostrarHints = elegido;
        const QString guardado = Global::AjustesATexto();
        Global::ResetAjustes(!elegido);
        Global::AjustesDeTexto(guardado);
        EXPECT_EQ(Global::Glo_MostrarHints, elegido) << "chosen by the user";
    }
    Global::ResetAjustes(true);
}
