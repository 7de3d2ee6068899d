// The conversion down the chain on the demo catalogue: a quote of 100
// structure lines drawn from the demo structures (widths 600-2400, heights
// 800-2200, one to three units), calculated once at optimisation level 1.
//  - BM_PedidoEnteroAAlbaran: an order made of it passed whole to a delivery
//    note (the whole copy and the chain update). Goal: under 200 ms.
//  - BM_MitadPresupuestoAPedido: every line of the quote taken at half its
//    quantity, the quote marked not calculated, so the order is recalculated
//    (structures recosted, level 1 optimisation). Goal: under 1.5 s.
// Wall-clock time, as the user waits for it; each run writes a new number.
#include "BenchGoals.h"
#include "catalogue/vidrios/Datos_DistanciasVidrios.h"
#include "catalogue/costes/Datos_Estructura_CalcCosteArticulo.h"
#include "catalogue/perfiles/Datos_Perfil.h"
#include "catalogue/junquillos/Datos_TablasJunquillos.h"
#include "catalogue/costes/Datos_CondicionesProveedores.h"
#include "demo/Demo.h"
#include "demo/Demo_Codigos.h"
#include "demo/Demo_Estructuras.h"
#include "documents/Datos_DiarioSeleccion.h"
#include "documents/Datos_Optimizacion.h"
#include "documents/DiarioPresupuestos_Servido.h"
#include "documents/Documento_Cabecera.h"
#include "documents/Documento_Calcular.h"
#include "documents/Documento_Linea.h"
#include "documents/Documento_Ofertas.h"
#include "documents/FacturarProceso.h"
#include "foundation/tablas/GeneralApollo.h"
#include "platform/db/Field.h"
#include "store/Data.h"
#include "store/Global_Carpetas.h"
#include "store/PrimerInicio.h"
#include "structure/Estructura.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include "PresupuestoDemoBench.h"

#include <cmath>
#include <memory>
#include <random>

using namespace talvex;
using namespace talvex::Datos;

namespace {

const QString kPresupuesto = QStringLiteral("2026/00100");
const QString kPedido = QStringLiteral("2026/00100");

struct Carpeta : bench::CarpetaDemo {
    int Siguiente = 1000;

    Carpeta()
    {
        TDatos_DiarioCabecera c;
        c.FNumero = kPresupuesto;
        c.FDptOptNiv = 1;
        c.FEstado = dedPendiente;
        bench::PresupuestoDe100Lineas(*D, c, true);
        // Calculated once, then passed whole to the order.
        TDatos_CondicionesProveedores condiciones;
        TDatos_Optimizacion o;
        TDatos_Ofertas ofertas;
        vePresupuesto();
        D->Presupue.Edit();
        DiarioPresupuestos_Edit_Calcular::CalcularDocumento(dd_Presupuestos, condiciones, o, ofertas, false,
                                                            TEstructuraAcabadosDef{}, true);
        D->Presupue.Post();
        TDatos_DiarioSeleccion s(dd_Presupuestos);
        s.CabeceraAdd(kPresupuesto, 0, true);
        FacturarProceso_Ejecutar(kPedido, true, s);
    }
    void vePresupuesto()
    {
        GeneralApollo::Apollo_Busca(&D->Presupue, QStringLiteral("NUM"),
                                    Global::Diario_ClaveCabecera(kPresupuesto, 0, dd_Presupuestos));
    }
    QString Numero() { return QStringLiteral("2026/%1").arg(++Siguiente, 5, 10, QLatin1Char('0')); }
};

Carpeta& carpeta()
{
    static Carpeta c;
    return c;
}

// The lines of the document Numero of the journal and the sum of their
// quantities, read on the lines' twin (refreshed first), not through the
// conversion.
struct Suma {
    int Lineas = 0;
    double Cantidad = 0;
};
Suma sumaDocumento(TDatosDiario d, const QString& numero)
{
    db::TApolloTable* t = Global::Diario_TablaLineasAux(d);
    t->Refresh();
    const QString clave = Global::Diario_ClaveCabecera(numero, 0, d);
    Suma s;
    for (bool hay = GeneralApollo::Apollo_Busca(t, QStringLiteral("NUM"), clave);
         hay && !GeneralApollo::Apollo_ClaveEofODistinta(t, clave); t->Next()) {
        ++s.Lineas;
        s.Cantidad += t->FieldByName(QStringLiteral("CANTIDAD"))->AsFloat();
    }
    return s;
}

// The new document's lines and quantities (the fewest of the runs), then
// the document deleted (its quantities taken back from its sources)
// outside the timing: every run passes on the same quantities.
// Also the new document's amounts: `comoOrigen` the lines holding the
// amount of the line of their number in `origen` (a whole conversion's
// source), `totales` whether its totals are those of its lines (a
// conversion that calculates them).
void cuentaYBorra(benchmark::State& state, TDatosDiario d, const QString& numero, Suma& hecho, int* calculados = nullptr,
                  talvex::bench::EachPass* lineasCalculadas = nullptr, const std::map<int, long long>* origen = nullptr,
                  talvex::bench::EachPass* comoOrigen = nullptr, talvex::bench::EachPass* totales = nullptr)
{
    state.PauseTiming();
    if (origen && comoOrigen) {
        int iguales = 0;
        for (const auto& [linea, importe] : bench::ImportesDeLineas(d, numero))
            iguales += origen->count(linea) && origen->at(linea) == importe;
        comoOrigen->did(iguales);
    }
    if (totales) {
        const bench::TTotalesDocumento t = bench::TotalesDeSusLineas(d, numero);
        totales->did(t.Importe && t.Total);
    }
    const Suma s = sumaDocumento(d, numero);
    hecho.Lineas = hecho.Lineas < 0 ? s.Lineas : std::min(hecho.Lineas, s.Lineas);
    hecho.Cantidad = hecho.Cantidad < 0 ? s.Cantidad : std::min(hecho.Cantidad, s.Cantidad);
    if (calculados)
        *calculados += Global::Diario_TablaCabecera(d)->FieldByName(QStringLiteral("OKCALC"))->AsBoolean();
    if (lineasCalculadas)
        lineasCalculadas->did(bench::LineasCalculadas(d, numero));
    DiarioPresupuestos::BorrarActual(d);
    state.ResumeTiming();
}

// The figures a run must leave, from the document it starts from: its
// lines, and its quantities (halved for a half conversion), in tenths.
void anota(benchmark::State& state, const Suma& hecho, const Suma& origen, double parte)
{
    state.counters["lineas"] = hecho.Lineas;
    state.counters["lineas_esperadas"] = origen.Lineas;
    state.counters["cantidad_x10"] = std::round(hecho.Cantidad * 10);
    state.counters["cantidad_esperada_x10"] = std::round(origen.Cantidad * parte * 10);
}

void BM_PedidoEnteroAAlbaran(benchmark::State& state)
{
    Carpeta& c = carpeta();
    // The order was made from the whole quote of 100 lines.
    const Suma pedido = sumaDocumento(dd_Pedidos, kPedido);
    // The order's lines' amounts: a whole conversion passes them on as they are.
    const std::map<int, long long> importes = bench::ImportesDeLineas(dd_Pedidos, kPedido);
    Suma hecho{-1, -1};
    talvex::bench::EachPass comoElPedido;
    for (auto _ : state) {
        TDatos_DiarioSeleccion s(dd_Pedidos);
        s.CabeceraAdd(kPedido, 0, true);
        const QString numero = c.Numero();
        FacturarProceso_Ejecutar(numero, true, s);
        cuentaYBorra(state, dd_Albaranes, numero, hecho, nullptr, nullptr, &importes, &comoElPedido);
    }
    anota(state, hecho, pedido, 1);
    state.counters["lineas_pedido"] = pedido.Lineas;
    comoElPedido.set(state, "lineas_importe_del_pedido");
}
BENCHMARK(BM_PedidoEnteroAAlbaran)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(5)
    ->MeasureProcessCPUTime();
TALVEX_GOAL_MS("BM_PedidoEnteroAAlbaran", "<", 200, "whole order to a delivery note");
TALVEX_WORK_IS("BM_PedidoEnteroAAlbaran", "lineas_pedido", 100, "lines of the order, those of the quote");
TALVEX_WORK_EXPECTED("BM_PedidoEnteroAAlbaran", "lineas", "==", "lineas_esperadas",
                     "lines of the delivery note, those of the order (the fewest of the runs)");
TALVEX_WORK_EXPECTED("BM_PedidoEnteroAAlbaran", "lineas_importe_del_pedido", "==", "lineas_esperadas",
                     "lines of the delivery note holding the amount of the order's line of their number, all (the fewest)");
TALVEX_WORK_EXPECTED("BM_PedidoEnteroAAlbaran", "cantidad_x10", "==", "cantidad_esperada_x10",
                     "units of the delivery note x10, the order's (the fewest of the runs)");

void BM_MitadPresupuestoAPedido(benchmark::State& state)
{
    Carpeta& c = carpeta();
    c.vePresupuesto();
    c.D->Presupue.Edit();
    c.D->Presupue.FieldByName(QStringLiteral("OKCALC"))->SetAsVariant(false);
    c.D->Presupue.Post();
    const Suma presupuesto = sumaDocumento(dd_Presupuestos, kPresupuesto);
    Suma hecho{-1, -1};
    int calculados = 0;
    // The new order's lines the run calculated (the quote's are marked not
    // calculated before each run), the fewest of the runs.
    talvex::bench::EachPass lineasCalculadas, totales;
    for (auto _ : state) {
        state.PauseTiming();
        // The quote's lines marked not calculated, as its header: a line
        // the order holds calculated is one the conversion calculated.
        bench::MarcaLineasSinCalcular(c.D->Presupu1, dd_Presupuestos, kPresupuesto);
        TDatos_DiarioSeleccion s(dd_Presupuestos);
        s.CabeceraAdd(kPresupuesto, 0, true);
        for (const TDatos_DiarioSeleccion_EtoLinea& l : std::vector(s.Lineas()))
            s.LineaSetCantidad(l.Numero, l.Version, l.Linea, l.Cantidad / 2);
        state.ResumeTiming();
        const QString numero = c.Numero();
        FacturarProceso_Ejecutar(numero, true, s);
        cuentaYBorra(state, dd_Pedidos, numero, hecho, &calculados, &lineasCalculadas, nullptr, nullptr, &totales);
    }
    anota(state, hecho, presupuesto, 0.5);
    totales.set(state, "totales_de_sus_lineas");
    state.counters["calculados"] = calculados;
    lineasCalculadas.set(state, "lineas_calculadas");
}
BENCHMARK(BM_MitadPresupuestoAPedido)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(3)
    ->MeasureProcessCPUTime();
TALVEX_GOAL_MS("BM_MitadPresupuestoAPedido", "<", 1500, "half a quote to an order, recalculated");
TALVEX_WORK_EXPECTED("BM_MitadPresupuestoAPedido", "lineas", "==", "lineas_esperadas",
                     "lines of the order, those of the quote (the fewest of the runs)");
TALVEX_WORK_EXPECTED("BM_MitadPresupuestoAPedido", "cantidad_x10", "==", "cantidad_esperada_x10",
                     "units of the order x10, half the quote's (the fewest of the runs)");
TALVEX_WORK_IS("BM_MitadPresupuestoAPedido", "calculados", 3, "orders left calculated, one a run of the three");
TALVEX_WORK_IS("BM_MitadPresupuestoAPedido", "totales_de_sus_lineas", 1,
               "each order's amount the sum of its lines' and its total with taxes that of its base, to the cent");
TALVEX_WORK_IS("BM_MitadPresupuestoAPedido", "lineas_calculadas", 100,
               "lines of each order recalculated, the quote's 100 (the fewest of the runs)");

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    talvex::bench::initialize(&argc, argv);
    const int missed = talvex::bench::run();
    return missed;
}
