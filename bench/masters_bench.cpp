// The master-file pattern on large tables: 100,000 shutter boxes browsed
// (the form opened to its first painted page, End, one keystroke of the
// incremental search), the record form opened, and the uses of a customer's
// code sought over 100,000 quote headers (by the CLI tag) and of a payment
// term read through them (no tag).  A panel with 50 finish rows opened and
// copied; the profiles of a use listed over a generated catalogue of 1,500
// profiles, with and without the series filter.
#include "BenchGoals.h"
#include "../tests/catalogue/CatalogoGenerado.h"
#include "controls/grids/MyDbGrid.h"
#include "foundation/tablas/GeneralApollo.h"
#include "foundation/general/General_Text.h"
#include "foundation/general/General_Paths.h"
#include "masters_common/Fichero.h"
#include "masters_common/Fichero_Edit.h"
#include "masters_common/Maestro.h"
#include "masters_common/Maestro_Operaciones.h"
#include "masters_common/Maestro_Reglas.h"
#include "masters_common/Maestro_Usos.h"
#include "masters_profiles/Fichero_Cajones.h"
#include "masters_profiles/Fichero_Paneles.h"
#include "masters_profiles/Utilizaciones_Consultas.h"
#include "platform/db/Field.h"
#include "store/Data.h"
#include "store/Global_Permisos.h"
#include "store/PrimerInicio.h"

#include "MaestrosBench.h"

#include <QApplication>
#include <QKeyEvent>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <functional>

namespace {

using namespace talvex;

constexpr int kCajones = 100000;
constexpr int kCabeceras = 100000;

QString codigoCajon(int n) { return QStringLiteral("CAJ%1").arg(n, 6, 10, QLatin1Char('0')); }

QString carpetaGrande()
{
    static QTemporaryDir dir;
    static bool hecha = false;
    if (!hecha) {
        TData d(dir.path());
        bench::InicializaCarpeta(d);
        d.Cajones.Abre();
        for (int n = 0; n < kCajones; ++n) {
            d.Cajones.Append();
            d.Cajones.FieldByName(QStringLiteral("CODIGO"))->SetAsString(codigoCajon(n));
            d.Cajones.FieldByName(QStringLiteral("NOMBRE"))->SetAsString(QStringLiteral("Cajón de persiana %1").arg(n));
            d.Cajones.FieldByName(QStringLiteral("PROVEEDOR"))->SetAsString(QStringLiteral("000000002"));
            d.Cajones.FieldByName(QStringLiteral("ALTO"))->SetAsInteger(150 + n % 100);
            d.Cajones.FieldByName(QStringLiteral("USUARIO"))->SetAsString(QStringLiteral("SUPER"));
            d.Cajones.Post();
        }
        d.Cajones.Cierra();
        bench::EscribeCabecerasPresupuesto(d, kCabeceras);
        d.CierraTodas();
        hecha = true;
    }
    return dir.path();
}

struct Entorno : bench::Entorno {
    Entorno() : bench::Entorno(carpetaGrande()) {}
};

void pinta(QWidget* w)
{
    w->repaint();
    QApplication::processEvents();
}

// From the entry call to the first page painted and the form closed again.
void BM_Cajones_PrimeraPagina(benchmark::State& state)
{
    Entorno e;
    int filas = 0;
    e.paso->Accion = [&](TForm& f) {
        auto* g = f.findChild<TMyDbGrid*>(QStringLiteral("Grid"));
        pinta(g->viewport());
        filas = g->model()->rowCount();
    };
    for (auto _ : state)
        Fichero_Cajones::Abrir(General::tem_Edit);
    state.counters["filas"] = filas;
}
BENCHMARK(BM_Cajones_PrimeraPagina)->Unit(benchmark::kMillisecond)->Iterations(20);
TALVEX_GOAL_MS("BM_Cajones_PrimeraPagina", "<", 100, "browse to its first painted page");
TALVEX_WORK("BM_Cajones_PrimeraPagina", "filas", "rows of the first page");

// Steps inside one open browse: End (the last page painted) and one
// keystroke of the search (a code's next character, the page painted).
void enElBrowse(benchmark::State& state, const std::function<void(TMyDbGrid*, benchmark::State&)>& mide)
{
    Entorno e;
    e.paso->Accion = [&](TForm& f) { mide(f.findChild<TMyDbGrid*>(QStringLiteral("Grid")), state); };
    Fichero_Cajones::Abrir(General::tem_Edit);
}

void BM_Cajones_Fin(benchmark::State& state)
{
    enElBrowse(state, [](TMyDbGrid* g, benchmark::State& s) {
        for (auto _ : s) {
            s.PauseTiming();
            g->RunButton(mdgb_First);
            pinta(g->viewport());
            s.ResumeTiming();
            g->RunButton(mdgb_Last);
            pinta(g->viewport());
        }
        s.counters["ultimo"] = g->DataSet()->RecNo();
    });
}
BENCHMARK(BM_Cajones_Fin)->Unit(benchmark::kMillisecond)->Iterations(50);
TALVEX_GOAL_MS("BM_Cajones_Fin", "<", 50, "End");
TALVEX_WORK("BM_Cajones_Fin", "ultimo", "record reached by End");

void BM_Cajones_TeclaDeBusqueda(benchmark::State& state)
{
    enElBrowse(state, [](TMyDbGrid* g, benchmark::State& s) {
        int n = 0;
        for (auto _ : s) {
            s.PauseTiming();
            // "CAJ0" typed, then the measured key: a different fifth character each time.
            QKeyEvent esc(QEvent::KeyPress, Qt::Key_Home, Qt::NoModifier);
            QApplication::sendEvent(g, &esc);
            for (QChar c : QStringLiteral("CAJ0")) {
                QKeyEvent k(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
                QApplication::sendEvent(g, &k);
            }
            pinta(g->viewport());
            const QString tecla = QString::number(n++ % 10);
            s.ResumeTiming();
            QKeyEvent k(QEvent::KeyPress, 0, Qt::NoModifier, tecla);
            QApplication::sendEvent(g, &k);
            pinta(g->viewport());
        }
        s.counters["registro"] = g->DataSet()->RecNo();
    });
}
BENCHMARK(BM_Cajones_TeclaDeBusqueda)->Unit(benchmark::kMillisecond)->Iterations(10);
TALVEX_GOAL_MS("BM_Cajones_TeclaDeBusqueda", "<", 20, "a search keystroke");
TALVEX_WORK("BM_Cajones_TeclaDeBusqueda", "registro", "record the last search reached");

// The record form of one box: opened, painted, closed.
void BM_Cajones_Ficha(benchmark::State& state)
{
    Entorno e;
    e.paso->Accion = [](TForm& f) { pinta(&f); };
    GeneralApollo::Apollo_Busca(&e.data.Cajones, QStringLiteral("COD"), codigoCajon(54321));
    for (auto _ : state)
        Fichero_Cajones_Edit::Abrir(General::rem_Show);
    state.counters["formas"] = double(e.paso->Formas) / double(state.iterations());
}
BENCHMARK(BM_Cajones_Ficha)->Unit(benchmark::kMillisecond)->Iterations(50);
TALVEX_GOAL_MS("BM_Cajones_Ficha", "<", 50, "record form opened, painted, closed");
TALVEX_WORK("BM_Cajones_Ficha", "formas", "forms shown a run");

// The uses of a customer's code over 100,000 quote headers, by tag.
void BM_DondeSeUsa_ClienteEnCabeceras(benchmark::State& state)
{
    Entorno e;
    const TMaestro& clientes = Maestro_Basico(Global::fm_Clientes);
    int n = 0, usos = 0;
    for (auto _ : state) {
        const TMaestro_Usos u = Maestro_BuscaUsos(clientes, QStringLiteral("%1").arg(1 + (n++ * 37) % 5000, 9, 10, QLatin1Char('0')));
        usos += u.CuentaDocumentos.value(0);
    }
    state.counters["cabeceras"] = e.data.Presupue.RecordCount();
    state.counters["usos"] = usos;
}
BENCHMARK(BM_DondeSeUsa_ClienteEnCabeceras)->Unit(benchmark::kMillisecond)->Iterations(200);
TALVEX_GOAL_MS("BM_DondeSeUsa_ClienteEnCabeceras", "<", 20, "uses of a customer over 100,000 headers");
TALVEX_WORK("BM_DondeSeUsa_ClienteEnCabeceras", "usos", "quote headers found holding the customers");

// A payment term no header holds: every header read through (no tag).
void BM_DondeSeUsa_FormaDePagoSinTag(benchmark::State& state)
{
    Entorno e;
    const TMaestro& formas = Maestro_Basico(Global::fm_FormasPago);
    qsizetype usos = 0;
    for (auto _ : state)
        usos += Maestro_BuscaUsos(formas, QStringLiteral("R30")).Documentos.size();
    state.counters["usos"] = double(usos);
    state.counters["cabeceras"] = e.data.Presupue.RecordCount();
}
BENCHMARK(BM_DondeSeUsa_FormaDePagoSinTag)->Unit(benchmark::kMillisecond)->Iterations(5);
TALVEX_WORK("BM_DondeSeUsa_FormaDePagoSinTag", "cabeceras", "quote headers read through");
TALVEX_GOAL_COUNTER("BM_DondeSeUsa_FormaDePagoSinTag", "usos", "<=", 0, "documents found (none holds the term)");

// A panel with 50 finish rows, added once to the folder.
const QString kPanel = QStringLiteral("PANBENCH");
constexpr int kFilasPanel = 50;

void panelConFilas(TData& d)
{
    if (GeneralApollo::Apollo_Busca(&d.Paneles, QStringLiteral("COD"), General::Str_PadRight(kPanel, 13)))
        return;
    d.Paneles.Append();
    d.Paneles.FieldByName(QStringLiteral("CODIGO"))->SetAsString(kPanel);
    d.Paneles.FieldByName(QStringLiteral("NOMBRE"))->SetAsString(QStringLiteral("Panel de 50 acabados"));
    d.Paneles.FieldByName(QStringLiteral("PROVEEDOR"))->SetAsString(QStringLiteral("000000002"));
    d.Paneles.Post();
    for (int n = 0; n < kFilasPanel; ++n) {
        d.Paneles2.Append();
        d.Paneles2.FieldByName(QStringLiteral("CODIGO"))->SetAsString(kPanel);
        d.Paneles2.FieldByName(QStringLiteral("ACABADO"))->SetAsString(QStringLiteral("A%1").arg(n, 2, 10, QLatin1Char('0')));
        d.Paneles2.FieldByName(QStringLiteral("COSTEM2"))->SetAsFloat(20 + n);
        d.Paneles2.Post();
    }
}

// The record form of the panel: opened with its rows' grid bound and painted, closed.
void BM_Panel50Filas_Ficha(benchmark::State& state)
{
    Entorno e;
    panelConFilas(e.data);
    int filas = 0;
    e.paso->Accion = [&](TForm& f) {
        pinta(&f);
        filas = f.findChild<TMyDbGrid*>(QStringLiteral("Grid"))->model()->rowCount();
    };
    for (auto _ : state) {
        state.PauseTiming();
        GeneralApollo::Apollo_Busca(&e.data.Paneles, QStringLiteral("COD"), General::Str_PadRight(kPanel, 13));
        state.ResumeTiming();
        Fichero_Paneles_Edit::Abrir(General::rem_Edit);
    }
    state.counters["filas"] = filas;
}
BENCHMARK(BM_Panel50Filas_Ficha)->Unit(benchmark::kMillisecond)->Iterations(30);
TALVEX_GOAL_MS("BM_Panel50Filas_Ficha", "<", 50, "panel of 50 rows: record form");
TALVEX_WORK("BM_Panel50Filas_Ficha", "filas", "finish rows in the form's grid");

// The copy of the panel with its 50 rows, in one undo scope; the copy is
// removed again, with its rows, outside the timing, so that every pass
// copies into the same tables.
void BM_Panel50Filas_Copia(benchmark::State& state)
{
    Entorno e;
    panelConFilas(e.data);
    const TMaestro& paneles = Maestro_Basico(Global::fm_Paneles);
    const QString copia = QStringLiteral("PANCOPIA");
    int filas = -1, quitadas = 0;
    for (auto _ : state) {
        Maestro_Copiar(paneles, kPanel, copia);
        state.PauseTiming();
        db::TApolloTable* gemela = e.data.Paneles2.TablaAux();
        gemela->Refresh();
        int n = 0;
        for (bool hay = GeneralApollo::Apollo_Busca(gemela, QStringLiteral("COD"), Maestro_ClaveFilas(copia));
             hay && !GeneralApollo::Apollo_ClaveEofODistinta(gemela, Maestro_ClaveFilas(copia)); gemela->Next())
            ++n;
        filas = filas < 0 ? n : std::min(filas, n);
        Maestro_BorraNuevo(paneles);
        paneles.TablaGemela()->Refresh();
        quitadas += !GeneralApollo::Apollo_Existe(paneles.TablaGemela(), QStringLiteral("COD"), paneles.Clave(copia));
        state.ResumeTiming();
    }
    state.counters["filas"] = filas;
    state.counters["copias_quitadas"] = quitadas;
}
BENCHMARK(BM_Panel50Filas_Copia)->Unit(benchmark::kMillisecond)->Iterations(30);
TALVEX_GOAL_MS("BM_Panel50Filas_Copia", "<", 50, "panel of 50 rows copied");
TALVEX_WORK("BM_Panel50Filas_Copia", "filas", "finish rows of the copy, the fewest of the runs");
TALVEX_WORK("BM_Panel50Filas_Copia", "copias_quitadas", "copies removed again after the timing");

// The profiles of a use over 1,500 generated profiles (40 series): the list
// with the series marked, and the list of that series alone (F3).
void consultaPerfiles(benchmark::State& state, bool filtrado)
{
    Entorno e;
    namespace DP = talvex::Datos_Perfil;
    DP::Crea();
    DP::DatosPerfilesBasicos->Clear();
    DP::DatosPerfilesUtilizaciones->Clear();
    catalogotest::Genera(1500);
    int primera = -1;
    std::size_t filas = 0;
    for (auto _ : state) {
        const auto r = ConsultasUtilizaciones::PerfilesDeUtilizacion(Datos::TDatosPerfil_Utilizacion(3), {}, {},
                                                                     QStringLiteral("S7"), filtrado, &primera);
        filas = r.size();
    }
    state.counters["filas"] = double(filas);
    state.counters["perfiles"] = DP::DatosPerfilesBasicos->ItemsCount();
    DP::Libera();
}
void BM_PerfilesDeUtilizacion_Lista(benchmark::State& state) { consultaPerfiles(state, false); }
void BM_PerfilesDeUtilizacion_F3(benchmark::State& state) { consultaPerfiles(state, true); }
BENCHMARK(BM_PerfilesDeUtilizacion_Lista)->Unit(benchmark::kMillisecond)->Iterations(50);
TALVEX_GOAL_MS("BM_PerfilesDeUtilizacion_Lista", "<", 20, "profiles of a use listed");
TALVEX_WORK("BM_PerfilesDeUtilizacion_Lista", "filas", "profiles listed");
BENCHMARK(BM_PerfilesDeUtilizacion_F3)->Unit(benchmark::kMillisecond)->Iterations(50);
TALVEX_GOAL_MS("BM_PerfilesDeUtilizacion_F3", "<", 20, "profiles of a use, one series");
TALVEX_WORK("BM_PerfilesDeUtilizacion_F3", "filas", "profiles listed");

} // namespace

TALVEX_BENCHMARK_QT_MAIN()
