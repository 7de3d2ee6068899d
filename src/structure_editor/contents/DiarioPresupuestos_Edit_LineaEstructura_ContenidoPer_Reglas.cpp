#include "structure_editor/contents/DiarioPresupuestos_Edit_LineaEstructura_ContenidoPer_Reglas.h"

#include "foundation/enums/Enums_Routines.h"
#include "structure/Datos_Estructura.h"
#include "structure/Estructura.h"
#include "structure_editor/contents/DiarioPresupuestos_Edit_LineaEstructura_ContenidoPer_Cortes.h"

#include <utility>

namespace talvex::DiarioPresupuestos_Edit_LineaEstructura_ContenidoPer {

using namespace Datos;

// An element that is not in use gives an empty list, so callers that loop over the result need no
// check of their own. The order is stable for an unchanged element: piece order, or zone by zone
// with sides ascending.
std::vector<TLugar> Lugares(const TEstructura& Estructura, int E)
{
    std::vector<TLugar> r;
    const TEstructuraElemento* el = Estructura.Elementos().EnUso(E);
    if (!el)
        return r;
    if (el->Forma == deef_Irregular) {
        for (int t = 0; t < el->TrozosCount(); ++t)
            r.push_back({el->Trozos[size_t(t)].Z, el->Trozos[size_t(t)].S, t});
        return r;
    }
    // A divisor lies between two zones, hence one place less than zones: 3 zones give z = 0 and 1,
    // and a single zone gives none.
    int zonas = el->ZonasCount;
    if (el->Forma == deef_Relleno)
        zonas = 1;
    else if (el->Tipo == deetModulosDivisor || el->Tipo == deetDivisor)
        zonas = el->ZonasCount - 1;
    for (int z = 0; z < zonas; ++z)
        for (int s = 0; s <= 6; ++s)
            if (Datos_Estructura::FormaTieneLado(el->Forma, s))
                r.push_back({z, s, -1});
    return r;
}

TDatosPerfil_UtilizacionPrimaria UtilizacionDeTipo(TDatosEstructura_ElementoTipo Tipo)
{
    switch (Tipo) {
    case deetModulosDivisor: case deetDivisor: return dpupPriDivisor;
    case deetModulosTapajuntas: case deetTapajuntas: return dpupPriTapajuntas;
    case deetModulosPrecerco: return dpupPriPrecerco;
    case deetGuia: return dpupPriGuia;
    case deetRecogeVierte: return dpupPriRecogeVierte;
    case deetCerco: return dpupPriCerco;
    case deetHojaCorredera: case deetHojaAbisagrada: case deetHojaOscilo: case deetHojaPivotante:
    case deetHojaVaiven: case deetHojaPlegable: return dpupPriHoja;
    case deetJunquillo: return dpupPriJunquillo;
    case deetAcople: return dpupPriAcople;
    default: return dpupUnknow;
    }
}

// A stored record wins over any proposal, and its cuts are taken as they are. Only a side without
// one goes through the element type and the neighbours.
TPerfil PrimarioInicial(const TEstructura& Estructura, int E, int Z, int S)
{
    TPerfil p;
    const TEstructuraPerfiles1& p1 = Estructura.Perfiles1();
    if (p1.HayAlgo(E, Z, S)) {
        const TEstructuraPerfil1* r = p1.Items(p1.IndexOf(E, Z, S));
        // The use is passed through the primary enumeration and back, so the editor gets a value
        // that the primary conversion yields, not the raw stored one.
        p.Utilizacion = DatosPerfil_UtilizacionPrimaria_AUtilizacion(DatosPerfil_Utilizacion_APrimaria(r->Utilizacion));
        p.Perfil = r->Codigo;
        p.Subutilizacion = r->Subutilizacion;
        p.TipoAcabado = r->TipoAcabado;
        p.CorteI = r->CorteI;
        p.CorteD = r->CorteD;
        return p;
    }
    const TEstructuraElemento* el = Estructura.Elementos().EnUso(E);
    p.Utilizacion = DatosPerfil_UtilizacionPrimaria_AUtilizacion(UtilizacionDeTipo(el ? el->Tipo : deetUnknow));
    p.TipoAcabado = dptaNormal;
    p.CorteI = dpc45;
    p.CorteD = dpc45;
    if (const TDatosPerfil_Corte v = Extremo(Estructura, E, Z, S, false).Vecino; v != dpcUnknow)
        p.CorteI = v;
    if (const TDatosPerfil_Corte v = Extremo(Estructura, E, Z, S, true).Vecino; v != dpcUnknow)
        p.CorteD = v;
    return p;
}

// In add mode N is not looked up at all, so an existing item with that number cannot leak into the
// proposal. In the other modes a null item falls through to the same defaults.
TPerfil SecundarioInicial(const TEstructura& Estructura, int E, int Z, int S, int N, General::TRecordEditMode Modo)
{
    TPerfil p;
    const TEstructuraPerfiles2& p2 = Estructura.Perfiles2();
    if (Modo != General::rem_Add) {
        if (const TEstructuraPerfil2* r = p2.Items(p2.IndexOf(E, Z, S, N))) {
            p.Utilizacion =
                DatosPerfil_UtilizacionSecundaria_AUtilizacion(DatosPerfil_Utilizacion_ASecundaria(r->Utilizacion));
            p.Perfil = r->Codigo;
            p.Subutilizacion = r->Subutilizacion;
            p.TipoAcabado = r->TipoAcabado;
            p.CorteI = r->CorteI;
            p.CorteD = r->CorteD;
            return p;
        }
    }
    p.Utilizacion = dpuSecAcople;
    p.TipoAcabado = dptaNormal;
    p.CorteI = dpc0;
    p.CorteD = dpc0;
    return p;
}

// The cuts are left out of the comparison, because AplicaPrimario derives them for each place and
// they may differ between sides that carry the same profile.
bool Identico(const TEstructura& Estructura, int E, const TLugar& Lugar, const TPerfil& Old)
{
    const TEstructuraPerfiles1& p1 = Estructura.Perfiles1();
    const TEstructuraPerfil1* r = p1.Items(p1.IndexOf(E, Lugar.Z, Lugar.S));
    // A place without a record is never identical, even when Old is empty too.
    if (!r)
        return false;
    if (Old.Perfil.isEmpty())
        return r->Codigo.isEmpty();
    return r->Utilizacion == Old.Utilizacion && r->Codigo == Old.Perfil && r->Subutilizacion == Old.Subutilizacion
           && r->TipoAcabado == Old.TipoAcabado;
}

// The edited place is left out of both counts. With 4 places and 2 of the other 3 identical, the
// counts are 3 and 2, which propose cuIdenticos.
EstructuraEditor::TCuales CualesInicial(const TEstructura& Estructura, int E, int Z, int S, const TPerfil& Old)
{
    int otros = 0, identicos = 0;
    for (const TLugar& l : Lugares(Estructura, E)) {
        if (l.Z == Z && l.S == S)
            continue;
        ++otros;
        identicos += Identico(Estructura, E, l, Old) ? 1 : 0;
    }
    return EstructuraEditor::CualesInicial(otros, identicos);
}

QString MensajePosicion(const QString& Condicion)
{
    return QStringLiteral("Este perfil no puede ir colocado en la posición que pretende.\r\nSolo puede ir en: \"")
           + Condicion + QLatin1Char('"');
}

// Writes place by place: position check, scope, cuts, record, then the refreshes that depend on
// that record. Old must hold the values from the opening of the editor, since cuIdenticos is
// decided against it and not against the new values.
void AplicaPrimario(TEstructura& Estructura, int E, int Z, int S, const TPerfil& Old, const TAplicaPrimario& A)
{
    const TEstructuraElemento* el = Estructura.Elementos().EnUso(E);
    if (!el)
        return;
    const bool irregular = el->Forma == deef_Irregular;
    const TDatosEstructura_ElementoForma forma = el->Forma;
    // Shape and pieces are copied before the loop, so the cut rules keep reading the state on
    // entry while the calls below change the structure.
    const std::vector<TEstructuraElementoTrozo> trozos = el->Trozos;
    const TPerfil& v = A.Valores;
    const TDatosPerfil_Utilizacion U = v.Utilizacion;
    // The identical places as they were on opening, before any is written.
    const std::vector<TLugar> lugares = Lugares(Estructura, E);
    std::vector<bool> identicos;
    for (const TLugar& l : lugares)
        identicos.push_back(Identico(Estructura, E, l, Old));

    for (size_t i = 0; i < lugares.size(); ++i) {
        const TLugar& l = lugares[i];
        // The position check comes before the scope test and also applies to the edited place,
        // which is skipped without notice when it fails.
        if (!Estructura.ValidaPerfilUtilizacion(E, l.Z, l.S, A.SiApertura, A.SiLado))
            continue;
        const bool editado = l.Z == Z && l.S == S;
        // The edited place is written under every scope; another one needs cuTodos, or cuIdenticos
        // together with its flag taken before the loop.
        if (!editado && A.Cuales != EstructuraEditor::cuTodos
            && !(A.Cuales == EstructuraEditor::cuIdenticos && identicos[i]))
            continue;
        TDatosPerfil_Corte ci = v.CorteI, cd = v.CorteD;
        if (!editado) {
            // A regular shape has one exact previous, next and opposite side, while the pieces of
            // an irregular one are classified by a test on the two side values.
            const bool anterior = irregular ? Datos_Estructura::EsLadoAnterior(S, l.S)
                                            : l.S == Datos_Estructura::LadoAnterior(S);
            const bool siguiente = irregular ? Datos_Estructura::EsLadoSiguiente(S, l.S)
                                             : l.S == Datos_Estructura::LadoSiguiente(S);
            const bool opuesto = irregular ? Datos_Estructura::EsLadoOpuesto(S, l.S)
                                           : l.S == Datos_Estructura::LadoOpuesto(S);
            if (anterior)
                ci = cd = DatosPerfil_Corte_Intercambia0y90(v.CorteI);
            else if (siguiente)
                ci = cd = DatosPerfil_Corte_Intercambia0y90(v.CorteD);
            else if (opuesto) {
                ci = v.CorteD;
                cd = v.CorteI;
            }
        }
        bool inversoI = false, inversoD = false;
        // This runs after the mirroring and for the edited place too, so the piece's own ends
        // overrule the chosen cuts. CI and CD act alike, each on its end: 1 forces dpc0, 2 leaves
        // the cut and sets the inverse flag.
        if (irregular && l.Trozo >= 0) {
            const TEstructuraElementoTrozo& t = trozos[size_t(l.Trozo)];
            if (t.CI == 1)
                ci = dpc0;
            if (t.CD == 1)
                cd = dpc0;
            inversoI = t.CI == 2;
            inversoD = t.CD == 2;
        } else if (!irregular) {
            // An end with no adjoining side in this shape has nothing to meet, so it is cut at
            // dpc0 whatever was chosen.
            if (!Datos_Estructura::FormaTieneLadoAnterior(forma, l.S))
                ci = dpc0;
            if (!Datos_Estructura::FormaTieneLadoSiguiente(forma, l.S))
                cd = dpc0;
        }
        const bool manual = U == dpuPriJunquillo;
        TEstructuraPerfiles1& p1 = Estructura.Perfiles1();
        // Looked up afresh for each place, because records added in earlier rounds may have moved
        // the indexes.
        const int ind = p1.IndexOf(E, l.Z, l.S);
        if (ind < 0)
            p1.Add(E, l.Z, l.S, v.Perfil, U, v.Subutilizacion, ci, cd, inversoI, inversoD, v.TipoAcabado, manual, true);
        else
            p1.Modifica(ind, v.Perfil, U, v.Subutilizacion, ci, cd, inversoI, inversoD, v.TipoAcabado, manual, true);
        Estructura.ActualizaCortesLado(E, l.Z, l.S, ci, false);
        Estructura.ActualizaCortesLado(E, l.Z, l.S, cd, true);
        Estructura.ActualizaJunquillosPerfil(E, l.Z, l.S);
        Estructura.ActualizaPerfiles2(E, l.Z, l.S, false);
        Estructura.ActualizaAccesorios(E, l.Z, l.S, -1, false);
    }
    Estructura.ActualizaPerfiles2YAccesorios();
}

// The copy is made on every run, even when nothing fails, so a large structure pays for it each
// time. The bare throw hands on the original exception with its type intact.
void TodoONada(TEstructura& Estructura, const std::function<void()>& Paso)
{
    TEstructura antes = Estructura;
    try {
        Paso();
    } catch (...) {
        Estructura = std::move(antes);
        throw;
    }
}

// Callers should go on with the returned N, not the one passed in: for an added item the number is
// read back from the new record.
int AplicaSecundario(TEstructura& Estructura, int E, int Z, int S, int N, General::TRecordEditMode Modo,
                     const TPerfil& Valores)
{
    TEstructuraPerfiles2& p2 = Estructura.Perfiles2();
    // A negative index means add. That covers add mode, a side without item 0, and an N that is
    // not found; only an item found in another mode is modified in place.
    const int ind = Modo == General::rem_Add || p2.IndexOf(E, Z, S, 0) < 0 ? -1 : p2.IndexOf(E, Z, S, N);
    int n = N;
    if (ind < 0) {
        const int nuevo = p2.Add(E, Z, S, Valores.Perfil, Valores.Utilizacion, Valores.Subutilizacion, Valores.CorteI,
                                 Valores.CorteD, Valores.TipoAcabado, true, true);
        n = p2.Items(nuevo)->N;
    } else {
        p2.Modifica(ind, Valores.Perfil, Valores.Utilizacion, Valores.Subutilizacion, Valores.CorteI, Valores.CorteD,
                    Valores.TipoAcabado, true, true);
    }
    Estructura.ActualizaAccesorios(E, Z, S, n, false);
    // Earlier calculation results no longer match the changed profile, so they are dropped last,
    // after the accessories are updated.
    Estructura.ClearCalcs();
    return n;
}

} // namespace talvex::DiarioPresupuestos_Edit_LineaEstructura_ContenidoPer
