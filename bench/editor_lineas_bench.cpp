// The document editor on a quote of 100 structure lines drawn from the demo
// catalogue's structures (widths 600-2400, heights 800-2200, one to three
// units): "Calcular" with the refresh that follows it, one whole refresh, and
// the lines page shown and painted.
#include "BenchGoals.h"
#include "catalogue/vidrios/Datos_DistanciasVidrios.h"
#include "catalogue/perfiles/Datos_Perfil.h"
#include "catalogue/junquillos/Datos_TablasJunquillos.h"
#include "controls/runtime/FormRuntime.h"
#include "controls/runtime/General_FormScale.h"
#include "controls/grids/MyDbGrid.h"
#include "demo/Demo.h"
#include "demo/Demo_Codigos.h"
#include "demo/Demo_Estructuras.h"
#include "demo/Demo_Maestros.h"
#include "documents/Global_Configuracion.h"
#include "foundation/general/General_Dates.h"
#include "documents/Documento_Cabecera.h"
#include "documents/Documento_Linea.h"
#include "foundation/tablas/GeneralApollo.h"
#include "foundation/tablas/GeneralTable_Fields.h"
#include "journal/editor/DiarioPresupuestos_Edit.h"
#include "journal/editor/DiarioPresupuestos_Edit_Cabecera.h"
#include "platform/db/DataSetTableModel.h"
#include "platform/db/Field.h"
#include "store/Data.h"
#include "store/Global_Ajustes.h"
#include "store/Global_Carpetas.h"
#include "store/Global_Permisos.h"
#include "store/PrimerInicio.h"
#include "structure/Estructura.h"

#include <QApplication>
#include <QTabWidget>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include "PresupuestoDemoBench.h"

#include <cmath>
#include <memory>
#include <random>

using namespace talvex;
using namespace talvex::Datos;

namespace {

const QString kNumero = QStringLiteral("2026/00100");

struct Entorno : bench::CarpetaDemo {
    Entorno()
    {
        Global::Sesion_Inicia(PrimerInicio::CodigoSuperusuario(), QStringLiteral("Superusuario"), QString());

        // A new quote's header as the editor makes it: the configuration's
        // pricing, trim and labour, the demo customer, VAT 21 %.
        Global::LeerConfiguracion(*D);
        const Global::TConfiguracionPrograma& cfg = Global::Configuracion_Programa;
        TDatos_DiarioCabecera c;
        c.FDiario = dd_Presupuestos;
        c.FNumero = kNumero;
        c.FCliente = QStringLiteral("000000003");
        c.FFecha = General::Date_Today();
        c.FFormaPago = Demo::kFormaPagoContado;
        c.FTipoIva = Demo::kIvaGeneral;
        c.FPtjIva = 21;
        c.FPtjBenQue = cfg.PtjBenQue;
        c.SetPtjBen(Documento::ptjUni, 1, cfg.PtjBen1[0]);
        c.FPtjDtoQueC = dpdqcSinDescuento;
        c.FDptPerTip = cfg.DptPerTip;
        c.FDptPerPro = cfg.DptPerPro;
        c.FDptOfeTip = cfg.DptOfeTip;
        c.FDptOfePro = cfg.DptOfePro;
        c.FDptProImp = cfg.DptProImp;
        c.FDptPtjMed = cfg.DptPtjMed;
        c.FManoQue = cfg.ManoQue;
        c.FManoQSeI = cfg.ManoQSeI;
        c.FManoQSeE = cfg.ManoQSeE;
        c.FManoQRec = cfg.ManoQRec;
        c.FManoCOpe = cfg.ManoCOpe;
        c.FManoC = {cfg.ManoCEla, cfg.ManoCCol, cfg.ManoCSeI, cfg.ManoCSeE, cfg.ManoCRec, cfg.ManoCOtr};
        c.FUsuario = PrimerInicio::CodigoSuperusuario();
        bench::PresupuestoDe100Lineas(*D, c, false);
        D->Presupu1AUX.Refresh();
        D->PresupueAUX.Refresh();
    }
    ~Entorno()
    {
        Global::Sesion_Cierra();
    }

    // The editor in edit mode on the quote, shown.
    FormPtr<TDiarioPresupuestos_Edit_Form> Editor()
    {
        GeneralApollo::Apollo_Busca(&D->Presupue, QStringLiteral("NUM"),
                                    Global::Diario_ClaveCabecera(kNumero, 0, dd_Presupuestos));
        auto form = Form_Create<TDiarioPresupuestos_Edit_Form>(nullptr);
        form->FDiario = dd_Presupuestos;
        form->FEditMode = General::rem_Edit;
        General::Form_ScaleAndPlace(form.get(), 3);
        form->Form_OnShow();
        form->show();
        QApplication::processEvents();
        return form;
    }
    static void Cierra(FormPtr<TDiarioPresupuestos_Edit_Form>& form)
    {
        form->FCabecera->SalirSinGuardar();
        form->Form_OnHide();
        form.reset();
    }
};

Entorno& entorno()
{
    static Entorno e;
    return e;
}

// Counts the paints of a widget.
class Pinturas : public QObject {
public:
    explicit Pinturas(QWidget* w) { w->installEventFilter(this); }
    bool eventFilter(QObject*, QEvent* e) override
    {
        Cuantas += e->type() == QEvent::Paint;
        return false;
    }
    int Cuantas = 0;
};

void BM_CalcularEnEditor(benchmark::State& state)
{
    auto form = entorno().Editor();
    // The lines each pass left calculated (every pass starts from a quote
    // marked not calculated), the fewest of the passes.
    talvex::bench::EachPass calculadas, importeDeLineas, totalDeBase;
    for (auto _ : state) {
        state.PauseTiming();
        form->MarcaSinCalcular();
        QApplication::processEvents();
        state.ResumeTiming();
        form->Calcular();
        form->repaint();
        QApplication::processEvents();
        state.PauseTiming();
        calculadas.did(bench::LineasCalculadas(dd_Presupuestos, kNumero));
        // The header as the editor holds it: "Calcular" stores the lines and
        // leaves the header's totals to "Guardar".
        const bench::TTotalesDocumento totales =
            bench::TotalesDeSusLineas(dd_Presupuestos, kNumero, 0, &entorno().D->Presupue);
        importeDeLineas.did(totales.Importe);
        totalDeBase.did(totales.Total);
        state.ResumeTiming();
    }
    calculadas.set(state, "lineas_cada_pasada");
    importeDeLineas.set(state, "importe_de_sus_lineas");
    totalDeBase.set(state, "total_de_su_base");
    if (!GeneralTable::TablaCampo_GetAsBoolean(&entorno().D->Presupue, QStringLiteral("OKCALC"), false) ||
        GeneralTable::TablaCampo_GetAsFloat(&entorno().D->Presupue, QStringLiteral("TOTIMP"), 0) <= 0)
        state.SkipWithError("el presupuesto no se ha calculado");
    // The amount calculated, in cents: the same quote every run.
    state.counters["importe"] =
        std::round(GeneralTable::TablaCampo_GetAsFloat(&entorno().D->Presupue, QStringLiteral("TOTIMP"), 0) * 100);
    // The lines the calculation marked calculated, read back on the lines' twin.
    state.counters["lineas_calculadas"] = bench::LineasCalculadas(dd_Presupuestos, kNumero);
    Entorno::Cierra(form);
}
BENCHMARK(BM_CalcularEnEditor)->Unit(benchmark::kMillisecond)->Iterations(5)->MeasureProcessCPUTime();
TALVEX_GOAL_MS("BM_CalcularEnEditor", "<", 1200, "Calcular with its refresh");
TALVEX_WORK("BM_CalcularEnEditor", "importe", "the quote's amount calculated, in cents");
// The setup writes 100 structure lines, every one of the demo's catalogue.
TALVEX_WORK_IS("BM_CalcularEnEditor", "lineas_calculadas", 100, "lines calculated, those of the quote");
TALVEX_WORK_IS("BM_CalcularEnEditor", "lineas_cada_pasada", 100, "lines each pass calculated, the fewest: the quote's 100");
TALVEX_WORK_IS("BM_CalcularEnEditor", "importe_de_sus_lineas", 1,
               "each pass's quote amount the sum of its lines' amounts, to the thousandth");
TALVEX_WORK_IS("BM_CalcularEnEditor", "total_de_su_base", 1,
               "each pass's total with taxes its amount less discounts with its taxes, to the cent");

// The box of the header that a refresh shows on the quote: the first of
// them, the others as they are.
QWidget* cajaMostrada(QWidget& form)
{
    for (QWidget* w : form.findChildren<QWidget*>())
        if (w->objectName().startsWith(QLatin1String("Ed")) && w->isVisible())
            return w;
    return nullptr;
}

void BM_Refresca(benchmark::State& state)
{
    auto form = entorno().Editor();
    form->Refresca();
    QWidget* caja = cajaMostrada(*form);
    // Each pass finds that box hidden (outside the timing), as a change of
    // the quote's state would leave it: a refresh that skipped its work
    // leaves it so.
    talvex::bench::EachPass mostradas;
    for (auto _ : state) {
        state.PauseTiming();
        if (caja)
            caja->hide();
        state.ResumeTiming();
        form->Refresca();
        mostradas.did(caja && caja->isVisible());
    }
    mostradas.set(state, "caja_mostrada");
    state.counters["lineas"] = form->Lineas_Grid->Model()->rowCount();
    Entorno::Cierra(form);
}
BENCHMARK(BM_Refresca)->Unit(benchmark::kMillisecond)->Iterations(50)->MeasureProcessCPUTime();
TALVEX_GOAL_MS("BM_Refresca", "<", 30, "Refresca");
TALVEX_WORK_IS("BM_Refresca", "lineas", 100, "lines in the refreshed grid, the 100 the setup wrote");
TALVEX_WORK_IS("BM_Refresca", "caja_mostrada", 1, "the header's box shown again by each refresh");

void BM_PaginaLineas(benchmark::State& state)
{
    auto form = entorno().Editor();
    // The grid's paints in each pass, the fewest of the passes: the page
    // shown and painted every time.
    Pinturas pinturas(form->Lineas_Grid->viewport());
    talvex::bench::EachPass pintadas;
    for (auto _ : state) {
        state.PauseTiming();
        form->Paginas->setCurrentWidget(form->PagPrincipal);
        QApplication::processEvents();
        pinturas.Cuantas = 0;
        state.ResumeTiming();
        form->Paginas->setCurrentWidget(form->PagLineas);
        form->repaint();
        QApplication::processEvents();
        pintadas.did(pinturas.Cuantas);
    }
    pintadas.set(state, "pintadas");
    state.counters["lineas"] = form->Lineas_Grid->Model()->rowCount();
    Entorno::Cierra(form);
}
BENCHMARK(BM_PaginaLineas)->Unit(benchmark::kMillisecond)->Iterations(20)->MeasureProcessCPUTime();
TALVEX_GOAL_MS("BM_PaginaLineas", "<", 100, "lines page shown and painted");
TALVEX_WORK_IS("BM_PaginaLineas", "lineas", 100, "lines in the page's grid, the 100 the setup wrote");
TALVEX_WORK_AT_LEAST("BM_PaginaLineas", "pintadas", 1, "paints of the lines' grid in each pass, the fewest");

} // namespace

TALVEX_BENCHMARK_QT_MAIN()
