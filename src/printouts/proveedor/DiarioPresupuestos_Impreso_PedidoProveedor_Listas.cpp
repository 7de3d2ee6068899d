/*
 * Turns one document into the merged material lists from which its supplier orders are printed.
 * CalculaListas drives a TCalculo: the stored bars, then the materials of each document line, then
 * the offer packs, with items of equal key merged as they are added. Only when the lists are
 * complete are the profiles rounded to whole bars and the amounts worked out, since both depend on
 * the merged quantities. Depending on the waste mode, profiles come either from the stored
 * optimisation or from the lines, never from both. ProveedoresDelDocumento walks the same lines
 * apart, just to gather supplier codes.
 */
#include "printouts/proveedor/DiarioPresupuestos_Impreso_PedidoProveedor_Listas.h"

#include "printouts/internal/DiarioPresupuestos_Impreso_Interno.h"
#include "printouts/internal/DiarioPresupuestos_Impreso_Materiales.h"

#include "catalogue/costes/Datos_CondicionesProveedores.h"
#include "catalogue/perfiles/Global_Perfiles.h"
#include "documents/Datos_Optimizacion.h"
#include "documents/Documento_Materiales.h"
#include "documents/Documento_Ofertas.h"
#include "foundation/tablas/GeneralTable.h"
#include "foundation/general/General_Arrays.h"
#include "foundation/general/General_NumberText.h"
#include "foundation/general/General_Numbers.h"
#include "foundation/general/General_Text.h"
#include "platform/db/ApolloTable.h"
#include "platform/db/Field.h"
#include "store/Global_Carpetas.h"
#include "store/Global_Formulas.h"
#include "store/Global_Lookups.h"
#include "structure/Estructura.h"

#include <cmath>
#include <tuple>

namespace talvex {

namespace {

// The key fields of each kind of item: two items merge when these are equal.
auto clave(const TDiarioPresupuestos_Impreso_PedidoProveedor_ItemPerfil& i)
{
    // Medida keeps bars of different lengths apart. Profiles taken from the document's lines do
    // not set it, so their pieces merge whatever their cut length.
    return std::tie(i.Proveedor, i.Codigo, i.Acabado, i.Subacabado, i.Medida, i.Coste, i.Dto1, i.Dto2);
}
auto clave(const TDiarioPresupuestos_Impreso_PedidoProveedor_ItemAccesorio& i)
{
    // Has neither measures nor line: the same accessory from the whole document ends in one row.
    return std::tie(i.Proveedor, i.Codigo, i.Acabado, i.Subacabado, i.Coste, i.Dto1, i.Dto2);
}
auto clave(const TDiarioPresupuestos_Impreso_PedidoProveedor_ItemPanel& i)
{
    // Linea is part of the key, so equal panels of two document lines stay separate rows. Metros2
    // is not, and a merged item keeps the value of the first.
    return std::tie(i.Proveedor, i.Codigo, i.Acabado, i.Subacabado, i.Linea, i.Ancho, i.Alto, i.Coste, i.Dto1,
                    i.Dto2);
}
auto clave(const TDiarioPresupuestos_Impreso_PedidoProveedor_ItemVidrio& i)
{
    // Covers pane and glazing bar together: the same pane with another bar, or with other
    // divisions, is a row of its own.
    return std::tie(i.Proveedor, i.Linea, i.VidCodigo, i.VidAncho, i.VidAlto, i.VidCoste, i.BarCodigo, i.BarAcabado,
                    i.BarSubacabado, i.BarHor, i.BarVer, i.BarCosteMl, i.BarCosteCr, i.Dto1, i.Dto2);
}
auto clave(const TDiarioPresupuestos_Impreso_PedidoProveedor_ItemCajon& i)
{
    return std::tie(i.Proveedor, i.Codigo, i.Linea, i.Ancho, i.Alto, i.HueAncho, i.HueAlto, i.Coste, i.Dto1, i.Dto2);
}
auto clave(const TDiarioPresupuestos_Impreso_PedidoProveedor_ItemMaterial& i)
{
    // Without Linea, so equal free materials from different lines are added together.
    return std::tie(i.Proveedor, i.Codigo, i.Acabado, i.Subacabado, i.Ancho, i.Alto, i.Medida, i.Coste, i.Dto1,
                    i.Dto2);
}

// The quantities a match adds up.
void suma(TDiarioPresupuestos_Impreso_PedidoProveedor_ItemPerfil& a,
          const TDiarioPresupuestos_Impreso_PedidoProveedor_ItemPerfil& b)
{
    a.Barras += b.Barras;
    a.Metros += b.Metros;
}
// For the kinds counted in units; overload resolution prefers the plain function above for
// profiles.
template <class T>
void suma(T& a, const T& b)
{
    a.Unidades += b.Unidades;
}

// Adds Item to the first entry with an equal key or appends it: 3 and then 2 units of one key
// leave a single entry of 5. The entry keeps its place, so a list stays in order of first
// appearance. The search is linear, over the whole list for each new key.
template <class T>
void agrega(std::vector<T>& Lista, const T& Item)
{
    // The key is a tuple of references into Item, not a copy; it is valid just as long as Item is.
    const auto k = clave(Item);
    for (T& i : Lista)
        if (clave(i) == k) {
            suma(i, Item);
            return;
        }
    Lista.push_back(Item);
}

} // namespace

// The six adders go through agrega; adding to the vectors directly would bypass the merging that
// rounding and amounts count on.
void TDiarioPresupuestos_Impreso_PedidoProveedor_Listas::ListaPerfiles_Add(
    const TDiarioPresupuestos_Impreso_PedidoProveedor_ItemPerfil& Item)
{
    agrega(FListaPerfiles, Item);
}

void TDiarioPresupuestos_Impreso_PedidoProveedor_Listas::ListaAccesorios_Add(
    const TDiarioPresupuestos_Impreso_PedidoProveedor_ItemAccesorio& Item)
{
    agrega(FListaAccesorios, Item);
}

void TDiarioPresupuestos_Impreso_PedidoProveedor_Listas::ListaPaneles_Add(
    const TDiarioPresupuestos_Impreso_PedidoProveedor_ItemPanel& Item)
{
    agrega(FListaPaneles, Item);
}

void TDiarioPresupuestos_Impreso_PedidoProveedor_Listas::ListaVidrios_Add(
    const TDiarioPresupuestos_Impreso_PedidoProveedor_ItemVidrio& Item)
{
    agrega(FListaVidrios, Item);
}

void TDiarioPresupuestos_Impreso_PedidoProveedor_Listas::ListaCajones_Add(
    const TDiarioPresupuestos_Impreso_PedidoProveedor_ItemCajon& Item)
{
    agrega(FListaCajones, Item);
}

void TDiarioPresupuestos_Impreso_PedidoProveedor_Listas::ListaMateriales_Add(
    const TDiarioPresupuestos_Impreso_PedidoProveedor_ItemMaterial& Item)
{
    agrega(FListaMateriales, Item);
}

bool TDiarioPresupuestos_Impreso_PedidoProveedor_Listas::Vacias() const
{
    return FListaPerfiles.empty() && FListaAccesorios.empty() && FListaPaneles.empty() && FListaVidrios.empty() &&
           FListaCajones.empty() && FListaMateriales.empty();
}

// Assigning a fresh object also resets fields added to the class later.
void TDiarioPresupuestos_Impreso_PedidoProveedor_Listas::Clear()
{
    *this = {};
}

} // namespace talvex

namespace talvex::DiarioPresupuestos_Impreso_PedidoProveedor {

using namespace Datos;
using GeneralTable::TablaCampo_GetAsBoolean;
using GeneralTable::TablaCampo_GetAsInteger;
using GeneralTable::TablaCampo_GetAsString;
namespace Interno = DiarioPresupuestos_Impreso_Interno;
namespace Materiales = DiarioPresupuestos_Impreso_Materiales;

// Metros is in metres, MedidaBarra in millimetres. 13,2 m on bars of 6500 make 2,03 bars, so 3
// bars and 3 x 6,5 = 19,5 m: the metres returned are those bought, not those needed. Below 1 there
// is no bar length, and the metres come back unchanged.
TBarras RedondeaABarras(double Metros, int MedidaBarra)
{
    TBarras b;
    if (MedidaBarra < 1) {
        b.Metros = Metros;
        return b;
    }
    // In millionths of a bar: 6,000000000000001 m on 6 m is one bar.
    b.Barras = int(std::ceil(General::Float_Round(Global::Divide(Metros * 1000, MedidaBarra), 6)));
    b.Medida = MedidaBarra / 1000.0;
    b.Metros = b.Barras * b.Medida;
    return b;
}

// The supplier's conditions are asked first; the length in the document's header counts only if
// they leave 0 and DespunteOptimizacion is set. Perfil_MedidasBarra has the last word, and a
// result below 1 means that no bar length is known.
int MedidaBarra(const TDatos_CondicionesProveedores& Condiciones, const QString& Proveedor, const QString& Codigo,
                const QString& Acabado, bool DespunteOptimizacion, int MedidaCabecera)
{
    int medida = 0;
    Condiciones.CorrigeMedidaDePerfil(Proveedor, Codigo, Global::Perfil_Serie(Codigo), Acabado, medida);
    if (medida == 0 && DespunteOptimizacion)
        medida = MedidaCabecera;
    // Needed just to receive the other results of the call; they are not used here.
    int descabezado = 0, corte = 0;
    Global::Perfil_MedidasBarra(Codigo, medida, descabezado, corte);
    return medida;
}

// Fills Importe and, less the discounts, ImporteCD. It must run after the merging and after
// Redondea, because profiles are charged by the metres of whole bars.
void CalculaImportes(TListas& L)
{
    // The items carry two discounts, so the last two of the four are passed as 0.
    auto cd = [](auto& i) { i.ImporteCD = Global::AplicaCuatroDescuentos(i.Importe, i.Dto1, i.Dto2, 0, 0); };
    for (TItemPerfil& i : L.FListaPerfiles) {
        i.Importe = i.Metros * i.Coste;
        cd(i);
    }
    // An accessory's units (metres of a gasket added up) as the order prints
    // them, two decimals, so that its amount is the product of the figures
    // printed in its row (19,184 m printed 19,18 beside 0,400 € less 10 %
    // made 6,91, not 6,90).
    for (TItemAccesorio& i : L.FListaAccesorios) {
        // Written back, so later readers of the list get the rounded units. Rounding after the
        // merge matters: 0,004 + 0,004 gives 0,01, while rounding each part first would give 0.
        i.Unidades = General::Float_Round(i.Unidades, 2);
        i.Importe = i.Unidades * i.Coste;
        cd(i);
    }
    for (TItemPanel& i : L.FListaPaneles) {
        // Metros2 is the area of one piece: 0,800 m² at 32,500 for 3 pieces is 78.
        i.Importe = i.Metros2 * i.Coste * i.Unidades;
        cd(i);
    }
    for (TItemVidrio& i : L.FListaVidrios) {
        // The bracket is the price of one unit: a pane of 0,800 x 32,5 = 26, a bar of 2,4 m x 1,5
        // = 3,6 and 4 crosses x 0,25 = 1 make 30,6, so 2 units cost 61,2.
        i.Importe = (i.VidMetros2 * i.VidCoste + i.BarMetros * i.BarCosteMl + i.BarCruces * i.BarCosteCr) * i.Unidades;
        cd(i);
    }
    for (TItemCajon& i : L.FListaCajones) {
        i.Importe = i.Metros2 * i.Coste * i.Unidades;
        cd(i);
    }
    for (TItemMaterial& i : L.FListaMateriales) {
        // Medida is the measure of one unit, multiplied by the price and the number of units.
        i.Importe = i.Medida * i.Coste * i.Unidades;
        cd(i);
    }
}

// Gives each code once, in order of first appearance from the profiles through to the free
// materials. The codes were trimmed when the items were made, so padding cannot split a supplier
// in two.
QStringList ProveedoresDeListas(const TListas& L)
{
    QStringList p;
    auto de = [&p](const auto& lista) {
        for (const auto& i : lista)
            General::StrArray_AddIfNew(p, i.Proveedor);
    };
    de(L.FListaPerfiles);
    de(L.FListaAccesorios);
    de(L.FListaPaneles);
    de(L.FListaVidrios);
    de(L.FListaCajones);
    de(L.FListaMateriales);
    return p;
}

namespace {

QString trim(const QString& s)
{
    return General::Str_Trim(s);
}

// Costs as the order shows them: three decimals, halves to even.
double coste3(double c)
{
    // Applied before the item reaches agrega, so costs that print alike also merge: 1,2341 and
    // 1,2344 both become 1,234.
    return General::Float_Round(c, 3);
}

// Square metres and the glazing bar's metres as the order shows them (three
// decimals, halves to even), so that the price of a unit it prints is the
// product of the figures it prints beside it: a pane of 0,80006 m² printed
// "0,800 m² x 32,500 € = 26,002 €".
double metros3(double m)
{
    return General::Float_Round(m, 3);
}

// An item of Proveedor with the discounts Dto1 and Dto2.
template <class T>
T item(const QString& Proveedor, double Dto1, double Dto2)
{
    // Supplier and discounts are part of each merge key, so every item starts here; the fields a
    // caller does not set keep their defaults.
    T i;
    i.Proveedor = trim(Proveedor);
    i.Dto1 = Dto1;
    i.Dto2 = Dto2;
    return i;
}
// The same from a structure's costed entry and from an extra material.
template <class T, class E>
T itemDe(const E& e)
{
    return item<T>(e.Presup_Proveedor, e.Presup_ProvDto1, e.Presup_ProvDto2);
}
template <class T>
T itemDeExtra(const TDatos_MaterialesExtra_Item& m)
{
    return item<T>(m.CalcProveedor, m.CalcDto1, m.CalcDto2);
}

// The header's key fields and the line walk of the document TablaCab stands on.
QString claveDocumento(db::TApolloTable* TablaCab, TDatosDiario Diario)
{
    // A document without a version is looked up as version 0.
    return Global::Diario_ClaveCabecera(TablaCampo_GetAsString(TablaCab, QStringLiteral("NUMERO"), QString()),
                                        TablaCampo_GetAsInteger(TablaCab, QStringLiteral("VERSION?"), 0), Diario);
}

// One run of CalculaListas: the document's objects and the options.
class TCalculo {
public:
    // Keeps references to the options and the lists, and the table pointer, so these must outlive
    // the object. TablaCab has to stay on the document's header, which Redondea reads again later.
    TCalculo(db::TApolloTable* TablaCab, const TParametros& P, TListas& Listas)
        : FCab(TablaCab), FP(P), FL(Listas), FSolo(trim(P.SoloProveedor))
    {
        // Gives null for a field that does not exist, is null or has no bytes, so the callers need
        // a single test.
        auto blob = [TablaCab](const char* campo) -> db::TField* {
            db::TField* f = GeneralTable::Tabla_FieldByName(TablaCab, QLatin1String(campo));
            return f && !f->IsNull() && !f->AsBytes().isEmpty() ? f : nullptr;
        };
        // If the conditions are absent or cannot be read they are cleared, and the run goes on
        // without them.
        if (db::TField* f = blob("PROVEEDCON ?"); !f || !FCondiciones.LoadFrom_BlobField(f))
            FCondiciones.Clear();
        Materiales::CargaOfertas(TablaCab, FOfertas);
        // Loaded just when the profiles are wanted and come from the optimisation; otherwise
        // Barras returns at once and never looks at it.
        if (quiere(deqe_Perfiles) && optimizacion())
            if (db::TField* f = blob("OPTIMIZCOR ?"))
                FOptimizacion.LoadFrom_BlobField(f);
    }

    // The one source of profiles in optimisation mode: estructura and the extras skip theirs then,
    // which avoids ordering the same metres twice.
    void Barras()
    {
        if (!quiere(deqe_Perfiles) || !optimizacion())
            return;
        for (const TDatos_Optimizacion_Barra& b : FOptimizacion.Barras()) {
            if (!pasa(b.Proveedor))
                continue;
            auto i = item<TItemPerfil>(b.Proveedor, b.ProvDto1, b.ProvDto2);
            i.Codigo = trim(b.Perfil);
            i.Acabado = trim(b.Acabado);
            i.Subacabado = trim(b.SubAcabado);
            i.Barras = b.Unidades;
            i.Medida = b.Medida / 1000.0;
            // Lengths are stored in millimetres: 4 bars of 6500 are 26 m, with Medida 6,5.
            i.Metros = b.Unidades * b.Medida / 1000.0;
            i.Coste = coste3(b.ProvCoste);
            FL.ListaPerfiles_Add(i);
        }
    }

    // TablaLin must stand on the line l describes, since the quantity and the line's sources are
    // read from it.
    void Linea(db::TApolloTable* TablaLin, const Interno::TLineaDocumento& l)
    {
        if (l.NoCalcular)
            return;
        // The quantity is read as a whole number.
        const int q = TablaCampo_GetAsInteger(TablaLin, QStringLiteral("CANTIDAD"), 0);
        // Becomes Linea of panels, glass and boxes and with it part of their merge key, which
        // keeps those rows apart by document line.
        const QString texto = Interno::LineaYReferencia(l.Linea, l.Referencia);
        // Replaces what was read for the previous line, so it comes before the structure and the
        // extras are used.
        FFuentes.Lee(TablaLin, l.Tipo);
        if (FFuentes.HayEstructura())
            estructura(FFuentes.Estructura(), q, texto);
        extras(FFuentes.Extras(), q, texto);
    }

    // Orders each pack of the offers as an accessory under the pack's own code and cost. The loose
    // accessories have been reduced by what the offers cover, in accesorio, so both belong to the
    // same option.
    void Packs()
    {
        if (!quiere(deqe_Accesorios) || !FP.Ofertas)
            return;
        for (int n = 0; n < FOfertas.Items_Count(); ++n) {
            const TDatos_Ofertas_Item& o = *FOfertas.Items_Get(n);
            if (!pasa(o.PackProveedor))
                continue;
            auto i = item<TItemAccesorio>(o.PackProveedor, o.PackProveedorDto1, o.PackProveedorDto2);
            i.Codigo = trim(o.PackCodigo);
            i.Acabado = trim(o.PackAcabado);
            i.Unidades = o.PackUnidades;
            i.Coste = coste3(o.PackProveedorCosteUd);
            FL.ListaAccesorios_Add(i);
        }
    }

    // Profiles to whole bars (the lists merged); the profiles without a bar
    // length into SinBarra.
    void Redondea(QStringList& SinBarra)
    {
        // The stored bars are whole already; rounding them again would change what the
        // optimisation decided.
        if (optimizacion())
            return;
        const bool optCabecera = DatosDptPerfiles_Que_DeInteger(TablaCampo_GetAsInteger(
                                     FCab, QStringLiteral("DPTPERTIP?"), 0)) == ddpqOptimizacion;
        const int medidaCabecera = TablaCampo_GetAsInteger(FCab, QStringLiteral("DPTMEDBAR?"), 0);
        // Works on the merged items, which saves bars: 3 m from each of two lines are 6 m and fit
        // one bar of 6,5 m, where rounding line by line would order two.
        for (TItemPerfil& i : FL.FListaPerfiles) {
            double m = i.Metros;
            // The waste is added before rounding: 13 m plus 5 % are 13,65 m, which on bars of 6,5
            // m take 3 bars instead of 2.
            if (FP.DespunteModo == dpippd_MetrosMasPtje)
                m *= 1 + FP.DespuntePtje / 100;
            const int medida = MedidaBarra(FCondiciones, i.Proveedor, i.Codigo, i.Acabado, optCabecera, medidaCabecera);
            const TBarras b = RedondeaABarras(m, medida);
            // Notes the profile once as code and finish, or the code alone if it has no finish.
            if (medida < 1)
                General::StrArray_AddIfNew(SinBarra, i.Acabado.isEmpty() ? i.Codigo : i.Codigo + u' ' + i.Acabado);
            i.Barras = b.Barras;
            i.Medida = b.Medida;
            // From here on the metres are those of the whole bars, and CalculaImportes prices
            // them.
            i.Metros = b.Metros;
        }
    }

private:
    bool quiere(TDatosEstructura_QueElemento e) const { return FP.QueElementos.Contains(e); }
    bool optimizacion() const { return FP.DespunteModo == dpippd_Optimizacion; }
    // A blank FSolo lets every supplier through; both sides are trimmed before they are compared.
    bool pasa(const QString& Proveedor) const { return FSolo.isEmpty() || trim(Proveedor) == FSolo; }

    // An accessory need after the pack offers took their share.
    void accesorio(const QString& Proveedor, const QString& Codigo, const QString& Acabado, const QString& Subacabado,
                   double Unidades, double Coste, double Dto1, double Dto2)
    {
        auto i = item<TItemAccesorio>(Proveedor, Dto1, Dto2);
        i.Codigo = trim(Codigo);
        i.Acabado = trim(Acabado);
        i.Subacabado = trim(Subacabado);
        i.Unidades = Unidades;
        // Only receives the count of the call; what matters here is that i.Unidades comes back as
        // what is still to be ordered.
        int tomadas = 0;
        if (FP.Ofertas)
            Materiales::TomaDeOferta(FOfertas, i.Codigo, i.Acabado, i.Unidades, tomadas);
        // A need fully covered by the offers makes no row, and neither does a quantity of zero or
        // less.
        if (i.Unidades <= 0)
            return;
        i.Coste = coste3(Coste);
        FL.ListaAccesorios_Add(i);
    }

    // Adds the materials of one structure, multiplied by the line's quantity Q; Texto marks the
    // items that stay tied to their line.
    void estructura(const TEstructura& E, int Q, const QString& Texto)
    {
        if (quiere(deqe_Perfiles) && !optimizacion())
            for (const TEstructuraDesPerfil& p : E.DesPerfiles().Lista()) {
                if (!pasa(p.Presup_Proveedor))
                    continue;
                auto i = itemDe<TItemPerfil>(p);
                i.Codigo = trim(p.Codigo);
                i.Acabado = trim(p.Presup_Acabado);
                i.Subacabado = trim(p.Presup_Subacabado);
                // Cut lengths are in millimetres: 2 pieces of 1250 in 3 units are 7,5 m. The cast
                // makes the whole product floating point before the division.
                i.Metros = double(p.Cantidad) * Q * p.Medida / 1000;
                i.Coste = coste3(p.Presup_ProvCoste);
                FL.ListaPerfiles_Add(i);
            }
        if (quiere(deqe_Accesorios))
            for (const TEstructuraDesAccesorio& a : E.DesAccesorios().Lista())
                if (pasa(a.Presup_Proveedor))
                    accesorio(a.Presup_Proveedor, a.Codigo, a.Presup_Acabado, a.Presup_Subacabado, Q * a.Unidades,
                              a.Presup_ProvCoste, a.Presup_ProvDto1, a.Presup_ProvDto2);
        // This list holds glass and panels mixed, so the wanted class is tested for each entry and
        // not around the loop; an entry of another type adds nothing.
        for (const TEstructuraDesPanel& p : E.DesPaneles().Lista()) {
            if (!pasa(p.Presup_Proveedor))
                continue;
            if (p.DesPanelTipo == dedp_Vidrio && quiere(deqe_Vidrios)) {
                auto i = itemDe<TItemVidrio>(p);
                i.Linea = Texto;
                // Counts panes; the area and the bar's metres below are for one pane, as the
                // amount multiplies them by the units.
                i.Unidades = p.Cantidad * Q;
                i.VidCodigo = trim(p.PanelCodigo);
                i.VidAncho = p.PanelAncho;
                i.VidAlto = p.PanelAlto;
                i.VidMetros2 = metros3(p.Presup_Panel_M2);
                i.VidCoste = coste3(p.Presup_Panel_ProvCoste_M2);
                i.BarCodigo = trim(p.BarroCodigo);
                i.BarAcabado = trim(p.Presup_Barro_Acabado);
                i.BarSubacabado = trim(p.Presup_Barro_Subacabado);
                i.BarHor = p.BarroHor;
                i.BarVer = p.BarroVer;
                i.BarMetros = metros3(p.Presup_Barro_Metros);
                i.BarCruces = p.BarroCruces;
                i.BarCosteMl = p.Presup_Barro_ProvCoste_M;
                i.BarCosteCr = p.Presup_Barro_ProvCoste_C;
                FL.ListaVidrios_Add(i);
            } else if (p.DesPanelTipo == dedp_Panel && quiere(deqe_Paneles)) {
                auto i = itemDe<TItemPanel>(p);
                i.Codigo = trim(p.PanelCodigo);
                i.Acabado = trim(p.Presup_Panel_Acabado);
                i.Subacabado = trim(p.Presup_Panel_Subacabado);
                i.Linea = Texto;
                i.Unidades = p.Cantidad * Q;
                i.Ancho = p.PanelAncho;
                i.Alto = p.PanelAlto;
                i.Metros2 = metros3(p.Presup_Panel_M2);
                i.Coste = coste3(p.Presup_Panel_ProvCoste_M2);
                FL.ListaPaneles_Add(i);
            }
        }
        // Boxes keep two pairs of measures, their own and the Hue ones, and both pairs are in the
        // merge key.
        if (quiere(deqe_Cajones))
            for (const TEstructuraDesCajon& c : E.DesCajones().Lista()) {
                if (!pasa(c.Presup_Proveedor))
                    continue;
                auto i = itemDe<TItemCajon>(c);
                i.Codigo = trim(c.Codigo);
                i.Linea = Texto;
                i.Unidades = c.Cantidad * Q;
                i.Ancho = c.Ancho;
                i.Alto = c.Alto;
                i.HueAncho = c.HueAncho;
                i.HueAlto = c.HueAlto;
                i.Metros2 = metros3(c.Presup_M2);
                i.Coste = coste3(c.Presup_ProvCoste);
                FL.ListaCajones_Add(i);
            }
    }

    // The counterpart of estructura for the extra materials of a line, whose supplier, cost and
    // measure stand in the Calc fields.
    void extras(const TDatos_MaterialesExtra& M, int Q, const QString& Texto)
    {
        using Materiales::Milimetros;
        for (int n = 0; n < M.Items_Count(); ++n) {
            const TDatos_MaterialesExtra_Item& m = *M.Items_Get(n);
            TDatosEstructura_QueElemento elemento;
            // The order of the tests matters: elemento has a value only after ElementoDeExtra has
            // accepted the type, and quiere reads it next.
            if (!Materiales::ElementoDeExtra(m.MaterialExtraTipo, elemento) || !quiere(elemento) ||
                !pasa(m.CalcProveedor))
                continue;
            switch (m.MaterialExtraTipo) {
            case dmetPerfil: {
                // Leaves the switch, not the loop: the profile is skipped in favour of the stored
                // bars and the next extra follows.
                if (optimizacion())
                    break;
                auto i = itemDeExtra<TItemPerfil>(m);
                i.Codigo = trim(m.Codigo);
                i.Acabado = trim(m.CalcAcabado);
                i.Subacabado = trim(m.CalcSubacabado);
                // CalcMedida is in metres here, so there is no division by 1000 as there is for a
                // structure's profiles.
                i.Metros = m.Unidades * m.CalcMedida * Q;
                i.Coste = coste3(m.CalcCoste);
                FL.ListaPerfiles_Add(i);
                break;
            }
            case dmetAccesorio:
                // Goes through the same path as a structure's accessory, so the pack offers cover
                // it too.
                accesorio(m.CalcProveedor, m.Codigo, m.CalcAcabado, m.CalcSubacabado, m.Unidades * m.CalcMedida * Q,
                          m.CalcCoste, m.CalcDto1, m.CalcDto2);
                break;
            case dmetVidrio: {
                auto i = itemDeExtra<TItemVidrio>(m);
                i.Linea = Texto;
                i.Unidades = m.Unidades * Q;
                i.VidCodigo = trim(m.Codigo);
                i.VidAncho = Milimetros(m.Medida1);
                i.VidAlto = Milimetros(m.Medida2);
                // For glass, panels and boxes CalcMedida is the area of one unit; Q goes into the
                // units alone.
                i.VidMetros2 = metros3(m.CalcMedida);
                i.VidCoste = coste3(m.CalcCoste);
                FL.ListaVidrios_Add(i);
                break;
            }
            case dmetPanel: {
                auto i = itemDeExtra<TItemPanel>(m);
                i.Codigo = trim(m.Codigo);
                i.Acabado = trim(m.CalcAcabado);
                i.Subacabado = trim(m.CalcSubacabado);
                i.Linea = Texto;
                i.Unidades = m.Unidades * Q;
                i.Ancho = Milimetros(m.Medida1);
                i.Alto = Milimetros(m.Medida2);
                i.Metros2 = metros3(m.CalcMedida);
                i.Coste = coste3(m.CalcCoste);
                FL.ListaPaneles_Add(i);
                break;
            }
            case dmetCajon: {
                auto i = itemDeExtra<TItemCajon>(m);
                i.Codigo = trim(m.Codigo);
                i.Linea = Texto;
                i.Unidades = m.Unidades * Q;
                i.Ancho = Milimetros(m.Medida1);
                // Medida1 serves as Ancho and as HueAncho, and Medida2 goes to HueAlto.
                i.HueAncho = Milimetros(m.Medida1);
                i.HueAlto = Milimetros(m.Medida2);
                i.Metros2 = metros3(m.CalcMedida);
                i.Coste = coste3(m.CalcCoste);
                FL.ListaCajones_Add(i);
                break;
            }
            // Reached just by types that ElementoDeExtra accepted and that have no case above.
            default: {   // dmetMaterialLibre
                auto i = itemDeExtra<TItemMaterial>(m);
                i.Codigo = trim(m.Codigo);
                i.Acabado = trim(m.CalcAcabado);
                i.Subacabado = trim(m.CalcSubacabado);
                i.Unidades = m.Unidades * Q;
                // Unlike the other classes, the two measures are taken over without Milimetros.
                i.Ancho = m.Medida1;
                i.Alto = m.Medida2;
                i.Medida = m.CalcMedida;
                i.Coste = m.CalcCoste;
                FL.ListaMateriales_Add(i);
                break;
            }
            }
        }
    }

    db::TApolloTable* FCab;
    const TParametros& FP;
    TListas& FL;
    // Trimmed once in the constructor; empty means no restriction to a supplier.
    QString FSolo;
    TDatos_CondicionesProveedores FCondiciones;
    // Shared by the lines and Packs: each accessory need is set against the same offers, one after
    // another.
    TDatos_Ofertas FOfertas;
    TDatos_Optimizacion FOptimizacion;
    // One object for the whole walk, holding the sources of the line read last.
    Materiales::TFuentesLinea FFuentes;
};

} // namespace

// Listas is filled but not emptied first: items already in it would be merged with the new ones,
// and its profiles would go through waste and rounding again. The caller therefore passes empty
// lists.
TResultadoListas CalculaListas(db::TApolloTable* TablaCab, db::TApolloTable* TablaLin, TDatosDiario Diario,
                               const TParametros& P, TListas& Listas)
{
    TResultadoListas r;
    TCalculo c(TablaCab, P, Listas);
    c.Barras();
    Interno::RecorreLineas(TablaLin, claveDocumento(TablaCab, Diario),
                           [&](const Interno::TLineaDocumento& l) { c.Linea(TablaLin, l); });
    c.Packs();
    // Has to stand between the last addition and the amounts: it needs the merged metres and gives
    // the bar metres that are priced.
    c.Redondea(r.SinBarra);
    CalculaImportes(Listas);
    // Taken from the finished lists, so it names just suppliers that have something to order under
    // the options given.
    r.Proveedores = ProveedoresDeListas(Listas);
    return r;
}

// Gathers the codes from the document's lines without building lists, so the options about
// classes, waste or a single supplier play no part.
QStringList ProveedoresDelDocumento(db::TApolloTable* TablaCab, db::TApolloTable* TablaLin, TDatosDiario Diario)
{
    QStringList codigos;
    Materiales::TFuentesLinea fuentes;
    Interno::RecorreLineas(TablaLin, claveDocumento(TablaCab, Diario), [&](const Interno::TLineaDocumento& l) {
        // Leaves out lines marked as not to be calculated and those whose OKCALC is not set; a
        // missing value counts as not set.
        if (l.NoCalcular || !TablaCampo_GetAsBoolean(TablaLin, QStringLiteral("OKCALC"), false))
            return;
        fuentes.Lee(TablaLin, l.Tipo);
        // The four kinds of structure entry share the field name Presup_Proveedor, so one generic
        // lambda serves them.
        auto de = [&codigos](const auto& lista) {
            for (const auto& i : lista)
                General::StrArray_AddIfNew(codigos, trim(i.Presup_Proveedor));
        };
        if (fuentes.HayEstructura()) {
            const TEstructura& e = fuentes.Estructura();
            de(e.DesPerfiles().Lista());
            de(e.DesAccesorios().Lista());
            de(e.DesPaneles().Lista());
            de(e.DesCajones().Lista());
        }
        const TDatos_MaterialesExtra& m = fuentes.Extras();
        for (int n = 0; n < m.Items_Count(); ++n)
            General::StrArray_AddIfNew(codigos, trim(m.Items_Get(n)->CalcProveedor));
    });
    return codigos;
}

} // namespace talvex::DiarioPresupuestos_Impreso_PedidoProveedor
