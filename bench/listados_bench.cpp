// The listings on large tables, each from its builder to the PDF file in
// Listados: the quotes journal of 100,000 documents (goal < 5 s) and the
// customers master of 50,000 customers (goal < 2 s).  The progress window
// shows how many records it has read every thousand.
//
// The journal's process memory (counter pico_mb): the peak resident size of
// the process while the benchmark runs, its data folder already made, the
// peak reset to what the process then holds (memory freed before given back
// first), so that the figure is that benchmark's alone and not another's
// peak.  To the PDF (goal < 150 MB) and to the preview (< 300 MB), which
// shows the first page and the last.  TALVEX_BENCH_PDF=file keeps a copy of
// the journal's PDF (the run's moment fixed) for comparing builds; with
// QT_HASH_SEED=0 too, as Qt's PDF engine writes its fonts in the order of a
// hash.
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

#include <malloc.h>

#include <fstream>
#include <string>

namespace {

using namespace talvex;

constexpr int kDocumentos = 100000;
constexpr int kClientes = 50000;

QString codigo(int n) { return QStringLiteral("%1").arg(n, 9, 10, QLatin1Char('0')); }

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

// The process's peak resident memory from its construction on.
class PicoMemoria {
public:
    PicoMemoria()
    {
        malloc_trim(0);
        std::ofstream reset("/proc/self/clear_refs");
        reset << "5";
        reset.flush();
        FValido = bool(reset);
    }
    // Whether the peak could be reset (else no figure is given).
    bool Valido() const { return FValido; }
    // In MB (2^20 bytes).
    static double Mb(const char* campo = "VmHWM:")
    {
        std::ifstream status("/proc/self/status");
        std::string palabra;
        while (status >> palabra)
            if (palabra == campo) {
                double kb = 0;
                status >> kb;
                return kb / 1024;
            }
        return 0;
    }
    void Anota(benchmark::State& state) const
    {
        if (FValido)
            state.counters["pico_mb"] = Mb();
    }

private:
    bool FValido = false;
};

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
}
BENCHMARK(BM_Listado_Presupuestos_PDF)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->UseRealTime()
    ->MeasureProcessCPUTime();
TALVEX_GOAL_S("BM_Listado_Presupuestos_PDF", "<", 5, "quotes journal of 100,000 to PDF");
TALVEX_GOAL_COUNTER("BM_Listado_Presupuestos_PDF", "pico_mb", "<", 150, "process peak memory, MB");
TALVEX_WORK_IS("BM_Listado_Presupuestos_PDF", "leidos", kDocumentos, "documents read, those written (the fewest of the passes)");
TALVEX_WORK_IS("BM_Listado_Presupuestos_PDF", "documentos", kDocumentos, "documents in the PDF's text, those written");
TALVEX_WORK_EXPECTED("BM_Listado_Presupuestos_PDF", "paginas", ">=", "paginas_minimas",
                     "pages of the PDF, at least the layout's for them");
TALVEX_WORK_EXPECTED("BM_Listado_Presupuestos_PDF", "paginas_escritas", ">=", "paginas_minimas",
                     "pages of the PDF each pass wrote, at least the layout's (the fewest of the passes)");

// The same listing to text or to a spreadsheet after its PDF (Arg 0: text,
// 1: spreadsheet): the export's time and the peak memory while it runs. A
// form of its own for each (a form listed again adds its bands again).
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
    if (!lista(GlobalFastReport::FR_Destino_FicheroPDF, nullptr)) {
        state.SkipWithError("el listado no se ha generado");
        return;
    }
    int minimas = -1;
    const PicoMemoria pico;
    for (auto _ : state) {
        if (!lista(destino, &minimas))
            state.SkipWithError("el listado no se ha exportado");
    }
    pico.Anota(state);
    bench::anotaLeido(state, ficheroListado(destino), kNumeroPresupuesto, minimas);
}
BENCHMARK(BM_Listado_Presupuestos_Exporta)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->UseRealTime()
    ->MeasureProcessCPUTime();
TALVEX_GOAL_COUNTER("BM_Listado_Presupuestos_Exporta", "pico_mb", "<", 150, "process peak memory after the PDF, MB");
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
TALVEX_WORK_EXPECTED("BM_Listado_Presupuestos_Pantalla", "paginas", ">=", "paginas_minimas",
                     "pages of the preview, at least the layout's for the documents");
TALVEX_WORK_IS("BM_Listado_Presupuestos_Pantalla", "mostradas", 2, "pages drawn, the first and the last");

// The journal's PDF export alone: its pages prepared once by the listing,
// whole (for the preview, prepared again whole while it shows: the
// listing's data are there only then), then written again and again.
void BM_Listado_Presupuestos_SoloPdf(benchmark::State& state)
{
    Entorno e;
    FormPtr<TListado_Diario_Presupuestos_Form> f = Form_Create<TListado_Diario_Presupuestos_Form>();
    f->PonDiario(Datos::dd_Presupuestos);
    f->FParametrosDiario.FR.Destino = GlobalFastReport::FR_Destino_Pantalla;
    bool enteras = false;
    e.paso->Accion = [&](TForm& form) {
        if (dynamic_cast<GlobalFastReport::TReportPreview_Form*>(&form))
            enteras = f->Report.PrepareAgain();
    };
    if (!f->Listar() || !enteras || !f->Report.PreparedPages().Whole() || f->Report.PreparedPages().Packed()) {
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
}
BENCHMARK(BM_Listado_Presupuestos_SoloPdf)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->UseRealTime()
    ->MeasureProcessCPUTime();
TALVEX_WORK_IS("BM_Listado_Presupuestos_SoloPdf", "documentos", kDocumentos, "documents in the PDF's text, those written");
TALVEX_WORK_EXPECTED("BM_Listado_Presupuestos_SoloPdf", "paginas", ">=", "paginas_minimas",
                     "pages of the PDF, at least the layout's for them");
TALVEX_WORK_EXPECTED("BM_Listado_Presupuestos_SoloPdf", "paginas_escritas", "==", "paginas_preparadas",
                     "pages of the PDF each pass wrote, those prepared (the fewest of the passes)");

void BM_Listado_Clientes_PDF(benchmark::State& state)
{
    Entorno e;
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
TALVEX_WORK_IS("BM_Listado_Clientes_PDF", "leidos", kClientes, "customers read, those written");
TALVEX_WORK_IS("BM_Listado_Clientes_PDF", "documentos", kClientes, "customers in the PDF's text, those written");
TALVEX_WORK_EXPECTED("BM_Listado_Clientes_PDF", "paginas", ">=", "paginas_minimas",
                     "pages of the PDF, at least the layout's for them");
TALVEX_WORK_EXPECTED("BM_Listado_Clientes_PDF", "paginas_escritas", ">=", "paginas_minimas",
                     "pages of the PDF each pass wrote, at least the layout's (the fewest of the passes)");

} // namespace

TALVEX_BENCHMARK_QT_MAIN()
