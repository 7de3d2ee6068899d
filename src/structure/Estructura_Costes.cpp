// The costing of a calculated structure: every cut-list line gets the
// supplier cost of its article, glass and panel pieces their cost from area,
// edges, surcharges and glazing bars, and the structure its eight totals net
// of the supplier's two discounts. Nothing is rounded.
#include "structure/Estructura.h"

#include "catalogue/costes/Datos_Estructura_CalcCosteArticulo.h"
#include "foundation/tablas/GeneralApollo.h"
#include "foundation/general/General_Abort.h"
#include "foundation/general/General_Arrays.h"
#include "foundation/general/General_Text.h"
#include "store/Global_Formulas.h"

namespace talvex {

using namespace Datos;
using namespace Datos_Estructura_CalcCosteArticulo;

namespace {

// The kit code that also stands for the folding-sash fittings.
const QString kCostesKitAcordeon = QStringLiteral("KITVARIAB.ACO");

const QString kCostesTextoKit =
    QStringLiteral("En alguna ventana el programa ha tenido que añadir herrajes de precio variable, cuyo coste "
                   "tiene que presupuestar KORVA. Tengalo en cuenta para añadirlo manualmente.");
// Reported only when a folding sash is in use and no accessory line carries kCostesKitAcordeon;
// with such a line present, kCostesTextoKit is reported instead.
const QString kCostesTextoAcordeon =
    QStringLiteral("Hay alguna ventana que es de acordeón. En ellas el herraje y el perfíl guia a colocar no se "
                   "incluyen por tener un precio variable. Acuerdese de añadir dicho sobrecoste.");

// Fittings whose price varies and is not held in the masters.
bool costesEsKit(const QString& Codigo)
{
    // The match is case-sensitive. kCostesKitAcordeon begins with KITVARIAB, so it passes here
    // too.
    return Codigo == QLatin1String("KIT-VARIABLE") || Codigo.startsWith(QLatin1String("KITVARIAB"));
}

// The cost of one glass or panel piece from the figures of its line.
double costesPiezaPanel(const TEstructuraDesPanel& l)
{
    // The sum is later multiplied by M2, so RE times Kg enters as an amount per square metre, on
    // the same footing as ProvCoste_M2.
    const double base = l.Presup_Panel_ProvCoste_M2 + l.Presup_Panel_ProvCoste_RE * l.Presup_Panel_Kg;
    // Both percentages are taken on base, not one on top of the other, and the V figures are plain
    // amounts per square metre. With base 20, R1P 10, R1V 1, R2P 5 and R2V 0.5 the rate is 20 + 2
    // + 1 + 1 + 0.5 = 24.5.
    const double porM2 = base + base * l.Presup_Panel_ProvCoste_M2_R1P / 100 + l.Presup_Panel_ProvCoste_M2_R1V +
                         base * l.Presup_Panel_ProvCoste_M2_R2P / 100 + l.Presup_Panel_ProvCoste_M2_R2V;
    const double metrosCanto = 2 * l.Presup_Panel_MH + 2 * l.Presup_Panel_MV;
    const double porMetroCanto = l.Presup_Panel_ProvCoste_MC +
                                 l.Presup_Panel_ProvCoste_MC * l.Presup_Panel_ProvCoste_MC_RP / 100 +
                                 l.Presup_Panel_ProvCoste_MC_RV + l.Presup_Panel_ProvCoste_MI +
                                 l.Presup_Panel_ProvCoste_MI * l.Presup_Panel_ProvCoste_MI_RP / 100 +
                                 l.Presup_Panel_ProvCoste_MI_RV;
    // With 0.96 m2 at 24.5, 4 metres of edge at 2 and no bars, the piece costs 23.52 + 8 = 31.52.
    // The supplier's discounts are not in this figure; costesNeto applies them later.
    return l.Presup_Panel_M2 * porM2 + metrosCanto * porMetroCanto +
           l.Presup_Barro_Metros * l.Presup_Barro_ProvCoste_M + l.BarroCruces * l.Presup_Barro_ProvCoste_C;
}

// Leaves Presup_ProvCoste alone: the piece cost can be worked out only once the bar figures are in
// the line as well.
void costesPanelVidrio(TEstructuraDesPanel& l, const TCosteVidrio& v)
{
    l.Presup_Panel_M2 = v.Medidas.M2;
    l.Presup_Panel_MH = v.Medidas.MH;
    l.Presup_Panel_MV = v.Medidas.MV;
    l.Presup_Panel_Kg = v.Kg;
    l.Presup_Panel_ProvCoste_RE = v.CosteRE;
    l.Presup_Panel_ProvCoste_M2 = v.CosteM2;
    l.Presup_Panel_ProvCoste_M2_R1P = v.R1P;
    l.Presup_Panel_ProvCoste_M2_R1V = v.R1V;
    l.Presup_Panel_ProvCoste_M2_R2P = v.R2P;
    l.Presup_Panel_ProvCoste_M2_R2V = v.R2V;
    l.Presup_Panel_ProvCoste_MC = v.MC;
    l.Presup_Panel_ProvCoste_MC_RP = v.MC_RP;
    l.Presup_Panel_ProvCoste_MC_RV = v.MC_RV;
    l.Presup_Panel_ProvCoste_MI = v.MI;
    l.Presup_Panel_ProvCoste_MI_RP = v.MI_RP;
    l.Presup_Panel_ProvCoste_MI_RV = v.MI_RV;
    l.Presup_Reagrupa = v.Reagrupa;
    l.Presup_Proveedor = v.Proveedor;
    l.Presup_ProvDto1 = v.Dto1;
    l.Presup_ProvDto2 = v.Dto2;
}

// Serves profile and accessory lines, the two kinds that have finish fields under these names. The
// cost is stored before discounts, with the discounts beside it.
template <class Linea> void costesArticulo(Linea& l, const TCosteArticulo& r)
{
    l.Presup_Acabado = r.Acabado;
    l.Presup_Subacabado = r.Subacabado;
    l.Presup_Reagrupa = r.Reagrupa;
    l.Presup_Proveedor = r.Proveedor;
    l.Presup_ProvCoste = r.Coste;
    l.Presup_ProvDto1 = r.Dto1;
    l.Presup_ProvDto2 = r.Dto2;
}

// The net cost of one costing unit, which depends on the line: a metre of profile, one accessory
// unit, one glass or panel piece, a square metre of box. The caller multiplies by the matching
// amount.
template <class Linea> double costesNeto(const Linea& l)
{
    return Global::AplicaDescuentos(l.Presup_ProvCoste, l.Presup_ProvDto1, l.Presup_ProvDto2);
}

} // namespace

// Works in two passes: first every cut-list line receives its supplier figures, then the totals
// are summed from the stored lines. Fittings of variable price are reported in ListaErrores and do
// not stop the costing.
void TEstructura::CalcularPresupuesto(const TEstructuraAcabadosDef& AcabadosDef,
                                      const TDatos_CondicionesProveedores* CondicionesProveedores,
                                      QStringList& ListaErrores, TListasCoste& Listas,
                                      TCalcCosteArticulo_Cache* Cache)
{
    bool hayPlegable = false;
    for (int e = 0; e < FElementos.Count() && !hayPlegable; ++e)
        hayPlegable = FElementos.EnUso(e) && FElementos.Items(e)->Tipo == deetHojaPlegable;
    // Runs before the CalcOk test, so it takes effect even when there is nothing to cost. The
    // totals below grow with += and must start from 0.
    ClearCalcsPresup();
    if (!FCalc.CalcOk)
        return;
    const GeneralApollo::TCursorEspera cursor;
    TCalcCosteArticulo_Cache propia;
    // Without a cache from the caller, one local to this call is shared by all the lines and then
    // discarded.
    TCalcCosteArticulo_Cache* cache = Cache ? Cache : &propia;
    const TDatos_CondicionesProveedores* cond = CondicionesProveedores;

    for (int i = 0; i < FDesPerfiles.Count(); ++i) {
        TEstructuraDesPerfil& l = *FDesPerfiles.Items(i);
        TCosteArticulo r;
        CalcCostePerfil(l.Codigo, l.TipoAcabado, AcabadosDef, cond, r, Listas, cache);
        costesArticulo(l, r);
    }

    bool kitAcordeon = false;
    for (int i = 0; i < FDesAccesorios.Count(); ++i) {
        TEstructuraDesAccesorio& l = *FDesAccesorios.Items(i);
        TCosteArticulo r;
        TDatosAccesorio_Unidad unidad = dauMetros;
        CalcCosteAccesorio(l.Codigo, AcabadosDef, cond, r, unidad, Listas, cache);
        costesArticulo(l, r);
        if (l.Codigo == kCostesKitAcordeon)
            kitAcordeon = true;
        if (costesEsKit(l.Codigo))
            General::StrArray_AddIfNew(ListaErrores, kCostesTextoKit);
    }

    for (int i = 0; i < FDesPaneles.Count(); ++i) {
        TEstructuraDesPanel& l = *FDesPaneles.Items(i);
        // The figures are built in a copy and the line is replaced only once they are complete, so
        // an exception halfway leaves this line as it was.
        TEstructuraDesPanel precio = l;
        // The zeroes must be in place because costesPiezaPanel reads every figure, including those
        // that the branch taken below does not fill.
        precio.ClearPresup();
        const double ancho = l.PanelAncho / 1000.0;
        const double alto = l.PanelAlto / 1000.0;
        if (l.DesPanelTipo == dedp_Vidrio) {
            TCosteVidrio v;
            CalcCosteVidrio(l.PanelCodigo, FVidrioCantos, FVidrioIntercalario, ancho, alto, cond, v, Listas, cache);
            costesPanelVidrio(precio, v);
            if (!l.BarroCodigo.isEmpty()) {
                TCosteArticulo b;
                double metros = 0, costeCruce = 0;
                CalcCosteBarrotillo(l.BarroCodigo, AcabadosDef, l.BarroMilim / 1000.0, metros, costeCruce, b, Listas,
                                    cache);
                // Glass and bars share one Presup_ProvCoste and one pair of discounts, those of
                // the glass, so both must come from one supplier.
                General::AbortMsgIf(General::Str_Trim(b.Proveedor) != General::Str_Trim(v.Proveedor),
                                    QStringLiteral("No coincide el proveedor ") + v.Proveedor +
                                        QStringLiteral(" del vidrio ") + l.PanelCodigo +
                                        QStringLiteral(",\r\ncon el proveedor ") + b.Proveedor +
                                        QStringLiteral(" del barrotillo ") + l.BarroCodigo);
                precio.Presup_Barro_Acabado = b.Acabado;
                precio.Presup_Barro_Subacabado = b.Subacabado;
                precio.Presup_Barro_Metros = metros;
                precio.Presup_Barro_ProvCoste_M = b.Coste;
                precio.Presup_Barro_ProvCoste_C = costeCruce;
            }
        } else if (l.DesPanelTipo == dedp_Panel) {
            TMedidasCoste m;
            TCosteArticulo r;
            CalcCostePanel(l.PanelCodigo, AcabadosDef, cond, ancho, alto, m, r, Listas, cache);
            precio.Presup_Panel_MH = m.MH;
            precio.Presup_Panel_MV = m.MV;
            precio.Presup_Panel_M2 = m.M2;
            // The weight, surcharge, edge and bar costs stay 0 for a panel, so 2 m2 at 30 give a
            // piece cost of 60.
            precio.Presup_Panel_ProvCoste_M2 = r.Coste;
            precio.Presup_Panel_Acabado = r.Acabado;
            precio.Presup_Panel_Subacabado = r.Subacabado;
            precio.Presup_Reagrupa = r.Reagrupa;
            precio.Presup_Proveedor = r.Proveedor;
            precio.Presup_ProvDto1 = r.Dto1;
            precio.Presup_ProvDto2 = r.Dto2;
        }
        precio.Presup_ProvCoste = costesPiezaPanel(precio);
        l = precio;
    }

    for (int i = 0; i < FDesCajones.Count(); ++i) {
        TEstructuraDesCajon& l = *FDesCajones.Items(i);
        TMedidasCoste m;
        TCosteArticulo r;
        // The cost is measured on the hole, HueAncho by HueAlto, not on Ancho and Alto. r.Coste is
        // per square metre, and m.M2 is kept for the total.
        CalcCosteCajon(l.Codigo, cond, l.HueAncho / 1000.0, l.HueAlto / 1000.0, m, r, Listas, cache);
        l.Presup_M2 = m.M2;
        l.Presup_Reagrupa = r.Reagrupa;
        l.Presup_Proveedor = r.Proveedor;
        l.Presup_ProvCoste = r.Coste;
        l.Presup_ProvDto1 = r.Dto1;
        l.Presup_ProvDto2 = r.Dto2;
    }

    TEstructuraCalculados& t = FCalc;
    // Medida is in millimetres: 4 pieces of 2500 at a net 3 per metre add 2.5 * 4 * 3 = 30.
    for (const TEstructuraDesPerfil& l : FDesPerfiles.Lista())
        (l.EsPrecerco ? t.PresupCostePrP : t.PresupCostePer) += costesNeto(l) * (l.Medida / 1000.0 * l.Cantidad);
    // EsPrecerco is tested first, so a line with both flags counts only in the precerco total.
    for (const TEstructuraDesAccesorio& l : FDesAccesorios.Lista())
        (l.EsPrecerco ? t.PresupCostePrA : l.EsMicroventilacion ? t.PresupCosteMic : t.PresupCosteAcc) +=
            costesNeto(l) * l.Unidades;
    for (const TEstructuraDesPanel& l : FDesPaneles.Lista())
        (l.DesPanelTipo == dedp_Vidrio ? t.PresupCosteVid : t.PresupCostePan) += costesNeto(l) * l.Cantidad;
    // The area is that of one box: 2 boxes of 0.5 m2 at a net 80 add 80.
    for (const TEstructuraDesCajon& l : FDesCajones.Lista())
        t.PresupCosteCaj += costesNeto(l) * (l.Cantidad * l.Presup_M2);

    if (hayPlegable && !kitAcordeon)
        General::StrArray_AddIfNew(ListaErrores, kCostesTextoAcordeon);
    // Reached only when every line has been costed and summed; an early exit never sets these
    // flags.
    t.CalcPresupOk = true;
    FDesPerfiles.SetPresupOk(true);
    FDesAccesorios.SetPresupOk(true);
    FDesPaneles.SetPresupOk(true);
    FDesCajones.SetPresupOk(true);
}

} // namespace talvex
