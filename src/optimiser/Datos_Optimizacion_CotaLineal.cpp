// Lower bound on the bars of a group from its linear relaxation.
//
// A revised simplex in doubles, priced by a density greedy and, when that finds
// nothing, by an exact bounded knapsack, steers a dual vector y.  The bound
// itself is exact integer arithmetic: with weights w >= 0 and W the heaviest
// pattern under them, every bar carries at most W, so any cutting of the group
// needs at least ceil(sum(demand * w) / W) bars, whatever the simplex's
// rounding did to y.
#include "optimiser/Datos_Optimizacion_Algoritmos.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace Datos_Optimizacion_Algoritmos {

namespace {

constexpr double EscalaPesos = 1073741824.0; // 2^30: duals to integer weights
constexpr int64_t PesoMaximo = int64_t(1) << 40;
constexpr int64_t CapacidadMaxima = int64_t(1) << 20; // bar length in gcd units
constexpr int64_t BitsMaximos = int64_t(1) << 27;     // reconstruction table
constexpr double Holgura = 1e-9;
constexpr int64_t TrabajoMaximo = 300'000'000; // knapsack cells per bound: caps the time, not the validity

// Bounded knapsack on the widened lengths, counts split in powers of two.
class TMochilaAcotada {
public:
    TMochilaAcotada(int64_t capacidad, const std::vector<int64_t>& largo, const std::vector<int>& tope)
        : capacidad_(capacidad), tipos_(int(largo.size()))
    {
        for (int t = 0; t < tipos_; ++t) {
            for (int q = 1, quedan = tope[t]; quedan > 0; q *= 2) {
                const int v = std::min(q, quedan);
                tipo_.push_back(t);
                veces_.push_back(v);
                largo_.push_back(int64_t(v) * largo[t]);
                quedan -= v;
            }
        }
        palabras_ = size_t((capacidad_ + 1 + 63) / 64);
    }

    int64_t Celdas() const { return int64_t(tipo_.size()) * (capacidad_ + 1); }

    bool Cabe() const
    {
        return capacidad_ <= CapacidadMaxima &&
               int64_t(tipo_.size()) * (capacidad_ + 1) <= BitsMaximos;
    }

    // Heaviest pattern under w; its counts go to patron.
    int64_t Maximo(const std::vector<int64_t>& w, std::vector<int>& patron)
    {
        dp_.assign(size_t(capacidad_ + 1), 0);
        toma_.assign(tipo_.size() * palabras_, 0);
        for (size_t it = 0; it < tipo_.size(); ++it) {
            const int64_t valor = veces_[it] * w[size_t(tipo_[it])];
            const int64_t largo = largo_[it];
            if (valor <= 0 || largo > capacidad_)
                continue;
            uint64_t* bits = &toma_[it * palabras_];
            for (int64_t c = capacidad_; c >= largo; --c) {
                const int64_t candidato = dp_[size_t(c - largo)] + valor;
                if (candidato > dp_[size_t(c)]) {
                    dp_[size_t(c)] = candidato;
                    bits[c >> 6] |= uint64_t(1) << (c & 63);
                }
            }
        }
        patron.assign(size_t(tipos_), 0);
        int64_t c = capacidad_;
        for (size_t it = tipo_.size(); it-- > 0;) {
            if ((toma_[it * palabras_ + size_t(c >> 6)] >> (c & 63)) & 1) {
                patron[size_t(tipo_[it])] += veces_[it];
                c -= largo_[it];
            }
        }
        return dp_[size_t(capacidad_)];
    }

private:
    int64_t capacidad_;
    int tipos_;
    std::vector<int> tipo_, veces_;
    std::vector<int64_t> largo_;
    size_t palabras_ = 1;
    std::vector<int64_t> dp_;
    std::vector<uint64_t> toma_;
};

// The relaxation's final basis, for rounding it to a cutting.
struct TRelajacion {
    std::vector<int> tipo;              // group type of each type with a demand
    std::vector<int> demanda;
    std::vector<int64_t> largo;         // widened lengths, in units of their divisor
    int64_t capacidad = 0;
    std::vector<std::vector<int>> base; // pattern at each basis position
    std::vector<double> x;              // its value
};

// The bound; with relajacion, the relaxation is solved to the end (no stop at
// the bound, no cap on the exact pricings) and its basis kept there, left
// empty when the bar cannot be priced exactly.
int64_t Resuelve(int L, int k, std::span<const int> Cantidad, std::span<const int> Medida,
                 TRelajacion* relajacion)
{
    const bool completa = relajacion != nullptr;
    const int64_t basica = CotaInferior(L, k, Cantidad, Medida);
    if (Medida.size() != Cantidad.size() || Medida.empty() || Medida.size() > size_t(MaxTipos))
        return basica;
    const int64_t Lp = int64_t(L) + k;

    // Types with a demand; lengths divided by their common divisor.
    std::vector<int64_t> largo;
    std::vector<int> demanda, tope, tipo;
    int64_t divisor = 0;
    for (size_t i = 0; i < Medida.size(); ++i) {
        if (Cantidad[i] <= 0)
            continue;
        const int64_t l = int64_t(Medida[i]) + k;
        if (l <= 0 || l > Lp)
            return basica;
        largo.push_back(l);
        tipo.push_back(int(i));
        demanda.push_back(Cantidad[i]);
        tope.push_back(int(std::min<int64_t>(Cantidad[i], Lp / l)));
        divisor = std::gcd(divisor, l);
    }
    const int m = int(largo.size());
    if (m == 0)
        return basica;
    for (int64_t& l : largo)
        l /= divisor;
    const int64_t capacidad = Lp / divisor;
    TMochilaAcotada mochila(capacidad, largo, tope);
    if (!mochila.Cabe())
        return basica;

    // Basis: column i holds tope(i) pieces of type i; B its inverse, row-major.
    // The basis's patterns are kept only when the relaxation is to be rounded.
    std::vector<double> B(size_t(m) * m, 0.0), x(m), y(m), d(m);
    std::vector<std::vector<int>> base(completa ? m : 0, std::vector<int>(size_t(m), 0));
    for (int i = 0; i < m; ++i) {
        B[size_t(i) * m + i] = 1.0 / tope[i];
        if (completa)
            base[i][i] = tope[i];
    }
    // Primal values of the basic patterns, x = B * demand; returns their sum.
    auto valores = [&] {
        double objetivo = 0;
        for (int i = 0; i < m; ++i) {
            double s = 0;
            for (int j = 0; j < m; ++j)
                s += B[size_t(i) * m + j] * demanda[j];
            x[i] = s;
            objetivo += s;
        }
        return objetivo;
    };
    std::vector<int> orden(m), a, aDp;
    std::vector<int64_t> w(m);
    int64_t mejor = basica;

    const int iteracionesMax = 20 * m + 200;
    int64_t trabajo = 0;
    for (int it = 0; it < iteracionesMax && (completa || trabajo < TrabajoMaximo); ++it) {
        const double objetivo = valores();
        std::fill(y.begin(), y.end(), 0.0);
        for (int i = 0; i < m; ++i)
            for (int j = 0; j < m; ++j)
                y[j] += B[size_t(i) * m + j];
        if (!std::all_of(y.begin(), y.end(), [](double v) { return std::isfinite(v); }))
            break;

        // Integer weights, densest first by exact cross products.
        for (int i = 0; i < m; ++i)
            w[i] = y[i] > 0 ? std::min<int64_t>(PesoMaximo, int64_t(std::floor(y[i] * EscalaPesos))) : 0;
        __int128 numerador = 0;
        for (int i = 0; i < m; ++i)
            numerador += __int128(demanda[i]) * w[i];
        auto cota = [&](__int128 W) {
            if (W > 0)
                mejor = std::max<int64_t>(mejor, int64_t((numerador + W - 1) / W));
        };
        std::iota(orden.begin(), orden.end(), 0);
        std::sort(orden.begin(), orden.end(), [&](int p, int q) {
            return __int128(w[p]) * largo[q] > __int128(w[q]) * largo[p];
        });
        // Density greedy: its pattern may enter, and the fractional fill of its
        // last type bounds the heaviest pattern from above.
        a.assign(size_t(m), 0);
        int64_t resto = capacidad;
        double valor = 0;
        __int128 techo = 0;
        bool lleno = false;
        for (int t : orden) {
            if (w[t] <= 0)
                break;
            const int64_t c = std::min<int64_t>(tope[t], resto / largo[t]);
            a[t] = int(c);
            resto -= c * largo[t];
            valor += double(c) * y[t];
            if (lleno)
                continue;
            techo += __int128(c) * w[t];
            if (c < tope[t]) {
                techo += (__int128(resto) * w[t] + largo[t] - 1) / largo[t];
                lleno = true;
            }
        }
        cota(techo);
        if (!completa && double(mejor) >= std::ceil(objetivo - 1e-6))
            break;
        if (!(valor > 1 + Holgura)) {
            // Exact pricing, which also yields the bound for this y.
            cota(mochila.Maximo(w, aDp));
            trabajo += mochila.Celdas();
            // Nothing more to gain once the bound meets the current objective.
            if (!completa && double(mejor) >= std::ceil(objetivo - 1e-6))
                break;
            valor = 0;
            for (int i = 0; i < m; ++i)
                valor += double(aDp[i]) * y[i];
            if (!(valor > 1 + Holgura))
                break;
            a = aDp;
        }

        // Ratio test and rank-one pivot.
        for (int i = 0; i < m; ++i) {
            double s = 0;
            for (int j = 0; j < m; ++j)
                if (a[j] != 0)
                    s += B[size_t(i) * m + j] * a[j];
            d[i] = s;
        }
        int r = -1;
        double minimo = 0;
        for (int i = 0; i < m; ++i) {
            if (d[i] > Holgura) {
                const double razon = std::max(0.0, x[i]) / d[i];
                if (r < 0 || razon < minimo) {
                    minimo = razon;
                    r = i;
                }
            }
        }
        if (r < 0)
            break;
        const double dr = d[r];
        double* filaR = &B[size_t(r) * m];
        for (int i = 0; i < m; ++i) {
            if (i == r || d[i] == 0)
                continue;
            const double e = d[i] / dr;
            double* fila = &B[size_t(i) * m];
            for (int j = 0; j < m; ++j)
                fila[j] -= e * filaR[j];
        }
        for (int j = 0; j < m; ++j)
            filaR[j] /= dr;
        if (completa)
            base[size_t(r)] = a;
    }
    if (completa) {
        valores(); // the last pivot moved them
        *relajacion = {std::move(tipo), std::move(demanda), std::move(largo), capacidad, std::move(base), std::move(x)};
    }
    return mejor;
}

// Adds a bar to the answer, merged with an equal one already there.
void AnadeBarra(TOptimizacion_Resultado& r, const TPatron& patron, int veces)
{
    const int p = r.Busca(patron);
    if (p >= 0)
        r.Unidades[size_t(p)] += veces;
    else
        r.Add(patron, veces);
}

} // namespace

int64_t CotaLineal(int L, int k, std::span<const int> Cantidad, std::span<const int> Medida)
{
    return Resuelve(L, k, Cantidad, Medida, nullptr);
}

TOptimizacion_Resultado CorteLineal(int L, int k, std::span<const int> Cantidad, std::span<const int> Medida)
{
    TOptimizacion_Resultado r;
    TRelajacion rel;
    Resuelve(L, k, Cantidad, Medida, &rel);
    const int m = int(rel.tipo.size());
    if (rel.base.empty())
        return r;
    // Whole parts of the basic values, never beyond what is still to cut.
    std::vector<int64_t> quedan(rel.demanda.begin(), rel.demanda.end());
    TPatron patron{};
    for (size_t i = 0; i < rel.base.size(); ++i) {
        const std::vector<int>& col = rel.base[i];
        int64_t veces = std::isfinite(rel.x[i]) ? int64_t(std::max(0.0, std::floor(rel.x[i] + 1e-9))) : 0;
        for (int t = 0; t < m; ++t)
            if (col[size_t(t)] > 0)
                veces = std::min<int64_t>(veces, quedan[size_t(t)] / col[size_t(t)]);
        if (veces <= 0)
            continue;
        patron.fill(0);
        for (int t = 0; t < m; ++t) {
            patron[size_t(rel.tipo[size_t(t)])] = col[size_t(t)];
            quedan[size_t(t)] -= veces * col[size_t(t)];
        }
        AnadeBarra(r, patron, int(veces));
    }
    // The rest, longest first, each piece into the first bar with room.
    std::vector<int> orden(static_cast<size_t>(m));
    std::iota(orden.begin(), orden.end(), 0);
    std::stable_sort(orden.begin(), orden.end(),
                     [&](int p, int q) { return rel.largo[size_t(p)] > rel.largo[size_t(q)]; });
    std::vector<TPatron> barras;
    std::vector<int64_t> libre;
    for (int t : orden) {
        for (int64_t q = quedan[size_t(t)]; q > 0; --q) {
            size_t b = 0;
            while (b < libre.size() && libre[b] < rel.largo[size_t(t)])
                ++b;
            if (b == libre.size()) {
                barras.emplace_back().fill(0);
                libre.push_back(rel.capacidad);
            }
            ++barras[b][size_t(rel.tipo[size_t(t)])];
            libre[b] -= rel.largo[size_t(t)];
        }
    }
    for (const TPatron& b : barras)
        AnadeBarra(r, b, 1);
    return r;
}

} // namespace Datos_Optimizacion_Algoritmos
