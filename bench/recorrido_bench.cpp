// The whole road of the program on a 100-line quote of the demo folder,
// timed step by step (wall time, each step once, as the user waits for it)
// and set beside the goal of the step's own benchmark:
//   customers' browse, a record form added, saved    < 150 ms (100 + 50, masters)
//   copy of a catalogue structure (dialog, rows)     < 50 ms  (masters)
//   line editor on the copy: opened, transom deleted,
//     Calcular, Save                                 < 230 ms (150 + 30 + 50, line editor)
//   Calcular of the 100-line quote                   < 1.2 s  (journal editor)
//   F4 print dialog, every printout to PDF (the supplier
//     order for every supplier)                      the sum of each printout's goal
//   F7 quote to order, order to note, note to invoice < 200 ms each (passing on)
//   the payment stored                                no goal of its own
//   listings of customers, quotes, structures to PDF < 2 s, < 5 s, < 2 s
// The listings' goals are those of bench/listados_bench.cpp, which name their
// data: before them the folder gets 50,000 customers and 100,000 quote
// headers more (outside the timing).  The structures' listing has no goal of
// a size: it lists the demo catalogue and its copy.
// Each step also shows the work it did (the record saved, the files and pages
// written, the lines passed on, the records listed); a step whose work is not
// there, or that made the program report a message, is missed with the
// reason.  A table of the steps goes to the standard output, then a line per
// step for scripts/bench.sh (bench/BenchGoals.h), and one for the process's
// peak memory over the whole road (< 300 MB, as bench/listados_bench.cpp
// holds the process that lists the same data); the exit code is 1 when a
// step or the peak is missed.  Build in Release; run under QT_QPA_PLATFORM=offscreen.
#include "PresupuestoDemo.h"

#include "BenchGoals.h"
#include "LecturaListadoBench.h"
#include "PresupuestoDemoBench.h"

#include "ControlsTestSupport.h"
#include "controls/inputs/MyButton.h"
#include "controls/inputs/MyCheckBox.h"
#include "controls/inputs/MyComboBox.h"
#include "demo/Demo_Estructuras.h"
#include "documents/Datos_DiarioSeleccion.h"
#include "documents/FacturarProceso.h"
#include "journal/Diario_Instala.h"
#include "journal/dialogs/DiarioPresupuestos_Facturar.h"
#include "journal/dialogs/DiarioPresupuestos_Pagar.h"
#include "listings/catalogo/Listado_Fichero_Estructuras.h"
#include "listings/frame/Listado_Form.h"
#include "listings/journals/Listado_Diario_Presupuestos.h"
#include "listings/masters/Listado_Fichero_Terceros.h"
#include "masters_business/Fichero_Clientes.h"
#include "masters_business/MastersBusiness.h"
#include "masters_common/Dlg_CodigoNuevo.h"
#include "printouts/dialog/DiarioPresupuestos_Impreso_Dialogo.h"
#include "printouts/dialog/DiarioPresupuestos_Impreso_Dialogo_Reglas.h"
#include "printouts/proveedor/DiarioPresupuestos_Impreso_PedidoProveedor.h"
#include "report_ui/GlobalFastReport.h"
#include "shell/Shell_Hooks.h"
#include "store/Datos_Configuracion.h"
#include "structure_editor/contents/EstructuraEditor_Instala.h"
#include "structure_editor/design/EstructuraCtrl.h"
#include "structure_editor/dialogs/Fichero_Estructuras.h"
#include "structure_editor/line_editor/DiarioPresupuestos_Edit_LineaEstructura.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QRegularExpression>
#include <QSet>
#include <QTabWidget>
#include <QTest>

#include <cmath>
#include <cstdio>
#include <map>
#include <random>

using namespace printoutstest;
using talvex::test::DialogScope;

namespace {

const QString kNumero = QStringLiteral("2026/00100");
const char* const kDiarios[] = {"presupuesto", "pedido", "albarán", "factura"};

struct Paso {
    QString Nombre;
    double Ms = 0;
    double MetaMs = 0;   // 0: none of its own
    QString Trabajo;     // what the step did, for the reader
    QString Falta;       // why its work is not there; empty when it is
    double Carga = 0;    // the machine's load average when it ran
};

constexpr int kClientesListado = 50000;
constexpr int kPresupuestosListado = 100000;

// The pages of a PDF file ("/Type /Page" objects of Qt's PDF writer); 0
// when there is no such file.
int paginasPdf(const QString& fichero)
{
    QFile f(fichero);
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    static const QRegularExpression pagina(QStringLiteral("/Type\\s*/Page[^s]"));
    return int(QString::fromLatin1(f.readAll()).count(pagina));
}

// The printouts' goals of bench/printouts_bench.cpp, by the dialog's names.
const std::map<QString, double> kMetaImpreso = {
    {"OfertaClienteNorm", 1000}, {"OfertaClienteResu", 1000}, {"OfertaClienteExte", 1000},
    {"OfertaClienteCons", 500},  {"OfertaClienteColu", 500},  {"UsoInterno", 2000},
    {"CostesReagrupa", 500},     {"CostesElemento", 1000},    {"Despiece", 1500},
    {"HojaTaller", 3000},        {"HojaCortes", 1500},        {"PedidoProveedor", 5000},
};

class Recorrido {
public:
    Recorrido()
    {
        ConfigAnterior = std::exchange(Datos_Configuracion::Configuracion,
                                       std::make_unique<Datos_Configuracion::TDatos_Configuracion>());
        GlobalFastReport::FR_SetFuenteImpresoras(
            [] { return GlobalFastReport::TFR_ImpresorasSistema{{"Oficina"}, "Oficina"}; });
        GlobalFastReport::FR_CargarImpresoras();
        Shell::InstallFiltrosHooks();
        Shell::InstallAvisosCalculoHook();
        Shell::InstallMaestros();
        Shell::InstallDiarioDialogos();
        EstructuraEditor::InstalaEditores();
        Diario::InstalaDialogos();
        MastersBusiness::Instala();
        DiarioPresupuestos_Impreso::Estado_Init();
    }
    ~Recorrido() { Datos_Configuracion::Configuracion = std::move(ConfigAnterior); }

    // Times the step; a message the program reported meanwhile misses it.
    template <class F> Paso& Mide(const QString& nombre, double meta, F&& f)
    {
        const qsizetype mensajes = dialogos.Reporter->messages.size();
        QElapsedTimer t;
        t.start();
        f();
        Paso paso;
        paso.Nombre = nombre;
        paso.Ms = t.nsecsElapsed() / 1e6;
        paso.MetaMs = meta;
        paso.Carga = talvex::bench::detail::load();
        if (dialogos.Reporter->messages.size() > mensajes)
            paso.Falta = QStringLiteral("el programa ha dicho: ") + dialogos.Reporter->messages.last().simplified();
        Pasos.push_back(paso);
        return Pasos.back();
    }
    // The step's work: Hecho says whether it is there (else Falta says why).
    static void Trabajo(Paso& paso, const QString& trabajo, bool hecho, const QString& falta)
    {
        paso.Trabajo = trabajo;
        if (!hecho && paso.Falta.isEmpty())
            paso.Falta = falta;
    }

    void Cliente()
    {
        dialogos.Then([this](TForm& browse) {
            dialogos.Then([](TForm& f) {
                for (auto [campo, texto] : {std::pair{"EdNombre", "Carmen Ortega Vidal"}, std::pair{"EdCifnif", "12345678Z"}}) {
                    QLineEdit* e = f.findChild<QLineEdit*>(QLatin1String(campo));
                    e->setFocus();
                    QTest::keyClicks(e, QLatin1String(texto));
                    QTest::keyClick(e, Qt::Key_Tab);
                }
                QTest::mouseClick(f.findChild<TMyButton*>(QStringLiteral("Button_Save")), Qt::LeftButton);
            });
            QTest::keyClick(browse.findChild<QWidget*>(QStringLiteral("Grid")), Qt::Key_Insert);
            browse.SetModalResult(mrCancel);
        });
        Paso& paso = Mide("Clientes: navegador, ficha nueva, guardada", 150,
                          [] { Fichero_Clientes::Abrir(General::tem_Edit); });
        const bool guardado = GeneralApollo::Apollo_Busca(&p.D.Clientes, QStringLiteral("COD"), QStringLiteral("000000007"));
        Trabajo(paso, guardado ? QStringLiteral("cliente 000000007 guardado") : QStringLiteral("ningún cliente guardado"),
                guardado, QStringLiteral("el cliente nuevo no se ha guardado (%1 formas)").arg(dialogos.Runner->Runs));
    }

    void Estructura()
    {
        GeneralApollo::Apollo_Busca(&p.D.Estructu, QStringLiteral("COD"), QStringLiteral("FIJO-MONT").leftJustified(15));
        dialogos.Then([](TForm& f) {
            f.findChild<QLineEdit*>(QStringLiteral("EdCodigoA"))->setText(QStringLiteral("FIJO-UNO"));
            f.SetModalResult(mrOk);
        });
        Paso& copia = Mide("Copia de FIJO-MONT", 50, [] { Dlg_CopiarEnFichero::Abrir(Datos::dateEstructura); });
        const bool copiada =
            GeneralApollo::Apollo_Busca(&p.D.Estructu, QStringLiteral("COD"), QStringLiteral("FIJO-UNO").leftJustified(15));
        Trabajo(copia, copiada ? QStringLiteral("FIJO-UNO en el catálogo") : QStringLiteral("sin copia"), copiada,
                QStringLiteral("la copia FIJO-UNO no está en el catálogo"));
        dialogos.Then([](TForm& forma) {
            auto& f = static_cast<TDiarioPresupuestos_Edit_LineaEstructura_Form&>(forma);
            f.Paginas->setCurrentWidget(f.Dise_Pagina);
            QTest::mouseClick(f.findChild<QWidget*>(QStringLiteral("Dise_Button_Delete")), Qt::LeftButton);
            TEstructuraCtrl* c = f.FControlDise;
            c->repaint();
            const QPoint en = c->PixelDeMundo(500, 990);
            QTest::mouseClick(c, Qt::LeftButton, {}, en);
            QTest::mouseClick(f.findChild<QWidget*>(QStringLiteral("Button_Calc")), Qt::LeftButton);
            QTest::mouseClick(f.findChild<QWidget*>(QStringLiteral("Button_Save")), Qt::LeftButton);
        });
        Paso& editor = Mide("Editor de la copia: sin travesaño, Calcular, Guardar", 230, [] {
            DiarioPresupuestos_Edit_LineaEstructura::Abrir(Datos::ddloe_Estructuras, General::rem_Edit,
                                                           Datos::dtlNormal);
        });
        // Saved with one light left.
        TEstructura e;
        int vidrios = 0;
        if (GeneralApollo::Apollo_Busca(&p.D.Estructu, QStringLiteral("COD"), QStringLiteral("FIJO-UNO").leftJustified(15)) &&
            e.LoadFromField(p.D.Estructu.FieldByName(QStringLiteral("ESTRUCTURA")), false, true))
            for (int i = 0; i < e.Elementos().Count(); ++i)
                if (const TEstructuraElemento* el = e.Elementos().EnUso(i))
                    vidrios += el->Tipo == deetVidrio ? 1 : 0;
        Trabajo(editor, QStringLiteral("guardada con %1 vidrio(s)").arg(vidrios), vidrios == 1,
                QStringLiteral("la copia no se ha guardado sin su travesaño"));
    }

    // The 100 lines written as the printouts' benchmark writes them, the new
    // structure the first.
    void Presupuesto()
    {
        TDatos_DiarioCabecera c;
        p.CabeceraNueva(c, dd_Presupuestos, kNumero, 0, QStringLiteral("000000007"), QDate(2026, 3, 5));
        p.GuardaCabecera(c);
        std::mt19937 azar(2026);
        const std::vector<Demo::TEstructuraDemo>& tipos = Demo::EstructurasDemo();
        for (int n = 1; n <= 100; ++n) {
            TDatos_DiarioLinea l;
            if (n == 1) {
                p.LineaEstructura(l, c, n, QStringLiteral("FIJO-UNO"), 1);
            } else {
                const Demo::TEstructuraDemo& t = tipos[azar() % tipos.size()];
                p.LineaEstructura(l, c, n, t.Codigo, 1 + int(azar() % 3), QStringLiteral("HUECO %1").arg(n));
                l.Estructura().SetAnchoAltoSep(600 + 10 * int(azar() % 181), 800 + 10 * int(azar() % 141), 0);
                l.FAncho = int(l.Estructura().Ancho());
                l.FAlto = int(l.Estructura().Alto());
            }
            p.GuardaLinea(l);
        }
        const int antes = talvex::bench::LineasCalculadas(dd_Presupuestos, kNumero);
        Paso& paso = Mide("Calcular del presupuesto de 100 líneas", 1200, [this] { p.Calcula(dd_Presupuestos, kNumero); });
        p.Selecciona(dd_Presupuestos, kNumero);
        const GeneralApollo::TApolloTable2* t = Global::Diario_TablaCabecera(dd_Presupuestos);
        const bool calculado = t->FieldByName(QStringLiteral("OKCALC"))->AsBoolean() &&
                               t->FieldByName(QStringLiteral("TOTIMP"))->AsFloat() > 0;
        // The lines written were not calculated: those marked so after it
        // are the step's. The header's totals, those of its lines.
        const int lineas = talvex::bench::LineasCalculadas(dd_Presupuestos, kNumero);
        const talvex::bench::TTotalesDocumento totales = talvex::bench::TotalesDeSusLineas(dd_Presupuestos, kNumero);
        Trabajo(paso, QStringLiteral("%1 líneas calculadas (%2 antes), %3%4").arg(lineas).arg(antes).arg(calculado ? "calculado" : "sin calcular",
                                                                                    totales.Importe && totales.Total ? "" : ", totales distintos de los de sus líneas"),
                calculado && antes == 0 && lineas == 100 && totales.Importe && totales.Total,
                QStringLiteral("el presupuesto no ha quedado calculado con sus 100 líneas y los totales de ellas"));
    }

    // The PDF files of Listados and their pages.
    std::pair<int, int> Pdfs() const
    {
        int ficheros = 0, paginas = 0;
        for (const QFileInfo& f : QDir(p.Listados()).entryInfoList({QStringLiteral("*.pdf")}, QDir::Files)) {
            ++ficheros;
            paginas += paginasPdf(f.filePath());
        }
        return {ficheros, paginas};
    }

    // F4: every printout offered ticked, to PDF. The files it must write,
    // worked out apart from the files written: one a printout ticked, the
    // supplier order one a supplier its lists hold pieces for.
    void Imprime(TDatosDiario d, const QString& numero)
    {
        p.Selecciona(d, numero);
        double meta = 200;   // the dialog shown
        int marcados = 0, proveedores = -1;
        dialogos.Then([this, &meta, &marcados, &proveedores](TForm& f) {
            auto& x = dynamic_cast<TDiarioPresupuestos_Impreso_Form&>(f);
            for (const DiarioPresupuestos_Impreso::TImpresoDialogo& i : DiarioPresupuestos_Impreso::ImpresosDialogo()) {
                auto* si = f.findChild<TMyCheckBox*>(QStringLiteral("EdSi_") + QLatin1String(i.Nombre));
                if (!si || !si->isEnabled() || !si->isVisible())
                    continue;
                if (!si->Checked())
                    QTest::mouseClick(si, Qt::LeftButton, {}, QPoint(8, si->height() / 2));
                marcados += si->Checked() && QLatin1String(i.Nombre) != QLatin1String("PedidoProveedor");
                meta += kMetaImpreso.count(QLatin1String(i.Nombre)) ? kMetaImpreso.at(QLatin1String(i.Nombre)) : 0;
            }
            // The supplier order for every supplier ("<Todos>" in its options).
            QWidget* b = f.findChild<QWidget*>(QStringLiteral("Button_Opciones_PedidoProveedor"));
            auto* siProveedor = f.findChild<TMyCheckBox*>(QStringLiteral("EdSi_PedidoProveedor"));
            if (b && b->isEnabled() && b->isVisible() && siProveedor && siProveedor->isEnabled() && siProveedor->isVisible()) {
                dialogos.Then([&proveedores](TForm& o) {
                    if (auto* lista = o.findChild<QListWidget*>(QStringLiteral("EdProveedor"))) {
                        lista->setCurrentRow(0);
                        proveedores = 0;
                    }
                    QTest::mouseClick(o.findChild<QWidget*>(QStringLiteral("Button_Save")), Qt::LeftButton);
                });
                QTest::mouseClick(b, Qt::LeftButton);
            }
            x.EdDestino->setCurrentIndex(int(GlobalFastReport::FR_Destino_FicheroPDF));
            emit x.EdDestino->activated(int(GlobalFastReport::FR_Destino_FicheroPDF));
            QTest::mouseClick(x.Button_Print, Qt::LeftButton, {}, QPoint(8, x.Button_Print->height() / 2));
        });
        // The files of the journals before it are kept apart: what is left is this step's.
        const QString aparte = QDir(p.Listados()).filePath(QStringLiteral("anteriores"));
        QDir().mkpath(aparte);
        for (const QFileInfo& f : QDir(p.Listados()).entryInfoList({QStringLiteral("*.pdf")}, QDir::Files))
            QFile::rename(f.filePath(), QDir(aparte).filePath(f.fileName()));
        Paso& paso = Mide(QStringLiteral("F4 en %1, todos los impresos a PDF").arg(kDiarios[d - 1]), 0,
                          [d] { DiarioPresupuestos_Impreso::Abrir(d); });
        paso.MetaMs = meta;
        // The suppliers the order has pieces for with the options saved:
        // its lists made again after the step, nothing printed.
        if (proveedores == 0) {
            TDiarioPresupuestos_Impreso_PedidoProveedor_Form pedido;
            pedido.FParametros = DiarioPresupuestos_Impreso::Estado().Guardados[size_t(d - 1)].PedidoProveedor;
            pedido.PonDiario(d);
            pedido.GeneraDatos();
            proveedores = int(pedido.FProveedores.size());
            pedido.TmpLineas.Close();
            pedido.TmpCabeceras.Close();
        }
        const int esperados = marcados + std::max(0, proveedores);
        // Each file read back: its pages, and the lines' references the
        // step's files print ("HUECO n", lines 2 to 100), which must hold
        // every one of those the document's lines hold.
        int ficheros = 0, paginas = 0, vacios = 0;
        QSet<QString> referencias;
        QString error;
        static const QRegularExpression referencia(QStringLiteral("HUECO (\\d+)"));
        for (const QFileInfo& f : QDir(p.Listados()).entryInfoList({QStringLiteral("*.pdf")}, QDir::Files)) {
            ++ficheros;
            const int n = paginasPdf(f.filePath());
            paginas += n;
            vacios += n == 0;
            bool sinHerramienta = false;
            const QByteArray texto = talvex::bench::salidaDe(
                QStringLiteral("pdftotext"), {QStringLiteral("-enc"), QStringLiteral("UTF-8"), f.filePath(), QStringLiteral("-")},
                error, &sinHerramienta);
            for (auto it = referencia.globalMatch(QString::fromUtf8(texto)); it.hasNext();)
                referencias.insert(it.next().captured(1));
        }
        const QSet<QString> deLineas = talvex::bench::ReferenciasDocumento(d, numero, referencia);
        const int enLineas = int(deLineas.size());
        referencias.intersect(deLineas);
        Trabajo(paso,
                QStringLiteral("%1 ficheros PDF de %2, %3 páginas, %4 referencias de %5")
                    .arg(ficheros).arg(esperados).arg(paginas).arg(referencias.size()).arg(enLineas),
                error.isEmpty() && proveedores != 0 && ficheros == esperados && vacios == 0 && enLineas > 0
                    && int(referencias.size()) == enLineas,
                !error.isEmpty() ? QStringLiteral("no se han podido leer los PDF: %1").arg(error)
                                 : QStringLiteral("%1 ficheros PDF (%2 sin páginas) de los %3 marcados, %4 referencias de las %5 de sus líneas")
                                       .arg(ficheros).arg(vacios).arg(esperados).arg(referencias.size()).arg(enLineas));
    }

    QString Pasa(TDatosDiario d, const QString& numero)
    {
        const QString nuevo = DiarioPresupuestos_Facturar::SiguienteNumero(d);
        // The source's lines' amounts: a whole conversion passes them on as they are.
        const std::map<int, long long> importes = talvex::bench::ImportesDeLineas(d, numero);
        Paso& paso = Mide(QStringLiteral("F7 de %1 a %2").arg(kDiarios[d - 1], kDiarios[d]), 200, [&] {
            TDatos_DiarioSeleccion s(d);
            s.CabeceraAdd(numero, 0, true);
            FacturarProceso_Ejecutar(nuevo, true, s);
        });
        const int lineas = talvex::bench::LineasDocumento(TDatosDiario(int(d) + 1), nuevo);
        int iguales = 0;
        for (const auto& [linea, importe] : talvex::bench::ImportesDeLineas(TDatosDiario(int(d) + 1), nuevo))
            iguales += importes.count(linea) && importes.at(linea) == importe;
        // Every line is passed on whole: the quote's 100 reach the invoice,
        // each with its amount.
        Trabajo(paso, QStringLiteral("%1 líneas en %2, %3 con el importe de la suya").arg(lineas).arg(nuevo).arg(iguales),
                lineas == 100 && iguales == 100,
                QStringLiteral("el %1 %2 tiene %3 líneas, no las 100 del presupuesto, %4 con el importe de la suya")
                    .arg(kDiarios[d], nuevo).arg(lineas).arg(iguales));
        return nuevo;
    }

    void Cobra(const QString& factura)
    {
        p.Selecciona(dd_Facturas, factura);
        GeneralApollo::TApolloTable2* t = Global::Diario_TablaCabecera(dd_Facturas);
        const double total = t->FieldByName(QStringLiteral("TOTIMPCIVA"))->AsFloat();
        Paso& paso = Mide("Cobro (F11, guardado)", 0, [&] { DiarioPresupuestos_Pagar::Guarda(t, total); });
        p.Selecciona(dd_Facturas, factura);
        const double pagado = t->FieldByName(QStringLiteral("IMPPAGADO"))->AsFloat();
        Trabajo(paso, QStringLiteral("pagado %1 de %2").arg(pagado, 0, 'f', 2).arg(total, 0, 'f', 2),
                total > 0 && std::abs(pagado - total) < 0.005, QStringLiteral("el importe pagado no se ha guardado"));
    }

    // The data the listings' goals name, written outside the timing: 50,000
    // customers and 100,000 quote headers (for 5,000 of those customers in
    // turn, with a date and a total each), beside the road's own, as
    // bench/listados_bench.cpp writes them.
    void DatosDeListados()
    {
        QElapsedTimer t;
        t.start();
        GeneralApollo::TApolloTable2& c = p.D.Clientes;
        for (int n = 1; n <= kClientesListado; ++n) {
            c.Append();
            c.FieldByName(QStringLiteral("CODIGO"))->SetAsString(QStringLiteral("%1").arg(100000 + n, 9, 10, QLatin1Char('0')));
            c.FieldByName(QStringLiteral("CIFNIF"))->SetAsString(QStringLiteral("B%1").arg(n, 8, 10, QLatin1Char('0')));
            c.FieldByName(QStringLiteral("NOMBRE"))->SetAsString(QStringLiteral("Cliente número %1, S.L.").arg(n));
            c.FieldByName(QStringLiteral("CODPOS"))->SetAsString(QStringLiteral("41%1").arg(n % 1000, 3, 10, QLatin1Char('0')));
            c.Post();
        }
        GeneralApollo::TApolloTable2& q = p.D.Presupue;
        for (int i = 1; i <= kPresupuestosListado; ++i) {
            q.Append();
            q.FieldByName(QStringLiteral("NUMERO"))->SetAsString(
                QStringLiteral("%1/%2").arg(2010 + i / 99999).arg(i % 99999 + 1, 5, 10, QLatin1Char('0')));
            q.FieldByName(QStringLiteral("VERSION"))->SetAsInteger(0);
            q.FieldByName(QStringLiteral("CLIENTE"))->SetAsString(
                QStringLiteral("%1").arg(100000 + 1 + i % 5000, 9, 10, QLatin1Char('0')));
            q.FieldByName(QStringLiteral("FORMAPAGO"))->SetAsString(Demo::kFormaPagoContado);
            q.FieldByName(QStringLiteral("FECHA"))->SetAsDateTime(QDateTime(QDate(2020, 1, 1).addDays(i % 2000), QTime()));
            q.FieldByName(QStringLiteral("TOTIMPCIVA"))->SetAsFloat(100 + i % 9000 + 0.25);
            q.FieldByName(QStringLiteral("OKCALC"))->SetAsBoolean(true);
            q.Post();
        }
        // The tables opened again, as a workshop's folder holds such data:
        // written before the session that lists it.
        p.D.CierraTodas();
        p.D.AbreTodas();
        std::fprintf(stderr, "recorrido: %d clientes y %d presupuestos más para los listados en %.1f s\n",
                     kClientesListado, kPresupuestosListado, double(t.elapsed()) / 1000);
    }

    // A listing to PDF; its work, the records of Tabla listed in the file's pages.
    // Esperados, when given: the distinct matches of Patron the PDF's text
    // must hold (the records DatosDeListados wrote), read back by pdftotext.
    // Codigos, when given instead: the codes the PDF's text must hold, each
    // as a word of its own.
    void Listado(const QString& nombre, double meta, const QString& fichero, GeneralApollo::TApolloTable2& tabla,
                 const QString& registros, const std::function<bool()>& abrir,
                 const QRegularExpression& patron = QRegularExpression(), int esperados = 0,
                 const QStringList& codigos = {})
    {
        dialogos.Then([](TForm& f) {
            TMyComboBox* c = dynamic_cast<Listados::TListado_Form&>(f).EdDestino;
            c->setCurrentIndex(int(GlobalFastReport::FR_Destino_FicheroPDF));
            emit c->activated(int(GlobalFastReport::FR_Destino_FicheroPDF));
            f.SetModalResult(mrOk);
        });
        const QString pdf = QDir(p.Listados()).filePath(fichero);
        QFile::remove(pdf);
        Paso& paso = Mide(nombre, meta, abrir);
        const int paginas = paginasPdf(pdf);
        if (paginas > 0 && !codigos.isEmpty()) {
            QString error;
            const QString texto = QString::fromUtf8(talvex::bench::salidaDe(
                QStringLiteral("pdftotext"), {QStringLiteral("-enc"), QStringLiteral("UTF-8"), pdf, QStringLiteral("-")}, error));
            int hallados = 0;
            for (const QString& c : codigos)
                hallados += texto.contains(QRegularExpression(QStringLiteral("(^|\\s)%1(\\s|$)").arg(QRegularExpression::escape(c))));
            Trabajo(paso, QStringLiteral("%1 %2 de los %3 del fichero en %4 páginas").arg(hallados).arg(registros).arg(codigos.size()).arg(paginas),
                    error.isEmpty() && hallados == codigos.size(),
                    error.isEmpty() ? QStringLiteral("el PDF lista %1 %2 de los %3 del fichero").arg(hallados).arg(registros).arg(codigos.size())
                                    : QStringLiteral("no se ha podido leer \"%1\": %2").arg(fichero, error));
            return;
        }
        if (paginas <= 0 || esperados <= 0) {
            Trabajo(paso, QStringLiteral("%1 %2, %3 páginas").arg(tabla.RecordCount()).arg(registros).arg(paginas),
                    paginas > 0, QStringLiteral("no se ha escrito \"%1\"").arg(fichero));
            return;
        }
        const talvex::bench::Leido leido = talvex::bench::lee(pdf, patron);
        Trabajo(paso, QStringLiteral("%1 %2 de los %3 escritos en %4 páginas").arg(leido.Distintos).arg(registros).arg(esperados).arg(paginas),
                leido.Error.isEmpty() && leido.Distintos == esperados,
                leido.Error.isEmpty() ? QStringLiteral("el PDF lista %1 %2 de los %3 escritos").arg(leido.Distintos).arg(registros).arg(esperados)
                                      : QStringLiteral("no se ha podido leer \"%1\": %2").arg(fichero, leido.Error));
    }

    CarpetaPrograma p;
    DialogScope dialogos;
    std::vector<Paso> Pasos;
    std::unique_ptr<Datos_Configuracion::TDatos_Configuracion> ConfigAnterior;
};

} // namespace

// A line per step for scripts/bench.sh:
//   @goal|recorrido_bench|step|work|goal|ms|ms|cpu|load|met or MISSED (why)
bool informa(const Paso& p)
{
    using talvex::bench::detail::number;
    const bool aTiempo = p.MetaMs <= 0 || p.Ms < p.MetaMs;
    const bool cumple = aTiempo && p.Falta.isEmpty();
    const QString meta = p.MetaMs > 0 ? QStringLiteral("< %1 ms").arg(QString::fromStdString(number(p.MetaMs))) : QStringLiteral("-");
    QString estado = QStringLiteral("met");
    if (!cumple) {
        QStringList por;
        if (!aTiempo)
            por << QStringLiteral("%1 ms, sobre la meta").arg(QString::fromStdString(number(p.Ms)));
        if (!p.Falta.isEmpty())
            por << p.Falta;
        estado = QStringLiteral("MISSED (") + por.join(QStringLiteral("; ")) + QLatin1Char(')');
    }
    const QString ms = QString::fromStdString(number(p.Ms));
    const QStringList campos = {QStringLiteral("@goal"), QStringLiteral("recorrido_bench"), p.Nombre, p.Trabajo, meta, ms, ms,
                                QStringLiteral("-"), QString::fromStdString(number(p.Carga)), estado};
    QStringList limpios;
    for (const QString& c : campos)
        limpios << QString(c).replace(u'|', u'/').simplified();
    std::printf("%s\n", qPrintable(limpios.join(u'|')));
    return cumple;
}

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    Recorrido r;
    r.Cliente();
    r.Estructura();
    r.Presupuesto();
    r.Imprime(dd_Presupuestos, kNumero);
    QString documento = kNumero;
    for (TDatosDiario d : {dd_Presupuestos, dd_Pedidos, dd_Albaranes}) {
        documento = r.Pasa(d, documento);
        r.Imprime(TDatosDiario(int(d) + 1), documento);
    }
    r.Cobra(documento);
    r.DatosDeListados();
    // The customers written for the listings are named "Cliente número N,
    // S.L."; the quotes numbered 2010/00002 to 2010/99999, 2011/00001 and
    // 2011/00002, which no other document of the folder is.
    r.Listado("Listado de clientes a PDF", 2000, QStringLiteral("Listado - fichero de Clientes.pdf"), r.p.D.Clientes,
              QStringLiteral("clientes"), [] { return Listado_Fichero_Clientes::Abrir(); },
              QRegularExpression(QStringLiteral("Cliente número (\\d+), S\\.L\\.")), kClientesListado);
    r.Listado("Listado de presupuestos a PDF", 5000, QStringLiteral("Listado - diario de presupuestos.pdf"),
              r.p.D.Presupue, QStringLiteral("presupuestos"),
              [] { return Listado_Diario_Presupuestos::Abrir(dd_Presupuestos); },
              QRegularExpression(QStringLiteral("\\b(201[01]/\\d{5})\\b")), kPresupuestosListado);
    // The catalogue's codes, read on its twin apart from the listing.
    QStringList estructuras;
    r.p.D.EstructuAUX.Refresh();
    for (r.p.D.EstructuAUX.First(); !r.p.D.EstructuAUX.Eof(); r.p.D.EstructuAUX.Next())
        estructuras << r.p.D.EstructuAUX.FieldByName(QStringLiteral("CODIGO"))->AsString().trimmed();
    r.Listado("Listado de estructuras a PDF", 2000, QStringLiteral("Listado - fichero de estructuras.pdf"), r.p.D.Estructu,
              QStringLiteral("estructuras"), [] { return Listado_Fichero_Estructuras::Abrir(); }, QRegularExpression(), 0,
              estructuras);

    std::printf("| paso | trabajo | meta | medido |\n|---|---|---|---|\n");
    for (const Paso& p : r.Pasos) {
        const bool ok = (p.MetaMs <= 0 || p.Ms < p.MetaMs) && p.Falta.isEmpty();
        std::printf("| %s | %s | %s | %.1f ms%s |\n", qPrintable(p.Nombre), qPrintable(p.Trabajo),
                    p.MetaMs > 0 ? qPrintable(QStringLiteral("< %1 ms").arg(p.MetaMs)) : "-", p.Ms,
                    ok ? "" : qPrintable(QStringLiteral(" (%1)").arg(p.Falta.isEmpty() ? QStringLiteral("fuera") : p.Falta)));
    }
    if (!r.dialogos.Reporter->messages.isEmpty())
        std::printf("Mensajes: %s\n", qPrintable(r.dialogos.Reporter->messages.join(u'\n')));
    std::printf("\n");
    bool todas = true;
    for (const Paso& p : r.Pasos)
        todas = informa(p) && todas;
    // The process's real peak over the whole road (VmHWM, what GNU time
    // reports), its steps all taken: it lists the same 100,000 quotes as
    // bench/listados_bench.cpp, whose process is held to < 300 MB.
    using talvex::bench::detail::number;
    constexpr double kPicoMb = 300;
    const double pico = talvex::bench::detail::residentMb("VmHWM:");
    // The road's steps: the customer, the copy, its editor, Calcular, four
    // F4, three F7, the payment and three listings.
    const bool pasos = r.Pasos.size() == 15;
    const bool picoBien = pico > 0 && pico < kPicoMb && pasos;
    std::printf("@goal|recorrido_bench|Pico de memoria del proceso|MB, tras %d pasos|< %s|%s|%s|-|%s|%s\n",
                int(r.Pasos.size()), number(kPicoMb).c_str(), number(pico).c_str(), number(pico).c_str(),
                number(talvex::bench::detail::load()).c_str(),
                picoBien ? "met" : pasos ? "MISSED" : "MISSED (no se han dado todos los pasos)");
    todas = picoBien && todas;
    return todas ? 0 : 1;
}
