/*
 * Decides which printouts a journal document offers and puts their parameter records in their
 * starting state. One table gives the first and last journal of each printout, and Sirve looks a
 * name up in it. The macro at the end generates the Init and Copia pair of each printout; Init
 * asks Sirve with the unit's own name, so table and macro list must spell the names alike.
 */
#include "printouts/frame/DiarioPresupuestos_Impreso_Parametros.h"

#include <cstring>

namespace talvex::DiarioPresupuestos_Impreso {

using namespace Datos;

// The size is part of the returned type, so callers can loop over the table directly; a new
// printout changes the 12 here, in the declaration and in the array.
const TDiariosServidos (&Impresos())[12]
{
    // Static, so the returned reference outlives the call. A row left out would still compile but
    // leave a null Nombre, which strcmp in Sirve must not receive.
    static const TDiariosServidos k[12] = {
        {"OfertaClienteNorm", dd_Presupuestos, dd_Facturas}, {"OfertaClienteResu", dd_Presupuestos, dd_Facturas},
        {"OfertaClienteExte", dd_Presupuestos, dd_Facturas}, {"OfertaClienteCons", dd_Presupuestos, dd_Facturas},
        {"OfertaClienteColu", dd_Presupuestos, dd_Facturas}, {"UsoInterno", dd_Presupuestos, dd_Albaranes},
        {"CostesReagrupa", dd_Presupuestos, dd_Albaranes},   {"CostesElemento", dd_Presupuestos, dd_Albaranes},
        {"Despiece", dd_Presupuestos, dd_Pedidos},           {"HojaTaller", dd_Presupuestos, dd_Pedidos},
        {"HojaCortes", dd_Presupuestos, dd_Pedidos},         {"PedidoProveedor", dd_Presupuestos, dd_Pedidos},
    };
    return k;
}

// Both ends of the range count, and it relies on the journals' enum order: UsoInterno runs from 1
// to 3, so delivery notes (3) give true and invoices (4) false.
bool Sirve(const char* Nombre, TDatosDiario Diario)
{
    for (const TDiariosServidos& i : Impresos())
        if (std::strcmp(i.Nombre, Nombre) == 0)
            return Diario >= i.Primero && Diario <= i.Ultimo;
    // An unknown or differently cased name ends here, so a misspelling silently leaves the
    // printout unwanted.
    return false;
}

TDatosEstructura_QueElementos TodosLosElementos()
{
    TDatosEstructura_QueElementos e;
    // A kind added to the enum stays out of the default selection until it is listed here.
    for (TDatosEstructura_QueElemento k : {deqe_Perfiles, deqe_Accesorios, deqe_Paneles, deqe_Vidrios, deqe_Cajones,
                                           deqe_Libres})
        e.Include(k);
    return e;
}

} // namespace talvex::DiarioPresupuestos_Impreso

namespace {

// Has to be a template: only then does a record without QueElementos discard the assignment
// instead of failing to compile. OfertaClienteNorm passes through unchanged, Despiece gets the
// full set.
template <class P>
void ponElementos(P& p)
{
    if constexpr (requires { p.QueElementos; })
        p.QueElementos = talvex::DiarioPresupuestos_Impreso::TodosLosElementos();
}

} // namespace

// Each record back to its defaults, Si for the journals the printout serves.
#define TALVEX_IMPRESO_PARAMETROS(Unidad)                                                                     \
    namespace talvex::DiarioPresupuestos_Impreso_##Unidad {                                                  \
    void Parametros_Init(TDiarioPresupuestos_Impreso_##Unidad##_Parametros& P, Datos::TDatosDiario Diario) \
    {                                                                                                        \
        P = TDiarioPresupuestos_Impreso_##Unidad##_Parametros{};                                             \
        ponElementos(P);                                                                                     \
        P.Si = DiarioPresupuestos_Impreso::Sirve(#Unidad, Diario);                                            \
    }                                                                                                        \
    void Parametros_Copia(TDiarioPresupuestos_Impreso_##Unidad##_Parametros& Target,                         \
                          const TDiarioPresupuestos_Impreso_##Unidad##_Parametros& Source)                   \
    {                                                                                                        \
        Target = Source;                                                                                     \
    }                                                                                                        \
    }
// In each generated Init the reset comes first, since it would wipe the element set and Si if it
// ran after them.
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
