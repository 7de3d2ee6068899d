// The design control: releasing a separator drag (SetCota, the layout pass,
// the rebuild of the drawing and its repaint) on every demo structure with a
// separator, an insert click (whole, and the model and the drawing timed
// apart) and the hit test of a mouse move over the contents view. Goals: a
// release and an insert click within one frame (16 ms); a mouse move under
// 50 µs.
#include "BenchGoals.h"
#include "demo/Demo_Estructuras.h"
#include "graphics/GraphicObjects.h"
#include "structure/Estructura.h"
#include "structure_display/EstructuraADisplay.h"
#include "structure_editor/design/EstructuraCtrl.h"

#include <QApplication>
#include <QMouseEvent>

#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <vector>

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

// The objects a drawing of the structure as it now stands has, built afresh
// apart from the control in the control's modes: a control whose list was
// not rebuilt after a change, or was rebuilt from another structure, differs.
int objetosAhora(const Ctrl& c)
{
    GraphicObjects::TGraphicObjectsDisplay d;
    TEstructuraADisplay(c.Estructura(), d, c.ModoGrafico(), c.ModoContenido(), 3, 0);
    return d.ObjCount();
}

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
    double ultimo = pos;
    // Each release's layout and drawing, checked outside the timing: the
    // separator where it was dropped, and the drawing that of the structure
    // as released (the fewest of the passes).
    talvex::bench::EachPass enSitio, dibujadas;
    for (auto _ : state) {
        // Back and forth by 10 mm, so that every release changes the layout.
        ultimo = pos + ((i++ & 1) ? 10 : -10);
        c.DoSizerSizedF(id, float(ultimo));
        c.Pinta();
        state.PauseTiming();
        const TEstructuraElemento* el = e.Elementos().EnUso(E);
        enSitio.did(el && !el->DibSeps.empty() && std::abs(el->DibSeps[0] - ultimo) < 0.5);
        dibujadas.did(c.Display().ObjCount() == objetosAhora(c));
        state.ResumeTiming();
    }
    enSitio.set(state, "en_su_sitio_cada_pasada");
    dibujadas.set(state, "dibujo_cada_pasada");
    // Where the last release left the separator, laid out, against where it
    // was dropped; every release reported as a change.
    const TEstructuraElemento* el = e.Elementos().EnUso(E);
    state.counters["en_su_sitio"] = el && !el->DibSeps.empty() && std::abs(el->DibSeps[0] - ultimo) < 0.5;
    state.counters["sin_aviso"] = i - c.Cambios;
    state.counters["objetos"] = c.Display().ObjCount();
    state.counters["objetos_estructura"] = objetosAhora(c);
}
// Registered in main, on the structures conSeparador finds.
TALVEX_GOAL_MS("BM_SoltarSeparador", "<", 16, "separator released");
TALVEX_WORK("BM_SoltarSeparador", "objetos", "objects of the rebuilt drawing");
TALVEX_WORK_EXPECTED("BM_SoltarSeparador", "objetos", "==", "objetos_estructura",
                     "objects of the drawing, those of the structure as released");
TALVEX_WORK_IS("BM_SoltarSeparador", "en_su_sitio", 1, "the separator laid out where the last release dropped it");
TALVEX_WORK_IS("BM_SoltarSeparador", "sin_aviso", 0, "releases the control did not report as a change");
TALVEX_WORK_IS("BM_SoltarSeparador", "en_su_sitio_cada_pasada", 1, "every release laid the separator out where it was dropped");
TALVEX_WORK_IS("BM_SoltarSeparador", "dibujo_cada_pasada", 1,
               "every release's drawing of the structure as released (its objects)");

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
    QPoint ultimo = agarre;
    // The grip drawn where the mouse was (to a pixel), each move.
    talvex::bench::EachPass siguio;
    for (auto _ : state) {
        ultimo = agarre + QPoint(0, (i++ % 40) - 20);
        const QPointF p = ultimo;
        QMouseEvent ev(QEvent::MouseMove, p, c.mapToGlobal(p), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&c, &ev);
        c.Pinta();
        state.PauseTiming();
        const QPoint a = c.PixelDeMundo(e.Elementos().Items(E)->DibX1 + 100, c.Display().SizerPosF);
        siguio.did(std::abs((vertical ? a.x() - ultimo.x() : a.y() - ultimo.y())) <= 1);
        state.ResumeTiming();
    }
    siguio.set(state, "sigue_cada_pasada");
    state.counters["sin_pintar"] = i - (c.Pintadas - antes);
    state.counters["agarrado"] = c.Display().SizerSel >= 0;
    // The grip drawn where the mouse last was (to a pixel): the drag followed.
    const QPoint asa = c.PixelDeMundo(e.Elementos().Items(E)->DibX1 + 100, c.Display().SizerPosF);
    state.counters["sigue"] = std::abs((vertical ? asa.x() - ultimo.x() : asa.y() - ultimo.y())) <= 1;
}
BENCHMARK(BM_ArrastreSeparador)->Unit(benchmark::kMillisecond);
TALVEX_GOAL_MS("BM_ArrastreSeparador", "<", 16.7, "a drag move repainted");
TALVEX_WORK_IS("BM_ArrastreSeparador", "sin_pintar", 0, "moves not repainted");
TALVEX_WORK_IS("BM_ArrastreSeparador", "agarrado", 1, "the separator still held at the end");
TALVEX_WORK_IS("BM_ArrastreSeparador", "sigue", 1, "the grip where the mouse last was");
TALVEX_WORK_IS("BM_ArrastreSeparador", "sigue_cada_pasada", 1, "the grip where the mouse was, every move");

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

int enUso(const TEstructura& e)
{
    int n = 0;
    for (int i = 0; i < e.Elementos().Count(); ++i)
        n += e.Elementos().EnUso(i) ? 1 : 0;
    return n;
}

// Whether module k's frame holds a vertical divisor of two zones, each zone
// with its element: what the insert click on that frame's opening makes.
bool divisorEnElHueco(const TEstructura& e, int k)
{
    const int marco = e.Elementos().Items(e.ElementoPrimero())->Childs[size_t(k)];
    const TEstructuraElemento* m = e.Elementos().EnUso(marco);
    const TEstructuraElemento* d = m && !m->Childs.empty() ? e.Elementos().EnUso(m->Childs[0]) : nullptr;
    return d && d->Forma == deef_DivisorV && d->ZonasCount == 2 && d->Childs.size() == 2
           && e.Elementos().EnUso(d->Childs[0]) && e.Elementos().EnUso(d->Childs[1]);
}

void BM_ClicInsertar_Modelo(benchmark::State& state)
{
    TEstructura base;
    std::vector<int> huecos;
    cuatroHuecos(base, huecos);
    TEstructura e;
    // Each pass inserts into the structure as built, put back before it
    // (outside the timing): what it added, read after it.
    talvex::bench::Passes passes(state);
    for (auto _ : state) {
        passes.fresh([&] { e = base; });
        if (e.ElementoAdd(huecos[1], deef_DivisorV, deetDivisor, {}, 2, true).Estado != eeeHecha) {
            state.SkipWithError("inserción rechazada");
            break;
        }
        e.ActualizaJunquillos();
        e.ActualizaPerfiles2YAccesorios();
        benchmark::DoNotOptimize(e.Elementos().Count());
        passes.check([&] {
            passes.did("elementos", enUso(e) - enUso(base));
            passes.did("divisor", divisorEnElHueco(e, 1));
        });
    }
    passes.set();
}
BENCHMARK(BM_ClicInsertar_Modelo)->Unit(benchmark::kMillisecond);
// The divisor and the openings of its two zones, in place of the opening
// clicked: two more elements in use.
TALVEX_WORK_IS("BM_ClicInsertar_Modelo", "elementos", 2, "elements the insert added");
TALVEX_WORK_IS("BM_ClicInsertar_Modelo", "divisor", 1, "a two-zone vertical divisor in the second frame");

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
    // Each pass rebuilds a drawing emptied before it (outside the timing):
    // the objects it left, the fewest of the passes.
    talvex::bench::EachPass objetos;
    for (auto _ : state) {
        state.PauseTiming();
        c.Display().Init();
        state.ResumeTiming();
        c.DisplayChange();
        c.Pinta();
        objetos.did(c.Display().ObjCount());
    }
    objetos.set(state, "objetos");
    state.counters["objetos_estructura"] = objetosAhora(c);
}
BENCHMARK(BM_ClicInsertar_Dibujo)->Unit(benchmark::kMillisecond);
TALVEX_GOAL_MS("BM_ClicInsertar_Dibujo", "<", 16, "insert click, drawing (with the model)");
TALVEX_WORK_EXPECTED("BM_ClicInsertar_Dibujo", "objetos", "==", "objetos_estructura",
                     "objects of the drawing, those of the structure (the fewest of the passes)");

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
    // What each click left: the divisor in the second frame, and the
    // drawing of the structure with it, the fewest of the passes.
    talvex::bench::Passes passes(state);
    for (auto _ : state) {
        passes.fresh([&] {
            e = base;
            c.DisplayAll();
            c.Pinta();
        });
        c.DoRegionClick(EZSToRegionId(huecos[1], 0, 0));
        c.Pinta();
        passes.check([&] {
            passes.did("elementos", enUso(e) - enUso(base));
            passes.did("divisor", divisorEnElHueco(e, 1));
            passes.did("objetos_como_la_estructura", c.Display().ObjCount() == objetosAhora(c));
        });
    }
    passes.set();
    state.counters["objetos"] = c.Display().ObjCount();
    state.counters["objetos_estructura"] = objetosAhora(c);
}
BENCHMARK(BM_ClicInsertar)->Unit(benchmark::kMillisecond);
TALVEX_GOAL_MS("BM_ClicInsertar", "<", 16, "insert click, model and drawing");
TALVEX_WORK_IS("BM_ClicInsertar", "elementos", 2, "elements the click added");
TALVEX_WORK_IS("BM_ClicInsertar", "divisor", 1, "a two-zone vertical divisor in the second frame");
TALVEX_WORK_EXPECTED("BM_ClicInsertar", "objetos", "==", "objetos_estructura",
                     "objects of the drawing after it, those of the structure");
TALVEX_WORK_IS("BM_ClicInsertar", "objetos_como_la_estructura", 1,
               "each click's drawing holding the objects of the structure it left");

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
    // The place followed after each timed move (the last region the mouse
    // was over), set beside the same moves made again after the timing from
    // the selection the timed ones started from: a move that did not follow
    // the mouse shows.
    const int regionAntes = c.Display().RegionSel;
    const int eAntes = c.ConSelectedE, zAntes = c.ConSelectedZ, sAntes = c.ConSelectedS;
    std::vector<int> seguida;
    seguida.reserve(size_t(state.max_iterations));
    for (auto _ : state) {
        const QPointF p(x(rnd), y(rnd));
        QMouseEvent ev(QEvent::MouseMove, p, c.mapToGlobal(p), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&c, &ev);
        seguida.push_back(c.ConSelectedE);
    }
    int comoOtraVez = 0;
    std::mt19937 otraVez(7);
    c.Display().RegionSel = regionAntes;
    c.ConSelectedE = eAntes, c.ConSelectedZ = zAntes, c.ConSelectedS = sAntes;
    for (const int e : seguida) {
        const QPointF p(x(otraVez), y(otraVez));
        QMouseEvent ev(QEvent::MouseMove, p, c.mapToGlobal(p), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&c, &ev);
        comoOtraVez += c.ConSelectedE == e;
    }
    state.counters["movimientos"] = double(seguida.size());
    state.counters["como_otra_vez"] = comoOtraVez;
    state.counters["objetos"] = c.Display().ObjCount();
    state.counters["objetos_estructura"] = objetosAhora(c);
    // Every frame's left side, 5 mm in from its outer edge at mid height:
    // the place under the mouse becomes that frame.
    int seguidos = 0, marcos = 0;
    for (int i = 0; i < e.Elementos().Count(); ++i) {
        const TEstructuraElemento* el = e.Elementos().EnUso(i);
        if (!el || el->Tipo != deetCerco)
            continue;
        ++marcos;
        const QPointF p = c.PixelDeMundo(std::min(el->DibX1, el->DibX2) + 5, (el->DibY1 + el->DibY2) / 2);
        QMouseEvent ev(QEvent::MouseMove, p, c.mapToGlobal(p), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&c, &ev);
        seguidos += c.ConSelectedE == i;
    }
    state.counters["seguidos"] = seguidos;
    state.counters["marcos"] = marcos;
}
BENCHMARK(BM_MovimientoRaton)->Unit(benchmark::kMicrosecond);
TALVEX_WORK_EXPECTED("BM_MovimientoRaton", "seguidos", "==", "marcos", "frames followed under the mouse, all of them");
TALVEX_WORK_EXPECTED("BM_MovimientoRaton", "como_otra_vez", "==", "movimientos",
                     "timed moves whose place under the mouse the same move finds again, all of them");
TALVEX_GOAL_US("BM_MovimientoRaton", "<", 50, "mouse move over the contents");
TALVEX_WORK_EXPECTED("BM_MovimientoRaton", "objetos", "==", "objetos_estructura",
                     "objects the moves are tested against, those of the structure");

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
