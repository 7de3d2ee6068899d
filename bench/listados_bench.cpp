// The listings on large tables, each from its builder to the PDF file in
// Listados: the quotes journal of 100,000 documents (goal < 5 s) and the
// customers master of 50,000 customers (goal < 2 s).  The progress window
// shows how many records it has read every thousand.
//
// The process memory of every listing and export (counter pico_mb): the
// peak resident size of the process while the benchmark runs, its data
// folder already made, the peak reset to what the process then holds: what
// an earlier listing did not give back counts in the next one's figure, as
// it does in a user's sitting. To the PDF and its exports (goal < 150 MB)
// and to the preview (< 300 MB), which shows the first page and the last.
// Each listing gives back what it took: once its forms are gone, the
// process holds no more than before it (counter retenido_mb, goal < 20 MB).
// After the listings, the process's peak over the whole run (what GNU time
// reports) is judged against the highest of them. TALVEX_BENCH_PDF=file keeps a copy of the journal's PDF (the
// run's moment fixed) for comparing builds; with QT_HASH_SEED=0 too, as
// Qt's PDF engine writes its fonts in the order of a hash.
//
// The work is read back from the files, apart from the code timed: the
// documents (customers) a listing printed are the distinct numbers of those
// its setup wrote found in the file's text (pdftotext, unzip), which must be
// all of them; its pages, at least the documents over the rows a page holds
// by the layout's band and paper.
//
// The journal's text and spreadsheet exports after its PDF hold no more
// memory than the PDF (goal < 150 MB): their pages go as they are written.
#include "BenchGoals.h"
#include "documents/Global_Configuracion.h"
#include "foundation/general/General_Paths.h"
#include "foundation/idioma/Global_Idioma.h"
#include "listings/journals/Listado_Diario_Presupuestos.h"
#include "listings/masters/Listado_Fichero_Terceros.h"
#include "platform/db/Field.h"
#include "report/PreparedPages.h"
#include "report/Report.h"
#include "report/ReportPdf.h"
#include "report_ui/ReportPreview.h"
#include "store/Data.h"

#include "LecturaListadoBench.h"
#include "MaestrosBench.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <fstream>
#include <string>

namespace {

using namespace talvex;

constexpr int kDocumentos = 100000;
constexpr int kClientes = 50000;

QString codigo(int n) { return QStringLiteral("%1").arg(n, 9, 10, QLatin1Char('0')); }

// The process's resident memory in MB (2^20 bytes): its peak (VmHWM) or
// what it holds now (VmRSS).
double memoriaMb(const char* campo)
{
    const double mb = talvex::bench::detail::residentMb(campo);
    return mb < 0 ? 0 : mb;
}

// The process's highest peak so far, over every window below.
double& picoDelProceso()
{
    static double pico = 0;
    return pico;
}

// The listing runs whose peak was taken since the process's peak was last
// judged (BM_Listados_Proceso).
int& listadosAnotados()
{
    static int hechos = 0;
    return hechos;
}

// The listings below, each of which the process's peak covers: the journal
// to PDF, its two exports, its preview, its PDF alone and the customers to
// PDF.
constexpr int kListados = 6;

// The process's peak resident memory from its construction on: the peak
// reset to what the process holds then (nothing given back first), the one
// before kept as the process's. Anota gives the peak and, with the
// listing's forms gone, what the process holds beyond what it held at the
// start: what the listings did not give back.
class PicoMemoria {
public:
    PicoMemoria()
    {
        picoDelProceso() = std::max(picoDelProceso(), memoriaMb("VmHWM:"));
        FAntes = memoriaMb("VmRSS:");
        std::ofstream reset("/proc/self/clear_refs");
        reset << "5";
        reset.flush();
        FValido = bool(reset);
    }
    // Whether the peak could be reset (else no figure is given).
    bool Valido() const { return FValido; }
    void Anota(benchmark::State& state) const
    {
        const double pico = memoriaMb("VmHWM:");
        picoDelProceso() = std::max(picoDelProceso(), pico);
        if (FValido) {
            state.counters["pico_mb"] = pico;
            ++listadosAnotados();
        }
        state.counters["retenido_mb"] = memoriaMb("VmRSS:") - FAntes;
    }

private:
    bool FValido = false;
    double FAntes = 0;
};

QString carpetaGrande()
{
    static QTemporaryDir dir;
    static bool hecha = false;
    if (!hecha) {
        TData d(dir.path());
        bench::InicializaCarpeta(d);
        d.Clientes.Abre();
        for (int n = 1; n <= kClientes; ++n) {
            d.Clientes.Append();
            d.Clientes.FieldByName(QStringLiteral("CODIGO"))->SetAsString(codigo(n));
            d.Clientes.FieldByName(QStringLiteral("CIFNIF"))->SetAsString(QStringLiteral("B%1").arg(n, 8, 10, QLatin1Char('0')));
            d.Clientes.FieldByName(QStringLiteral("NOMBRE"))->SetAsString(QStringLiteral("Cliente número %1, S.L.").arg(n));
            d.Clientes.FieldByName(QStringLiteral("CODPOS"))->SetAsString(QStringLiteral("41%1").arg(n % 1000, 3, 10, QLatin1Char('0')));
            d.Clientes.Post();
        }
        d.Clientes.Cierra();
        // Quotes for customers 1 to 5,000 in turn, with a date and a total each.
        bench::EscribeCabecerasPresupuesto(d, kDocumentos);
        d.Presupue.Abre();
        int i = 0;
        for (d.Presupue.First(); !d.Presupue.Eof(); d.Presupue.Next(), ++i) {
            d.Presupue.Edit();
            d.Presupue.FieldByName(QStringLiteral("FECHA"))->SetAsDateTime(QDateTime(QDate(2020, 1, 1).addDays(i % 2000), QTime()));
            d.Presupue.FieldByName(QStringLiteral("TOTIMPCIVA"))->SetAsFloat(100 + i % 9000 + 0.25);
            d.Presupue.FieldByName(QStringLiteral("OKCALC"))->SetAsBoolean(true);
            d.Presupue.Post();
        }
        d.Presupue.Cierra();
        d.CierraTodas();
        hecha = true;
    }
    return dir.path();
}

const QDateTime kMomento(QDate(2026, 3, 10), QTime(9, 0));

// The numbers the journal's setup wrote (bench::EscribeCabecerasPresupuesto:
// 2000/00002 to 2000/99999, 2001/00001, 2001/00002) and the customers' names.
const QRegularExpression kNumeroPresupuesto(QStringLiteral("\\b(200[01]/\\d{5})\\b"));
const QRegularExpression kNombreCliente(QStringLiteral("Cliente número (\\d+), S\\.L\\."));

QString ficheroListado(GlobalFastReport::TFR_Destino destino)
{
    bool nuevo = false;
    return GlobalFastReport::FR_FicheroDestino(destino, Global::Texto(116, 501, int(Datos::dd_Presupuestos)), nuevo);
}

struct Entorno : bench::Entorno {
    Entorno() : bench::Entorno(carpetaGrande())
    {
        Global::CargarIdioma();
        Global::LeerConfiguracion(data);
    }
};

// The amounts a listing's PDF prints ("9.100,25"), in cents: those of the
// documents (below 10,000, as written) added up, and the greatest (the
// total of the listing's foot).
struct Importes {
    double Documentos = 0, Mayor = 0;
};
Importes importesImpresos(benchmark::State& state, const QString& pdf)
{
    static const QRegularExpression importe(QStringLiteral("(?<![\\d.,])(\\d{1,3}(?:\\.\\d{3})*),(\\d{2})(?!\\d)"));
    bool leido = false;
    const QString texto = bench::textoPdf(state, pdf, leido);
    Importes r;
    for (auto it = importe.globalMatch(texto); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        const double centimos = QString(m.captured(1)).remove(u'.').toDouble() * 100 + m.captured(2).toDouble();
        if (centimos < 1000000)
            r.Documentos += centimos;
        r.Mayor = std::max(r.Mayor, centimos);
    }
    return r;
}

// What EscribeCabecerasPresupuesto and the setup give the quotes, in cents:
// quote i (from 0) 100.25 + i % 9,000, every one added.
double importesEscritos()
{
    double centimos = 0;
    for (int i = 0; i < kDocumentos; ++i)
        centimos += 10025 + 100.0 * (i % 9000);
    return centimos;
}

void BM_Listado_Presupuestos_PDF(benchmark::State& state)
{
    Entorno e;
    int minimas = -1;
    const QString copia = qEnvironmentVariable("TALVEX_BENCH_PDF");
    const QString pdf = ficheroListado(GlobalFastReport::FR_Destino_FicheroPDF);
    // Each pass's documents read and pages in the file it wrote (removed
    // before it, outside the timing), the fewest of the passes.
    bench::EachPass leidos, escritas;
    const PicoMemoria pico;
    for (auto _ : state) {
        state.PauseTiming();
        QFile::remove(pdf);
        state.ResumeTiming();
        FormPtr<TListado_Diario_Presupuestos_Form> f = Form_Create<TListado_Diario_Presupuestos_Form>();
        f->PonDiario(Datos::dd_Presupuestos);
        f->Report.SetNow(kMomento);
        f->FParametrosDiario.FR.Destino = GlobalFastReport::FR_Destino_FicheroPDF;
        if (!f->Listar())
            state.SkipWithError("el listado no se ha generado");
        minimas = bench::paginasMinimas(f->Report, kDocumentos);
        state.PauseTiming();
        leidos.did(f->FLeidos);
        escritas.did(bench::paginasPdf(pdf));
        state.ResumeTiming();
        if (!copia.isEmpty()) {
            state.PauseTiming();
            QFile::remove(copia);
            if (!QFile::copy(ficheroListado(GlobalFastReport::FR_Destino_FicheroPDF), copia))
                state.SkipWithError("no se ha copiado el PDF");
            state.ResumeTiming();
        }
    }
    pico.Anota(state);
    leidos.set(state, "leidos");
    escritas.set(state, "paginas_escritas");
    if (minimas >= 0)
        bench::anotaLeido(state, pdf, kNumeroPresupuesto, minimas);
    const Importes impresos = importesImpresos(state, pdf);
    state.counters["importes_centimos"] = impresos.Documentos;
    state.counters["total_centimos"] = impresos.Mayor;
    state.counters["importes_escritos_centimos"] = importesEscritos();
}
BENCHMARK(BM_Listado_Presupuestos_PDF)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->UseRealTime()
    ->MeasureProcessCPUTime();
TALVEX_GOAL_S("BM_Listado_Presupuestos_PDF", "<", 5, "quotes journal of 100,000 to PDF");
TALVEX_GOAL_COUNTER("BM_Listado_Presupuestos_PDF", "pico_mb", "<", 150, "process peak memory, MB");
TALVEX_GOAL_COUNTER("BM_Listado_Presupuestos_PDF", "retenido_mb", "<", 20,
                    "MB the process holds once the listing is gone, beyond what it held before it");
TALVEX_WORK_IS("BM_Listado_Presupuestos_PDF", "leidos", kDocumentos, "documents read, those written (the fewest of the passes)");
TALVEX_WORK_IS("BM_Listado_Presupuestos_PDF", "documentos", kDocumentos, "documents in the PDF's text, those written");
TALVEX_WORK_EXPECTED("BM_Listado_Presupuestos_PDF", "importes_centimos", "==", "importes_escritos_centimos",
                     "the documents' amounts in the PDF's text, added up in cents, those written");
TALVEX_WORK_EXPECTED("BM_Listado_Presupuestos_PDF", "total_centimos", "==", "importes_escritos_centimos",
                     "the listing's total amount in the PDF's text, in cents, that of the amounts written");
TALVEX_WORK_EXPECTED("BM_Listado_Presupuestos_PDF", "paginas", ">=", "paginas_minimas",
                     "pages of the PDF, at least the layout's for them");
TALVEX_WORK_EXPECTED("BM_Listado_Presupuestos_PDF", "paginas_escritas", ">=", "paginas_minimas",
                     "pages of the PDF each pass wrote, at least the layout's (the fewest of the passes)");

// The same listing to text or to a spreadsheet after its PDF (Arg 0: text,
// 1: spreadsheet): the export's time, and the peak memory while the PDF and
// the export run. A form of its own for each (a form listed again adds its
// bands again).
void BM_Listado_Presupuestos_Exporta(benchmark::State& state)
{
    Entorno e;
    const GlobalFastReport::TFR_Destino destino =
        state.range(0) == 0 ? GlobalFastReport::FR_Destino_FicheroTexto : GlobalFastReport::FR_Destino_FicheroExcel;
    const auto lista = [](GlobalFastReport::TFR_Destino d, int* minimas) {
        FormPtr<TListado_Diario_Presupuestos_Form> f = Form_Create<TListado_Diario_Presupuestos_Form>();
        f->PonDiario(Datos::dd_Presupuestos);
        f->Report.SetNow(kMomento);
        f->FParametrosDiario.FR.Destino = d;
        const bool hecho = f->Listar();
        if (minimas)
            *minimas = bench::paginasMinimas(f->Report, kDocumentos);
        return hecho;
    };
    const PicoMemoria pico;
    if (!lista(GlobalFastReport::FR_Destino_FicheroPDF, nullptr)) {
        state.SkipWithError("el listado no se ha generado");
        return;
    }
    int minimas = -1;
    // Each pass exports with no file of an earlier one left (outside the
    // timing): the file read back is the one it wrote.
    const QString fichero = ficheroListado(destino);
    for (auto _ : state) {
        state.PauseTiming();
        QFile::remove(fichero);
        state.ResumeTiming();
        if (!lista(destino, &minimas))
            state.SkipWithError("el listado no se ha exportado");
    }
    pico.Anota(state);
    bench::anotaLeido(state, fichero, kNumeroPresupuesto, minimas);
}
BENCHMARK(BM_Listado_Presupuestos_Exporta)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->UseRealTime()
    ->MeasureProcessCPUTime();
TALVEX_GOAL_COUNTER("BM_Listado_Presupuestos_Exporta", "pico_mb", "<", 150, "process peak memory, the PDF and its export, MB");
TALVEX_GOAL_COUNTER("BM_Listado_Presupuestos_Exporta", "retenido_mb", "<", 20,
                    "MB the process holds once the listing is gone, beyond what it held before it");
TALVEX_WORK_IS("BM_Listado_Presupuestos_Exporta", "documentos", kDocumentos, "documents in the file, those written");
TALVEX_WORK_EXPECTED("BM_Listado_Presupuestos_Exporta/0", "paginas", ">=", "paginas_minimas",
                     "pages of the text, at least the layout's for them");

// The same listing to the preview, which shows its first page and its last.
void BM_Listado_Presupuestos_Pantalla(benchmark::State& state)
{
    Entorno e;
    int paginas = 0, mostradas = 0, minimas = 0;
    e.paso->Accion = [&](TForm& form) {
        auto* vista = dynamic_cast<GlobalFastReport::TReportPreview_Form*>(&form);
        if (!vista)
            return;
        paginas = vista->Paginas->PageCount();
        for (int pagina : {1, paginas}) {
            vista->Pagina_Ir(pagina);
            bench::Pinta(vista->Paginas->viewport());
        }
        mostradas = vista->Paginas->RenderCount();
    };
    bench::EachPass paginasCada, mostradasCada;
    const PicoMemoria pico;
    for (auto _ : state) {
        FormPtr<TListado_Diario_Presupuestos_Form> f = Form_Create<TListado_Diario_Presupuestos_Form>();
        f->PonDiario(Datos::dd_Presupuestos);
        f->Report.SetNow(kMomento);
        f->FParametrosDiario.FR.Destino = GlobalFastReport::FR_Destino_Pantalla;
        paginas = mostradas = 0;
        if (!f->Listar() || mostradas == 0)
            state.SkipWithError("la vista previa no ha mostrado el listado");
        minimas = bench::paginasMinimas(f->Report, kDocumentos);
        paginasCada.did(paginas);
        mostradasCada.did(mostradas);
    }
    pico.Anota(state);
    paginasCada.set(state, "paginas");
    state.counters["paginas_minimas"] = minimas;
    mostradasCada.set(state, "mostradas");
}
BENCHMARK(BM_Listado_Presupuestos_Pantalla)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->UseRealTime()
    ->MeasureProcessCPUTime();
TALVEX_GOAL_COUNTER("BM_Listado_Presupuestos_Pantalla", "pico_mb", "<", 300, "process peak memory, MB");
TALVEX_GOAL_COUNTER("BM_Listado_Presupuestos_Pantalla", "retenido_mb", "<", 20,
                    "MB the process holds once the listing is gone, beyond what it held before it");
TALVEX_WORK_EXPECTED("BM_Listado_Presupuestos_Pantalla", "paginas", ">=", "paginas_minimas",
                     "pages of the preview, at least the layout's for the documents");
TALVEX_WORK_IS("BM_Listado_Presupuestos_Pantalla", "mostradas", 2, "pages drawn, the first and the last");

// The journal's PDF export alone: its pages prepared once by the listing,
// every one kept, packed as the program keeps a long report's pages to read
// them one at a time (for the preview, prepared again while it shows: the
// listing's data are there only then), then written again and again. Its
// memory: the listing's to the preview (its goal) and the export's of the
// pages kept.
void BM_Listado_Presupuestos_SoloPdf(benchmark::State& state)
{
    Entorno e;
    const PicoMemoria pico;
    FormPtr<TListado_Diario_Presupuestos_Form> f = Form_Create<TListado_Diario_Presupuestos_Form>();
    f->PonDiario(Datos::dd_Presupuestos);
    f->Report.SetNow(kMomento);
    f->FParametrosDiario.FR.Destino = GlobalFastReport::FR_Destino_Pantalla;
    bool todas = false;
    e.paso->Accion = [&](TForm& form) {
        if (dynamic_cast<GlobalFastReport::TReportPreview_Form*>(&form))
            todas = f->Report.Prepare(nullptr, report::TPageKeeping::Packed);
    };
    if (!f->Listar() || !todas || !f->Report.PreparedPages().Whole()) {
        state.SkipWithError("el listado no se ha generado");
        return;
    }
    const report::TPreparedPages& paginas = f->Report.PreparedPages();
    QTemporaryDir dir;
    const QString fichero = dir.filePath(QStringLiteral("diario.pdf"));
    bench::EachPass escritas;
    for (auto _ : state) {
        state.PauseTiming();
        QFile::remove(fichero);
        state.ResumeTiming();
        if (!report::ExportPdf(paginas, fichero, {}))
            state.SkipWithError("el PDF no se ha escrito");
        state.PauseTiming();
        escritas.did(bench::paginasPdf(fichero));
        state.ResumeTiming();
    }
    escritas.set(state, "paginas_escritas");
    state.counters["paginas_preparadas"] = paginas.Count();
    bench::anotaLeido(state, fichero, kNumeroPresupuesto, bench::paginasMinimas(f->Report, kDocumentos));
    state.counters["bytes"] = double(QFileInfo(fichero).size());
    f.reset();
    pico.Anota(state);
}
BENCHMARK(BM_Listado_Presupuestos_SoloPdf)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->UseRealTime()
    ->MeasureProcessCPUTime();
TALVEX_GOAL_COUNTER("BM_Listado_Presupuestos_SoloPdf", "pico_mb", "<", 300,
                    "process peak memory, the listing to the preview that keeps its pages and their PDF export, MB");
TALVEX_GOAL_COUNTER("BM_Listado_Presupuestos_SoloPdf", "retenido_mb", "<", 20,
                    "MB the process holds once the listing is gone, beyond what it held before it");
TALVEX_WORK_IS("BM_Listado_Presupuestos_SoloPdf", "documentos", kDocumentos, "documents in the PDF's text, those written");
TALVEX_WORK_EXPECTED("BM_Listado_Presupuestos_SoloPdf", "paginas", ">=", "paginas_minimas",
                     "pages of the PDF, at least the layout's for them");
TALVEX_WORK_EXPECTED("BM_Listado_Presupuestos_SoloPdf", "paginas_escritas", "==", "paginas_preparadas",
                     "pages of the PDF each pass wrote, those prepared (the fewest of the passes)");

void BM_Listado_Clientes_PDF(benchmark::State& state)
{
    Entorno e;
    const PicoMemoria pico;
    int minimas = -1;
    // Each pass's customers read and the pages of the PDF it wrote (Listados
    // emptied of PDF files before it, outside the timing), the fewest.
    bench::EachPass leidos, escritas;
    for (auto _ : state) {
        state.PauseTiming();
        bench::vaciaListados(QStringLiteral("pdf"));
        state.ResumeTiming();
        FormPtr<TListado_Fichero_Terceros_Form> f = Form_Create<TListado_Fichero_Terceros_Form>(false);
        f->Parametros().FR.Destino = GlobalFastReport::FR_Destino_FicheroPDF;
        if (!f->Listar())
            state.SkipWithError("el listado no se ha generado");
        minimas = bench::paginasMinimas(f->ReportNormal, kClientes);
        state.PauseTiming();
        leidos.did(f->FLeidos);
        escritas.did(bench::paginasPdf(bench::ultimoListado(QStringLiteral("pdf"))));
        state.ResumeTiming();
    }
    pico.Anota(state);
    leidos.set(state, "leidos");
    escritas.set(state, "paginas_escritas");
    if (minimas >= 0)
        bench::anotaLeido(state, bench::ultimoListado(QStringLiteral("pdf")), kNombreCliente, minimas);
}
BENCHMARK(BM_Listado_Clientes_PDF)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->UseRealTime()
    ->MeasureProcessCPUTime();
TALVEX_GOAL_S("BM_Listado_Clientes_PDF", "<", 2, "50,000 customers to PDF");
TALVEX_GOAL_COUNTER("BM_Listado_Clientes_PDF", "pico_mb", "<", 150, "process peak memory, MB");
TALVEX_GOAL_COUNTER("BM_Listado_Clientes_PDF", "retenido_mb", "<", 20,
                    "MB the process holds once the listing is gone, beyond what it held before it");
TALVEX_WORK_IS("BM_Listado_Clientes_PDF", "leidos", kClientes, "customers read, those written");
TALVEX_WORK_IS("BM_Listado_Clientes_PDF", "documentos", kClientes, "customers in the PDF's text, those written");
TALVEX_WORK_EXPECTED("BM_Listado_Clientes_PDF", "paginas", ">=", "paginas_minimas",
                     "pages of the PDF, at least the layout's for them");
TALVEX_WORK_EXPECTED("BM_Listado_Clientes_PDF", "paginas_escritas", ">=", "paginas_minimas",
                     "pages of the PDF each pass wrote, at least the layout's (the fewest of the passes)");

// After the listings above, one after another in this process as a user
// runs them in one sitting: the process's peak over the whole run (the
// setup's, between the benchmarks and every listing's), against the
// highest goal of a listing (the preview's).
// The peak is the listings' only when every one of them ran before it in
// this pass (a filter that left them out leaves the peak of nothing).
void BM_Listados_Proceso(benchmark::State& state)
{
    for (auto _ : state)
        picoDelProceso() = std::max(picoDelProceso(), memoriaMb("VmHWM:"));
    state.counters["pico_mb"] = picoDelProceso();
    state.counters["listados"] = listadosAnotados();
    listadosAnotados() = 0;
}
BENCHMARK(BM_Listados_Proceso)->Iterations(1);
TALVEX_GOAL_COUNTER("BM_Listados_Proceso", "pico_mb", "<", 300, "the process's peak over every listing and export, MB");
TALVEX_WORK_IS("BM_Listados_Proceso", "listados", kListados, "listings run before it in the pass, every one");

} // namespace

TALVEX_BENCHMARK_QT_MAIN()
