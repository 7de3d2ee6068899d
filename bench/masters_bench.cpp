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

#include <cmath>
#include <functional>

namespace {

using namespace talvex;

constexpr int kCajones = 100000;
constexpr int kCabeceras = 100000;

QString codigoCajon(int n) { return QStringLiteral("CAJ%1").arg(n, 6, 10, QLatin1Char('0')); }

// One header in 1,000 (i a multiple of 1,000) on a term of its own, R30 to
// R89 in turn; the others on "CON".
QString formaPagoDe(int i) { return i % 1000 == 0 ? QStringLiteral("R%1").arg(30 + (i / 1000) % 60) : QString(); }
constexpr int kCabecerasConR = kCabeceras / 1000;

// The headers written on term `forma`, by the rule above.
int cabecerasConForma(const QString& forma)
{
    int n = 0;
    for (int i = 1; i <= kCabeceras; ++i) {
        const QString f = formaPagoDe(i);
        n += (f.isEmpty() ? QStringLiteral("CON") : f) == forma;
    }
    return n;
}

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
        bench::EscribeCabecerasPresupuesto(d, kCabeceras, formaPagoDe);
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
// The page is read back from the view: the rows it paints, each with the
// code of its place in code order (the boxes were written in that order).
void BM_Cajones_PrimeraPagina(benchmark::State& state)
{
    Entorno e;
    bench::TFilasVistas vistas;
    e.paso->Accion = [&](TForm& f) {
        auto* g = f.findChild<TMyDbGrid*>(QStringLiteral("Grid"));
        pinta(g->viewport());
        vistas = bench::FilasVistas(g, QStringLiteral("CODIGO"), kCajones, codigoCajon);
    };
    // Each pass's page, the fewest rows of the passes.
    talvex::bench::EachPass filas, codigos;
    for (auto _ : state) {
        vistas = {};
        Fichero_Cajones::Abrir(General::tem_Edit);
        filas.did(vistas.Vistas);
        codigos.did(vistas.Bien);
    }
    filas.set(state, "filas");
    state.counters["filas_caben"] = vistas.Caben;
    codigos.set(state, "codigos");
}
BENCHMARK(BM_Cajones_PrimeraPagina)->Unit(benchmark::kMillisecond)->Iterations(20)->MeasureProcessCPUTime();
TALVEX_GOAL_MS("BM_Cajones_PrimeraPagina", "<", 100, "browse to its first painted page");
TALVEX_WORK_EXPECTED("BM_Cajones_PrimeraPagina", "filas", "==", "filas_caben", "rows painted, those the view holds (the fewest of the passes)");
TALVEX_WORK_EXPECTED("BM_Cajones_PrimeraPagina", "codigos", "==", "filas_caben",
                     "rows showing the first codes in order, all of the page (the fewest of the passes)");
// The browse's grid on a 1366 x 768 screen holds at least 10 rows.
TALVEX_WORK_AT_LEAST("BM_Cajones_PrimeraPagina", "filas", 10, "rows painted");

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
        // Each End from the first record (put back outside the timing)
        // reaches the last one, the fewest of the passes.
        talvex::bench::EachPass alFinal;
        for (auto _ : s) {
            s.PauseTiming();
            g->RunButton(mdgb_First);
            pinta(g->viewport());
            s.ResumeTiming();
            g->RunButton(mdgb_Last);
            pinta(g->viewport());
            alFinal.did(g->DataSet()->RecNo() == kCajones);
        }
        alFinal.set(s, "al_final");
        // The last page read back from the view: its rows the last codes, in order.
        const int vistas = bench::FilasVistas(g, QStringLiteral("CODIGO"), kCajones, codigoCajon).Vistas;
        const bench::TFilasVistas fin = bench::FilasVistas(
            g, QStringLiteral("CODIGO"), kCajones, [&](int r) { return codigoCajon(kCajones - vistas + r); });
        s.counters["ultimo"] = g->DataSet()->RecNo();
        s.counters["filas"] = fin.Vistas;
        s.counters["codigos"] = fin.Bien;
    });
}
BENCHMARK(BM_Cajones_Fin)->Unit(benchmark::kMillisecond)->Iterations(50)->MeasureProcessCPUTime();
TALVEX_GOAL_MS("BM_Cajones_Fin", "<", 50, "End");
// The boxes were appended in code order: the last code is the last record.
TALVEX_WORK_IS("BM_Cajones_Fin", "ultimo", kCajones, "record reached by End, the last box's");
TALVEX_WORK_IS("BM_Cajones_Fin", "al_final", 1, "every End reached the last record");
TALVEX_WORK_EXPECTED("BM_Cajones_Fin", "codigos", "==", "filas", "rows showing the last codes in order, all of the page");
TALVEX_WORK_AT_LEAST("BM_Cajones_Fin", "filas", 10, "rows painted on the last page");

// The code "CAJ0" and digit d lead to box CAJ0d0000, record 10,000 d + 1,
// and its row into view.
void BM_Cajones_TeclaDeBusqueda(benchmark::State& state)
{
    enElBrowse(state, [](TMyDbGrid* g, benchmark::State& s) {
        int n = 0, encontrados = 0;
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
            s.PauseTiming();
            const int d = tecla.toInt();
            encontrados += g->DataSet()->RecNo() == 10000 * d + 1
                           && g->DataSet()->FieldByName(QStringLiteral("CODIGO"))->AsString().trimmed()
                                  == codigoCajon(10000 * d)
                           && bench::FilaActualVista(g);
            s.ResumeTiming();
        }
        s.counters["encontrados"] = encontrados;
    });
}
BENCHMARK(BM_Cajones_TeclaDeBusqueda)->Unit(benchmark::kMillisecond)->Iterations(10)->MeasureProcessCPUTime();
TALVEX_GOAL_MS("BM_Cajones_TeclaDeBusqueda", "<", 20, "a search keystroke");
TALVEX_WORK_IS("BM_Cajones_TeclaDeBusqueda", "encontrados", 10, "keystrokes that reached the first box of the code typed, its row in view, all 10");

// The record form of one box: opened, painted, closed.
void BM_Cajones_Ficha(benchmark::State& state)
{
    Entorno e;
    int mostradas = 0;
    e.paso->Accion = [&](TForm& f) {
        pinta(&f);
        mostradas += bench::MuestraTexto(f, codigoCajon(54321));
    };
    GeneralApollo::Apollo_Busca(&e.data.Cajones, QStringLiteral("COD"), codigoCajon(54321));
    for (auto _ : state)
        Fichero_Cajones_Edit::Abrir(General::rem_Show);
    state.counters["mostradas"] = mostradas;
}
BENCHMARK(BM_Cajones_Ficha)->Unit(benchmark::kMillisecond)->Iterations(50)->MeasureProcessCPUTime();
TALVEX_GOAL_MS("BM_Cajones_Ficha", "<", 50, "record form opened, painted, closed");
TALVEX_WORK_IS("BM_Cajones_Ficha", "mostradas", 50, "forms showing the box's code, one a run");

// The uses of a customer's code over 100,000 quote headers, by tag.
void BM_DondeSeUsa_ClienteEnCabeceras(benchmark::State& state)
{
    Entorno e;
    const TMaestro& clientes = Maestro_Basico(Global::fm_Clientes);
    int n = 0, usos = 0;
    for (auto _ : state) {
        const QString cliente = QStringLiteral("%1").arg(1 + (n * 37) % 5000, 9, 10, QLatin1Char('0'));
        ++n;
        const TMaestro_Usos u = Maestro_BuscaUsos(clientes, cliente);
        usos += u.CuentaDocumentos.value(0);
    }
    // The customers of every pass, not a count the timed search kept.
    int esperados = 0;
    for (int i = 0; i < int(state.iterations()); ++i)
        esperados += bench::CabecerasDeCliente(kCabeceras, 1 + (i * 37) % 5000);
    state.counters["usos"] = usos;
    state.counters["usos_escritos"] = esperados;
}
BENCHMARK(BM_DondeSeUsa_ClienteEnCabeceras)->Unit(benchmark::kMillisecond)->Iterations(200)->MeasureProcessCPUTime();
TALVEX_GOAL_MS("BM_DondeSeUsa_ClienteEnCabeceras", "<", 20, "uses of a customer over 100,000 headers");
TALVEX_WORK_EXPECTED("BM_DondeSeUsa_ClienteEnCabeceras", "usos", "==", "usos_escritos",
                     "quote headers found holding the customers, those written for them");

// A payment term one or two headers hold, found by reading every header
// through (no tag): each pass asks another of the terms R30 to R89, and
// what it found is set beside the headers written on it.
void BM_DondeSeUsa_FormaDePagoSinTag(benchmark::State& state)
{
    Entorno e;
    const TMaestro& formas = Maestro_Basico(Global::fm_FormasPago);
    qsizetype usos = 0;
    int n = 0, escritas = 0;
    for (auto _ : state) {
        const QString forma = QStringLiteral("R%1").arg(30 + n++ % 60);
        usos += Maestro_BuscaUsos(formas, forma).CuentaDocumentos.value(0);
        state.PauseTiming();
        escritas += cabecerasConForma(forma);
        state.ResumeTiming();
    }
    state.counters["usos"] = double(usos);
    state.counters["usos_escritos"] = escritas;
    // The same walk for the term the other headers hold: it reads them all.
    state.counters["cabeceras"] = Maestro_BuscaUsos(formas, QStringLiteral("CON")).CuentaDocumentos.value(0);
}
BENCHMARK(BM_DondeSeUsa_FormaDePagoSinTag)->Unit(benchmark::kMillisecond)->Iterations(5)->MeasureProcessCPUTime();
TALVEX_WORK_IS("BM_DondeSeUsa_FormaDePagoSinTag", "cabeceras", kCabeceras - kCabecerasConR,
               "headers the walk finds holding \"CON\", all of those written on it");
TALVEX_WORK_EXPECTED("BM_DondeSeUsa_FormaDePagoSinTag", "usos", "==", "usos_escritos",
                     "headers found holding the terms sought, those written on them");
TALVEX_WORK("BM_DondeSeUsa_FormaDePagoSinTag", "usos", "headers found, never none");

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
    int filas = 0, acabados = 0;
    e.paso->Accion = [&](TForm& f) {
        pinta(&f);
        auto* g = f.findChild<TMyDbGrid*>(QStringLiteral("Grid"));
        filas = g->model()->rowCount();
        acabados = bench::FilasConTexto(g, QStringLiteral("ACABADO"),
                                        [](int r) { return QStringLiteral("A%1").arg(r, 2, 10, QLatin1Char('0')); });
    };
    talvex::bench::EachPass filasCada, acabadosCada;
    for (auto _ : state) {
        state.PauseTiming();
        filas = acabados = 0;
        GeneralApollo::Apollo_Busca(&e.data.Paneles, QStringLiteral("COD"), General::Str_PadRight(kPanel, 13));
        state.ResumeTiming();
        Fichero_Paneles_Edit::Abrir(General::rem_Edit);
        filasCada.did(filas);
        acabadosCada.did(acabados);
    }
    filasCada.set(state, "filas");
    acabadosCada.set(state, "acabados");
}
BENCHMARK(BM_Panel50Filas_Ficha)->Unit(benchmark::kMillisecond)->Iterations(30)->MeasureProcessCPUTime();
TALVEX_GOAL_MS("BM_Panel50Filas_Ficha", "<", 50, "panel of 50 rows: record form");
TALVEX_WORK_IS("BM_Panel50Filas_Ficha", "filas", kFilasPanel,
               "finish rows in the form's grid, those written (the fewest of the passes)");
TALVEX_WORK_IS("BM_Panel50Filas_Ficha", "acabados", kFilasPanel,
               "rows showing their finish A00 to A49 in order (the fewest of the passes)");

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
    // The copy's rows' costs in thousandths, each pass's: the original's.
    talvex::bench::EachPass costes;
    for (auto _ : state) {
        Maestro_Copiar(paneles, kPanel, copia);
        state.PauseTiming();
        db::TApolloTable* gemela = e.data.Paneles2.TablaAux();
        gemela->Refresh();
        int n = 0;
        long long coste = 0;
        for (bool hay = GeneralApollo::Apollo_Busca(gemela, QStringLiteral("COD"), Maestro_ClaveFilas(copia));
             hay && !GeneralApollo::Apollo_ClaveEofODistinta(gemela, Maestro_ClaveFilas(copia)); gemela->Next()) {
            ++n;
            coste += std::llround(gemela->FieldByName(QStringLiteral("COSTEM2"))->AsFloat() * 1000);
        }
        costes.did(double(coste));
        filas = filas < 0 ? n : std::min(filas, n);
        Maestro_BorraNuevo(paneles);
        paneles.TablaGemela()->Refresh();
        quitadas += !GeneralApollo::Apollo_Existe(paneles.TablaGemela(), QStringLiteral("COD"), paneles.Clave(copia));
        state.ResumeTiming();
    }
    state.counters["filas"] = filas;
    state.counters["copias_quitadas"] = quitadas;
    costes.set(state, "coste_milesimas");
}
BENCHMARK(BM_Panel50Filas_Copia)->Unit(benchmark::kMillisecond)->Iterations(30)->MeasureProcessCPUTime();
TALVEX_GOAL_MS("BM_Panel50Filas_Copia", "<", 50, "panel of 50 rows copied");
TALVEX_WORK_IS("BM_Panel50Filas_Copia", "filas", kFilasPanel, "finish rows of the copy, the fewest of the runs");
// panelConFilas: row n costs 20 + n, n from 0 to 49: 50 x 20 + 1,225, in thousandths.
TALVEX_WORK_IS("BM_Panel50Filas_Copia", "coste_milesimas", (kFilasPanel * 20 + 1225) * 1000,
               "sum of the copy's row costs in thousandths, the original's (the least of the passes)");
TALVEX_WORK_IS("BM_Panel50Filas_Copia", "copias_quitadas", 30, "copies removed again after the timing, one a run");

constexpr int kPerfilesGenerados = 1500;

// The profiles of a use over 1,500 generated profiles (40 series): the list
// with the series marked, and the list of that series alone (F3).
void consultaPerfiles(benchmark::State& state, bool filtrado)
{
    Entorno e;
    namespace DP = talvex::Datos_Perfil;
    DP::Crea();
    DP::DatosPerfilesBasicos->Clear();
    DP::DatosPerfilesUtilizaciones->Clear();
    catalogotest::Genera(kPerfilesGenerados);
    int primera = -1;
    std::vector<TFichero_PerfilesDeUtilizacion_Dato> r;
    talvex::bench::EachPass listadas;
    for (auto _ : state) {
        r = ConsultasUtilizaciones::PerfilesDeUtilizacion(Datos::TDatosPerfil_Utilizacion(3), {}, {},
                                                          QStringLiteral("S7"), filtrado, &primera);
        listadas.did(double(r.size()));
    }
    listadas.set(state, "filas_cada_pasada");
    // What the generator made: every profile n has use 3 once, is in series
    // S(n % 40) and is available when n % 3 == 0; the rows in profile order.
    std::vector<QString> esperados;
    int serie = 0;
    for (int n = 0; n < kPerfilesGenerados; ++n) {
        if (n % 3 != 0 || (filtrado && n % 40 != 7))
            continue;
        esperados.push_back(catalogotest::CodigoPerfil(n));
        serie += n % 40 == 7;
    }
    int bien = 0, marcadas = 0;
    for (std::size_t i = 0; i < r.size(); ++i) {
        bien += i < esperados.size() && r[i].Perfil == esperados[i];
        marcadas += r[i].MismaSerie;
    }
    state.counters["filas"] = double(r.size());
    state.counters["filas_esperadas"] = double(esperados.size());
    state.counters["perfiles_en_orden"] = bien;
    state.counters["misma_serie"] = marcadas;
    state.counters["misma_serie_esperadas"] = serie;
    DP::Libera();
}
void BM_PerfilesDeUtilizacion_Lista(benchmark::State& state) { consultaPerfiles(state, false); }
void BM_PerfilesDeUtilizacion_F3(benchmark::State& state) { consultaPerfiles(state, true); }
BENCHMARK(BM_PerfilesDeUtilizacion_Lista)->Unit(benchmark::kMillisecond)->Iterations(50)->MeasureProcessCPUTime();
TALVEX_GOAL_MS("BM_PerfilesDeUtilizacion_Lista", "<", 20, "profiles of a use listed");
// 500 of the 1,500 are available; 12 of those (n = 87 + 120 k) in S7.
TALVEX_WORK_IS("BM_PerfilesDeUtilizacion_Lista", "filas", 500, "profiles listed, the available ones generated");
TALVEX_WORK_IS("BM_PerfilesDeUtilizacion_Lista", "filas_cada_pasada", 500, "profiles each pass listed, the fewest");
TALVEX_WORK_EXPECTED("BM_PerfilesDeUtilizacion_Lista", "perfiles_en_orden", "==", "filas_esperadas",
                     "rows holding the profile generated for their place");
TALVEX_WORK_EXPECTED("BM_PerfilesDeUtilizacion_Lista", "misma_serie", "==", "misma_serie_esperadas",
                     "rows marked of the series, those generated in it");
BENCHMARK(BM_PerfilesDeUtilizacion_F3)->Unit(benchmark::kMillisecond)->Iterations(50)->MeasureProcessCPUTime();
TALVEX_GOAL_MS("BM_PerfilesDeUtilizacion_F3", "<", 20, "profiles of a use, one series");
TALVEX_WORK_IS("BM_PerfilesDeUtilizacion_F3", "filas", 12, "profiles listed, the available ones generated in S7");
TALVEX_WORK_IS("BM_PerfilesDeUtilizacion_F3", "filas_cada_pasada", 12, "profiles each pass listed, the fewest");
TALVEX_WORK_EXPECTED("BM_PerfilesDeUtilizacion_F3", "perfiles_en_orden", "==", "filas_esperadas",
                     "rows holding the profile generated for their place");
TALVEX_WORK_EXPECTED("BM_PerfilesDeUtilizacion_F3", "misma_serie", "==", "misma_serie_esperadas",
                     "rows marked of the series, all of them");

} // namespace

TALVEX_BENCHMARK_QT_MAIN()
