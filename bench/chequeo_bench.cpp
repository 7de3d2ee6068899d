// The maintenance routines on a folder of 10,000 journal documents with
// 100,000 lines (4,000 quotes, 3,000 orders, 2,000 delivery notes and 1,000
// invoices of ten lines each; every order, delivery and invoice line names a
// line or document of the previous journal).
// The rebuild of the relations between documents, from quantities passed on
// and states all wrong (every line and header rewritten) and again on the
// repaired folder.  Goal: under 10 s.
// Packing, then reindexing, the 38 tables of that folder.  Goal: both
// together under 30 s.
#include "BenchGoals.h"
#include "documents/Utilidad_Chequeo.h"
#include "foundation/Enums_Documents.h"
#include "foundation/GeneralApollo.h"
#include "platform/db/Field.h"
#include "store/Data.h"
#include "store/PrimerInicio.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

using namespace talvex;
using namespace talvex::Datos;

constexpr int kPorDocumento = 10;
constexpr int kPresupuestos = 4000, kPedidos = 3000, kAlbaranes = 2000, kFacturas = 1000;

class Respuesta : public TPrimerInicio_Preguntas {
public:
    bool PideClaveSuperusuario(QString& clave) override
    {
        clave = QStringLiteral("Cl4ve-Super");
        return true;
    }
};

QString numero(char serie, int i)
{
    return QStringLiteral("%1%2").arg(QLatin1Char(serie)).arg(i, 6, 10, QLatin1Char('0'));
}

void exclusiva(GeneralApollo::TApolloTable2& t)
{
    t.CierraSiempre();
    t.SetCommitLevel(db::clNone);
    t.SetTurboRead(true);
    t.SetExclusive(true);
    t.SetUsar2(false);
}

// Documents of one journal; De(i, l) names the source of line l of document i.
template <class F>
void escribe(GeneralApollo::TApolloTable2& cab, GeneralApollo::TApolloTable2& lin, char serie, int documentos,
             bool conEstado, F de)
{
    cab.Abre();
    lin.Abre();
    db::TField* cNumero = cab.FieldByName(QStringLiteral("NUMERO"));
    db::TField* cEstado = conEstado ? cab.FieldByName(QStringLiteral("ESTADO")) : nullptr;
    db::TField* lNumero = lin.FieldByName(QStringLiteral("NUMERO"));
    db::TField* lLinea = lin.FieldByName(QStringLiteral("LINEA"));
    db::TField* lCantidad = lin.FieldByName(QStringLiteral("CANTIDAD"));
    for (int i = 0; i < documentos; ++i) {
        cab.Append();
        cNumero->SetAsString(numero(serie, i));
        if (cEstado)
            cEstado->SetAsInteger(dedServido);
        cab.Post();
        for (int l = 1; l <= kPorDocumento; ++l) {
            lin.Append();
            lNumero->SetAsString(numero(serie, i));
            lLinea->SetAsInteger(l);
            lCantidad->SetAsFloat(1 + (i + l) % 5);
            de(lin, i, l);
            lin.Post();
        }
    }
    cab.Cierra();
    lin.Cierra();
}

struct Carpeta {
    Carpeta()
    {
        d = std::make_unique<TData>(dir.path());
        Respuesta r;
        PrimerInicio::Inicializa(*d, r);
        d->CierraTodas();
        for (GeneralApollo::TApolloTable2* t : d->Tablas())
            exclusiva(*t);
        const auto pon = [](GeneralApollo::TApolloTable2& t, const char* campo, const QVariant& v) {
            t.FieldByName(QLatin1String(campo))->SetAsVariant(v);
        };
        escribe(d->Presupue, d->Presupu1, 'P', kPresupuestos, true, [](auto&, int, int) {});
        escribe(d->Pedidos, d->Pedidos1, 'A', kPedidos, true, [&](GeneralApollo::TApolloTable2& t, int i, int l) {
            pon(t, "VIENEDENUM", numero('P', i));
            pon(t, "VIENEDELIN", l);
        });
        escribe(d->Albarane, d->Albaran1, 'D', kAlbaranes, true, [&](GeneralApollo::TApolloTable2& t, int i, int l) {
            pon(t, "VIENEDENUM", numero('A', i));
            pon(t, "VIENEDELIN", l);
        });
        escribe(d->Facturas, d->Factura1, 'F', kFacturas, false,
                [&](GeneralApollo::TApolloTable2& t, int i, int) { pon(t, "VIENEDENUM", numero('D', i)); });
    }
    QTemporaryDir dir;
    std::unique_ptr<TData> d;
};

// The folder the other benchmarks share, its relations rebuilt once.
Carpeta& carpeta()
{
    static Carpeta c;
    static const bool reparada = [] {
        Utilidad_Chequeo::RecalculaRelaciones(*c.d, nullptr);
        return true;
    }();
    (void)reparada;
    return c;
}

// A folder of its own every run: the first rebuild repairs it.
void BM_RecalculaRelaciones_TodoMal(benchmark::State& state)
{
    Carpeta c;
    for (auto _ : state)
        Utilidad_Chequeo::RecalculaRelaciones(*c.d, nullptr);
}
BENCHMARK(BM_RecalculaRelaciones_TodoMal)->Unit(benchmark::kSecond)->Iterations(1);
TALVEX_GOAL_S("BM_RecalculaRelaciones_TodoMal", "<", 10, "rebuild, everything wrong");

void BM_RecalculaRelaciones_Reparada(benchmark::State& state)
{
    Carpeta& c = carpeta();
    for (auto _ : state)
        Utilidad_Chequeo::RecalculaRelaciones(*c.d, nullptr);
}
BENCHMARK(BM_RecalculaRelaciones_Reparada)->Unit(benchmark::kSecond)->Iterations(1)->Repetitions(3);
TALVEX_GOAL_S("BM_RecalculaRelaciones_Reparada", "<", 10, "rebuild, folder already right");

void BM_ComprimirEIndexar38Tablas(benchmark::State& state)
{
    Carpeta& c = carpeta();
    for (auto _ : state) {
        Utilidad_Chequeo::ProcesaTablas(*c.d, uco_Comprimir, nullptr);
        Utilidad_Chequeo::ProcesaTablas(*c.d, uco_Indexar, nullptr);
    }
}
BENCHMARK(BM_ComprimirEIndexar38Tablas)->Unit(benchmark::kSecond)->Iterations(1)->Repetitions(3);
TALVEX_GOAL_S("BM_ComprimirEIndexar38Tablas", "<", 30, "pack then reindex 38 tables");

void BM_Comprimir38Tablas(benchmark::State& state)
{
    Carpeta& c = carpeta();
    for (auto _ : state)
        Utilidad_Chequeo::ProcesaTablas(*c.d, uco_Comprimir, nullptr);
}
BENCHMARK(BM_Comprimir38Tablas)->Unit(benchmark::kSecond)->Iterations(1);

void BM_Indexar38Tablas(benchmark::State& state)
{
    Carpeta& c = carpeta();
    for (auto _ : state)
        Utilidad_Chequeo::ProcesaTablas(*c.d, uco_Indexar, nullptr);
}
BENCHMARK(BM_Indexar38Tablas)->Unit(benchmark::kSecond)->Iterations(1);

} // namespace

TALVEX_BENCHMARK_MAIN()
