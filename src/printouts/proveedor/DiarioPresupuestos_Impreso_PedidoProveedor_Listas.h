#pragma once
// The material lists of the supplier order: every material the document
// needs in six lists of priced items (profiles, accessories, panels, glass,
// boxes, free materials), each merged on its exact key, from the stored bar
// optimisation, the costed cut lists of the structure lines, the lines'
// extra materials and the pack offers; profiles rounded up to whole bars;
// amounts before and after the supplier's two discounts; the suppliers to
// order from, in order of first appearance.
#include "printouts/frame/DiarioPresupuestos_Impreso_Parametros.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace db {
class TApolloTable;
}

namespace talvex {

class TDatos_CondicionesProveedores;

// Lengths in metres unless in mm; costs per unit of measure before the
// discounts Dto1 and Dto2 (per cent, one after the other).
struct TDiarioPresupuestos_Impreso_PedidoProveedor_ItemPerfil {
    QString Proveedor, Codigo, Acabado, Subacabado;
    int Barras = 0;        // bars to order
    double Medida = 0;     // bar length
    double Metros = 0;     // metres to order
    double Coste = 0;      // a metre
    double Dto1 = 0, Dto2 = 0, Importe = 0, ImporteCD = 0;
};

struct TDiarioPresupuestos_Impreso_PedidoProveedor_ItemAccesorio {
    QString Proveedor, Codigo, Acabado, Subacabado;
    double Unidades = 0;
    double Coste = 0;      // a unit
    double Dto1 = 0, Dto2 = 0, Importe = 0, ImporteCD = 0;
};

struct TDiarioPresupuestos_Impreso_PedidoProveedor_ItemPanel {
    QString Proveedor, Codigo, Acabado, Subacabado;
    QString Linea;         // the document line ("0001: SALON")
    int Unidades = 0, Ancho = 0, Alto = 0;   // mm
    double Metros2 = 0;    // of one panel
    double Coste = 0;      // a square metre
    double Dto1 = 0, Dto2 = 0, Importe = 0, ImporteCD = 0;
};

struct TDiarioPresupuestos_Impreso_PedidoProveedor_ItemVidrio {
    QString Proveedor, Linea;
    int Unidades = 0;
    QString VidCodigo;
    int VidAncho = 0, VidAlto = 0;           // mm
    double VidMetros2 = 0;                   // of one pane
    double VidCoste = 0;                     // a square metre
    QString BarCodigo, BarAcabado, BarSubacabado;   // the glazing bar; empty: none
    int BarHor = 0, BarVer = 0;              // of one pane
    double BarMetros = 0;                    // of one pane
    int BarCruces = 0;                       // of one pane
    double BarCosteMl = 0, BarCosteCr = 0;   // a metre, a crossing
    double Dto1 = 0, Dto2 = 0, Importe = 0, ImporteCD = 0;
};

struct TDiarioPresupuestos_Impreso_PedidoProveedor_ItemCajon {
    QString Proveedor, Codigo, Linea;
    int Unidades = 0, Ancho = 0, Alto = 0, HueAncho = 0, HueAlto = 0;   // mm
    double Metros2 = 0;    // of one box
    double Coste = 0;      // a square metre
    double Dto1 = 0, Dto2 = 0, Importe = 0, ImporteCD = 0;
};

struct TDiarioPresupuestos_Impreso_PedidoProveedor_ItemMaterial {
    QString Proveedor, Codigo, Acabado, Subacabado;
    int Unidades = 0;
    double Ancho = 0, Alto = 0;   // the material's two measures
    double Medida = 0;            // measure of one unit, the unit of its cost
    double Coste = 0, Dto1 = 0, Dto2 = 0, Importe = 0, ImporteCD = 0;
};

// The six lists.  Each add looks for an item whose key fields all equal the
// new one's (texts exactly, numbers exactly): a match gets the quantities
// added, else the item goes at the end.  Amounts are left alone.
struct TDiarioPresupuestos_Impreso_PedidoProveedor_Listas {
    std::vector<TDiarioPresupuestos_Impreso_PedidoProveedor_ItemPerfil> FListaPerfiles;
    std::vector<TDiarioPresupuestos_Impreso_PedidoProveedor_ItemAccesorio> FListaAccesorios;
    std::vector<TDiarioPresupuestos_Impreso_PedidoProveedor_ItemPanel> FListaPaneles;
    std::vector<TDiarioPresupuestos_Impreso_PedidoProveedor_ItemVidrio> FListaVidrios;
    std::vector<TDiarioPresupuestos_Impreso_PedidoProveedor_ItemCajon> FListaCajones;
    std::vector<TDiarioPresupuestos_Impreso_PedidoProveedor_ItemMaterial> FListaMateriales;

    // Key: supplier, code, finish, sub-finish, bar length, cost, discounts;
    // adds bars and metres.
    void ListaPerfiles_Add(const TDiarioPresupuestos_Impreso_PedidoProveedor_ItemPerfil& Item);
    // Key: supplier, code, finish, sub-finish, cost, discounts; adds units.
    void ListaAccesorios_Add(const TDiarioPresupuestos_Impreso_PedidoProveedor_ItemAccesorio& Item);
    // Key: supplier, code, finish, sub-finish, line, width, height, cost,
    // discounts; adds units (the square metres stay the first item's).
    void ListaPaneles_Add(const TDiarioPresupuestos_Impreso_PedidoProveedor_ItemPanel& Item);
    // Key: supplier, line, glass code, width, height, cost, glazing bar
    // code, finish, sub-finish, counts and costs, discounts; adds units.
    void ListaVidrios_Add(const TDiarioPresupuestos_Impreso_PedidoProveedor_ItemVidrio& Item);
    // Key: supplier, code, line, the four measures, cost, discounts; adds units.
    void ListaCajones_Add(const TDiarioPresupuestos_Impreso_PedidoProveedor_ItemCajon& Item);
    // Key: supplier, code, finish, sub-finish, both measures, measure of a
    // unit, cost, discounts; adds units.
    void ListaMateriales_Add(const TDiarioPresupuestos_Impreso_PedidoProveedor_ItemMaterial& Item);

    bool Vacias() const;
    void Clear();
};

} // namespace talvex

namespace talvex::DiarioPresupuestos_Impreso_PedidoProveedor {

using TParametros = TDiarioPresupuestos_Impreso_PedidoProveedor_Parametros;
using TListas = TDiarioPresupuestos_Impreso_PedidoProveedor_Listas;
using TItemPerfil = TDiarioPresupuestos_Impreso_PedidoProveedor_ItemPerfil;
using TItemAccesorio = TDiarioPresupuestos_Impreso_PedidoProveedor_ItemAccesorio;
using TItemPanel = TDiarioPresupuestos_Impreso_PedidoProveedor_ItemPanel;
using TItemVidrio = TDiarioPresupuestos_Impreso_PedidoProveedor_ItemVidrio;
using TItemCajon = TDiarioPresupuestos_Impreso_PedidoProveedor_ItemCajon;
using TItemMaterial = TDiarioPresupuestos_Impreso_PedidoProveedor_ItemMaterial;

// --- Bars -------------------------------------------------------------------------
// A profile's quantity in bars of MedidaBarra mm: Metros (already with the
// trim percentage) over the bar, rounded up to whole bars, compared in
// millionths of a bar so that a sum whole but for binary error (0,4 + 4,4 +
// 1,2 m on 6 m) is not a bar more; Medida the bar in metres and Metros the
// bars' metres.  Without a bar length (below 1 mm) the metres go as they are,
// with no bars and no bar length.
struct TBarras {
    int Barras = 0;
    double Medida = 0;
    double Metros = 0;
};
TBarras RedondeaABarras(double Metros, int MedidaBarra);

// The bar length a profile is ordered in, mm: the supplier's bar-length
// condition for it (by code, series or supplier); else, when the document's
// trim is the optimisation's, the document's bar length; else the profile's,
// its series' or the configuration's (Global::Perfil_MedidasBarra); -1 when
// nothing defines one.
int MedidaBarra(const TDatos_CondicionesProveedores& Condiciones, const QString& Proveedor, const QString& Codigo,
                const QString& Acabado, bool DespunteOptimizacion, int MedidaCabecera);

// Every item's Importe (its quantity times its cost; glass with its glazing
// bar) and ImporteCD (Importe less Dto1 per cent, then Dto2 per cent of the
// rest).
void CalculaImportes(TListas& Listas);

// The suppliers of the lists, each once in order of first appearance:
// profiles, accessories, panels, glass, boxes, free materials.  The empty
// code (materials without supplier) is one of them.
QStringList ProveedoresDeListas(const TListas& Listas);

// --- From the document --------------------------------------------------------------
// What CalculaListas found besides the lists.
struct TResultadoListas {
    QStringList Proveedores;   // the suppliers to print
    QStringList SinBarra;      // profiles (code and finish) without a bar length: their metres go unrounded
};

// The lists (empty on entry) of the document TablaCab stands on in the
// journal Diario, with the options P: the optimisation's bars, the lines'
// structures and extra materials (quantities times the line's quantity,
// read as a whole number; lines not to calculate give nothing), the pack
// offers, the rounding to bars and the amounts.  Only materials of
// P.SoloProveedor when it is not blank.
TResultadoListas CalculaListas(db::TApolloTable* TablaCab, db::TApolloTable* TablaLin, Datos::TDatosDiario Diario,
                               const TParametros& P, TListas& Listas);

// The suppliers the options dialog lists: those of the profiles,
// accessories, panels and boxes of the structures and of the extra
// materials of the lines calculated (OKCALC) and not marked not to
// calculate, in order of first appearance.
QStringList ProveedoresDelDocumento(db::TApolloTable* TablaCab, db::TApolloTable* TablaLin,
                                    Datos::TDatosDiario Diario);

} // namespace talvex::DiarioPresupuestos_Impreso_PedidoProveedor
