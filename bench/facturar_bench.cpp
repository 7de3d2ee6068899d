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

// The new document's lines counted, then the document deleted (its
// quantities taken back from its sources) outside the timing: every run
// passes on the same quantities.
void cuentaYBorra(benchmark::State& state, TDatosDiario d, const QString& numero, int& lineas, int* calculados = nullptr)
{
    state.PauseTiming();
    const int n = bench::LineasDocumento(d, numero);
    lineas = lineas < 0 ? n : std::min(lineas, n);
    if (calculados)
        *calculados += Global::Diario_TablaCabecera(d)->FieldByName(QStringLiteral("OKCALC"))->AsBoolean();
    DiarioPresupuestos::BorrarActual(d);
    state.ResumeTiming();
}

void BM_PedidoEnteroAAlbaran(benchmark::State& state)
{
    Carpeta& c = carpeta();
    int lineas = -1;
    for (auto _ : state) {
        TDatos_DiarioSeleccion s(dd_Pedidos);
        s.CabeceraAdd(kPedido, 0, true);
        const QString numero = c.Numero();
        FacturarProceso_Ejecutar(numero, true, s);
        cuentaYBorra(state, dd_Albaranes, numero, lineas);
    }
    state.counters["lineas"] = lineas;
}
BENCHMARK(BM_PedidoEnteroAAlbaran)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
TALVEX_GOAL_MS("BM_PedidoEnteroAAlbaran", "<", 200, "whole order to a delivery note");
TALVEX_WORK("BM_PedidoEnteroAAlbaran", "lineas", "lines of the delivery note, the fewest of the runs");

void BM_MitadPresupuestoAPedido(benchmark::State& state)
{
    Carpeta& c = carpeta();
    c.vePresupuesto();
    c.D->Presupue.Edit();
    c.D->Presupue.FieldByName(QStringLiteral("OKCALC"))->SetAsVariant(false);
    c.D->Presupue.Post();
    int lineas = -1, calculados = 0;
    for (auto _ : state) {
        state.PauseTiming();
        TDatos_DiarioSeleccion s(dd_Presupuestos);
        s.CabeceraAdd(kPresupuesto, 0, true);
        for (const TDatos_DiarioSeleccion_EtoLinea& l : std::vector(s.Lineas()))
            s.LineaSetCantidad(l.Numero, l.Version, l.Linea, l.Cantidad / 2);
        state.ResumeTiming();
        const QString numero = c.Numero();
        FacturarProceso_Ejecutar(numero, true, s);
        cuentaYBorra(state, dd_Pedidos, numero, lineas, &calculados);
    }
    state.counters["lineas"] = lineas;
    state.counters["calculados"] = calculados;
}
BENCHMARK(BM_MitadPresupuestoAPedido)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
TALVEX_GOAL_MS("BM_MitadPresupuestoAPedido", "<", 1500, "half a quote to an order, recalculated");
TALVEX_WORK("BM_MitadPresupuestoAPedido", "lineas", "lines of the order, the fewest of the runs");
TALVEX_WORK("BM_MitadPresupuestoAPedido", "calculados", "orders left calculated");

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    talvex::bench::initialize(&argc, argv);
    const int missed = talvex::bench::run();
    return missed;
}
