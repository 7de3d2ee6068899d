#include "optimiser/Datos_Optimizacion_Algoritmo1.h"

#include "platform/base/Exceptions.h"

#include <algorithm>
#include <bit>
#include <climits>
#include <cmath>
#include <cstring>
#include <limits>

namespace Datos_Optimizacion_Algoritmo1 {

using namespace Datos_Optimizacion_Algoritmos;

namespace {

// A failure inside a trial: the trial is abandoned without a message.
struct FalloEnsayo {};
[[noreturn]] void Falla() { throw FalloEnsayo{}; }

constexpr int EnsayosPorNivel[8] = {3, 30, 50, 100, 300, 400, 1000, 3000};

// Trials that must remain for the linear relaxation's bound to be worth its
// time (tens of milliseconds for tens of types; a genetic trial costs more).
constexpr int EnsayosParaCotaLineal = 20;

static_assert(std::numeric_limits<Real>::digits == 64 && std::numeric_limits<Real>::radix == 2,
              "the thresholds below read the 64-bit significand of an x87 extended real");

// ceil(c * 2^32) for 0 <= c <= 1, without rounding-mode switches: adding 2^63
// rounds c * 2^32 (exact) to the nearest integer, which is then the low part of
// the sum's 64-bit significand; one step up when that fell below.
inline uint64_t Techo32(Real c)
{
    const Real v = c * 0x1p32L;
    const Real s = v + 0x1p63L;
    uint64_t significando;
    std::memcpy(&significando, &s, sizeof significando);
    const uint64_t entero = significando - (uint64_t(1) << 63);
    return entero + ((s - 0x1p63L) < v ? 1 : 0);
}

// Position i of a random order of tipos types begun with the generator at
// semilla0: draw i is the generator i + 1 steps on (saltoA, saltoC), so the
// draws do not wait for each other.  The type drawn leaves lista, which holds
// the types not yet drawn, and is written to orden[i].
inline int SorteaDe(const uint32_t* saltoA, const uint32_t* saltoC, uint32_t semilla0, int tipos,
                    int* lista, int* orden, int i)
{
    const uint32_t semilla = saltoA[i + 1] * semilla0 + saltoC[i + 1];
    const int quedan = tipos - i;
    // floor(draw * quedan + 1) with draw = seed / 2^32: every step is exact in
    // extended precision (at most 40 significant bits), so integers give the same.
    const int pos = static_cast<int>((uint64_t(semilla) * uint64_t(quedan)) >> 32);
    const int t = lista[pos];
    orden[i] = t;
    lista[pos] = lista[quedan - 1];
    return t;
}

} // namespace

// Scratch arrays of the routines, sized once per call so that no iteration allocates.
struct TAlgoritmo1::Trabajo {
    std::array<Real, MaxTipos> d{};         // B * a
    std::array<Real, MaxTipos> Densidad{};
    std::array<int, MaxTipos> Orden{};
    std::array<int, MaxTipos> Cuenta{};     // odometer of the exhaustive search
    std::array<int64_t, MaxTipos> Residuo{};
    std::array<int64_t, MaxTipos> S{};
    std::array<int, MaxTipos> Perm{};
    std::array<int, MaxTipos> Lista{};      // 0..n-1 between two orders
    std::array<int, MaxTipos> Identidad{};  // 0..MaxTipos-1
    std::array<int, MaxTipos> Hijo1{};
    std::array<int, MaxTipos> Hijo2{};
    std::array<int, MaxTipos> Anadidos{};   // types the second child took in the last pass
    int PermHechos = 0;                     // positions of Perm drawn so far
    uint32_t SemillaPerm = 0;               // the generator when the order was begun
    // The generator k steps on: seed * SaltoA[k] + SaltoC[k].
    std::array<uint32_t, MaxTipos + 1> SaltoA{};
    std::array<uint32_t, MaxTipos + 1> SaltoC{};
    explicit Trabajo(size_t ancho)
        : Filas(size_t(NumFilas) * ancho), F(MaxColumnas * ancho)
    {
        Ancho = ancho;
        Palabras = static_cast<int>((ancho + 63) / 64);
        for (int t = 0; t < MaxTipos; ++t)
            Lista[t] = Identidad[t] = t;
        SaltoA[0] = 1;
        SaltoC[0] = 0;
        for (int k = 0; k < MaxTipos; ++k) {
            SaltoA[k + 1] = SaltoA[k] * MultiplicadorAleatorio;
            SaltoC[k + 1] = SaltoC[k] * MultiplicadorAleatorio + 1u;
        }
    }
    // Genetic population: each slot, current and next, names a row of n counts.
    // Selection only copies row numbers; slots holding equal members share a row.
    // The rows no slot of the next population names are free for the crossover's
    // children, and a member never needs more than its own row: Poblacion rows in
    // use and two new children at most.
    static constexpr int NumFilas = Poblacion + 2;
    std::vector<int> Filas;
    // For each row, types it may hold pieces of: the row is zero outside them.
    // Exact for the members; a free row or an unfinished child may name more.
    static constexpr int MaxPalabras = (MaxTipos + 63) / 64;
    using Mascara = std::array<uint64_t, MaxPalabras>;
    std::array<Mascara, NumFilas> Tipos{};
    int Palabras = 1;
    // Current and next population, swapped by pointer: the row of each slot.
    std::array<int, 2 * Poblacion> FilasPob{};
    int* Fila = FilasPob.data();
    int* FilaNueva = FilasPob.data() + Poblacion;
    std::array<int, NumFilas> Usos{};       // slots of the next population naming each row
    std::array<int, NumFilas + 1> Libres{};
    int NumLibres = 0;
    int* DaFila(int f) { return &Filas[size_t(f) * Ancho]; }
    size_t Ancho = 1;
    int TomaFila() { return Libres[--NumLibres]; }
    // Frees row f when no slot names it.
    void LiberaSiSinUso(int f)
    {
        Libres[NumLibres] = f;
        NumLibres += Usos[f] == 0 ? 1 : 0;
    }
    void Suelta(int f)
    {
        --Usos[f];
        LiberaSiSinUso(f);
    }
    std::array<Real, NumFilas> FitFila{};   // fitness of the member each row holds
    std::array<Real, Poblacion> Acum{};
    std::array<uint64_t, Poblacion> Umbral{};
    // Fractional patterns of the rounding and their packing.
    std::vector<int> F;
    std::vector<int64_t> U = std::vector<int64_t>(MaxColumnas);
    std::vector<int> OrdenF = std::vector<int>(MaxColumnas);
    std::vector<char> Colocado = std::vector<char>(MaxColumnas);
};

int Algoritmo1_Ensayos(int Nivel)
{
    return Nivel >= 1 && Nivel <= 8 ? EnsayosPorNivel[Nivel - 1] : 0;
}

TAlgoritmo1::TAlgoritmo1(int L, int kerf, std::span<const int> Cantidad, std::span<const int> Medida)
    : n(static_cast<int>(std::min(Medida.size(), size_t(MaxTipos)))),
      Ancho(std::max<size_t>(n, 1)), A(MaxColumnas * Ancho, 0), B(Ancho * Ancho, 0),
      x(MaxColumnas, 0), Cuenta(MaxColumnas, 0), W(std::make_unique<Trabajo>(Ancho))
{
    k = kerf;
    Lp = int64_t(L) + kerf;
    Producto = 1;
    for (int i = 0; i < n; ++i) {
        lp[i] = int64_t(Medida[i]) + kerf;
        Demanda[i] = Cantidad[i];
        MaxPiezas[i] = static_cast<int>(Lp / lp[i]);
        Producto *= MaxPiezas[i];
    }
    MinLp = n > 0 ? *std::min_element(lp.begin(), lp.begin() + n) : 0;
    Cota = CotaInferior(L, kerf, Cantidad.first(n), Medida.first(n));
    Semilla = 0;
}

TAlgoritmo1::~TAlgoritmo1() = default;

Real TAlgoritmo1::Valor(const int* patron) const
{
    // The nonzero entries, found 64 at a time without a branch each, are
    // summed in type order as before.
    Real v = 0;
    for (int base = 0; base < n; base += 64) {
        const int fin = std::min(n, base + 64);
        uint64_t presentes = 0;
        for (int i = base; i < fin; ++i)
            presentes |= uint64_t(patron[i] != 0) << (i - base);
        while (presentes != 0) {
            const int i = base + std::countr_zero(presentes);
            presentes &= presentes - 1;
            v += Real(patron[i]) * y[i];
        }
    }
    return v;
}

void TAlgoritmo1::Optimiza(int R, const std::function<void(int)>& Progreso,
                           TOptimizacion_Resultado& Salida)
{
    Mejor.Clear();
    MejorTotal = INT32_MAX;
    EnsayosHechos = EnsayosFallidos = 0;
    // No answer can need fewer bars than Cota: once the best reaches it no
    // later trial can replace it, and once it reaches Superar no answer the
    // caller would keep can come.
    auto terminado = [&] { return Poda && ((Mejor.P() > 0 && MejorTotal <= Cota) || Cota >= Superar); };
    if (terminado()) {
        if (Progreso && R >= 1)
            Progreso(R);
        Salida = Mejor;
        return;
    }
    for (int r = 1; r <= R; ++r) {
        if (Progreso)
            Progreso(r);
        ++EnsayosHechos;
        int64_t total = 0;
        try {
            if (Ensayo(r, total) && total < MejorTotal) {
                MejorTotal = total;
                Mejor.Clear();
                TPatron patron{};
                for (int j = 0; j < m; ++j) {
                    if (Cuenta[j] < 1)
                        continue;
                    std::copy_n(Columna(j), n, patron.begin());
                    Mejor.Add(patron, static_cast<int>(Cuenta[j]));
                }
            }
        } catch (const FalloEnsayo&) {
            ++EnsayosFallidos;
        } catch (const std::exception&) {
            ++EnsayosFallidos;
        }
        // The bound of the linear relaxation, once, when it may stop the trials.
        const bool mejorable = Mejor.P() > 0 && MejorTotal > Cota;
        const bool limitado = Superar != INT64_MAX && Superar > Cota;
        if (Poda && (mejorable || limitado) && !CotaLinealHecha && R - r >= EnsayosParaCotaLineal) {
            CotaLinealHecha = true;
            std::array<int, MaxTipos> medida{};
            for (int i = 0; i < n; ++i)
                medida[i] = static_cast<int>(lp[i] - k);
            Cota = std::max(Cota, CotaLineal(static_cast<int>(Lp - k), k, std::span<const int>(Demanda.data(), n),
                                             std::span<const int>(medida.data(), n)));
        }
        if (terminado()) {
            if (Progreso && r < R)
                Progreso(R);
            break;
        }
    }
    Salida = Mejor;
}

void TAlgoritmo1::PreciosYValores()
{
    // One pass over the basis inverse: the primal values of the basic columns,
    // x = B * demand, row by row, and the duals, every pattern costing one bar,
    // y(j) = sum over i of B(i, j), each summed in the same order as apart.
    for (int j = 0; j < n; ++j)
        y[j] = 0;
    for (int i = 0; i < n; ++i) {
        const Real* fila = &B[size_t(i) * Ancho];
        Real s = 0;
        for (int j = 0; j < n; ++j) {
            s += fila[j] * Demanda[j];
            y[j] += fila[j];
        }
        if (!std::isfinite(s))
            Falla();
        if (std::fabs(s) < Tolerancia)
            s = 0;
        x[Base[i]] = s;
    }
    for (int j = 0; j < n; ++j)
        if (!std::isfinite(y[j]))
            Falla();
}

bool TAlgoritmo1::Ensayo(int r, int64_t& Total)
{
    for (int j = 0; j < ColumnasEscritas; ++j)
        std::fill_n(Columna(j), n, 0);
    for (int i = 0; i < n; ++i) {
        Columna(i)[i] = MaxPiezas[i];
        Base[i] = i;
        x[i] = 0;
        Real* fila = &B[size_t(i) * Ancho];
        std::fill_n(fila, n, Real(0));
        fila[i] = 1.0L / MaxPiezas[i];
    }
    m = n;
    ColumnasEscritas = n;

    Trabajo& w = *W;
    for (;;) {
        PreciosYValores();
        if (r <= 6)
            Algoritmo1_MochilaVoraz(r);
        else if (r == 7)
            Producto <= 1000000.0L ? Algoritmo1_MochilaExhaustiva() : Algoritmo1_MochilaVoraz(4);
        else
            Algoritmo1_MochilaGenetica();

        const Real v = Valor(a.data());
        if (v <= 1.01L) {
            if (r <= 7)
                Algoritmo1_RedondeaFraccion();
            else
                Algoritmo1_RedondeaResto();
            Total = 0;
            for (int j = 0; j < m; ++j)
                if (Cuenta[j] >= 1)
                    Total += Cuenta[j];
            QuitaSobrantes();
            if (!RespuestaValida())
                Falla();
            return true;
        }

        // The candidate enters the column store.
        if (m >= MaxColumnas)
            Falla();
        const int nueva = m++;
        std::copy_n(a.begin(), n, Columna(nueva));
        x[nueva] = 0;
        ColumnasEscritas = std::max(ColumnasEscritas, m);

        for (int i = 0; i < n; ++i) {
            const Real* fila = &B[size_t(i) * Ancho];
            Real s = 0;
            for (int j = 0; j < n; ++j)
                if (a[j] != 0)
                    s += fila[j] * a[j];
            w.d[i] = s;
        }
        // Ratio test; the first position wins a tie.
        int pr = -1;
        Real minimo = 999999.9L;
        for (int i = 0; i < n; ++i) {
            if (w.d[i] > Tolerancia) {
                const Real razon = x[Base[i]] / w.d[i];
                if (razon < minimo) {
                    minimo = razon;
                    pr = i;
                }
            }
        }
        if (pr < 0)
            continue; // stored, but it does not enter the basis

        // Pivot: B := E * B, E the identity with column pr replaced by
        // -d(i)/d(pr) off the pivot and 1/d(pr) on it; a rank-one update.
        x[Base[pr]] = 0;
        Base[pr] = nueva;
        const Real dr = w.d[pr];
        const Real* filaR = &B[size_t(pr) * Ancho];
        for (int i = 0; i < n; ++i) {
            if (i == pr)
                continue;
            const Real e = -w.d[i] / dr;
            if (e == 0)
                continue;
            Real* fila = &B[size_t(i) * Ancho];
            for (int j = 0; j < n; ++j)
                fila[j] = fila[j] + e * filaR[j];
        }
        const Real er = 1.0L / dr;
        Real* fila = &B[size_t(pr) * Ancho];
        for (int j = 0; j < n; ++j)
            fila[j] = er * fila[j];
    }
}

void TAlgoritmo1::Algoritmo1_MochilaVoraz(int Variante)
{
    Trabajo& w = *W;
    for (int i = 0; i < n; ++i) {
        w.Densidad[i] = y[i] / Real(lp[i]);
        w.Orden[i] = i;
    }
    // Exchange sort, densest first; among equal densities the later type moves forward.
    for (int p = 0; p + 1 < n; ++p)
        for (int q = p + 1; q < n; ++q)
            if (w.Densidad[w.Orden[q]] >= w.Densidad[w.Orden[p]])
                std::swap(w.Orden[p], w.Orden[q]);

    // Hold-backs of the first three positions; they start from the first three
    // types in input order, and only positions that exist have one.
    int64_t retener[3] = {0, 0, 0};
    for (int p = 0; p < 3 && p < n; ++p)
        retener[p] = MaxPiezas[p];
    switch (Variante) {
    case 2: retener[0] = 1; break;
    case 3: retener[1] = 1; break;
    case 4: retener[2] = 1; break;
    case 5: retener[0] = retener[1] = retener[2] = 1; break;
    case 6: retener[0] = 2; retener[1] = 1; break;
    default: break;
    }

    int64_t resto = Lp;
    for (int p = 0; p < n; ++p) {
        const int t = w.Orden[p];
        int64_t c = resto / lp[t];
        if (p < 3 && c > retener[p])
            c -= retener[p];
        a[t] = static_cast<int>(c);
        resto -= c * lp[t];
    }
    for (int p = 0; p < n; ++p) {
        const int t = w.Orden[p];
        const int64_t c = resto / lp[t];
        if (c >= 1) {
            a[t] += static_cast<int>(c);
            resto -= c * lp[t];
        }
    }
}

void TAlgoritmo1::Algoritmo1_MochilaExhaustiva()
{
    Trabajo& w = *W;
    int* cuenta = w.Cuenta.data();
    std::fill_n(cuenta, n, 0);
    int64_t longitud = 0;
    Real mejor = -1;
    int desde = 0;
    for (;;) {
        // Odometer step, type 1 turning fastest; positions below desde are 0.
        int i = desde;
        while (i < n && cuenta[i] == MaxPiezas[i]) {
            longitud -= int64_t(cuenta[i]) * lp[i];
            cuenta[i] = 0;
            ++i;
        }
        if (i == n)
            break;
        ++cuenta[i];
        longitud += lp[i];
        if (longitud > Lp) {
            // Every vector until position i+1 turns is at least as long: skip them.
            longitud -= int64_t(cuenta[i]) * lp[i];
            cuenta[i] = 0;
            desde = i + 1;
            continue;
        }
        desde = 0;
        const Real v = Valor(cuenta);
        if (v > mejor) {
            mejor = v;
            std::copy_n(cuenta, n, a.begin());
        }
    }
}

void TAlgoritmo1::Algoritmo1_Permutacion(int* orden)
{
    IniciaPermutacion();
    DaPermutacion(n - 1);
    TerminaPermutacion();
    std::copy_n(W->Perm.data(), n, orden);
}

// Positions of the random order are drawn in turn as they are first needed;
// the generator is left where drawing the whole order leaves it.  Draw i is the
// generator i + 1 steps on from the start, so the draws do not wait for each
// other.
void TAlgoritmo1::IniciaPermutacion()
{
    W->PermHechos = 0;
    W->SemillaPerm = Semilla;
}

// Draws position i (the next one) of the order.
inline int TAlgoritmo1::SorteaPosicion(int i)
{
    Trabajo& w = *W;
    w.PermHechos = i + 1;
    return SorteaDe(w.SaltoA.data(), w.SaltoC.data(), w.SemillaPerm, n, w.Lista.data(), w.Perm.data(), i);
}

int TAlgoritmo1::DaPermutacion(int j)
{
    Trabajo& w = *W;
    while (w.PermHechos <= j)
        SorteaPosicion(w.PermHechos);
    return w.Perm[j];
}

void TAlgoritmo1::TerminaPermutacion()
{
    Trabajo& w = *W;
    Semilla = w.SaltoA[n] * w.SemillaPerm + w.SaltoC[n];
    if (w.PermHechos > 0)
        std::copy_n(w.Identidad.data(), n, w.Lista.data());
    w.PermHechos = n;
}

namespace {

// Calls f(t) for every type of the mask, lowest first.
template <class F>
inline void PorTipos(const uint64_t* mascara, int palabras, F&& f)
{
    for (int p = 0; p < palabras; ++p) {
        uint64_t bits = mascara[p];
        while (bits != 0) {
            const int t = p * 64 + std::countr_zero(bits);
            bits &= bits - 1;
            f(t);
        }
    }
}

} // namespace

Real TAlgoritmo1::ValorFila(int f)
{
    // The sum of Valor over the row's types, which may still name some type the
    // row has none of: those types leave the row's mask first, and their terms
    // are left out, as a zero term leaves the sum as it is (the duals are
    // finite, and the sum never is -0).
    Trabajo& w = *W;
    const int* patron = w.DaFila(f);
    uint64_t* mascara = w.Tipos[f].data();
    Real v = 0;
    for (int p = 0; p < w.Palabras; ++p) {
        uint64_t bits = mascara[p];
        uint64_t quedan = 0;
        while (bits != 0) {
            const int b = std::countr_zero(bits);
            bits &= bits - 1;
            quedan |= uint64_t(patron[p * 64 + b] != 0) << b;
        }
        mascara[p] = quedan;
        while (quedan != 0) {
            const int t = p * 64 + std::countr_zero(quedan);
            quedan &= quedan - 1;
            v += Real(patron[t]) * y[t];
        }
    }
    return v;
}

void TAlgoritmo1::Algoritmo1_Cruce(int ma, int mb)
{
    Trabajo& w = *W;
    const int palabras = w.Palabras;
    const int fa = w.FilaNueva[ma];
    const int fb = w.FilaNueva[mb];
    const int* pa = w.DaFila(fa);
    const int* pb = w.DaFila(fb);
    const int f1 = w.TomaFila();
    const int f2 = w.TomaFila();
    int* h1 = w.DaFila(f1);
    int* h2 = w.DaFila(f2);
    Trabajo::Mascara& m1 = w.Tipos[f1];
    Trabajo::Mascara& m2 = w.Tipos[f2];
    // The children are written over the types either parent holds; those of
    // the old members the free rows still hold are cleared.
    Trabajo::Mascara uno{}, viejos{};
    for (int p = 0; p < palabras; ++p) {
        uno[p] = w.Tipos[fa][p] | w.Tipos[fb][p];
        viejos[p] = (m1[p] | m2[p]) & ~uno[p];
        m1[p] = uno[p];
        m2[p] = w.Tipos[fa][p] & w.Tipos[fb][p];
    }
    PorTipos(viejos.data(), palabras, [&](int t) {
        h1[t] = 0;
        h2[t] = 0;
    });
    // The random order, drawn position by position as the children need it
    // (as SorteaPosicion, with everything held locally).
    const int tipos = n;
    const int64_t largo = Lp;
    const uint32_t semilla0 = Semilla;
    int* const lista = w.Lista.data();
    int* const orden = w.Perm.data();
    const uint32_t* const saltoA = w.SaltoA.data();
    const uint32_t* const saltoC = w.SaltoC.data();
    int hechos = 0;
    auto sortea = [&](int i) {
        hechos = i + 1;
        return SorteaDe(saltoA, saltoC, semilla0, tipos, lista, orden, i);
    };
    // Children over the types either parent holds; whether a parent holds more
    // of some type than the other.
    int64_t l1 = 0, l2 = 0, turno = 0;
    int masA = 0, masB = 0;
    PorTipos(uno.data(), palabras, [&](int t) {
        const int ca = pa[t], cb = pb[t];
        const int dif = ca - cb;
        const int menor = dif & (dif >> 31); // min(0, ca - cb)
        const int mayor = ca - menor, minimo = cb + menor;
        h1[t] = mayor;
        h2[t] = minimo;
        masA |= dif > 0;
        masB |= dif < 0;
        l1 += int64_t(mayor) * lp[t];
        l2 += int64_t(minimo) * lp[t];
        turno += lp[t] & -int64_t(mayor > 0);
    });
    // A child equal to a parent keeps the parent's row, and so its fitness.
    int hijo1 = -1, hijo2 = -1;
    if (l1 <= largo && (!masB || !masA))
        hijo1 = !masB ? fa : fb;
    // First child: take pieces off, cycling through the order, until it fits.
    // A whole turn takes one piece of every type present (turno); while the
    // child is still too long after it, no step of the turn can stop, so it is
    // done at once.
    while (l1 - turno > largo) {
        l1 -= turno;
        turno = 0;
        PorTipos(uno.data(), palabras, [&](int t) {
            h1[t] -= h1[t] > 0 ? 1 : 0;
            turno += h1[t] > 0 ? lp[t] : 0;
        });
    }
    // The first turn draws the order as it goes; later turns reuse it.
    for (int paso = 0; paso < tipos && l1 > largo; ++paso) {
        const int t = sortea(paso);
        const int64_t quita = h1[t] > 0 ? 1 : 0;
        h1[t] -= static_cast<int>(quita);
        l1 -= lp[t] & -quita;
    }
    for (int paso = 0; l1 > largo; paso = paso + 1 == tipos ? 0 : paso + 1) {
        const int t = orden[paso];
        const int64_t quita = h1[t] > 0 ? 1 : 0;
        h1[t] -= static_cast<int>(quita);
        l1 -= lp[t] & -quita;
    }
    // Second child: passes over the order adding pieces while they leave room;
    // once no length fits any more, further passes would add nothing.  A type
    // that does not fit at its step never fits again (the child only grows), so
    // after the first pass only the types the previous pass took are visited,
    // in the same order.
    bool anadido = false;
    const int64_t minimo = MinLp;
    if (largo - l2 > minimo) {
        int* tomados = w.Anadidos.data();
        int nt = 0;
        bool lleno = false;
        for (int j = 0; j < tipos; ++j) {
            const int t = j < hechos ? orden[j] : sortea(j);
            const int64_t cabe = l2 + lp[t] < largo ? 1 : 0;
            h2[t] += static_cast<int>(cabe);
            l2 += lp[t] & -cabe;
            tomados[nt] = t;
            nt += static_cast<int>(cabe);
            if (largo - l2 <= minimo) {
                lleno = true;
                break;
            }
        }
        anadido = nt > 0;
        for (int c = 0; c < nt; ++c)
            m2[tomados[c] / 64] |= uint64_t(1) << (tomados[c] % 64);
        while (!lleno && nt > 0) {
            const int previos = nt;
            nt = 0;
            for (int c = 0; c < previos; ++c) {
                const int t = tomados[c];
                if (l2 + lp[t] < largo) {
                    ++h2[t];
                    l2 += lp[t];
                    tomados[nt++] = t;
                    if (largo - l2 <= minimo) {
                        lleno = true;
                        break;
                    }
                }
            }
        }
    }
    if (!anadido && (!masA || !masB))
        hijo2 = !masA ? fa : fb;
    w.SemillaPerm = semilla0;
    w.PermHechos = hechos;
    TerminaPermutacion();

    if (hijo1 < 0) {
        hijo1 = f1;
        w.FitFila[f1] = ValorFila(f1);
    }
    if (hijo2 < 0) {
        hijo2 = f2;
        w.FitFila[f2] = ValorFila(f2);
    }
    ++w.Usos[hijo1];
    ++w.Usos[hijo2];
    // Rows the children did not take go back to the free list, and so do the
    // parents' rows once no slot names them.
    w.LiberaSiSinUso(f2);
    w.LiberaSiSinUso(f1);
    w.Suelta(fa);
    w.Suelta(fb);
    w.FilaNueva[ma] = hijo1;
    w.FilaNueva[mb] = hijo2;
}

void TAlgoritmo1::Algoritmo1_MochilaGenetica()
{
    Trabajo& w = *W;
    // Members: the trial's starting columns, repeated in turn when there are
    // fewer than Poblacion types; only the first Poblacion take part otherwise.
    const int distintos = std::min(n, Poblacion);
    for (int f = 0; f < distintos; ++f) {
        int* miembro = w.DaFila(f);
        PorTipos(w.Tipos[f].data(), w.Palabras, [&](int t) { miembro[t] = 0; });
        miembro[f] = MaxPiezas[f];
        w.Tipos[f].fill(0);
        w.Tipos[f][f / 64] = uint64_t(1) << (f % 64);
        w.FitFila[f] = Real(MaxPiezas[f]) * y[f];
    }
    for (int s = 0; s < Poblacion; ++s)
        w.Fila[s] = s % n;
    Real mejor = 0;
    for (int t = 0; t < n; ++t) {
        const Real f = Real(MaxPiezas[t]) * y[t];
        if (f > mejor) {
            mejor = f;
            std::fill_n(a.begin(), n, 0);
            a[t] = MaxPiezas[t];
        }
    }

    // A draw is seed / 2^32, so draw < c exactly when the integer seed is below
    // ceil(c * 2^32): the crossover's chance as an integer threshold.
    static const uint64_t UmbralCruce = Techo32(ProbCruce);
    for (int g = 0; g < Generaciones; ++g) {
        // Selection proportional to fitness.
        Real total = 0;
        bool creciente = true;
        for (int s = 0; s < Poblacion; ++s) {
            const Real f = w.FitFila[w.Fila[s]];
            total += f;
            w.Acum[s] = total;
            creciente = creciente && f >= 0;
        }
        if (total == 0)
            Falla();
        creciente = creciente && total > 0;
        for (int s = 0; s < Poblacion; ++s)
            w.Acum[s] = w.Acum[s] / total;
        if (creciente) {
            // Integer thresholds, as for the crossover, compared branch-free.
            // Shares that never fall: the first c(j) above the draw is the one,
            // and the number of shares at or below the draw is its index.  The
            // draws are the generator 1..Poblacion steps on, computed apart.
            for (int s = 0; s < Poblacion; ++s)
                w.Umbral[s] = Techo32(w.Acum[s]);
            const uint32_t semilla0 = Semilla;
            const uint32_t* saltoA = w.SaltoA.data();
            const uint32_t* saltoC = w.SaltoC.data();
            const uint64_t* umbral = w.Umbral.data();
            for (int s = 0; s < Poblacion; ++s) {
                const uint64_t semilla = uint32_t(saltoA[s + 1] * semilla0 + saltoC[s + 1]);
                const uint64_t* base = umbral;
                for (int quedan = Poblacion; quedan > 1;) {
                    const int mitad = quedan / 2;
                    base = base[mitad] <= semilla ? base + mitad : base;
                    quedan -= mitad;
                }
                const int debajo = static_cast<int>(base - umbral) + (*base <= semilla ? 1 : 0);
                w.FilaNueva[s] = w.Fila[std::min(debajo, Poblacion - 1)];
            }
            Semilla = saltoA[Poblacion] * semilla0 + saltoC[Poblacion];
        } else {
            for (int s = 0; s < Poblacion; ++s) {
                const Real sorteo = Aleatorio();
                // The member j with c(j-1) <= draw < c(j); member 40 when there is none.
                int elegido = Poblacion - 1;
                Real anterior = 0;
                for (int j = 0; j < Poblacion; ++j) {
                    if (anterior <= sorteo && sorteo < w.Acum[j]) {
                        elegido = j;
                        break;
                    }
                    anterior = w.Acum[j];
                }
                w.FilaNueva[s] = w.Fila[elegido];
            }
        }
        w.Usos.fill(0);
        for (int s = 0; s < Poblacion; ++s)
            ++w.Usos[w.FilaNueva[s]];
        w.NumLibres = 0;
        for (int f = 0; f < Trabajo::NumFilas; ++f)
            w.LiberaSiSinUso(f);
        // The best member so far, looked for in slot order.  A member carried
        // over was already weighed against the best when it was made, and the
        // best never falls: only the children of this generation can beat it,
        // and they sit in the slots of their crossover.
        for (int s = 0; s < Poblacion; s += 2) {
            Semilla = Semilla * MultiplicadorAleatorio + 1u;
            if (Semilla >= UmbralCruce)
                continue;
            Algoritmo1_Cruce(s, s + 1);
            for (int c = s; c < s + 2; ++c) {
                const int f = w.FilaNueva[c];
                if (w.FitFila[f] > mejor) {
                    mejor = w.FitFila[f];
                    std::copy_n(w.DaFila(f), n, a.begin());
                }
            }
        }
        std::swap(w.Fila, w.FilaNueva);
    }
}

void TAlgoritmo1::Residuos()
{
    Trabajo& w = *W;
    for (int j = 0; j < m; ++j) {
        const Real t = std::trunc(x[j]);
        if (!(std::fabs(t) < Real(INT32_MAX)))
            Falla();
        Cuenta[j] = static_cast<int64_t>(t);
    }
    for (int i = 0; i < n; ++i)
        w.Residuo[i] = Demanda[i];
    for (int j = 0; j < m; ++j) {
        if (Cuenta[j] == 0)
            continue;
        const int* col = Columna(j);
        for (int i = 0; i < n; ++i)
            w.Residuo[i] -= int64_t(col[i]) * Cuenta[j];
    }
    for (int i = 0; i < n; ++i)
        w.Residuo[i] = std::max<int64_t>(w.Residuo[i], 0);
}

void TAlgoritmo1::AnadeColumnaResto(const int* patron)
{
    if (m >= MaxColumnas)
        Falla();
    std::copy_n(patron, n, Columna(m));
    x[m] = 1;
    Cuenta[m] = 1;
    ++m;
    ColumnasEscritas = std::max(ColumnasEscritas, m);
}

void TAlgoritmo1::Algoritmo1_RedondeaFraccion()
{
    Trabajo& w = *W;
    Residuos();
    int64_t pendientes = 0;
    for (int i = 0; i < n; ++i)
        pendientes += w.Residuo[i];
    if (pendientes == 0)
        return;

    auto frac = [&](int f) { return &w.F[size_t(f) * Ancho]; };
    int nf = 0;
    for (int j = 0; j < m; ++j) {
        if (!(std::fabs(x[j]) > Tolerancia))
            continue;
        if (nf >= MaxColumnas)
            Falla();
        const Real parte = x[j] - Real(Cuenta[j]);
        const int* col = Columna(j);
        int* p = frac(nf);
        w.U[nf] = 0;
        for (int i = 0; i < n; ++i) {
            p[i] = static_cast<int>(std::floor(parte * col[i] + 0.5L));
            w.U[nf] += int64_t(p[i]) * lp[i];
        }
        ++nf;
    }
    for (int i = 0; i < n; ++i) {
        w.S[i] = 0;
        for (int f = 0; f < nf; ++f)
            w.S[i] += frac(f)[i];
    }

    // Repair, type by type, so that the fractional patterns hold exactly the residue.
    for (int i = 0; i < n; ++i) {
        while (w.S[i] < w.Residuo[i]) {
            int elegido = -1;
            int64_t libreMin = INT64_MAX;
            for (int f = 0; f < nf; ++f) {
                if (w.U[f] + lp[i] <= Lp) {
                    const int64_t libre = Lp - w.U[f] - lp[i];
                    if (libre < libreMin) {
                        libreMin = libre;
                        elegido = f;
                    }
                }
            }
            if (elegido < 0) {
                // No fractional pattern has room: open a further one.
                if (nf >= MaxColumnas)
                    Falla();
                std::fill_n(frac(nf), n, 0);
                w.U[nf] = 0;
                elegido = nf++;
            }
            ++frac(elegido)[i];
            w.U[elegido] += lp[i];
            ++w.S[i];
        }
        for (int f = 0; w.S[i] > w.Residuo[i]; ++f) {
            if (f >= nf)
                Falla();
            int* p = frac(f);
            while (p[i] > 0 && w.S[i] > w.Residuo[i]) {
                --p[i];
                w.U[f] -= lp[i];
                --w.S[i];
            }
        }
    }

    // Longest first, equal lengths keeping their order; then first fit into residue bars.
    for (int f = 0; f < nf; ++f) {
        w.OrdenF[f] = f;
        w.Colocado[f] = 0;
    }
    std::stable_sort(w.OrdenF.begin(), w.OrdenF.begin() + nf,
                     [&](int p, int q) { return w.U[p] > w.U[q]; });
    auto vacio = [&](int f) {
        const int* p = frac(f);
        return std::all_of(p, p + n, [](int c) { return c == 0; });
    };
    int quedan = 0;
    for (int f = 0; f < nf; ++f)
        if (vacio(f))
            w.Colocado[f] = 1;
        else
            ++quedan;
    int* barra = w.Hijo1.data();
    while (quedan > 0) {
        std::fill_n(barra, n, 0);
        int64_t longitud = 0;
        int puestos = 0;
        for (int o = 0; o < nf; ++o) {
            const int f = w.OrdenF[o];
            if (w.Colocado[f] || longitud + w.U[f] > Lp)
                continue;
            const int* p = frac(f);
            for (int i = 0; i < n; ++i)
                barra[i] += p[i];
            longitud += w.U[f];
            w.Colocado[f] = 1;
            ++puestos;
        }
        if (puestos == 0)
            Falla();
        quedan -= puestos;
        AnadeColumnaResto(barra);
    }
}

void TAlgoritmo1::Algoritmo1_RedondeaResto()
{
    Residuos();
    Algoritmo1_ColocaResto();
}

void TAlgoritmo1::Algoritmo1_ColocaResto()
{
    Trabajo& w = *W;
    int64_t pendientes = 0;
    for (int i = 0; i < n; ++i)
        pendientes += w.Residuo[i];
    int* barra = w.Hijo1.data();
    while (pendientes > 0) {
        std::fill_n(barra, n, 0);
        int64_t resto = Lp;
        int64_t puestas = 0;
        for (int i = 0; i < n; ++i) {
            if (w.Residuo[i] > 0 && resto >= lp[i]) {
                const int64_t c = std::min(w.Residuo[i], resto / lp[i]);
                barra[i] = static_cast<int>(c);
                resto -= c * lp[i];
                w.Residuo[i] -= c;
                puestas += c;
            }
        }
        if (puestas == 0)
            Falla();
        pendientes -= puestas;
        AnadeColumnaResto(barra);
    }
}

void TAlgoritmo1::QuitaSobrantes()
{
    // A basis with negative values, or rounding drift, can make the truncated
    // counts cover a type beyond its demand; the residue is then clipped at 0
    // and the bars hold surplus pieces.  The bars stay; the surplus pieces are
    // taken off, from the last column back, splitting off the bars of a column
    // that need one piece fewer than the rest.
    Trabajo& w = *W;
    for (int i = 0; i < n; ++i) {
        int64_t sobra = -int64_t(Demanda[i]);
        for (int j = 0; j < m; ++j)
            if (Cuenta[j] >= 1)
                sobra += int64_t(Columna(j)[i]) * Cuenta[j];
        for (int j = m - 1; j >= 0 && sobra > 0; --j) {
            const int64_t c = Cuenta[j];
            int* col = Columna(j);
            if (c < 1 || col[i] <= 0)
                continue;
            const int64_t q = std::min<int64_t>(col[i], sobra / c);
            col[i] -= static_cast<int>(q);
            sobra -= q * c;
            if (sobra > 0 && col[i] > 0) { // 0 < sobra < c
                std::copy_n(col, n, w.Hijo2.data());
                --w.Hijo2[i];
                Cuenta[j] = c - sobra;
                AnadeColumnaResto(w.Hijo2.data());
                Cuenta[m - 1] = sobra;
                x[m - 1] = Real(sobra);
                sobra = 0;
            }
        }
    }
    for (int j = 0; j < m; ++j) {
        const int* col = Columna(j);
        if (Cuenta[j] >= 1 && std::all_of(col, col + n, [](int c) { return c == 0; }))
            Cuenta[j] = 0;
    }
}

bool TAlgoritmo1::RespuestaValida() const
{
    std::array<int64_t, MaxTipos> piezas{};
    for (int j = 0; j < m; ++j) {
        if (Cuenta[j] < 1)
            continue;
        const int* col = &A[size_t(j) * Ancho];
        int64_t longitud = 0;
        bool vacia = true;
        for (int i = 0; i < n; ++i) {
            if (col[i] < 0)
                return false;
            vacia = vacia && col[i] == 0;
            longitud += int64_t(col[i]) * lp[i];
            piezas[i] += int64_t(col[i]) * Cuenta[j];
        }
        if (vacia || longitud > Lp)
            return false;
    }
    for (int i = 0; i < n; ++i)
        if (piezas[i] != Demanda[i])
            return false;
    return true;
}

void Algoritmo1_Optimizar(int L, int k, int GrupoCount, int GrupoIndex,
                          const TOptimizacion_Enlaces& Enlaces, int Nivel,
                          TOptimizacion_Resultado& Salida, std::span<const int> Cantidad,
                          std::span<const int> Medida, int64_t Superar)
{
    Salida.Clear();
    const int64_t n = static_cast<int64_t>(Medida.size());
    if (n < 1 || Nivel < 1 || Nivel > 8)
        AbortTexto(Enlaces, 0, 71);
    if (n > MaxTipos)
        AbortTexto(Enlaces, 49, 15);
    CompruebaGrupo("Algoritmo1_Optimizar", L, k, Cantidad, Medida);
    if (GrupoCount < 1 || GrupoIndex < 0 || GrupoIndex >= GrupoCount)
        throw talvex::EParamError(QStringLiteral("Algoritmo1_Optimizar"),
                                  QStringLiteral("GrupoCount = %1, GrupoIndex = %2")
                                      .arg(GrupoCount).arg(GrupoIndex));

    const int R = Algoritmo1_Ensayos(Nivel);
    auto progreso = [&](int r) {
        if (!Enlaces.Progreso)
            return;
        const Real pos = Real(100 * GrupoIndex) / GrupoCount + (100.0L / GrupoCount) * r / R;
        Enlaces.Progreso->SetPosition(static_cast<int>(std::nearbyint(pos))); // halves to even
    };
    TAlgoritmo1 optimizador(L, k, Cantidad, Medida);
    optimizador.Superar = Superar;
    optimizador.Optimiza(R, progreso, Salida);
}

} // namespace Datos_Optimizacion_Algoritmo1
