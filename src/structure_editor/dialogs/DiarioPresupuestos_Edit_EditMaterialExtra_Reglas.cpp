/*
 * Computes what the extra material dialog displays, without touching any widget. Cifras turns an
 * item's stored cost, discounts, units and measure into the figures to show, while Visibles,
 * MaestroDe, Textos and Titulo map a kind, the profit flag or an edit mode to fixed answers.
 * Cifras and Textos take the same profit flag and must get the same value, or a price would appear
 * under a cost label. Nothing is kept between calls.
 */
#include "structure_editor/dialogs/DiarioPresupuestos_Edit_EditMaterialExtra_Reglas.h"

#include "documents/Documento_Materiales.h"
#include "store/Global_Formulas.h"

#include <iterator>

namespace talvex::DiarioPresupuestos_Edit_EditMaterialExtra {

namespace {

const TMaestroTipo kMaestros[] = {
    {Datos::dmetMaterialLibre, "MATELIBR", Global::fm_MaterialesLibres},
    {Datos::dmetPerfil, "PERFILES", Global::fm_Perfiles},
    {Datos::dmetAccesorio, "ACCESORI", Global::fm_Accesorios},
    {Datos::dmetVidrio, "VIDRIOS", Global::fm_Vidrios},
    {Datos::dmetPanel, "PANELES", Global::fm_Paneles},
    {Datos::dmetCajon, "CAJONES", Global::fm_Cajones},
};

} // namespace

TCifras Cifras(const TDatos_MaterialesExtra_Item& Item, bool IncluirBeneficio, double PtjBeneficio)
{
    // CosteTot stays 0 here because it depends on the unit figure and discounts settled below.
    TCifras c{Item.CalcCoste, Item.CalcDto1, Item.CalcDto2, 0};
    if (IncluirBeneficio) {
        // PtjBeneficio is a percentage: a net cost of 80 with 25 gives 80 × 1.25 = 100.
        c.Coste = Global::AplicaDescuentos(Item.CalcCoste, Item.CalcDto1, Item.CalcDto2) * (1 + PtjBeneficio / 100);
        // The discounts are already inside Coste; keeping them would make the total below apply
        // them twice.
        c.Dto1 = c.Dto2 = 0;
    }
    c.CosteTot = Global::AplicaDescuentos(c.Coste, c.Dto1, c.Dto2) * (Item.Unidades * Item.CalcMedida);
    return c;
}

TVisibles Visibles(Datos::TDatosMaterialExtra_Tipo Tipo)
{
    TVisibles v;
    v.Microventilacion = Tipo == Datos::dmetAccesorio;
    v.TipoAcabado = Tipo == Datos::dmetPerfil;
    v.Medida2 = Tipo == Datos::dmetMaterialLibre || Tipo == Datos::dmetVidrio || Tipo == Datos::dmetPanel ||
                Tipo == Datos::dmetCajon;
    return v;
}

const TMaestroTipo* MaestroDe(Datos::TDatosMaterialExtra_Tipo Tipo)
{
    for (const TMaestroTipo& m : kMaestros)
        if (m.Tipo == Tipo)
            return &m;
    // Callers must test for null before using the table or chooser.
    return nullptr;
}

TTextos Textos(bool IncluirBeneficio)
{
    if (IncluirBeneficio)
        return {QStringLiteral("x Importe unitario"), QStringLiteral("Muestra el importe unitario"),
                QStringLiteral("= Importe total"), QStringLiteral("Muestra el importe final")};
    return {QStringLiteral("x Coste unitario"), QStringLiteral("Muestra el coste unitario que tiene en el proveedor"),
            QStringLiteral("= Coste total"), QStringLiteral("Muestra el coste final")};
}

QString Titulo(General::TRecordEditMode Modo)
{
    switch (Modo) {
    case General::rem_Edit: return QStringLiteral("Modificando material extra");
    case General::rem_Add: return QStringLiteral("Añadiendo material extra");
    default: return QStringLiteral("Mostrando material extra");
    }
}

} // namespace talvex::DiarioPresupuestos_Edit_EditMaterialExtra
