// The structure listing on the demo folder: the eight catalogue structures
// with their labour hours, all calculated; a structure not calculated gets
// the mark; the series filter of one series walks the series-and-code key;
// the four orders; page 1 against its control image.
#include "ListadosTestSupport.h"
#include "TestRender.h"

#include "demo/Demo.h"
#include "listings/catalogo/Listado_Fichero_Estructuras.h"
#include "listings/frame/Listado_Datos.h"
#include "report/PreparedPages.h"
#include "report/ReportText.h"
#include "report/ReportRender.h"
#include "store/Data.h"

#include <QRegularExpression>

namespace {

using namespace listadostest;

class ListadoEstructuras : public ListadoTest {
protected:
    FormPtr<TListado_Fichero_Estructuras_Form> Lista(const std::function<void(TListado_Fichero_Estructuras_Parametros&)>& Ajusta = {})
    {
        auto f = Form_Create<TListado_Fichero_Estructuras_Form>();
        f->FParametrosEstructuras.FR.Destino = GlobalFastReport::FR_Destino_FicheroPDF;
        f->FGuardarFilas = true;
        if (Ajusta)
            Ajusta(f->FParametrosEstructuras);
        EXPECT_TRUE(f->Listar());
        return f;
    }
    QString Texto() const { return TextoPdf(QStringLiteral("Listado - fichero de estructuras")); }
    static QStringList Codigos(const QList<QVariantMap>& filas)
    {
        QStringList r;
        for (const auto& f : filas)
            r << f.value("CODIGO").toString();
        return r;
    }
};

// The demo's eight structures (src/demo/Demo_Estructuras.cpp), in code
// order: every one calculated (no mark), V2H-PR60 with 1,5 hours of work and
// 1 of fitting, the hours the demo does not set printing nothing.
TEST_F(ListadoEstructuras, LasOchoDelDemoConSusHoras)
{
    auto f = Lista();
    EXPECT_EQ(f->FIndice, "COD");
    EXPECT_EQ(f->FLeidos, 8);
    EXPECT_EQ(Codigos(f->FFilas), QStringList({"BAL2H-PR60", "CELOSIA", "COR2H-CR70", "FIJO-MONT", "V1H-PR60",
                                               "V2H-CAJON", "V2H-OBRA", "V2H-PR60"}));
    for (const auto& fila : f->FFilas)
        EXPECT_EQ(fila.value("OKCALC").toString(), "") << fila.value("CODIGO").toString().toStdString();
    const QString texto = Texto();
    EXPECT_TRUE(texto.contains("Listado del fichero de estructuras"));
    EXPECT_TRUE(texto.contains("H.elab.") && texto.contains("H.Otr."));
    EXPECT_TRUE(texto.contains(QRegularExpression(
        QStringLiteral("V2H-PR60\\s+PR60\\s+Ventana practicable 2 hojas PR60\\s+1,50\\s+1,00\\s*\\n"))))
        << texto.toStdString();
    EXPECT_TRUE(texto.contains(QRegularExpression(QStringLiteral("COR2H-CR70\\s+CR70\\s+Corredera 2 hojas CR70\\s+1,20\\s+1,00"))));
    EXPECT_TRUE(texto.contains(QRegularExpression(QStringLiteral("Total estructuras:\\s+8\\b"))));
    EXPECT_FALSE(texto.contains(QStringLiteral("0,00")));
    EXPECT_EQ(texto.count(QStringLiteral("\u26A0")), 1);   // the mark column's caption only
    EXPECT_TRUE(f->FTitulo.startsWith(QStringLiteral("CARPINTERÍA DEMO, S.L.\r\nOrdenado por \"Código\".")))
        << f->FTitulo.toStdString();
}

// A structure not calculated carries the mark; a labour value of 0 prints nothing.
TEST_F(ListadoEstructuras, LaMarcaDeNoCalculada)
{
    Demo::Alta(p.D.Estructu, {{"CODIGO", QStringLiteral("ZNOCALC")}, {"DESCRIPCOP", QStringLiteral("Sin calcular")},
                              {"DESCRIPCIO", QStringLiteral("Sin calcular")}, {"SERIE", QStringLiteral("PR60")},
                              {"MANOHOTR", 0.25}, {"OKCALC", false}});
    auto f = Lista([](auto& p) { p.FilEstructura->SetTexto(QStringLiteral("V2H-PR60, ZNOCALC")); });
    ASSERT_EQ(f->FFilas.size(), 2);
    EXPECT_EQ(f->FFilas[1].value("CODIGO"), "ZNOCALC");
    EXPECT_EQ(f->FFilas[1].value("OKCALC").toString(), QString(QChar(0x00CB)));
    EXPECT_EQ(f->FFilas[0].value("OKCALC").toString(), "");
    const QString texto = Texto();
    EXPECT_TRUE(texto.contains(QRegularExpression(QStringLiteral("ZNOCALC\\s+PR60\\s+Sin calcular\\s+0,25\\s+\u26A0"))))
        << texto.toStdString();
    EXPECT_TRUE(texto.contains(QRegularExpression(QStringLiteral("Total estructuras:\\s+2\\b"))));
    EXPECT_EQ(texto.count(QStringLiteral("\u26A0")), 2);
}

// One series, or a range of series, walks the series-and-code key and reads
// only its structures; a list of two walks every code.
TEST_F(ListadoEstructuras, LaSerieAcotaLaPasada)
{
    const struct {
        const char* Serie;
        const char* Estructura;
        const char* Indice;
        int Leidos;
        int Filas;
    } casos[] = {
        {"CR70", "", "SERCOD", 1, 1},
        {"PR60", "", "SERCOD", 7, 7},
        {"PR60", "V1H-PR60 .. V2H-OBRA", "SERCOD", 3, 3},
        {"CR70, PR60", "", "COD", 8, 8},
        {"", "V .. W", "COD", 4, 4},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.Serie) + " / " + c.Estructura);
        auto f = Lista([&](auto& p) {
            p.FilSerie->SetTexto(QString::fromUtf8(c.Serie));
            p.FilEstructura->SetTexto(QString::fromUtf8(c.Estructura));
        });
        EXPECT_EQ(f->FIndice, c.Indice);
        EXPECT_EQ(f->FLeidos, c.Leidos);
        EXPECT_EQ(f->FFilas.size(), c.Filas);
    }
}

TEST_F(ListadoEstructuras, LasCuatroOrdenaciones)
{
    const struct {
        int Orden;
        QStringList Codigos;
    } casos[] = {
        {0, {"BAL2H-PR60", "CELOSIA", "COR2H-CR70", "FIJO-MONT", "V1H-PR60", "V2H-CAJON", "V2H-OBRA", "V2H-PR60"}},
        // By description: "Balconera…", "Celosía…", "Corredera…", "Fijo…", "Ventana 2 hojas PR60 con cajón…",
        // "Ventana 2 hojas PR60 con precerco…", "Ventana practicable 1…", "Ventana practicable 2…".
        {1, {"BAL2H-PR60", "CELOSIA", "COR2H-CR70", "FIJO-MONT", "V2H-CAJON", "V2H-OBRA", "V1H-PR60", "V2H-PR60"}},
        {2, {"COR2H-CR70", "BAL2H-PR60", "CELOSIA", "FIJO-MONT", "V1H-PR60", "V2H-CAJON", "V2H-OBRA", "V2H-PR60"}},
        {3, {"COR2H-CR70", "BAL2H-PR60", "CELOSIA", "FIJO-MONT", "V2H-CAJON", "V2H-OBRA", "V1H-PR60", "V2H-PR60"}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.Orden);
        auto f = Lista([&](auto& p) { p.Orden = c.Orden; });
        EXPECT_EQ(Codigos(f->FFilas), c.Codigos);
        EXPECT_TRUE(f->FTitulo.contains(u'"' + Listado_Fichero_Estructuras::kOrdenes[c.Orden] + QStringLiteral("\".")));
    }
}

TEST_F(ListadoEstructuras, TituloConLosFiltros)
{
    auto f = Lista([](auto& p) {
        p.FilEstructura->SetTexto(QStringLiteral("A .. Z"));
        p.FilSerie->SetTexto(QStringLiteral("PR60"));
    });
    EXPECT_TRUE(f->FTitulo.endsWith(QStringLiteral("\r\nDe la estructura \"A\" a la \"Z\"\r\nSolo serie \"PR60\"")))
        << f->FTitulo.toStdString();
}

// Page 1 with the structures' pictures, against its control image.
TEST_F(ListadoEstructuras, PaginaComoLaImagenDeControl)
{
    auto f = Form_Create<TListado_Fichero_Estructuras_Form>();
    f->Report.SetNow(QDateTime(QDate(2026, 3, 5), QTime(10, 30)));
    f->FParametrosEstructuras.FR.Destino = GlobalFastReport::FR_Destino_FicheroPDF;
    ASSERT_TRUE(f->Listar());
    report::TRenderer renderer;
    EXPECT_TRUE(talvex_test::RenderMatches(renderer.RenderImage(f->Report.PreparedPages().Page(0), 80),
                                           QStringLiteral("listado_estructuras"), {48, 600}));
}

// A code of the field's fifteen characters prints whole in its column (the
// column held some twelve: "BALCONERA-2H-XL" came out "BALCONERA-2I").
TEST_F(ListadoEstructuras, CodigoDeQuinceCaracteresEntero)
{
    const QStringList codigos = {QStringLiteral("BALCONERA-2H-XL"), QStringLiteral("OSCILO-2H-PR60B")};
    for (const QString& c : codigos)
        Demo::Alta(p.D.Estructu, {{"CODIGO", c}, {"DESCRIPCOP", c}, {"DESCRIPCIO", c}, {"SERIE", QStringLiteral("PR60")},
                                  {"OKCALC", true}});
    auto f = Lista([&](auto& p) { p.FilEstructura->SetTexto(codigos.join(QStringLiteral(", "))); });
    QStringList vistos;
    for (const auto& item : f->Report.PreparedPages().Page(0).Items) {
        if (item.Kind != report::pkText || !item.Text || !codigos.contains(item.Text->Text) ||
            !item.Text->Font.bold())   // the description (not bold) holds the code too
            continue;
        vistos << item.Text->Text;
        ASSERT_TRUE(item.Text->Layout);
        for (const auto& linea : item.Text->Layout->Lines)
            EXPECT_LE(linea.Box.width(), item.Content.width()) << item.Text->Text.toStdString();
    }
    EXPECT_EQ(vistos, codigos);
}

// A click on a line hands the structure's click code to the navigation.
TEST_F(ListadoEstructuras, ClicEnUnaLinea)
{
    auto f = Lista();
    bool alguno = false;
    for (const auto& item : f->Report.PreparedPages().Page(0).Items)
        if (item.ClickCode == QStringLiteral("ESTRUCTV2H-PR60"))
            alguno = true;
    EXPECT_TRUE(alguno);
    EXPECT_TRUE(bool(f->Report.OnClickObject()));
}

} // namespace
