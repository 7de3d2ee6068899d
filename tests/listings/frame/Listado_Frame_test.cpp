// The listing frame, driven through the series listing on the demo folder:
// the parameter record's routines, the entry's refusals, the options window
// (defaults, saved values after OK, Exit and a failing builder, the checks
// that keep it open, the destination controls, the Find buttons), the pass
// over the twin narrowed by the code filter, the title text and the one
// template read back from the PDF.
//
// The demo folder's series: CR70 "Corredera 70" and PR60 "Practicable 60";
// the tests add A1 … A9 ("Serie A1" …) where they need more.
#include "ListadosTestSupport.h"

#include "demo/Demo.h"
#include "platform/base/Exceptions.h"
#include "documents/Global_Configuracion.h"
#include "listings/frame/Listado_Datos.h"
#include "listings/masters/Listado_Fichero_Simples.h"
#include "TestRender.h"
#include "report/PreparedPages.h"
#include "report/ReportRender.h"
#include "store/Data.h"
#include "store/Global_Lookups.h"
#include "store/Global_Permisos.h"

#include <QRegularExpression>

namespace {

using namespace listadostest;
using namespace talvex::Listados;

// --- The parameter record ------------------------------------------------------------------

struct RegistroPrueba : TListado_Parametros {
    std::int32_t Listado = 0;
    bool Detallado = false;
    std::uint8_t FilEstado = 0;
    std::int32_t FilPagadas = 0;
    std::unique_ptr<TFiltros_String> FilCodigo;
    std::unique_ptr<TFiltros_Double> FilImporte;
    std::unique_ptr<TFiltros_Date> FilFecha;
    std::unique_ptr<TFiltros_StringFormateado> FilNumero;
    void Campos(TCampos& c) override
    {
        c.Entero("Listado", Listado)
            .Booleano("Detallado", Detallado)
            .Filtro("FilCodigo", FilCodigo, 9)
            .Filtro("FilImporte", FilImporte)
            .Filtro("FilFecha", FilFecha)
            .Control("EdFilFechaOtra")
            .Filtro("FilNumero", FilNumero, QStringLiteral("C010.N002"))
            .Byte("FilEstado", FilEstado)
            .Entero("FilPagadas", FilPagadas, 0);
    }
};

struct OtroRegistro : TListado_Parametros {
    std::unique_ptr<TFiltros_String> FilSerie;
    void Campos(TCampos& c) override { c.Filtro("FilSerie", FilSerie, 10); }
};

void Rellena(RegistroPrueba& r)
{
    r.FR.Destino = GlobalFastReport::FR_Destino_FicheroPDF;
    r.FR.Color = dic_Color;
    r.Orden = 2;
    r.Listado = 1;
    r.Detallado = true;
    r.FilEstado = 3;
    r.FilPagadas = 2;
    r.FilCodigo->SetTexto(QStringLiteral("000000003 .. 000000005"));
    r.FilImporte->SetTexto(QStringLiteral("100.5, 200"));
    r.FilFecha->SetTexto(QStringLiteral("01/03/2026 .."));
    r.FilNumero->SetTexto(QStringLiteral("2026/00001.1"));
}

TEST(ListadoParametros, CreaCopiaInitYLibera)
{
    RegistroPrueba a, b;
    Parametros_Crea(a);
    Parametros_Crea(b);
    ASSERT_TRUE(a.FilCodigo && a.FilImporte && a.FilFecha && a.FilNumero);
    EXPECT_EQ(a.FilCodigo->PadLen(), 9);
    EXPECT_EQ(a.FilNumero->Formato(), "C010.N002");
    // The fields in the record's order, Orden first, each with its control.
    const std::vector<TCampo> campos = a.Todos();
    QStringList nombres, controles;
    for (const TCampo& c : campos) {
        nombres << c.Nombre;
        controles << c.Control;
    }
    EXPECT_EQ(nombres, QStringList({"Orden", "Listado", "Detallado", "FilCodigo", "FilImporte", "FilFecha", "FilNumero",
                                    "FilEstado", "FilPagadas"}));
    EXPECT_EQ(controles[5], "EdFilFechaOtra");
    EXPECT_EQ(controles[3], "EdFilCodigo");
    EXPECT_EQ(campos[0].Oculto, -1);
    EXPECT_EQ(campos[8].Oculto, 0);

    Rellena(a);
    Parametros_Copia(b, a);
    EXPECT_EQ(b.FR.Destino, GlobalFastReport::FR_Destino_FicheroPDF);
    EXPECT_EQ(b.FR.Color, dic_Color);
    EXPECT_EQ(b.Orden, 2);
    EXPECT_EQ(b.Listado, 1);
    EXPECT_TRUE(b.Detallado);
    EXPECT_EQ(b.FilEstado, 3);
    EXPECT_EQ(b.FilPagadas, 2);
    EXPECT_EQ(b.FilCodigo->Texto(), "000000003 .. 000000005");
    EXPECT_EQ(b.FilImporte->Texto(), a.FilImporte->Texto());
    EXPECT_EQ(b.FilFecha->Texto(), a.FilFecha->Texto());
    EXPECT_EQ(b.FilNumero->Texto(), "2026/00001.1");
    // Each keeps its own filters: a change to the copy leaves the source.
    EXPECT_NE(b.FilCodigo.get(), a.FilCodigo.get());
    b.FilCodigo->SetTexto(QStringLiteral("000000009"));
    EXPECT_EQ(a.FilCodigo->Texto(), "000000003 .. 000000005");

    Parametros_Init(a);
    EXPECT_EQ(a.FR.Destino, GlobalFastReport::FR_Destino_Pantalla);
    EXPECT_EQ(a.FR.Color, dic_Gris);
    EXPECT_EQ(a.Orden, 0);
    EXPECT_EQ(a.Listado, 0);
    EXPECT_FALSE(a.Detallado);
    EXPECT_EQ(a.FilEstado, 0);
    EXPECT_EQ(a.FilPagadas, 0);
    for (const TCampo& c : a.Todos())
        EXPECT_TRUE(Campo_Texto(c).isEmpty()) << c.Nombre.toStdString();
    EXPECT_TRUE(a.FilCodigo->Vacio() && a.FilNumero->Vacio());

    Parametros_Libera(a);
    EXPECT_FALSE(a.FilCodigo || a.FilImporte || a.FilFecha || a.FilNumero);
    Parametros_Libera(b);
}

TEST(ListadoParametros, CopiaEntreRegistrosDistintosEsUnError)
{
    RegistroPrueba a;
    OtroRegistro b;
    Parametros_Crea(a);
    Parametros_Crea(b);
    EXPECT_THROW(Parametros_Copia(b, a), EParamError);
    Parametros_Libera(a);
    Parametros_Libera(b);
}

// --- The options window and the builder -----------------------------------------------------------

class ListadoSeries : public ListadoTest {
protected:
    // Series A1 … A9 besides the demo's CR70 and PR60.
    void MasSeries()
    {
        for (int i = 1; i <= 9; ++i)
            Demo::Alta(p.D.Series, {{"CODIGO", QStringLiteral("A%1").arg(i)}, {"NOMBRE", QStringLiteral("Serie A%1").arg(i)}});
    }
    // The series listing run with the window's values set by Ajusta, to PDF.
    bool Lista(const std::function<void(TForm&)>& Ajusta)
    {
        dialogos.Then([&](TForm& f) {
            Destino(f, GlobalFastReport::FR_Destino_FicheroPDF);
            if (Ajusta)
                Ajusta(f);
            Acepta(f);
        });
        return Listado_Fichero_Series::Abrir();
    }
    QString Texto() const { return TextoPdf(QStringLiteral("Listado - fichero de series")); }
};

// The first opening in a run shows the defaults: screen, grey, the first
// order, empty filters; the hints when the user shows hints.
TEST_F(ListadoSeries, PrimeraAperturaConLosValoresPorDefecto)
{
    dialogos.Then([&](TForm& f) {
        TListado_Form& l = Listado(f);
        EXPECT_EQ(f.windowTitle(), "Listado del fichero de series");
        EXPECT_EQ(f.objectName(), "Listado_Fichero_Series_Form");
        EXPECT_EQ(l.EdDestino->currentText(), "Pantalla");
        EXPECT_EQ(l.EdColor->currentText(), "Gris");
        EXPECT_EQ(l.EdImpresora->currentText(), "Oficina");
        EXPECT_FALSE(l.EdImpresora->isEnabled());
        EXPECT_FALSE(l.EdDuplex->isEnabled());
        EXPECT_EQ(l.EdOrden->count(), 2);
        EXPECT_EQ(l.EdOrden->currentText(), QString::fromUtf8("Código"));
        EXPECT_EQ(Ctl<QLineEdit>(f, "EdFilSerie")->text(), "");
        EXPECT_EQ(Ctl<QLineEdit>(f, "EdFilSerie")->toolTip(), QString::fromUtf8(kHintFiltro));
        EXPECT_EQ(Ctl<TMyButton>(f, "BtnFilSerie")->toolTip(), "Pulse para seleccionar");
        EXPECT_EQ(Ctl<QLabel>(f, "LabFilSerie")->text(), "Serie");
        EXPECT_EQ(f.focusWidget(), l.EdOrden);
        // The window fits a 1366 x 768 screen.
        EXPECT_LE(f.frameGeometry().width(), 1366);
        EXPECT_LE(f.frameGeometry().height(), 768);
    });
    EXPECT_FALSE(Listado_Fichero_Series::Abrir());
    EXPECT_EQ(dialogos.Runner->Runs, 1);
}

// OK keeps the values for the next opening; Exit changes nothing; a new run
// starts from the defaults again.  Letters become capitals as typed.
TEST_F(ListadoSeries, ValoresGuardadosTrasAceptarYSalir)
{
    ASSERT_TRUE(Lista([&](TForm& f) {
        Listado(f).EdOrden->setCurrentIndex(1);
        Listado(f).EdColor->setCurrentIndex(2);
        // One capital for each letter, as the tables' keys have it: ß and µ stay.
        auto* filtro = Ctl<QLineEdit>(f, "EdFilSerie");
        filtro->insert(QStringLiteral("µßa"));
        EXPECT_EQ(filtro->text(), QStringLiteral("µßA"));
        Teclea(f, "EdFilSerie", "pr60");
        EXPECT_EQ(Ctl<QLineEdit>(f, "EdFilSerie")->text(), "PR60");
    }));
    dialogos.Then([&](TForm& f) {
        TListado_Form& l = Listado(f);
        EXPECT_EQ(l.EdDestino->currentIndex(), int(GlobalFastReport::FR_Destino_FicheroPDF));
        EXPECT_EQ(l.EdOrden->currentText(), "Nombre");
        EXPECT_EQ(l.EdColor->currentText(), "Color");
        EXPECT_EQ(Ctl<QLineEdit>(f, "EdFilSerie")->text(), "PR60");
        // Edited, then left with Exit.
        Teclea(f, "EdFilSerie", "CR70");
        l.EdOrden->setCurrentIndex(0);
        f.SetModalResult(mrCancel);
    });
    EXPECT_FALSE(Listado_Fichero_Series::Abrir());
    dialogos.Then([&](TForm& f) {
        EXPECT_EQ(Listado(f).EdOrden->currentText(), "Nombre");
        EXPECT_EQ(Ctl<QLineEdit>(f, "EdFilSerie")->text(), "PR60");
    });
    EXPECT_FALSE(Listado_Fichero_Series::Abrir());

    NuevaEjecucion();
    dialogos.Then([&](TForm& f) {
        EXPECT_EQ(Listado(f).EdDestino->currentText(), "Pantalla");
        EXPECT_EQ(Listado(f).EdOrden->currentIndex(), 0);
        EXPECT_EQ(Ctl<QLineEdit>(f, "EdFilSerie")->text(), "");
    });
    EXPECT_FALSE(Listado_Fichero_Series::Abrir());
}

// A builder that fails (the Listados folder cannot be made: a file of that
// name is in the way) gives false with its message; the confirmed values
// are saved all the same.
TEST_F(ListadoSeries, ValoresGuardadosTrasUnFalloDelListado)
{
    QDir(p.Listados()).removeRecursively();
    QFile estorbo(p.Listados());
    ASSERT_TRUE(estorbo.open(QIODevice::WriteOnly));
    estorbo.close();
    dialogos.Then([&](TForm& f) {
        Destino(f, GlobalFastReport::FR_Destino_FicheroPDF);
        Teclea(f, "EdFilSerie", "CR70 .. PR60");
        Acepta(f);
    });
    Mensaje();
    EXPECT_FALSE(Listado_Fichero_Series::Abrir());
    ASSERT_EQ(mensajes.size(), 1);
    EXPECT_TRUE(mensajes[0].startsWith("No se ha podido")) << mensajes[0].toStdString();
    dialogos.Then([&](TForm& f) {
        EXPECT_EQ(Ctl<QLineEdit>(f, "EdFilSerie")->text(), "CR70 .. PR60");
        EXPECT_EQ(Listado(f).EdDestino->currentIndex(), int(GlobalFastReport::FR_Destino_FicheroPDF));
    });
    EXPECT_FALSE(Listado_Fichero_Series::Abrir());
}

// On OK a filter that does not parse, or an order not chosen, keeps the
// window open with the focus on it and no message; Exit always closes.
TEST_F(ListadoSeries, ComprobacionesAlAceptar)
{
    dialogos.Then([&](TForm& f) {
        TListado_Form& l = Listado(f);
        Teclea(f, "EdFilSerie", "A .. B .. C");
        Acepta(f);
        EXPECT_EQ(f.ModalResult(), mrNone);
        EXPECT_EQ(f.focusWidget(), Ctl<QLineEdit>(f, "EdFilSerie"));
        Teclea(f, "EdFilSerie", "PR60");
        l.EdOrden->setCurrentIndex(-1);
        Acepta(f);
        EXPECT_EQ(f.ModalResult(), mrNone);
        EXPECT_EQ(f.focusWidget(), l.EdOrden);
        // The printer is checked only when it is the destination.
        l.EdOrden->setCurrentIndex(0);
        l.EdImpresora->setCurrentIndex(-1);
        Destino(f, GlobalFastReport::FR_Destino_Impresora);
        Acepta(f);
        EXPECT_EQ(f.ModalResult(), mrNone);
        EXPECT_EQ(f.focusWidget(), l.EdImpresora);
        f.SetModalResult(mrCancel);
    });
    EXPECT_FALSE(Listado_Fichero_Series::Abrir());
    EXPECT_TRUE(mensajes.isEmpty());
    EXPECT_TRUE(dialogos.Reporter->messages.isEmpty());
}

// The printer destination enables the printer combo, its label and the
// duplex box; a file destination disables them again.
TEST_F(ListadoSeries, DestinoHabilitaLaImpresora)
{
    dialogos.Then([&](TForm& f) {
        TListado_Form& l = Listado(f);
        Destino(f, GlobalFastReport::FR_Destino_Impresora);
        EXPECT_TRUE(l.EdImpresora->isEnabled());
        EXPECT_TRUE(l.EdDuplex->isEnabled());
        EXPECT_TRUE(l.LabImpresora->isEnabled());
        Destino(f, GlobalFastReport::FR_Destino_FicheroPDF);
        EXPECT_FALSE(l.EdImpresora->isEnabled());
        EXPECT_FALSE(l.EdDuplex->isEnabled());
        EXPECT_TRUE(l.EdColor->isEnabled());
    });
    EXPECT_FALSE(Listado_Fichero_Series::Abrir());
}

// The Find button opens the series' chooser on the code typed so far and
// puts the chosen code in place of the edit's whole text.
TEST_F(ListadoSeries, BotonBuscarAbreElSelector)
{
    const Global::TAbrirFichero anterior = Global::AbrirFichero(Global::fm_Series);
    QString buscado;
    Global::SetAbrirFichero(Global::fm_Series, [&](General::TTableEditMode modo) {
        EXPECT_EQ(modo, General::tem_SelectOne);
        buscado = p.D.Series.FieldByName(QStringLiteral("CODIGO"))->AsString().trimmed();
        return GeneralApollo::Apollo_Busca(&p.D.Series, QStringLiteral("COD"), QStringLiteral("PR60"));
    });
    dialogos.Then([&](TForm& f) {
        Teclea(f, "EdFilSerie", "CR70");
        Ctl<TMyButton>(f, "BtnFilSerie")->Click();
        EXPECT_EQ(Ctl<QLineEdit>(f, "EdFilSerie")->text(), "PR60");
    });
    EXPECT_FALSE(Listado_Fichero_Series::Abrir());
    Global::SetAbrirFichero(Global::fm_Series, anterior);
    // The browse opened on the code typed.
    EXPECT_EQ(buscado, "CR70");
}

// A table not open: false at once, no window, no message.  The start-up not
// done: the same.  No right 190: the message, no window.
TEST_F(ListadoSeries, AbrirRechazado)
{
    p.D.Series.CierraSiempre();
    EXPECT_FALSE(Listado_Fichero_Series::Abrir());
    p.D.Series.Abre();
    Global::ProgramaIniciado = false;
    EXPECT_FALSE(Listado_Fichero_Series::Abrir());
    Global::ProgramaIniciado = true;
    EXPECT_EQ(dialogos.Runner->Runs, 0);
    EXPECT_TRUE(dialogos.Reporter->messages.isEmpty());

    QString permisos(Global::kPermisos, QLatin1Char('S'));
    permisos[190 + 1 - 1] = QLatin1Char('N');
    Global::Sesion_Inicia(QStringLiteral("PEPE"), QStringLiteral("Pepe"), permisos);
    EXPECT_FALSE(Listado_Fichero_Series::Abrir());
    EXPECT_EQ(dialogos.Runner->Runs, 0);
    EXPECT_EQ(dialogos.Reporter->messages, QStringList{QString::fromUtf8("No tiene permiso para la operación.")});
}

// The pass over the twin: a range of codes reads only the records of the
// range in the index; a list of two reads the whole table and keeps those
// two; one code reads just its record; a lower bound reads from it on.
TEST_F(ListadoSeries, RegistrosLeidosPorRangoYPorLista)
{
    MasSeries();   // 11 series: A1 … A9, CR70, PR60
    const struct {
        const char* Filtro;
        int Leidos;
        QStringList Codigos;
    } casos[] = {
        {"", 11, {"A1", "A2", "A3", "A4", "A5", "A6", "A7", "A8", "A9", "CR70", "PR60"}},
        {"A3 .. A5", 3, {"A3", "A4", "A5"}},
        {"A3, PR60", 11, {"A3", "PR60"}},
        {"CR70", 1, {"CR70"}},
        {"CR70 ..", 2, {"CR70", "PR60"}},
        {".. A2", 2, {"A1", "A2"}},
        {"B", 0, {}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.Filtro);
        TListado_Simple_Form form(lsSeries);
        form.Form_OnCreate();
        form.FParametrosSimple.FR.Destino = GlobalFastReport::FR_Destino_FicheroPDF;
        form.FParametrosSimple.Fil[0]->SetTexto(QLatin1String(c.Filtro));
        ASSERT_TRUE(form.Listar());
        EXPECT_EQ(form.FLeidos, c.Leidos);
        // The codes printed, in code order, and their count.
        QStringList impresos;
        const QString texto = Texto();
        static const QRegularExpression codigo(QStringLiteral("^(A\\d|CR70|PR60)$"));
        for (const QString& linea : texto.split(u'\n')) {
            const QString primera = linea.trimmed().section(u' ', 0, 0);
            if (codigo.match(primera).hasMatch())
                impresos << primera;
        }
        EXPECT_EQ(impresos, c.Codigos);
        EXPECT_TRUE(texto.contains(QRegularExpression(QStringLiteral("Total registros:\\s+%1\\b").arg(c.Codigos.size()))))
            << texto.toStdString();
        form.Form_OnDestroy();
    }
}

// The title text: the company in capitals, the order in quotes, one line
// per filter from its words; with no company it starts with the order.
// The filter's values are printed as typed, never read as report text.
TEST_F(ListadoSeries, TextoDelTitulo)
{
    const struct {
        int Orden;
        const char* Filtro;
        const char* Titulo;
    } casos[] = {
        {0, "", "CARPINTERÍA DEMO, S.L.\r\nOrdenado por \"Código\"."},
        {1, "A1, PR60", "CARPINTERÍA DEMO, S.L.\r\nOrdenado por \"Nombre\".\r\nSolo serie \"A1\", \"PR60\""},
        {0, "A1 .. B", "CARPINTERÍA DEMO, S.L.\r\nOrdenado por \"Código\".\r\nDe la serie \"A1\" a la \"B\""},
        {0, "CR70 ..", "CARPINTERÍA DEMO, S.L.\r\nOrdenado por \"Código\".\r\nDesde la serie \"CR70\""},
        {0, ".. PR60", "CARPINTERÍA DEMO, S.L.\r\nOrdenado por \"Código\".\r\nHasta la serie \"PR60\""},
        {0, "[PAGE#]", "CARPINTERÍA DEMO, S.L.\r\nOrdenado por \"Código\".\r\nSolo serie \"[PAGE#]\""},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.Filtro);
        TListado_Simple_Form form(lsSeries);
        form.Form_OnCreate();
        form.FOrdenes = kOrdenesSimples;
        form.FParametrosSimple.FR.Destino = GlobalFastReport::FR_Destino_FicheroPDF;
        form.FParametrosSimple.Orden = c.Orden;
        form.FParametrosSimple.Fil[0]->SetTexto(QLatin1String(c.Filtro));
        ASSERT_TRUE(form.Listar());
        EXPECT_EQ(form.FTitulo, QString::fromUtf8(c.Titulo));
        EXPECT_EQ(form.Report.Variables().Value(QStringLiteral("Filtros")).toString(), QString::fromUtf8(c.Titulo));
        form.Form_OnDestroy();
    }
    // "[PAGE#]" is printed as typed.
    EXPECT_TRUE(Texto().contains(QStringLiteral("Solo serie \"[PAGE#]\""))) << Texto().toStdString();

    const QString empresa = Global::Configuracion_Programa.EmpNombre;
    Global::Configuracion_Programa.EmpNombre = QStringLiteral("   ");
    TListado_Simple_Form form(lsSeries);
    form.Form_OnCreate();
    form.FParametrosSimple.FR.Destino = GlobalFastReport::FR_Destino_FicheroPDF;
    ASSERT_TRUE(form.Listar());
    EXPECT_EQ(form.FTitulo, QString::fromUtf8("Ordenado por \"Código\"."));
    form.Form_OnDestroy();
    Global::Configuracion_Programa.EmpNombre = empresa;
}

// The template over four pages: the title, date and page on every page, the
// filters on page 1 only, the column captions on every page, one line per
// series and the count once, at the end.
TEST_F(ListadoSeries, PlantillaEnVariasPaginas)
{
    for (int i = 100; i < 250; ++i)
        Demo::Alta(p.D.Series, {{"CODIGO", QStringLiteral("S%1").arg(i)}, {"NOMBRE", QStringLiteral("Serie %1").arg(i)}});
    TListado_Simple_Form form(lsSeries);
    form.Form_OnCreate();
    form.FParametrosSimple.FR.Destino = GlobalFastReport::FR_Destino_FicheroPDF;
    form.FParametrosSimple.Fil[0]->SetTexto(QStringLiteral("S100 .."));
    ASSERT_TRUE(form.Listar());
    const QStringList paginas = Texto().split(u'\f', Qt::SkipEmptyParts);
    ASSERT_GE(paginas.size(), 3);
    const int n = int(paginas.size());
    for (int i = 0; i < n; ++i) {
        SCOPED_TRACE(i + 1);
        const QString& pg = paginas[i];
        EXPECT_TRUE(pg.contains("Listado del fichero de series"));
        EXPECT_TRUE(pg.contains(QString::fromUtf8("Pág. %1/%2").arg(i + 1).arg(n)));
        EXPECT_TRUE(pg.contains(QString::fromUtf8("Código")) && pg.contains("Nombre"));
        EXPECT_EQ(pg.contains("Desde la serie \"S100\""), i == 0);
        EXPECT_EQ(pg.contains("Total registros:"), i == n - 1);
    }
    EXPECT_TRUE(paginas.last().contains(QRegularExpression(QStringLiteral("Total registros:\\s+150"))));
    // Every series once, in code order.
    const QString todo = paginas.join(u'\n');
    int desde = 0;
    for (int i = 100; i < 250; ++i) {
        const int en = int(todo.indexOf(QStringLiteral("S%1 ").arg(i), desde));
        ASSERT_GE(en, 0) << i;
        desde = en;
    }
    form.Form_OnDestroy();
}

} // namespace

namespace {

// Page 1 of the series listing with a filter, against its control image.
TEST_F(ListadoSeries, PaginaComoLaImagenDeControl)
{
    MasSeries();
    TListado_Simple_Form form(lsSeries);
    form.Form_OnCreate();
    form.Report.SetNow(QDateTime(QDate(2026, 3, 5), QTime(10, 30)));
    form.FParametrosSimple.FR.Destino = GlobalFastReport::FR_Destino_FicheroPDF;
    form.FParametrosSimple.Fil[0]->SetTexto(QStringLiteral("A2 .. CR70"));
    ASSERT_TRUE(form.Listar());
    report::TRenderer renderer;
    EXPECT_TRUE(talvex_test::RenderMatches(renderer.RenderImage(form.Report.PreparedPages().Page(0), 80),
                                           QStringLiteral("listado_series"), {48, 600}));
    form.Form_OnDestroy();
}

} // namespace

namespace {

// The printer chosen in the window: the listing goes to that printer, in
// one copy (a listing has no copies field), duplex as ticked.
TEST_F(ListadoSeries, AImpresoraEnUnaCopia)
{
    const QString pdf = p.Carpeta.Dir.filePath(QStringLiteral("impreso.pdf"));
    reportuitest::PdfPrinter impresora(pdf);
    dialogos.Then([&](TForm& f) {
        Destino(f, GlobalFastReport::FR_Destino_Impresora);
        Listado(f).EdImpresora->setCurrentIndex(1);
        Listado(f).EdDuplex->Click();
        Acepta(f);
    });
    ASSERT_TRUE(Listado_Fichero_Series::Abrir());
    EXPECT_EQ(impresora.Requested, QStringList{"Taller"});
    ASSERT_NE(impresora.Printer, nullptr);
    EXPECT_EQ(impresora.Printer->copyCount(), 1);
    // (Qt's PDF printer keeps no duplex mode: the run's parameters say it.)
    EXPECT_TRUE(GuardadoSimple(lsSeries).Parametros().FR.Duplex);
    EXPECT_EQ(GuardadoSimple(lsSeries).Parametros().FR.Impresora, "Taller");
    EXPECT_TRUE(talvex_test::PdfText(pdf).contains("Listado del fichero de series"));
}

} // namespace
