/*
 * Builds the program's main window and its menu from two static tables, one of entries and one of
 * groups, tied together by object names. The constructor lays out the window, creates the menus
 * and registers a hook; MainForm_OnShow then runs the start-up and, once it succeeds, fills the
 * labels and applies the permissions. Visibility is worked out apart from the widgets, as a map
 * from name to bool that Menu_AplicaPermisos copies onto actions and menus. A click travels by
 * name as well: MainMenu_OnClick hands it to MainMenu_Accion, which finds the entry and runs its
 * function. A name changed in one table must therefore change wherever the other table refers to
 * it.
 */
#include "shell/Main.h"

#include "controls/runtime/FormRuntime.h"
#include "controls/dialogs/General_Dialogs.h"
#include "controls/runtime/General_FormScale.h"
#include "controls/inputs/MyPanel.h"
#include "foundation/general/General_Abort.h"
#include "foundation/general/MainHooks.h"
#include "platform/base/Guard.h"
#include "shell/Dlg_About.h"
#include "shell/Dlg_Entrada.h"
#include "shell/Dlg_Splash.h"
#include "shell/Dlg_UltimosCambios.h"
#include "shell/Fichero_Usuarios.h"
#include "masters_business/Fichero_Clientes.h"
#include "masters_business/Fichero_Conceptos.h"
#include "masters_business/Fichero_FormasPago.h"
#include "masters_business/Fichero_Paises.h"
#include "masters_business/Fichero_Proveedores.h"
#include "masters_business/articulos/Fichero_Accesorios.h"
#include "masters_business/articulos/Fichero_MaterialesLibres.h"
#include "masters_business/vidrios/Fichero_Vidrios.h"
#include "masters_business/vidrios/Fichero_VidriosFam.h"
#include "masters_profiles/Fichero_Acabados.h"
#include "masters_profiles/Fichero_Barrotillos.h"
#include "masters_profiles/Fichero_Cajones.h"
#include "masters_profiles/Fichero_Paneles.h"
#include "masters_profiles/Fichero_Series.h"
#include "masters_profiles/Fichero_Subutilizaciones.h"
#include "masters_profiles/junquillos/Fichero_TablasJunquillos.h"
#include "masters_profiles/parametros/Fichero_Fraileros.h"
#include "masters_profiles/parametros/Fichero_Lamas.h"
#include "masters_profiles/perfiles/Fichero_Perfiles.h"
#include "shell/Global_Actualizacion.h"
#include "documents/Global_Configuracion.h"
#include "shell/Global_Inicio.h"
#include "shell/Global_Tablas.h"
#include "shell/Global_Usuario.h"
#include "catalogue/Inicio_Catalogo.h"
#include "shell/Label3D.h"
#include "shell/Opciones_Clave.h"
#include "shell/Opciones_Programa.h"
#include "shell/Opciones_Usuario.h"
#include "shell/Utilidad_Chequeo.h"
#include "shell/Utilidad_VaciarDiarios.h"
#include "journal/browser/DiarioPresupuestos.h"
#include "listings/catalogo/Listado_Fichero_Accesorios.h"
#include "listings/catalogo/Listado_Fichero_Estructuras.h"
#include "listings/catalogo/Listado_Fichero_Paneles.h"
#include "listings/catalogo/Listado_Fichero_Perfiles.h"
#include "listings/catalogo/Listado_Fichero_TablasJunquillos.h"
#include "listings/catalogo/Listado_Fichero_Vidrios.h"
#include "listings/journals/Listado_Diario_Presupuestos.h"
#include "listings/masters/Listado_Fichero_Simples.h"
#include "listings/masters/Listado_Fichero_Terceros.h"
#include "structure_editor/dialogs/Fichero_Estructuras.h"
#include "store/Data.h"
#include "store/Global_Permisos.h"

#include <QApplication>
#include <QLabel>
#include <QMenuBar>
#include <QPainter>
#include <QTimer>
#include <QVBoxLayout>

namespace talvex {

namespace Main {

namespace {

// Goes through close(), so the window still gets its close event and can refuse it, instead of the
// event loop being ended outright.
void salir()
{
    if (QWidget* w = FormRuntime::MainForm())
        w->close();
}

// Entries that are always hidden: after the start-up guard they do nothing.
void noDisponible()
{
    Global::CompruebaIniciado();
    Global::OperacionNoDisponible();
}

// The table stores a bare function pointer without arguments, so these wrappers fix the arguments
// of each Abrir. A target that already has that shape, such as Opciones_Clave::Abrir, stands in
// the table directly.
void usuarios() { Fichero_Usuarios::Abrir(General::tem_Edit); }
// The four journals open through the same call and differ only in the dd_ value, which the
// matching listings below use too.
void presupuestos() { DiarioPresupuestos::Abrir(Datos::dd_Presupuestos, QString()); }
void pedidos() { DiarioPresupuestos::Abrir(Datos::dd_Pedidos, QString()); }
void albaranes() { DiarioPresupuestos::Abrir(Datos::dd_Albaranes, QString()); }
void facturas() { DiarioPresupuestos::Abrir(Datos::dd_Facturas, QString()); }
void estructuras() { Fichero_Estructuras::Abrir(General::tem_Edit); }
void cajones() { Fichero_Cajones::Abrir(General::tem_Edit); }
void paneles() { Fichero_Paneles::Abrir(General::tem_Edit); }
void barrotillos() { Fichero_Barrotillos::Abrir(General::tem_Edit); }
void series() { Fichero_Series::Abrir(General::tem_Edit); }
void subutilizaciones() { Fichero_Subutilizaciones::Abrir(General::tem_Edit); }
void acabados() { Fichero_Acabados::Abrir(General::tem_Edit); }
void lamas() { Fichero_Lamas::Abrir(General::tem_Edit); }
void fraileros() { Fichero_Fraileros::Abrir(General::tem_Edit); }
void tablasJunquillos() { Fichero_TablasJunquillos::Abrir(General::tem_Edit); }
void perfiles() { Fichero_Perfiles::Abrir(General::tem_Edit); }
void reagrupamientos() { Fichero_Reagrupamientos::Abrir(General::tem_Edit); }
void paises() { Fichero_Paises::Abrir(General::tem_Edit); }
void clientes() { Fichero_Clientes::Abrir(General::tem_Edit); }
void proveedores() { Fichero_Proveedores::Abrir(General::tem_Edit); }
void vidrios() { Fichero_Vidrios::Abrir(General::tem_Edit); }
void vidriosFam() { Fichero_VidriosFam::Abrir(General::tem_Edit); }
void formasPago() { Fichero_FormasPago::Abrir(General::tem_Edit); }
// Checking and compressing are two modes of the same utility, chosen by the uco_ value.
void chequeo() { Utilidad_Chequeo::Abrir(uco_Chequeo); }
void comprimir() { Utilidad_Chequeo::Abrir(uco_Comprimir); }
void tiposIva() { Fichero_TiposIva::Abrir(General::tem_Edit); }
void ultimosCambios() { Dlg_UltimosCambios::Abrir(false); }
void programa() { Opciones_Programa::Abrir(); }
void accesorios() { Fichero_Accesorios::Abrir(General::tem_Edit); }
void materialesLibres() { Fichero_MaterialesLibres::Abrir(General::tem_Edit); }
void conceptos() { Fichero_Conceptos::Abrir(General::tem_Edit); }
void operarios() { Fichero_Operarios::Abrir(General::tem_Edit); }
void lisPresupuestos() { Listado_Diario_Presupuestos::Abrir(Datos::dd_Presupuestos); }
void lisPedidos() { Listado_Diario_Presupuestos::Abrir(Datos::dd_Pedidos); }
void lisAlbaranes() { Listado_Diario_Presupuestos::Abrir(Datos::dd_Albaranes); }
void lisFacturas() { Listado_Diario_Presupuestos::Abrir(Datos::dd_Facturas); }
void lisConceptos() { Listado_Fichero_Conceptos::Abrir(); }
void lisSubutilizaciones() { Listado_Fichero_Subutilizaciones::Abrir(); }
void lisReagrupamientos() { Listado_Fichero_Reagrupamientos::Abrir(); }
void lisSeries() { Listado_Fichero_Series::Abrir(); }
void lisAcabados() { Listado_Fichero_Acabados::Abrir(); }
void lisClientes() { Listado_Fichero_Clientes::Abrir(); }
void lisProveedores() { Listado_Fichero_Proveedores::Abrir(); }
void lisOperarios() { Listado_Fichero_Operarios::Abrir(); }
void lisFormasPago() { Listado_Fichero_FormasPago::Abrir(); }
void lisTiposIva() { Listado_Fichero_TiposIva::Abrir(); }
void lisUsuarios() { Listado_Fichero_Usuarios::Abrir(); }
void lisEstructuras() { Listado_Fichero_Estructuras::Abrir(); }
void lisPerfiles() { Listado_Fichero_Perfiles::Abrir(); }
void lisAccesorios() { Listado_Fichero_Accesorios::Abrir(); }
void lisVidrios() { Listado_Fichero_Vidrios::Abrir(); }
void lisPaneles() { Listado_Fichero_Paneles::Abrir(); }
void lisCajones() { Listado_Fichero_Cajones::Abrir(); }
void lisTablasJunquillos() { Listado_Fichero_TablasJunquillos::Abrir(); }

// Shorthand that keeps the Visible column of the table below narrow.
constexpr auto P = mv_Permiso;

} // namespace

// The table is a local static: it is built on the first call, and the reference stays valid while
// the program runs, so callers loop over it without copying. Nombre must be unique, since the
// visibility map and the window's action map are both keyed by it.
const QList<TMenuEntrada>& Entradas()
{
    // Row order is menu order within each group, because CreaMenu appends the actions as it meets
    // them. Two rows may share a permission number: 83 governs both Vidrios and Familias de
    // vidrios. The number is read only for mv_Permiso rows; the others carry 0.
    static const QList<TMenuEntrada> k = {
        {"Menu_Dia_Presupuestos", "Menu_Diarios", "Presupuestos", P, 1, false, &presupuestos},
        {"Menu_Dia_Pedidos", "Menu_Diarios", "Pedidos", P, 229, false, &pedidos},
        {"Menu_Dia_Albaranes", "Menu_Diarios", "Albaranes", P, 236, false, &albaranes},
        {"Menu_Dia_Facturas", "Menu_Diarios", "Facturas", P, 243, false, &facturas},
        {"Menu_Dia_Salir", "Menu_Diarios", "Salir", mv_Siempre, 0, true, &salir},

        {"Menu_Fic_Estructuras", "Menu_Ficheros", "Estructuras", P, 23, false, &estructuras},
        {"Menu_Fic_Perfiles", "Menu_Fic_Materiales", "Perfiles", P, 35, false, &perfiles},
        {"Menu_Fic_Accesorios", "Menu_Fic_Materiales", "Accesorios", P, 65, false, &accesorios},
        {"Menu_Fic_Vidrios", "Menu_Fic_Materiales", "Vidrios", P, 83, false, &vidrios},
        {"Menu_Fic_VidriosFam", "Menu_Fic_Materiales", "Familias de vidrios", P, 83, false, &vidriosFam},
        {"Menu_Fic_Barrotillos", "Menu_Fic_Materiales", "Barrotillos", P, 101, false, &barrotillos},
        {"Menu_Fic_Paneles", "Menu_Fic_Materiales", "Paneles", P, 89, false, &paneles},
        {"Menu_Fic_Cajones", "Menu_Fic_Materiales", "Cajones de persiana", P, 95, false, &cajones},
        {"Menu_Fic_Lamas", "Menu_Fic_Materiales", "Lamas", P, 216, false, &lamas},
        {"Menu_Fic_Fraileros", "Menu_Fic_Materiales", "Fraileros", P, 222, false, &fraileros},
        {"Menu_Fic_Libres", "Menu_Fic_Materiales", "Materiales libres", P, 167, false, &materialesLibres},
        {"Menu_Fic_Conceptos", "Menu_Fic_Materiales", "Conceptos", P, 119, false, &conceptos},
        {"Menu_Fic_TabJunquillos", "Menu_Fic_Materiales", "Tablas de junquillos", P, 29, true, &tablasJunquillos},
        {"Menu_Fic_Subutilizaciones", "Menu_Fic_Materiales", "Subutilizaciones", P, 131, false, &subutilizaciones},
        {"Menu_Fic_Reagrupamientos", "Menu_Fic_Materiales", "Reagrupamientos", P, 137, false, &reagrupamientos},
        {"Menu_Fic_Series", "Menu_Fic_Materiales", "Series", P, 143, false, &series},
        {"Menu_Fic_Acabados", "Menu_Fic_Materiales", "Acabados", P, 149, false, &acabados},
        {"Menu_Fic_Clientes", "Menu_Ficheros", "Clientes", P, 107, false, &clientes},
        {"Menu_Fic_Proveedores", "Menu_Ficheros", "Proveedores", P, 113, false, &proveedores},
        {"Menu_Fic_Operarios", "Menu_Ficheros", "Operarios", P, 125, false, &operarios},
        {"Menu_Fic_FormasPago", "Menu_Ficheros", "Formas de pago", P, 155, false, &formasPago},
        {"Menu_Fic_TiposIva", "Menu_Ficheros", "Tipos de IVA", P, 161, false, &tiposIva},
        {"Menu_Fic_Idiomas", "Menu_Ficheros", "Idiomas", mv_Nunca, 0, false, &noDisponible},
        {"Menu_Fic_Usuarios", "Menu_Ficheros", "Usuarios", mv_Superusuario, 0, false, &usuarios},
        {"Menu_Fic_Paises", "Menu_Ficheros", "Paises", mv_Nunca, 0, false, &paises},

        {"Menu_LisDia_Presupuestos", "Menu_Lis_Diarios", "Presupuestos", P, 174, false, &lisPresupuestos},
        {"Menu_LisDia_Pedidos", "Menu_Lis_Diarios", "Pedidos", P, 250, false, &lisPedidos},
        {"Menu_LisDia_Albaranes", "Menu_Lis_Diarios", "Albaranes", P, 251, false, &lisAlbaranes},
        {"Menu_LisDia_Facturas", "Menu_Lis_Diarios", "Facturas", P, 252, false, &lisFacturas},
        {"Menu_LisFic_Estructuras", "Menu_Lis_Ficheros", "Estructuras", P, 175, false, &lisEstructuras},
        {"Menu_LisFic_Perfiles", "Menu_LisFic_Materiales", "Perfiles", P, 178, false, &lisPerfiles},
        {"Menu_LisFic_Accesorios", "Menu_LisFic_Materiales", "Accesorios", P, 179, false, &lisAccesorios},
        {"Menu_LisFic_Vidrios", "Menu_LisFic_Materiales", "Vidrios", P, 180, false, &lisVidrios},
        {"Menu_LisFic_Paneles", "Menu_LisFic_Materiales", "Paneles", P, 181, false, &lisPaneles},
        {"Menu_LisFic_Cajones", "Menu_LisFic_Materiales", "Cajones de persiana", P, 182, false, &lisCajones},
        {"Menu_LisFic_Conceptos", "Menu_LisFic_Materiales", "Conceptos", P, 186, false, &lisConceptos},
        {"Menu_LisFic_TabJunquillos", "Menu_LisFic_Materiales", "Tablas de junquillos", P, 176, true, &lisTablasJunquillos},
        {"Menu_LisFic_Subutilizaciones", "Menu_LisFic_Materiales", "Subutilizaciones", P, 188, false, &lisSubutilizaciones},
        {"Menu_LisFic_Reagrupamientos", "Menu_LisFic_Materiales", "Reagrupamientos", P, 189, false, &lisReagrupamientos},
        {"Menu_LisFic_Series", "Menu_LisFic_Materiales", "Series", P, 190, false, &lisSeries},
        {"Menu_LisFic_Acabados", "Menu_LisFic_Materiales", "Acabados", P, 191, false, &lisAcabados},
        {"Menu_LisFic_Clientes", "Menu_Lis_Ficheros", "Clientes", P, 184, false, &lisClientes},
        {"Menu_LisFic_Proveedores", "Menu_Lis_Ficheros", "Proveedores", P, 185, false, &lisProveedores},
        {"Menu_LisFic_Operarios", "Menu_Lis_Ficheros", "Operarios", P, 187, false, &lisOperarios},
        {"Menu_LisFic_FormasPago", "Menu_Lis_Ficheros", "Formas de pago", P, 192, false, &lisFormasPago},
        {"Menu_LisFic_TiposIVA", "Menu_Lis_Ficheros", "Tipos de IVA", P, 193, false, &lisTiposIva},
        {"Menu_LisFic_Usuarios", "Menu_Lis_Ficheros", "Usuarios", P, 194, false, &lisUsuarios},

        {"Menu_Opc_Programa", "Menu_Opciones", "Opciones del programa", P, 197, false, &programa},
        {"Menu_Opc_Usuario", "Menu_Opciones", "Opciones del usuario", mv_Siempre, 0, false, &Opciones_Usuario::Abrir},
        {"Menu_Opc_Clave", "Menu_Opciones", "Clave de entrada", P, 203, false, &Opciones_Clave::Abrir},

        {"Menu_Uti_Indexar", "Menu_Utilidades", "Chequeo interno", P, 207, false, &chequeo},
        {"Menu_Uti_Comprimir", "Menu_Utilidades", "Comprimir", P, 208, false, &comprimir},
        {"Menu_Uti_ImportarGestion", "Menu_Utilidades", "Importar desde la Gestion", mv_Nunca, 0, false,
         &noDisponible},
        {"Menu_Uti_VaciarDiarios", "Menu_Utilidades", "Vaciar diarios hasta una fecha", P, 255, false,
         &Utilidad_VaciarDiarios::Abrir},

        {"Menu_Ayu_Ayuda", "Menu_Ayuda", "Ayuda", mv_Nunca, 0, false, nullptr},
        {"Menu_Ayu_Acercade", "Menu_Ayuda", "Acerca de", mv_Siempre, 0, false, &Dlg_About::Abrir},
        {"Menu_Ayu_UltimosCambios", "Menu_Ayuda", "Últimos cambios", mv_Siempre, 0, false, &ultimosCambios},
    };
    return k;
}

// Two readers depend on the row order. CreaMenu goes forward and looks up the parent menu already
// created, while Menu_Visibilidad goes backward so that a submenu is decided before the group that
// counts it. Cuentan affects visibility only; an entry's place comes from its own Grupo.
// Menu_Fic_Series, for instance, is counted by both Menu_Ficheros and Menu_Fic_Materiales but sits
// only in the latter.
const QList<TMenuGrupo>& Grupos()
{
    // Parents before children.  A group is shown when any entry it holds is:
    // an entry granted inside a hidden group could never be reached.
    static const QList<TMenuGrupo> k = {
        {"Menu_Diarios", nullptr, "Diarios", nullptr,
         {"Menu_Dia_Presupuestos", "Menu_Dia_Pedidos", "Menu_Dia_Albaranes", "Menu_Dia_Facturas", "Menu_Dia_Salir"}},
        {"Menu_Ficheros", nullptr, "Ficheros", nullptr,
         {"Menu_Fic_Estructuras", "Menu_Fic_Materiales", "Menu_Fic_Conceptos", "Menu_Fic_Clientes",
          "Menu_Fic_Proveedores", "Menu_Fic_Operarios", "Menu_Fic_FormasPago", "Menu_Fic_TiposIva",
          "Menu_Fic_TabJunquillos", "Menu_Fic_Subutilizaciones", "Menu_Fic_Reagrupamientos", "Menu_Fic_Series",
          "Menu_Fic_Acabados", "Menu_Fic_Usuarios", "Menu_Fic_Idiomas", "Menu_Fic_Paises"}},
        {"Menu_Fic_Materiales", "Menu_Ficheros", "Materiales", "Menu_Fic_Clientes",
         {"Menu_Fic_Perfiles", "Menu_Fic_Accesorios", "Menu_Fic_Vidrios", "Menu_Fic_Barrotillos", "Menu_Fic_Paneles",
          "Menu_Fic_Cajones", "Menu_Fic_Lamas", "Menu_Fic_Fraileros", "Menu_Fic_Libres", "Menu_Fic_VidriosFam",
          "Menu_Fic_Conceptos", "Menu_Fic_TabJunquillos", "Menu_Fic_Subutilizaciones", "Menu_Fic_Reagrupamientos",
          "Menu_Fic_Series", "Menu_Fic_Acabados"}},
        {"Menu_Listados", nullptr, "Listados", nullptr, {"Menu_Lis_Diarios", "Menu_Lis_Ficheros"}},
        {"Menu_Lis_Diarios", "Menu_Listados", "Diarios", nullptr,
         {"Menu_LisDia_Presupuestos", "Menu_LisDia_Pedidos", "Menu_LisDia_Albaranes", "Menu_LisDia_Facturas"}},
        {"Menu_Lis_Ficheros", "Menu_Listados", "Ficheros", nullptr,
         {"Menu_LisFic_Estructuras", "Menu_LisFic_Perfiles", "Menu_LisFic_Accesorios", "Menu_LisFic_Vidrios",
          "Menu_LisFic_Paneles", "Menu_LisFic_Cajones", "Menu_LisFic_Conceptos", "Menu_LisFic_TabJunquillos",
          "Menu_LisFic_Subutilizaciones", "Menu_LisFic_Reagrupamientos", "Menu_LisFic_Series",
          "Menu_LisFic_Acabados", "Menu_LisFic_Clientes", "Menu_LisFic_Proveedores", "Menu_LisFic_Operarios",
          "Menu_LisFic_FormasPago", "Menu_LisFic_TiposIVA", "Menu_LisFic_Usuarios"}},
        {"Menu_LisFic_Materiales", "Menu_Lis_Ficheros", "Materiales", "Menu_LisFic_Clientes",
         {"Menu_LisFic_Perfiles", "Menu_LisFic_Accesorios", "Menu_LisFic_Vidrios", "Menu_LisFic_Paneles",
          "Menu_LisFic_Cajones", "Menu_LisFic_Conceptos", "Menu_LisFic_TabJunquillos", "Menu_LisFic_Subutilizaciones",
          "Menu_LisFic_Reagrupamientos", "Menu_LisFic_Series", "Menu_LisFic_Acabados"}},
        {"Menu_Opciones", nullptr, "Opciones", nullptr, {"Menu_Opc_Programa", "Menu_Opc_Usuario", "Menu_Opc_Clave"}},
        {"Menu_Utilidades", nullptr, "Utilidades", nullptr,
         {"Menu_Uti_Indexar", "Menu_Uti_Comprimir", "Menu_Uti_ImportarGestion", "Menu_Uti_VaciarDiarios"}},
        {"Menu_Ayuda", nullptr, "Ayuda", nullptr, {"Menu_Ayu_Ayuda", "Menu_Ayu_Acercade", "Menu_Ayu_UltimosCambios"}},
    };
    return k;
}

// Works on the tables alone, with the permission test passed in, so it needs neither a window nor
// a logged-in user. For an ordinary user granted only 143, Menu_Fic_Series becomes true, which
// makes Menu_Fic_Materiales and then Menu_Ficheros true, while Menu_Fic_Clientes stays false.
// Menu_Diarios is true for everybody, because it counts Salir, which is mv_Siempre.
QHash<QString, bool> Menu_Visibilidad(const std::function<bool(int)>& Permiso, bool EsSuperusuario)
{
    QHash<QString, bool> v;
    for (const TMenuEntrada& e : Entradas()) {
        bool visible = false;
        switch (e.Visible) {
        // The callback is asked only for these rows, so the 0 kept in the other rows never reaches
        // it as a permission number.
        case mv_Permiso: visible = Permiso(e.Permiso); break;
        case mv_Siempre: visible = true; break;
        case mv_Superusuario: visible = EsSuperusuario; break;
        case mv_Nunca: visible = false; break;
        }
        v.insert(QLatin1String(e.Nombre), visible);
    }
    // Children first: a group may count a group below it.
    const QList<TMenuGrupo>& grupos = Grupos();
    // The walk is backward because value() gives false for a name not yet in the map. Going
    // forward, Menu_Listados would be worked out before Menu_Lis_Diarios and Menu_Lis_Ficheros
    // existed there, and would stay hidden even for a user with listings granted.
    for (auto g = grupos.rbegin(); g != grupos.rend(); ++g) {
        bool visible = false;
        for (const QString& n : g->Cuentan)
            visible = visible || v.value(n);
        v.insert(QLatin1String(g->Nombre), visible);
    }
    return v;
}

// True means that an entry with an action was found and its function was run. It says nothing of
// what the form did, as the actions return void.
bool MainMenu_Accion(const QString& Nombre, bool Iniciado)
{
    // Leaving must work even when the start-up did not complete, so Salir alone passes this test.
    if (!Iniciado && Nombre != QLatin1String("Menu_Dia_Salir"))
        return false;
    for (const TMenuEntrada& e : Entradas())
        if (Nombre == QLatin1String(e.Nombre)) {
            // The help entry has a null action. Its menu item is disabled, but this function can
            // also be called directly with its name, and calling through the null pointer would
            // crash.
            if (!e.Accion)
                return false;
            // Run through Guard and not called bare, because this is reached from a signal and Qt
            // does not support exceptions that leave a slot.
            Guard::run(e.Accion);
            return true;
        }
    // A name that matches no entry, a group's name included, is ignored in the same way as an
    // unavailable one.
    return false;
}

} // namespace Main

namespace {

// What the start-up asks and shows, through the program's windows.
class TInicio_UiPrograma : public Global::TInicio_Interfaz {
public:
    void Splash_Mostrar() override { Dlg_Splash::Mostrar(); }
    void Splash_Estado(const QString& Estado) override { Dlg_Splash::Estado(Estado); }
    void Splash_Ocultar() override { Dlg_Splash::Ocultar(); }
    bool Confirma(const QString& Mensaje) override { return General::Msg_Confirm(Mensaje); }
    bool Entrada(bool SoloClave, QString& Codigo, QString& Clave) override
    {
        return Dlg_Entrada::Abrir(SoloClave, Codigo, Clave);
    }
    bool ClaveSuperusuarioNueva(QString& Clave) override
    {
        // Uses the password form of Opciones_Clave.cpp without its current-password field. That
        // path refuses a blank password, and Clave is left as it was when the user cancels.
        return Dlg_ClaveNueva::Pide(QStringLiteral("Nueva clave del superusuario"), QStringLiteral("SUPER"), Clave);
    }
    // The start-up passes true, whereas the Últimos cambios entry of the menu passes false.
    void UltimosCambios() override { Dlg_UltimosCambios::Abrir(true); }
};

// The background of the main window: the program's picture on a soft gradient.
class TPanelFondo : public TMyPanel {
public:
    using TMyPanel::TMyPanel;

protected:
    void paintEvent(QPaintEvent* event) override
    {
        // The base class paints first, since the picture has to lie on top of the gradient; the
        // other way round the background would cover it.
        TMyPanel::paintEvent(event);
        QPainter p(this);
        // The picture gets a box of two thirds of the width, at most 720, by a third of the
        // height, at most 280. For a panel of 1024 by 768 that is 682 by 256, drawn at x = (1024 -
        // 682) / 2 = 171 and y = 768 - 256 - 76 = 436, which leaves a tenth of the height free
        // below it.
        const QSize logo(std::min(width() * 2 / 3, 720), std::min(height() / 3, 280));
        // In a very small window the box shrinks to nothing useful, or even to zero, so the
        // picture is left out.
        if (logo.width() > 40 && logo.height() > 20)
            p.drawPixmap((width() - logo.width()) / 2, height() - logo.height() - height() / 10, Shell_Logo(logo));
    }
};

// The title with the running version, which replaces the fixed one set in the constructor.
QString tituloPrograma()
{
    return QStringLiteral("TALVEX v") + Global::VersionATexto(Global::VersionPrograma());
}

} // namespace

namespace {

// The main window's menu as the hook the language load calls back.
class MenuDelMain : public Main::MenuHooks {
public:
    // Keeps a plain pointer to the window and does not own it. The window's destructor must take
    // the hook away before the pointer goes stale.
    explicit MenuDelMain(TMainForm* Form) : FForm(Form) {}
    void Menu_AplicaPermisos() override
    {
        // The call comes from whoever holds the hook and not from the window, so it gets a Guard
        // of its own.
        Guard::run([this] { FForm->Menu_AplicaPermisos(); });
    }

private:
    TMainForm* FForm;
};

} // namespace

// Builds only what needs no data: panel, labels, menu and hook. The company, the user and the
// permissions wait for MainForm_OnShow. The TData is kept by reference and used again in the
// destructor, so it has to outlive the window.
TMainForm::TMainForm(TData& data, QWidget* parent) : QMainWindow(parent), FData(data)
{
    setObjectName(QStringLiteral("MainForm"));
    // Provisional, until MainForm_OnShow puts in the real version.
    setWindowTitle(QStringLiteral("TALVEX v1.0"));
    resize(1024, 768);
    PanelForm = new TPanelFondo(this);
    PanelForm->setObjectName(QStringLiteral("PanelForm"));
    PanelForm->SetGradientType(mpgtHorizontalEndDown);
    PanelForm->SetColor(QColor(250, 250, 252));
    PanelForm->SetColorEnd(QColor(202, 232, 255));
    setCentralWidget(PanelForm);
    auto* layout = new QVBoxLayout(PanelForm);
    layout->setContentsMargins(40, 30, 40, 30);
    // Creates one label of the heading and adds it to the layout, so the order of the calls below
    // is the order down the window. The colours are written as $00BBGGRR. The ones used here are
    // greys with three equal bytes, so the order does not show, but a red would have to be written
    // 0x0000FF.
    const auto etiqueta = [&](const char* nombre, int px, int d, TLabel3dEfecto efecto, unsigned texto, unsigned luz,
                              unsigned sombra) {
        auto* l = new TLabel3D(PanelForm);
        l->setObjectName(QLatin1String(nombre));
        QFont f(QStringLiteral("Liberation Sans"));
        // A size in pixels and not in points, so the text does not grow with the screen's logical
        // resolution.
        f.setPixelSize(px);
        f.setBold(true);
        l->setFont(f);
        l->SetProfundidad(d);
        l->SetEfecto(efecto);
        l->SetColorTexto(Label3D_ColorWin(texto));
        l->SetColorLuz(Label3D_ColorWin(luz));
        l->SetColorSombra(Label3D_ColorWin(sombra));
        l->setAlignment(Qt::AlignCenter);
        layout->addWidget(l);
        return l;
    };
    LabEmpresa = etiqueta("LabEmpresa", 44, 4, l3dRodeado, 0x9A9A9A, 0xF5F5F5, 0x757575);
    // A long company name goes onto a second line instead of widening the
    // window past the screen.
    LabEmpresa->setWordWrap(true);
    LabTit = etiqueta("LabTit", 30, 4, l3dResaltadoProp, 0xE0E0E0, 0xFFFFFF, 0xBCBCBC);
    LabTit->setText(QStringLiteral("Presupuestos y gestión de carpintería"));
    LabUsuario = etiqueta("LabUsuario", 20, 2, l3dRodeado, 0xB4B4B4, 0xEFEFEF, 0x7F7F7F);
    // The stretch takes the height left over, which keeps the labels at the top and the lower part
    // clear for the picture painted by TPanelFondo.
    layout->addStretch(1);
    CreaMenu();
    // Registered last, so that a call through the hook finds the actions and groups already in
    // their maps.
    Main::SetMenuHooks(std::make_shared<MenuDelMain>(this));
}

TMainForm::~TMainForm()
{
    // First of all, because the hook points to this window: a language load after this point would
    // otherwise call a form that is being destroyed.
    Main::SetMenuHooks(nullptr);
    // MainForm_OnDestroy: the tables are closed, the user's settings saved.
    Guard::run([this] { Global::CerrarTablas(FData); });
    Global::DescargarModelosCatalogo();
}

// Works in three passes. The menus come first, so that entries have somewhere to go; then the
// entries; and last the submenus are hung in their parents, because their position is given by an
// entry that exists only after the second pass.
void TMainForm::CreaMenu()
{
    QMenuBar* barra = menuBar();
    barra->setObjectName(QStringLiteral("MainMenu"));
    for (const Main::TMenuGrupo& g : Main::Grupos()) {
        QMenu* padre = g.Padre ? FGrupos.value(QLatin1String(g.Padre)) : nullptr;
        // The parent given here is for ownership: the bar or the parent menu deletes it. It does
        // not make a submenu appear, which is left to the third pass.
        auto* menu = new QMenu(QString::fromUtf8(g.Texto), padre ? static_cast<QWidget*>(padre) : barra);
        menu->setObjectName(QLatin1String(g.Nombre));
        FGrupos.insert(QLatin1String(g.Nombre), menu);
        if (!padre)
            barra->addMenu(menu);
    }
    for (const Main::TMenuEntrada& e : Main::Entradas()) {
        // Each Grupo in the table must be the name of a row in Grupos(), as the pointer is used
        // without a test. A new group therefore needs its row there before entries can refer to
        // it.
        QMenu* menu = FGrupos.value(QLatin1String(e.Grupo));
        if (e.SeparadorAntes)
            menu->addSeparator();
        QAction* a = menu->addAction(QString::fromUtf8(e.Texto));
        const QString nombre = QLatin1String(e.Nombre);
        a->setObjectName(nombre);
        a->setEnabled(e.Accion != nullptr);
        // The name is captured by value because the local is gone when the click comes. Passing
        // this as context ends the connection together with the window.
        connect(a, &QAction::triggered, this, [this, nombre] { MainMenu_OnClick(nombre); });
        FAcciones.insert(nombre, a);
    }
    for (const Main::TMenuGrupo& g : Main::Grupos()) {
        if (!g.Padre)
            continue;
        QMenu* padre = FGrupos.value(QLatin1String(g.Padre));
        QMenu* menu = FGrupos.value(QLatin1String(g.Nombre));
        // Menu_Fic_Materiales names Menu_Fic_Clientes, so it lands between Estructuras and
        // Clientes. With no AntesDe, or a name that matches no action, the submenu goes at the
        // end; Diarios and Ficheros under Listados are placed that way, in table order.
        if (QAction* antes = g.AntesDe ? FAcciones.value(QLatin1String(g.AntesDe)) : nullptr)
            padre->insertMenu(antes, menu);
        else
            padre->addMenu(menu);
    }
}

// Can be called again at any moment, since it recomputes everything from the current user and sets
// both shown and hidden items. It runs at the end of the start-up and again whenever the menu hook
// is called.
void TMainForm::Menu_AplicaPermisos()
{
    const QHash<QString, bool> v =
        Main::Menu_Visibilidad([](int n) { return Global::Permiso(n); }, Global::EsSuperusuario());
    // Painting is held back until all the items are set, so the bar is not redrawn for every
    // change.
    menuBar()->setUpdatesEnabled(false);
    for (auto a = FAcciones.cbegin(); a != FAcciones.cend(); ++a)
        a.value()->setVisible(v.value(a.key()));
    // A menu is hidden through its menuAction, the item that stands in the bar or in the parent.
    // Calling setVisible on the QMenu itself would pop it up as a window.
    for (auto g = FGrupos.cbegin(); g != FGrupos.cend(); ++g)
        g.value()->menuAction()->setVisible(v.value(g.key()));
    menuBar()->setUpdatesEnabled(true);
}

// Reads the configuration at each call, so calling it again is enough to show a changed name.
void TMainForm::Empresa_Muestra()
{
    LabEmpresa->setText(Global::Configuracion_Programa.EmpNombre.trimmed());
}

// The result is dropped: a click that is ignored gives the user no message from here.
void TMainForm::MainMenu_OnClick(const QString& Nombre)
{
    Main::MainMenu_Accion(Nombre, Global::ProgramaIniciado);
}

// Order matters here: the company name, the user and the permissions are read only after
// Global::Inicio has succeeded. When it fails, the window is closed and none of the later steps
// run.
bool TMainForm::MainForm_OnShow(const QStringList& Parametros, const QString& Programa)
{
    // Qt adds the display name to window titles on some platforms; with an empty one the title
    // appears just as it is set.
    QApplication::setApplicationDisplayName(QString());
    setWindowTitle(tituloPrograma());
    // Both labels stay blank until the start-up has finished.
    LabEmpresa->clear();
    LabUsuario->clear();
    // Lives on the stack, so the start-up may use it only during the call.
    TInicio_UiPrograma ui;
    if (!Global::Inicio(FData, ui, Parametros, Programa)) {
        close();
        return false;
    }
    General::Form_ScaleAndPlace(this, 0);
    setWindowTitle(tituloPrograma());
    Empresa_Muestra();
    // The user is named only when the program is set for several users; otherwise the label stays
    // empty.
    LabUsuario->setText(Global::Glo_VariosUsuarios ? QStringLiteral("Usuario: ") + Global::UsuarioActual : QString());
    Menu_AplicaPermisos();
    // The check for a newer version only tells the user, once the window is up.
    QTimer::singleShot(0, this, [] { Guard::run(&Global::BuscarActualizaciones); });
    // Returns before the check for a newer version has begun: a timer of 0 fires only when control
    // is back in the event loop.
    return true;
}

} // namespace talvex
