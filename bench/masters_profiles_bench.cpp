// The profile-system masters that are shown, not maintained: a glazing-bead
// table of 300 elements opened (record form painted and closed) and its
// elements' grid scrolled a page at a time; the slat and inner-shutter record
// forms opened on the demo's sets; a row change in a browse of 5,000 slat
// sets, each with its picture (the grid and the picture painted).  The
// profile form on the demo's frame and on a profile of 200 accessory and 60
// related lines; a browse of 10,000 profiles with pictures (first page, row
// change); a clipboard block of 1,000 accessory lines.  The points page with
// the frame's and the sash's sections redrawn as 2,000 lines each: a matching
// point selected to the view repainted; the section dialog and the point
// dialog opened.
#include "BenchGoals.h"
#include "catalogue/parametros/Datos_Frailero.h"
#include "catalogue/parametros/Datos_Lamas.h"
#include "catalogue/junquillos/Datos_TablasJunquillos.h"
#include "catalogue/perfiles/Datos_Perfil.h"
#include "catalogue/Inicio_Catalogo.h"
#include "controls/drawing/General_Pictures.h"
#include "controls/drawing/ImageExt.h"
#include "controls/grids/MyDbGrid.h"
#include "controls/grids/MyDrawGrid.h"
#include "demo/Demo.h"
#include "demo/Demo_Codigos.h"
#include "demo/Demo_Reglas.h"
#include "demo/Demo_Secciones.h"
#include "foundation/formatos/FileBinary.h"
#include "foundation/tablas/GeneralApollo.h"
#include "foundation/general/General_Text.h"
#include "masters_profiles/MastersProfiles.h"
#include "masters_profiles/junquillos/Fichero_TablasJunquillos.h"
#include "masters_profiles/parametros/Fichero_Fraileros.h"
#include "masters_profiles/parametros/Fichero_Lamas.h"
#include "masters_profiles/perfiles/Fichero_Perfiles.h"
#include "masters_profiles/perfiles/Fichero_Perfiles_Edit.h"
#include "masters_profiles/perfiles/Fichero_Perfiles_Edit_Clipboard.h"
#include "masters_profiles/perfiles/Fichero_Perfiles_Edit_Filas.h"
#include "masters_profiles/perfiles/Perfiles_Arbol.h"
#include "controls/drawing/DwgDraw.h"
#include "catalogue/perfiles/Datos_Perfil_Arbol.h"
#include "platform/db/Field.h"
#include "store/Data.h"

#include "MaestrosBench.h"

#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QMimeData>
#include <QSet>
#include <QImage>
#include <QKeyEvent>
#include <QTabWidget>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

using namespace talvex;

constexpr int kElementos = 300;
constexpr int kLamas = 5000;
constexpr int kPerfiles = 10000;
constexpr int kLineas = 2000;
const QString kTabla = QStringLiteral("TJ-300");
// The elements the table was given (the generator's loops stop at kElementos).
int elementosEscritos = 0;
// The picture of slat set i and of profile i: one colour.
QColor colorLamas(int i) { return QColor::fromHsv(i % 360, 200, 200); }
QColor colorPerfil(int i) { return QColor::fromHsv((i * 7) % 360, 150, 220); }

bool busca(GeneralApollo::TApolloTable2& t, const QString& codigo)
{
    return GeneralApollo::Apollo_Busca(&t, QStringLiteral("COD"), General::Str_PadRight(codigo, 13));
}

// The demo folder, with a 300-element bead table and 5,000 slat sets with pictures.
QString carpeta()
{
    static QTemporaryDir dir;
    static bool hecha = false;
    if (hecha)
        return dir.path();
    TData d(dir.path());
    Data = &d;
    bench::ClaveFija clave;
    PrimerInicio::Inicializa(d, clave, &Demo::Llena);
    d.AbreTodas();
    TDatos_TablaJunquillos t;
    t.Codigo = kTabla;
    t.Nombre = QStringLiteral("Tabla de 300 elementos");
    for (int k = 1; k <= 5; ++k)
        t.JunquillosRectosDeClipar_Add(k * 2, Demo::kJunquilloPR);
    t.JunquillosReductores_Add(6, Demo::kJunquilloPR, Demo::kTapajuntasPR);
    int n = 0;
    for (int tipo = Datos::dejeRectoCliparH0V90; tipo <= Datos::dejeReductor && n < kElementos; ++tipo)
        for (int sellado = Datos::desGoma; sellado <= Datos::desSilicona && n < kElementos; ++sellado)
            for (int espesor = 4; espesor < 40 && n < kElementos; ++espesor, ++n)
                t.Items_Add(Datos::TDatosEstructura_JunquillosExt(tipo), Datos::TDatosEstructura_Sellado(sellado),
                            espesor, Demo::kJunquilloPR, tipo == Datos::dejeReductor ? Demo::kTapajuntasPR : QString(),
                            sellado == Datos::desGoma ? QStringLiteral("JUN-INT") : QString(), QString());
    t.SaveTo_Database(true);
    elementosEscritos = n;

    QImage imagen(200, 150, QImage::Format_RGB32);
    TDatos_Lamas l;
    l.LamasDistancia = 40;
    l.Perfil_Lama_Codigo = Demo::kLama;
    l.Accesorios_Add(QStringLiteral("TAPA-L"), 0, 0, 0, 2, 0);
    for (int i = 0; i < kLamas; ++i) {
        imagen.fill(colorLamas(i));
        d.Lamas.Append();
        d.Lamas.FieldByName(QStringLiteral("CODIGO"))->SetAsString(QStringLiteral("L%1").arg(i, 5, 10, QLatin1Char('0')));
        d.Lamas.FieldByName(QStringLiteral("NOMBRE"))->SetAsString(QStringLiteral("Lamas %1").arg(i));
        l.SaveTo_BlobField(d.Lamas.FieldByName(QStringLiteral("PARAMETROS")));
        General::Bitmap_SaveField(&imagen, d.Lamas.FieldByName(QStringLiteral("IMG")));
        d.Lamas.Post();
    }
    for (int i = 0; i < kPerfiles; ++i) {
        imagen.fill(colorPerfil(i));
        d.Perfiles.Append();
        d.Perfiles.FieldByName(QStringLiteral("CODIGO"))->SetAsString(QStringLiteral("P%1").arg(i, 6, 10, QLatin1Char('0')));
        d.Perfiles.FieldByName(QStringLiteral("NOMBRE"))->SetAsString(QStringLiteral("Perfil %1").arg(i));
        d.Perfiles.FieldByName(QStringLiteral("SERIE"))->SetAsString(QStringLiteral("S%1").arg(i % 40));
        d.Perfiles.FieldByName(QStringLiteral("ESTADO"))->SetAsInteger(1 + i % 4);
        General::Bitmap_SaveField(&imagen, d.Perfiles.FieldByName(QStringLiteral("DIBBMP")));
        d.Perfiles.Post();
    }
    // The frame's and the sash's sections: 2,000 lines each (8 of the outline, 1,992 across).
    for (const QString* codigo : {&Demo::kMarcoPR, &Demo::kHojaPR}) {
        busca(d.Perfiles, *codigo);
        const double w = *codigo == Demo::kMarcoPR ? 60 : 68, h = *codigo == Demo::kMarcoPR ? 55 : 72;
        d.Perfiles.Edit();
        d.Perfiles.FieldByName(QStringLiteral("DIBDWG"))->SetAsBytes(Demo::SeccionDxf(w, h, {}, kLineas - 8));
        d.Perfiles.Post();
    }
    d.CierraTodas();
    Data = nullptr;
    hecha = true;
    return dir.path();
}

struct Entorno : bench::Entorno {
    Entorno()
        : bench::Entorno(carpeta(), [] {
              MastersProfiles::Instala();
              Global::CargarModelosCatalogo();
          })
    {
    }
    ~Entorno() { Global::DescargarModelosCatalogo(); }
};

void pinta(QWidget* w)
{
    w->repaint();
    QApplication::processEvents();
}

// Whether the browse's picture is the one written for its row: a code of
// `letra` and digits, i, whose picture is all colour(i).
bool imagenDeLaFila(TMyDbGrid* g, QWidget* imagen, QChar letra, QColor (*color)(int))
{
    const QString codigo = g->DataSet()->FieldByName(QStringLiteral("CODIGO"))->AsString().trimmed();
    bool numero = false;
    const int i = codigo.mid(1).toInt(&numero);
    auto* m = qobject_cast<TMyImage*>(imagen);
    return codigo.startsWith(letra) && numero && m && bench::CentroDeColor(m->Picture().Graphic(), color(i));
}

// The 300-element table: from the entry call to the form painted and closed.
void BM_TablaJunquillos300_Ficha(benchmark::State& state)
{
    Entorno e;
    int lineas = 0;
    e.paso->Accion = [&](TForm& f) {
        pinta(&f);
        lineas = f.findChild<TMyDrawGrid*>(QStringLiteral("Elementos_Grid"))->LinesCount();
    };
    busca(e.data.Tabjunqu, kTabla);
    talvex::bench::EachPass elementos;
    for (auto _ : state) {
        lineas = 0;
        Fichero_TablasJunquillos_Edit::Abrir(General::rem_Show);
        elementos.did(lineas);
    }
    elementos.set(state, "elementos");
    state.counters["elementos_escritos"] = elementosEscritos;
}
BENCHMARK(BM_TablaJunquillos300_Ficha)->Unit(benchmark::kMillisecond)->Iterations(30)->MeasureProcessCPUTime();
TALVEX_GOAL_MS("BM_TablaJunquillos300_Ficha", "<", 50, "bead table form");
TALVEX_WORK_EXPECTED("BM_TablaJunquillos300_Ficha", "elementos", "==", "elementos_escritos",
                     "elements in the form's grid, those the table was given (the fewest of the passes)");

// One frame of scrolling: a page down the elements (back to the top at the end), repainted.
void BM_TablaJunquillos300_Desplaza(benchmark::State& state)
{
    Entorno e;
    e.paso->Accion = [&](TForm& f) {
        f.findChild<QTabWidget*>(QStringLiteral("Paginas"))->setCurrentIndex(3);
        auto* g = f.findChild<TMyDrawGrid*>(QStringLiteral("Elementos_Grid"));
        g->setFocus();
        g->SetLineSelected(0);
        pinta(&f);
        int movidas = 0, hastaElFinal = 0;
        for (auto _ : state) {
            const int antes = g->LineSelected();
            QKeyEvent k(QEvent::KeyPress, g->LineSelected() >= g->LinesCount() - 1 ? Qt::Key_Home : Qt::Key_PageDown,
                        Qt::NoModifier);
            QApplication::sendEvent(g, &k);
            pinta(g->viewport());
            movidas += g->LineSelected() != antes;
            hastaElFinal = std::max(hastaElFinal, g->LineSelected() + 1);
        }
        state.counters["movidas"] = movidas;
        state.counters["lineas_recorridas"] = hastaElFinal;
    };
    busca(e.data.Tabjunqu, kTabla);
    Fichero_TablasJunquillos_Edit::Abrir(General::rem_Show);
    state.counters["elementos_escritos"] = elementosEscritos;
}
BENCHMARK(BM_TablaJunquillos300_Desplaza)->Unit(benchmark::kMillisecond)->Iterations(200)->MeasureProcessCPUTime();
TALVEX_GOAL_MS("BM_TablaJunquillos300_Desplaza", "<", 16.7, "one page down (a frame)");
// Every key moves: a page down short of the last line, Home from it.
TALVEX_WORK_IS("BM_TablaJunquillos300_Desplaza", "movidas", 200, "keys that moved the selection, all of them");
TALVEX_WORK_EXPECTED("BM_TablaJunquillos300_Desplaza", "lineas_recorridas", "==", "elementos_escritos",
                     "lines the pages went down to, every element");

void BM_Lamas_Ficha(benchmark::State& state)
{
    Entorno e;
    int mostradas = 0;
    e.paso->Accion = [&](TForm& f) {
        pinta(&f);
        mostradas += bench::MuestraTexto(f, Demo::kLamas);
    };
    busca(e.data.Lamas, Demo::kLamas);
    for (auto _ : state)
        Fichero_Lamas_Edit::Abrir(General::rem_Show);
    state.counters["mostradas"] = mostradas;
}

BENCHMARK(BM_Lamas_Ficha)->Unit(benchmark::kMillisecond)->Iterations(50)->MeasureProcessCPUTime();
TALVEX_GOAL_MS("BM_Lamas_Ficha", "<", 30, "slat set form");
TALVEX_WORK_IS("BM_Lamas_Ficha", "mostradas", 50, "forms showing the set's code, one a run");

void BM_Fraileros_Ficha(benchmark::State& state)
{
    Entorno e;
    int mostradas = 0;
    e.paso->Accion = [&](TForm& f) {
        pinta(&f);
        mostradas += bench::MuestraTexto(f, Demo::kFrailero);
    };
    busca(e.data.Frailero, Demo::kFrailero);
    for (auto _ : state)
        Fichero_Fraileros_Edit::Abrir(General::rem_Show);
    state.counters["mostradas"] = mostradas;
}

BENCHMARK(BM_Fraileros_Ficha)->Unit(benchmark::kMillisecond)->Iterations(50)->MeasureProcessCPUTime();
TALVEX_GOAL_MS("BM_Fraileros_Ficha", "<", 30, "inner-shutter form");
TALVEX_WORK_IS("BM_Fraileros_Ficha", "mostradas", 50, "forms showing the set's code, one a run");

// The browse of 5,001 slat sets: Next, the row's picture loaded, grid and picture painted.
void BM_Lamas5000_CambioDeFila(benchmark::State& state)
{
    Entorno e;
    e.paso->Accion = [&](TForm& f) {
        auto* g = f.findChild<TMyDbGrid*>(QStringLiteral("Grid"));
        QWidget* imagen = f.findChild<QWidget*>(QStringLiteral("Imagen"));
        g->RunButton(mdgb_First);
        pinta(&f);
        int movidas = 0, imagenes = 0;
        for (auto _ : state) {
            const int antes = g->DataSet()->RecNo();
            g->RunButton(g->DataSet()->Eof() || g->DataSet()->RecNo() >= kLamas ? mdgb_First : mdgb_Next);
            pinta(g->viewport());
            pinta(imagen);
            state.PauseTiming();
            movidas += g->DataSet()->RecNo() != antes;
            imagenes += imagenDeLaFila(g, imagen, QLatin1Char('L'), colorLamas);
            state.ResumeTiming();
        }
        state.counters["movidas"] = movidas;
        state.counters["imagenes"] = imagenes;
    };
    Fichero_Lamas::Abrir(General::tem_Edit);
}
BENCHMARK(BM_Lamas5000_CambioDeFila)->Unit(benchmark::kMillisecond)->Iterations(500)->MeasureProcessCPUTime();
TALVEX_GOAL_MS("BM_Lamas5000_CambioDeFila", "<", 10, "row change with its picture");
TALVEX_WORK_IS("BM_Lamas5000_CambioDeFila", "movidas", 500, "moves that reached another row, all of them");
TALVEX_WORK_IS("BM_Lamas5000_CambioDeFila", "imagenes", 500, "rows shown with the picture written for their code");

// The profile form on PR60-M: opened, painted, closed (the views loaded and let go).
void BM_Perfil_Ficha(benchmark::State& state)
{
    Entorno e;
    int mostradas = 0;
    e.paso->Accion = [&](TForm& f) {
        pinta(&f);
        mostradas += bench::MuestraTexto(f, Demo::kMarcoPR);
    };
    busca(e.data.Perfiles, Demo::kMarcoPR);
    for (auto _ : state)
        Fichero_Perfiles_Edit::Abrir(General::rem_Show);
    state.counters["mostradas"] = mostradas;
}

BENCHMARK(BM_Perfil_Ficha)->Unit(benchmark::kMillisecond)->Iterations(30)->MeasureProcessCPUTime();
TALVEX_GOAL_MS("BM_Perfil_Ficha", "<", 150, "profile form");
TALVEX_WORK_IS("BM_Perfil_Ficha", "mostradas", 30, "forms showing the profile's code, one a run");

// PR60-M with 200 accessory lines and 60 related lines more, in the model.
void BM_Perfil_FichaGrande(benchmark::State& state)
{
    Entorno e;
    namespace DP = Datos_Perfil;
    for (int i = 0; i < 200; ++i) {
        TDatos_Perfil_Accesorios_Item a = Demo::ReglaAccesorio(
            Demo::kMarcoPR, Datos::TDatosPerfil_Utilizacion(1 + i % 9), Datos::dpatBisagraBatienteNormal,
            QStringLiteral("ACC%1").arg(i, 4, 10, QLatin1Char('0')), 1 + i % 5, 0);
        DP::DatosPerfilesAccesorios->UpdateItem(a);
    }
    for (int i = 0; i < 60; ++i)
        DP::DatosPerfilesPerfiles->UpdateItem(Demo::PerfilRelacionado(
            Demo::kMarcoPR, Datos::TDatosPerfil_Utilizacion(1 + i % 9), QStringLiteral("P%1").arg(i, 6, 10, QLatin1Char('0')),
            Datos::dpuPriHoja, Datos::dppsmIndiferente));
    int accesorios = 0, perfiles = 0;
    e.paso->Accion = [&](TForm& f) {
        pinta(&f);
        accesorios = DP::DatosPerfilAccesorios->ItemsCount();
        perfiles = DP::DatosPerfilPerfiles->ItemsCount();
    };
    busca(e.data.Perfiles, Demo::kMarcoPR);
    talvex::bench::EachPass accesoriosCada, perfilesCada;
    for (auto _ : state) {
        accesorios = perfiles = 0;
        Fichero_Perfiles_Edit::Abrir(General::rem_Show);
        accesoriosCada.did(accesorios);
        perfilesCada.did(perfiles);
    }
    // The profile's lines in the all-profiles sets, counted one by one.
    int delPerfil[2] = {0, 0};
    for (int i = 0; i < DP::DatosPerfilesAccesorios->ItemsCount(); ++i)
        delPerfil[0] += DP::DatosPerfilesAccesorios->Items(i)->Perfil.trimmed() == Demo::kMarcoPR;
    for (int i = 0; i < DP::DatosPerfilesPerfiles->ItemsCount(); ++i)
        delPerfil[1] += DP::DatosPerfilesPerfiles->Items(i)->Perfil.trimmed() == Demo::kMarcoPR;
    accesoriosCada.set(state, "accesorios");
    state.counters["accesorios_del_perfil"] = delPerfil[0];
    perfilesCada.set(state, "perfiles");
    state.counters["perfiles_del_perfil"] = delPerfil[1];
}
BENCHMARK(BM_Perfil_FichaGrande)->Unit(benchmark::kMillisecond)->Iterations(20)->MeasureProcessCPUTime();
TALVEX_GOAL_MS("BM_Perfil_FichaGrande", "<", 200, "profile form with 260 lines");
TALVEX_WORK_EXPECTED("BM_Perfil_FichaGrande", "accesorios", "==", "accesorios_del_perfil",
                     "accessory lines in the form, the profile's in the catalogue");
TALVEX_WORK_EXPECTED("BM_Perfil_FichaGrande", "perfiles", "==", "perfiles_del_perfil",
                     "related profile lines in the form, the profile's in the catalogue");
TALVEX_WORK_AT_LEAST("BM_Perfil_FichaGrande", "accesorios", 200, "accessory lines, at least the 200 added");
TALVEX_WORK_AT_LEAST("BM_Perfil_FichaGrande", "perfiles", 60, "related profile lines, at least the 60 added");

// The generated profiles in the folder's table (codes P000000 on), read on
// its twin apart from the browse: the 10,000 the goals name, a figure fixed
// apart from the folder's own size.
constexpr int kPerfilesNombrados = 10000;
int perfilesGenerados(db::TApolloTable* t)
{
    GeneralTable::TTableSaved guardada(t, GeneralTable::tso_RestoreIndexAndFilter | GeneralTable::tso_RestorePosition);
    int n = 0;
    for (t->First(); !t->Eof(); t->Next()) {
        const QString codigo = t->FieldByName(QStringLiteral("CODIGO"))->AsString().trimmed();
        bool cifras = codigo.size() == 7 && codigo.startsWith(QLatin1Char('P'));
        for (int i = 1; cifras && i < 7; ++i)
            cifras = codigo[i].isDigit();
        n += cifras;
    }
    return n;
}

// The browse of 10,000 profiles: from the entry call to the first page
// painted.  The page read back from the view: its rows, each with the code
// the table's twin holds at that place in code order (the demo's profiles,
// then P000000 on).
void BM_Perfiles10000_PrimeraPagina(benchmark::State& state)
{
    Entorno e;
    const std::vector<QString> codigos = bench::CodigosEnOrden(e.data.Perfiles.TablaAux(), QStringLiteral("COD"), 200);
    bench::TFilasVistas vistas;
    e.paso->Accion = [&](TForm& f) {
        auto* g = f.findChild<TMyDbGrid*>(QStringLiteral("Grid"));
        pinta(g->viewport());
        vistas = bench::FilasVistas(g, QStringLiteral("CODIGO"), kPerfiles,
                                    [&](int r) { return r < int(codigos.size()) ? codigos[size_t(r)] : QString(); });
    };
    // Each pass's page, the fewest rows of the passes.
    talvex::bench::EachPass filas, enOrden;
    for (auto _ : state) {
        vistas = {};
        Fichero_Perfiles::Abrir(General::tem_Edit);
        filas.did(vistas.Vistas);
        enOrden.did(vistas.Bien);
    }
    filas.set(state, "filas");
    state.counters["filas_caben"] = vistas.Caben;
    enOrden.set(state, "codigos");
    state.counters["perfiles_generados"] = perfilesGenerados(e.data.Perfiles.TablaAux());
}
BENCHMARK(BM_Perfiles10000_PrimeraPagina)->Unit(benchmark::kMillisecond)->Iterations(20)->MeasureProcessCPUTime();
TALVEX_GOAL_MS("BM_Perfiles10000_PrimeraPagina", "<", 100, "browse to its first painted page");
TALVEX_WORK_EXPECTED("BM_Perfiles10000_PrimeraPagina", "filas", "==", "filas_caben", "rows painted, those the view holds (the fewest of the passes)");
TALVEX_WORK_EXPECTED("BM_Perfiles10000_PrimeraPagina", "codigos", "==", "filas_caben",
                     "rows showing the first codes in order, all of the page (the fewest of the passes)");
// The browse's grid on a 1366 x 768 screen holds at least 10 rows.
TALVEX_WORK_AT_LEAST("BM_Perfiles10000_PrimeraPagina", "filas", 10, "rows painted");
TALVEX_WORK_IS("BM_Perfiles10000_PrimeraPagina", "perfiles_generados", kPerfilesNombrados,
               "generated profiles in the table, the 10,000 the browse is named for");

// A row change in it, the row's picture loaded, grid and picture painted.
// Each row reached is the next code of the twin's code order, a generated
// profile's with its picture.
void BM_Perfiles10000_CambioDeFila(benchmark::State& state)
{
    Entorno e;
    const std::vector<QString> codigos = bench::CodigosEnOrden(e.data.Perfiles.TablaAux(), QStringLiteral("COD"), 1000);
    e.paso->Accion = [&](TForm& f) {
        auto* g = f.findChild<TMyDbGrid*>(QStringLiteral("Grid"));
        QWidget* imagen = f.findChild<QWidget*>(QStringLiteral("Imagen"));
        g->RunButton(mdgb_First);
        pinta(&f);
        int movidas = 0, imagenes = 0;
        for (auto _ : state) {
            const int antes = g->DataSet()->RecNo();
            g->RunButton(g->DataSet()->Eof() ? mdgb_First : mdgb_Next);
            pinta(g->viewport());
            pinta(imagen);
            state.PauseTiming();
            movidas += g->DataSet()->RecNo() != antes;
            const QString codigo = g->DataSet()->FieldByName(QStringLiteral("CODIGO"))->AsString().trimmed();
            const bool generado = codigo.size() == 7 && codigo.startsWith(QLatin1Char('P'));
            imagenes += movidas < int(codigos.size()) && codigo == codigos[size_t(movidas)]
                        && (!generado || imagenDeLaFila(g, imagen, QLatin1Char('P'), colorPerfil));
            state.ResumeTiming();
        }
        state.counters["movidas"] = movidas;
        state.counters["imagenes"] = imagenes;
    };
    Fichero_Perfiles::Abrir(General::tem_Edit);
    state.counters["perfiles_generados"] = perfilesGenerados(e.data.Perfiles.TablaAux());
}
BENCHMARK(BM_Perfiles10000_CambioDeFila)->Unit(benchmark::kMillisecond)->Iterations(500)->MeasureProcessCPUTime();
TALVEX_GOAL_MS("BM_Perfiles10000_CambioDeFila", "<", 10, "row change with its picture");
TALVEX_WORK_IS("BM_Perfiles10000_CambioDeFila", "movidas", 500, "moves that reached another row, all of them");
TALVEX_WORK_IS("BM_Perfiles10000_CambioDeFila", "perfiles_generados", kPerfilesNombrados,
               "generated profiles in the table, the 10,000 the browse is named for");
TALVEX_WORK_IS("BM_Perfiles10000_CambioDeFila", "imagenes", 500,
               "rows reached in code order, a generated one's with the picture written for it, every move");

// A block of 1,000 accessory lines written and put on the clipboard.
void BM_Portapapeles_Accesorios1000(benchmark::State& state)
{
    TDatos_Perfil_Accesorios v;
    v.SetPerfil(QStringLiteral("P"));
    // Line i: 0.5 (i % 3) a metre, or 1 + i % 4 units a side where it has
    // no factor (a line with fixed units takes no factor).
    auto unidadesDe = [](int i) { return i % 3 == 0 ? 1 + i % 4 : 0; };
    for (int i = 0; i < 1000; ++i)
        v.UpdateItem(Demo::ReglaAccesorio(QStringLiteral("P"), Datos::TDatosPerfil_Utilizacion(1 + i % 9),
                                          Datos::dpatBisagraBatienteNormal, QStringLiteral("ACC%1").arg(i), unidadesDe(i),
                                          0.5 * (i % 3)));
    qint64 bytes = 0;
    // The block each pass put on the clipboard (emptied before it, outside
    // the timing), in bytes: the fewest of the passes.
    talvex::bench::EachPass puestos;
    for (auto _ : state) {
        state.PauseTiming();
        QGuiApplication::clipboard()->clear();
        state.ResumeTiming();
        TFileBinary b;
        b.SetCharFormat(fcf_UTF8);
        Fichero_Perfiles_Edit_Clipboard::Escribe_Accesorios(b, v);
        Fichero_Perfiles_Edit_Clipboard::Clipboard_PonerFileBinary(Fichero_Perfiles_Edit_Clipboard::kMimeAccesorios, b);
        bytes = b.Size();
        state.PauseTiming();
        const QMimeData* m = QGuiApplication::clipboard()->mimeData();
        puestos.did(m ? double(m->data(Fichero_Perfiles_Edit_Clipboard::kMimeAccesorios).size()) : 0);
        state.ResumeTiming();
    }
    puestos.set(state, "bytes_cada_pasada");
    // The block read back from the clipboard: its header, its count and the
    // accessory of each line, every one of the 1,000 written once.
    // An emptied clipboard holds no data at all: nothing read back.
    const QMimeData* enPortapapeles = QGuiApplication::clipboard()->mimeData();
    const QByteArray puesto =
        enPortapapeles ? enPortapapeles->data(Fichero_Perfiles_Edit_Clipboard::kMimeAccesorios) : QByteArray();
    QBuffer buffer;
    buffer.setData(puesto);
    buffer.open(QIODevice::ReadOnly);
    int lineas = 0, unidades = 0;
    double factores = 0;
    QSet<QString> accesorios;
    // A block that cannot be read back (empty, cut short) reads as no lines.
    try {
        TFileBinary b;
        b.SetCharFormat(fcf_UTF8);
        b.LoadFrom_Stream(&buffer, qint32(puesto.size()));
        if (b.Read_String() == Fichero_Perfiles_Edit_Clipboard::kCabeceraAccesorios) {
            lineas = b.Read_Longint();
            for (int i = 0; i < lineas; ++i) {
                b.Read_Shortint();
                b.Read_String();
                b.Read_Shortint();
                b.Read_String();
                accesorios.insert(b.Read_String());
                b.Read_Smallint();
                unidades += b.Read_Smallint();
                factores += b.Read_Double();
                for (int k = 0; k < 3; ++k)
                    b.Read_Smallint();
                for (int k = 0; k < 11; ++k)
                    b.Read_Shortint();
            }
        }
    } catch (const std::exception&) {
        lineas = unidades = 0;
        factores = 0;
        accesorios.clear();
    }
    int escritos = 0;
    for (int i = 0; i < 1000; ++i)
        escritos += accesorios.contains(QStringLiteral("ACC%1").arg(i));
    state.counters["bytes"] = double(bytes);
    state.counters["bytes_portapapeles"] = double(puesto.size());
    state.counters["lineas"] = lineas;
    state.counters["accesorios"] = escritos;
    state.counters["unidades"] = unidades;
    int unidadesEscritas = 0;
    for (int i = 0; i < 1000; ++i)
        unidadesEscritas += unidadesDe(i);
    state.counters["unidades_escritas"] = unidadesEscritas;
    state.counters["factores"] = factores;
}
BENCHMARK(BM_Portapapeles_Accesorios1000)->Unit(benchmark::kMillisecond)->Iterations(200)->MeasureProcessCPUTime();
TALVEX_GOAL_MS("BM_Portapapeles_Accesorios1000", "<", 5, "clipboard block of 1,000 lines");
TALVEX_WORK_EXPECTED("BM_Portapapeles_Accesorios1000", "bytes_portapapeles", "==", "bytes",
                     "bytes on the clipboard, those of the block written");
TALVEX_WORK_EXPECTED("BM_Portapapeles_Accesorios1000", "bytes_cada_pasada", "==", "bytes",
                     "bytes each pass put on the clipboard, the fewest: those of the block");
TALVEX_WORK_IS("BM_Portapapeles_Accesorios1000", "lineas", 1000, "lines in the block read back");
TALVEX_WORK_IS("BM_Portapapeles_Accesorios1000", "accesorios", 1000, "accessories in the block, each of the 1,000");
TALVEX_WORK_EXPECTED("BM_Portapapeles_Accesorios1000", "unidades", "==", "unidades_escritas",
                     "units a side of the lines read back, those written");
// 0.5 (i % 3) over i < 1,000: 333 ones and 333 twos.
TALVEX_WORK_IS("BM_Portapapeles_Accesorios1000", "factores", 0.5 * (333 + 2 * 333), "units a metre of the lines read back, those written");

// The frame's points page: its two points against profiles (at -5, the frame
// itself; at 50, the sash) selected in turn, each to the matching list's
// first profile drawn in blue beside the frame and the view repainted.
void BM_Puntos_Encuentro2000(benchmark::State& state)
{
    namespace DP = Datos_Perfil;
    Entorno e;
    int dibujos = 0;
    e.paso->Accion = [&](TForm& f) {
        auto* paginas = f.findChild<QTabWidget*>(QStringLiteral("Paginas"));
        paginas->setCurrentWidget(f.findChild<QWidget*>(QStringLiteral("PagPuntos")));
        auto* arbol = f.findChild<TPerfilesArbol*>(QStringLiteral("Puntos_Tree"));
        auto* dibujo = f.findChild<DwgDraw::TDwgsControl*>(QStringLiteral("Puntos_Dibujo"));
        QApplication::processEvents();
        // The leaves of the two points.
        QList<QModelIndex> puntos;
        QList<double> xs;
        QAbstractItemModel* m = arbol->model();
        const std::function<void(const QModelIndex&)> recorre = [&](const QModelIndex& padre) {
            for (int r = 0; r < m->rowCount(padre); ++r) {
                const QModelIndex i = m->index(r, 0, padre);
                if (m->rowCount(i) > 0) {
                    recorre(i);
                    continue;
                }
                arbol->setCurrentIndex(i);
                const TDatos_Perfil_Puntos_Item* p = DP::DatosPerfilPuntos->Items(arbol->Modelo()->TreeViewSelectedItem());
                if (p && p->Caso == Datos::dptcAcoplaPerfil && (p->X == -5 || p->X == 50)) {
                    puntos << i;
                    xs << p->X;
                }
            }
        };
        recorre({});
        if (puntos.size() != 2) {
            state.SkipWithError("the frame's two points against profiles are not there");
            return;
        }
        pinta(&f);
        // The view after each selection: the frame's section (60 x 55) and
        // the matching profile's, the frame's own at -5, the sash's (68 x 72)
        // at 50.
        const auto bien = [&](double x) {
            DwgDraw::TDwgsSurface* d = dibujo->DwgsSurface();
            const double w = x == 50 ? 68 : 60, h = x == 50 ? 72 : 55;
            return d->DwgsCount() == 2 && d->Dwgs(0)->OriginalExtents.w == 60 && d->Dwgs(0)->OriginalExtents.h == 55
                   && d->Dwgs(1)->OriginalExtents.w == w && d->Dwgs(1)->OriginalExtents.h == h;
        };
        int n = 0;
        for (auto _ : state) {
            const int k = n++ % 2;
            arbol->setCurrentIndex(puntos[k]);
            pinta(dibujo);
            state.PauseTiming();
            dibujos += bien(xs[k]);
            state.ResumeTiming();
        }
    };
    Fichero_Perfiles_Edit::RecuerdoPuntos() = {};
    busca(e.data.Perfiles, Demo::kMarcoPR);
    Fichero_Perfiles_Edit::Abrir(General::rem_Show);
    state.counters["dibujos"] = dibujos;
}
BENCHMARK(BM_Puntos_Encuentro2000)->Unit(benchmark::kMillisecond)->Iterations(100)->MeasureProcessCPUTime();
TALVEX_GOAL_MS("BM_Puntos_Encuentro2000", "<", 50, "point against profiles, repainted");
TALVEX_WORK_IS("BM_Puntos_Encuentro2000", "dibujos", 100, "views showing the frame's section and the matching one, every selection");

// The frame's section dialog (2,000 lines): opened, drawn, closed.
void BM_Dibujo_Ficha(benchmark::State& state)
{
    Entorno e;
    int dibujos = 0;
    e.paso->Accion = [&](TForm& f) {
        pinta(&f);
        auto* sup = f.findChild<DwgDraw::TDwgsControl*>(QStringLiteral("Dibujo"))->DwgsSurface();
        // The frame's section written: 60 x 55.
        dibujos += sup->DwgsCount() == 1 && sup->Dwgs(0)->OriginalExtents.w == 60
                   && sup->Dwgs(0)->OriginalExtents.h == 55;
    };
    busca(e.data.Perfiles, Demo::kMarcoPR);
    for (auto _ : state)
        Fichero_Perfiles_Edit_EditDibujo::Abrir(QString(), nullptr);
    state.counters["dibujos"] = dibujos;
}
BENCHMARK(BM_Dibujo_Ficha)->Unit(benchmark::kMillisecond)->Iterations(30)->MeasureProcessCPUTime();
TALVEX_GOAL_MS("BM_Dibujo_Ficha", "<", 200, "section dialog, 2,000 lines");
TALVEX_WORK_IS("BM_Dibujo_Ficha", "dibujos", 30, "dialogs showing the frame's 60 x 55 section, one a run");

// The point dialog on a point against profiles of 20 series and 100 codes.
void BM_Punto_Ficha(benchmark::State& state)
{
    Entorno e;
    TDatos_Perfil_Puntos v;
    v.SetPerfil(Demo::kMarcoPR);
    TDatos_Perfil_Puntos_Item p;
    p.Perfil = Demo::kMarcoPR;
    p.Utilizacion = Datos::dpuPriCerco;
    p.Caso = Datos::dptcAcoplaPerfil;
    p.X = 50;
    p.OtroUtilizacion = Datos::dpuPriHoja;
    for (int i = 0; i < 20; ++i)
        p.OtrosSeries << QStringLiteral("S%1").arg(i);
    for (int i = 0; i < 100; ++i)
        p.OtrosCodigos << QStringLiteral("P%1").arg(i, 6, 10, QLatin1Char('0'));
    // The dialog's lists read back: each series and each code asked for.
    int series = 0, codigos = 0, mostradas = 0;
    e.paso->Accion = [&](TForm& f) {
        pinta(&f);
        auto* gs = f.findChild<TMyDrawGrid*>(QStringLiteral("GridSeries"));
        auto* gc = f.findChild<TMyDrawGrid*>(QStringLiteral("GridCodigos"));
        series = codigos = 0;
        for (int l = 0; gs && l < gs->LinesCount(); ++l)
            series += p.OtrosSeries.contains(gs->CellText(l, 0).trimmed());
        for (int l = 0; gc && l < gc->LinesCount(); ++l)
            codigos += p.OtrosCodigos.contains(gc->CellText(l, 0).trimmed());
        mostradas += series == 20 && codigos == 100;
    };
    for (auto _ : state) {
        TDatos_Perfil_Puntos_Item q = p;
        Fichero_Perfiles_Edit_EditPunto::Abrir(&v, General::rem_Show, q);
    }
    state.counters["series"] = series;
    state.counters["codigos"] = codigos;
    state.counters["mostradas"] = mostradas;
}

BENCHMARK(BM_Punto_Ficha)->Unit(benchmark::kMillisecond)->Iterations(50)->MeasureProcessCPUTime();
TALVEX_GOAL_MS("BM_Punto_Ficha", "<", 50, "point dialog");
TALVEX_WORK_IS("BM_Punto_Ficha", "series", 20, "series listed, each of the 20 asked for");
TALVEX_WORK_IS("BM_Punto_Ficha", "codigos", 100, "codes listed, each of the 100 asked for");
TALVEX_WORK_IS("BM_Punto_Ficha", "mostradas", 50, "dialogs showing both lists whole, one a run");

} // namespace

TALVEX_BENCHMARK_QT_MAIN()
