// Article costs of a 100-line document: each line costs 8 profiles, 10
// accessories and 2 glasses, every fourth line a panel, every fifth a box,
// every tenth a glazing bar and a free material, against a catalogue of 300
// profiles, 400 accessories and 60 glasses with price steps, with a list of
// supplier conditions. One cache per document costing, as the document
// recalculation uses it; "SinCache" seeks every article and reads every glass
// blob on every call.
//
// The argument is how many different articles of each kind the document
// draws from: a document of one series (15 profiles, 50 accessories, 8
// glasses, 3 panels, boxes, bars and materials) and the worst case, where
// every line uses other articles (up to the whole catalogue).
//
// The document's cost is checked against the prices the setup writes,
// summed line by line apart from the costing routines (costeEsperado). Each
// pass costs a document of its own: the passes take turns between two that
// draw their articles one place apart and cost differently, so that a cost
// kept from one pass and handed back by the next is the other document's.
#include "BenchGoals.h"
#include "catalogue/costes/Datos_CondicionesProveedores.h"
#include "catalogue/costes/Datos_Estructura_CalcCosteArticulo.h"
#include "catalogue/perfiles/Datos_Perfil.h"
#include "catalogue/vidrios/Datos_VidrioVid.h"
#include "foundation/tablas/GeneralApollo.h"
#include "platform/db/Field.h"
#include "store/Data.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <memory>
#include <vector>

using namespace talvex;
using namespace talvex::Datos_Estructura_CalcCosteArticulo;

namespace {

constexpr int kLineas = 100;
constexpr int kPerfiles = 300;
constexpr int kAccesorios = 400;
constexpr int kVidrios = 60;
const char* const kAcabados[] = {"BLAN", "RAL", "ANOD"};

QString cod(const char* prefijo, int i) { return QString::fromLatin1(prefijo) + QString::number(i).rightJustified(4, '0'); }
QString proveedor(int i) { return QStringLiteral("P%1").arg(i % 20); }

// The prices the setup writes (units exact in a double: whole and half euros).
double precioPerfil(int i) { return 5 + i % 7; } // per metre, every finish
constexpr double kPrecioAccesorio = 1.5;          // every finish
double precioVidrio(int i) { return 20 + i; }     // per m²
constexpr double kPrecioPanel = 30, kPrecioCajon = 25, kPrecioBarrotillo = 2, kPrecioMaterial = 4;
// Supplier conditions: a fixed amount for the first 20 accessories (each with
// its own supplier); discounts only for profiles of a series and glasses.
constexpr int kAccesoriosConImporte = 20;
constexpr double kImporteAccesorio = 1;

void alta(GeneralApollo::TApolloTable2& t, std::initializer_list<std::pair<const char*, QVariant>> campos)
{
    t.Append();
    for (const auto& [nombre, valor] : campos)
        t.FieldByName(QLatin1String(nombre))->SetAsVariant(valor);
    t.Post();
}

struct Fixture {
    Fixture()
    {
        datos = std::make_unique<TData>(dir.path());
        Data = datos.get();
        for (GeneralApollo::TApolloTable2* t :
             {&datos->Proveedo, &datos->Accesori, &datos->Accesor2, &datos->Vidrios, &datos->Paneles, &datos->Paneles2,
              &datos->Cajones, &datos->Barrotil, &datos->Barroti2, &datos->MateLibr, &datos->MateLib2}) {
            t->Crea();
            t->Abre();
        }
        for (int i = 0; i < 20; ++i)
            alta(datos->Proveedo, {{"CODIGO", proveedor(i)}, {"PORDTO1", 10}, {"PORDTO2", 2}});

        Datos_Perfil::Crea();
        for (int i = 0; i < kPerfiles; ++i) {
            TDatos_Perfil_Basicos_Item b;
            b.Perfil = cod("PER", i);
            b.Nombre = b.Perfil;
            b.Serie = QStringLiteral("S%1").arg(i % 10);
            b.Estado = Datos::daeOk;
            b.Ok = true;
            b.Material = Datos::dpmAluminio;
            b.Proveedor = proveedor(i);
            Datos_Perfil::DatosPerfilesBasicos->UpdateItem(b);
            for (const char* a : kAcabados)
                Datos_Perfil::DatosPerfilesAcabados->ItemAdd(b.Perfil, a, precioPerfil(i));
        }
        for (int i = 0; i < kAccesorios; ++i) {
            alta(datos->Accesori, {{"CODIGO", cod("ACC", i)}, {"PROVEEDOR", proveedor(i)}, {"UNIDAD", 2}, {"ESTADO", 3}});
            for (const char* a : kAcabados)
                alta(datos->Accesor2, {{"CODIGO", cod("ACC", i)}, {"ACABADO", a}, {"COSTE", kPrecioAccesorio}, {"HAYDTO", true}});
        }
        for (int i = 0; i < kVidrios; ++i) {
            TDatos_VidrioVid v;
            v.SetCodigo(cod("VID", i));
            v.SetProveedor(proveedor(i));
            v.SetCoste_M2(precioVidrio(i));
            v.SetCoste_M2_Minimo(0.5);
            v.SetCoste_M2_MultiplosHor(0.05);
            v.SetCoste_M2_MultiplosVer(0.05);
            v.SetCoste_M_Pulido(2);
            for (int s = 1; s <= 10; ++s) {
                v.Coste_Tramos_M2_M2_Add(0.5 * s, s, true);
                v.Coste_Tramos_M2_M_Add(0.3 * s, 0.5 * s, false);
                v.Coste_Tramos_M_Pulido_Add(s, s, true);
            }
            v.SaveToDatabase(true);
        }
        for (int i = 0; i < 20; ++i) {
            alta(datos->Paneles, {{"CODIGO", cod("PAN", i)}, {"PROVEEDOR", proveedor(i)}});
            alta(datos->Paneles2, {{"CODIGO", cod("PAN", i)}, {"ACABADO", "RAL"}, {"COSTEM2", kPrecioPanel}, {"COSTEMULX", 0.1}});
            alta(datos->Cajones, {{"CODIGO", cod("CAJ", i)}, {"PROVEEDOR", proveedor(i)}, {"COSTEM2", kPrecioCajon}});
            alta(datos->Barrotil, {{"CODIGO", cod("BAR", i)}, {"PROVEEDOR", proveedor(i)}});
            alta(datos->Barroti2, {{"CODIGO", cod("BAR", i)}, {"ACABADO", "BLAN"}, {"COSTEML", kPrecioBarrotillo}});
            alta(datos->MateLibr, {{"CODIGO", cod("MAT", i)}, {"PROVEEDOR", proveedor(i)}, {"UNIDAD", 6}});
            alta(datos->MateLib2, {{"CODIGO", cod("MAT", i)}, {"ACABADO", "RAL"}, {"COSTE", kPrecioMaterial}});
        }
        for (GeneralApollo::TApolloTable2* t : datos->Tablas())
            if (t->Active() && t->TablaAux())
                t->TablaAux()->Refresh();
        for (int i = 0; i < 20; ++i) {
            condiciones.Items_Add(Datos::dcptPerfilDescuento, proveedor(i), QString(), QStringLiteral("S%1").arg(i % 10),
                                  QString(), 15, 0);
        }
        for (int i = 0; i < kAccesoriosConImporte; ++i)
            condiciones.Items_Add(Datos::dcptAccesorioImporte, proveedor(i), cod("ACC", i), QString(), QString(),
                                  kImporteAccesorio, 0);
        for (int i = 0; i < 20; ++i) {
            condiciones.Items_Add(Datos::dcptVidrioDescuento, proveedor(i), QString(), QString(), QString(), 12, 0);
        }
        acabados.AcabadoPer = QStringLiteral("RAL");
        acabados.AcabadoAcc = QStringLiteral("BLAN");
        acabados.AcabadoPan = QStringLiteral("RAL");
    }
    QTemporaryDir dir;
    std::unique_ptr<TData> datos;
    TDatos_CondicionesProveedores condiciones;
    TEstructuraAcabadosDef acabados;
};

Fixture& fixture()
{
    static Fixture f;
    return f;
}

// Costs every article of the document; the sum keeps the work observable.
struct Variedad {
    int perfiles, accesorios, vidrios, otros;
};
constexpr Variedad kSerie{15, 50, 8, 3};
constexpr Variedad kTodos{kPerfiles, kAccesorios, kVidrios, 20};

// The articles' codes as a document's lines hold them: made once, so that
// what is timed is the costing, not the making of its codes.
struct Codigos {
    std::vector<QString> per, acc, vid, pan, caj, bar, mat;
    Codigos()
    {
        const auto llena = [](std::vector<QString>& v, const char* prefijo, int n) {
            for (int i = 0; i < n; ++i)
                v.push_back(cod(prefijo, i));
        };
        llena(per, "PER", kPerfiles);
        llena(acc, "ACC", kAccesorios);
        llena(vid, "VID", kVidrios);
        llena(pan, "PAN", kTodos.otros);
        llena(caj, "CAJ", kTodos.otros);
        llena(bar, "BAR", kTodos.otros);
        llena(mat, "MAT", kTodos.otros);
    }
};

const Codigos& codigos()
{
    static const Codigos c;
    return c;
}

// The document's shape: which article each line draws, shared by the costing
// below and the expected cost; the document `doc` draws each one `doc`
// places on.
int perfilDe(const Variedad& d, int doc, int l, int p) { return (l * 8 + p + doc) % d.perfiles; }
int accesorioDe(const Variedad& d, int doc, int l, int a) { return (l * 10 + a + doc) % d.accesorios; }
int vidrioDe(const Variedad& d, int doc, int l, int g) { return (l * 3 + g + doc) % d.vidrios; }
int otroDe(const Variedad& d, int doc, int l) { return (l + doc) % d.otros; }

double costeaDocumento(Fixture& f, const Variedad& d, int doc, TCalcCosteArticulo_Cache* cache)
{
    TListasCoste listas;
    TCosteArticulo r;
    TCosteVidrio v;
    TMedidasCoste m;
    double total = 0;
    const Codigos& c = codigos();
    for (int l = 0; l < kLineas; ++l) {
        for (int p = 0; p < 8; ++p) {
            CalcCostePerfil(c.per[size_t(perfilDe(d, doc, l, p))], Datos::dptaNormal, f.acabados, &f.condiciones, r,
                            listas, cache);
            total += r.Coste;
        }
        for (int a = 0; a < 10; ++a) {
            Datos::TDatosAccesorio_Unidad u;
            CalcCosteAccesorio(c.acc[size_t(accesorioDe(d, doc, l, a))], f.acabados, &f.condiciones, r, u, listas, cache);
            total += r.Coste;
        }
        for (int g = 0; g < 2; ++g) {
            CalcCosteVidrio(c.vid[size_t(vidrioDe(d, doc, l, g))], Datos::devcPulidos, false, 0.9 + g * 0.1, 1.2,
                            &f.condiciones, v, listas, cache);
            total += v.CosteM2;
        }
        if (l % 4 == 0) {
            CalcCostePanel(c.pan[size_t(otroDe(d, doc, l))], f.acabados, &f.condiciones, 0.5, 0.8, m, r, listas, cache);
            total += r.Coste;
        }
        if (l % 5 == 0) {
            CalcCosteCajon(c.caj[size_t(otroDe(d, doc, l))], &f.condiciones, 1.2, 1.4, m, r, listas, cache);
            total += r.Coste;
        }
        if (l % 10 == 0) {
            double medida, cruz, m1, m2;
            Datos::TDatosAccesorio_Unidad u = Datos::dauUnknow;
            CalcCosteBarrotillo(c.bar[size_t(otroDe(d, doc, l))], f.acabados, 3.2, medida, cruz, r, listas, cache);
            CalcCosteMaterialLibre(c.mat[size_t(otroDe(d, doc, l))], f.acabados, 1.1, 0.7, m1, m2, medida, u, r, listas, cache);
            total += r.Coste;
        }
    }
    return total;
}

// What costeaDocumento must sum, from the prices the setup wrote: every
// article has a row in the finish asked (profiles, panels and free materials
// RAL, accessories and glazing bars BLAN), so its price is the row's; the
// supplier conditions change only discounts, which the sum leaves out, but
// for the accessories with an agreed amount. The glazing bar's line sums the
// free material's cost only (one result serves both calls).
double costeEsperado(const Variedad& d, int doc)
{
    double total = 0;
    for (int l = 0; l < kLineas; ++l) {
        for (int p = 0; p < 8; ++p)
            total += precioPerfil(perfilDe(d, doc, l, p));
        for (int a = 0; a < 10; ++a)
            total += accesorioDe(d, doc, l, a) < kAccesoriosConImporte ? kImporteAccesorio : kPrecioAccesorio;
        for (int g = 0; g < 2; ++g)
            total += precioVidrio(vidrioDe(d, doc, l, g));
        if (l % 4 == 0)
            total += kPrecioPanel;
        if (l % 5 == 0)
            total += kPrecioCajon;
        if (l % 10 == 0)
            total += kPrecioMaterial;
    }
    return total;
}

const Variedad& variedad(const benchmark::State& state) { return state.range(0) ? kTodos : kSerie; }

// The two documents the passes take turn with, and what each costs.
constexpr int kDocumentos = 2;

// The document's cost each pass found, to the thousandth, as costs are
// kept: the least of the passes, beside the least its documents imply. A
// pass whose cost is not its own document's counts nothing (the other
// document's cost, handed back, among them).
struct Costes {
    explicit Costes(const benchmark::State& state)
    {
        for (int doc = 0; doc < kDocumentos; ++doc)
            Esperados[doc] = costeEsperado(variedad(state), doc);
    }
    // The document of the next pass.
    int doc() const { return Hechas % kDocumentos; }
    void did(double total)
    {
        const double coste = std::round(total * 1000) / 1000;
        Pasadas.did(coste == Esperados[doc()] ? coste : 0);
        Menor = std::min(Menor, Esperados[doc()]);
        ++Hechas;
    }
    void anota(benchmark::State& state) const
    {
        Pasadas.set(state, "coste");
        // Documents that cost alike would not tell a pass's cost from the
        // one before it: the figure expected is then none.
        state.counters["coste_esperado"] = Esperados[0] != Esperados[1] ? Menor : -1;
    }
    double Esperados[kDocumentos] = {};
    double Menor = 1e300;
    int Hechas = 0;
    talvex::bench::EachPass Pasadas;
};

void BM_CosteDocumento100Lineas(benchmark::State& state)
{
    Fixture& f = fixture();
    Costes costes(state);
    for (auto _ : state) {
        TCalcCosteArticulo_Cache cache;
        const double total = costeaDocumento(f, variedad(state), costes.doc(), &cache);
        benchmark::DoNotOptimize(total);
        costes.did(total);
    }
    costes.anota(state);
}
BENCHMARK(BM_CosteDocumento100Lineas)->ArgName("todos")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
TALVEX_GOAL_MS("BM_CosteDocumento100Lineas/todos:0", "<", 5, "100 lines of one series costed");
TALVEX_GOAL_MS("BM_CosteDocumento100Lineas/todos:1", "<", 5, "100 lines of different articles costed");
TALVEX_WORK("BM_CosteDocumento100Lineas", "coste", "the document's cost");
TALVEX_WORK_EXPECTED("BM_CosteDocumento100Lineas", "coste", "==", "coste_esperado",
                     "each pass's document's cost, the prices written summed (the least)");

// The cache kept from a first costing: what the lines cost once every article
// has been read (the rest of the time above is the tables' seeks).
void BM_CosteDocumento100LineasCacheLlena(benchmark::State& state)
{
    Fixture& f = fixture();
    TCalcCosteArticulo_Cache cache;
    for (int doc = 0; doc < kDocumentos; ++doc)
        costeaDocumento(f, variedad(state), doc, &cache);
    Costes costes(state);
    for (auto _ : state) {
        const double total = costeaDocumento(f, variedad(state), costes.doc(), &cache);
        benchmark::DoNotOptimize(total);
        costes.did(total);
    }
    costes.anota(state);
}
BENCHMARK(BM_CosteDocumento100LineasCacheLlena)->ArgName("todos")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
TALVEX_WORK("BM_CosteDocumento100LineasCacheLlena", "coste", "the document's cost");
TALVEX_WORK_EXPECTED("BM_CosteDocumento100LineasCacheLlena", "coste", "==", "coste_esperado",
                     "the document's cost, the prices written summed");

void BM_CosteDocumento100LineasSinCache(benchmark::State& state)
{
    Fixture& f = fixture();
    Costes costes(state);
    for (auto _ : state) {
        const double total = costeaDocumento(f, variedad(state), costes.doc(), nullptr);
        benchmark::DoNotOptimize(total);
        costes.did(total);
    }
    costes.anota(state);
}
BENCHMARK(BM_CosteDocumento100LineasSinCache)->ArgName("todos")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
TALVEX_WORK("BM_CosteDocumento100LineasSinCache", "coste", "the document's cost");
TALVEX_WORK_EXPECTED("BM_CosteDocumento100LineasSinCache", "coste", "==", "coste_esperado",
                     "the document's cost, the prices written summed");

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    GeneralApollo::Apollo_Env().SetDeleted(true);
    talvex::bench::initialize(&argc, argv);
    const int missed = talvex::bench::run();
    return missed;
}
