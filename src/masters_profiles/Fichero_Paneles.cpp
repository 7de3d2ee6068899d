/*
 * Declares the panels master as data: the record's fields, two lookups, starting values and one
 * set of finish rows with their costs. Maestro_Paneles builds it once, and the browse, the record
 * form and the finish row form are opened with that same object. To change what the forms show,
 * change this declaration; the openers only pass modes along.
 */
#include "masters_profiles/Fichero_Paneles.h"

#include "masters_common/Fichero.h"
#include "masters_common/Fichero_Edit.h"
#include "masters_common/Fichero_Edit_EditAcabado.h"
#include "masters_common/Maestro.h"

namespace talvex {

const TMaestro& Maestro_Paneles()
{
    static const TMaestro m = [] {
        TMaestro p = Maestro_Basico(Global::fm_Paneles);
        p.CaptionFicha = QStringLiteral("Panel");
        p.CaptionsFicha = {QStringLiteral("Mostrando panel"), QStringLiteral("Modificando panel"),
                           QStringLiteral("Añadiendo panel")};
        p.MensajeDuplicado = QStringLiteral("Ya existe otro panel con este código");
        p.EtiquetaCodigo = "Panel";
        p.HintNombre = "Escriba el nombre que quiere darle";
        p.PaginaGeneral = QStringLiteral(" General ");
        // Controls without .Pagina take the structure's default page. The remarks are among them
        // here, while the bars and the boxes put theirs in mpg_Cabecera.
        p.Controles = {
            {.Nombre = "EdProveedor", .Campo = "PROVEEDOR", .Etiqueta = "Proveedor",
             .Hint = "Indique el código del proveedor que lo suministra", .Opciones = mco_Mayusculas},
            {.Nombre = "EdReagrupami", .Campo = "REAGRUPAMI", .Etiqueta = "Reagrupa.",
             .Hint = "Indique el código del reagrupamiento en que está incluido", .Opciones = mco_Mayusculas},
            {.Nombre = "EdEspesor", .Campo = "ESPESOR", .Etiqueta = "Espesor",
             .Hint = "Escriba el espesor (en mm) que tiene el panel"},
            {.Nombre = "EdObservac", .Campo = "OBSERVAC", .Etiqueta = "Observac.",
             .Hint = "Puede poner unas observaciones", .Opciones = mco_Ancho},
            {.Nombre = "EdNotas", .Campo = "NOTAS", .Pagina = mpg_Notas, .Tipo = mct_Memo},
        };
        // Each entry joins a field, its edit and the panel beside it by name; a control renamed in
        // the list above has to be renamed here too.
        p.Referencias = {
            {.Campo = "PROVEEDOR", .Edit = "EdProveedor", .Panel = "PanProveedor", .Fichero = Global::fm_Proveedores,
             .Obligatoria = true, .CerosIzquierda = true},
            {.Campo = "REAGRUPAMI", .Edit = "EdReagrupami", .Panel = "PanReagrupami",
             .Fichero = Global::fm_Reagrupamientos, .Obligatoria = false},
        };
        // Both lookups begin filled: nine zeros for the obligatory supplier and AVAR for the
        // regrouping.
        p.Iniciales = {{"PROVEEDOR", QStringLiteral("000000000")}, {"REAGRUPAMI", QStringLiteral("AVAR")}};

        TMaestro_Filas f;
        // Each entry is a field, a title and a flag that is true on the four costs; ACABADO leaves
        // the flag out and takes its default. The controls below cover the same four costs but not
        // ACABADO, whose hints are set apart in HintAcabado and HintPanAcabado.
        f.Columnas = {{"ACABADO", "Acab"},
                      {"COSTEM2", "Coste M", true},
                      {"COSTEMMIN", "M² min", true},
                      {"COSTEMULX", "MulAn", true},
                      {"COSTEMULY", "MulAl", true}};
        f.Controles = {
            {.Nombre = "EdCosteM2", .Campo = "COSTEM2", .Etiqueta = "Coste m²", .Opciones = mco_Coste},
            {.Nombre = "EdCosteMMin", .Campo = "COSTEMMIN", .Etiqueta = "M² mínimos", .Opciones = mco_Coste},
            {.Nombre = "EdCosteMulX", .Campo = "COSTEMULX", .Etiqueta = "Múltiplos ancho", .Opciones = mco_Coste},
            {.Nombre = "EdCosteMulY", .Campo = "COSTEMULY", .Etiqueta = "Múltiplos alto", .Opciones = mco_Coste},
        };
        f.Panel = "PaginaGeneral_PanelAcabados";
        f.CaptionFicha = QStringLiteral("Acabado de panel");
        f.CaptionsFicha = {QStringLiteral("Mostrando acabado de panel"), QStringLiteral("Modificando acabado de panel"),
                           QStringLiteral("Añadiendo acabado de panel")};
        f.EtiquetaCodigo = "Panel";
        f.HintAcabado = "Escriba el acabado que tiene";
        f.HintPanAcabado = "Muestra el nombre del acabado";
        f.MensajeDuplicado = QStringLiteral("Ya existe otro acabado del panel con este código de acabado");
        // Each of these four is the opposite of its value in the bars' declaration, so a change to
        // the shared row form has to be tried with both masters.
        f.DuplicadoSoloAlAnadir = true;
        f.Derechos = true;
        f.ClaveEnBotones = true;
        f.NotasSinDefectos = false;
        // The list holds a copy, so f must be complete by now.
        p.Filas = {f};
        return p;
    }();
    return m;
}

namespace Fichero_Paneles {
bool Abrir(General::TTableEditMode Modo)
{
    return Fichero::Abrir(Maestro_Paneles(), Modo);
}
} // namespace Fichero_Paneles

namespace Fichero_Paneles_Edit {
bool Abrir(General::TRecordEditMode Modo)
{
    return Fichero_Edit::Abrir(Maestro_Paneles(), Modo);
}
} // namespace Fichero_Paneles_Edit

namespace Fichero_Paneles_Edit_EditAcabado {
// Both modes have the same type, so swapping them in a call would still compile: the row's mode
// goes first, the record form's second.
bool Abrir(General::TRecordEditMode Modo, General::TRecordEditMode ModoFicha)
{
    return Fichero_Edit_EditAcabado::Abrir(Maestro_Paneles(), Modo, ModoFicha);
}
} // namespace Fichero_Paneles_Edit_EditAcabado

} // namespace talvex
