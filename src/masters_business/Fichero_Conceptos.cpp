/*
 * Describes the concept and operator masters as data and opens their browse and record form. Each
 * description starts from Maestro_Basico and overrides the texts, controls, references and ranges
 * that differ. The Abrir functions hand that description to the generic Fichero and Fichero_Edit,
 * so browse and form work from the same object.
 */
#include "masters_business/Fichero_Conceptos.h"

#include "masters_common/Fichero.h"
#include "masters_common/Fichero_Edit.h"
#include "masters_common/Maestro.h"

namespace talvex {

// The lambda runs once, on the first call, and later calls return the same constant object, so a
// reference to it stays good for the rest of the run. What is not assigned here keeps the value
// from Maestro_Basico.
const TMaestro& Maestro_Conceptos()
{
    static const TMaestro m = [] {
        TMaestro c = Maestro_Basico(Global::fm_Conceptos);
        c.CaptionFicha = QStringLiteral("Concepto");
        c.CaptionsFicha = {QStringLiteral("Mostrando concepto"), QStringLiteral("Modificando concepto"),
                           QStringLiteral("Añadiendo concepto")};
        c.MensajeDuplicado = QStringLiteral("Ya existe otro concepto con este código");
        c.EtiquetaCodigo = "Concepto";
        c.HintNombre = "Escriba la descripción del concepto";
        c.EtiquetaNombre = "Desripción";
        c.Controles = {
            {.Nombre = "EdReagrupami", .Campo = "REAGRUPAMI", .Etiqueta = "Reagrupami.",
             .Hint = "Indique el código del reagrupamiento en que está incluido", .Opciones = mco_Mayusculas},
            // Hidden without the right to see costs; the record keeps it.
            {.Nombre = "EdCosteunit", .Campo = "COSTEUNIT", .Etiqueta = "Coste x ud.",
             .Hint = "Indique el coste de una unidad", .Opciones = mco_Coste},
        };
        // Campo and Edit repeat the names given in Controles above and must change along with
        // them. Obligatoria is false because a concept may have no regrouping.
        c.Referencias = {{.Campo = "REAGRUPAMI", .Edit = "EdReagrupami", .Panel = "PanReagrupami",
                          .Fichero = Global::fm_Reagrupamientos, .Obligatoria = false}};
        return c;
    }();
    return m;
}

// Built once like the concepts, but its controls and ranges come from one table, so they cannot
// drift apart.
const TMaestro& Maestro_Operarios()
{
    static const TMaestro m = [] {
        TMaestro o = Maestro_Basico(Global::fm_Operarios);
        o.CaptionFicha = QStringLiteral("Operario");
        o.CaptionsFicha = {QStringLiteral("Mostrando operario"), QStringLiteral("Modificando operario"),
                           QStringLiteral("Añadiendo operario")};
        o.MensajeDuplicado = QStringLiteral("Ya existe otro operario con este código");
        o.EtiquetaCodigo = "Operario";
        o.HintNombre = "Escriba el nombre del operario";
        struct TCoste {
            const char* Nombre;
            const char* Campo;
            const char* Etiqueta;
            const char* Hint;
        };
        // To add a cost, add a row: the loop makes both its edit and its range. The rows hold
        // pointers to string literals, which last for the whole program, so the maestro does not
        // depend on this local array.
        const TCoste costes[] = {
            {"EdManoCEla", "MANOCELA", "Coste elaboración", "Indique el coste de una hora de elaboración"},
            {"EdManoCCol", "MANOCCOL", "Colocación", "Indique el coste de una hora de colocación"},
            {"EdManoCSeI", "MANOCSEI", "Sellado int.", "Indique el coste de un metro de sellado interior"},
            {"EdManoCSeE", "MANOCSEE", "Sellado ext.", "Indique el coste de un metro de sellado exterior"},
            {"EdManoCRec", "MANOCREC", "Recercado", "Indique el coste de un metro de recercado"},
            {"EdManoCOtr", "MANOCOTR", "Otros", "Indique el coste de una hora de otros trabajos"},
        };
        // Costs every user sees; each refused on its own edit.
        for (const TCoste& k : costes) {
            o.Controles.push_back({.Nombre = k.Nombre, .Campo = k.Campo, .Etiqueta = k.Etiqueta, .Hint = k.Hint,
                                   .Grupo = "Costes de mano de obra"});
            // Edit takes the control's own name, which puts a refusal on that edit. The limits are
            // 0 and 999.999, so -1 and 1000 both fall outside.
            o.Rangos.push_back({.Campo = k.Campo, .Edit = k.Nombre, .Min = 0, .Max = 999.999});
        }
        return o;
    }();
    return m;
}

namespace Fichero_Conceptos {
bool Abrir(General::TTableEditMode Modo)
{
    return Fichero::Abrir(Maestro_Conceptos(), Modo);
}
} // namespace Fichero_Conceptos

namespace Fichero_Conceptos_Edit {
// Takes a record mode (show, modify or add), where the browse takes a table mode.
bool Abrir(General::TRecordEditMode Modo)
{
    return Fichero_Edit::Abrir(Maestro_Conceptos(), Modo);
}
} // namespace Fichero_Conceptos_Edit

namespace Fichero_Operarios {
bool Abrir(General::TTableEditMode Modo)
{
    return Fichero::Abrir(Maestro_Operarios(), Modo);
}
} // namespace Fichero_Operarios

namespace Fichero_Operarios_Edit {
bool Abrir(General::TRecordEditMode Modo)
{
    return Fichero_Edit::Abrir(Maestro_Operarios(), Modo);
}
} // namespace Fichero_Operarios_Edit

} // namespace talvex
