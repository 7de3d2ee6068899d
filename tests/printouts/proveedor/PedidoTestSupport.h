#pragma once
// Documents written in code for the supplier order: cut-list rows with
// their supplier and costing, the order's options, and its lists and
// datasets read back.
#include "internal/InternoTestSupport.h"

#include "printouts/proveedor/DiarioPresupuestos_Impreso_PedidoProveedor.h"
#include "printouts/proveedor/DiarioPresupuestos_Impreso_PedidoProveedor_Datos.h"

namespace printoutstest {

namespace Pedido = talvex::DiarioPresupuestos_Impreso_PedidoProveedor;
using TPedidoForm = talvex::TDiarioPresupuestos_Impreso_PedidoProveedor_Form;

// The demo's suppliers: profiles and accessories, glass, hardware.
inline const QString kPerfisur = Demo::kProveedorPerfiles;
inline const QString kVidriosa = Demo::kProveedorVidrios;
inline const QString kHerrajes = Demo::kProveedorHerrajes;

// A profile row of a structure's cut list from Proveedor, Medida mm long.
inline TEstructuraDesPerfil PerfilDe(const QString& Codigo, int Medida, int Cantidad, const QString& Proveedor,
                                     double Coste, double Dto1 = 0, double Dto2 = 0)
{
    TEstructuraDesPerfil p = Perfil(Codigo, dpc0, dpc0, Medida, Cantidad, Coste, Dto1, Dto2);
    p.Presup_Proveedor = Proveedor;
    return p;
}

inline TEstructuraDesAccesorio AccesorioDe(const QString& Codigo, double Unidades, const QString& Proveedor,
                                           double Coste, double Dto1 = 0)
{
    TEstructuraDesAccesorio a = Accesorio(Codigo, Unidades, Coste, Dto1);
    a.Presup_Proveedor = Proveedor;
    return a;
}

// A pane (or a panel) of M2 square metres at Coste a square metre.
inline TEstructuraDesPanel PanelDe(TDatosEstructura_DesPanelTipo Tipo, const QString& Codigo, int Ancho, int Alto,
                                   int Cantidad, const QString& Proveedor, double M2, double Coste, double Dto1 = 0)
{
    TEstructuraDesPanel p = Vidrio(Codigo, Ancho, Alto, Cantidad, 0, QString(), 0, 0, Tipo);
    p.Presup_Proveedor = Proveedor;
    p.Presup_Panel_M2 = M2;
    p.Presup_Panel_ProvCoste_M2 = Coste;
    p.Presup_Panel_Acabado = Tipo == dedp_Panel ? Demo::kAcabadoBlanco : QString();
    p.Presup_ProvDto1 = Dto1;
    return p;
}

// The order's options: every class and supplier, rounded by the metres.
inline TDiarioPresupuestos_Impreso_PedidoProveedor_Parametros OpcionesPedido()
{
    TDiarioPresupuestos_Impreso_PedidoProveedor_Parametros p;
    Pedido::Parametros_Init(p, dd_Presupuestos);
    p.SoloProveedor.clear();
    return p;
}

// The lists of the journal's current document with the options P.
inline void GeneraListas(TPedidoForm& f, const TDiarioPresupuestos_Impreso_PedidoProveedor_Parametros& P,
                         TDatosDiario Diario = dd_Presupuestos)
{
    f.FParametros = P;
    f.PonDiario(Diario);
    f.GeneraDatos();
}

} // namespace printoutstest
