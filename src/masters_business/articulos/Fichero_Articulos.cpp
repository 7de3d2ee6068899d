/*
 * Builds the declarations that articles with one cost row per finish have in common: the finish
 * rows, and the controls and lookups of supplier and regrouping. Each function returns a fresh
 * value and keeps no state, so a master can add to its copy without touching another's. Controls
 * and lookups are tied only by the edit's name, so the two lists have to be changed together.
 */
#include "masters_business/articulos/Fichero_Articulos.h"

#include "masters_common/Maestro_Reglas.h"
#include "platform/db/DataSet.h"
#include "platform/db/Field.h"

namespace talvex::Articulos {

TMaestro_Filas FilasArticulo(const TFilasArticulo& a)
{
    // The word arrives as UTF-8 bytes and is joined to the form's texts: with "accesorio" the
    // captions read "Mostrando accesorio" style phrases, such as "Mostrando acabado de accesorio".
    const QString palabra = QString::fromUtf8(a.Palabra);
    TMaestro_Filas f;
    f.Columnas = {{"ACABADO", "Acab"}, {"COSTE", a.TituloCoste, true}, {"HAYDTOStr", "D", true}};
    f.Controles = {
        {.Nombre = "EdCoste", .Campo = "COSTE", .Etiqueta = "Coste", .Hint = "Escriba el coste que tiene en este acabado",
         .Opciones = mco_Coste},
        {.Nombre = "EdHayDto", .Campo = "HAYDTO", .Etiqueta = "Descuento",
         .Hint = "Marque si se le aplican los descuentos del proveedor", .Tipo = mct_Check, .Opciones = mco_Coste},
    };
    f.Panel = "PaginaGeneral_PanelAcabados";
    f.CaptionFicha = QStringLiteral("Acabado de ") + palabra;
    f.CaptionsFicha = {QStringLiteral("Mostrando acabado de ") + palabra,
                       QStringLiteral("Modificando acabado de ") + palabra,
                       QStringLiteral("Añadiendo acabado de ") + palabra};
    f.EtiquetaCodigo = a.EtiquetaCodigo;
    f.HintAcabado = "Escriba el acabado que tiene";
    f.HintPanAcabado = "Muestra el nombre del acabado";
    f.MensajeDuplicado =
        QStringLiteral("Ya existe otro acabado del ") + palabra + QStringLiteral(" con este código de acabado");
    f.DuplicadoSoloAlAnadir = true;
    f.PermisosFila = a.Permisos;
    f.TextoPropuesta = a.TextoPropuesta;
    f.InicialesPropuesta = {{"HAYDTO", true}};
    // HAYDTOStr, the "D" column above, takes its text from the HAYDTO mark here; without this step
    // the column would have nothing to show.
    f.OnCalcFields = [](db::TDataSet* d) {
        d->FieldByName(QStringLiteral("HAYDTOStr"))
            ->SetAsString(Maestro_HayDtoStr(d->FieldByName(QStringLiteral("HAYDTO"))->AsBoolean()));
    };
    return f;
}

std::vector<TMaestro_Control> ControlesCompra(TMaestro_Pagina Pagina, const char* Grupo, int Columna)
{
    // Only the supplier takes Columna; the regrouping names the same group and gives no column of
    // its own.
    return {
        {.Nombre = "EdProveedor", .Campo = "PROVEEDOR", .Etiqueta = "Proveedor",
         .Hint = "Indique el código del proveedor que lo suministra", .Pagina = Pagina, .Opciones = mco_Mayusculas,
         .Grupo = Grupo, .Columna = Columna},
        {.Nombre = "EdReagrupami", .Campo = "REAGRUPAMI", .Etiqueta = "Reagrupa.",
         .Hint = "Indique el código del reagrupamiento en que está incluido", .Pagina = Pagina,
         .Opciones = mco_Mayusculas, .Grupo = Grupo},
    };
}

std::vector<TMaestro_Referencia> ReferenciasCompra()
{
    // Edit has to match a Nombre in ControlesCompra, letter by letter; the compiler does not check
    // these strings.
    return {
        {.Campo = "PROVEEDOR", .Edit = "EdProveedor", .Panel = "PanProveedor", .Fichero = Global::fm_Proveedores,
         .Obligatoria = true, .CerosIzquierda = true},
        {.Campo = "REAGRUPAMI", .Edit = "EdReagrupami", .Panel = "PanReagrupami",
         .Fichero = Global::fm_Reagrupamientos, .Obligatoria = false},
    };
}

} // namespace talvex::Articulos
