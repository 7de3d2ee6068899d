// Second pass of the cut-list calculation: the element tree walked again with
// the real rectangle of every zone (mm; x from the modules' left edge, y up
// from the floor line). Separators stand where their dimensions put them,
// profiles are cut to the zone's side less their end offsets, each zone
// shrinks by its profiles' face offsets before its contents are sized, and
// the outline of the module row gives the lengths of the outer layers.
#include "structure/Estructura.h"

#include "foundation/general/General_Abort.h"
#include "foundation/general/General_Arrays.h"
#include "structure/Datos_Estructura.h"
#include "structure/Estructura_Puntos.h"

#include <algorithm>

namespace talvex {

using namespace Datos;
using Estructura::RedondeaMedida;

namespace {

const QString kSegundaPasadaHueco = QStringLiteral("****  Hay un hueco en la estructura, revísela  ****");

// The face offset of a side's profile; 0 without a profile code.
double segundaPasadaInfC(const TEstructuraPerfiles1& p, int E, int Z, int S)
{
    return p.HayAlgo(E, Z, S) ? p.GetEtoCalcInfC(E, Z, S) : 0;
}

} // namespace

void TEstructura::CalcularDespiece(QStringList& Errores)
{
    CalcularDespieceElemento(FElementoPrimero, TEstructuraRect{}, Errores);
    CalcularDespieceContorno(Errores);
}

void TEstructura::CalcularDespieceElemento(int E, const TEstructuraRect& Rect, QStringList& Errores)
{
    // A damaged tree with a loop would recurse for ever: the depth is bounded
    // by the slot count, as every other walk of the tree.
    static thread_local int profundidad = 0;
    struct Nivel {
        Nivel() { ++profundidad; }
        ~Nivel() { --profundidad; }
    } nivel;
    if (profundidad > FElementos.Count() + 1)
        General::AbortSilent();

    const TEstructuraElemento* el = FElementos.EnUso(E);
    if (!el)
        return;
    auto hijo = [&](int Z) { return Z >= 0 && Z < int(el->Childs.size()) ? el->Childs[size_t(Z)] : -1; };

    if (el->Tipo == deetModulosDivisor) {
        for (int i = 0; i + 1 < FModulosCount; ++i) {
            if (!ModulosDivisoresHay(i))
                continue;
            const double medida = std::min(ModuloT(i), ModuloT(i + 1)) - std::max(ModuloB(i), ModuloB(i + 1)) -
                                  FPerfiles1.GetEtoCalcInfI(E, i, 5) - FPerfiles1.GetEtoCalcInfD(E, i, 5);
            DespiecePerfil(E, i, 5, medida, false, Errores);
        }
        for (int i = 0; i < FModulosCount; ++i)
            CalcularDespieceElemento(hijo(i), {ModuloL(i), ModuloB(i), ModuloR(i), ModuloT(i)}, Errores);
        return;
    }
    if (el->Forma == deef_Hueco) {
        General::StrArray_AddIfNew(Errores, kSegundaPasadaHueco);
        return;
    }
    if (el->Tipo == deetCajon) {
        CalcularMedCajon(E, Rect);
        const TEstructuraCajon* c = FCajones.Items(FCajones.IndexOf(E));
        TEstructuraRect r = Rect;
        r.y2 -= c->CalcMedAlto + c->CalcInfT;
        CalcularDespieceElemento(hijo(0), r, Errores);
        return;
    }
    if (Datos_Estructura::FormaConLados(el->Forma)) {
        const int n = el->ZonasCount;
        const bool hor = el->ZonasHor;
        const bool divisor = el->Tipo == deetDivisor;
        // The separators, placed between the outer profiles' faces.
        std::vector<int> ejes;
        if (n >= 2) {
            double s = hor ? Rect.x1 : Rect.y1;
            double e = hor ? Rect.x2 : Rect.y2;
            s += segundaPasadaInfC(FPerfiles1, E, 0, hor ? 1 : 4);
            e -= segundaPasadaInfC(FPerfiles1, E, n - 1, hor ? 3 : 2);
            for (int i = 0; i + 1 < n; ++i) {
                TEstructuraCota* cota = FCotas.Items(FCotas.IndexOf(E, i));
                if (!cota)
                    General::AbortMsg(QStringLiteral("Error interno"));
                if (cota->EsRelativa) {
                    if (cota->ValorRel2 <= 0)
                        General::AbortMsg(QStringLiteral("Error interno"));
                    cota->CalcMedValorIni = RedondeaMedida(s);
                    cota->CalcMedValorAbs =
                        RedondeaMedida(s + (e - s) * double(cota->ValorRel1) / double(cota->ValorRel2));
                } else {
                    cota->CalcMedValorIni = 0;
                    cota->CalcMedValorAbs = RedondeaMedida(cota->ValorAbs);
                }
                ejes.push_back(cota->CalcMedValorAbs);
            }
        }
        std::vector<TEstructuraRect> zonas(size_t(std::max(n, 0)), Rect);
        for (int i = 0; i < n; ++i) {
            TEstructuraRect& r = zonas[size_t(i)];
            if (i > 0)
                (hor ? r.x1 : r.y1) = ejes[size_t(i - 1)];
            if (i + 1 < n)
                (hor ? r.x2 : r.y2) = ejes[size_t(i)];
        }
        for (int j = 0; j < n; ++j) {
            const TEstructuraRect& r = zonas[size_t(j)];
            for (int u = 1; u <= 4; ++u) {
                int v = u;
                if (divisor && u == 3)
                    v = 5;
                else if (divisor && u == 2)
                    v = 6;
                if (!FPerfiles1.HayAlgo(E, j, v))
                    continue;
                const double lado = (u == 1 || u == 3) ? r.y2 - r.y1 : r.x2 - r.x1;
                DespiecePerfil(E, j, v, lado - FPerfiles1.GetEtoCalcInfI(E, j, v) - FPerfiles1.GetEtoCalcInfD(E, j, v),
                               false, Errores);
            }
        }
        // A divisor's zones keep their rectangles: the offsets of the
        // profiles against a separator are measured from its axis.
        if (!divisor)
            for (int j = 0; j < n; ++j) {
                TEstructuraRect& r = zonas[size_t(j)];
                if (FPerfiles1.HayAlgo(E, j, 1))
                    r.x1 += FPerfiles1.GetEtoCalcInfC(E, j, 1);
                if (FPerfiles1.HayAlgo(E, j, 2))
                    r.y2 -= FPerfiles1.GetEtoCalcInfC(E, j, 2);
                if (FPerfiles1.HayAlgo(E, j, 3))
                    r.x2 -= FPerfiles1.GetEtoCalcInfC(E, j, 3);
                if (FPerfiles1.HayAlgo(E, j, 4))
                    r.y1 += FPerfiles1.GetEtoCalcInfC(E, j, 4);
            }
        for (int j = 0; j < n; ++j)
            CalcularDespieceElemento(hijo(j), zonas[size_t(j)], Errores);
        return;
    }
    if (Datos_Estructura::EsRelleno(el->Tipo))
        CalcularMedRelleno(E, Rect);
}

// ---- Outline and outer layers ----

void TEstructura::AnadeFrameEto(int Z, int S, double d, FrameEtos& Lista)
{
    if (!Lista.empty() && Lista.back().S == S && (S == 2 || S == 4)) {
        FrameEto& u = Lista.back();
        if (S == 2)
            u.ZF = Z;
        else
            u.Z = Z;
        u.d += d;
        return;
    }
    Lista.push_back({Z, S, Z, d});
}

namespace {

// The face offset C(k) of the divisor after module k; 0 without one.
double segundaPasadaDivisorC(const TEstructura& Est, int K)
{
    return Est.ModulosDivisoresHay(K) ? Est.Perfiles1().GetEtoCalcInfC(Est.ElementoPrimero(), K, 5) : 0;
}

// x moved by C(K) where module M and its neighbour N differ in Mi (tops or
// bottoms): Mas is the sign when module M's measure exceeds the neighbour's.
double segundaPasadaEsquina(const TEstructura& Est, double x, int K, double Mi, double Otro, double Mas)
{
    if (!Est.ModulosDivisoresHay(K) || Mi == Otro)
        return x;
    const double c = segundaPasadaDivisorC(Est, K);
    return x + (Mi > Otro ? Mas * c : -Mas * c);
}

} // namespace

double TEstructura::ModuloLArriba(int M) const
{
    return M > 0 ? segundaPasadaEsquina(*this, ModuloL(M), M - 1, ModuloT(M), ModuloT(M - 1), 1) : ModuloL(M);
}

double TEstructura::ModuloRArriba(int M) const
{
    return M + 1 < FModulosCount ? segundaPasadaEsquina(*this, ModuloR(M), M, ModuloT(M), ModuloT(M + 1), -1)
                                 : ModuloR(M);
}

// Bottoms: a module reaching lower than its neighbour widens at that corner.
double TEstructura::ModuloLAbajo(int M) const
{
    return M > 0 ? segundaPasadaEsquina(*this, ModuloL(M), M - 1, -ModuloB(M), -ModuloB(M - 1), 1) : ModuloL(M);
}

double TEstructura::ModuloRAbajo(int M) const
{
    return M + 1 < FModulosCount ? segundaPasadaEsquina(*this, ModuloR(M), M, -ModuloB(M), -ModuloB(M + 1), -1)
                                 : ModuloR(M);
}

void TEstructura::CalcularDespieceContorno(QStringList& Errores)
{
    const int n = FModulosCount;
    if (n <= 0)
        return;
    FrameEtos lista;
    AnadeFrameEto(0, 1, ModuloT(0) - ModuloB(0), lista);
    for (int i = 0; i < n; ++i) {
        if (i > 0 && ModuloT(i - 1) < ModuloT(i))
            AnadeFrameEto(i, 8, ModuloT(i) - ModuloT(i - 1), lista);
        AnadeFrameEto(i, 2, ModuloRArriba(i) - ModuloLArriba(i), lista);
        if (i + 1 < n && ModuloT(i + 1) < ModuloT(i))
            AnadeFrameEto(i, 11, ModuloT(i) - ModuloT(i + 1), lista);
    }
    AnadeFrameEto(n - 1, 3, ModuloT(n - 1) - ModuloB(n - 1), lista);
    for (int i = n - 1; i >= 0; --i) {
        if (i + 1 < n && ModuloB(i + 1) > ModuloB(i))
            AnadeFrameEto(i, 12, ModuloB(i + 1) - ModuloB(i), lista);
        AnadeFrameEto(i, 4, ModuloRAbajo(i) - ModuloLAbajo(i), lista);
        if (i > 0 && ModuloB(i - 1) > ModuloB(i))
            AnadeFrameEto(i, 7, ModuloB(i - 1) - ModuloB(i), lista);
    }

    auto entrada = [&](int Z, int S) {
        for (size_t k = 0; k < lista.size(); ++k)
            if (lista[k].Z == Z && lista[k].S == S)
                return int(k);
        return -1;
    };
    const int m = int(lista.size());
    const TEstructuraElemento* modulos = FElementos.EnUso(FElementoPrimero);
    int L = modulos ? modulos->ParentE : -1;
    for (int paso = 0; paso <= FElementos.Count(); ++paso) {
        const TEstructuraElemento* capa = FElementos.EnUso(L);
        if (!capa || !Datos_Estructura::EsCapa(capa->Tipo))
            break;
        const bool cajon = capa->Tipo == deetModulosCajon;
        const bool precerco = capa->Tipo == deetModulosPrecerco;
        TEstructuraCajon* caja = cajon ? FCajones.Items(FCajones.IndexOf(L)) : nullptr;
        // A piece without an outline entry has nothing to be measured against: skipped.
        for (const TEstructuraElementoTrozo& t : capa->Trozos) {
            const int f = entrada(t.Z, t.S);
            if (f < 0)
                continue;
            if (cajon) {
                if (!caja)
                    continue;
                caja->CalcMedHueAncho = FAncho;
                caja->CalcMedHueAlto = FAlto;
                caja->CalcMedAncho = RedondeaMedida(caja->CalcInfD * 2 + FAncho);
                caja->CalcMedAlto = RedondeaMedida(caja->CalcInfA);
                FDesCajones.Add(caja->Codigo, caja->CalcMedAncho, caja->CalcMedAlto,
                                RedondeaMedida(caja->CalcMedHueAncho), RedondeaMedida(caja->CalcMedHueAlto), 1, 0,
                                QString(), QString(), 0, 0, 0, true);
            } else {
                DespiecePerfil(L, t.Z, t.S,
                               lista[size_t(f)].d + FPerfiles1.GetEtoCalcInfI(L, t.Z, t.S) +
                                   FPerfiles1.GetEtoCalcInfD(L, t.Z, t.S),
                               precerco, Errores);
            }
        }
        for (const TEstructuraElementoTrozo& t : capa->Trozos) {
            const int f = entrada(t.Z, t.S);
            if (f < 0)
                continue;
            FrameEto& p = lista[size_t(f == 0 ? m - 1 : f - 1)];
            FrameEto& q = lista[size_t(f == m - 1 ? 0 : f + 1)];
            if (cajon) {
                const double a = caja ? caja->CalcInfA : 0;
                p.d += a;
                q.d += a;
            } else {
                lista[size_t(f)].d += FPerfiles1.GetEtoCalcInfI(L, t.Z, t.S) + FPerfiles1.GetEtoCalcInfD(L, t.Z, t.S);
                const double c = FPerfiles1.GetEtoCalcInfC(L, t.Z, t.S);
                if (t.CI == 1)
                    p.d += c;
                if (t.CD == 1)
                    q.d += c;
            }
        }
        L = capa->ParentE;
    }
}

} // namespace talvex
