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

    QImage imagen(200, 150, QImage::Format_RGB32);
    TDatos_Lamas l;
    l.LamasDistancia = 40;
    l.Perfil_Lama_Codigo = Demo::kLama;
    l.Accesorios_Add(QStringLiteral("TAPA-L"), 0, 0, 0, 2, 0);
    for (int i = 0; i < kLamas; ++i) {
        imagen.fill(QColor::fromHsv(i % 360, 200, 200));
        d.Lamas.Append();
        d.Lamas.FieldByName(QStringLiteral("CODIGO"))->SetAsString(QStringLiteral("L%1").arg(i, 5, 10, QLatin1Char('0')));
        d.Lamas.FieldByName(QStringLiteral("NOMBRE"))->SetAsString(QStringLiteral("Lamas %1").arg(i));
        l.SaveTo_BlobField(d.Lamas.FieldByName(QStringLiteral("PARAMETROS")));
        General::Bitmap_SaveField(&imagen, d.Lamas.FieldByName(QStringLiteral("IMG")));
        d.Lamas.Post();
    }
    for (int i = 0; i < kPerfiles; ++i) {
        imagen.fill(QColor::fromHsv((i * 7) % 360, 150, 220));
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
    for (auto _ : state)
        Fichero_TablasJunquillos_Edit::Abrir(General::rem_Show);
    state.counters["elementos"] = lineas;
}
BENCHMARK(BM_TablaJunquillos300_Ficha)->Unit(benchmark::kMillisecond)->Iterations(30);
TALVEX_GOAL_MS("BM_TablaJunquillos300_Ficha", "<", 50, "bead table form");
TALVEX_WORK("BM_TablaJunquillos300_Ficha", "elementos", "elements in the form's grid");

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
        int movidas = 0;
        for (auto _ : state) {
            const int antes = g->LineSelected();
            QKeyEvent k(QEvent::KeyPress, g->LineSelected() >= g->LinesCount() - 1 ? Qt::Key_Home : Qt::Key_PageDown,
                        Qt::NoModifier);
            QApplication::sendEvent(g, &k);
            pinta(g->viewport());
            movidas += g->LineSelected() != antes;
        }
        state.counters["linea"] = g->LineSelected();
        state.counters["movidas"] = movidas;
    };
    busca(e.data.Tabjunqu, kTabla);
    Fichero_TablasJunquillos_Edit::Abrir(General::rem_Show);
}
BENCHMARK(BM_TablaJunquillos300_Desplaza)->Unit(benchmark::kMillisecond)->Iterations(200);
TALVEX_GOAL_MS("BM_TablaJunquillos300_Desplaza", "<", 16.7, "one page down (a frame)");
TALVEX_WORK("BM_TablaJunquillos300_Desplaza", "movidas", "keys that moved the selection");

void BM_Lamas_Ficha(benchmark::State& state)
{
    Entorno e;
    e.paso->Accion = [](TForm& f) { pinta(&f); };
    busca(e.data.Lamas, Demo::kLamas);
    for (auto _ : state)
        Fichero_Lamas_Edit::Abrir(General::rem_Show);
    state.counters["formas"] = double(e.paso->Formas) / double(state.iterations());
}

BENCHMARK(BM_Lamas_Ficha)->Unit(benchmark::kMillisecond)->Iterations(50);
TALVEX_GOAL_MS("BM_Lamas_Ficha", "<", 30, "slat set form");
TALVEX_WORK("BM_Lamas_Ficha", "formas", "forms shown a run");

void BM_Fraileros_Ficha(benchmark::State& state)
{
    Entorno e;
    e.paso->Accion = [](TForm& f) { pinta(&f); };
    busca(e.data.Frailero, Demo::kFrailero);
    for (auto _ : state)
        Fichero_Fraileros_Edit::Abrir(General::rem_Show);
    state.counters["formas"] = double(e.paso->Formas) / double(state.iterations());
}

BENCHMARK(BM_Fraileros_Ficha)->Unit(benchmark::kMillisecond)->Iterations(50);
TALVEX_GOAL_MS("BM_Fraileros_Ficha", "<", 30, "inner-shutter form");
TALVEX_WORK("BM_Fraileros_Ficha", "formas", "forms shown a run");

// The browse of 5,001 slat sets: Next, the row's picture loaded, grid and picture painted.
void BM_Lamas5000_CambioDeFila(benchmark::State& state)
{
    Entorno e;
    e.paso->Accion = [&](TForm& f) {
        auto* g = f.findChild<TMyDbGrid*>(QStringLiteral("Grid"));
        QWidget* imagen = f.findChild<QWidget*>(QStringLiteral("Imagen"));
        g->RunButton(mdgb_First);
        pinta(&f);
        int movidas = 0;
        for (auto _ : state) {
            const int antes = g->DataSet()->RecNo();
            g->RunButton(g->DataSet()->Eof() || g->DataSet()->RecNo() >= kLamas ? mdgb_First : mdgb_Next);
            pinta(g->viewport());
            pinta(imagen);
            movidas += g->DataSet()->RecNo() != antes;
        }
        state.counters["registros"] = g->DataSet()->RecordCount();
        state.counters["movidas"] = movidas;
    };
    Fichero_Lamas::Abrir(General::tem_Edit);
}
BENCHMARK(BM_Lamas5000_CambioDeFila)->Unit(benchmark::kMillisecond)->Iterations(500);
TALVEX_GOAL_MS("BM_Lamas5000_CambioDeFila", "<", 10, "row change with its picture");
TALVEX_WORK("BM_Lamas5000_CambioDeFila", "registros", "slat sets browsed");
TALVEX_WORK("BM_Lamas5000_CambioDeFila", "movidas", "moves that reached another row");

// The profile form on PR60-M: opened, painted, closed (the views loaded and let go).
void BM_Perfil_Ficha(benchmark::State& state)
{
    Entorno e;
    e.paso->Accion = [](TForm& f) { pinta(&f); };
    busca(e.data.Perfiles, Demo::kMarcoPR);
    for (auto _ : state)
        Fichero_Perfiles_Edit::Abrir(General::rem_Show);
    state.counters["formas"] = double(e.paso->Formas) / double(state.iterations());
}

BENCHMARK(BM_Perfil_Ficha)->Unit(benchmark::kMillisecond)->Iterations(30);
TALVEX_GOAL_MS("BM_Perfil_Ficha", "<", 150, "profile form");
TALVEX_WORK("BM_Perfil_Ficha", "formas", "forms shown a run");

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
    for (auto _ : state)
        Fichero_Perfiles_Edit::Abrir(General::rem_Show);
    state.counters["accesorios"] = accesorios;
    state.counters["perfiles"] = perfiles;
}
BENCHMARK(BM_Perfil_FichaGrande)->Unit(benchmark::kMillisecond)->Iterations(20);
TALVEX_GOAL_MS("BM_Perfil_FichaGrande", "<", 200, "profile form with 260 lines");
TALVEX_WORK("BM_Perfil_FichaGrande", "accesorios", "accessory lines of the profile");
TALVEX_WORK("BM_Perfil_FichaGrande", "perfiles", "related profile lines");

// The browse of 10,000 profiles: from the entry call to the first page painted.
void BM_Perfiles10000_PrimeraPagina(benchmark::State& state)
{
    Entorno e;
    int filas = 0;
    e.paso->Accion = [&](TForm& f) {
        auto* g = f.findChild<TMyDbGrid*>(QStringLiteral("Grid"));
        pinta(g->viewport());
        filas = g->model()->rowCount();
    };
    for (auto _ : state)
        Fichero_Perfiles::Abrir(General::tem_Edit);
    state.counters["filas"] = filas;
}
BENCHMARK(BM_Perfiles10000_PrimeraPagina)->Unit(benchmark::kMillisecond)->Iterations(20);
TALVEX_GOAL_MS("BM_Perfiles10000_PrimeraPagina", "<", 100, "browse to its first painted page");
TALVEX_WORK("BM_Perfiles10000_PrimeraPagina", "filas", "rows of the first page");

// A row change in it, the row's picture loaded, grid and picture painted.
void BM_Perfiles10000_CambioDeFila(benchmark::State& state)
{
    Entorno e;
    e.paso->Accion = [&](TForm& f) {
        auto* g = f.findChild<TMyDbGrid*>(QStringLiteral("Grid"));
        QWidget* imagen = f.findChild<QWidget*>(QStringLiteral("Imagen"));
        g->RunButton(mdgb_First);
        pinta(&f);
        int movidas = 0;
        for (auto _ : state) {
            const int antes = g->DataSet()->RecNo();
            g->RunButton(g->DataSet()->Eof() ? mdgb_First : mdgb_Next);
            pinta(g->viewport());
            pinta(imagen);
            movidas += g->DataSet()->RecNo() != antes;
        }
        state.counters["registros"] = g->DataSet()->RecordCount();
        state.counters["movidas"] = movidas;
    };
    Fichero_Perfiles::Abrir(General::tem_Edit);
}
BENCHMARK(BM_Perfiles10000_CambioDeFila)->Unit(benchmark::kMillisecond)->Iterations(500);
TALVEX_GOAL_MS("BM_Perfiles10000_CambioDeFila", "<", 10, "row change with its picture");
TALVEX_WORK("BM_Perfiles10000_CambioDeFila", "registros", "profiles browsed");
TALVEX_WORK("BM_Perfiles10000_CambioDeFila", "movidas", "moves that reached another row");

// A block of 1,000 accessory lines written and put on the clipboard.
void BM_Portapapeles_Accesorios1000(benchmark::State& state)
{
    TDatos_Perfil_Accesorios v;
    v.SetPerfil(QStringLiteral("P"));
    for (int i = 0; i < 1000; ++i)
        v.UpdateItem(Demo::ReglaAccesorio(QStringLiteral("P"), Datos::TDatosPerfil_Utilizacion(1 + i % 9),
                                          Datos::dpatBisagraBatienteNormal, QStringLiteral("ACC%1").arg(i), 2, 0));
    qint64 bytes = 0;
    for (auto _ : state) {
        TFileBinary b;
        b.SetCharFormat(fcf_UTF8);
        Fichero_Perfiles_Edit_Clipboard::Escribe_Accesorios(b, v);
        Fichero_Perfiles_Edit_Clipboard::Clipboard_PonerFileBinary(Fichero_Perfiles_Edit_Clipboard::kMimeAccesorios, b);
        bytes = b.Size();
    }
    state.counters["lineas"] = v.ItemsCount();
    state.counters["bytes"] = double(bytes);
}
BENCHMARK(BM_Portapapeles_Accesorios1000)->Unit(benchmark::kMillisecond)->Iterations(200);
TALVEX_GOAL_MS("BM_Portapapeles_Accesorios1000", "<", 5, "clipboard block of 1,000 lines");
TALVEX_WORK("BM_Portapapeles_Accesorios1000", "bytes", "bytes put on the clipboard");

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
                if (p && p->Caso == Datos::dptcAcoplaPerfil && (p->X == -5 || p->X == 50))
                    puntos << i;
            }
        };
        recorre({});
        if (puntos.size() != 2) {
            state.SkipWithError("the frame's two points against profiles are not there");
            return;
        }
        pinta(&f);
        int n = 0;
        for (auto _ : state) {
            arbol->setCurrentIndex(puntos[n++ % 2]);
            pinta(dibujo);
        }
        dibujos = dibujo->DwgsSurface()->DwgsCount();
    };
    Fichero_Perfiles_Edit::RecuerdoPuntos() = {};
    busca(e.data.Perfiles, Demo::kMarcoPR);
    Fichero_Perfiles_Edit::Abrir(General::rem_Show);
    state.counters["dibujos"] = dibujos;
}
BENCHMARK(BM_Puntos_Encuentro2000)->Unit(benchmark::kMillisecond)->Iterations(100);
TALVEX_GOAL_MS("BM_Puntos_Encuentro2000", "<", 50, "point against profiles, repainted");
TALVEX_WORK("BM_Puntos_Encuentro2000", "dibujos", "drawings in the view");

// The frame's section dialog (2,000 lines): opened, drawn, closed.
void BM_Dibujo_Ficha(benchmark::State& state)
{
    Entorno e;
    int dibujos = 0;
    e.paso->Accion = [&](TForm& f) {
        pinta(&f);
        dibujos = f.findChild<DwgDraw::TDwgsControl*>(QStringLiteral("Dibujo"))->DwgsSurface()->DwgsCount();
    };
    busca(e.data.Perfiles, Demo::kMarcoPR);
    for (auto _ : state)
        Fichero_Perfiles_Edit_EditDibujo::Abrir(QString(), nullptr);
    state.counters["dibujos"] = dibujos;
}
BENCHMARK(BM_Dibujo_Ficha)->Unit(benchmark::kMillisecond)->Iterations(30);
TALVEX_GOAL_MS("BM_Dibujo_Ficha", "<", 200, "section dialog, 2,000 lines");
TALVEX_WORK("BM_Dibujo_Ficha", "dibujos", "drawings in the dialog");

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
    e.paso->Accion = [](TForm& f) { pinta(&f); };
    for (auto _ : state) {
        TDatos_Perfil_Puntos_Item q = p;
        Fichero_Perfiles_Edit_EditPunto::Abrir(&v, General::rem_Show, q);
    }
    state.counters["formas"] = double(e.paso->Formas) / double(state.iterations());
}

BENCHMARK(BM_Punto_Ficha)->Unit(benchmark::kMillisecond)->Iterations(50);
TALVEX_GOAL_MS("BM_Punto_Ficha", "<", 50, "point dialog");
TALVEX_WORK("BM_Punto_Ficha", "formas", "forms shown a run");

} // namespace

TALVEX_BENCHMARK_QT_MAIN()
