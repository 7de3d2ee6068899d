#pragma once
// The parameter records of the twelve printouts of a journal document, each
// with Si (the printout is wanted) first, and each unit's Parametros_Init
// (Si for the journals the printout serves, the options at their defaults)
// and Parametros_Copia.  The print dialog keeps one of each per journal.
#include "foundation/enums/Enums_Documents.h"
#include "foundation/enums/Enums_Structure.h"
#include "foundation/general/General_Types.h"

#include <QString>

#include <cstdint>

struct TDiarioPresupuestos_Impreso_OfertaClienteNorm_Parametros {
    bool Si = false;
    bool AjustarVentanilla = false;
    bool MostrarCifCliente = false;
    bool SepararPorVieneDe = false;
    bool MostrarSerie = true;
};

// The summary, extended, construction-company and by-columns offers.
struct TDiarioPresupuestos_Impreso_OfertaCliente_ParametrosBase {
    bool Si = false;
    bool AjustarVentanilla = false;
    bool MostrarCifCliente = false;
    bool SepararPorVieneDe = false;
};
struct TDiarioPresupuestos_Impreso_OfertaClienteResu_Parametros : TDiarioPresupuestos_Impreso_OfertaCliente_ParametrosBase {};
struct TDiarioPresupuestos_Impreso_OfertaClienteExte_Parametros : TDiarioPresupuestos_Impreso_OfertaCliente_ParametrosBase {};
struct TDiarioPresupuestos_Impreso_OfertaClienteCons_Parametros : TDiarioPresupuestos_Impreso_OfertaCliente_ParametrosBase {};
struct TDiarioPresupuestos_Impreso_OfertaClienteColu_Parametros : TDiarioPresupuestos_Impreso_OfertaCliente_ParametrosBase {};

struct TDiarioPresupuestos_Impreso_UsoInterno_Parametros {
    bool Si = false;
    bool SepararPorVieneDe = false;
};

struct TDiarioPresupuestos_Impreso_CostesReagrupa_Parametros {
    bool Si = false;
    talvex::Datos::TDatosEstructura_QueElementos QueElementos;   // all six after Init
    bool SoloTotales = false;
};

struct TDiarioPresupuestos_Impreso_CostesElemento_Parametros {
    bool Si = false;
    talvex::Datos::TDatosEstructura_QueElementos QueElementos;
    bool DesglosarOfertas = false;
};

struct TDiarioPresupuestos_Impreso_Despiece_Parametros {
    bool Si = false;
    talvex::Datos::TDatosEstructura_QueElementos QueElementos;
    bool DesglosarOfertas = false;
    bool Imagenes = false;
    bool ImagenesSoloPer = false;
};

struct TDiarioPresupuestos_Impreso_HojaTaller_Parametros {
    bool Si = false;
    talvex::Datos::TDatosEstructura_QueElementos QueElementos;
    bool DesglosarOfertas = false;
    bool Imagenes = false;
    bool ImagenesSoloPer = true;
    bool LineaXPagina = true;
    int Linea = -1;   // the only line printed; -1 all
    talvex::Datos::TDatosEstructura_QueCotas Cotas = talvex::Datos::deqc_Pocas;
};

struct TDiarioPresupuestos_Impreso_HojaCortes_Parametros {
    bool Si = false;
    bool PorCodigo = false;
};

// How the supplier order rounds profiles up to bars.
enum TDiarioPresupuestos_Impreso_PedidoProveedor_Despunte : std::int8_t {
    dpippd_Metros,
    dpippd_MetrosMasPtje,
    dpippd_Optimizacion,
};

struct TDiarioPresupuestos_Impreso_PedidoProveedor_Parametros {
    bool Si = false;
    talvex::Datos::TDatosEstructura_QueElementos QueElementos;
    QString SoloProveedor = QStringLiteral("000000001");
    bool Valorado = false;
    TDiarioPresupuestos_Impreso_PedidoProveedor_Despunte DespunteModo = dpippd_Metros;
    double DespuntePtje = 0;
    bool Ofertas = true;
    QString Pedido;
    General::TDateTime Fecha = 0;
    QString Observaciones;
};

namespace talvex::DiarioPresupuestos_Impreso {

// The journals each printout serves, first to last (1 quotes .. 4 invoices).
struct TDiariosServidos {
    const char* Nombre;
    Datos::TDatosDiario Primero, Ultimo;
};
// The twelve printouts in the print dialog's order.
const TDiariosServidos (&Impresos())[12];
// Whether the printout Nombre ("OfertaClienteNorm" …) serves the journal.
bool Sirve(const char* Nombre, Datos::TDatosDiario Diario);
// All six element kinds.
Datos::TDatosEstructura_QueElementos TodosLosElementos();

} // namespace talvex::DiarioPresupuestos_Impreso

// Each unit's routines on its record.
#define TALVEX_IMPRESO_PARAMETROS(Unidad)                                                                     \
    namespace talvex::DiarioPresupuestos_Impreso_##Unidad {                                                  \
    void Parametros_Init(TDiarioPresupuestos_Impreso_##Unidad##_Parametros& P, Datos::TDatosDiario Diario); \
    void Parametros_Copia(TDiarioPresupuestos_Impreso_##Unidad##_Parametros& Target,                         \
                          const TDiarioPresupuestos_Impreso_##Unidad##_Parametros& Source);                  \
    }
TALVEX_IMPRESO_PARAMETROS(OfertaClienteNorm)
TALVEX_IMPRESO_PARAMETROS(OfertaClienteResu)
TALVEX_IMPRESO_PARAMETROS(OfertaClienteExte)
TALVEX_IMPRESO_PARAMETROS(OfertaClienteCons)
TALVEX_IMPRESO_PARAMETROS(OfertaClienteColu)
TALVEX_IMPRESO_PARAMETROS(UsoInterno)
TALVEX_IMPRESO_PARAMETROS(CostesReagrupa)
TALVEX_IMPRESO_PARAMETROS(CostesElemento)
TALVEX_IMPRESO_PARAMETROS(Despiece)
TALVEX_IMPRESO_PARAMETROS(HojaTaller)
TALVEX_IMPRESO_PARAMETROS(HojaCortes)
TALVEX_IMPRESO_PARAMETROS(PedidoProveedor)
#undef TALVEX_IMPRESO_PARAMETROS
