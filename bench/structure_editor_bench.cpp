// The design control: releasing a separator drag (SetCota, the layout pass,
// the rebuild of the drawing and its repaint) on every demo structure with a
// separator, an insert click (whole, and the model and the drawing timed
// apart) and the hit test of a mouse move over the contents view. Goals: a
// release and an insert click within one frame (16 ms); a mouse move under
// 50 µs.
#include "BenchGoals.h"
#include "demo/Demo_Estructuras.h"
#include "structure/Estructura.h"
#include "structure_display/EstructuraADisplay.h"
#include "structure_editor/design/EstructuraCtrl.h"

#include <QApplication>
#include <QMouseEvent>

#include <benchmark/benchmark.h>

#include <random>

using namespace talvex;
using namespace talvex::Datos;

namespace {

class Ctrl : public TEstructuraCtrl {
public:
    using TEstructuraCtrl::DoRegionClick;
    using TEstructuraCtrl::DoSizerSizedF;
    Ctrl()
    {
        OnChange = [this](TEstructuraCtrl*) { ++Cambios; };
    }
    // Paints the control as the screen would (grab runs its paint event
    // whether or not a window system shows it).
    void Pinta() { benchmark::DoNotOptimize(grab()); }
    int Cambios = 0;
    int Pintadas = 0;

protected:
    void paintEvent(QPaintEvent* e) override
    {
        ++Pintadas;
        TEstructuraCtrl::paintEvent(e);
    }
};

// The first separator of a demo structure: its element and drawn position.
bool primerSeparador(const TEstructura& e, int& E, double& y, bool& vertical)
{
    for (int i = 0; i < e.Elementos().Count(); ++i) {
        const TEstructuraElemento* el = e.Elementos().EnUso(i);
        if (el && el->ZonasCount > 1 && e.Cotas().IndexOf(i, 0) >= 0 && !el->DibSeps.empty()) {
            E = i;
            y = el->DibSeps[0];
            vertical = el->ZonasHor;
            return true;
        }
    }
    return false;
}

// The demo structures that have a separator to release (not V1H-PR60, one
// opening, nor CELOSIA, slats), by their number.
std::vector<int> conSeparador()
{
    std::vector<int> r;
    for (size_t n = 0; n < Demo::EstructurasDemo().size(); ++n) {
        TEstructura e;
        Demo::EstructurasDemo()[n].Dibuja(e);
        e.CalcularDibujo();
        int E = -1;
        double pos = 0;
        bool vertical = false;
        if (primerSeparador(e, E, pos, vertical))
            r.push_back(int(n));
    }
    return r;
}

void BM_SoltarSeparador(benchmark::State& state)
{
    const Demo::TEstructuraDemo& def = Demo::EstructurasDemo()[size_t(state.range(0))];
    state.SetLabel(def.Codigo.toStdString());
    TEstructura e;
    def.Dibuja(e);
    e.CalcularDibujo();
    int E = -1;
    double pos = 0;
    bool vertical = false;
    if (!primerSeparador(e, E, pos, vertical)) {
        state.SkipWithError(("no separator in " + def.Codigo).toUtf8().constData());
        return;
    }
    Ctrl c;
    c.resize(1000, 700);
    c.show();
    c.setEstructura(&e);
    c.setModoGrafico(demgDisModCotas);
    c.DisplayAll();
    c.Pinta();
    const int id = EZSToRegionId(E, 0, vertical ? kLadoSeparadorV : kLadoSeparadorH);
    int i = 0;
    const int ind = e.Cotas().IndexOf(E, 0);
    for (auto _ : state) {
        // Back and forth by 10 mm, so that every release changes the layout.
        c.DoSizerSizedF(id, float(pos + ((i++ & 1) ? 10 : -10)));
        c.Pinta();
    }
    if (c.Cambios != i || e.Cotas().Items(ind)->EsRelativa)
        state.SkipWithError("la cota no ha cambiado");
    state.counters["objetos"] = c.Display().ObjCount();
    state.counters["cambios"] = double(c.Cambios) / double(state.iterations());
}
// Registered in main, on the structures conSeparador finds.
TALVEX_GOAL_MS("BM_SoltarSeparador", "<", 16, "separator released");
TALVEX_WORK("BM_SoltarSeparador", "objetos", "objects of the rebuilt drawing");
TALVEX_WORK_IS("BM_SoltarSeparador", "cambios", 1, "releases that changed the structure, a share (all)");

// The grip following the mouse during a drag: one move and the repaint it
// asks for (the display list is not rebuilt until the release).
void BM_ArrastreSeparador(benchmark::State& state)
{
    const Demo::TEstructuraDemo& def = Demo::EstructurasDemo()[4];   // FIJO-MONT
    state.SetLabel(def.Codigo.toStdString());
    TEstructura e;
    def.Dibuja(e);
    e.CalcularDibujo();
    int E = -1;
    double pos = 0;
    bool vertical = false;
    primerSeparador(e, E, pos, vertical);
    Ctrl c;
    c.resize(1000, 700);
    c.show();
    c.setEstructura(&e);
    c.setModoGrafico(demgDisModCotas);
    c.DisplayAll();
    c.Pinta();
    const QPoint agarre = c.PixelDeMundo(e.Elementos().Items(E)->DibX1 + 100, pos);
    QMouseEvent press(QEvent::MouseButtonPress, agarre, c.mapToGlobal(agarre), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(&c, &press);
    if (c.Display().SizerSel < 0) {
        state.SkipWithError("no se ha agarrado el separador");
        return;
    }
    int i = 0;
    const int antes = c.Pintadas;
    for (auto _ : state) {
        const QPointF p = agarre + QPoint(0, (i++ % 40) - 20);
        QMouseEvent ev(QEvent::MouseMove, p, c.mapToGlobal(p), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&c, &ev);
        c.Pinta();
    }
    state.counters["pintadas"] = double(c.Pintadas - antes) / double(state.iterations());
    state.counters["agarrado"] = c.Display().SizerSel >= 0;
}
BENCHMARK(BM_ArrastreSeparador)->Unit(benchmark::kMillisecond);
TALVEX_GOAL_MS("BM_ArrastreSeparador", "<", 16.7, "a drag move repainted");
TALVEX_WORK("BM_ArrastreSeparador", "pintadas", "repaints a move");
TALVEX_WORK("BM_ArrastreSeparador", "agarrado", "the separator still held at the end");

// A structure to insert into: four modules, each a frame holding an opening.
void cuatroHuecos(TEstructura& e, std::vector<int>& huecos)
{
    std::vector<TEstructuraModulo> m(4);
    for (TEstructuraModulo& x : m) {
        x.Ancho = 800;
        x.Alto = 1400;
    }
    e.SetModulos(4, std::vector<bool>(3, true), false, true, true, true, true, m);
    huecos.clear();
    for (int k = 0; k < 4; ++k) {
        const int h = e.Elementos().Items(e.ElementoPrimero())->Childs[size_t(k)];
        e.ElementoAdd(h, deef_Recuadro, deetCerco, {}, 1, true);
        const int marco = e.Elementos().Items(e.ElementoPrimero())->Childs[size_t(k)];
        huecos.push_back(e.Elementos().Items(marco)->Childs[0]);
    }
}

void BM_ClicInsertar_Modelo(benchmark::State& state)
{
    TEstructura base;
    std::vector<int> huecos;
    cuatroHuecos(base, huecos);
    int elementos = 0;
    for (auto _ : state) {
        state.PauseTiming();
        TEstructura e = base;
        state.ResumeTiming();
        if (e.ElementoAdd(huecos[1], deef_DivisorV, deetDivisor, {}, 2, true).Estado != eeeHecha) {
            state.SkipWithError("inserción rechazada");
            break;
        }
        e.ActualizaJunquillos();
        e.ActualizaPerfiles2YAccesorios();
        elementos = e.Elementos().Count() - base.Elementos().Count();
        benchmark::DoNotOptimize(elementos);
    }
    state.counters["elementos"] = elementos;
}
BENCHMARK(BM_ClicInsertar_Modelo)->Unit(benchmark::kMillisecond);
TALVEX_WORK("BM_ClicInsertar_Modelo", "elementos", "elements the insert added");

void BM_ClicInsertar_Dibujo(benchmark::State& state)
{
    TEstructura e;
    std::vector<int> huecos;
    cuatroHuecos(e, huecos);
    e.ElementoAdd(huecos[1], deef_DivisorV, deetDivisor, {}, 2, true);
    Ctrl c;
    c.resize(1000, 700);
    c.show();
    c.setEstructura(&e);
    c.setModoGrafico(demgDisInsSeparadorV);
    c.DisplayAll();
    c.Pinta();
    for (auto _ : state) {
        c.DisplayChange();
        c.Pinta();
    }
    state.counters["objetos"] = c.Display().ObjCount();
}
BENCHMARK(BM_ClicInsertar_Dibujo)->Unit(benchmark::kMillisecond);
TALVEX_GOAL_MS("BM_ClicInsertar_Dibujo", "<", 16, "insert click, drawing (with the model)");
TALVEX_WORK("BM_ClicInsertar_Dibujo", "objetos", "objects of the drawing");

// The whole insert click as the control takes it (the goal names the model
// and the drawing together): the click on the second opening inserts a
// vertical divisor, the beads, secondary profiles and accessories follow,
// the drawing is rebuilt and painted.  The structure is put back and drawn
// again outside the timing.
void BM_ClicInsertar(benchmark::State& state)
{
    TEstructura base;
    std::vector<int> huecos;
    cuatroHuecos(base, huecos);
    TEstructura e = base;
    Ctrl c;
    c.resize(1000, 700);
    c.show();
    c.setEstructura(&e);
    // As the line editor's tool sets it: the mode first, then what it inserts.
    c.setModoGrafico(demgDisInsSeparadorV);
    c.DisInsForma = deef_DivisorV;
    c.DisInsTipo = deetDivisor;
    c.DisInsZonasCount = 2;
    c.DisInsZonasHor = true;
    c.DisplayAll();
    c.Pinta();
    int anadidos = -1;
    for (auto _ : state) {
        state.PauseTiming();
        e = base;
        c.DisplayAll();
        c.Pinta();
        state.ResumeTiming();
        c.DoRegionClick(EZSToRegionId(huecos[1], 0, 0));
        c.Pinta();
        state.PauseTiming();
        const int n = e.Elementos().Count() - base.Elementos().Count();
        anadidos = anadidos < 0 ? n : std::min(anadidos, n);
        state.ResumeTiming();
    }
    state.counters["elementos"] = anadidos;
    state.counters["objetos"] = c.Display().ObjCount();
}
BENCHMARK(BM_ClicInsertar)->Unit(benchmark::kMillisecond);
TALVEX_GOAL_MS("BM_ClicInsertar", "<", 16, "insert click, model and drawing");
TALVEX_WORK("BM_ClicInsertar", "elementos", "elements the click added, the fewest of the runs");
TALVEX_WORK("BM_ClicInsertar", "objetos", "objects of the drawing after it");

// A mouse move over the contents view of the largest demo structure, with
// the place under the mouse followed (SelOnMove), as the line editor has it.
void BM_MovimientoRaton(benchmark::State& state)
{
    TEstructura e;
    const Demo::TEstructuraDemo* mayor = nullptr;
    int objetos = -1;
    for (const Demo::TEstructuraDemo& def : Demo::EstructurasDemo()) {
        TEstructura x;
        def.Dibuja(x);
        if (x.Elementos().Count() > objetos) {
            objetos = x.Elementos().Count();
            mayor = &def;
        }
    }
    mayor->Dibuja(e);
    e.CalcularDibujo();
    state.SetLabel(mayor->Codigo.toStdString());
    Ctrl c;
    c.resize(1000, 700);
    c.show();
    c.setEstructura(&e);
    c.setModoGrafico(demgConModificar);
    c.setSelOnMove(true);
    c.DisplayAll();
    c.Pinta();
    std::mt19937 rnd(7);
    std::uniform_int_distribution<int> x(0, 999), y(0, 699);
    for (auto _ : state) {
        const QPointF p(x(rnd), y(rnd));
        QMouseEvent ev(QEvent::MouseMove, p, c.mapToGlobal(p), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&c, &ev);
    }
    state.counters["objetos"] = c.Display().ObjCount();
}
BENCHMARK(BM_MovimientoRaton)->Unit(benchmark::kMicrosecond);
TALVEX_GOAL_US("BM_MovimientoRaton", "<", 50, "mouse move over the contents");
TALVEX_WORK("BM_MovimientoRaton", "objetos", "objects the moves are tested against");

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    for (const int n : conSeparador())
        benchmark::RegisterBenchmark("BM_SoltarSeparador", BM_SoltarSeparador)->Arg(n)->Unit(benchmark::kMillisecond);
    talvex::bench::initialize(&argc, argv);
    return talvex::bench::run();
}
