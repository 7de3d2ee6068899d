// The copy of a document and the change of finish on a quote of 100
// structure lines drawn from the demo catalogue (widths 600-2400, heights
// 800-2200, one to three units, white), calculated once. Goals: the copy
// of the whole quote under 200 ms; the change of finish, recalculated at
// optimisation level 1, under 1.5 s.
#include "BenchGoals.h"
#include "catalogue/vidrios/Datos_DistanciasVidrios.h"
#include "catalogue/costes/Datos_Estructura_CalcCosteArticulo.h"
#include "catalogue/perfiles/Datos_Perfil.h"
#include "catalogue/junquillos/Datos_TablasJunquillos.h"
#include "demo/Demo.h"
#include "demo/Demo_Codigos.h"
#include "demo/Demo_Estructuras.h"
#include "documents/Documento_CambiarAcabados.h"
#include "documents/Documento_Cabecera.h"
#include "documents/Documento_Copiar.h"
#include "documents/DiarioPresupuestos_Servido.h"
#include "documents/Documento_Linea.h"
#include "foundation/tablas/GeneralApollo.h"
#include "foundation/general/General_NumberText.h"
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

const QString kNumero = QStringLiteral("2026/00100");

struct PresupuestoDemo : bench::CarpetaDemo {
    PresupuestoDemo()
    {
        TDatos_DiarioCabecera c;
        c.FNumero = kNumero;
        c.FDptOptNiv = 1;
        bench::PresupuestoDe100Lineas(*D, c, false);
        Actual();
        DiarioPresupuestos::CambiarAcabados(dd_Presupuestos, Acabados(Demo::kAcabadoBlanco));
    }
    void Actual()
    {
        GeneralApollo::Apollo_Busca(&D->Presupue, QStringLiteral("NUM"),
                                    Global::Diario_ClaveCabecera(kNumero, 0, dd_Presupuestos));
    }
    static TEstructuraAcabadosDef Acabados(const QString& Perfiles)
    {
        TEstructuraAcabadosDef a;
        a.AcabadoPer = Perfiles;
        a.AcabadoAcc = Demo::kAcabadoBlanco;
        return a;
    }
};

// The sum of the quantities of the lines of document Numero, read on the
// lines' twin.
int cantidades(const QString& Numero)
{
    db::TApolloTable* t = Global::Diario_TablaLineasAux(dd_Presupuestos);
    t->Refresh();
    const QString clave = Global::Diario_ClaveCabecera(Numero, 0, dd_Presupuestos);
    int n = 0;
    for (bool hay = GeneralApollo::Apollo_Busca(t, QStringLiteral("NUM"), clave);
         hay && !GeneralApollo::Apollo_ClaveEofODistinta(t, clave); t->Next())
        n += t->FieldByName(QStringLiteral("CANTIDAD"))->AsInteger();
    return n;
}

PresupuestoDemo& presupuesto()
{
    static PresupuestoDemo p;
    return p;
}

// The whole quote (header, 100 lines with their structure blobs) copied to
// a new number each time.
void BM_CopiarPresupuesto100(benchmark::State& state)
{
    PresupuestoDemo& p = presupuesto();
    p.Actual();
    TDiarioPresupuestos_Copiar_Parametros par = DiarioPresupuestos::Copiar_Propuesta(dd_Presupuestos);
    int lineas = -1, cantidad = -1;
    // The original's lines' amounts, read before any copy: each copy's lines
    // hold them, line by line.
    const std::map<int, long long> importes = bench::ImportesDeLineas(dd_Presupuestos, kNumero);
    talvex::bench::EachPass comoElOriginal;
    for (auto _ : state) {
        par.ANumero = QStringLiteral("2026/01001");
        par.AVersion = 0;
        DiarioPresupuestos::Copiar(dd_Presupuestos, par);
        // The copy's lines counted, then the copy deleted outside the timing:
        // every run copies into the same journal.
        state.PauseTiming();
        const int n = bench::LineasDocumento(dd_Presupuestos, par.ANumero);
        lineas = lineas < 0 ? n : std::min(lineas, n);
        const int c = cantidades(par.ANumero);
        cantidad = cantidad < 0 ? c : std::min(cantidad, c);
        int iguales = 0;
        for (const auto& [linea, importe] : bench::ImportesDeLineas(dd_Presupuestos, par.ANumero))
            iguales += importes.count(linea) && importes.at(linea) == importe;
        comoElOriginal.did(iguales);
        GeneralApollo::Apollo_Busca(&p.D->Presupue, QStringLiteral("NUM"),
                                    Global::Diario_ClaveCabecera(par.ANumero, 0, dd_Presupuestos));
        DiarioPresupuestos::BorrarActual(dd_Presupuestos);
        p.Actual();
        state.ResumeTiming();
    }
    state.counters["lines"] = lineas;
    state.counters["units"] = cantidad;
    state.counters["units_original"] = cantidades(kNumero);
    comoElOriginal.set(state, "lines_amount_as_original");
    state.counters["lines_original"] = double(importes.size());
}
BENCHMARK(BM_CopiarPresupuesto100)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(20)
    ->Repetitions(3)
    ->MeasureProcessCPUTime();
TALVEX_GOAL_MS("BM_CambiarAcabadosPresupuesto100", "<", 1500, "finish changed, recalculated at level 1");
TALVEX_GOAL_MS("BM_CopiarPresupuesto100", "<", 200, "100-line quote copied");
TALVEX_WORK_IS("BM_CopiarPresupuesto100", "lines", 100, "lines of the copy, the fewest of the runs: the 100 written");
TALVEX_WORK_EXPECTED("BM_CopiarPresupuesto100", "lines_amount_as_original", "==", "lines_original",
                     "lines of each copy holding the amount of the original's line of their number, all (the fewest)");
TALVEX_WORK_EXPECTED("BM_CopiarPresupuesto100", "units", "==", "units_original",
                     "units of the copy's lines, the fewest of the runs: the original's");

// Profiles to black and back, each a whole recalculation at level 1.
void BM_CambiarAcabadosPresupuesto100(benchmark::State& state)
{
    PresupuestoDemo& p = presupuesto();
    bool negro = false;
    int lineas = -1, calculadas = -1;
    for (auto _ : state) {
        // The header and its lines marked not calculated before each pass
        // (outside the timing): those marked calculated after it are its.
        state.PauseTiming();
        p.Actual();
        p.D->Presupue.Edit();
        p.D->Presupue.FieldByName(QStringLiteral("OKCALC"))->SetAsBoolean(false);
        p.D->Presupue.Post();
        bench::MarcaLineasSinCalcular(p.D->Presupu1, dd_Presupuestos, kNumero);
        state.ResumeTiming();
        negro = !negro;
        p.Actual();
        const QString acabado = negro ? Demo::kAcabadoNegro : Demo::kAcabadoBlanco;
        DiarioPresupuestos::CambiarAcabados(dd_Presupuestos, PresupuestoDemo::Acabados(acabado));
        // The lines that took the new finish, the header left calculated.
        state.PauseTiming();
        const int c = bench::LineasCalculadas(dd_Presupuestos, kNumero);
        calculadas = calculadas < 0 ? c : std::min(calculadas, c);
        int n = 0;
        db::TApolloTable* t = Global::Diario_TablaLineasAux(dd_Presupuestos);
        t->Refresh();
        const QString clave = Global::Diario_ClaveCabecera(kNumero, 0, dd_Presupuestos);
        for (bool hay = GeneralApollo::Apollo_Busca(t, QStringLiteral("NUM"), clave);
             hay && !GeneralApollo::Apollo_ClaveEofODistinta(t, clave); t->Next())
            n += t->FieldByName(QStringLiteral("ACABPER"))->AsString().trimmed() == acabado;
        p.Actual();
        if (!p.D->Presupue.FieldByName(QStringLiteral("OKCALC"))->AsBoolean())
            n = 0;
        lineas = lineas < 0 ? n : std::min(lineas, n);
        state.ResumeTiming();
    }
    state.counters["lines"] = lineas;
    state.counters["lines_calculated"] = calculadas;
}
BENCHMARK(BM_CambiarAcabadosPresupuesto100)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(2)
    ->Repetitions(3)
    ->MeasureProcessCPUTime();
TALVEX_WORK_IS("BM_CambiarAcabadosPresupuesto100", "lines", 100,
               "lines given the new finish, the header calculated, the fewest of the runs: all 100 written");
TALVEX_WORK_IS("BM_CambiarAcabadosPresupuesto100", "lines_calculated", 100,
               "lines each run calculated (all marked not calculated before it), the fewest: all 100");

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    talvex::bench::initialize(&argc, argv);
    const int missed = talvex::bench::run();
    return missed;
}
