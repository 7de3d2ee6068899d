/*
 * Describes the master of profile series as data and opens its browse and its record form from
 * that one description. Maestro_Series starts from the basic master for fm_Series and adds
 * captions, controls, the supplier reference, ranges and initial values. Both Abrir functions hand
 * the same object to the common code, so a change made here reaches the list and the form alike.
 */
#include "masters_profiles/Fichero_Series.h"

#include "foundation/enums/Enums_Documents.h"
#include "foundation/enums/Enums_Profiles.h"
#include "masters_common/Fichero.h"
#include "masters_common/Fichero_Edit.h"
#include "masters_common/Maestro.h"

namespace talvex {

const TMaestro& Maestro_Series()
{
    // Built on the first call and kept until the program ends, so the returned reference can be
    // held; later calls return the same object.
    static const TMaestro m = [] {
        TMaestro s = Maestro_Basico(Global::fm_Series);
        s.CaptionFicha = QStringLiteral("Serie");
        // The order is show, modify, add.
        s.CaptionsFicha = {QStringLiteral("Mostrando serie"), QStringLiteral("Modificando serie"),
                           QStringLiteral("Añadiendo serie")};
        s.MensajeDuplicado = QStringLiteral("Ya existe otra serie con este código");
        s.EtiquetaCodigo = "Serie";
        s.PaginaGeneral = QStringLiteral("Datos");
        s.CampoEstado = "ESTADO";
        const auto material = [](Datos::ComboTarget* c) { Datos::DatosPerfil_Material_LlenaCombo(c, false); };
        const auto estado = [](Datos::ComboTarget* c) { Datos::DatosArticulo_Estado_LlenaCombo(c, false); };
        // Campo and Edit in Referencias and Rangos repeat the Campo and Nombre given here. They
        // are plain strings that the compiler does not match, so a renamed control or field must
        // be changed in every list, Iniciales included.
        s.Controles = {
            {.Nombre = "EdMaterial", .Campo = "MATERIAL", .Etiqueta = "Material", .Tipo = mct_Combo,
             .Llena = material},
            {.Nombre = "EdDptMedBar", .Campo = "DPTMEDBAR", .Etiqueta = "Med. barras", .Opciones = mco_Agrupado},
            {.Nombre = "EdDptMedDes", .Campo = "DPTMEDDES", .Etiqueta = "Descabec.", .Opciones = mco_Agrupado},
            {.Nombre = "EdDptMedSie", .Campo = "DPTMEDSIE", .Etiqueta = "Corte", .Opciones = mco_Agrupado},
            {.Nombre = "EdProveedor", .Campo = "PROVEEDOR", .Etiqueta = "Proveedor", .Opciones = mco_Mayusculas},
            {.Nombre = "EdEstado", .Campo = "ESTADO", .Etiqueta = "Estado", .Tipo = mct_Combo, .Llena = estado},
            {.Nombre = "EdNotas", .Campo = "NOTAS", .Pagina = mpg_Notas, .Tipo = mct_Memo},
        };
        // An empty supplier is accepted without a lookup.
        s.Referencias = {{.Campo = "PROVEEDOR", .Edit = "EdProveedor", .Panel = "PanProveedor",
                          .Fichero = Global::fm_Proveedores, .Obligatoria = false, .CerosIzquierda = true}};
        // Checked before the supplier, in this order.
        s.Rangos = {{.Campo = "MATERIAL", .Edit = "EdMaterial", .Min = 1, .Max = 7},
                    {.Campo = "ESTADO", .Edit = "EdEstado", .Min = 1, .Max = 4},
                    {.Campo = "DPTMEDBAR", .Edit = "EdDptMedBar", .Min = 0, .Max = 9999},
                    {.Campo = "DPTMEDDES", .Edit = "EdDptMedDes", .Min = 0, .Max = 9999},
                    {.Campo = "DPTMEDSIE", .Edit = "EdDptMedSie", .Min = 0, .Max = 9999}};
        // With a material out of range and a wrong supplier in the same record, the material is
        // therefore the first to be dealt with.
        s.RangosAntesQueReferencias = true;
        // A new series is not yet available ("Todavía no disponible").
        s.Iniciales = {{"MATERIAL", int(Datos::dpmAluminio)},
                       {"ESTADO", int(Datos::daeTodaViaNoDisponible)},
                       {"PROVEEDOR", QStringLiteral("000000001")}};
        return s;
    }();
    return m;
}

namespace Fichero_Series {
bool Abrir(General::TTableEditMode Modo)
{
    return Fichero::Abrir(Maestro_Series(), Modo);
}
} // namespace Fichero_Series

namespace Fichero_Series_Edit {
bool Abrir(General::TRecordEditMode Modo)
{
    return Fichero_Edit::Abrir(Maestro_Series(), Modo);
}
} // namespace Fichero_Series_Edit

} // namespace talvex
