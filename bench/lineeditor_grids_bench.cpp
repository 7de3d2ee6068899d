// The line editor's item grids on a demo folder's catalogue structure:
// rebuilding the cut-list grid with 500 rows, painting it while scrolling,
// and a contents row picked with its profile's name and picture looked up.
// Goals: rebuild < 10 ms, scrolling ≥ 60 frames a second (a frame < 16.7
// ms), row selection with the picture < 5 ms.
#include "BenchGoals.h"
#include "LineaEstructuraDemoBench.h"
#include "controls/drawing/General_Pictures.h"
#include "controls/drawing/ImageExt.h"
#include "controls/grids/MyDrawGrid.h"
#include "demo/Demo_Estructuras.h"
#include "foundation/tablas/GeneralApollo.h"
#include "platform/db/DataSet.h"
#include "platform/db/Field.h"
#include "store/Data.h"
#include "store/Global_Ajustes.h"
#include "structure/Estructura.h"
#include "structure_editor/line_editor/DiarioPresupuestos_Edit_LineaEstructura.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QScrollBar>
#include <QTabWidget>

#include <benchmark/benchmark.h>

#include <memory>

using namespace talvex;
using namespace talvex::Datos;

namespace {

bench::CarpetaLineaEstructura& carpeta()
{
    bench::CarpetaLineaEstructura& c = bench::CarpetaLinea();
    Global::Glo_EditEstructuraConGrid = true;
    return c;
}

// The editor open to edit the demo's first catalogue structure.
bench::FormaLineaEstructuraPtr abre(benchmark::State& state)
{
    carpeta();
    return bench::AbreLineaEstructura(0, state);
}

// 500 cut-list profiles of different lengths and cuts.
void llena500(TEstructura& e)
{
    const TDatosPerfil_Corte cortes[] = {dpc90, dpc45, dpc135};
    for (int i = 0; e.DesPerfiles().Count() < 500; ++i)
        e.DesPerfiles().Add(QStringLiteral("PR-%1").arg(i % 40), cortes[i % 3], cortes[(i / 3) % 3], dptaNormal,
                            500 + i, false, 1 + i % 4, {}, {}, {}, {}, 0, 0, 0, false);
}

// The editor on its cut-list page, the structure holding the 500 profiles.
bench::FormaLineaEstructuraPtr abreDespiece500(benchmark::State& state)
{
    auto f = abre(state);
    if (!f)
        return nullptr;
    llena500(*f->FEstructura);
    f->Paginas->setCurrentWidget(f->Desp_Pagina);
    QApplication::processEvents();
    return f;
}

// The grid emptied (no columns, no lines, its model reset): what it shows
// after a rebuild is what that rebuild put in it.
void vaciaGrid(TMyDrawGrid& g)
{
    g.SetLinesCount(0);
    g.Columns_SetAll(TMyDrawGrid_Columns{});
    g.UpdateAll();
}

// Of the rows the cut-list grid's model shows, those whose code and length
// cells hold the structure's cut-list line of their row, read from the
// structure apart from the grid (the 500 profiles llena500 leaves it).
// The cut list's lines (code, length) as the structure holds them when the
// form is open, before any pass: what each rebuilt grid must show.
std::vector<std::pair<QString, QString>> lineasDelDespiece(const TEstructura& e)
{
    std::vector<std::pair<QString, QString>> l;
    for (int r = 0; r < e.DesPerfiles().Count(); ++r)
        l.emplace_back(e.DesPerfiles().Items(r)->Codigo, QString::number(e.DesPerfiles().Items(r)->Medida));
    return l;
}

int filasComoElDespiece(const TMyDrawGrid& g, const std::vector<std::pair<QString, QString>>& lineas)
{
    const QAbstractItemModel* m = g.model();
    int codigo = -1, medida = -1;
    for (int c = 0; c < m->columnCount(); ++c) {
        codigo = g.ColumnsVisible_Get(c) == 0 ? c : codigo;
        medida = g.ColumnsVisible_Get(c) == 4 ? c : medida;
    }
    if (codigo < 0 || medida < 0)
        return 0;
    int n = 0;
    for (int r = 0; r < m->rowCount() && r < int(lineas.size()); ++r)
        n += m->index(r, codigo).data().toString() == lineas[size_t(r)].first
             && m->index(r, medida).data().toString() == lineas[size_t(r)].second;
    return n;
}

void BM_ReconstruyeDespiece500(benchmark::State& state)
{
    auto f = abreDespiece500(state);
    if (!f)
        return;
    // Each pass rebuilds a grid emptied before it (outside the timing): the
    // rows it shows after, each with its cut-list line's code and length,
    // the fewest of the passes.
    const auto lineas = lineasDelDespiece(*f->FEstructura);
    talvex::bench::Passes passes(state);
    for (auto _ : state) {
        passes.fresh([&] { vaciaGrid(*f->Desp_Grid); });
        f->ActualizaGrids({2}, true, -1);
        passes.check([&] {
            passes.did("filas", f->Desp_Grid->model()->rowCount());
            passes.did("filas_con_su_linea", filasComoElDespiece(*f->Desp_Grid, lineas));
        });
    }
    passes.set();
    bench::CierraLineaEstructura(f);
}
BENCHMARK(BM_ReconstruyeDespiece500)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();
TALVEX_GOAL_MS("BM_ReconstruyeDespiece500", "<", 10, "cut-list grid rebuilt");
TALVEX_WORK_IS("BM_ReconstruyeDespiece500", "filas", 500,
               "rows of the rebuilt grid's model, the 500 profiles llena500 adds (the fewest of the passes)");
TALVEX_WORK_IS("BM_ReconstruyeDespiece500", "filas_con_su_linea", 500,
               "rows showing their cut-list line's code and length, all 500 (the fewest of the passes)");

// The rebuild and the first paint of the visible rows after it.
void BM_ReconstruyeYPintaDespiece500(benchmark::State& state)
{
    auto f = abreDespiece500(state);
    if (!f)
        return;
    const auto lineas = lineasDelDespiece(*f->FEstructura);
    talvex::bench::Passes passes(state);
    for (auto _ : state) {
        passes.fresh([&] { vaciaGrid(*f->Desp_Grid); });
        f->ActualizaGrids({2}, true, 0);
        benchmark::DoNotOptimize(f->Desp_Grid->viewport()->grab());
        passes.check([&] {
            passes.did("filas", f->Desp_Grid->model()->rowCount());
            passes.did("filas_con_su_linea", filasComoElDespiece(*f->Desp_Grid, lineas));
        });
    }
    passes.set();
    bench::CierraLineaEstructura(f);
}
BENCHMARK(BM_ReconstruyeYPintaDespiece500)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();
TALVEX_WORK_IS("BM_ReconstruyeYPintaDespiece500", "filas", 500,
               "rows of the rebuilt grid's model, the 500 profiles llena500 adds (the fewest of the passes)");
TALVEX_WORK_IS("BM_ReconstruyeYPintaDespiece500", "filas_con_su_linea", 500,
               "rows showing their cut-list line's code and length, all 500 (the fewest of the passes)");

// One frame: the grid scrolled by a few rows and painted whole (texts and
// cut figures). 1000 / ms per frame = frames a second.
void BM_DesplazaYPinta(benchmark::State& state)
{
    auto f = abreDespiece500(state);
    if (!f)
        return;
    f->ActualizaGrids({2}, true, 0);
    QApplication::processEvents();
    QScrollBar* sb = f->Desp_Grid->verticalScrollBar();
    const int maximo = std::max(1, sb->maximum());
    int v = 0, desplazadas = 0, pintadas = 0;
    // Each frame's picture read outside the timing: the rows' texts drawn
    // (dark pixels, one in 16 sampled) and not the picture of the frame
    // before (the rows moved).
    QImage anterior;
    for (auto _ : state) {
        const int antes = sb->value();
        v = (v + 3) % maximo;
        sb->setValue(v);
        const QPixmap cuadro = f->Desp_Grid->viewport()->grab();
        desplazadas += sb->value() != antes;
        state.PauseTiming();
        const QImage imagen = cuadro.toImage();
        int oscuros = 0;
        for (int y = 0; y < imagen.height(); y += 4)
            for (int x = 0; x < imagen.width(); x += 4)
                oscuros += qGray(imagen.pixel(x, y)) < 128;
        pintadas += oscuros > 0 && imagen != anterior;
        anterior = imagen;
        state.ResumeTiming();
    }
    // The frames whose position differs from the one before, stepping 3 at
    // a time from the top and wrapping at the scroll range.
    int esperadas = 0;
    for (int i = 0, antes = 0, w = 0; i < int(state.iterations()); ++i) {
        w = (w + 3) % maximo;
        esperadas += w != antes;
        antes = w;
    }
    state.counters["desplazadas"] = desplazadas;
    state.counters["pintadas"] = pintadas;
    state.counters["desplazadas_esperadas"] = esperadas;
    state.counters["maximo"] = sb->maximum();
    bench::CierraLineaEstructura(f);
}
// A fixed number of frames: the count is the same each pass.
BENCHMARK(BM_DesplazaYPinta)->Unit(benchmark::kMillisecond)->Iterations(200)->MeasureProcessCPUTime();
TALVEX_GOAL_MS("BM_DesplazaYPinta", "<", 16.7, "a scrolled frame (60 a second)");
TALVEX_WORK("BM_DesplazaYPinta", "desplazadas", "frames that scrolled");
TALVEX_WORK_EXPECTED("BM_DesplazaYPinta", "desplazadas", "==", "desplazadas_esperadas",
                     "frames that scrolled, every step of 3 rows within the range");
TALVEX_WORK_EXPECTED("BM_DesplazaYPinta", "pintadas", "==", "desplazadas_esperadas",
                     "frames painted with the rows' texts, each another picture than the one before, every one that scrolled");
// 500 rows, a screenful less, to scroll over.
TALVEX_WORK_AT_LEAST("BM_DesplazaYPinta", "maximo", 400, "scroll range of the 500 rows");

// A contents row picked: the view's place and highlight, the profile's name
// and its picture read from the profiles' master.
void BM_SeleccionaFila(benchmark::State& state)
{
    auto f = abre(state);
    if (!f)
        return;
    // Every profile of the structure gets a section drawing in its master.
    QImage dibujo(240, 180, QImage::Format_RGB32);
    dibujo.fill(Qt::white);
    {
        QPainter p(&dibujo);
        p.drawRect(20, 20, 200, 140);
        p.drawLine(20, 20, 220, 160);
    }
    db::TDataSet* perfiles = &carpeta().D.Perfiles;
    for (const TEstructuraPerfil1& p : f->FEstructura->Perfiles1().Lista())
        if (GeneralApollo::Apollo_Busca(&carpeta().D.Perfiles, QStringLiteral("COD"), p.Codigo.leftJustified(13))) {
            perfiles->Edit();
            General::Bitmap_SaveField(&dibujo, perfiles->FieldByName(QStringLiteral("DIBBMP")));
            perfiles->Post();
        }
    f->Paginas->setCurrentWidget(f->Cont_Pagina);
    QApplication::processEvents();
    const int n = f->Cont_Grid->LinesCount();
    if (n < 2) {
        state.SkipWithError("sin filas");
        bench::CierraLineaEstructura(f);
        return;
    }
    int i = 0, conImagen = 0;
    for (auto _ : state) {
        // The picture shown cleared before each selection (outside the
        // timing): a selection that did not look it up shows none.
        state.PauseTiming();
        f->Cont_Grid_Imagen->Picture().Clear();
        state.ResumeTiming();
        f->Cont_Grid->SetLineSelected(++i % n);
        conImagen += f->Cont_Grid_Imagen->Picture().Empty() ? 0 : 1;
    }
    state.counters["con_imagen"] = conImagen;
    bench::CierraLineaEstructura(f);
}
// A fixed number of selections; every row of the contents grid is one of the
// structure's profiles, each given a drawing above: each shows a picture.
BENCHMARK(BM_SeleccionaFila)->Unit(benchmark::kMillisecond)->Iterations(200)->MeasureProcessCPUTime();
TALVEX_GOAL_MS("BM_SeleccionaFila", "<", 5, "row selected with its picture");
TALVEX_WORK_IS("BM_SeleccionaFila", "con_imagen", 200, "selections that showed a picture, every one");

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    talvex::bench::initialize(&argc, argv);
    carpeta();
    const int missed = talvex::bench::run();
    return missed;
}
