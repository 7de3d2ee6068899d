/*
 * Describes the shutter boxes as a single TMaestro and opens the shared browse and record form
 * with it. Unlike the bars and the panels it declares no finish rows: the costs are fields of the
 * record itself, so two openers are enough. Lookups, the height range and the starting values hang
 * on field and control names that must agree between the lists.
 */
#include "masters_profiles/Fichero_Cajones.h"

#include "masters_common/Fichero.h"
#include "masters_common/Fichero_Edit.h"
#include "masters_common/Maestro.h"

namespace talvex {

const TMaestro& Maestro_Cajones()
{
    // Built on the first call and reused by both openers, so a change in the lambda is seen by the
    // browse and the record form alike.
    static const TMaestro m = [] {
        TMaestro c = Maestro_Basico(Global::fm_Cajones);
        c.CaptionFicha = QStringLiteral("Cajón de persiana");
        c.CaptionsFicha = {QStringLiteral("Mostrando cajón"), QStringLiteral("Modificando cajón"),
                           QStringLiteral("Añadiendo cajón")};
        c.MensajeDuplicado = QStringLiteral("Ya existe otro cajón con este código");
        c.EtiquetaCodigo = "Cajón";
        c.HintNombre = "Escriba el nombre que quiere darle";
        // Options are joined with |: the four EdCoste controls have mco_Coste besides
        // mco_Mayusculas, while EdAlto and EdDistHueX, which are measures, do not. A new cost
        // field needs mco_Coste to be treated like the others.
        c.Controles = {
            {.Nombre = "EdObservac", .Campo = "OBSERVAC", .Etiqueta = "Observaciones",
             .Hint = "Puede poner unas observaciones", .Pagina = mpg_Cabecera, .Opciones = mco_Ancho},
            {.Nombre = "EdProveedor", .Campo = "PROVEEDOR", .Etiqueta = "Proveedor",
             .Hint = "Indique el código del proveedor que lo suministra", .Opciones = mco_Mayusculas},
            {.Nombre = "EdReagrupami", .Campo = "REAGRUPAMI", .Etiqueta = "Reagrupa.",
             .Hint = "Indique el código del reagrupamiento en que está incluido", .Opciones = mco_Mayusculas},
            {.Nombre = "EdAlto", .Campo = "ALTO", .Etiqueta = "Alto",
             .Hint = "Debe escribir la medida de alto del cajón (en milimetros)", .Opciones = mco_Mayusculas},
            {.Nombre = "EdCosteM2", .Campo = "COSTEM2", .Etiqueta = "Coste m²",
             .Hint = "Puede indicar el coste que nos cobran por el metro cuadrado del hueco en que se incluye el "
                     "cajón",
             .Opciones = mco_Mayusculas | mco_Coste},
            {.Nombre = "EdCosteMMin", .Campo = "COSTEMMIN", .Etiqueta = "M² mínimos",
             .Hint = "Indique si hay que pedir un mínimo de metros cuadrados", .Opciones = mco_Mayusculas | mco_Coste},
            {.Nombre = "EdCosteMulX", .Campo = "COSTEMULX", .Etiqueta = "Múltiplos ancho",
             .Hint = "Indique si los costes por m2, tienen una tabla de saltos en el ancho",
             .Opciones = mco_Mayusculas | mco_Coste},
            {.Nombre = "EdCosteMulY", .Campo = "COSTEMULY", .Etiqueta = "Múltiplos alto",
             .Hint = "Indique si los costes por m2, tienen una tabla de saltos en el alto",
             .Opciones = mco_Mayusculas | mco_Coste},
            {.Nombre = "EdDistHueX", .Campo = "DISTHUEX", .Etiqueta = "Inc.hueco",
             .Hint = "Puede indicar una medida que se añade a lo ancho al cajón acada lado (en milímetros)",
             .Opciones = mco_Mayusculas},
            {.Nombre = "EdNotas", .Campo = "NOTAS", .Pagina = mpg_Notas, .Tipo = mct_Memo},
        };
        // The edits named here must exist in Controles. CerosIzquierda is set only for the
        // supplier, whose starting code is all digits; a regrouping code such as ACAJ is letters.
        c.Referencias = {
            {.Campo = "PROVEEDOR", .Edit = "EdProveedor", .Panel = "PanProveedor", .Fichero = Global::fm_Proveedores,
             .Obligatoria = true, .CerosIzquierda = true},
            {.Campo = "REAGRUPAMI", .Edit = "EdReagrupami", .Panel = "PanReagrupami",
             .Fichero = Global::fm_Reagrupamientos, .Obligatoria = false},
        };
        // In the millimetres of the control's hint: 250 is inside the range, -1 and 10000 are
        // outside.
        c.Rangos = {{.Campo = "ALTO", .Edit = "EdAlto", .Min = 0, .Max = 9999}};
        // The supplier is obligatory, so it starts with a full code of zeros. The regrouping is
        // optional yet starts as ACAJ, a value that differs by master: the panels use AVAR.
        c.Iniciales = {{"PROVEEDOR", QStringLiteral("000000000")}, {"REAGRUPAMI", QStringLiteral("ACAJ")}};
        return c;
    }();
    return m;
}

namespace Fichero_Cajones {
bool Abrir(General::TTableEditMode Modo)
{
    return Fichero::Abrir(Maestro_Cajones(), Modo);
}
} // namespace Fichero_Cajones

namespace Fichero_Cajones_Edit {
bool Abrir(General::TRecordEditMode Modo)
{
    return Fichero_Edit::Abrir(Maestro_Cajones(), Modo);
}
} // namespace Fichero_Cajones_Edit

} // namespace talvex
