// The report layer on the demo folder: the structure catalogue by series,
// to PDF and to the preview.
#include "ControlsTestSupport.h"
#include "DemoTestSupport.h"
#include "EstructurasPorSerie.h"
#include "ReportUiTestSupport.h"

#include "TestPdf.h"
#include "TestPrint.h"
#include "TestRender.h"
#include "TestXlsx.h"
#include "graphics/RtfText.h"
#include "foundation/general/General_Paths.h"
#include "report/PreparedPages.h"
#include "report/ReportRender.h"
#include "report_ui/GlobalFastReport.h"
#include "report_ui/ReportPreview.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QToolButton>
#include <QTest>

#include <gtest/gtest.h>

using namespace GlobalFastReport;

namespace {

class Demo : public ::testing::Test {
protected:
    void SetUp() override
    {
        General::Folder_SetExe(carpeta.Dir.path());
        informe.Llena(*carpeta.D);
        informe.Disenya();
    }
    void TearDown() override { General::Folder_SetExe(QString()); }

    demotest::CarpetaDemo carpeta;
    reportdemo::EstructurasPorSerie informe;
};

// The lines of the PDF's text with their blanks folded.
QStringList lineas(const QString& texto)
{
    QStringList r;
    for (const QString& l : texto.split(u'\n'))
        if (!l.simplified().isEmpty())
            r << l.simplified();
    return r;
}

TEST_F(Demo, StructuresBySeriesToPdf)
{
    TFR_Parametros p;
    FR_Parametros_Init(p);
    p.Destino = FR_Destino_FicheroPDF;
    ASSERT_TRUE(FR_Ejecutar(informe.Report, p, "Estructuras por serie", true));
    const QString fichero = QDir(carpeta.Dir.path()).filePath("Listados/Estructuras por serie.pdf");
    const QStringList l = lineas(talvex_test::PdfText(fichero));
    // The demo catalogue (src/demo/Demo_Estructuras.cpp) has eight
    // structures: COR2H-CR70 in series CR70, and BAL2H-PR60, CELOSIA,
    // FIJO-MONT, V1H-PR60, V2H-CAJON, V2H-OBRA and V2H-PR60 in PR60.  By
    // series (CR70 before PR60) and code within each: 1 + 7 = 8.
    const QStringList esperado = {
        "Listado de estructuras por serie 15/01/2026 10:30:00 - Pág. 1/1",
        "Código Descripción",
        "Serie CR70",
        "COR2H-CR70 Corredera 2 hojas CR70",
        "CR70 1",
        "Serie PR60",
        "BAL2H-PR60 Balconera 2 hojas PR60, vidrio de seguridad",
        "CELOSIA Celosía de lamas fijas PR60",
        "FIJO-MONT Fijo con montante superior PR60",
        "V1H-PR60 Ventana practicable 1 hoja PR60",
        "V2H-CAJON Ventana 2 hojas PR60 con cajón de persiana",
        "V2H-OBRA Ventana 2 hojas PR60 con precerco y tapajuntas",
        "V2H-PR60 Ventana practicable 2 hojas PR60",
        "PR60 7",
        "Total estructuras: 8",
    };
    EXPECT_EQ(l, esperado);
    // The total stands at the foot of the page.
    const auto& pages = informe.Report.PreparedPages();
    ASSERT_EQ(pages.Count(), 1);
    const double pie = (297 - 10) / 25.4 * 96;
    for (const auto& item : pages.Page(0).Items) {
        if (item.Kind == report::pkText && item.Text && item.Text->Text == "8") {
            EXPECT_NEAR(item.Rect.bottom(), pie - 4, 1e-6);
        }
    }
    report::TRenderer renderer;
    EXPECT_TRUE(talvex_test::RenderMatches(renderer.RenderImage(pages.Page(0), 100), "report_demo_estructuras",
                                           {48, 800}));
}

TEST_F(Demo, StructuresBySeriesInThePreview)
{
    talvex::test::DialogScope dialogos;
    dialogos.Then([&](talvex::TForm& form) {
        auto* f = dynamic_cast<TReportPreview_Form*>(&form);
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(f->windowTitle(), "Vista previa - Estructuras por serie");
        EXPECT_EQ(f->LabPaginas->text(), "de 1");
        EXPECT_FALSE(f->BtnSiguiente->isEnabled());
        // A click on the code of the corredera hands its click code over.
        const auto& items = informe.Report.PreparedPages().Page(0).Items;
        for (const auto& item : items)
            if (item.ClickCode == "ESTRUCTCOR2H-CR70") {
                const QPoint at = f->Paginas->ViewportPoint(0, item.Rect.center()).toPoint();
                EXPECT_EQ(f->Paginas->ItemAt(at, false)->Hint, "Pulse para ver la estructura");
                QTest::mouseClick(f->Paginas->viewport(), Qt::LeftButton, {}, at);
            }
        f->SetModalResult(talvex::mrCancel);
    });
    TFR_Parametros p;
    FR_Parametros_Init(p);
    EXPECT_TRUE(FR_Ejecutar(informe.Report, p, QString(), true));
    EXPECT_EQ(informe.UltimoClic, "ESTRUCTCOR2H-CR70");
    EXPECT_TRUE(QDir(carpeta.Dir.path()).entryList({"Listados"}, QDir::Dirs).isEmpty() ||
                QDir(carpeta.Dir.filePath("Listados")).entryList(QDir::Files).isEmpty());
}

// The eight codes of the demo catalogue (see the PDF check above).
const QStringList kCodigos = {"COR2H-CR70", "BAL2H-PR60", "CELOSIA",  "FIJO-MONT",
                              "V1H-PR60",   "V2H-CAJON",  "V2H-OBRA", "V2H-PR60"};

TEST_F(Demo, StructuresBySeriesToEveryFile)
{
    talvex::test::DialogScope dialogos;
    const QDir listados(carpeta.Dir.filePath("Listados"));
    auto exporta = [&](TFR_Destino d) {
        TFR_Parametros p;
        FR_Parametros_Init(p);
        p.Destino = d;
        EXPECT_TRUE(FR_Ejecutar(informe.Report, p, "Estructuras por serie", true));
    };
    auto lee = [&](const QString& nombre) {
        QFile f(listados.filePath(nombre));
        EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << s(nombre);
        return f.readAll();
    };

    // Text: every code on its line, the counts and the total.
    exporta(FR_Destino_FicheroTexto);
    const QStringList texto = lineas(QString::fromUtf8(lee("Estructuras por serie.txt")));
    for (const QString& c : kCodigos)
        EXPECT_EQ(texto.filter(QRegularExpression("^" + c + " ")).size(), 1) << s(c);
    EXPECT_TRUE(texto.contains("CR70 1"));
    EXPECT_TRUE(texto.contains("PR60 7"));
    EXPECT_EQ(texto.back(), "Total estructuras: 8");

    // The spreadsheet: the codes as texts, the counts and the total as numbers.
    exporta(FR_Destino_FicheroExcel);
    const QString xlsx = listados.filePath("Estructuras por serie.xlsx");
    QStringList celdas;
    for (const QStringList& fila : talvex_test::XlsxRows(xlsx))
        celdas << fila;
    for (const QString& c : kCodigos)
        EXPECT_TRUE(celdas.contains(c)) << s(c);
    QList<double> numeros = talvex_test::XlsxNumbers(xlsx).values();
    std::sort(numeros.begin(), numeros.end());
    EXPECT_EQ(numeros, (QList<double>{1, 7, 8}));

    // The RTF document under ".doc", read back by our reader.
    exporta(FR_Destino_FicheroWord);
    const QString rtf = talvex::Rtf::PlainText(lee("Estructuras por serie.doc"));
    for (const QString& c : kCodigos)
        EXPECT_TRUE(rtf.contains(c)) << s(c);
    EXPECT_TRUE(rtf.contains("Total estructuras:"));

    // The page image at 300 dpi: brought to 100 dpi it is the control image.
    // Resampling greys the edges of the letters (by up to 168 of 255), while
    // a missing or moved letter leaves white where black was.
    exporta(FR_Destino_FicheroPNG);
    const QImage png(listados.filePath("Estructuras por serie_p001.png"));
    ASSERT_EQ(png.size(), QSize(2480, 3508));
    EXPECT_TRUE(talvex_test::RenderMatches(
        png.scaled(827, 1169, Qt::IgnoreAspectRatio, Qt::SmoothTransformation).convertToFormat(QImage::Format_ARGB32),
        "report_demo_estructuras", {176, 20}));
    exporta(FR_Destino_FicheroJPG);
    EXPECT_EQ(QImage(listados.filePath("Estructuras por serie_p001.jpg")).size(), QSize(2480, 3508));

    EXPECT_EQ(listados.entryList(QDir::Files),
              (QStringList{"Estructuras por serie.doc", "Estructuras por serie.txt", "Estructuras por serie.xlsx",
                           "Estructuras por serie_p001.jpg", "Estructuras por serie_p001.png"}));
    EXPECT_EQ(dialogos.Runner->Runs, 0);
}

TEST_F(Demo, StructuresBySeriesToThePrinterTwiceDuplex)
{
    reportuitest::SystemPrinters sistema({"Laser planta", "Oficina"}, "Laser planta");
    const QString pdf = carpeta.Dir.filePath("impreso.pdf");
    reportuitest::PdfPrinter impresora(pdf);
    talvex::test::DialogScope dialogos;
    TFR_Parametros p;
    FR_Parametros_Init(p);
    p.Destino = FR_Destino_Impresora;
    p.Impresora = "Oficina";
    p.Copias = 2;
    p.Duplex = true;
    ASSERT_TRUE(FR_Ejecutar(informe.Report, p, "Estructuras por serie", true));
    EXPECT_EQ(impresora.Requested, QStringList{"Oficina"});
    EXPECT_EQ(impresora.Printer->copyCount(), 2);
    EXPECT_TRUE(impresora.Printer->collateCopies());
    EXPECT_EQ(FR_AjusteImpresora(p).Duplex, QPrinter::DuplexLongSide);
    // Both copies of the one page, whole.
    const QString texto = talvex_test::PdfText(pdf);
    EXPECT_EQ(talvex_test::PdfPageSizes(pdf).size(), 2);
    EXPECT_EQ(texto.count("COR2H-CR70"), 2);
    EXPECT_EQ(lineas(texto).count("Total estructuras: 8"), 2) << s(texto);
    EXPECT_EQ(dialogos.Runner->Runs, 0);
}

} // namespace
