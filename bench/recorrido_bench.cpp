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
// The table goes to the standard output. Build in Release; run under
// QT_QPA_PLATFORM=offscreen.
#include "PresupuestoDemo.h"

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
#include "report_ui/GlobalFastReport.h"
#include "shell/Shell_Hooks.h"
#include "store/Datos_Configuracion.h"
#include "structure_editor/contents/EstructuraEditor_Instala.h"
#include "structure_editor/design/EstructuraCtrl.h"
#include "structure_editor/dialogs/Fichero_Estructuras.h"
#include "structure_editor/line_editor/DiarioPresupuestos_Edit_LineaEstructura.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QListWidget>
#include <QTabWidget>
#include <QTest>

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
    double Ms;
    double MetaMs;   // 0: none of its own
};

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

    template <class F> void Mide(const QString& nombre, double meta, F&& f)
    {
        QElapsedTimer t;
        t.start();
        f();
        Pasos.push_back({nombre, t.nsecsElapsed() / 1e6, meta});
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
        Mide("Clientes: navegador, ficha nueva, guardada", 150, [] { Fichero_Clientes::Abrir(General::tem_Edit); });
        if (!GeneralApollo::Apollo_Busca(&p.D.Clientes, QStringLiteral("COD"), QStringLiteral("000000007")))
            Avisos << QStringLiteral("el cliente nuevo no se ha guardado (%1 formas)").arg(dialogos.Runner->Runs);
    }

    void Estructura()
    {
        GeneralApollo::Apollo_Busca(&p.D.Estructu, QStringLiteral("COD"), QStringLiteral("FIJO-MONT").leftJustified(15));
        dialogos.Then([](TForm& f) {
            f.findChild<QLineEdit*>(QStringLiteral("EdCodigoA"))->setText(QStringLiteral("FIJO-UNO"));
            f.SetModalResult(mrOk);
        });
        Mide("Copia de FIJO-MONT", 50, [] { Dlg_CopiarEnFichero::Abrir(Datos::dateEstructura); });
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
        Mide("Editor de la copia: sin travesaño, Calcular, Guardar", 230, [] {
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
        if (vidrios != 1)
            Avisos << QStringLiteral("la copia no se ha guardado sin su travesaño");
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
        Mide("Calcular del presupuesto de 100 líneas", 1200, [this] { p.Calcula(dd_Presupuestos, kNumero); });
    }

    // F4: every printout offered ticked, to PDF.
    void Imprime(TDatosDiario d, const QString& numero)
    {
        p.Selecciona(d, numero);
        double meta = 200;   // the dialog shown
        dialogos.Then([this, &meta](TForm& f) {
            auto& x = dynamic_cast<TDiarioPresupuestos_Impreso_Form&>(f);
            for (const DiarioPresupuestos_Impreso::TImpresoDialogo& i : DiarioPresupuestos_Impreso::ImpresosDialogo()) {
                auto* si = f.findChild<TMyCheckBox*>(QStringLiteral("EdSi_") + QLatin1String(i.Nombre));
                if (!si || !si->isEnabled() || !si->isVisible())
                    continue;
                if (!si->Checked())
                    QTest::mouseClick(si, Qt::LeftButton, {}, QPoint(8, si->height() / 2));
                meta += kMetaImpreso.count(QLatin1String(i.Nombre)) ? kMetaImpreso.at(QLatin1String(i.Nombre)) : 0;
            }
            // The supplier order for every supplier ("<Todos>" in its options).
            QWidget* b = f.findChild<QWidget*>(QStringLiteral("Button_Opciones_PedidoProveedor"));
            auto* siProveedor = f.findChild<TMyCheckBox*>(QStringLiteral("EdSi_PedidoProveedor"));
            if (b && b->isEnabled() && b->isVisible() && siProveedor && siProveedor->isEnabled() && siProveedor->isVisible()) {
                dialogos.Then([](TForm& o) {
                    if (auto* lista = o.findChild<QListWidget*>(QStringLiteral("EdProveedor")))
                        lista->setCurrentRow(0);
                    QTest::mouseClick(o.findChild<QWidget*>(QStringLiteral("Button_Save")), Qt::LeftButton);
                });
                QTest::mouseClick(b, Qt::LeftButton);
            }
            x.EdDestino->setCurrentIndex(int(GlobalFastReport::FR_Destino_FicheroPDF));
            emit x.EdDestino->activated(int(GlobalFastReport::FR_Destino_FicheroPDF));
            QTest::mouseClick(x.Button_Print, Qt::LeftButton, {}, QPoint(8, x.Button_Print->height() / 2));
        });
        const size_t n = Pasos.size();
        const int antes = QDir(p.Listados()).entryList(QDir::Files).size();
        Mide(QStringLiteral("F4 en %1, todos los impresos a PDF").arg(kDiarios[d - 1]), 0,
             [d] { DiarioPresupuestos_Impreso::Abrir(d); });
        Pasos[n].MetaMs = meta;
        Pasos[n].Nombre += QStringLiteral(" (%1 ficheros)").arg(QDir(p.Listados()).entryList(QDir::Files).size() - antes);
    }

    QString Pasa(TDatosDiario d, const QString& numero)
    {
        const QString nuevo = DiarioPresupuestos_Facturar::SiguienteNumero(d);
        Mide(QStringLiteral("F7 de %1 a %2").arg(kDiarios[d - 1], kDiarios[d]), 200, [&] {
            TDatos_DiarioSeleccion s(d);
            s.CabeceraAdd(numero, 0, true);
            FacturarProceso_Ejecutar(nuevo, true, s);
        });
        return nuevo;
    }

    void Cobra(const QString& factura)
    {
        p.Selecciona(dd_Facturas, factura);
        GeneralApollo::TApolloTable2* t = Global::Diario_TablaCabecera(dd_Facturas);
        const double total = t->FieldByName(QStringLiteral("TOTIMPCIVA"))->AsFloat();
        Mide("Cobro (F11, guardado)", 0, [&] { DiarioPresupuestos_Pagar::Guarda(t, total); });
    }

    void Listado(const QString& nombre, double meta, const std::function<bool()>& abrir)
    {
        dialogos.Then([](TForm& f) {
            TMyComboBox* c = dynamic_cast<Listados::TListado_Form&>(f).EdDestino;
            c->setCurrentIndex(int(GlobalFastReport::FR_Destino_FicheroPDF));
            emit c->activated(int(GlobalFastReport::FR_Destino_FicheroPDF));
            f.SetModalResult(mrOk);
        });
        Mide(nombre, meta, abrir);
    }

    CarpetaPrograma p;
    DialogScope dialogos;
    std::vector<Paso> Pasos;
    QStringList Avisos;
    std::unique_ptr<Datos_Configuracion::TDatos_Configuracion> ConfigAnterior;
};

} // namespace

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
    r.Listado("Listado de clientes a PDF", 2000, [] { return Listado_Fichero_Clientes::Abrir(); });
    r.Listado("Listado de presupuestos a PDF", 5000, [] { return Listado_Diario_Presupuestos::Abrir(dd_Presupuestos); });
    r.Listado("Listado de estructuras a PDF", 2000, [] { return Listado_Fichero_Estructuras::Abrir(); });

    std::printf("| paso | meta | medido |\n|---|---|---|\n");
    bool todas = true;
    for (const Paso& p : r.Pasos) {
        const bool ok = p.MetaMs <= 0 || p.Ms < p.MetaMs;
        todas = todas && ok;
        std::printf("| %s | %s | %.1f ms%s |\n", qPrintable(p.Nombre),
                    p.MetaMs > 0 ? qPrintable(QStringLiteral("< %1 ms").arg(p.MetaMs)) : "-", p.Ms, ok ? "" : " (fuera)");
    }
    for (const QString& a : r.Avisos)
        std::printf("Aviso: %s\n", qPrintable(a));
    todas = todas && r.Avisos.isEmpty();
    if (!r.dialogos.Reporter->messages.isEmpty())
        std::printf("Mensajes: %s\n", qPrintable(r.dialogos.Reporter->messages.join(u'\n')));
    return todas ? 0 : 1;
}
