// The catalogue listings' windows: each menu entry opens its listing, and
// every window fits a 1366 x 768 and a 1280 x 1024 screen with its closing
// buttons in view (the profile window with each of its filter pages).
#include "FormFitTestSupport.h"
#include "ListadosTestSupport.h"

#include "listings/catalogo/Listado_Fichero_Accesorios.h"
#include "listings/catalogo/Listado_Fichero_Estructuras.h"
#include "listings/catalogo/Listado_Fichero_Paneles.h"
#include "listings/catalogo/Listado_Fichero_Perfiles.h"
#include "listings/catalogo/Listado_Fichero_TablasJunquillos.h"
#include "listings/catalogo/Listado_Fichero_Vidrios.h"
#include "shell/Main.h"

#include <QTabWidget>

namespace {

using namespace listadostest;

// Drives the catalogue listings' option windows through a scripted dialog runner, first from the
// main menu and then by calling each listing's Abrir directly. The menu test queues a handler
// before each action and compares the title it captured. The fit test hands a table of form names
// and openers to a shared checker, and the profile listing's openers first change its saved
// parameters so that another page shows.
class ListadosCatalogo : public ListadoTest {};

TEST_F(ListadosCatalogo, CadaEntradaDelMenuAbreSuListado)
{
    const struct {
        const char* Entrada;
        const char* Caption;
    } casos[] = {
        {"Menu_LisFic_Estructuras", "Listado del fichero de estructuras"},
        {"Menu_LisFic_Perfiles", "Listado del fichero de perfiles"},
        {"Menu_LisFic_Accesorios", "Listado del fichero de accesorios"},
        {"Menu_LisFic_Vidrios", "Listado del fichero de vidrios"},
        {"Menu_LisFic_Paneles", "Listado del fichero de paneles"},
        {"Menu_LisFic_Cajones", "Listado del fichero de cajones"},
        {"Menu_LisFic_TabJunquillos", "Listado del fichero de Tabjunqu"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.Entrada);
        // Declared inside the loop so that it starts empty for each entry: if no window opens, the
        // caption comparison fails instead of passing on the previous title.
        QString visto;
        // Queued before the action, because the handler runs while the window is open and the
        // title is compared once the action has returned.
        dialogos.Then([&](TForm& f) { visto = f.windowTitle(); });
        EXPECT_TRUE(Main::MainMenu_Accion(QLatin1String(c.Entrada), true));
        EXPECT_EQ(visto, QString::fromUtf8(c.Caption));
    }
    // Checked once after the loop, so a message reported by any entry fails here, without the
    // trace naming which.
    EXPECT_TRUE(dialogos.Reporter->messages.isEmpty());
}

TEST_F(ListadosCatalogo, LasVentanasCabenEnLaPantalla)
{
    // The profile window with each kind's page shown (the window is as large
    // as its largest page).
    const auto perfiles = [](int listado) {
        // Captures by value: the inner function is called after this one has returned, when a
        // reference to the parameter would dangle.
        return [listado] {
            Listado_Fichero_Perfiles::Guardado().AlMostrar();
            // The cast holds only while the saved record is the profile listing's own type, since
            // static_cast makes no check at run time.
            static_cast<TListado_Fichero_Perfiles_Parametros&>(Listado_Fichero_Perfiles::Guardado().Parametros())
                .Listado = std::uint8_t(listado);
            Listado_Fichero_Perfiles::Abrir();
        };
    };
    test::ExpectFormsFit({
        {"Listado_Fichero_Estructuras_Form", [] { Listado_Fichero_Estructuras::Abrir(); }},
        {"Listado_Fichero_Perfiles_Form", perfiles(lfpl_Normal)},
        {"Listado_Fichero_Perfiles_Form", perfiles(lfpl_PerfilesAsociados)},
        {"Listado_Fichero_Perfiles_Form", perfiles(lfpl_AccesoriosAsociados)},
        {"Listado_Fichero_Perfiles_Form", perfiles(lfpl_Puntos)},
        {"Listado_Fichero_Accesorios_Form", [] { Listado_Fichero_Accesorios::Abrir(); }},
        {"Listado_Fichero_Vidrios_Form", [] { Listado_Fichero_Vidrios::Abrir(); }},
        {"Listado_Fichero_Paneles_Form", [] { Listado_Fichero_Paneles::Abrir(); }},
        {"Listado_Fichero_Cajones_Form", [] { Listado_Fichero_Cajones::Abrir(); }},
        {"Listado_Fichero_TablasJunquillos_Form", [] { Listado_Fichero_TablasJunquillos::Abrir(); }},
    });
}

} // namespace
