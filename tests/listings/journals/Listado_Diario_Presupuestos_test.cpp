// The journal listing on the demo folder: the demo check (the demo quote
// detailed with its lines to PDF, page 1 against its control image, a click
// on its number in the preview opening it read-only), the rows it builds
// (NUMEROVERS, click codes, amounts, marks), the filters and the index they
// take, the paid filter of invoices, the options window by journal and the
// costs shown only with right 7.
//
// The demo quote 2026/00001 (PresupuestoDemo.h) for customer 000000003:
// six lines, total 2.524,79 € (derived in OfertaCliente_Demo_test.cpp:
// lines 2.086,596618, base 2.086,60, VAT 21 % 438,19).
#include "ListadosTestSupport.h"
#include "TestPrint.h"
#include "OfertaTestSupport.h"

#include "TestRender.h"
#include "controls/inputs/MyDbEdit.h"
#include "foundation/idioma/Idioma.h"
#include "journal/editor/DiarioPresupuestos_Edit.h"
#include "listings/journals/Listado_Diario_Presupuestos.h"
#include "report/PreparedPages.h"
#include "report/ReportRender.h"
#include "report_ui/ReportPreview.h"
#include "store/Global_Lookups.h"
#include "store/Global_Permisos.h"

#include <QRegularExpression>
#include <QToolTip>

namespace {

using namespace listadostest;
using printoutstest::DocumentoPrueba;
using printoutstest::LineaPrueba;
using Form = TListado_Diario_Presupuestos_Form;

template <class Carpeta>
class ListadoDiarioDe : public ListadoTestDe<Carpeta> {
protected:
    // The listing of a journal built straight from its record, to PDF.
    FormPtr<Form> Lista(TDatosDiario Diario, const std::function<void(TListado_Diario_Presupuestos_Parametros&)>& Ajusta = {})
    {
        FormPtr<Form> f = Form_Create<Form>();
        f->PonDiario(Diario);
        f->FGuardarFilas = true;
        f->Report.SetNow(QDateTime(QDate(2026, 3, 10), QTime(9, 0)));
        f->FParametrosDiario.FR.Destino = GlobalFastReport::FR_Destino_FicheroPDF;
        if (Ajusta)
            Ajusta(f->FParametrosDiario);
        EXPECT_TRUE(f->Listar());
        return f;
    }
    QString Texto(TDatosDiario Diario) const { return this->TextoPdf(Global::Texto(116, 501, int(Diario))); }
    static QStringList Columna(const QList<QVariantMap>& filas, const char* campo)
    {
        QStringList r;
        for (const QVariantMap& m : filas)
            r << m.value(QLatin1String(campo)).toString();
        return r;
    }
    void PonCabecera(TDatosDiario Diario, const QString& Numero, int Version, const char* Campo, const QVariant& Valor)
    {
        this->p.Selecciona(Diario, Numero, Version);
        GeneralApollo::TApolloTable2* t = Global::Diario_TablaCabecera(Diario);
        t->Edit();
        t->FieldByName(QLatin1String(Campo))->SetAsVariant(Valor);
        t->Post();
    }
};

using ListadoDiarioDemo = ListadoDiarioDe<printoutstest::PresupuestoDemo>;
using ListadoDiario = ListadoDiarioDe<printoutstest::CarpetaPrograma>;

QString clienteDemo()
{
    QString nombre;
    Global::Clientes_Nombre(Demo::kClienteParticular, nombre);
    return nombre;
}

// The demo check: the quotes listing detailed and with lines to PDF.
TEST_F(ListadoDiarioDemo, PresupuestoDetalladoConLineas)
{
    FormPtr<Form> f = Lista(dd_Presupuestos, [](auto& p) {
        p.Detallado = true;
        p.ConLineas = true;
    });
    ASSERT_EQ(f->FFilasCabeceras.size(), 1);
    const QVariantMap& c = f->FFilasCabeceras[0];
    EXPECT_EQ(c["NUMEROVERS"].toString(), "2026/00001");
    EXPECT_EQ(c["TAGSTR"].toString(), "PRESUPC2026/00001 0");
    EXPECT_EQ(c["IMPORTE"].toString(), "2.524,79");
    EXPECT_EQ(c["CLIENTE_C"].toString(), Demo::kClienteParticular);
    EXPECT_EQ(c["OKCALC"].toString(), " ");
    EXPECT_EQ(c["FECHA"].toString(), "05/03/2026");
    EXPECT_EQ(f->FFilasLineas.size(), 6);
    EXPECT_EQ(Columna(f->FFilasLineas, "LINEA"), QStringList({"0001", "0002", "0003", "0004", "0005", "0006"}));
    EXPECT_EQ(f->FFilasLineas[0].value("TAGSTR").toString(), "PRESUPL2026/00001 0   1");

    const QString texto = Texto(dd_Presupuestos);
    EXPECT_TRUE(texto.contains("Listado del diario de presupuestos"));
    EXPECT_TRUE(texto.contains("2026/00001"));
    EXPECT_TRUE(texto.contains(clienteDemo())) << clienteDemo().toStdString();
    EXPECT_TRUE(texto.contains("2.524,79"));
    // The detailed description: payment term and VAT type by name; the lines' own.
    EXPECT_TRUE(texto.contains("Forma pago:"));
    EXPECT_TRUE(texto.contains("Descripcion:"));
    EXPECT_TRUE(texto.contains("Referencia = SALON"));
    for (const char* l : {"0001", "0002", "0003", "0004", "0005", "0006"})
        EXPECT_TRUE(texto.contains(QLatin1String(l))) << l;
    EXPECT_TRUE(texto.contains(QRegularExpression(QStringLiteral("Total presupuestos:\\s+1\\b"))));
    EXPECT_TRUE(texto.contains(QRegularExpression(QStringLiteral("Total importe:\\s+2\\.524,79"))));

    report::TRenderer renderer;
    EXPECT_TRUE(talvex_test::RenderMatches(renderer.RenderImage(f->Report.PreparedPages().Page(0), 80),
                                           QStringLiteral("listado_presupuestos"), {48, 900}));
}

// The demo check to the preview: the pages are kept packed, and page 1 as
// the preview reads it draws as the control image of the run to PDF.
TEST_F(ListadoDiarioDemo, LaVistaPreviaMuestraLoMismo)
{
    FormPtr<Form> f = Form_Create<Form>();
    bool vista = false;
    this->dialogos.Then([&](TForm& form) {
        auto* preview = dynamic_cast<GlobalFastReport::TReportPreview_Form*>(&form);
        ASSERT_NE(preview, nullptr);
        const report::TPreparedPages& paginas = f->Report.PreparedPages();
        EXPECT_TRUE(paginas.Packed());
        ASSERT_EQ(preview->Paginas->PageCount(), 1);
        report::TRenderer renderer;
        EXPECT_TRUE(talvex_test::RenderMatches(renderer.RenderImage(paginas.Page(0), 80),
                                               QStringLiteral("listado_presupuestos"), {48, 900}));
        vista = true;
        preview->SetModalResult(mrCancel);
    });
    f->PonDiario(dd_Presupuestos);
    f->Report.SetNow(QDateTime(QDate(2026, 3, 10), QTime(9, 0)));
    f->FParametrosDiario.FR.Destino = GlobalFastReport::FR_Destino_Pantalla;
    f->FParametrosDiario.Detallado = true;
    f->FParametrosDiario.ConLineas = true;
    EXPECT_TRUE(f->Listar());
    EXPECT_TRUE(vista);
}

// A click on the quote's number in the preview opens the quote read-only.
TEST_F(ListadoDiarioDemo, ClicEnElNumeroAbreElPresupuesto)
{
    Shell::InstallNavegacionInformes();
    bool abierto = false;
    this->dialogos.Then([&](TForm& f) {
        Listados::TListado_Form& l = this->Listado(f);
        EXPECT_EQ(f.windowTitle(), "Listado del diario de presupuestos");
        EXPECT_EQ(f.focusWidget(), l.EdDestino);
        this->Acepta(f);
    });
    this->dialogos.Then([&](TForm& form) {
        auto* preview = dynamic_cast<GlobalFastReport::TReportPreview_Form*>(&form);
        ASSERT_NE(preview, nullptr);
        GlobalFastReport::TReportPreview_View* v = preview->Paginas;
        // The number's view on page 1, found under the mouse as the user finds it.
        QPoint en(-1, -1);
        for (int y = 0; y < v->viewport()->height() && en.x() < 0; y += 3)
            for (int x = 0; x < v->viewport()->width() / 3 && en.x() < 0; x += 3) {
                const report::TPrimitive* item = v->ItemAt(QPoint(x, y), true);
                if (item && item->Text && item->ClickCode == QLatin1String("PRESUPC2026/00001 0"))
                    en = QPoint(x + 4, y + 4);
            }
        ASSERT_GE(en.x(), 0);
        QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, en);
        preview->SetModalResult(mrCancel);
    });
    this->dialogos.Then([&](TForm& form) {
        auto* editor = dynamic_cast<TDiarioPresupuestos_Edit_Form*>(&form);
        ASSERT_NE(editor, nullptr);
        EXPECT_EQ(editor->FDiario, dd_Presupuestos);
        EXPECT_EQ(editor->FEditMode, General::rem_Show);
        EXPECT_EQ(editor->EdNumero->text().trimmed(), printoutstest::PresupuestoDemo::kNumero);
        abierto = true;
        form.SetModalResult(mrCancel);
    });
    EXPECT_TRUE(Listado_Diario_Presupuestos::Abrir(dd_Presupuestos));
    EXPECT_TRUE(abierto);
}

// NUMEROVERS with and without a version; the rows sorted by the order chosen.
TEST_F(ListadoDiario, NumeroYVersionYOrden)
{
    for (const auto& [numero, version, cliente] :
         {std::tuple{"2024/00012", 3, "000000005"}, std::tuple{"2024/00012", 0, "000000002"},
          std::tuple{"2024/00011", 1, "000000004"}}) {
        DocumentoPrueba d;
        d.Numero = QLatin1String(numero);
        d.Version = version;
        d.Cliente = QLatin1String(cliente);
        printoutstest::Guarda(p, d);
    }
    FormPtr<Form> f = Lista(dd_Presupuestos);
    EXPECT_EQ(Columna(f->FFilasCabeceras, "NUMEROVERS"), QStringList({"2024/00011.1", "2024/00012", "2024/00012.3"}));
    EXPECT_EQ(Columna(f->FFilasCabeceras, "TAGSTR"),
              QStringList({"PRESUPC2024/00011 1", "PRESUPC2024/00012 0", "PRESUPC2024/00012 3"}));
    EXPECT_EQ(f->FTitulo, "CARPINTERÍA DEMO, S.L.\r\nOrdenado por presupuesto");
    FormPtr<Form> g = Lista(dd_Presupuestos, [](auto& p) { p.Orden = 1; });
    EXPECT_EQ(Columna(g->FFilasCabeceras, "CLIENTE_C"), QStringList({"000000002", "000000004", "000000005"}));
    EXPECT_EQ(g->FTitulo, "CARPINTERÍA DEMO, S.L.\r\nOrdenado por cliente(código)");
}

// A number filter of one document reads that document by the number index;
// a list of numbers reads the whole journal; a state in the delivery notes
// reads only the documents of that state.
TEST_F(ListadoDiario, RegistrosLeidosPorLosFiltros)
{
    for (int i = 1; i <= 6; ++i) {
        DocumentoPrueba d;
        d.Diario = dd_Albaranes;
        d.Numero = QStringLiteral("2026/%1").arg(i, 5, 10, QLatin1Char('0'));
        printoutstest::Guarda(p, d);
        PonCabecera(dd_Albaranes, d.Numero, 0, "ESTADO", i <= 2 ? 3 : 1);
    }
    const struct {
        const char* Numero;
        int Estado;
        int Leidos;
        int Listados;
    } casos[] = {
        {"2026/00004", 0, 1, 1}, {"2026/00002 .. 2026/00004", 0, 3, 3}, {"2026/00002, 2026/00005", 0, 6, 2},
        {"", 3, 2, 2},           {"2026/00001 .. 2026/00003", 3, 3, 2}, {"", 0, 6, 6},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.Numero) + " estado " + std::to_string(c.Estado));
        FormPtr<Form> f = Lista(dd_Albaranes, [&](auto& p) {
            p.FilNumero->SetTexto(QLatin1String(c.Numero));
            p.FilEstado = std::uint8_t(c.Estado);
        });
        EXPECT_EQ(f->FLeidos, c.Leidos);
        EXPECT_EQ(f->FFilasCabeceras.size(), c.Listados);
    }
    // In invoices the state filter has no effect.
    DocumentoPrueba fac;
    fac.Diario = dd_Facturas;
    printoutstest::Guarda(p, fac);
    FormPtr<Form> f = Lista(dd_Facturas, [](auto& p) { p.FilEstado = 2; });
    EXPECT_EQ(f->FFilasCabeceras.size(), 1);
}

// "Pendientes" keeps the invoices with an amount left to pay, each amount
// taken to two decimals; an overpaid invoice counts as paid.  A quotes
// listing lists paid and unpaid alike.
TEST_F(ListadoDiario, FacturasPagadasYPendientes)
{
    // Totals: 121 (100 + 21 % VAT); paid 0, 121, 150, 120.99.
    const double pagos[] = {0, 121, 150, 120.99};
    for (int i = 0; i < 4; ++i) {
        DocumentoPrueba d;
        d.Diario = dd_Facturas;
        d.Numero = QStringLiteral("2026/%1").arg(i + 1, 5, 10, QLatin1Char('0'));
        printoutstest::Guarda(p, d);
        PonCabecera(dd_Facturas, d.Numero, 0, "IMPPAGADO", pagos[i]);
    }
    FormPtr<Form> todas = Lista(dd_Facturas);
    EXPECT_EQ(Columna(todas->FFilasCabeceras, "PENDIENT"), QStringList({"121", "", "", "0,01"}));
    FormPtr<Form> pagadas = Lista(dd_Facturas, [](auto& p) { p.FilPagadas = 1; });
    EXPECT_EQ(Columna(pagadas->FFilasCabeceras, "NUMERO"), QStringList({"2026/00002", "2026/00003"}));
    EXPECT_TRUE(pagadas->FTitulo.endsWith("Solo las pagadas"));
    FormPtr<Form> pendientes = Lista(dd_Facturas, [](auto& p) { p.FilPagadas = 2; });
    EXPECT_EQ(Columna(pendientes->FFilasCabeceras, "NUMERO"), QStringList({"2026/00001", "2026/00004"}));
    EXPECT_TRUE(pendientes->FTitulo.endsWith("Solo las no pagadas"));
    // The invoices' sums: 4 x 121 and the pending 121,01.
    const QString texto = Texto(dd_Facturas);
    EXPECT_TRUE(texto.contains(QRegularExpression(QStringLiteral("Total facturas:\\s+2\\b")))) << texto.toStdString();
    EXPECT_TRUE(texto.contains(QRegularExpression(QStringLiteral("Total importe pendiente:\\s+121,01"))));

    DocumentoPrueba q;
    printoutstest::Guarda(p, q);
    FormPtr<Form> presupuestos = Lista(dd_Presupuestos, [](auto& p) { p.FilPagadas = 1; });
    EXPECT_EQ(presupuestos->FFilasCabeceras.size(), 1);
}

// Stored figures whose third decimal is 5 list as the browser and the paid
// amount dialog show them, rounded once, halves away from zero: a total of
// 1.144,585 is 1.144,59 (the listing rounded it to even, 1.144,58); 1.200
// with 55,425 paid leaves 1.144,57 (the listing took the paid amount to
// 55,42 first and showed 1.144,58); the totals add the rows as printed.
TEST_F(ListadoDiario, ImportesComoLosMuestraElNavegador)
{
    const struct {
        double Importe, Pagado;
    } facturas[] = {{1144.585, 0}, {1200, 55.425}};
    for (int i = 0; i < 2; ++i) {
        DocumentoPrueba d;
        d.Diario = dd_Facturas;
        d.Numero = QStringLiteral("2026/%1").arg(i + 1, 5, 10, QLatin1Char('0'));
        d.PtjIva = 0;
        d.Lineas[0].Importe = facturas[i].Importe;
        printoutstest::Guarda(p, d);
        PonCabecera(dd_Facturas, d.Numero, 0, "IMPPAGADO", facturas[i].Pagado);
    }
    FormPtr<Form> f = Lista(dd_Facturas);
    EXPECT_EQ(Columna(f->FFilasCabeceras, "IMPORTE"), QStringList({"1.144,59", "1.200"}));
    EXPECT_EQ(Columna(f->FFilasCabeceras, "PENDIENT"), QStringList({"1.144,59", "1.144,57"}));
    const QString texto = Texto(dd_Facturas);
    // 1.144,59 + 1.200 and 1.144,59 + 1.144,57.
    EXPECT_TRUE(texto.contains(QRegularExpression(QStringLiteral("2\\.344,59")))) << texto.toStdString();
    EXPECT_TRUE(texto.contains(QRegularExpression(QStringLiteral("Total importe pendiente:\\s+2\\.289,16"))))
        << texto.toStdString();
}

// A document whose labour belongs to its lines has no operator: an operator
// filter leaves it out.  Marks: a document not calculated, a fixed amount.
TEST_F(ListadoDiario, OperarioYMarcas)
{
    for (const char* n : {"2026/00001", "2026/00002"}) {
        DocumentoPrueba d;
        d.Diario = dd_Pedidos;
        d.Numero = QLatin1String(n);
        printoutstest::Guarda(p, d);
    }
    PonCabecera(dd_Pedidos, QStringLiteral("2026/00002"), 0, "MANOQUE", int(dmodEnLineas));
    PonCabecera(dd_Pedidos, QStringLiteral("2026/00002"), 0, "OKCALC", false);
    PonCabecera(dd_Pedidos, QStringLiteral("2026/00002"), 0, "FIJADO", true);
    QString operario = Global::Configuracion_Programa.ManoCOpe.trimmed();
    ASSERT_FALSE(operario.isEmpty());
    FormPtr<Form> f = Lista(dd_Pedidos, [&](auto& p) { p.FilOperario->SetTexto(operario); });
    EXPECT_EQ(Columna(f->FFilasCabeceras, "NUMERO"), QStringList{"2026/00001"});
    FormPtr<Form> g = Lista(dd_Pedidos);
    EXPECT_EQ(Columna(g->FFilasCabeceras, "OKCALC"), QStringList({" ", QString(QChar(0x00CB))}));
    EXPECT_EQ(Columna(g->FFilasCabeceras, "FIJADO"), QStringList({" ", QString(QChar(0x00CF))}));
    // Printed as symbols.
    const QString texto = Texto(dd_Pedidos);
    EXPECT_TRUE(texto.contains(QStringLiteral("\u26A0"))) << texto.toStdString();
}

// The options window by journal: the number's caption, the controls each
// journal shows, the focus on the destination; "Incluir costes" only while
// "Detallado" is ticked, and then only with right 7.
TEST_F(ListadoDiario, VentanaPorDiario)
{
    const struct {
        TDatosDiario Diario;
        const char* Caption;
        const char* Numero;
        bool FechaPrev, Operario, Estado, Prioridad, Pagadas;
        int Ordenes;
    } casos[] = {
        {dd_Presupuestos, "Listado del diario de presupuestos", "Presupuesto", true, true, true, true, false, 5},
        {dd_Pedidos, "Listado del diario de pedidos", "Pedido", true, true, true, true, false, 5},
        {dd_Albaranes, "Listado del diario de albaranes", "Albarán", false, true, true, false, false, 5},
        {dd_Facturas, "Listado del diario de facturas", "Factura", false, false, false, false, true, 4},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.Caption);
        dialogos.Then([&](TForm& f) {
            EXPECT_EQ(f.windowTitle(), QString::fromUtf8(c.Caption));
            EXPECT_EQ(Ctl<QLabel>(f, "LabFilNumero")->text(), QString::fromUtf8(c.Numero));
            EXPECT_EQ(Listado(f).EdOrden->count(), c.Ordenes);
            EXPECT_EQ(Ctl(f, "EdFilFechaprev")->isVisible(), c.FechaPrev);
            EXPECT_EQ(Ctl(f, "EdFilOperario")->isVisible(), c.Operario);
            EXPECT_EQ(Ctl(f, "BtnFilOperario")->isVisible(), c.Operario);
            EXPECT_EQ(Ctl(f, "LabFilOperario")->isVisible(), c.Operario);
            EXPECT_EQ(Ctl(f, "EdFilEstado")->isVisible(), c.Estado);
            EXPECT_EQ(Ctl(f, "EdFilPrioridad")->isVisible(), c.Prioridad);
            EXPECT_EQ(Ctl(f, "EdFilPagadas")->isVisible(), c.Pagadas);
            EXPECT_EQ(Ctl<TMyComboBox>(f, "EdFilPagadas")->currentText(), "<Todas>");
            EXPECT_EQ(Ctl<TMyComboBox>(f, "EdFilEstado")->currentIndex(), 0);
            EXPECT_EQ(f.focusWidget(), Listado(f).EdDestino);
            EXPECT_TRUE(Ctl<QLineEdit>(f, "EdFilFecha")->toolTip().startsWith("Puede indicar una fecha"));
            EXPECT_LE(f.frameGeometry().height(), 768);
        });
        EXPECT_FALSE(Listado_Diario_Presupuestos::Abrir(c.Diario));
    }
    EXPECT_FALSE(Listado_Diario_Presupuestos::Abrir(dd_Unknow));
    EXPECT_FALSE(Listado_Diario_Presupuestos::Abrir(TDatosDiario(5)));
    EXPECT_EQ(dialogos.Runner->Runs, 4);
}

// An amount filter that does not read keeps the window open on it and says
// why beside it (the window has no status line): letters (typed as capitals),
// a comma taken as a decimal point, a range the wrong way round, a value
// twice, a range with three ends.
TEST_F(ListadoDiario, UnImporteRechazadoDiceElMotivo)
{
    const struct {
        const char* Texto;
        const char* Motivo;   // nullptr: accepted
    } casos[] = {
        {"abc", "«Importe»: «ABC» no es un número (los decimales van con punto: 1234.56)."},
        {"100, 2o0", "«Importe»: «2O0» no es un número (los decimales van con punto: 1234.56)."},
        {"1.5.2", "«Importe»: «1.5.2» no es un número (los decimales van con punto: 1234.56)."},
        {"500 .. 100", "«Importe»: el rango «500 .. 100» tiene que ir de menor a mayor."},
        {"100, 100", "«Importe»: el valor «100» está repetido."},
        {"1 .. 2 .. 3", "«Importe»: escriba un valor, varios separados por comas o un rango «desde .. hasta»."},
        {"100,,200", "«Importe»: escriba un valor, varios separados por comas o un rango «desde .. hasta»."},
        {"100.5 .. 2000", nullptr},
        {"", nullptr},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.Texto);
        dialogos.Then([&](TForm& f) {
            QLineEdit* importe = Ctl<QLineEdit>(f, "EdFilImporte");
            Teclea(f, "EdFilImporte", QString::fromUtf8(caso.Texto));
            QToolTip::hideText();
            ASSERT_TRUE(QTest::qWaitFor([] { return !QToolTip::isVisible(); }));
            Acepta(f);
            if (!caso.Motivo) {
                EXPECT_EQ(f.ModalResult(), mrOk);
                f.SetModalResult(mrCancel);
                return;
            }
            EXPECT_EQ(f.ModalResult(), mrNone);
            EXPECT_EQ(f.focusWidget(), importe);
            EXPECT_EQ(QToolTip::isVisible() ? QToolTip::text() : QString(), QString::fromUtf8(caso.Motivo));
            f.SetModalResult(mrCancel);
        });
        EXPECT_FALSE(Listado_Diario_Presupuestos::Abrir(dd_Presupuestos));
    }
    EXPECT_TRUE(dialogos.Reporter->messages.isEmpty()) << dialogos.Reporter->messages.join('\n').toStdString();
}

// Every kind of filter says why beside it when its text does not read: a
// number and version that do not fit "C010.N002", a code longer than the
// customer's, a date that is none, a range of dates the wrong way round.
TEST_F(ListadoDiario, UnFiltroRechazadoDiceElMotivo)
{
    const struct {
        const char* Control;
        const char* Texto;
        const char* Motivo;   // nullptr: accepted
    } casos[] = {
        {"EdFilNumero", "P0001.X",
         "«Presupuesto»: «P0001.X» no tiene la forma del filtro: hasta 10 caracteres, «.» y un número de hasta 2 cifras."},
        {"EdFilNumero", "ABCDEFGHIJK",
         "«Presupuesto»: «ABCDEFGHIJK» no tiene la forma del filtro: hasta 10 caracteres, «.» y un número de hasta 2 cifras."},
        {"EdFilNumero", "P0002 .. P0001", "«Presupuesto»: el rango «P0002 .. P0001» tiene que ir de menor a mayor."},
        {"EdFilNumero", "P0001.2 .. P0003", nullptr},
        {"EdFilCliente", "C0000000001", "«Cliente»: «C0000000001» tiene más de 9 caracteres."},
        {"EdFilCliente", "C1, C1", "«Cliente»: el valor «C1» está repetido."},
        {"EdFilFecha", "31/02/2024", "«Fecha»: «31/02/2024» no es una fecha (escriba una fecha como 31/12/2024)."},
        {"EdFilFecha", "31/12/2024 .. 01/01/2024",
         "«Fecha»: el rango «31/12/2024 .. 01/01/2024» tiene que ir de menor a mayor."},
        {"EdFilFechaprev", "hoy", "«Fecha prevista»: «HOY» no es una fecha (escriba una fecha como 31/12/2024)."},
        {"EdFilFecha", "01/01/2024 .. 31/12/2024", nullptr},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(std::string(caso.Control) + " " + caso.Texto);
        dialogos.Then([&](TForm& f) {
            Teclea(f, caso.Control, QString::fromUtf8(caso.Texto));
            QToolTip::hideText();
            ASSERT_TRUE(QTest::qWaitFor([] { return !QToolTip::isVisible(); }));
            Acepta(f);
            if (!caso.Motivo) {
                EXPECT_EQ(f.ModalResult(), mrOk);
                f.SetModalResult(mrCancel);
                return;
            }
            EXPECT_EQ(f.ModalResult(), mrNone);
            EXPECT_EQ(f.focusWidget(), Ctl<QLineEdit>(f, caso.Control));
            EXPECT_EQ(QToolTip::isVisible() ? QToolTip::text() : QString(), QString::fromUtf8(caso.Motivo));
            f.SetModalResult(mrCancel);
        });
        EXPECT_FALSE(Listado_Diario_Presupuestos::Abrir(dd_Presupuestos));
    }
    EXPECT_TRUE(dialogos.Reporter->messages.isEmpty()) << dialogos.Reporter->messages.join('\n').toStdString();
}

// With "Detallado" off, "Incluir costes" is hidden and saved off even when
// ticked before; without right 7 it is never offered and costs never listed.
TEST_F(ListadoDiario, IncluirCostesSoloDetalladoYConPermiso)
{
    DocumentoPrueba d;
    printoutstest::Guarda(p, d);
    dialogos.Then([&](TForm& f) {
        auto& x = dynamic_cast<Form&>(f);
        EXPECT_FALSE(x.EdConCostes->isVisible());
        x.EdDetallado->Click();
        EXPECT_TRUE(x.EdConCostes->isVisible());
        x.EdConCostes->Click();
        x.EdDetallado->Click();
        EXPECT_FALSE(x.EdConCostes->isVisible());
        Destino(f, GlobalFastReport::FR_Destino_FicheroPDF);
        Acepta(f);
    });
    EXPECT_TRUE(Listado_Diario_Presupuestos::Abrir(dd_Presupuestos));
    auto& guardado = dynamic_cast<TListado_Diario_Presupuestos_Parametros&>(
        Listado_Diario_Presupuestos::Guardado(dd_Presupuestos).Parametros());
    EXPECT_FALSE(guardado.Detallado);
    EXPECT_FALSE(guardado.ConCostes);
    EXPECT_FALSE(Texto(dd_Presupuestos).contains("Forma pago:"));

    // Detailed with costs: the operator appears.
    FormPtr<Form> con = Lista(dd_Presupuestos, [](auto& p) { p.Detallado = p.ConCostes = true; });
    EXPECT_TRUE(con->FFilasCabeceras[0]["DESCRIPCIO"].toString().contains("Operario: "));

    // A user without right 7.
    QString permisos(Global::kPermisos, QLatin1Char('S'));
    permisos[7] = QLatin1Char('N');
    Global::Sesion_Inicia(QStringLiteral("PEPE"), QStringLiteral("Pepe"), permisos);
    dialogos.Then([&](TForm& f) {
        auto& x = dynamic_cast<Form&>(f);
        x.EdDetallado->Click();
        EXPECT_FALSE(x.EdConCostes->isVisible());
    });
    EXPECT_FALSE(Listado_Diario_Presupuestos::Abrir(dd_Presupuestos));
    FormPtr<Form> sin = Lista(dd_Presupuestos, [](auto& p) { p.Detallado = p.ConCostes = true; });
    EXPECT_FALSE(sin->FFilasCabeceras[0]["DESCRIPCIO"].toString().contains("Operario: "));
    EXPECT_FALSE(sin->FFilasCabeceras[0]["DESCRIPCIO"].toString().contains("Beneficio"));
}

// The file name is a language text: one that names folders still writes
// into Listados.
TEST_F(ListadoDiario, NombreDeFicheroDentroDeListados)
{
    DocumentoPrueba d;
    printoutstest::Guarda(p, d);
    TIdioma_Idioma* idioma = Idioma::IdiomaGlobal();
    ASSERT_NE(idioma, nullptr);
    const QString anterior = Global::Texto(116, 501);
    idioma->ModificaTexto(116, 501, QString(), QStringLiteral("../../fuera/listado\r\nb\r\nc\r\nd"));
    FormPtr<Form> f = Lista(dd_Presupuestos);
    idioma->ModificaTexto(116, 501, QString(), anterior);
    EXPECT_TRUE(QFile::exists(p.Listados() + QStringLiteral("/listado.pdf")));
    EXPECT_FALSE(QDir(p.Carpeta.Dir.path()).exists(QStringLiteral("fuera")));
}

} // namespace

namespace {

// A second run from the same window lists the demo quote once, its total
// once (the layout was added again at each run: the quote twice, "Total
// presupuestos: 2", 5.049,58).
TEST_F(ListadoDiarioDemo, UnaSegundaVezDesdeLaMismaVentanaListaCadaDocumentoUnaVez)
{
    FormPtr<Form> f = Lista(dd_Presupuestos);
    const int paginas = f->Report.PreparedPages().Count();
    EXPECT_TRUE(f->Listar());
    EXPECT_EQ(f->Report.Masters().size(), 1u);
    EXPECT_EQ(f->Report.PreparedPages().Count(), paginas);
    const QString texto = Texto(dd_Presupuestos);
    EXPECT_EQ(texto.count(QStringLiteral("2026/00001")), 1) << texto.toStdString();
    EXPECT_TRUE(texto.contains(QRegularExpression(QStringLiteral("Total presupuestos:\\s+1\\b"))));
    EXPECT_TRUE(texto.contains(QRegularExpression(QStringLiteral("Total importe:\\s+2\\.524,79"))));
}

} // namespace
