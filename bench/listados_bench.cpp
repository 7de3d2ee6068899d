// The listings on large tables, each from its builder to the PDF file in
// Listados: the quotes journal of 100,000 documents (goal < 5 s) and the
// customers master of 50,000 customers (goal < 2 s).  The progress window
// shows how many records it has read every thousand.
#include "BenchGoals.h"
#include "documents/Global_Configuracion.h"
#include "foundation/General_Paths.h"
#include "foundation/Global_Idioma.h"
#include "listings/journals/Listado_Diario_Presupuestos.h"
#include "listings/masters/Listado_Fichero_Terceros.h"
#include "platform/db/Field.h"
#include "report/PreparedPages.h"
#include "report/ReportPdf.h"
#include "store/Data.h"

#include "MaestrosBench.h"

#include <QApplication>
#include <QFileInfo>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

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
    int documentos = 0, paginas = 0;
    for (auto _ : state) {
        FormPtr<TListado_Diario_Presupuestos_Form> f = Form_Create<TListado_Diario_Presupuestos_Form>();
        f->PonDiario(Datos::dd_Presupuestos);
        f->FParametrosDiario.FR.Destino = GlobalFastReport::FR_Destino_FicheroPDF;
        if (!f->Listar())
            state.SkipWithError("el listado no se ha generado");
        documentos = f->FLeidos;
        paginas = f->Report.PreparedPages().Count();
    }
    state.counters["documentos"] = documentos;
    state.counters["paginas"] = paginas;
}
BENCHMARK(BM_Listado_Presupuestos_PDF)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
TALVEX_GOAL_S("BM_Listado_Presupuestos_PDF", "<", 5, "quotes journal of 100,000 to PDF");

// The journal's PDF export alone: its pages prepared once by the listing,
// then written again and again.
void BM_Listado_Presupuestos_SoloPdf(benchmark::State& state)
{
    Entorno e;
    FormPtr<TListado_Diario_Presupuestos_Form> f = Form_Create<TListado_Diario_Presupuestos_Form>();
    f->PonDiario(Datos::dd_Presupuestos);
    f->FParametrosDiario.FR.Destino = GlobalFastReport::FR_Destino_FicheroPDF;
    if (!f->Listar()) {
        state.SkipWithError("el listado no se ha generado");
        return;
    }
    const report::TPreparedPages& paginas = f->Report.PreparedPages();
    QTemporaryDir dir;
    const QString fichero = dir.filePath(QStringLiteral("diario.pdf"));
    for (auto _ : state) {
        if (!report::ExportPdf(paginas, fichero, {}))
            state.SkipWithError("el PDF no se ha escrito");
    }
    state.counters["paginas"] = paginas.Count();
    state.counters["bytes"] = double(QFileInfo(fichero).size());
}
BENCHMARK(BM_Listado_Presupuestos_SoloPdf)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

void BM_Listado_Clientes_PDF(benchmark::State& state)
{
    Entorno e;
    int clientes = 0, paginas = 0;
    for (auto _ : state) {
        FormPtr<TListado_Fichero_Terceros_Form> f = Form_Create<TListado_Fichero_Terceros_Form>(false);
        f->Parametros().FR.Destino = GlobalFastReport::FR_Destino_FicheroPDF;
        if (!f->Listar())
            state.SkipWithError("el listado no se ha generado");
        clientes = f->FLeidos;
        paginas = f->ReportNormal.PreparedPages().Count();
    }
    state.counters["clientes"] = clientes;
    state.counters["paginas"] = paginas;
}
BENCHMARK(BM_Listado_Clientes_PDF)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
TALVEX_GOAL_S("BM_Listado_Clientes_PDF", "<", 2, "50,000 customers to PDF");

} // namespace

TALVEX_BENCHMARK_QT_MAIN()
