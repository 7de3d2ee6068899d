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
