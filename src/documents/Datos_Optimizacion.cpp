/*
 * Turns the profile pieces a document needs into bars with their cuts, waste and cost. The
 * AddItemsFrom methods feed AddTmpCorte, which gathers pieces in FTmpPerfiles, one group per
 * profile, finish and sub-finish. Calc then has each group's lengths optimised, in sequence or on
 * worker threads, and hands the gathered pieces, with their angles and origins, out to the
 * patterns that come back. AddBarra merges equal bars and keeps the totals. Calc uses up the
 * gathered pieces, and if it fails the whole object is emptied.
 */
#include "documents/Datos_Optimizacion.h"

#include "catalogue/costes/Datos_CondicionesProveedores.h"
#include "catalogue/perfiles/Global_Perfiles.h"
#include "documents/Documento_Materiales.h"
#include "foundation/general/General_Abort.h"
#include "foundation/general/General_NumberText.h"
#include "foundation/idioma/Global_Idioma.h"
#include "foundation/general/UiHooks.h"
#include "optimiser/Datos_Optimizacion_Algoritmo0.h"
#include "optimiser/Datos_Optimizacion_Nivel.h"
#include "store/Global_Formulas.h"
#include "store/Global_Lookups.h"
#include "structure/Estructura.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <exception>
#include <limits>
#include <mutex>
#include <thread>

namespace talvex {

namespace {

using namespace Datos_Optimizacion_Algoritmos;

// Shared by the whole program. An object copies the level in Clear, so a new default reaches it
// only at its next Clear; the thread count is read at each Calc, where 0 means as many as the
// hardware reports.
std::atomic<int> gOptNivelDefecto{0};
std::atomic<int> gOptHilos{0};

// Counts entries, not pieces: 30 equal pieces from one line take a single entry.
constexpr int kOptMaxCortesBarra = 200; // cut entries of one bar

QString optTexto(int conjunto, int id) { return Global::Texto(conjunto, id); }

// More pieces of one length than the optimiser counts: refused, naming them.
[[noreturn]] void optDemasiadasPiezas(const QString& Perfil, int Medida)
{
    General::AbortMsg(QStringLiteral("El perfil %1 tiene más de %2 piezas de %3 mm: no se pueden optimizar.")
                          .arg(Perfil.trimmed(), General::Int_ToStrGrouped(std::numeric_limits<int>::max()),
                               General::Int_ToStrGrouped(Medida)));
}

// One group's lengths, longest first, with their demands, and the answer:
// a group above the optimiser's limit of lengths gets the baseline without
// limits instead of its level.
struct OptGrupoTrabajo {
    // Parallel arrays: index i means the same length here and in the patterns that Piezas reads,
    // so they must not be reordered once the group has been optimised.
    std::vector<int> Medida, Cantidad;
    TOptimizacion_Resultado Resultado;
    Datos_Optimizacion_Algoritmo0::TOptimizacion_ResultadoLibre Libre;
    bool SinLimite = false;
    // What the group's run threw, kept so that Calc can rethrow it on its own thread and in group
    // order.
    std::exception_ptr Error;

    // These three read whichever answer SinLimite selects, so Calc builds bars the same way for
    // both.
    int Patrones() const { return SinLimite ? int(Libre.Patrones.size()) : Resultado.P(); }
    int Unidades(int p) const { return SinLimite ? Libre.Unidades[size_t(p)] : Resultado.Unidades[size_t(p)]; }
    int Piezas(int p, size_t i) const
    {
        return SinLimite ? Libre.Patrones[size_t(p)][i] : Resultado.Patrones[size_t(p)][i];
    }
};

// Expects an empty w. Entries of 1200 x 2, 800 x 3 and 1200 x 1 with another angle become the
// lengths 1200, 800 with demands 3, 3.
void optPreparaGrupo(const TDatos_Optimizacion_TmpPerfil& g, OptGrupoTrabajo& w)
{
    // Distinct lengths in first-seen order; angles and origins don't matter here.
    for (const TDatos_Optimizacion_TmpCorte& c : g.Cortes) {
        const auto it = std::find(w.Medida.begin(), w.Medida.end(), c.Medida);
        if (it != w.Medida.end()) {
            int& cantidad = w.Cantidad[size_t(it - w.Medida.begin())];
            // AddTmpCorte limits each entry on its own; entries that differ only in angle or
            // origin are added together here, so their sum can pass int even though each one fits.
            // Hence the addition in qint64.
            if (qint64(cantidad) + c.Cantidad > std::numeric_limits<int>::max())
                optDemasiadasPiezas(g.Perfil, c.Medida);
            cantidad += c.Cantidad;
        } else {
            w.Medida.push_back(c.Medida);
            w.Cantidad.push_back(c.Cantidad);
        }
    }
    std::vector<size_t> orden(w.Medida.size());
    for (size_t i = 0; i < orden.size(); ++i)
        orden[i] = i;
    // Sorts indices instead of lengths, so that each demand moves together with its length.
    std::stable_sort(orden.begin(), orden.end(), [&](size_t a, size_t b) { return w.Medida[a] > w.Medida[b]; });
    std::vector<int> m, q;
    for (size_t i : orden) {
        m.push_back(w.Medida[i]);
        q.push_back(w.Cantidad[i]);
    }
    w.Medida = std::move(m);
    w.Cantidad = std::move(q);
}

// GrupoCount and GrupoIndex place the group's trials on the progress.
void optOptimizaGrupo(const TDatos_Optimizacion_TmpPerfil& g, int nivel, int grupos, int indice, Progress* progreso,
                      OptGrupoTrabajo& w)
{
    optPreparaGrupo(g, w);
    // A profile only of lines of quantity 0 has no piece to place: no bar.
    if (w.Medida.empty())
        return;
    // The trim is lost at both ends: a 6500 bar with a trim of 20 leaves 6460 to cut from.
    const int util = g.MedBarra - 2 * g.MedDescCab;
    // Level 9 is exempt from the limit and goes to Optimizacion_Nivel with however many lengths
    // there are.
    if (int(w.Medida.size()) > MaxTipos && nivel != 9) {
        w.SinLimite = true;
        Datos_Optimizacion_Algoritmo0::Algoritmo0_OptimizarLibre(util, g.MedDescCor, w.Libre, w.Cantidad, w.Medida);
        return;
    }
    TOptimizacion_Enlaces enlaces;
    // Below level 2 the optimiser gets no progress; the callers advance it group by group instead.
    enlaces.Progreso = nivel >= 2 ? progreso : nullptr;
    enlaces.Texto = optTexto;
    Optimizacion_Nivel(util, g.MedDescCor, grupos, indice, enlaces, nivel, w.Resultado, w.Cantidad, w.Medida);
}

// Cuts must match in order as well as content. Unidades is left out because it is what AddBarra
// adds up.
bool optMismaBarra(const TDatos_Optimizacion_Barra& a, const TDatos_Optimizacion_Barra& b)
{
    return a.Perfil == b.Perfil && a.Acabado == b.Acabado && a.SubAcabado == b.SubAcabado &&
           a.MedidaSob == b.MedidaSob && a.MedidaLibre == b.MedidaLibre && a.Cortes == b.Cortes;
}

// A strict order: bars equal in all three texts are not less than each other, whatever their cuts.
bool optBarraMenor(const TDatos_Optimizacion_Barra& a, const TDatos_Optimizacion_Barra& b)
{
    if (const int c = QString::compare(a.Perfil, b.Perfil, Qt::CaseSensitive))
        return c < 0;
    if (const int c = QString::compare(a.Acabado, b.Acabado, Qt::CaseSensitive))
        return c < 0;
    return QString::compare(a.SubAcabado, b.SubAcabado, Qt::CaseSensitive) < 0;
}

// The groups on Hilos worker threads, each taking the next one; the answers
// are the sequential run's (each group's answer depends on the group alone).
// This thread waits without blocking its events: it shows how far the groups
// are, trial by trial at levels 2 and above, and keeps the progress window
// alive, whose modality keeps the rest of the program out of reach meanwhile.
void optOptimizaEnHilos(const std::vector<TDatos_Optimizacion_TmpPerfil>& Grupos, int Nivel, int Hilos,
                        Progress* Progreso, std::vector<OptGrupoTrabajo>& Trabajo)
{
    const int grupos = int(Grupos.size());
    // Written by the workers and read here for display only, so relaxed access is enough. The
    // results themselves reach this thread through the mutex that guards hechos.
    std::vector<std::atomic<int>> avance(Grupos.size());   // percent of each group
    std::atomic<int> siguiente{0};
    std::atomic<bool> parar{false};
    std::mutex m;
    std::condition_variable cv;
    int hechos = 0;
    auto trabaja = [&] {
        // The increment gives each index to one worker alone, so the slots of Trabajo and avance
        // need no lock. parar is tested first, so no group is taken after a stop.
        for (int g; !parar && (g = siguiente++) < grupos;) {
            std::atomic<int>& mio = avance[size_t(g)];
            ProgressFunction ensayos([&mio](int p) { mio.store(std::clamp(p, 0, 100), std::memory_order_relaxed); });
            try {
                // Passed as group 0 of 1, so that the trials of this group span the full 0 to 100
                // of its own entry in avance.
                optOptimizaGrupo(Grupos[size_t(g)], Nivel, 1, 0, &ensayos, Trabajo[size_t(g)]);
            } catch (...) {
                // An exception leaving a thread's function would end the program. The failed group
                // still counts in hechos below; otherwise the wait would never finish.
                Trabajo[size_t(g)].Error = std::current_exception();
            }
            mio.store(100, std::memory_order_relaxed);
            std::lock_guard lock(m);
            ++hechos;
            cv.notify_one();
        }
    };
    // The order of declaration matters: on leaving, paraAlSalir is destroyed first and sets parar,
    // then the threads are joined, and only after that do the mutex, counters and other locals
    // they use disappear.
    std::vector<std::jthread> pool;
    // Whatever leaves this function early, no worker starts another group.
    struct TParaAlSalir {
        std::atomic<bool>& Parar;
        ~TParaAlSalir() { Parar = true; }
    } paraAlSalir{parar};
    for (int t = 0; t < Hilos; ++t)
        pool.emplace_back(trabaja);

    int mostrado = -1;
    for (bool todos = false; !todos;) {
        {
            // Waits at most 20 ms at a time, so the progress window is served even while no group
            // finishes. The last pass still shows the final position.
            std::unique_lock lock(m);
            todos = cv.wait_for(lock, std::chrono::milliseconds(20), [&] { return hechos == grupos; });
        }
        int suma = 0;
        for (const std::atomic<int>& a : avance)
            suma += a.load(std::memory_order_relaxed);
        // The mean over all groups, redrawn only when it changes: four groups at 100, 50, 0 and 0
        // show 37. The division is sound because Calc comes here only with two or more groups.
        if (const int pos = suma / grupos; pos != mostrado) {
            Progress_SetPosition(Progreso, pos);
            mostrado = pos;
        }
        Progress_KeepAlive(Progreso);
    }
}

} // namespace

TDatos_Optimizacion::TDatos_Optimizacion() { Clear(); }

int TDatos_Optimizacion::NivelDefecto() { return gOptNivelDefecto; }

void TDatos_Optimizacion::SetNivelDefecto(int Nivel)
{
    // A level outside 0 to 9 becomes 0; the others are stored as NivelUsable returns them.
    gOptNivelDefecto = Nivel < 0 || Nivel > 9 ? 0 : NivelUsable(Nivel);
}

int TDatos_Optimizacion::Hilos() { return gOptHilos; }
void TDatos_Optimizacion::SetHilos(int Hilos) { gOptHilos = std::max(0, Hilos); }

// Also drops the gathered pieces and the warnings, and sets FNivel back to the program's default.
void TDatos_Optimizacion::Clear()
{
    FBarras.clear();
    FTmpPerfiles.clear();
    FNivel = NivelDefecto();
    FCalcOk = false;
    FTotMedida = 0;
    FTotMedidaDpt = 0;
    FTotCoste = 0;
    FTotCosteDpt = 0;
    FAvisos.clear();
}

// False empties the whole object, gathered pieces included; true only sets the flag. AddTmpCorte
// therefore clears FCalcOk directly, to keep what has been gathered.
void TDatos_Optimizacion::SetCalcOk(bool Value)
{
    if (!Value)
        Clear();
    FCalcOk = Value;
}

int TDatos_Optimizacion::Cortes_Count(int B) const
{
    const TDatos_Optimizacion_Barra* b = Barras_Get(B);
    return b ? int(b->Cortes.size()) : 0;
}

// Null outside the list. The pointer goes into FBarras, so adding, sorting or clearing bars can
// leave it dangling or on another bar.
PDatos_Optimizacion_Barra TDatos_Optimizacion::Barras_Get(int B)
{
    return B >= 0 && B < Barras_Count() ? &FBarras[size_t(B)] : nullptr;
}

const TDatos_Optimizacion_Barra* TDatos_Optimizacion::Barras_Get(int B) const
{
    return B >= 0 && B < Barras_Count() ? &FBarras[size_t(B)] : nullptr;
}

PDatos_Optimizacion_Corte TDatos_Optimizacion::Cortes_Get(int B, int C)
{
    PDatos_Optimizacion_Barra b = Barras_Get(B);
    return b && C >= 0 && C < int(b->Cortes.size()) ? &b->Cortes[size_t(C)] : nullptr;
}

const TDatos_Optimizacion_Corte* TDatos_Optimizacion::Cortes_Get(int B, int C) const
{
    const TDatos_Optimizacion_Barra* b = Barras_Get(B);
    return b && C >= 0 && C < int(b->Cortes.size()) ? &b->Cortes[size_t(C)] : nullptr;
}

// Adds nothing unless the structure's costing is done, since finish, supplier and cost come from
// it. Veces multiplies the count of each piece.
void TDatos_Optimizacion::AddItemsFrom_Estructura(const TEstructura* Estructura, int Veces, int MedidaDef,
                                                  const TDatos_CondicionesProveedores* Condiciones,
                                                  const QString& LineaOrigen, const QString& ReferenciaOrigen)
{
    if (!Estructura || !Estructura->CalcPresupOk())
        return;
    for (const TEstructuraDesPerfil& l : Estructura->DesPerfiles().Lista())
        AddTmpCorte(Veces, MedidaDef, Condiciones, LineaOrigen, ReferenciaOrigen, l.Codigo, l.Presup_Acabado,
                    l.Presup_Subacabado, l.Presup_Proveedor, l.Medida, l.Cantidad, l.CorteI, l.CorteD,
                    l.Presup_ProvCoste, l.Presup_ProvDto1, l.Presup_ProvDto2);
}

// Takes only the items of profile type, from materials already calculated, with both ends cut at
// 90.
void TDatos_Optimizacion::AddItemsFrom_MaterialesExtra(const TDatos_MaterialesExtra* Materiales, int Veces,
                                                       int MedidaDef,
                                                       const TDatos_CondicionesProveedores* Condiciones,
                                                       const QString& LineaOrigen, const QString& ReferenciaOrigen)
{
    if (!Materiales || !Materiales->CalcOk())
        return;
    for (int i = 0; i < Materiales->Items_Count(); ++i) {
        const TDatos_MaterialesExtra_Item* m = Materiales->Items_Get(i);
        if (!m || m->MaterialExtraTipo != Datos::dmetPerfil)
            continue;
        // Metres to whole millimetres, halves to even.
        const double mm = std::nearbyint(m->CalcMedida * 1000);
        // Not finite, or 1e9 and above, becomes 0, because converting such a double to int is
        // undefined. AddTmpCorte places nothing for a length of 0.
        const int medida = std::isfinite(mm) && std::abs(mm) < 1e9 ? int(mm) : 0;
        AddTmpCorte(Veces, MedidaDef, Condiciones, LineaOrigen, ReferenciaOrigen, m->Codigo, m->CalcAcabado,
                    m->CalcSubacabado, m->CalcProveedor, medida, m->Unidades, Datos::dpc90, Datos::dpc90,
                    m->CalcCoste, m->CalcDto1, m->CalcDto2);
    }
}

// Adds one piece, Cantidad x Veces times, to its group. The first piece of a group fixes supplier,
// cost, discounts and bar measures; later ones with other values join it unchanged.
void TDatos_Optimizacion::AddTmpCorte(int Veces, int MedidaDef, const TDatos_CondicionesProveedores* Condiciones,
                                      const QString& LineaOrigen, const QString& ReferenciaOrigen,
                                      const QString& Perfil, const QString& Acabado, const QString& Subacabado,
                                      const QString& Proveedor, int Medida, int Cantidad,
                                      Datos::TDatosPerfil_Corte CorteI, Datos::TDatosPerfil_Corte CorteD,
                                      double ProvCoste, double ProvDto1, double ProvDto2)
{
    // Bars already calculated stay: another Calc adds its own bars and totals to them.
    FCalcOk = false;
    auto g = std::find_if(FTmpPerfiles.begin(), FTmpPerfiles.end(), [&](const TDatos_Optimizacion_TmpPerfil& t) {
        return t.Perfil == Perfil && t.Acabado == Acabado && t.Subacabado == Subacabado;
    });
    if (g == FTmpPerfiles.end()) {
        TDatos_Optimizacion_TmpPerfil n;
        n.Perfil = Perfil;
        n.Acabado = Acabado;
        n.Subacabado = Subacabado;
        n.Proveedor = Proveedor;
        n.ProvCoste = ProvCoste;
        n.ProvDto1 = ProvDto1;
        n.ProvDto2 = ProvDto2;
        int barra = 0;
        if (Condiciones)
            Condiciones->CorrigeMedidaDePerfil(Proveedor, Perfil, Global::Perfil_Serie(Perfil), Acabado, barra);
        // The default length applies only where the supplier's conditions leave 0.
        if (barra == 0)
            barra = MedidaDef;
        int descabezado = 0, corte = 0;
        Global::Perfil_MedidasBarra(Perfil, barra, descabezado, corte);
        // -1 is "nobody defines it": no trim, no kerf.
        n.MedBarra = barra;
        n.MedDescCab = std::max(0, descabezado);
        n.MedDescCor = std::max(0, corte);
        FTmpPerfiles.push_back(std::move(n));
        // push_back may move the vector's storage, so the iterator is taken again.
        g = FTmpPerfiles.end() - 1;
    }
    // Must be positive for the loop below: with 0 the remainder r would never shrink and the loop
    // would not end.
    const int util = g->MedBarra - 2 * g->MedDescCab;
    if (util < 10)
        General::AbortMsg(optTexto(49, 13));
    // A piece of no length or no count places nothing.
    const qint64 piezas = qint64(Cantidad) * Veces;
    if (Medida <= 0 || piezas <= 0)
        return;
    // A piece longer than the usable length is split: with 6460 usable, 15000 becomes 6460, 6460
    // and 2080. The # before the origin marks such parts, and OldReconstruyeLineaRef takes it off
    // to find the line.
    const bool troceada = Medida > util;
    const QString origen = troceada ? QStringLiteral("#") + LineaOrigen : LineaOrigen;
    for (int r = Medida; r > 0;) {
        const int trozo = std::min(r, util);
        TDatos_Optimizacion_TmpCorte c;
        c.Medida = trozo;
        // Only the first part keeps the left angle and only the last the right one; the joints
        // between are cut at 90. A piece that fits is first and last at once and keeps both.
        c.CorteI = r == Medida ? CorteI : Datos::dpc90;
        c.CorteD = r == trozo ? CorteD : Datos::dpc90;
        c.LineaOrigen = origen;
        c.ReferenciaOrigen = ReferenciaOrigen;
        r -= trozo;
        auto it = std::find_if(g->Cortes.begin(), g->Cortes.end(),
                               [&](const TDatos_Optimizacion_TmpCorte& t) { return t.MismaPieza(c); });
        // Counts beyond int are refused, never cut down to it.
        const qint64 total = it != g->Cortes.end() ? it->Cantidad + piezas : piezas;
        if (total > std::numeric_limits<int>::max())
            optDemasiadasPiezas(Perfil, trozo);
        if (it != g->Cortes.end()) {
            it->Cantidad = int(total);
        } else {
            c.Cantidad = int(total);
            g->Cortes.push_back(std::move(c));
        }
    }
}

// The totals grow by Barra's units whether it is merged or appended, so pass only the units being
// added. The search runs from the newest bar because Calc creates the bars of one pattern in a
// row.
void TDatos_Optimizacion::AddBarra(const TDatos_Optimizacion_Barra& Barra)
{
    auto it = std::find_if(FBarras.rbegin(), FBarras.rend(),
                           [&](const TDatos_Optimizacion_Barra& b) { return optMismaBarra(b, Barra); });
    if (it != FBarras.rend())
        it->Unidades += Barra.Unidades;
    else
        FBarras.push_back(Barra);
    const double p = Global::AplicaDescuentos(Barra.ProvCoste, Barra.ProvDto1, Barra.ProvDto2);
    FTotMedida += qint64(Barra.Medida) * Barra.Unidades;
    FTotMedidaDpt += (qint64(Barra.MedidaSob) + Barra.MedidaLibre) * Barra.Unidades;
    // The price is per metre and lengths are in millimetres: at 4 per metre after discounts, 2
    // bars of 6500 add 52. The waste cost below works the same way.
    FTotCoste += p * Barra.Medida / 1000.0 * Barra.Unidades;
    FTotCosteDpt += p * (Barra.MedidaSob + Barra.MedidaLibre) / 1000.0 * Barra.Unidades;
}

// Optimises the groups, builds the bars and sorts them. A level out of range aborts before
// anything has changed; a failure inside the try block clears the object.
void TDatos_Optimizacion::Calc()
{
    if (FNivel < 0 || FNivel > 9)
        General::AbortSilent();
    FCalcOk = false;
    FAvisos.clear();
    std::unique_ptr<Progress> progreso = UiHooks::OpenProgress(optTexto(49, 14), true);
    const int grupos = int(FTmpPerfiles.size());
    std::vector<OptGrupoTrabajo> trabajo(static_cast<size_t>(grupos));
    try {
        int hilos = Hilos() > 0 ? Hilos() : int(std::thread::hardware_concurrency());
        // hardware_concurrency may return 0, which is raised to 1. There are never more threads
        // than groups: 16 with 3 groups gives 3. The inner max keeps the upper bound valid when
        // there are no groups.
        hilos = std::clamp(hilos, 1, std::max(1, grupos));
        if (hilos <= 1) {
            for (int g = 0; g < grupos; ++g) {
                if (FNivel <= 1)
                    Progress_SetPosition(progreso.get(), (g + 1) * 100 / grupos);
                try {
                    optOptimizaGrupo(FTmpPerfiles[size_t(g)], FNivel, grupos, g, progreso.get(), trabajo[size_t(g)]);
                } catch (...) {
                    // Kept in the slot instead of thrown, so both ways of running report failures
                    // through the loop below.
                    trabajo[size_t(g)].Error = std::current_exception();
                    break; // the sequential run stops at its first failure
                }
            }
        } else {
            optOptimizaEnHilos(FTmpPerfiles, FNivel, hilos, progreso.get(), trabajo);
        }

        // The bars, group by group in creation order, as the sequential run builds them.
        for (int g = 0; g < grupos; ++g) {
            OptGrupoTrabajo& w = trabajo[size_t(g)];
            // Several groups may have failed on threads; the first in group order is the one
            // thrown, as in the sequential run.
            if (w.Error)
                std::rethrow_exception(w.Error);
            TDatos_Optimizacion_TmpPerfil& grupo = FTmpPerfiles[size_t(g)];
            if (w.SinLimite && FNivel > 0)
                FAvisos << QStringLiteral("El perfil %1 en acabado %2 tiene más de %3 medidas de corte distintas: sus "
                                          "barras se han optimizado con el nivel 0.")
                               .arg(grupo.Perfil.trimmed(),
                                    grupo.Subacabado.trimmed().isEmpty()
                                        ? grupo.Acabado.trimmed()
                                        : grupo.Acabado.trimmed() + QLatin1Char(' ') + grupo.Subacabado.trimmed())
                               .arg(MaxTipos);
            for (int p = 0; p < w.Patrones(); ++p) {
                // Each unit is built as a bar of its own, because units of one pattern may receive
                // pieces from different lines. AddBarra joins those that turn out equal.
                for (int u = 0; u < w.Unidades(p); ++u) {
                    TDatos_Optimizacion_Barra b;
                    b.Perfil = grupo.Perfil;
                    b.Acabado = grupo.Acabado;
                    b.SubAcabado = grupo.Subacabado;
                    b.Proveedor = grupo.Proveedor;
                    b.ProvCoste = grupo.ProvCoste;
                    b.ProvDto1 = grupo.ProvDto1;
                    b.ProvDto2 = grupo.ProvDto2;
                    b.Medida = grupo.MedBarra;
                    b.MedidaDescCab = grupo.MedDescCab;
                    b.MedidaDescCor = grupo.MedDescCor;
                    b.Unidades = 1;
                    // From here on MedidaSob, MedidaLibre and the lengths of the placed pieces add
                    // up to Medida: a piece is taken from MedidaLibre, and a kerf moves from
                    // MedidaLibre to MedidaSob.
                    b.MedidaSob = 2 * grupo.MedDescCab;
                    b.MedidaLibre = grupo.MedBarra - 2 * grupo.MedDescCab;
                    const int kerf = grupo.MedDescCor;
                    for (size_t i = 0; i < w.Medida.size(); ++i) {
                        // The pattern gives only a count per length; the loop fills it from the
                        // gathered entries in order. For 3 of 1200, with 2 left in line A and 5 in
                        // line B, it takes 2 from A and 1 from B, leaving 4 for later bars.
                        int e = w.Piezas(p, i);
                        for (TDatos_Optimizacion_TmpCorte& pend : grupo.Cortes) {
                            if (e <= 0)
                                break;
                            if (pend.Medida != w.Medida[i] || pend.Cantidad <= 0)
                                continue;
                            const int c = std::min(pend.Cantidad, e);
                            // Tested before adding, so a bar may hold exactly the maximum and the
                            // next entry aborts the whole calculation.
                            if (int(b.Cortes.size()) >= kOptMaxCortesBarra)
                                General::AbortMsg(optTexto(49, 16));
                            TDatos_Optimizacion_Corte corte = pend;
                            corte.Cantidad = c;
                            b.Cortes.push_back(std::move(corte));
                            b.MedidaLibre -= pend.Medida * c;
                            // A kerf after each piece while the free remainder holds one.
                            if (kerf > 0 && b.MedidaLibre >= kerf) {
                                // Three pieces of 2150 in 6460 leave 10; with a kerf of 5 only
                                // min(3, 10 / 5) = 2 kerfs are charged, as the last piece ends at
                                // the trim.
                                const int n = std::min(c, b.MedidaLibre / kerf);
                                b.MedidaLibre -= n * kerf;
                                b.MedidaSob += n * kerf;
                            }
                            pend.Cantidad -= c;
                            e -= c;
                        }
                    }
                    AddBarra(b);
                }
            }
        }

        // Selection sort by profile, finish and sub-finish, as stored documents list them.
        for (size_t i = 0; i + 1 < FBarras.size(); ++i) {
            // Not stable: B1, B2, A ends as A, B2, B1. Another sorting method could list bars with
            // equal keys in a different order.
            size_t menor = i;
            for (size_t j = i + 1; j < FBarras.size(); ++j)
                if (optBarraMenor(FBarras[j], FBarras[menor]))
                    menor = j;
            if (menor != i)
                std::swap(FBarras[i], FBarras[menor]);
        }
        FCalcOk = true;
        // Their counts were used up by the bars, so a further Calc starts from newly added pieces
        // only.
        FTmpPerfiles.clear();
    } catch (...) {
        // No half-built result remains. The gathered pieces go as well, so the caller has to add
        // them again before another try.
        Clear();
        throw;
    }
}

void TDatos_Optimizacion::OldReconstruyeLineaRef(const QStringList& LineasYReferencias)
{
    for (TDatos_Optimizacion_Barra& b : FBarras) {
        for (TDatos_Optimizacion_Corte& c : b.Cortes) {
            QString clave = c.LineaOrigen;
            if (clave.startsWith(u'#'))
                clave.remove(0, 1);
            clave = clave.trimmed();
            // A cut without a line keeps the reference it has.
            if (clave.isEmpty())
                continue;
            c.ReferenciaOrigen.clear();
            for (const QString& e : LineasYReferencias) {
                if (e.left(4).trimmed() == clave) {
                    c.ReferenciaOrigen = e.mid(4);
                    break;
                }
            }
        }
    }
}

} // namespace talvex
