// The catalogue listings on large tables, each from its builder to the PDF
// file in Listados: 10,000 profiles "Normal" (goal < 2 s), the points of
// 2,000 profiles, ten each, from the profile model (goal < 3 s), and 1,000
// accessories as picture cards six across, ten different pictures (goal
// < 3 s).
//
// The work is read back from each PDF (LecturaListadoBench.h): the profiles
// and accessories printed, all of those the setup wrote, on at least the
// pages the layout needs for them.
#include "BenchGoals.h"
#include "catalogue/perfiles/Datos_Perfil.h"
#include "foundation/enums/Enums_Accessories.h"
#include "foundation/idioma/Global_Idioma.h"
#include "listings/catalogo/Listado_Fichero_Accesorios.h"
#include "listings/catalogo/Listado_Fichero_Perfiles.h"
#include "platform/db/Field.h"
#include "report/PreparedPages.h"
#include "store/Data.h"

#include "LecturaListadoBench.h"
#include "MaestrosBench.h"

#include <QApplication>
#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <cmath>
#include <tuple>

namespace {

using namespace talvex;
using namespace talvex::Datos;

constexpr int kPerfiles = 10000;
constexpr int kPerfilesConPuntos = 2000;
constexpr int kPuntos = 10;
constexpr int kAccesorios = 1000;

QString perfil(int n) { return QStringLiteral("P%1").arg(n, 6, 10, QLatin1Char('0')); }

// The codes the setup writes, as printed.
const QRegularExpression kCodigoPerfil(QStringLiteral("\\b(P\\d{6})\\b"));
const QRegularExpression kCodigoAccesorio(QStringLiteral("\\b(A\\d{5})\\b"));

// A picture of an accessory: 160 x 120, a shape and its number.
QByteArray imagen(int n)
{
    QImage img(160, 120, QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    p.setPen(QPen(Qt::black, 3));
    p.drawEllipse(20 + n * 4, 10, 80, 80 - n * 3);
    p.drawText(10, 110, QString::number(n));
    p.end();
    QByteArray png;
    QBuffer b(&png);
    b.open(QIODevice::WriteOnly);
    img.save(&b, "PNG");
    return png;
}

QString carpetaGrande()
{
    static QTemporaryDir dir;
    static bool hecha = false;
    if (!hecha) {
        TData d(dir.path());
        bench::InicializaCarpeta(d);
        d.Perfiles.Abre();
        for (int n = 1; n <= kPerfiles; ++n) {
            d.Perfiles.Append();
            d.Perfiles.FieldByName(QStringLiteral("CODIGO"))->SetAsString(perfil(n));
            d.Perfiles.FieldByName(QStringLiteral("NOMBRE"))->SetAsString(QStringLiteral("Perfil de prueba número %1").arg(n));
            d.Perfiles.FieldByName(QStringLiteral("SERIE"))->SetAsString(QStringLiteral("S%1").arg(n % 40));
            d.Perfiles.FieldByName(QStringLiteral("ESTADO"))->SetAsInteger(1 + n % 4);
            d.Perfiles.Post();
        }
        d.Perfiles.Cierra();
        d.Accesori.Abre();
        std::vector<QByteArray> imagenes;
        for (int i = 0; i < 10; ++i)
            imagenes.push_back(imagen(i));
        for (int n = 1; n <= kAccesorios; ++n) {
            d.Accesori.Append();
            d.Accesori.FieldByName(QStringLiteral("CODIGO"))->SetAsString(QStringLiteral("A%1").arg(n, 5, 10, QLatin1Char('0')));
            d.Accesori.FieldByName(QStringLiteral("NOMBRE"))->SetAsString(QStringLiteral("Accesorio número %1").arg(n));
            d.Accesori.FieldByName(QStringLiteral("ESTADO"))->SetAsInteger(3);
            d.Accesori.FieldByName(QStringLiteral("IMG"))->SetAsBytes(imagenes[size_t(n % 10)]);
            d.Accesori.Post();
        }
        d.Accesori.Cierra();
        d.CierraTodas();
        hecha = true;
    }
    return dir.path();
}

// The points of the first 2,000 profiles, in key order: couplings with the
// frame, cuts and a mid point.
void llenaPuntos()
{
    Datos_Perfil::Crea();
    auto& items = Datos_Perfil::DatosPerfilesPuntos->Conjunto().Items;
    items.clear();
    const TDatosPerfilPunto_Caso casos[] = {dptcAcoplaPerfil, dptcCorteRecto90, dptcPuntoMedio};
    for (int n = 1; n <= kPerfilesConPuntos; ++n)
        for (const TDatosPerfilPunto_Caso caso : casos)
            for (int i = 0; i < (caso == dptcAcoplaPerfil ? kPuntos - 2 : 1); ++i) {
                TDatos_Perfil_Puntos_Item p;
                p.Perfil = perfil(n);
                p.Utilizacion = dpuPriCerco;
                p.Caso = caso;
                p.OtroUtilizacion = dpuPriHoja;
                p.SiCorte = dptscIndiferente;
                p.SiLado = dptslIndiferente;
                p.X = 10 + i * 5;
                p.Y = i;
                p.Recomendado = dptrOk;
                p.GirarOtro = dpgNinguno;
                p.OtrosSeries = {QStringLiteral("S%1").arg(i)};
                items.push_back(p);
            }
}

struct Entorno : bench::Entorno {
    Entorno() : bench::Entorno(carpetaGrande())
    {
        Global::CargarIdioma();
        llenaPuntos();
    }
    ~Entorno() { Datos_Perfil::Libera(); }
};

void BM_Listado_Perfiles_Normal_PDF(benchmark::State& state)
{
    Entorno e;
    int minimas = -1;
    // Each pass's records read and the pages of the PDF it wrote (Listados
    // emptied of PDF files before it, outside the timing), the fewest.
    bench::EachPass leidos, escritas;
    for (auto _ : state) {
        state.PauseTiming();
        bench::vaciaListados(QStringLiteral("pdf"));
        state.ResumeTiming();
        auto f = Form_Create<TListado_Fichero_Perfiles_Form>();
        f->FParametrosPerfiles.FR.Destino = GlobalFastReport::FR_Destino_FicheroPDF;
        if (!f->Listar())
            state.SkipWithError("el listado no se ha generado");
        minimas = bench::paginasMinimas(f->ReportNormal, kPerfiles);
        state.PauseTiming();
        leidos.did(f->FLeidos);
        escritas.did(bench::paginasPdf(bench::ultimoListado(QStringLiteral("pdf"))));
        state.ResumeTiming();
    }
    leidos.set(state, "perfiles");
    escritas.set(state, "paginas_escritas");
    if (minimas >= 0)
        bench::anotaLeido(state, bench::ultimoListado(QStringLiteral("pdf")), kCodigoPerfil, minimas);
}
BENCHMARK(BM_Listado_Perfiles_Normal_PDF)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->UseRealTime()
    ->MeasureProcessCPUTime();
TALVEX_GOAL_S("BM_Listado_Perfiles_Normal_PDF", "<", 2, "10,000 profiles to PDF");
TALVEX_WORK_IS("BM_Listado_Perfiles_Normal_PDF", "perfiles", kPerfiles, "profiles read, those written");
TALVEX_WORK_IS("BM_Listado_Perfiles_Normal_PDF", "documentos", kPerfiles, "profiles in the PDF's text, those written");
TALVEX_WORK_EXPECTED("BM_Listado_Perfiles_Normal_PDF", "paginas", ">=", "paginas_minimas",
                     "pages of the PDF, at least the layout's for them");
TALVEX_WORK_EXPECTED("BM_Listado_Perfiles_Normal_PDF", "paginas_escritas", ">=", "paginas_minimas",
                     "pages of the PDF each pass wrote, at least the layout's (the fewest of the passes)");

// The couplings a points listing prints, llenaPuntos's (coupling i of each
// profile given points, i < 8: X = 10 + 5 i, Y = i), and their X and Y
// added up in tenths.
constexpr double kAcoples = kPerfilesConPuntos * (kPuntos - 2);
constexpr double kAcoplesX = kPerfilesConPuntos * (8 * 10 + 5 * 28) * 10;
constexpr double kAcoplesY = kPerfilesConPuntos * 28 * 10;

// The couplings' positions printed in a points listing ("X , Y", a point
// for the decimals): how many, and their X and Y added up in tenths.
std::tuple<double, double, double> acoplesEn(benchmark::State& state, const QString& pdf)
{
    bool leido = false;
    const QString texto = bench::textoPdf(state, pdf, leido);
    static const QRegularExpression par(QStringLiteral("(-?\\d+(?:\\.\\d+)?) , (-?\\d+(?:\\.\\d+)?)"));
    double pares = 0, x = 0, y = 0;
    for (auto it = par.globalMatch(texto); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        ++pares;
        x += std::round(m.captured(1).toDouble() * 10);
        y += std::round(m.captured(2).toDouble() * 10);
    }
    return {pares, x, y};
}

void BM_Listado_Perfiles_Puntos_PDF(benchmark::State& state)
{
    Entorno e;
    int minimas = -1, pasadasConSusAcoples = 0;
    // Each pass's records read and the pages of the PDF it wrote (Listados
    // emptied of PDF files before it, outside the timing), the fewest.
    bench::EachPass leidos, escritas;
    for (auto _ : state) {
        state.PauseTiming();
        bench::vaciaListados(QStringLiteral("pdf"));
        state.ResumeTiming();
        auto f = Form_Create<TListado_Fichero_Perfiles_Form>();
        f->FParametrosPerfiles.FR.Destino = GlobalFastReport::FR_Destino_FicheroPDF;
        f->FParametrosPerfiles.Listado = lfpl_Puntos;
        if (!f->Listar())
            state.SkipWithError("el listado no se ha generado");
        minimas = bench::paginasMinimas(f->ReportPuntos, kPerfilesConPuntos);
        state.PauseTiming();
        leidos.did(f->FLeidos);
        escritas.did(bench::paginasPdf(bench::ultimoListado(QStringLiteral("pdf"))));
        // This pass's couplings as printed, not only the last pass's.
        const auto [p, px, py] = acoplesEn(state, bench::ultimoListado(QStringLiteral("pdf")));
        pasadasConSusAcoples += p == kAcoples && px == kAcoplesX && py == kAcoplesY;
        state.ResumeTiming();
    }
    state.counters["pasadas"] = double(state.iterations());
    state.counters["pasadas_con_sus_acoples"] = pasadasConSusAcoples;
    leidos.set(state, "perfiles");
    escritas.set(state, "paginas_escritas");
    if (minimas < 0)
        return;
    const QString pdf = bench::ultimoListado(QStringLiteral("pdf"));
    bench::anotaLeido(state, pdf, kCodigoPerfil, minimas);
    // The points printed under a heading for each case of each profile.
    QStringList casos;
    for (const TDatosPerfilPunto_Caso caso : {dptcAcoplaPerfil, dptcCorteRecto90, dptcPuntoMedio})
        casos << DatosPerfilPunto_Caso_Texto(caso, 0);
    state.counters["casos"] = bench::vecesEnPdf(state, pdf, casos);
    // The couplings' positions printed ("X , Y", a point for the decimals),
    // added up in tenths: llenaPuntos gives coupling i of each profile
    // (i < 8) X = 10 + 5 i and Y = i.
    const auto [pares, x, y] = acoplesEn(state, pdf);
    state.counters["acoples"] = pares;
    state.counters["acoples_x_decimas"] = x;
    state.counters["acoples_y_decimas"] = y;
}
BENCHMARK(BM_Listado_Perfiles_Puntos_PDF)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->UseRealTime()
    ->MeasureProcessCPUTime();
TALVEX_GOAL_S("BM_Listado_Perfiles_Puntos_PDF", "<", 3, "points of 2,000 profiles to PDF");
TALVEX_WORK_IS("BM_Listado_Perfiles_Puntos_PDF", "perfiles", kPerfiles, "profiles read, every one of the table");
// Each profile given points has them in three cases (couplings, a cut, a mid point).
TALVEX_WORK_IS("BM_Listado_Perfiles_Puntos_PDF", "casos", kPerfilesConPuntos * 3,
               "case headings in the PDF's text, the three of each profile given points");
TALVEX_WORK_IS("BM_Listado_Perfiles_Puntos_PDF", "documentos", kPerfilesConPuntos,
               "profiles with points in the PDF's text, those given points");
TALVEX_WORK_EXPECTED("BM_Listado_Perfiles_Puntos_PDF", "pasadas_con_sus_acoples", "==", "pasadas",
                     "passes whose PDF prints the couplings written, their count and X and Y, every pass");
TALVEX_WORK_IS("BM_Listado_Perfiles_Puntos_PDF", "acoples", kAcoples,
               "couplings' positions in the PDF's text, the 8 of each profile given points");
TALVEX_WORK_IS("BM_Listado_Perfiles_Puntos_PDF", "acoples_x_decimas", kAcoplesX,
               "the couplings' X printed, added up in tenths, those written (10 + 5 i, i < 8, a profile)");
TALVEX_WORK_IS("BM_Listado_Perfiles_Puntos_PDF", "acoples_y_decimas", kAcoplesY,
               "the couplings' Y printed, added up in tenths, those written (i, i < 8, a profile)");
TALVEX_WORK_EXPECTED("BM_Listado_Perfiles_Puntos_PDF", "paginas", ">=", "paginas_minimas",
                     "pages of the PDF, at least the layout's for them");
TALVEX_WORK_EXPECTED("BM_Listado_Perfiles_Puntos_PDF", "paginas_escritas", ">=", "paginas_minimas",
                     "pages of the PDF each pass wrote, at least the layout's (the fewest of the passes)");

void BM_Listado_Accesorios_Tarjetas_PDF(benchmark::State& state)
{
    Entorno e;
    int minimas = -1;
    // Each pass's records read and the pages of the PDF it wrote (Listados
    // emptied of PDF files before it, outside the timing), the fewest.
    bench::EachPass leidos, escritas;
    for (auto _ : state) {
        state.PauseTiming();
        bench::vaciaListados(QStringLiteral("pdf"));
        state.ResumeTiming();
        auto f = Form_Create<TListado_Fichero_Accesorios_Form>();
        f->FParametrosAccesorios.FR.Destino = GlobalFastReport::FR_Destino_FicheroPDF;
        f->FParametrosAccesorios.Listado = Listado_Fichero_Accesorios::laDatosGraficos;
        if (!f->Listar())
            state.SkipWithError("el listado no se ha generado");
        minimas = bench::paginasMinimas(f->ReportDatosGraficos, kAccesorios);
        state.PauseTiming();
        leidos.did(f->FLeidos);
        escritas.did(bench::paginasPdf(bench::ultimoListado(QStringLiteral("pdf"))));
        state.ResumeTiming();
    }
    leidos.set(state, "accesorios");
    escritas.set(state, "paginas_escritas");
    if (minimas >= 0)
        bench::anotaLeido(state, bench::ultimoListado(QStringLiteral("pdf")), kCodigoAccesorio, minimas);
}
BENCHMARK(BM_Listado_Accesorios_Tarjetas_PDF)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->UseRealTime()
    ->MeasureProcessCPUTime();
TALVEX_GOAL_S("BM_Listado_Accesorios_Tarjetas_PDF", "<", 3, "1,000 accessory cards to PDF");
TALVEX_WORK_IS("BM_Listado_Accesorios_Tarjetas_PDF", "accesorios", kAccesorios, "accessories read, those written");
TALVEX_WORK_IS("BM_Listado_Accesorios_Tarjetas_PDF", "documentos", kAccesorios,
               "accessories in the PDF's text, those written");
TALVEX_WORK_EXPECTED("BM_Listado_Accesorios_Tarjetas_PDF", "paginas", ">=", "paginas_minimas",
                     "pages of the PDF, at least the layout's for them");
TALVEX_WORK_EXPECTED("BM_Listado_Accesorios_Tarjetas_PDF", "paginas_escritas", ">=", "paginas_minimas",
                     "pages of the PDF each pass wrote, at least the layout's (the fewest of the passes)");

// The process's real peak over the run (VmHWM, what GNU time reports): the
// three catalogue listings to PDF, each of which is held to what a listing
// to PDF may take (< 150 MB, bench/listados_bench.cpp).
TALVEX_PROCESS_PEAK("BM_ListadosCatalogo_Proceso", 3, "<", 150, "the process's peak over the three listings, MB");

} // namespace

TALVEX_BENCHMARK_QT_MAIN()
