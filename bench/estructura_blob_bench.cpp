// The structure's stored form: write and read back a costed window (as a
// journal line stores and loads it; goal over 20,000 round trips a second),
// and the undo snapshot of a 50-element structure (goal under 50 µs).
#include "BenchGoals.h"
#include "structure/Estructura.h"

#include <benchmark/benchmark.h>

using namespace talvex;
using namespace talvex::Datos;

namespace {

int blobPon(TEstructura& est, int P, int Z, TDatosEstructura_ElementoForma forma, TDatosEstructura_ElementoTipo tipo,
            int zonas, bool hor)
{
    est.ElementoSuprime(est.Elementos().Items(P)->Childs[size_t(Z)], true);
    const int e = est.Elementos().Add(-1, forma, tipo, {}, P, Z, zonas, hor);
    est.Elementos().Items(P)->Childs[size_t(Z)] = e;
    for (int z = 0; z < zonas; ++z)
        est.ElementoHuecoAdd(e, z);
    for (int k = 0; k + 1 < zonas; ++k)
        est.Cotas().Add(e, k, true, 0, k + 1, zonas, QString());
    return e;
}

// Frame, sash, bead and glass on every side; profiles, accessories, the
// calculated values and the four cut lists with their costing.
void blobContenidos(TEstructura& est, int cerco, int hoja, int junq, int vidrio, int n)
{
    const QString s = QString::number(n);
    for (int lado = 1; lado <= 4; ++lado) {
        est.Perfiles1().Add(cerco, 0, lado, QStringLiteral("CERCO-70"), dpuPriCerco, QStringLiteral("STD"), dpc45,
                            dpc45, false, false, dptaNormal, false, false);
        est.Perfiles1().Add(hoja, 0, lado, QStringLiteral("HOJA-70"), dpuPriHoja, QStringLiteral("STD"), dpc45, dpc45,
                            false, false, dptaNormal, false, false);
        est.Perfiles1().Add(junq, 0, lado, QStringLiteral("JUNQ-18"), dpuPriJunquillo, QString(), dpc45, dpc45, false,
                            false, dptaNormal, false, false);
        est.Accesorios().Add(hoja, 0, lado, QStringLiteral("ESCUADRA"), 2, 0, 0, 0, 0, -1, false, false, false);
    }
    est.Perfiles2().Add(cerco, 0, 4, QStringLiteral("VIERTE-1"), dpuSecRecogeVierte, QString(), dpc0, dpc0,
                        dptaNormal, false, false);
    est.Accesorios().Add(hoja, 0, 1, QStringLiteral("BISAGRA-") + s, 3, 0, 0, 0, 0, -1, false, false, false);
    est.Accesorios().Add(hoja, 0, 3, QStringLiteral("MANETA"), 1, 0, 0, 0, 0, -1, false, false, false);
    est.Paneles().Add(vidrio, deptVidrio, QStringLiteral("4/16/4"), QString(), QString(), false, true, 0, 0, false);
}

void blobCalculaYCostea(TEstructura& est)
{
    int i = 0;
    for (TEstructuraPerfil1& p : est.Perfiles1().Lista()) {
        if (p.Codigo.isEmpty())
            continue; // the empty sides of the layers
        p.CalcInfI = p.CalcInfD = 12.5, p.CalcInfC = 20.25;
        p.CalcMedMedida = 900 + i++ % 7;
        est.DesPerfiles().Add(p.Codigo, p.CorteI, p.CorteD, p.TipoAcabado, p.CalcMedMedida, false, 1,
                              QStringLiteral("BLANCO"), QString(), QStringLiteral("PERF"), QStringLiteral("PROV01"),
                              14.75, 10, 5, false);
    }
    for (TEstructuraAccesorio& a : est.Accesorios().Lista()) {
        a.CalcMedUnidades = a.Unidades;
        est.DesAccesorios().Add(a.Codigo, false, false, a.Unidades, QStringLiteral("INOX"), QString(),
                                QStringLiteral("ACC"), QStringLiteral("PROV02"), 1.35, 10, 0, false);
    }
    for (TEstructuraPanel& p : est.Paneles().Lista()) {
        p.CalcInfL = p.CalcInfT = p.CalcInfR = p.CalcInfB = 8.5;
        p.CalcMedAncho = 520, p.CalcMedAlto = 1110;
        p.CalcInfL3 = p.CalcInfT3 = p.CalcInfR3 = p.CalcInfB3 = 14;
        p.CalcMedAncho3 = 500, p.CalcMedAlto3 = 1090;
        TEstructuraDesPanel l;
        l.DesPanelTipo = dedp_Vidrio;
        l.PanelCodigo = p.Codigo;
        l.PanelAncho = 520, l.PanelAlto = 1110, l.Cantidad = 1;
        l.Presup_Panel_Acabado = QStringLiteral("NORMAL");
        l.Presup_Panel_M2 = 0.58, l.Presup_Panel_ProvCoste_M2 = 38;
        l.Presup_Reagrupa = QStringLiteral("VID"), l.Presup_Proveedor = QStringLiteral("PROV03");
        l.Presup_ProvCoste = 38, l.Presup_ProvDto1 = 15;
        est.DesPaneles().Add(l, false);
    }
    TEstructuraCalculados& c = est.CalculadosEscribe();
    c.MetrosSelladoInt = 6.4, c.MetrosSelladoExt = 5.2, c.MetrosRecercado = 5.2;
    c.CalcOk = c.CalcPresupOk = true;
    c.PresupCostePer = 180.5, c.PresupCosteAcc = 42.75, c.PresupCosteVid = 44.1;
    est.DesPerfiles().SetPresupOk(true);
    est.DesAccesorios().SetPresupOk(true);
    est.DesPaneles().SetPresupOk(true);
    est.DesCajones().SetPresupOk(true);
}

// A two-sash casement window, 1200 x 1200: frame, a vertical divisor, two
// hinged sashes with bead and glass; costed.
TEstructura blobVentana()
{
    TEstructura est;
    est.SetModulos(1, {}, false, false, true, false, true, {TEstructuraModulo{1200, 1200, 0, QString()}});
    const int cerco = blobPon(est, 0, 0, deef_Recuadro, deetCerco, 1, false);
    const int div = blobPon(est, cerco, 0, deef_DivisorV, deetDivisor, 2, true);
    est.Perfiles1().Add(div, 0, 5, QStringLiteral("DIV-70"), dpuPriDivisor, QString(), dpc0, dpc0, false, false,
                        dptaNormal, false, false);
    for (int z = 0; z < 2; ++z) {
        const int hoja = blobPon(est, div, z, deef_Recuadro, deetHojaAbisagrada, 1, false);
        est.Elementos().Items(hoja)->Info.HojaAbi_Apertura = z == 0 ? deha1HojaIntIzq : deha1HojaIntDer;
        const int junq = blobPon(est, hoja, 0, deef_Recuadro, deetJunquillo, 1, false);
        const int vidrio = blobPon(est, junq, 0, deef_Relleno, deetVidrio, 0, false);
        blobContenidos(est, cerco, hoja, junq, vidrio, z);
    }
    est.CalcularDibujo();
    blobCalculaYCostea(est);
    return est;
}

// Six modules with divisors, cover strip and sub-frame; in each a frame, a
// two-zone divisor and two sashes with bead and fill: 51 elements, costed.
TEstructura blobGrande()
{
    TEstructura est;
    std::vector<TEstructuraModulo> mods(6, TEstructuraModulo{750, 1400, 0, QString()});
    est.SetModulos(6, {true, true, true, true, true}, false, true, true, true, true, mods);
    for (int m = 0; m < 6; ++m) {
        const int cerco = blobPon(est, 0, m, deef_Recuadro, deetCerco, 1, false);
        const int div = blobPon(est, cerco, 0, deef_DivisorH, deetDivisor, 2, false);
        for (int z = 0; z < 2; ++z) {
            const int hoja = blobPon(est, div, z, deef_Recuadro, z ? deetHojaOscilo : deetHojaAbisagrada, 1, false);
            if (z)
                est.Elementos().Items(hoja)->Info.HojaOsc_Apertura = deho1HojaIzq;
            else
                est.Elementos().Items(hoja)->Info.HojaAbi_Apertura = deha1HojaIntIzq;
            const int junq = blobPon(est, hoja, 0, deef_Recuadro, deetJunquillo, 1, false);
            const int relleno = blobPon(est, junq, 0, deef_Relleno, z ? deetVidrio : deetPanel, 0, false);
            blobContenidos(est, cerco, hoja, junq, relleno, m);
        }
    }
    est.CalcularDibujo();
    blobCalculaYCostea(est);
    return est;
}

// A stored figure changed from one pass to the next: the first profile's
// calculated length, 900 or 901 (the same length of stored form).
void alterna(TEstructura& est, int pasada)
{
    for (TEstructuraPerfil1& p : est.Perfiles1().Lista())
        if (!p.Codigo.isEmpty()) {
            p.CalcMedMedida = 900 + pasada % 2;
            return;
        }
}

int elementosEnUso(const TEstructura& est)
{
    int n = 0;
    for (int e = 0; e < est.Elementos().Count(); ++e)
        n += est.Elementos().EnUso(e) ? 1 : 0;
    return n;
}

void BM_VentanaCosteadaIdaYVuelta(benchmark::State& state)
{
    const TEstructura est = blobVentana();
    TEstructura leida;
    if (!leida.LoadFromBytes(est.SaveToBytes(), false, false)) {
        state.SkipWithError("the window does not read back");
        return;
    }
    int64_t fallidas = 0;
    QByteArray escritos;
    // Each pass writes a window a little different from the one before
    // (outside the timing) and must read back what it wrote.
    TEstructura ventana = est;
    talvex::bench::EachPass leidas;
    int pasada = 0;
    for (auto _ : state) {
        state.PauseTiming();
        alterna(ventana, pasada++);
        state.ResumeTiming();
        escritos = ventana.SaveToBytes();
        fallidas += !leida.LoadFromBytes(escritos, false, false);
        state.PauseTiming();
        leidas.did(leida.SaveToBytes() == escritos);
        state.ResumeTiming();
    }
    leidas.set(state, "cada_pasada_igual");
    state.counters["fallidas"] = double(fallidas);
    state.counters["bytes"] = double(escritos.size());
    // The window read back in the last round trip stores again as the one
    // the last pass wrote, and has its elements.
    state.counters["igual"] = leida.SaveToBytes() == ventana.SaveToBytes();
    state.counters["elementos"] = elementosEnUso(leida);
    // The cut-list lines read back against those the window was built with.
    const auto lineas = [](const TEstructura& e) {
        return e.DesPerfiles().Count() + e.DesAccesorios().Count() + e.DesPaneles().Count();
    };
    state.counters["lineas"] = lineas(leida);
    state.counters["lineas_construidas"] = lineas(est);
    state.counters["ida_y_vuelta_por_s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_VentanaCosteadaIdaYVuelta)->Unit(benchmark::kMicrosecond);
TALVEX_GOAL_COUNTER("BM_VentanaCosteadaIdaYVuelta", "ida_y_vuelta_por_s", ">", 20000, "costed window round trips a second");
TALVEX_WORK_IS("BM_VentanaCosteadaIdaYVuelta", "fallidas", 0, "round trips that failed to read back");
TALVEX_WORK_IS("BM_VentanaCosteadaIdaYVuelta", "igual", 1, "the window read back stores as the one built");
TALVEX_WORK_IS("BM_VentanaCosteadaIdaYVuelta", "cada_pasada_igual", 1,
               "each pass's window read back stores as the one it wrote");
// blobVentana: the module, a frame, a divisor and on each side a sash, a
// bead and a glass (no layers).
TALVEX_WORK_IS("BM_VentanaCosteadaIdaYVuelta", "elementos", 1 + 2 + 2 * 3, "elements read back, those built");
TALVEX_WORK_EXPECTED("BM_VentanaCosteadaIdaYVuelta", "lineas", "==", "lineas_construidas",
                     "cut-list lines read back, those built");
TALVEX_WORK("BM_VentanaCosteadaIdaYVuelta", "bytes", "bytes of the stored window");

void BM_CopiaDeDeshacer50Elementos(benchmark::State& state)
{
    TEstructura est = blobGrande();
    const int enUso = elementosEnUso(est);
    // Each pass snapshots a structure a little different from the one the
    // pass before took (outside the timing): its snapshot must be of it.
    talvex::bench::EachPass deLaPasada;
    int pasada = 0;
    for (auto _ : state) {
        state.PauseTiming();
        alterna(est, pasada++);
        state.ResumeTiming();
        est.SaveToBackup();
        benchmark::DoNotOptimize(est.Backup().size());
        state.PauseTiming();
        deLaPasada.did(est.Backup() == est.SaveToBytes());
        state.ResumeTiming();
    }
    deLaPasada.set(state, "cada_pasada_suya");
    state.counters["bytes"] = double(est.Backup().size());
    // The snapshot the timed part left, read into another structure.
    TEstructura restaurada;
    state.counters["elementos"] = restaurada.LoadFromBytes(est.Backup(), false, false) ? elementosEnUso(restaurada) : 0;
    state.counters["elementos_construidos"] = enUso;
}
BENCHMARK(BM_CopiaDeDeshacer50Elementos)->Unit(benchmark::kMicrosecond);
TALVEX_GOAL_US("BM_CopiaDeDeshacer50Elementos", "<", 50, "undo snapshot of 50 elements");
// blobGrande: the modules, the cover strip and sub-frame layers round them,
// and 8 elements in each of six modules.
TALVEX_WORK_IS("BM_CopiaDeDeshacer50Elementos", "elementos", 1 + 2 + 6 * 8, "elements the snapshot holds, those built");
TALVEX_WORK("BM_CopiaDeDeshacer50Elementos", "bytes", "bytes of the snapshot");
TALVEX_WORK_IS("BM_CopiaDeDeshacer50Elementos", "cada_pasada_suya", 1,
               "each pass's snapshot of the structure as that pass found it");

// Taking and restoring it, as an edit that fails does: the structure is
// changed between the two (outside the timing), and each pass must give it
// back as it was. Restoring consumes the snapshot: its size is read as it
// is taken.
void BM_DeshacerCompleto50Elementos(benchmark::State& state)
{
    TEstructura est = blobGrande();
    const QByteArray antes = est.SaveToBytes();
    const int enUso = elementosEnUso(est);
    est.SaveToBackup();
    est.LoadFromBackup();
    if (est.SaveToBytes() != antes) {
        state.SkipWithError("the snapshot does not restore the structure");
        return;
    }
    qsizetype tomados = 0;
    talvex::bench::EachPass restaurada;
    for (auto _ : state) {
        est.SaveToBackup();
        tomados = est.Backup().size();
        state.PauseTiming();
        alterna(est, 1);   // the edit that fails: the first profile's length 901, the snapshot's 900
        state.ResumeTiming();
        est.LoadFromBackup();
        benchmark::DoNotOptimize(est.ModulosCount());
        state.PauseTiming();
        restaurada.did(est.SaveToBytes() == antes);
        state.ResumeTiming();
    }
    restaurada.set(state, "restaurada");
    state.counters["bytes"] = double(tomados);
    state.counters["bytes_estructura"] = double(antes.size());
    state.counters["elementos"] = elementosEnUso(est);
    state.counters["elementos_construidos"] = enUso;
    state.counters["igual"] = est.SaveToBytes() == antes;
}
BENCHMARK(BM_DeshacerCompleto50Elementos)->Unit(benchmark::kMicrosecond);
TALVEX_WORK("BM_DeshacerCompleto50Elementos", "bytes", "bytes of the snapshot");
TALVEX_WORK_EXPECTED("BM_DeshacerCompleto50Elementos", "bytes", "==", "bytes_estructura",
                     "the snapshot as long as the structure's stored form");
TALVEX_WORK_EXPECTED("BM_DeshacerCompleto50Elementos", "elementos", "==", "elementos_construidos",
                     "elements after restoring, those built");
TALVEX_WORK_IS("BM_DeshacerCompleto50Elementos", "igual", 1, "the structure restored as it was");
TALVEX_WORK_IS("BM_DeshacerCompleto50Elementos", "restaurada", 1,
               "each pass's structure, changed after its snapshot, restored as it was");

} // namespace

TALVEX_BENCHMARK_MAIN()
