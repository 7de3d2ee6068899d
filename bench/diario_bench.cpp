// The journal browser and the document chain on a large folder: 100,000
// quotes of 2,000 customers with 200,000 lines, written through the document
// records, plus an order of 100 lines taken from one quote of 100 lines.
// Measured: the browser's first page (form built, grid filled and painted),
// End, Page Down and a change of order (each with the grid painted again), a
// search that finds nothing (observations and notes of every quote) and
// ActualizarServido of the 100-line order; the document editor's first paint
// on the 100-line quote and a customer change that rewrites its 100 lines.
//
// The folder is written once into the temporary folder (talvex-bench/diarios
// under $TMPDIR, a few minutes) and reused while its marker file is there.
#include "BenchGoals.h"
#include "ClaveBench.h"
#include "controls/runtime/General_FormScale.h"
#include "controls/grids/MyDbGrid.h"
#include "documents/DiarioPresupuestos_Servido.h"
#include "documents/Documento_Cabecera.h"
#include "documents/Documento_Linea.h"
#include "foundation/tablas/GeneralApollo.h"
#include "foundation/general/General_Dates.h"
#include "foundation/general/General_Paths.h"
#include "foundation/idioma/Global_Idioma.h"
#include "journal/browser/DiarioPresupuestos.h"
#include "journal/dialogs/DiarioPresupuestos_Buscar.h"
#include "journal/dialogs/DiarioPresupuestos_Facturar.h"
#include "platform/db/ClientDataSet.h"
#include "journal/editor/DiarioPresupuestos_Edit.h"
#include "journal/editor/DiarioPresupuestos_Edit_Cabecera.h"
#include "platform/db/DataSetTableModel.h"
#include "platform/db/Field.h"
#include "store/Data.h"
#include "store/Global_Ajustes.h"
#include "store/Global_Carpetas.h"
#include "store/Global_Permisos.h"
#include "store/PrimerInicio.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QRegularExpression>
#include <QSet>
#include <QTableView>
#include <QTest>
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>

namespace {

using namespace talvex;
using namespace talvex::Datos;

constexpr int kPresupuestos = 100000;
constexpr int kClientes = 2000;
constexpr int kLineasGrande = 100;
const QString kPedido = QStringLiteral("2026/99999");

QString numero(int n)
{
    return QStringLiteral("%1/%2").arg(2020 + n / 20000).arg(n % 20000 + 1, 5, 10, QLatin1Char('0'));
}

void escribeLinea(GeneralApollo::TApolloTable2& t, TDatosDiario d, const QString& num, int linea, double cantidad,
                  const QString& de, int deLinea)
{
    TDatos_DiarioLinea lin;
    lin.FNumero = num;
    lin.FLinea = linea;
    lin.FDescripcio = QStringLiteral("Ventana practicable dos hojas");
    lin.FCantidad = cantidad;
    lin.FVieneDeNum = de;
    lin.FVieneDeLin = deLinea;
    lin.FTotImp = 385 * cantidad;
    lin.FOkCalc = true;
    t.Append();
    lin.Save(&t, d, false);
    t.Post();
}

void llena(TData& d)
{
    d.AbreTodas();
    for (int c = 1; c <= kClientes; ++c) {
        d.Clientes.Append();
        d.Clientes.FieldByName(QStringLiteral("CODIGO"))->SetAsString(QStringLiteral("%1").arg(c, 9, 10, QLatin1Char('0')));
        d.Clientes.FieldByName(QStringLiteral("NOMBRE"))->SetAsString(QStringLiteral("Cliente número %1").arg(c));
        d.Clientes.Post();
    }
    TDatos_DiarioCabecera cab;
    for (int n = 0; n < kPresupuestos; ++n) {
        cab.Clear();
        cab.FNumero = numero(n);
        cab.FCliente = QStringLiteral("%1").arg(n % kClientes + 1, 9, 10, QLatin1Char('0'));
        cab.FFecha = General::Date_Encode(2020 + n / 20000, 1 + n % 12, 1 + n % 28);
        cab.FEstado = TDatosDocumentoEstado(1 + n % 4);
        cab.FPrioridad = TDatosDocumentoPrioridad(1 + n % 3);
        cab.FOkCalc = n % 5 != 0;
        cab.FTotImpCIva = 465.85 * (1 + n % 7);
        cab.FObservac = QStringLiteral("Obra %1: ventanas de la fachada").arg(n);
        cab.FNotas = n % 3 == 0 ? QStringLiteral("Llamar antes de ir") : QString();
        cab.FUsuario = QStringLiteral("SUPER");
        d.Presupue.Append();
        cab.Save(&d.Presupue, dd_Presupuestos, false);
        d.Presupue.Post();
        // One quote in 1,000 has 100 lines; the rest two each but a few
        // (200,000 lines in all).
        const int lineas = n == 0 ? kLineasGrande : (n % 1000 == 1 ? 0 : 2);
        for (int l = 1; l <= lineas; ++l)
            escribeLinea(d.Presupu1, dd_Presupuestos, cab.FNumero, l, 2, QString(), 0);
    }
    // The order of 100 lines, each from one line of quote 0.
    cab.Clear();
    cab.FNumero = kPedido;
    cab.FCliente = QStringLiteral("000000001");
    cab.FEstado = dedPendiente;
    cab.FUsuario = QStringLiteral("SUPER");
    d.Pedidos.Append();
    cab.Save(&d.Pedidos, dd_Pedidos, false);
    d.Pedidos.Post();
    for (int l = 1; l <= kLineasGrande; ++l)
        escribeLinea(d.Pedidos1, dd_Pedidos, kPedido, l, 1, numero(0), l);
    d.CierraTodas();
}

QString carpeta()
{
    const QString dir = QDir::tempPath() + QStringLiteral("/talvex-bench/diarios");
    const QString marca = QDir(dir).filePath(QStringLiteral("completo"));
    if (QFile::exists(marca))
        return dir;
    QDir(dir).removeRecursively();
    QDir().mkpath(dir);
    std::fprintf(stderr, "Escribiendo %d presupuestos en %s ...\n", kPresupuestos, qPrintable(dir));
    {
        TData d(dir);
        Data = &d;
        bench::ClaveFija clave;
        if (!PrimerInicio::Inicializa(d, clave, &llena))
            std::abort();
        Data = nullptr;
    }
    QFile f(marca);
    f.open(QIODevice::WriteOnly);
    return dir;
}

struct Entorno {
    Entorno()
    {
        const QString dir = carpeta();
        General::Folder_SetExe(dir);
        General::Screen_SetWorkAreaOverride(QRect(0, 0, 1366, 728));
        data = std::make_unique<TData>(dir);
        Data = data.get();
        data->AbreTodas();
        Global::CargarIdioma();
        Global::Sesion_Inicia(QStringLiteral("SUPER"), QStringLiteral("Superusuario"), QString());
        Global::ProgramaIniciado = true;
        Global::ResetAjustes(false);
    }
    std::unique_ptr<TData> data;
};

Entorno& entorno()
{
    static Entorno e;
    return e;
}

// The browser as its entry routine shows it, without the modal loop.
struct Navegador {
    Navegador()
    {
        form = Form_Create<TDiarioPresupuestos_Form>(dd_Presupuestos, QString(), nullptr);
        General::Form_ScaleAndPlace(form.get(), 0);
        form->Form_OnShow();
        form->show();
        form->Grid->repaint();
    }
    ~Navegador() { form->Form_OnHide(); }
    FormPtr<TDiarioPresupuestos_Form> form;
};

void pinta(TDiarioPresupuestos_Form& f)
{
    f.Grid->viewport()->repaint();
    QApplication::processEvents();
}

// The rows the grid shows whole in its viewport with a quote's number in
// one of their cells (read from the view's model), and the rows its
// viewport holds at the rows' height: with 100,000 quotes every row a page
// holds shows one.
struct Vistas {
    int Filas = 0, Caben = 0;
};
Vistas filasVistas(TDiarioPresupuestos_Form& f)
{
    static const QRegularExpression numero(QStringLiteral("^\\d{4}/\\d{5}$"));
    Vistas v;
    QTableView* g = f.Grid;
    const int alto = g->viewport()->height();
    v.Caben = alto / g->verticalHeader()->defaultSectionSize();
    QAbstractItemModel* m = g->model();
    for (int r = 0; r < m->rowCount(); ++r) {
        const int y = g->rowViewportPosition(r);
        if (y < 0 || y + g->rowHeight(r) > alto)
            continue;
        for (int c = 0; c < m->columnCount(); ++c)
            if (numero.match(m->data(m->index(r, c)).toString().trimmed()).hasMatch()) {
                ++v.Filas;
                break;
            }
    }
    return v;
}

void BM_PrimeraPagina(benchmark::State& state)
{
    entorno();
    Vistas v{-1, 0};
    for (auto _ : state) {
        Navegador n;
        pinta(*n.form);
        state.PauseTiming();
        const Vistas w = filasVistas(*n.form);
        v = v.Filas < 0 || w.Filas < v.Filas ? w : v;
        n.form->Form_OnHide();
        state.ResumeTiming();
    }
    state.counters["filas"] = v.Filas;
    state.counters["filas_caben"] = v.Caben;
}
BENCHMARK(BM_PrimeraPagina)->Unit(benchmark::kMillisecond)->Iterations(10);
TALVEX_GOAL_MS("BM_PrimeraPagina", "<", 100, "browser first page");
TALVEX_WORK_EXPECTED("BM_PrimeraPagina", "filas", "==", "filas_caben",
                     "quotes shown in the first page, the rows it holds (the fewest of the runs)");
TALVEX_WORK("BM_PrimeraPagina", "filas", "quotes shown, never none");

void BM_FinYAvPag(benchmark::State& state)
{
    entorno();
    Navegador n;
    const Qt::Key tecla = state.range(0) == 0 ? Qt::Key_End : Qt::Key_PageDown;
    int movidas = 0, enSuSitio = 0;
    for (auto _ : state) {
        state.PauseTiming();
        n.form->Grid->RunButton(mdgb_First);
        pinta(*n.form);
        const int antes = n.form->Grid->DataSet()->RecNo();
        state.ResumeTiming();
        QTest::keyClick(n.form->Grid, tecla);
        pinta(*n.form);
        state.PauseTiming();
        db::TDataSet* ds = n.form->Grid->DataSet();
        movidas += ds->RecNo() != antes;
        // Where the key left the quote: End, with none after it in the
        // order; Page Down, a page of rows after the first (the rows the
        // viewport holds, less the one it keeps, give or take one).
        if (state.range(0) == 0) {
            const int tras = ds->MoveBy(1);
            ds->MoveBy(-tras);
            enSuSitio += tras == 0;
        } else {
            const int pagina = filasVistas(*n.form).Caben;
            const int desde = -ds->MoveBy(-(pagina + 2));
            ds->MoveBy(desde);
            enSuSitio += desde >= pagina - 2 && desde <= pagina;
        }
        state.ResumeTiming();
    }
    state.counters["movidas"] = movidas;
    state.counters["en_su_sitio"] = enSuSitio;
    state.SetLabel(state.range(0) == 0 ? "Fin" : "AvPag");
}
BENCHMARK(BM_FinYAvPag)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(20);
TALVEX_GOAL_MS("BM_FinYAvPag", "<", 50, "End, Page Down");
TALVEX_WORK_IS("BM_FinYAvPag", "movidas", 20, "keys that moved to another quote, the 20 of the run");
TALVEX_WORK_IS("BM_FinYAvPag", "en_su_sitio", 20,
               "keys that left the last quote (End) or the one a page on (Page Down), the 20 of the run");

// The order the grid's table stands in.
QString ordenDe(TDiarioPresupuestos_Form& f)
{
    auto* t = dynamic_cast<db::TApolloTable*>(f.Grid->DataSet());
    return t ? t->IndexName() : QString();
}

void BM_CambioDeOrden(benchmark::State& state)
{
    entorno();
    Navegador n;
    int orden = 0;
    Vistas v{-1, 0};
    // Each change leaves the table in an order the pass before did not:
    // the passes that did, the fewest; and the orders gone through.
    talvex::bench::EachPass cambiadas;
    QSet<QString> ordenes;
    QString antes = ordenDe(*n.form);
    for (auto _ : state) {
        orden = (orden + 1) % 4;
        n.form->Grid->SetIndexNo(orden);
        pinta(*n.form);
        state.PauseTiming();
        const Vistas w = filasVistas(*n.form);
        v = v.Filas < 0 || w.Filas < v.Filas ? w : v;
        const QString ahora = ordenDe(*n.form);
        cambiadas.did(!ahora.isEmpty() && ahora != antes);
        ordenes.insert(ahora);
        antes = ahora;
        state.ResumeTiming();
    }
    state.counters["filas"] = v.Filas;
    state.counters["filas_caben"] = v.Caben;
    cambiadas.set(state, "cambiadas");
    state.counters["ordenes"] = double(ordenes.size());
}
BENCHMARK(BM_CambioDeOrden)->Unit(benchmark::kMillisecond)->Iterations(20);
TALVEX_GOAL_MS("BM_CambioDeOrden", "<", 50, "change of order");
TALVEX_WORK_EXPECTED("BM_CambioDeOrden", "filas", "==", "filas_caben",
                     "quotes shown after each change, the rows the page holds (the fewest)");
TALVEX_WORK("BM_CambioDeOrden", "filas", "quotes shown, never none");
TALVEX_WORK_IS("BM_CambioDeOrden", "cambiadas", 1, "changes that left the table in another order, every one");
TALVEX_WORK_IS("BM_CambioDeOrden", "ordenes", 4, "orders gone through, the four the grid offers in turn");

// A text only one of the last five quotes holds in its observations
// ("Obra 99995:" to "Obra 99999:"), another each pass: the search walks
// every quote before it, as one that finds nothing walks them all, and
// must stop on that quote's record (quote n is record n + 1).
void BM_BusquedaDelUltimo(benchmark::State& state)
{
    Entorno& e = entorno();
    TDiarioPresupuestos_Buscar_Parametros p;
    p.En = 1;
    int k = 0;
    talvex::bench::EachPass halladas;
    for (auto _ : state) {
        state.PauseTiming();
        const int quote = kPresupuestos - 1 - k++ % 5;
        p.Buscar = QStringLiteral("Obra %1:").arg(quote);
        state.ResumeTiming();
        const int r = DiarioPresupuestos_Buscar::Busca(&e.data->PresupueAUX, p, 0, [] { QApplication::processEvents(); });
        state.PauseTiming();
        halladas.did(r == quote + 1);
        state.ResumeTiming();
    }
    halladas.set(state, "halladas");
    state.counters["presupuestos"] = e.data->PresupueAUX.RecordCount();
}
BENCHMARK(BM_BusquedaDelUltimo)->Unit(benchmark::kMillisecond)->Iterations(5);
TALVEX_GOAL_MS("BM_BusquedaDelUltimo", "<", 1000, "search walking every quote");
TALVEX_WORK_IS("BM_BusquedaDelUltimo", "presupuestos", kPresupuestos, "quotes in the table searched, those written");
TALVEX_WORK_IS("BM_BusquedaDelUltimo", "halladas", 1,
               "searches that stopped on the quote whose observations they sought, every one");

// Lines of quote 0 with a quantity passed on; with `cantidad`, those whose
// quantity passed on is that one, to the cent.
int servidas(Entorno& e, double cantidad = -1)
{
    db::TApolloTable* t = &e.data->Presupu1AUX;
    t->Refresh();
    const QString clave = Global::Diario_ClaveCabecera(numero(0), 0, dd_Presupuestos);
    int n = 0;
    for (bool hay = GeneralApollo::Apollo_Busca(t, QStringLiteral("NUM"), clave);
         hay && !GeneralApollo::Apollo_ClaveEofODistinta(t, clave); t->Next()) {
        const double servido = t->FieldByName(QStringLiteral("CANTIDADSE"))->AsFloat();
        n += cantidad < 0 ? servido > 0 : std::llround(servido * 100) == std::llround(cantidad * 100);
    }
    return n;
}

// The order's quantities added to the quote's lines (timed), then taken
// back outside the timing: every run starts from the same quote.
void BM_ActualizarServido100(benchmark::State& state)
{
    Entorno& e = entorno();
    int lineas = -1, restos = 0;
    for (auto _ : state) {
        state.PauseTiming();
        GeneralApollo::Apollo_Busca(&e.data->Pedidos, QStringLiteral("NUM"), Global::Diario_ClaveNumero(kPedido));
        state.ResumeTiming();
        DiarioPresupuestos::ActualizarServido(dd_Pedidos, true);
        state.PauseTiming();
        // Each order line (quantity 1) passes its quantity on to its quote line.
        const int n = servidas(e, 1);
        lineas = lineas < 0 ? n : std::min(lineas, n);
        DiarioPresupuestos::ActualizarServido(dd_Pedidos, false);
        restos += servidas(e);
        state.ResumeTiming();
    }
    state.counters["lineas"] = lineas;
    state.counters["restos"] = restos;
}
BENCHMARK(BM_ActualizarServido100)->Unit(benchmark::kMillisecond)->Iterations(20);
TALVEX_GOAL_MS("BM_ActualizarServido100", "<", 20, "ActualizarServido of a 100-line order");
TALVEX_WORK_IS("BM_ActualizarServido100", "lineas", kLineasGrande,
               "quote lines served by the order, its 100, each with the order line's quantity, 1 (the fewest of the runs)");
TALVEX_GOAL_COUNTER("BM_ActualizarServido100", "restos", "<=", 0, "quantities left once taken back");

bool buscaPresupuesto(Entorno& e, const QString& num)
{
    return GeneralApollo::Apollo_Busca(&e.data->Presupue, QStringLiteral("NUM"),
                                       Global::Diario_ClaveCabecera(num, 0, dd_Presupuestos));
}

void BM_EditorPrimeraPintura(benchmark::State& state)
{
    Entorno& e = entorno();
    int lineas = -1;
    for (auto _ : state) {
        state.PauseTiming();
        buscaPresupuesto(e, numero(0));
        state.ResumeTiming();
        auto form = Form_Create<TDiarioPresupuestos_Edit_Form>(nullptr);
        form->FDiario = dd_Presupuestos;
        form->FEditMode = General::rem_Edit;
        General::Form_ScaleAndPlace(form.get(), 3);
        form->Form_OnShow();
        form->show();
        form->repaint();
        QApplication::processEvents();
        state.PauseTiming();
        const int n = form->Lineas_Grid->Model()->rowCount();
        lineas = lineas < 0 ? n : std::min(lineas, n);
        form->FCabecera->SalirSinGuardar();
        form.reset();
        state.ResumeTiming();
    }
    state.counters["lineas"] = lineas;
}
BENCHMARK(BM_EditorPrimeraPintura)->Unit(benchmark::kMillisecond)->Iterations(10);
TALVEX_GOAL_MS("BM_EditorPrimeraPintura", "<", 150, "editor first paint, 100 lines");
TALVEX_WORK_IS("BM_EditorPrimeraPintura", "lineas", kLineasGrande,
               "lines in the editor's grid, the quote's 100 (the fewest of the runs)");

// Customer 1 gives its discounts in the lines, customer 2 none: every change
// between them rewrites the quote's 100 lines.
void BM_EditorCambioCliente100(benchmark::State& state)
{
    Entorno& e = entorno();
    GeneralApollo::TApolloTable2& cli = e.data->Clientes;
    for (int c : {1, 2}) {
        GeneralApollo::Apollo_Busca(&cli, QStringLiteral("COD"), QStringLiteral("%1").arg(c, 9, 10, QLatin1Char('0')));
        cli.Edit();
        cli.FieldByName(QStringLiteral("PTJDTOQUEC"))->SetAsInteger(c == 1 ? dpdqcIndicadoEnLineas : dpdqcSinDescuento);
        cli.FieldByName(QStringLiteral("PTJDTOQUEL"))->SetAsInteger(dpdqlUnicoVisible);
        cli.FieldByName(QStringLiteral("PTJDTOUNI1"))->SetAsFloat(c == 1 ? 5 : 0);
        cli.Post();
    }
    e.data->ClientesAUX.Refresh();
    buscaPresupuesto(e, numero(0));
    e.data->Presupue.Edit();
    TDiarioPresupuestos_Edit_Cabecera editor(dd_Presupuestos, General::rem_Edit);
    editor.Carga();
    editor.Engancha();
    // The quote's lines holding customer 1's discount (5) on the lines' twin.
    db::TApolloTable* lin = &e.data->Presupu1AUX;
    const QString clave = Global::Diario_ClaveCabecera(numero(0), 0, dd_Presupuestos);
    const auto conDescuento = [&] {
        lin->Refresh();
        int n = 0;
        for (bool hay = GeneralApollo::Apollo_Busca(lin, QStringLiteral("NUM"), clave);
             hay && !GeneralApollo::Apollo_ClaveEofODistinta(lin, clave); lin->Next())
            n += lin->FieldByName(QStringLiteral("PTJDTOUNI1"))->AsFloat() == 5;
        return n;
    };
    // Each change rewrites the lines: customer 1's discount on all of them,
    // or customer 2's none, the fewest of the passes.
    talvex::bench::EachPass reescritas;
    // The first change is to the customer the quote does not have: the one
    // it has, typed again, changes nothing.
    const bool tieneEl1 = e.data->Presupue.FieldByName(QStringLiteral("CLIENTE"))->AsString().trimmed() ==
                          QStringLiteral("000000001");
    int cliente = tieneEl1 ? 2 : 1;
    for (auto _ : state) {
        e.data->Presupue.FieldByName(QStringLiteral("CLIENTE"))->SetAsString(QString::number(cliente));
        state.PauseTiming();
        const int n = conDescuento();
        reescritas.did(cliente == 1 ? n : kLineasGrande - n);
        state.ResumeTiming();
        cliente = 3 - cliente;
    }
    reescritas.set(state, "reescritas");
    // The lines did take the first customer's discount.
    e.data->Presupue.FieldByName(QStringLiteral("CLIENTE"))->SetAsString(QStringLiteral("1"));
    const int lineas = conDescuento();
    if (lineas == 0)
        state.SkipWithError("las lineas no se han reescrito");
    state.counters["lineas"] = lineas;
    editor.SalirSinGuardar();
}
BENCHMARK(BM_EditorCambioCliente100)->Unit(benchmark::kMillisecond)->Iterations(20);
TALVEX_GOAL_MS("BM_EditorCambioCliente100", "<", 50, "customer change rewriting 100 lines");
TALVEX_WORK_IS("BM_EditorCambioCliente100", "lineas", kLineasGrande,
               "lines rewritten with the customer's discount, the quote's 100");
TALVEX_WORK_IS("BM_EditorCambioCliente100", "reescritas", kLineasGrande,
               "lines each change rewrote with its customer's discount (or none), the fewest of the passes");

// The conversion form (F8) of the quotes: the list of one customer (50 of
// the 100,000 quotes) after the customer filter is typed, the grid painted;
// customers 7 and 8 in turn.
// Goal: under 300 ms.
void BM_F8ListaDeUnCliente(benchmark::State& state)
{
    entorno();
    GeneralApollo::Apollo_Busca(&entorno().data->Presupue, QStringLiteral("NUM"),
                                Global::Diario_ClaveCabecera(numero(6), 0, dd_Presupuestos));
    auto form = Form_Create<TDiarioPresupuestos_Facturar_Form>(dd_Presupuestos, nullptr);
    General::Form_ScaleAndPlace(form.get(), 0);
    form->Form_OnShow();
    form->show();
    // Customers 7 and 8 in turn, so that no pass finds its list made by the
    // one before; the rows listed and those showing the customer's name, as
    // the setup wrote it, the fewest of the passes.
    talvex::bench::EachPass filas, delCliente;
    int n = 0;
    for (auto _ : state) {
        const int c = 7 + n++ % 2;
        form->FParametros.FilNumero.SetTexto(QString());
        form->FParametros.FilCliente = QStringLiteral("%1").arg(c, 9, 10, QLatin1Char('0'));
        form->FParametros.FilPendientes = false;
        form->Filtrar(false);
        form->Cabeceras_Grid->viewport()->repaint();
        QApplication::processEvents();
        state.PauseTiming();
        filas.did(form->TmpCabeceras->RecordCount());
        int suyas = 0;
        if (db::TField* cliente = form->TmpCabeceras->FindField(QStringLiteral("CLIENTENOM")))
            for (form->TmpCabeceras->First(); !form->TmpCabeceras->Eof(); form->TmpCabeceras->Next())
                suyas += cliente->AsString().trimmed() == QStringLiteral("Cliente número %1").arg(c);
        delCliente.did(suyas);
        state.ResumeTiming();
    }
    filas.set(state, "rows");
    delCliente.set(state, "rows_customer");
}
BENCHMARK(BM_F8ListaDeUnCliente)->Unit(benchmark::kMillisecond)->Iterations(10);
TALVEX_GOAL_MS("BM_F8ListaDeUnCliente", "<", 300, "F8 list of one customer");
// Quote n is of customer n % 2,000 + 1: customers 7 and 8 have one in 2,000.
TALVEX_WORK_IS("BM_F8ListaDeUnCliente", "rows", kPresupuestos / kClientes,
               "quotes listed, the customer's 50 (the fewest of the passes)");
TALVEX_WORK_IS("BM_F8ListaDeUnCliente", "rows_customer", kPresupuestos / kClientes,
               "quotes listed with the customer's name, its 50 (the fewest of the passes)");

} // namespace

TALVEX_BENCHMARK_QT_MAIN()
