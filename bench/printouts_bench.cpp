// The customer offer's speed goals, on a 100-line quote of the demo folder
// (its catalogue structures at workshop sizes, one to three units,
// calculated) with the structures' vector pictures:
//   BM_OfertaNormalPdf     normal layout, datasets included, to PDF  < 1 s
//   BM_OfertaNormalVista   the same prepared and its first page drawn at
//                          the preview's fit-to-width zoom            < 300 ms
//   BM_OfertaColumnasPdf   by-columns layout to PDF                   < 0.5 s
//   BM_OfertaExtendidaPdf  extended layout (with component lists) to PDF < 1 s
//   BM_CincoOfertasPdf     the five layouts to PDF one after the other < 4 s
//   BM_DialogoImpresion    the print dialog opened on the quote and shown
//                          (printer list included), then cancelled     < 200 ms
//   BM_DespieceImagenesPdf the cut list with the pictures of profiles and
//                          accessories (every one has one) to PDF    < 1.5 s
//   BM_CostesElementoPdf   the costs by element to PDF                 < 1 s
//   BM_CostesReagrupaPdf   the costs by regrouping to PDF              < 0.5 s
//   BM_UsoInternoPdf       the internal-use sheet (a grid per line, about
//                          50 pages) to PDF                            < 2 s
//   BM_UsoInternoVista     the same prepared and its first page drawn  < 500 ms
//   BM_UsoInternoDatos     its datasets alone                          < 150 ms
//   BM_HojaCortesPdf       the cut sheet to PDF                        < 1.5 s
//   BM_HojaTallerComponentes300  the workshop sheet's components of a
//                          300-line quote (no datasets, no drawings)   < 200 ms
//   BM_HojaTallerPdf       the workshop sheet, a line per page, to PDF < 3 s
// The supplier order's, on a 300-line order written in code (each structure
// 40 profile pieces, 8 accessories and 2 panes, from 20 suppliers):
//   BM_PedidoListas        its material lists (datasets included)    < 200 ms
//   BM_PedidoVeintePdf     the valued order of every supplier to PDF,
//                          20 report runs                             < 5 s
// A PDF's pages are drawn on a thread of their own while the report is
// prepared (and Qt converts large pictures on its pool): the PDF rows' cpu
// counts every thread of the process.
#include "BenchGoals.h"
#include "LecturaListadoBench.h"
#include "PresupuestoDemo.h"
#include "proveedor/PedidoTestSupport.h"

#include "demo/Demo_Estructuras.h"
#include "documents/Datos_Optimizacion.h"
#include "store/Global_Carpetas.h"
#include "printouts/cutlist/DiarioPresupuestos_Impreso_Despiece.h"
#include "printouts/internal/DiarioPresupuestos_Impreso_CostesElemento.h"
#include "printouts/internal/DiarioPresupuestos_Impreso_CostesReagrupa.h"
#include "printouts/offers/DiarioPresupuestos_Impreso_OfertaClienteColu.h"
#include "printouts/offers/DiarioPresupuestos_Impreso_OfertaClienteCons.h"
#include "printouts/offers/DiarioPresupuestos_Impreso_OfertaClienteExte.h"
#include "printouts/offers/DiarioPresupuestos_Impreso_OfertaClienteNorm.h"
#include "printouts/offers/DiarioPresupuestos_Impreso_OfertaClienteResu.h"
#include "printouts/taller/DiarioPresupuestos_Impreso_HojaCortes.h"
#include "printouts/taller/DiarioPresupuestos_Impreso_HojaTaller.h"
#include "controls/runtime/FormRuntime.h"
#include "printouts/dialog/DiarioPresupuestos_Impreso_Dialogo.h"
#include "controls/inputs/MyCheckBox.h"
#include "printouts/usointerno/DiarioPresupuestos_Impreso_UsoInterno.h"
#include "report/PreparedPages.h"
#include "report/ReportExport.h"
#include "report/ReportRender.h"

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QFrame>
#include <QImage>
#include <QRegularExpression>
#include <QSet>

#include <benchmark/benchmark.h>

#include <cmath>
#include <random>

namespace {

using namespace printoutstest;

const QString kNumero = QStringLiteral("2026/00100");

struct Presupuesto100 : CarpetaPrograma {
    Presupuesto100()
    {
        Anyade(kNumero, 100);
        // A picture for every profile and accessory, for the cut list.
        QImage img(240, 120, QImage::Format_RGB32);
        img.fill(Qt::darkGray);
        QByteArray png;
        QBuffer b(&png);
        b.open(QIODevice::WriteOnly);
        img.save(&b, "PNG");
        for (auto [tabla, campo] : {std::pair{&D.Perfiles, "DIBBMP"}, std::pair{&D.Accesori, "IMG"}})
            for (tabla->First(); !tabla->Eof(); tabla->Next()) {
                tabla->Edit();
                tabla->FieldByName(QLatin1String(campo))->SetAsBytes(png);
                tabla->Post();
            }
    }

    // A quote of Lineas structure lines, calculated.
    void Anyade(const QString& Numero, int Lineas)
    {
        TDatos_DiarioCabecera c;
        CabeceraNueva(c, dd_Presupuestos, Numero, 0, Demo::kClienteParticular, QDate(2026, 3, 5));
        GuardaCabecera(c);
        std::mt19937 azar(2026);
        const std::vector<Demo::TEstructuraDemo>& tipos = Demo::EstructurasDemo();
        for (int n = 1; n <= Lineas; ++n) {
            const Demo::TEstructuraDemo& t = tipos[azar() % tipos.size()];
            TDatos_DiarioLinea l;
            LineaEstructura(l, c, n, t.Codigo, 1 + int(azar() % 3), QStringLiteral("HUECO %1").arg(n));
            l.Estructura().SetAnchoAltoSep(600 + 10 * int(azar() % 181), 800 + 10 * int(azar() % 141), 0);
            l.FAncho = int(l.Estructura().Ancho());
            l.FAlto = int(l.Estructura().Alto());
            GuardaLinea(l);
        }
        Calcula(dd_Presupuestos, Numero);
    }

    // The 300-line quote was added to this folder (a folder made again, after
    // the supplier order's took its place, has only the 100-line one).
    bool Con300 = false;
};

std::unique_ptr<Presupuesto100> gPresupuesto;

void soltarPedido();

Presupuesto100& presupuesto()
{
    soltarPedido();   // one program folder at a time
    if (!gPresupuesto)
        gPresupuesto = std::make_unique<Presupuesto100>();
    gPresupuesto->Selecciona(dd_Presupuestos, kNumero);
    return *gPresupuesto;
}

GlobalFastReport::TFR_Parametros aPdf()
{
    GlobalFastReport::TFR_Parametros fr;
    GlobalFastReport::FR_Parametros_Init(fr);
    fr.Destino = GlobalFastReport::FR_Destino_FicheroPDF;
    fr.Color = dic_Color;
    return fr;
}

// The folder Listados of the program folder in use.
QDir listados();

// The PDF files of earlier runs removed, so that what the next run writes
// can be counted.
void vaciaListados()
{
    for (const QFileInfo& f : listados().entryInfoList({QStringLiteral("*.pdf")}, QDir::Files))
        QFile::remove(f.filePath());
}

// The PDF files in Listados and their pages: what a run of a printout put
// out.
std::pair<int, int> pdfsEscritos()
{
    int ficheros = 0, paginas = 0;
    for (const QFileInfo& f : listados().entryInfoList({QStringLiteral("*.pdf")}, QDir::Files)) {
        ++ficheros;
        paginas += talvex::bench::paginasPdf(f.filePath());
    }
    return {ficheros, paginas};
}

// The files and pages each timed pass wrote (Listados is emptied before
// each), counted outside the timing: a pass that wrote nothing, or less,
// shows in the least of them.
struct Pasadas {
    talvex::bench::EachPass Ficheros, Paginas;
    void anota(benchmark::State& state)
    {
        state.PauseTiming();
        const auto [ficheros, paginas] = pdfsEscritos();
        Ficheros.did(ficheros);
        Paginas.did(paginas);
        state.ResumeTiming();
    }
};

// The lines' references as the quotes print them ("HUECO 17"); where a
// figure follows the reference with nothing between in the PDF's text, the
// line's number before it ("0017: HUECO 17"); alone at the start of a text
// line, the line's number ("0017").
const QRegularExpression kReferencia(QStringLiteral("HUECO (\\d+)"));
const QRegularExpression kLineaYReferencia(QStringLiteral("(\\d{4}): HUECO"));
const QRegularExpression kLinea(QStringLiteral("(?m)^(0\\d{3})\\b"));

// What the printout wrote: `paginas` and `ficheros`, the fewest any pass
// wrote (Pasadas), and `referencias`, the distinct matches of the pattern in
// each file the last pass left, read back by pdftotext apart from the code
// that wrote them, added up. A file that cannot be read back fails the
// benchmark; only a pdftotext not installed leaves it not measured.
void anotaPdfs(benchmark::State& state, const Pasadas& pasadas, const QRegularExpression& patron = kReferencia)
{
    int distintos = 0;
    for (const QFileInfo& f : listados().entryInfoList({QStringLiteral("*.pdf")}, QDir::Files)) {
        const talvex::bench::Leido l = talvex::bench::lee(f.filePath(), patron);
        if (!l.Error.isEmpty()) {
            talvex::bench::lecturaFallida(state, f.filePath(), l);
            return;
        }
        distintos += l.Distintos;
    }
    pasadas.Paginas.set(state, "paginas");
    pasadas.Ficheros.set(state, "ficheros");
    state.counters["referencias"] = distintos;
}

// The distinct references in the text of prepared pages.
int referenciasPreparadas(const report::TPreparedPages& paginas)
{
    QSet<QString> vistas;
    for (auto it = kReferencia.globalMatch(report::PagesAsText(paginas)); it.hasNext();)
        vistas.insert(it.next().captured(1));
    return int(vistas.size());
}

// The first page drawn as a 1366-pixel-wide preview shows it (the A4 page
// at about 1.6); the number of pages prepared.
int primeraPaginaVista(const report::TPreparedPages& paginas)
{
    report::TRenderer renderer;
    QImage imagen = renderer.RenderImage(paginas.Page(0), 96 * 1.6);
    benchmark::DoNotOptimize(imagen.bits());
    return paginas.Count();
}

// An amount as the printouts write it: cents, a "." every three whole
// digits and "," before the cents ("12.345,67").
QString importeImpreso(double Importe)
{
    const long long centimos = std::llround(std::fabs(Importe) * 100);
    QString entero = QString::number(centimos / 100);
    for (qsizetype p = entero.size() - 3; p > 0; p -= 3)
        entero.insert(p, u'.');
    return (Importe < 0 ? QStringLiteral("-") : QString()) + entero + u','
           + QStringLiteral("%1").arg(centimos % 100, 2, 10, QLatin1Char('0'));
}

// The times the PDFs the last pass left print the quote's total with taxes,
// as the quote's record holds it (the offer's foot prints it, "€" after).
int totalImpreso(benchmark::State& state)
{
    const double total = Global::Diario_TablaCabecera(dd_Presupuestos)->FieldByName(QStringLiteral("TOTIMPCIVA"))->AsFloat();
    int veces = 0;
    for (const QFileInfo& f : listados().entryInfoList({QStringLiteral("*.pdf")}, QDir::Files)) {
        bool leido = false;
        const QString texto = talvex::bench::textoPdf(state, f.filePath(), leido);
        veces += int(texto.count(importeImpreso(total) + QStringLiteral(" €")));
    }
    return veces;
}

void BM_OfertaNormalPdf(benchmark::State& state)
{
    presupuesto();
    TDiarioPresupuestos_Impreso_OfertaClienteNorm_Parametros P;
    DiarioPresupuestos_Impreso_OfertaClienteNorm::Parametros_Init(P, dd_Presupuestos);
    Pasadas pasadas;
    for (auto _ : state) {
        state.PauseTiming();
        vaciaListados();
        state.ResumeTiming();
        if (!DiarioPresupuestos_Impreso_OfertaClienteNorm::Imprimir(P, aPdf(), dd_Presupuestos))
            state.SkipWithError("no se ha podido imprimir");
        pasadas.anota(state);
    }
    anotaPdfs(state, pasadas);
    presupuesto();
    state.counters["total"] = totalImpreso(state);
}
BENCHMARK(BM_OfertaNormalPdf)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();
TALVEX_GOAL_MS("BM_OfertaNormalPdf", "<", 1000, "normal offer to PDF");
// The pages depend on the layout's stretching texts and pictures.
TALVEX_WORK("BM_OfertaNormalPdf", "paginas", "pages of the PDF files written");
TALVEX_WORK_IS("BM_OfertaNormalPdf", "ficheros", 1, "PDF files written, one");
TALVEX_WORK_IS("BM_OfertaNormalPdf", "referencias", 100,
               "lines' references in the PDF's text, the quote's 100");
TALVEX_WORK_AT_LEAST("BM_OfertaNormalPdf", "total", 1, "the quote's total with taxes, as its record holds it, in the PDF's text");

void BM_OfertaNormalVista(benchmark::State& state)
{
    presupuesto();
    TDiarioPresupuestos_Impreso_OfertaClienteNorm_Parametros P;
    DiarioPresupuestos_Impreso_OfertaClienteNorm::Parametros_Init(P, dd_Presupuestos);
    talvex::bench::EachPass paginas, referencias;
    for (auto _ : state) {
        TDiarioPresupuestos_Impreso_OfertaClienteNorm_Form f;
        f.PonParametros(P);
        f.PonParametrosFR(aPdf());
        f.PonDiario(dd_Presupuestos);
        if (!f.Prepara())
            state.SkipWithError("no se ha podido preparar");
        const int n = primeraPaginaVista(f.Report.PreparedPages());
        state.PauseTiming();
        paginas.did(n);
        referencias.did(referenciasPreparadas(f.Report.PreparedPages()));
        state.ResumeTiming();
    }
    paginas.set(state, "pages");
    referencias.set(state, "referencias");
}
BENCHMARK(BM_OfertaNormalVista)->Unit(benchmark::kMillisecond);
TALVEX_GOAL_MS("BM_OfertaNormalVista", "<", 300, "offer first preview page");
// The pages depend on the layout's stretching text and pictures.
TALVEX_WORK("BM_OfertaNormalVista", "pages", "pages prepared");
TALVEX_WORK_IS("BM_OfertaNormalVista", "referencias", 100, "lines' references in the pages prepared, the quote's 100");

void BM_OfertaColumnasPdf(benchmark::State& state)
{
    presupuesto();
    TDiarioPresupuestos_Impreso_OfertaClienteColu_Parametros P;
    DiarioPresupuestos_Impreso_OfertaClienteColu::Parametros_Init(P, dd_Presupuestos);
    Pasadas pasadas;
    for (auto _ : state) {
        state.PauseTiming();
        vaciaListados();
        state.ResumeTiming();
        if (!DiarioPresupuestos_Impreso_OfertaClienteColu::Imprimir(P, aPdf(), dd_Presupuestos))
            state.SkipWithError("no se ha podido imprimir");
        pasadas.anota(state);
    }
    anotaPdfs(state, pasadas, kLinea);
}
BENCHMARK(BM_OfertaColumnasPdf)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();
TALVEX_GOAL_MS("BM_OfertaColumnasPdf", "<", 500, "by-columns offer to PDF");
// The pages depend on the layout's stretching texts and pictures.
TALVEX_WORK("BM_OfertaColumnasPdf", "paginas", "pages of the PDF files written");
TALVEX_WORK_IS("BM_OfertaColumnasPdf", "ficheros", 1, "PDF files written, one");
TALVEX_WORK_IS("BM_OfertaColumnasPdf", "referencias", 100,
               "lines' numbers in the PDF's text, the quote's 100");

template <class Parametros>
Parametros iniciales(void (*Init)(Parametros&, TDatosDiario))
{
    Parametros P;
    Init(P, dd_Presupuestos);
    return P;
}

void BM_OfertaExtendidaPdf(benchmark::State& state)
{
    presupuesto();
    const auto P = iniciales(&DiarioPresupuestos_Impreso_OfertaClienteExte::Parametros_Init);
    Pasadas pasadas;
    for (auto _ : state) {
        state.PauseTiming();
        vaciaListados();
        state.ResumeTiming();
        if (!DiarioPresupuestos_Impreso_OfertaClienteExte::Imprimir(P, aPdf(), dd_Presupuestos))
            state.SkipWithError("no se ha podido imprimir");
        pasadas.anota(state);
    }
    anotaPdfs(state, pasadas);
}
BENCHMARK(BM_OfertaExtendidaPdf)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();
TALVEX_GOAL_MS("BM_OfertaExtendidaPdf", "<", 1000, "extended offer to PDF");
// The pages depend on the layout's stretching texts and pictures.
TALVEX_WORK("BM_OfertaExtendidaPdf", "paginas", "pages of the PDF files written");
TALVEX_WORK_IS("BM_OfertaExtendidaPdf", "ficheros", 1, "PDF files written, one");
TALVEX_WORK_IS("BM_OfertaExtendidaPdf", "referencias", 100,
               "lines' references in the PDF's text, the quote's 100");

void BM_CincoOfertasPdf(benchmark::State& state)
{
    presupuesto();
    namespace N = DiarioPresupuestos_Impreso_OfertaClienteNorm;
    namespace R = DiarioPresupuestos_Impreso_OfertaClienteResu;
    namespace E = DiarioPresupuestos_Impreso_OfertaClienteExte;
    namespace K = DiarioPresupuestos_Impreso_OfertaClienteCons;
    namespace C = DiarioPresupuestos_Impreso_OfertaClienteColu;
    const auto n = iniciales(&N::Parametros_Init);
    const auto r = iniciales(&R::Parametros_Init);
    const auto e = iniciales(&E::Parametros_Init);
    const auto k = iniciales(&K::Parametros_Init);
    const auto c = iniciales(&C::Parametros_Init);
    const auto fr = aPdf();
    Pasadas pasadas;
    for (auto _ : state) {
        state.PauseTiming();
        vaciaListados();
        state.ResumeTiming();
        if (!(N::Imprimir(n, fr, dd_Presupuestos) && R::Imprimir(r, fr, dd_Presupuestos) &&
              E::Imprimir(e, fr, dd_Presupuestos) && K::Imprimir(k, fr, dd_Presupuestos) &&
              C::Imprimir(c, fr, dd_Presupuestos)))
            state.SkipWithError("no se ha podido imprimir");
        pasadas.anota(state);
    }
    anotaPdfs(state, pasadas);
}
BENCHMARK(BM_CincoOfertasPdf)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();
TALVEX_GOAL_MS("BM_CincoOfertasPdf", "<", 4000, "the five layouts to PDF");
// The pages depend on the layout's stretching texts and pictures.
TALVEX_WORK("BM_CincoOfertasPdf", "paginas", "pages of the PDF files written");
TALVEX_WORK_IS("BM_CincoOfertasPdf", "ficheros", 5, "PDF files written, one a layout");
TALVEX_WORK_IS("BM_CincoOfertasPdf", "referencias", 400,
               "lines' references in the PDFs' texts, the quote's 100 in each layout but the by-columns one (its numbers)");

// Shows the dialog, lets it paint, and cancels it.
class MuestraYCancela : public ModalRunner {
public:
    int Run(TForm& form) override
    {
        form.show();
        QApplication::processEvents();
        Nombre = form.objectName();
        // The printouts' panels the dialog shows, each with its tick box.
        Paneles = 0;
        if (auto* d = qobject_cast<TDiarioPresupuestos_Impreso_Form*>(&form))
            for (const auto& p : d->Paneles)
                Paneles += p.Panel && p.EdSi && p.Panel->isVisible() && p.EdSi->isVisible();
        form.SetModalResult(mrCancel);
        form.hide();
        return mrCancel;
    }
    QString Nombre;
    int Paneles = 0;
};

void BM_DialogoImpresion(benchmark::State& state)
{
    presupuesto();
    auto runner = std::make_shared<MuestraYCancela>();
    auto anterior = FormRuntime::SetModalRunner(runner);
    talvex::bench::EachPass paneles;
    for (auto _ : state) {
        runner->Nombre.clear();
        runner->Paneles = 0;
        benchmark::DoNotOptimize(DiarioPresupuestos_Impreso::Abrir(dd_Presupuestos));
        if (runner->Nombre != QLatin1String("DiarioPresupuestos_Impreso_Form"))
            state.SkipWithError("no se ha mostrado el diálogo");
        paneles.did(runner->Paneles);
    }
    paneles.set(state, "paneles");
    FormRuntime::SetModalRunner(anterior);
}
BENCHMARK(BM_DialogoImpresion)->Unit(benchmark::kMillisecond);
TALVEX_GOAL_MS("BM_DialogoImpresion", "<", 200, "print dialog shown");
TALVEX_WORK_IS("BM_DialogoImpresion", "paneles", DiarioPresupuestos_Impreso::kNumImpresos,
               "printouts' panels shown, the 12 a quote has (the fewest of the dialogs)");

void BM_DespieceImagenesPdf(benchmark::State& state)
{
    presupuesto();
    auto P = iniciales(&DiarioPresupuestos_Impreso_Despiece::Parametros_Init);
    P.Imagenes = true;
    Pasadas pasadas;
    for (auto _ : state) {
        state.PauseTiming();
        vaciaListados();
        state.ResumeTiming();
        if (!DiarioPresupuestos_Impreso_Despiece::Imprimir(P, aPdf(), dd_Presupuestos))
            state.SkipWithError("no se ha podido imprimir");
        pasadas.anota(state);
    }
    anotaPdfs(state, pasadas);
}
BENCHMARK(BM_DespieceImagenesPdf)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();
TALVEX_GOAL_MS("BM_DespieceImagenesPdf", "<", 1500, "cut list with pictures to PDF");
// The pages depend on the layout's stretching texts and pictures.
TALVEX_WORK("BM_DespieceImagenesPdf", "paginas", "pages of the PDF files written");
TALVEX_WORK_IS("BM_DespieceImagenesPdf", "ficheros", 1, "PDF files written, one");
TALVEX_WORK_IS("BM_DespieceImagenesPdf", "referencias", 100,
               "lines' references in the PDF's text, the quote's 100");

void BM_CostesElementoPdf(benchmark::State& state)
{
    presupuesto();
    const auto P = iniciales(&DiarioPresupuestos_Impreso_CostesElemento::Parametros_Init);
    Pasadas pasadas;
    for (auto _ : state) {
        state.PauseTiming();
        vaciaListados();
        state.ResumeTiming();
        if (!DiarioPresupuestos_Impreso_CostesElemento::Imprimir(P, aPdf(), dd_Presupuestos))
            state.SkipWithError("no se ha podido imprimir");
        pasadas.anota(state);
    }
    anotaPdfs(state, pasadas, kLineaYReferencia);
}
BENCHMARK(BM_CostesElementoPdf)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();
TALVEX_GOAL_MS("BM_CostesElementoPdf", "<", 1000, "costs by element to PDF");
// The pages depend on the layout's stretching texts and pictures.
TALVEX_WORK("BM_CostesElementoPdf", "paginas", "pages of the PDF files written");
TALVEX_WORK_IS("BM_CostesElementoPdf", "ficheros", 1, "PDF files written, one");
TALVEX_WORK_IS("BM_CostesElementoPdf", "referencias", 100,
               "lines' numbers with their references in the PDF's text, the quote's 100");

void BM_CostesReagrupaPdf(benchmark::State& state)
{
    presupuesto();
    const auto P = iniciales(&DiarioPresupuestos_Impreso_CostesReagrupa::Parametros_Init);
    Pasadas pasadas;
    for (auto _ : state) {
        state.PauseTiming();
        vaciaListados();
        state.ResumeTiming();
        if (!DiarioPresupuestos_Impreso_CostesReagrupa::Imprimir(P, aPdf(), dd_Presupuestos))
            state.SkipWithError("no se ha podido imprimir");
        pasadas.anota(state);
    }
    anotaPdfs(state, pasadas);
}
BENCHMARK(BM_CostesReagrupaPdf)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();
TALVEX_GOAL_MS("BM_CostesReagrupaPdf", "<", 500, "costs by regrouping to PDF");
// The pages depend on the layout's stretching texts and pictures.
TALVEX_WORK("BM_CostesReagrupaPdf", "paginas", "pages of the PDF files written");
TALVEX_WORK_IS("BM_CostesReagrupaPdf", "ficheros", 1, "PDF files written, one");
TALVEX_WORK_IS("BM_CostesReagrupaPdf", "referencias", 100,
               "lines' references in the PDF's text, the quote's 100");

// 300 lines: ten demo profiles in four lengths each, eight accessories and
// two panes a line, each piece from one of 20 suppliers in turn.
struct Pedido300 : CarpetaPrograma {
    static constexpr int kLineas = 300, kProveedores = 20;
    Pedido300()
    {
        const QString perfiles[] = {Demo::kMarcoPR, Demo::kHojaPR, Demo::kTravesanoPR, Demo::kJunquilloPR,
                                    Demo::kInversoraPR, Demo::kTapajuntasPR, Demo::kPrecercoPR, Demo::kMarcoCR,
                                    Demo::kHojaCR, Demo::kJunquilloCR};
        const char* accesorios[] = {"ESC-M", "ESC-H", "UNION-T", "BIS-PR", "MAN-PR", "RUEDA", "CIERRE-CR", "JUN-HC"};
        auto proveedor = [](int n) { return QStringLiteral("P%1").arg(n % kProveedores, 8, 10, QLatin1Char('0')); };
        std::vector<LineaInterna> lineas;
        int pieza = 0;
        for (int n = 1; n <= kLineas; ++n) {
            LineaInterna l;
            l.Linea = n;
            l.Cantidad = 1 + n % 3;
            l.Referencia = QStringLiteral("HUECO %1").arg(n);
            for (int i = 0; i < 40; ++i)
                l.Perfiles.push_back(PerfilDe(perfiles[i % 10], 400 + 10 * ((n * 7 + i) % 120), 1 + i % 2,
                                              proveedor(pieza++), 2 + i % 10, 10, 5));
            for (int i = 0; i < 8; ++i)
                l.Accesorios.push_back(AccesorioDe(QLatin1String(accesorios[i]), 1 + i % 4, proveedor(pieza++), 1.5));
            for (int i = 0; i < 2; ++i)
                l.Paneles.push_back(PanelDe(dedp_Vidrio, Demo::kVidrioCamara, 500 + n, 900 + 10 * i, 1,
                                            proveedor(pieza++), 0.5, 32.5, 12));
            lineas.push_back(std::move(l));
        }
        CabeceraInterna c;
        c.Numero = QStringLiteral("2026/00300");
        GuardaDocumento(*this, c, lineas);
    }
};

std::unique_ptr<Pedido300> gPedido;

void soltarPedido()
{
    gPedido.reset();
}

void pedido300()
{
    gPresupuesto.reset();   // one program folder at a time
    if (!gPedido)
        gPedido = std::make_unique<Pedido300>();
    gPedido->Selecciona(dd_Presupuestos, QStringLiteral("2026/00300"));
}

QDir listados() { return QDir(gPresupuesto ? gPresupuesto->Listados() : gPedido ? gPedido->Listados() : QString()); }

void BM_PedidoListas(benchmark::State& state)
{
    pedido300();
    const auto P = OpcionesPedido();
    talvex::bench::EachPass items, proveedores, accesorios, vidrios;
    for (auto _ : state) {
        TPedidoForm f;
        GeneraListas(f, P);
        const auto& l = f.FListas;
        state.PauseTiming();
        items.did(double(l.FListaPerfiles.size() + l.FListaAccesorios.size() + l.FListaVidrios.size()));
        proveedores.did(double(f.FProveedores.size()));
        double a = 0, v = 0;
        for (const auto& x : l.FListaAccesorios)
            a += x.Unidades;
        for (const auto& x : l.FListaVidrios)
            v += x.Unidades;
        accesorios.did(a);
        vidrios.did(v);
        state.ResumeTiming();
    }
    items.set(state, "items");
    proveedores.set(state, "suppliers");
    accesorios.set(state, "accesorios");
    vidrios.set(state, "vidrios");
    // What the order's lines hold (Pedido300): line n has 1 + n % 3 units,
    // each with the units 1, 2, 3, 4, 1, 2, 3, 4 of its eight accessories
    // and two panes.
    double unidades = 0;
    for (int n = 1; n <= Pedido300::kLineas; ++n)
        unidades += 1 + n % 3;
    state.counters["accesorios_esperados"] = unidades * (1 + 2 + 3 + 4 + 1 + 2 + 3 + 4);
    state.counters["vidrios_esperados"] = unidades * 2;
}
BENCHMARK(BM_PedidoListas)->Unit(benchmark::kMillisecond);
TALVEX_GOAL_MS("BM_PedidoListas", "<", 200, "supplier order material lists");
// The items merge on keys (supplier, code, finish, measure) the cut lists
// give; their count is kept as work, their quantities are checked.
TALVEX_WORK("BM_PedidoListas", "items", "items in the material lists");
TALVEX_WORK_IS("BM_PedidoListas", "suppliers", Pedido300::kProveedores, "suppliers of the order, the 20 of its pieces");
TALVEX_WORK_EXPECTED("BM_PedidoListas", "accesorios", "==", "accesorios_esperados",
                     "accessory units in the lists, those of the lines");
TALVEX_WORK_EXPECTED("BM_PedidoListas", "vidrios", "==", "vidrios_esperados", "panes in the lists, those of the lines");

void BM_PedidoVeintePdf(benchmark::State& state)
{
    pedido300();
    auto P = OpcionesPedido();
    P.Valorado = true;
    Pasadas pasadas;
    for (auto _ : state) {
        state.PauseTiming();
        vaciaListados();
        state.ResumeTiming();
        if (!Pedido::Imprimir(P, aPdf(), dd_Presupuestos))
            state.SkipWithError("no se ha podido imprimir");
        pasadas.anota(state);
    }
    anotaPdfs(state, pasadas);
}
BENCHMARK(BM_PedidoVeintePdf)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();
TALVEX_GOAL_MS("BM_PedidoVeintePdf", "<", 5000, "20 supplier orders to PDF");
// The pages depend on the layout's stretching texts and pictures.
TALVEX_WORK("BM_PedidoVeintePdf", "paginas", "pages of the PDF files written");
TALVEX_WORK_IS("BM_PedidoVeintePdf", "ficheros", 20, "PDF files written, one a supplier");
// Pieces go to the 20 suppliers in turn, 50 a line: each line's two panes
// (its last pieces) to two suppliers, whose orders name the pane's line.
TALVEX_WORK_IS("BM_PedidoVeintePdf", "referencias", 2 * Pedido300::kLineas,
               "lines' references in the suppliers' PDFs, one for each of the 600 panes");

void BM_UsoInternoPdf(benchmark::State& state)
{
    presupuesto();
    TDiarioPresupuestos_Impreso_UsoInterno_Parametros P;
    DiarioPresupuestos_Impreso_UsoInterno::Parametros_Init(P, dd_Presupuestos);
    Pasadas pasadas;
    for (auto _ : state) {
        state.PauseTiming();
        vaciaListados();
        state.ResumeTiming();
        if (!DiarioPresupuestos_Impreso_UsoInterno::Imprimir(P, aPdf(), dd_Presupuestos))
            state.SkipWithError("no se ha podido imprimir");
        pasadas.anota(state);
    }
    anotaPdfs(state, pasadas);
}
BENCHMARK(BM_UsoInternoPdf)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();
TALVEX_GOAL_MS("BM_UsoInternoPdf", "<", 2000, "internal-use sheet to PDF");
// The pages depend on the layout's stretching texts and pictures.
TALVEX_WORK("BM_UsoInternoPdf", "paginas", "pages of the PDF files written");
TALVEX_WORK_IS("BM_UsoInternoPdf", "ficheros", 1, "PDF files written, one");
TALVEX_WORK_IS("BM_UsoInternoPdf", "referencias", 100,
               "lines' references in the PDF's text, the quote's 100");

void BM_UsoInternoVista(benchmark::State& state)
{
    presupuesto();
    talvex::bench::EachPass paginas, referencias;
    for (auto _ : state) {
        TDiarioPresupuestos_Impreso_UsoInterno_Form f;
        DiarioPresupuestos_Impreso_UsoInterno::Parametros_Init(f.FParametros, dd_Presupuestos);
        f.PonParametrosFR(aPdf());
        f.PonDiario(dd_Presupuestos);
        if (!f.Prepara())
            state.SkipWithError("no se ha podido preparar");
        const int n = primeraPaginaVista(f.Report.PreparedPages());
        state.PauseTiming();
        paginas.did(n);
        referencias.did(referenciasPreparadas(f.Report.PreparedPages()));
        state.ResumeTiming();
    }
    paginas.set(state, "pages");
    referencias.set(state, "referencias");
}
BENCHMARK(BM_UsoInternoVista)->Unit(benchmark::kMillisecond);
TALVEX_GOAL_MS("BM_UsoInternoVista", "<", 500, "internal-use first page");
// The pages depend on the layout's stretching grids.
TALVEX_WORK("BM_UsoInternoVista", "pages", "pages prepared");
TALVEX_WORK_IS("BM_UsoInternoVista", "referencias", 100, "lines' references in the pages prepared, the quote's 100");

void BM_UsoInternoDatos(benchmark::State& state)
{
    presupuesto();
    talvex::bench::EachPass filas;
    for (auto _ : state) {
        TDiarioPresupuestos_Impreso_UsoInterno_Form f;
        DiarioPresupuestos_Impreso_UsoInterno::Parametros_Init(f.FParametros, dd_Presupuestos);
        f.PonParametrosFR(aPdf());
        f.PonDiario(dd_Presupuestos);
        f.GeneraDatos();
        filas.did(f.TmpLineas.RecordCount());
    }
    filas.set(state, "rows");
}
BENCHMARK(BM_UsoInternoDatos)->Unit(benchmark::kMillisecond);
TALVEX_GOAL_MS("BM_UsoInternoDatos", "<", 150, "internal-use datasets");
TALVEX_WORK_IS("BM_UsoInternoDatos", "rows", 100, "rows of the lines' dataset, the quote's 100");

void BM_HojaCortesPdf(benchmark::State& state)
{
    presupuesto();
    const auto P = iniciales(&DiarioPresupuestos_Impreso_HojaCortes::Parametros_Init);
    Pasadas pasadas;
    for (auto _ : state) {
        state.PauseTiming();
        vaciaListados();
        state.ResumeTiming();
        if (!DiarioPresupuestos_Impreso_HojaCortes::Imprimir(P, aPdf(), dd_Presupuestos))
            state.SkipWithError("no se ha podido imprimir");
        pasadas.anota(state);
    }
    anotaPdfs(state, pasadas);
    const QString pdf = presupuesto().Listados() + "/Presupuesto 2026_00100 HojaCortes.pdf";
    state.counters["kb"] = QFileInfo(pdf).size() / 1024.0;
    // The bars printed ("147 barras de 6.500 mm."), added up, against the
    // bars of the bar optimisation the quote holds.
    bool leido = false;
    const QString texto = talvex::bench::textoPdf(state, pdf, leido);
    static const QRegularExpression barras(QStringLiteral("([\\d.]+) barras de "));
    int impresas = 0;
    for (auto it = barras.globalMatch(texto); it.hasNext();)
        impresas += it.next().captured(1).remove(u'.').toInt();
    TDatos_Optimizacion optimizacion;
    db::TField* blob = Global::Diario_TablaCabecera(dd_Presupuestos)->FindField(QStringLiteral("OPTIMIZCOR"));
    if (blob)
        optimizacion.LoadFrom_Bytes(blob->AsBytes());
    int guardadas = 0;
    for (const TDatos_Optimizacion_Barra& b : optimizacion.Barras())
        guardadas += b.Unidades;
    state.counters["barras"] = impresas;
    state.counters["barras_guardadas"] = guardadas;
}
BENCHMARK(BM_HojaCortesPdf)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();
TALVEX_GOAL_MS("BM_HojaCortesPdf", "<", 1500, "cut sheet to PDF");
// The pages depend on the layout's stretching texts and pictures.
TALVEX_WORK("BM_HojaCortesPdf", "paginas", "pages of the PDF files written");
TALVEX_WORK_IS("BM_HojaCortesPdf", "ficheros", 1, "PDF files written, one");
TALVEX_WORK_EXPECTED("BM_HojaCortesPdf", "barras", "==", "barras_guardadas",
                     "bars in the PDF's text, those of the quote's bar optimisation");
TALVEX_WORK("BM_HojaCortesPdf", "barras", "bars in the PDF's text, never none");


void BM_HojaTallerComponentes300(benchmark::State& state)
{
    static const QString k300 = QStringLiteral("2026/00300");
    Presupuesto100& p = presupuesto();
    if (!p.Con300) {
        p.Anyade(k300, 300);
        p.Con300 = true;
    }
    p.Selecciona(dd_Presupuestos, k300);
    const auto P = iniciales(&DiarioPresupuestos_Impreso_HojaTaller::Parametros_Init);
    talvex::bench::EachPass componentes, lineas;
    for (auto _ : state) {
        TDiarioPresupuestos_Impreso_HojaTaller_Form f;
        f.FParametros = P;
        f.PonDiario(dd_Presupuestos);
        f.GeneraComponentes();
        size_t n = 0;
        for (const auto& l : f.FListaLineas().Lineas())
            n += l.Componentes.size();
        componentes.did(double(n));
        lineas.did(double(f.FListaLineas().Lineas().size()));
    }
    componentes.set(state, "components");
    lineas.set(state, "lineas");
}
BENCHMARK(BM_HojaTallerComponentes300)->Unit(benchmark::kMillisecond);
TALVEX_GOAL_MS("BM_HojaTallerComponentes300", "<", 200, "workshop components, 300 lines");
// The components follow from the demo structures' designs; their count is kept as work.
TALVEX_WORK("BM_HojaTallerComponentes300", "components", "components of the lines");
TALVEX_WORK_IS("BM_HojaTallerComponentes300", "lineas", 300, "lines with their components, the quote's 300");

void BM_HojaTallerPdf(benchmark::State& state)
{
    presupuesto();
    auto P = iniciales(&DiarioPresupuestos_Impreso_HojaTaller::Parametros_Init);
    P.LineaXPagina = true;
    Pasadas pasadas;
    for (auto _ : state) {
        state.PauseTiming();
        vaciaListados();
        state.ResumeTiming();
        if (!DiarioPresupuestos_Impreso_HojaTaller::Imprimir(P, aPdf(), dd_Presupuestos))
            state.SkipWithError("no se ha podido imprimir");
        pasadas.anota(state);
    }
    anotaPdfs(state, pasadas);
}
BENCHMARK(BM_HojaTallerPdf)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();
TALVEX_GOAL_MS("BM_HojaTallerPdf", "<", 3000, "workshop sheet to PDF");
// The pages depend on the layout's stretching texts and pictures.
TALVEX_WORK("BM_HojaTallerPdf", "paginas", "pages of the PDF files written");
TALVEX_WORK_IS("BM_HojaTallerPdf", "ficheros", 1, "PDF files written, one");
TALVEX_WORK_AT_LEAST("BM_HojaTallerPdf", "paginas", 100, "pages of the PDF, at least one for each of the 100 lines");
TALVEX_WORK_IS("BM_HojaTallerPdf", "referencias", 100,
               "lines' references in the PDF's text, the quote's 100");

// The process's real peak over the run (VmHWM, what GNU time reports): the
// printouts of the documents above, to PDF and previewed (five quotes to one
// PDF, the cut sheet, a 300-component workshop sheet; some 280 MB here), held
// to what a user's machine gives the program's largest work, the process
// that lists and previews the 100,000-document journal (< 300 MB,
// bench/listados_bench.cpp).
TALVEX_PROCESS_PEAK("BM_Impresos_Proceso", 17, "<", 300, "the process's peak over every printout above, MB");

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    talvex::bench::initialize(&argc, argv);
    const int missed = talvex::bench::run();
    gPresupuesto.reset();
    soltarPedido();
    return missed;
}
