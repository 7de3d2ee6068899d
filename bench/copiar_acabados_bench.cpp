// The copy of a document and the change of finish on a quote of 100
// structure lines drawn from the demo catalogue (widths 600-2400, heights
// 800-2200, one to three units, white), calculated once. Goals: the copy
// of the whole quote under 200 ms; the change of finish, recalculated at
// optimisation level 1, under 1.5 s.
#include "BenchGoals.h"
#include "catalogue/Datos_DistanciasVidrios.h"
#include "catalogue/Datos_Estructura_CalcCosteArticulo.h"
#include "catalogue/Datos_Perfil.h"
#include "catalogue/Datos_TablasJunquillos.h"
#include "demo/Demo.h"
#include "demo/Demo_Codigos.h"
#include "demo/Demo_Estructuras.h"
#include "documents/Documento_CambiarAcabados.h"
#include "documents/Documento_Cabecera.h"
#include "documents/Documento_Copiar.h"
#include "documents/Documento_Linea.h"
#include "foundation/GeneralApollo.h"
#include "foundation/General_NumberText.h"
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
    static int siguiente = 1000;   // repetitions go on numbering
    for (auto _ : state) {
        par.ANumero = QStringLiteral("2026/") + General::Int_ToStrZeros(++siguiente, 5);
        par.AVersion = 0;
        DiarioPresupuestos::Copiar(dd_Presupuestos, par);
    }
    state.counters["lines"] = double(par.DeLineas_Sel.size());
}
BENCHMARK(BM_CopiarPresupuesto100)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(20)->Repetitions(3);
TALVEX_GOAL_MS("BM_CambiarAcabadosPresupuesto100", "<", 1500, "finish changed, recalculated at level 1");
TALVEX_GOAL_MS("BM_CopiarPresupuesto100", "<", 200, "100-line quote copied");

// Profiles to black and back, each a whole recalculation at level 1.
void BM_CambiarAcabadosPresupuesto100(benchmark::State& state)
{
    PresupuestoDemo& p = presupuesto();
    bool negro = false;
    for (auto _ : state) {
        negro = !negro;
        p.Actual();
        DiarioPresupuestos::CambiarAcabados(
            dd_Presupuestos, PresupuestoDemo::Acabados(negro ? Demo::kAcabadoNegro : Demo::kAcabadoBlanco));
    }
}
BENCHMARK(BM_CambiarAcabadosPresupuesto100)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(2)
    ->Repetitions(3);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    talvex::bench::initialize(&argc, argv);
    const int missed = talvex::bench::run();
    return missed;
}
