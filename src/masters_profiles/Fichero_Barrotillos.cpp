/*
 * Describes the glazing bars as data: one TMaestro with the record's fields, lookups and starting
 * values, and inside it a TMaestro_Filas for the finish rows. The browse, the record form and the
 * row form are shared code that receives this same object, so the openers hold no logic of their
 * own. The lists refer to each other by field and control names held as text, which the compiler
 * does not check.
 */
#include "masters_profiles/Fichero_Barrotillos.h"

#include "masters_common/Fichero.h"
#include "masters_common/Fichero_Edit.h"
#include "masters_common/Fichero_Edit_EditAcabado.h"
#include "masters_common/Maestro.h"

namespace talvex {

const TMaestro& Maestro_Barrotillos()
{
    static const TMaestro m = [] {
        // What is not set below, such as Columnas, keeps the value Maestro_Basico gave it.
        TMaestro b = Maestro_Basico(Global::fm_Barrotillos);
        b.CaptionFicha = QStringLiteral("Barrotillo");
        b.CaptionsFicha = {QStringLiteral("Mostrando barrotillo"), QStringLiteral("Modificando barrotillo"),
                           QStringLiteral("Añadiendo barrotillo")};
        b.MensajeDuplicado = QStringLiteral("Ya existe otro barrotillo con este código");
        b.EtiquetaCodigo = "Barrotillo";
        b.HintNombre = "Escriba el nombre que quiere darle";
        b.Controles = {
            {.Nombre = "EdObservac", .Campo = "OBSERVAC", .Etiqueta = "Observaciones",
             .Hint = "Puede poner unas observaciones", .Pagina = mpg_Cabecera, .Opciones = mco_Ancho},
            {.Nombre = "EdProveedor", .Campo = "PROVEEDOR", .Etiqueta = "Proveedor",
             .Hint = "Indique el código del proveedor que lo suministra", .Opciones = mco_Mayusculas},
            // Not shown nor changed by these forms: the record keeps what it holds.
            {.Nombre = "EdReagrupami", .Campo = "REAGRUPAMI", .Etiqueta = "Reagrupa.",
             .Opciones = mco_Mayusculas | mco_Oculto},
            {.Nombre = "EdNotas", .Campo = "NOTAS", .Pagina = mpg_Notas, .Tipo = mct_Memo},
        };
        // Edit must spell the Nombre of a control in the list above, and Campo its field.
        // EdReagrupami is hidden but still has its entry; only PROVEEDOR is obligatory.
        b.Referencias = {
            {.Campo = "PROVEEDOR", .Edit = "EdProveedor", .Panel = "PanProveedor", .Fichero = Global::fm_Proveedores,
             .Obligatoria = true, .CerosIzquierda = true},
            {.Campo = "REAGRUPAMI", .Edit = "EdReagrupami", .Panel = "PanReagrupami",
             .Fichero = Global::fm_Reagrupamientos, .Obligatoria = false},
        };
        // The obligatory supplier starts as nine zeros instead of blank; the regrouping gets no
        // starting value here.
        b.Iniciales = {{"PROVEEDOR", QStringLiteral("000000000")}};

        TMaestro_Filas f;
        // The third value is true on the four cost columns, the same fields that carry mco_Coste
        // in the controls below; a new cost needs both marks to match them.
        f.Columnas = {{"ACABADO", "Acab"},
                      {"COSTEML", "€/ml", true},
                      {"COSTECRUZ", "€/cruz", true},
                      {"COSTEMLMIN", "MlMin", true},
                      {"COSTEMLMUL", "MlMul", true}};
        f.Controles = {
            {.Nombre = "EdCosteMl", .Campo = "COSTEML", .Etiqueta = "Coste ml.",
             .Hint = "Escriba el coste que tiene por metro lineal", .Opciones = mco_Coste},
            {.Nombre = "EdCosteCruz", .Campo = "COSTECRUZ", .Etiqueta = "Coste cruz",
             .Hint = "Escriba el coste que tiene cada cruzeta (en caso de que se cobren aparte)",
             .Opciones = mco_Coste},
            {.Nombre = "EdCosteMlMin", .Campo = "COSTEMLMIN", .Etiqueta = "Ml. mínimos",
             .Hint = "Indique cuantos son los metros lineales que nos cobran como mínimo", .Opciones = mco_Coste},
            {.Nombre = "EdCosteMlMul", .Campo = "COSTEMLMUL", .Etiqueta = "Ml. multiplos",
             .Hint = "Indique que multiplos se aplican en el coste por metro lineal", .Opciones = mco_Coste},
        };
        f.Panel = "Grid_Panel";
        f.CaptionFicha = QStringLiteral("Acabado de barrotillo");
        f.CaptionsFicha = {QStringLiteral("Mostrando acabado de barrotillo"),
                           QStringLiteral("Modificando acabado de barrotillo"),
                           QStringLiteral("Añadiendo acabado de barrotillo")};
        f.EtiquetaCodigo = "Código";
        f.MensajeDuplicado = QStringLiteral("Ya existe otro acabado del barrotillo con este código de acabado");
        // These four switches hold differences between masters that share the row form: the
        // panels' declaration sets each of them the other way round.
        f.DuplicadoSoloAlAnadir = false;
        f.Derechos = false;
        f.ClaveEnBotones = false;
        f.NotasSinDefectos = true;
        // The list takes a copy of f, so anything set on f after this line would not reach the
        // master.
        b.Filas = {f};
        return b;
    }();
    return m;
}

namespace Fichero_Barrotillos {
bool Abrir(General::TTableEditMode Modo)
{
    return Fichero::Abrir(Maestro_Barrotillos(), Modo);
}
} // namespace Fichero_Barrotillos

namespace Fichero_Barrotillos_Edit {
bool Abrir(General::TRecordEditMode Modo)
{
    return Fichero_Edit::Abrir(Maestro_Barrotillos(), Modo);
}
} // namespace Fichero_Barrotillos_Edit

namespace Fichero_Barrotillos_Edit_EditAcabado {
// A caller giving only Modo gets the header's default, rem_Edit, for ModoFicha; one whose record
// form is in another mode must pass that mode.
bool Abrir(General::TRecordEditMode Modo, General::TRecordEditMode ModoFicha)
{
    return Fichero_Edit_EditAcabado::Abrir(Maestro_Barrotillos(), Modo, ModoFicha);
}
} // namespace Fichero_Barrotillos_Edit_EditAcabado

} // namespace talvex
