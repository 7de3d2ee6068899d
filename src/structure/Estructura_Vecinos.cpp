// Zone-side topology: what lies inwards, outwards and at the ends of a zone
// side, found by walking the element tree. Every walk is bounded by the slot
// count, so a damaged tree with a loop ends instead of hanging.
#include "structure/Estructura.h"

#include "catalogue/perfiles/Global_Perfiles.h"
#include "foundation/tablas/GeneralApollo.h"
#include "foundation/general/General_Text.h"
#include "platform/db/Field.h"
#include "store/Data.h"
#include "structure/Datos_Estructura.h"

namespace talvex {

using namespace Datos;
using Datos_Estructura::FormaTieneLado;
using Datos_Estructura::ZonaLadoEsSeparador;

namespace {

// Zone 0 holds the left and bottom ends, zone n - 1 the top and right ones.
int zonaExtremo(int T, int n)
{
    return (T == 2 || T == 3) ? n - 1 : 0;
}

// Gives -1 when Z falls outside Childs, so a caller may ask for the zone after the last one
// without a range test of its own.
int hijo(const TEstructuraElemento& el, int Z)
{
    return Z >= 0 && Z < int(el.Childs.size()) ? el.Childs[size_t(Z)] : -1;
}

bool acopleSaltado(const TEstructuraElemento& el, bool SaltaAcoples)
{
    return SaltaAcoples && el.Tipo == deetAcople;
}

// The separator of divisor zone Y on side S: the lower or left zone holds it.
TEstructuraEZSN separador(int X, int Y, int S)
{
    // Zone 2 gives separator 1 towards S 1 and separator 2 towards S 3, both of kind 5. Zone 0
    // towards S 1 would give -1, so callers first establish that a separator lies there.
    return {X, (S == 2 || S == 3) ? Y : Y - 1, (S == 1 || S == 3) ? 5 : 6, -1};
}

} // namespace

// Descends from X looking for what touches side T, appending to Vecinos without clearing it. An
// element that owns the side ends its branch; one without it passes the search on to its children.
// M is the module index, read only by layers and module dividers and handed down unchanged.
void TEstructura::vecinosEntra(int X, int T, int M, bool SaltaAcoples, bool ConRellenos, int Profundidad,
                               TEstructuraEZSNs& Vecinos) const
{
    const TEstructuraElemento* el = FElementos.EnUso(X);
    // A branch ends silently at an opening, at a filling nobody asked for, or once the depth
    // exceeds the slot count, which only a loop in the tree can cause.
    if (!el || Profundidad > FElementos.Count() || el->Forma == deef_Hueco ||
        (el->Forma == deef_Relleno && !ConRellenos))
        return;
    const int n = el->ZonasCount;
    auto entra = [&](int Z, int Lado) {
        vecinosEntra(hijo(*el, Z), Lado, M, SaltaAcoples, ConRellenos, Profundidad + 1, Vecinos);
    };
    // A layer has a single child, in zone 0, and lets the search through only where it has a trozo
    // for this module and side.
    if (Datos_Estructura::EsCapa(el->Tipo)) {
        if (FElementos.TrozosIndexOf(X, M, T) != -1)
            entra(0, T);
        return;
    }
    if (el->Tipo == deetModulosDivisor) {
        if (M < 0 || M >= n)
            return;
        // Top and bottom belong to each module, but the left side is reached only through module 0
        // and the right one only through module n - 1. T 5 is the joint between M and M + 1,
        // entered from both sides.
        if (T == 2 || T == 4 || (T == 1 && M == 0) || (T == 3 && M == n - 1)) {
            entra(M, T);
        } else if (T == 5 && ModulosDivisoresHay(M)) {
            entra(M, 3);
            entra(M + 1, 1);
        }
        return;
    }
    if (el->Tipo == deetDivisor) {
        // A side that crosses the divider's zones touches just the end zone, while a side running
        // along them touches every zone. With three zones in a deef_DivisorV, T 3 enters zone 2
        // and T 2 enters zones 0, 1 and 2.
        const bool v = el->Forma == deef_DivisorV;
        const bool cruza = v ? (T == 1 || T == 3) : (T == 2 || T == 4);
        const bool sigue = v ? (T == 2 || T == 4) : (T == 1 || T == 3);
        if (cruza) {
            entra(zonaExtremo(T, n), T);
        } else if (sigue) {
            for (int i = 0; i < n; ++i)
                entra(i, T);
        }
        return;
    }
    if (ConRellenos && Datos_Estructura::EsRelleno(el->Tipo)) {
        // A filling is reported as a whole, with zone 0 and side 0, whichever side the walk came
        // from.
        Vecinos.push_back({X, 0, 0, -1});
        return;
    }
    // A skipped coupling counts as having no side, so the search goes on into its zones.
    const bool propio = FormaTieneLado(el->Forma, T) && !acopleSaltado(*el, SaltaAcoples);
    // Zones laid out along T each touch it and give one entry apiece; otherwise only the end zone
    // does. With three horizontal zones, T 2 yields zones 0, 1 and 2, and T 3 yields zone 2 alone.
    const bool aLoLargo = n > 1 && (el->ZonasHor ? (T == 2 || T == 4) : (T == 1 || T == 3));
    if (aLoLargo) {
        for (int i = 0; i < n; ++i) {
            if (propio)
                Vecinos.push_back({X, i, T, -1});
            else
                entra(i, T);
        }
        return;
    }
    if (propio)
        Vecinos.push_back({X, zonaExtremo(T, n), T, -1});
    else
        entra(zonaExtremo(T, n), T);
}

// Looks inwards from side S of zone Z and replaces the contents of Vecinos, which stays empty when
// the side does not exist or nothing is found. For separators (S 5 or 6) both adjoining zones are
// searched, so the list can hold neighbours from either side.
void TEstructura::VecinosLado(int E, int Z, int S, bool SaltaAcoples, bool ConRellenos,
                              TEstructuraEZSNs& Vecinos) const
{
    Vecinos.clear();
    const TEstructuraElemento* el = FElementos.EnUso(E);
    if (!el || el->Forma == deef_Hueco || el->Forma == deef_Relleno)
        return;
    const int n = el->ZonasCount;
    auto entra = [&](int Zona, int Lado, int M) {
        vecinosEntra(hijo(*el, Zona), Lado, M, SaltaAcoples, ConRellenos, 0, Vecinos);
    };
    if (Datos_Estructura::EsCapa(el->Tipo)) {
        if (FElementos.TrozosIndexOf(E, Z, S) != -1)
            entra(0, S, Z);
    } else if (el->Tipo == deetModulosDivisor) {
        if (S == 5 && Z >= 0 && Z <= n - 2 && ModulosDivisoresHay(Z)) {
            entra(Z, 3, Z);
            entra(Z + 1, 1, Z + 1);
        }
    } else if (el->Tipo == deetDivisor) {
        const bool v = el->Forma == deef_DivisorV;
        // n zones have n - 1 separators, hence the limit n - 2. Separator Z is seen from zone Z
        // through its right or top side and from zone Z + 1 through its left or bottom side.
        if (((v && S == 5) || (!v && el->Forma == deef_DivisorH && S == 6)) && Z >= 0 && Z <= n - 2) {
            entra(Z, v ? 3 : 2, Z);
            entra(Z + 1, v ? 1 : 4, Z + 1);
        }
    } else if (FormaTieneLado(el->Forma, S) && Z >= 0 && Z <= n - 1) {
        entra(Z, S, Z);
    }
}

// Climbs from E towards the root until something bounds side S, with X the ancestor under test and
// Y the zone of X the walk came from. Vecino is reset first, so it holds the default value
// whenever the result is false.
bool TEstructura::VecinoExterior(int E, int Z, int S, bool SaltaAcoples, TEstructuraEZSN& Vecino) const
{
    Vecino = {};
    const TEstructuraElemento* el = FElementos.EnUso(E);
    if (!el)
        return false;
    // Fillings are let through for sides 1 to 4 without the form test. For the rest, the side must
    // exist and must lie on the element's outline, not on one of its inner separators.
    if (!(Datos_Estructura::EsRelleno(el->Tipo) && S >= 1 && S <= 4) &&
        (!FormaTieneLado(el->Forma, S) || ZonaLadoEsSeparador(Z, S, el->ZonasCount, el->ZonasHor)))
        return false;
    int Y = el->ParentZ;
    int X = el->ParentE;
    for (int paso = 0; paso <= FElementos.Count(); ++paso) {
        const TEstructuraElemento* x = FElementos.EnUso(X);
        if (!x)
            return false;
        const int n = x->ZonasCount;
        if (Datos_Estructura::EsCapa(x->Tipo)) {
            if (FElementos.TrozosIndexOf(X, Y, S) != -1) {
                Vecino = {X, Y, S, -1};
                return true;
            }
            // Y is deliberately left alone here: it still holds the module index, which the next
            // layer out needs for its own trozo lookup.
            X = x->ParentE;
            continue;
        }
        if (x->Tipo == deetModulosDivisor) {
            // An inner side of a module meets the joint with the next module, if there is one;
            // module 2 looking left gives joint 1. An outer side goes on upwards, again keeping Y
            // as the module index.
            if (S == 1 && Y > 0) {
                if (!ModulosDivisoresHay(Y - 1))
                    return false;
                Vecino = {X, Y - 1, 5, -1};
                return true;
            }
            if (S == 3 && Y < n - 1) {
                if (!ModulosDivisoresHay(Y))
                    return false;
                Vecino = {X, Y, 5, -1};
                return true;
            }
            X = x->ParentE;
            continue;
        }
        if (x->Tipo == deetDivisor) {
            const bool v = x->Forma == deef_DivisorV;
            const bool h = x->Forma == deef_DivisorH;
            // a is the side facing the following zone and b the one facing the preceding zone. A
            // divider of any other form gets -1 for both, which matches no side, so the climb
            // continues past it.
            const int a = v ? 3 : h ? 2 : -1;
            const int b = v ? 1 : h ? 4 : -1;
            if ((S == a && Y < n - 1) || (S == b && Y > 0)) {
                Vecino = separador(X, Y, S);
                return true;
            }
        } else {
            if (FormaTieneLado(x->Forma, S) && !acopleSaltado(*x, SaltaAcoples)) {
                Vecino = {X, Y, S, -1};
                return true;
            }
            // An element without the side lets the search out only from its end zone: zone 0 for
            // left and bottom, zone n - 1 for top and right.
            const bool llega = ((S == 1 || S == 4) && Y == 0) || ((S == 2 || S == 3) && Y == n - 1);
            if (!llega)
                return false;
        }
        Y = x->ParentZ;
        X = x->ParentE;
    }
    return false;
}

// Finds what side S of zone Z runs into at one of its two ends, Anterior choosing which. The end
// is itself a side, T, and the walk climbs until an ancestor supplies it.
bool TEstructura::VecinoExtremo(int E, int Z, int S, bool Anterior, TEstructuraEZSN& Vecino) const
{
    // Going round a zone; a vertical separator runs bottom to top, a
    // horizontal one left to right.
    static constexpr int kAntes[7] = {0, 4, 1, 2, 3, 4, 1};
    // Both tables are indexed by S directly, so entry 0 is never read. For S 1 the previous side
    // is 4 and the next is 2; for separator 6 they are 1 and 3.
    static constexpr int kDespues[7] = {0, 2, 3, 4, 1, 2, 3};
    Vecino = {};
    const TEstructuraElemento* el = FElementos.EnUso(E);
    if (S < 1 || S > 6 || !el || !FormaTieneLado(el->Forma, S))
        return false;
    const int T = Anterior ? kAntes[S] : kDespues[S];
    if (ZonaLadoEsSeparador(Z, T, el->ZonasCount, el->ZonasHor))
        return false;
    int Y = el->ParentZ;
    int X = el->ParentE;
    for (int paso = 0; paso <= FElementos.Count(); ++paso) {
        const TEstructuraElemento* x = FElementos.EnUso(X);
        // The search stays within one module: reaching a module divider or a layer ends it with no
        // result.
        if (!x || x->Tipo == deetModulosDivisor || Datos_Estructura::EsCapa(x->Tipo))
            return false;
        const bool esSeparador = ZonaLadoEsSeparador(Y, T, x->ZonasCount, x->ZonasHor);
        if (x->Tipo == deetDivisor) {
            if (esSeparador) {
                Vecino = separador(X, Y, T);
                return true;
            }
        } else {
            if (FormaTieneLado(x->Forma, T)) {
                Vecino = {X, Y, T, -1};
                return true;
            }
            if (esSeparador)
                return false;
        }
        Y = x->ParentZ;
        X = x->ParentE;
    }
    return false;
}

// Climbs until the parent is a module divider and returns the zone held there, which is the module
// index. An irregular form met on the way, E itself included, gives -1.
int TEstructura::ElementoAModulo(int E) const
{
    for (int paso = 0; paso <= FElementos.Count(); ++paso) {
        const TEstructuraElemento* el = FElementos.EnUso(E);
        if (!el || el->Forma == deef_Irregular)
            return -1;
        const TEstructuraElemento* padre = FElementos.EnUso(el->ParentE);
        if (padre && padre->Tipo == deetModulosDivisor)
            return el->ParentZ;
        E = el->ParentE;
    }
    return -1;
}

TDatosPerfilPunto_SiLados TEstructura::SiLadosPunto(int E, int Z, int S) const
{
    TDatosPerfilPunto_SiLados r;
    if (S == 2 || S == 4 || S == 6)
        r.Include(dptslHorizontal);
    if (S == 1 || S == 3 || S == 5)
        r.Include(dptslVertical);
    static constexpr TDatosPerfilPunto_SiLado kLado[5] = {dptslUnknow, dptslIzquierdo, dptslSuperior, dptslDerecho,
                                                         dptslInferior};
    if (S >= 1 && S <= 4)
        r.Include(kLado[S]);
    if (FElementos.EnUso(E)) {
        TEstructuraEZSNs v;
        // Couplings are not skipped and fillings are not reported here, so only the nearest
        // profiles count. On a separator, a match on either side is enough to set the flag.
        VecinosLado(E, Z, S, false, false, v);
        for (const TEstructuraEZSN& w : v) {
            const TDatosEstructura_ElementoTipo t = FElementos.Items(w.E)->Tipo;
            if (t == deetRecogeVierte || t == deetCerco)
                r.Include(dptslAntesCercoORecoge);
            if (t == deetCajon || t == deetGuia)
                r.Include(dptslAntesGuia);
        }
    }
    return r;
}

bool TEstructura::EsCercoUHojaCorredera(int E, int Z, int S) const
{
    const TEstructuraElemento* el = FElementos.EnUso(E);
    if (!el || Z < 0 || Z > el->ZonasCount - 1)
        return false;
    // A sliding leaf qualifies whatever S is; frames and dividers qualify only through a neighbour
    // on that side.
    if (el->Tipo == deetHojaCorredera)
        return true;
    if (el->Tipo != deetCerco && el->Tipo != deetDivisor)
        return false;
    TEstructuraEZSNs v;
    // Couplings are skipped so that one standing between the frame and the leaf does not hide it.
    VecinosLado(E, Z, S, true, false, v);
    for (const TEstructuraEZSN& w : v)
        if (FElementos.Items(w.E)->Tipo == deetHojaCorredera)
            return true;
    return false;
}

bool TEstructura::DatosJunquilloLado(int E, int Z, int S, QString& TablaJunquillos, int& Espesor,
                                     QString& Subutilizacion, TDatosPerfil_TipoAcabado& TipoAcabado) const
{
    // Puts all four outputs back to their empty state. It runs once up front and again on each
    // later failure, so a false result never leaves half-filled values behind.
    auto nada = [&] {
        TablaJunquillos.clear();
        Subutilizacion.clear();
        Espesor = 0;
        TipoAcabado = dptaInterno;
        return false;
    };
    nada();
    const TEstructuraElemento* el = FElementos.EnUso(E);
    if (!el || !FPerfiles1.HayAlgo(E, Z, S))
        return false;
    TablaJunquillos = Global::Perfil_TablaJunquillos(FPerfiles1.GetEtoCodigo(E, Z, S));
    if (FPerfiles1.GetEtoSubutilizacion(E, Z, S) == QLatin1String("AE") &&
        (el->Tipo == deetCerco || el->Tipo == deetDivisor || el->Tipo == deetAcople)) {
        Subutilizacion = QStringLiteral("AE");
        TipoAcabado = dptaExterno;
    }
    if (TablaJunquillos.isEmpty())
        return nada();
    TEstructuraEZSNs v;
    // Fillings are included because the bead's thickness comes from the one it holds. Exactly one
    // neighbour is required: a separator with glass on both sides yields two and fails.
    VecinosLado(E, Z, S, false, true, v);
    if (v.size() != 1)
        return nada();
    if (!EspesorRelleno(v[0].E, Espesor))
        return nada();
    return true;
}

} // namespace talvex
