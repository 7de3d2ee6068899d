// FR_Ejecutar to the printer and to every file: where the files go, what an
// earlier export leaves, failures, and what the printer is told.
#include "ControlsTestSupport.h"
#include "ReportUiTestSupport.h"

#include "TestPdf.h"
#include "TestPrint.h"
#include "TestXlsx.h"
#include "graphics/RtfText.h"
#include "platform/db/ClientDataSet.h"
#include "platform/db/Field.h"
#include "report/PreparedPages.h"
#include "report/Report.h"
#include "report/ReportRender.h"
#include "report/ReportText.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>
#include <QLabel>
#include <QPageLayout>
#include <QPageSize>
#include <QRegularExpression>

#include <gtest/gtest.h>

using namespace GlobalFastReport;
using reportuitest::PdfPrinter;
using reportuitest::ProgramFolder;
using reportuitest::SystemPrinters;

namespace {

// Two rows "Fila UNO", "Fila DOS" and their amounts, on A4 (or A4 across).
struct DosFilas {
    // Declared before the report on purpose of order: members are destroyed in reverse, so r,
    // whose master band is bound to this data set, goes first.
    db::TClientDataSet ds{"Lineas"};
    report::TReport r{"Prueba"};
    // The fields must be defined before CreateDataSet, and the rows posted before a test runs the
    // report, which walks them from the master band.
    explicit DosFilas(bool apaisado = false)
    {
        ds.FieldDefs().Add("CODIGO", db::ftString, 10);
        ds.FieldDefs().Add("IMPORTE", db::ftFloat);
        ds.CreateDataSet();
        // 1234.5 needs a thousands separator and a padded decimal under "#,##0.00", while 7 needs
        // neither separator nor more than one whole digit. The text export thus shows 1.234,50 and
        // 7,00.
        for (auto [c, importe] : {std::pair{"UNO", 1234.5}, std::pair{"DOS", 7.0}}) {
            ds.Append();
            ds.FieldByName("CODIGO")->SetAsString(c);
            ds.FieldByName("IMPORTE")->SetAsFloat(importe);
            ds.Post();
        }
        // Landscape is given by the paper's measures alone, 297 wide by 210 high. No orientation
        // is set, so whatever prints the page has to work it out from the size.
        if (apaisado) {
            r.Page().PaperWidth = 297;
            r.Page().PaperHeight = 210;
        }
        auto& filas = r.Master(ds);
        // The first memo covers 0 to 200 and the second 300 to 420, aligned right. The gap between
        // them becomes a run of spaces in the text export and a second column, B, in the
        // spreadsheet.
        filas.Memo("Codigo", 0, 0, 200, 20, "Fila [CODIGO]");
        filas.Memo("Importe", 300, 0, 120, 20, "[IMPORTE]").SetDisplayFormat("#,##0.00").SetHAlign(report::haRight);
    }
};

// Starts from what FR_Parametros_Init sets, so a test states just the fields it is about and the
// rest keep their initial values.
TFR_Parametros destino(TFR_Destino d)
{
    TFR_Parametros p;
    FR_Parametros_Init(p);
    p.Destino = d;
    return p;
}

// The texts of the message boxes shown in the scope.
struct Mensajes {
    talvex::test::DialogScope dialogos;
    QStringList textos;
    // Queues one handler for each box expected, one unless told otherwise. The handlers capture
    // this, so the object has to stay where it was built until the run is over. If no box appears,
    // textos stays empty, which is how the tests check for silence.
    explicit Mensajes(int cuantos = 1)
    {
        for (int i = 0; i < cuantos; ++i)
            dialogos.Then([this](talvex::TForm& f) {
                // Line ends are brought to a plain \n so that the expected texts can be written
                // with it.
                textos << f.findChild<QLabel*>("Label_Message")->text().replace("\r\n", "\n");
                // The box is modal: without a result, FR_Ejecutar would not get back to the test.
                f.SetModalResult(talvex::mrOk);
            });
    }
};

TEST(FR_Destinos, EveryFileDestinationWritesItsFileInListados)
{
    const std::pair<TFR_Destino, const char*> casos[] = {
        {FR_Destino_FicheroPDF, "Listado.pdf"},      {FR_Destino_FicheroJPG, "Listado_p001.jpg"},
        {FR_Destino_FicheroPNG, "Listado_p001.png"}, {FR_Destino_FicheroTexto, "Listado.txt"},
        {FR_Destino_FicheroWord, "Listado.doc"},     {FR_Destino_FicheroExcel, "Listado.xlsx"},
    };
    for (const auto& [d, fichero] : casos) {
        SCOPED_TRACE(fichero);
        // A fresh folder for each case, so the list of files below can be compared whole: one file
        // left by another destination would fail it.
        ProgramFolder carpeta;
        Mensajes mensajes;
        DosFilas i;
        // The name carries a folder and a foreign extension. Both are dropped and the
        // destination's own extension is put on: "sub/Listado.final" gives Listado.pdf, or
        // Listado_p001.png for the page images.
        ASSERT_TRUE(FR_Ejecutar(i.r, destino(d), "sub/Listado.final", true));
        EXPECT_TRUE(mensajes.textos.isEmpty());   // a named export says nothing
        EXPECT_EQ(carpeta.Files(), QStringList{fichero});
        const QString f = carpeta.File(fichero);
        QFile file(f);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        switch (d) {
        case FR_Destino_FicheroPDF:
            EXPECT_TRUE(talvex_test::PdfText(f).contains("Fila UNO"));
            break;
        case FR_Destino_FicheroJPG:
        case FR_Destino_FicheroPNG: {
            QImageReader lector(f);
            EXPECT_EQ(lector.format(), d == FR_Destino_FicheroJPG ? "jpeg" : "png");
            // 210 mm / 25.4 x 300 is 2480.3 and 297 mm / 25.4 x 300 is 3507.9, each rounded to the
            // nearest pixel.
            EXPECT_EQ(lector.size(), QSize(2480, 3508));   // A4 at 300 dpi
            break;
        }
        case FR_Destino_FicheroTexto:
            // The number of spaces between the columns is left open, but the rest is exact:
            // Spanish separators, one line per row, and nothing after the last line end.
            EXPECT_TRUE(QRegularExpression("^Fila UNO +1\\.234,50\\nFila DOS +7,00\\n$")
                            .match(QString::fromUtf8(bytes))
                            .hasMatch())
                << bytes.toStdString();
            break;
        case FR_Destino_FicheroWord:
            EXPECT_TRUE(talvex::Rtf::IsRtf(bytes));
            EXPECT_TRUE(talvex::Rtf::PlainText(bytes).contains("Fila DOS"));
            break;
        case FR_Destino_FicheroExcel:
            // The extra parentheses keep the commas inside the braces from being taken as separate
            // macro arguments.
            EXPECT_EQ(talvex_test::XlsxRows(f), (QList<QStringList>{{"Fila UNO", "1234.5"}, {"Fila DOS", "7.00"}}));
            // The amounts have to be numeric cells and not just text that looks like a number. The
            // rows start at the first one, with no heading above them.
            EXPECT_EQ(talvex_test::XlsxNumbers(f), (QMap<QString, double>{{"B1", 1234.5}, {"B2", 7}}));
            EXPECT_TRUE(talvex_test::XlsxPart(f, "docProps/core.xml").contains("<dc:creator>TALVEX</dc:creator>"));
            break;
        default:
            break;
        }
    }
}

// The destinations without a stream read the prepared pages one at a time
// after the preparation: they keep them packed (a long listing's pages
// whole take hundreds of MB), and write what the pages whole would.
TEST(FR_Destinos, TheExportsThatReadPagesOneAtATimeKeepThemPacked)
{
    for (TFR_Destino d : {FR_Destino_FicheroJPG, FR_Destino_FicheroPNG, FR_Destino_FicheroWord}) {
        SCOPED_TRACE(int(d));
        ProgramFolder carpeta;
        Mensajes mensajes;
        DosFilas i;
        ASSERT_TRUE(FR_Ejecutar(i.r, destino(d), "Listado", true));
        // Packed and whole are separate conditions: packing changes how the pages are held, while
        // whole means that none has been released, so every page can still be read after the
        // export.
        EXPECT_TRUE(i.r.PreparedPages().Packed());
        EXPECT_TRUE(i.r.PreparedPages().Whole());
        ASSERT_EQ(carpeta.Files().size(), 1);
    }
}

TEST(FR_Destinos, ABlankNameTellsTheFileAndLeavesNoEmptyReservation)
{
    for (TFR_Destino d : {FR_Destino_FicheroPNG, FR_Destino_FicheroExcel}) {
        SCOPED_TRACE(int(d));
        ProgramFolder carpeta;
        Mensajes mensajes;
        DosFilas i;
        ASSERT_TRUE(FR_Ejecutar(i.r, destino(d), "", true));
        const QStringList ficheros = carpeta.Files();
        // The PNG case is the telling one: its page file has a suffix, so a file reserved under
        // the bare eight-character name would remain beside it and make two.
        ASSERT_EQ(ficheros.size(), 1);
        const QString patron = d == FR_Destino_FicheroPNG ? "^[0-9A-Z]{8}_p001\\.png$" : "^[0-9A-Z]{8}\\.xlsx$";
        EXPECT_TRUE(QRegularExpression(patron).match(ficheros[0]).hasMatch()) << s(ficheros[0]);
        // With no name given the user cannot know where the report went, so the box tells the full
        // path of the file, for images that of the page file with its suffix.
        EXPECT_EQ(mensajes.textos, QStringList{"Se ha guardado el informe en el fichero:\n" + carpeta.File(ficheros[0])});
        EXPECT_GT(QFileInfo(carpeta.File(ficheros[0])).size(), 0);
    }
}

TEST(FR_Destinos, AnEarlierExportGoesWithItsOwnPageFilesAndNothingElse)
{
    ProgramFolder carpeta;
    // The export has not run yet, so the folder has to be made here before the earlier files can
    // be written into it.
    QDir().mkpath(carpeta.Listados());
    // Of these, the PNG export of "Listado" takes Listado.png and the names with _p and at least
    // three digits: p001, p002 and p0003. It leaves p2, with one digit, pdf, with none, the other
    // base name "Listado 2", and the other extensions.
    const QStringList antes = {"Listado.png",        "Listado_p001.png", "Listado_p002.png", "Listado_p0003.png",
                               "Listado_p2.png",     "Listado 2_p001.png", "Listado_p001.jpg", "Listado.pdf",
                               "Listado_p001.png.txt", "Listado_pdf.png"};
    for (const QString& f : antes) {
        QFile file(carpeta.File(f));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // Five bytes, the figure the size check further down has to exceed to show that the page
        // was written anew.
        file.write("antes");
    }
    Mensajes mensajes;
    DosFilas i;
    ASSERT_TRUE(FR_Ejecutar(i.r, destino(FR_Destino_FicheroPNG), "Listado", true));
    // Listado_p001.png is in the list because the export writes it again, not because the old one
    // stayed. The names are in sorted order, with the space before the dot and the dot before the
    // underscore.
    EXPECT_EQ(carpeta.Files(), (QStringList{"Listado 2_p001.png", "Listado.pdf", "Listado_p001.jpg",
                                            "Listado_p001.png", "Listado_p001.png.txt", "Listado_p2.png",
                                            "Listado_pdf.png"}));
    EXPECT_GT(QFileInfo(carpeta.File("Listado_p001.png")).size(), 5);   // the new page
    // A text export of the name takes only its own file.
    ASSERT_TRUE(FR_Ejecutar(i.r, destino(FR_Destino_FicheroTexto), "Listado_p001.png", true));
    EXPECT_TRUE(carpeta.Files().contains("Listado_p001.png"));
    EXPECT_TRUE(carpeta.Files().contains("Listado_p001.txt"));
}

TEST(FR_Destinos, JpegPagesAreWrittenAtQuality90)
{
    ProgramFolder carpeta;
    Mensajes mensajes;
    DosFilas i;
    ASSERT_TRUE(FR_Ejecutar(i.r, destino(FR_Destino_FicheroJPG), "Listado", true));
    // The expected bytes are made by drawing the same prepared page again and encoding it here.
    // These options, the 300 dpi and the RGB32 conversion have to match the export's: a change in
    // any of them there can alter the bytes and fail the test even if the quality is still 90.
    report::TRenderOptions ro;
    ro.PrintableOnly = true;
    ro.MaxImageDpi = 300;
    QImage pagina = report::TRenderer(ro).RenderImage(i.r.PreparedPages().Page(0), 300);
    pagina.convertTo(QImage::Format_RGB32);
    QByteArray esperado;
    QBuffer buffer(&esperado);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    writer.setQuality(90);
    ASSERT_TRUE(writer.write(pagina));
    QFile file(carpeta.File("Listado_p001.jpg"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Compared inside EXPECT_TRUE, so a failure does not print two whole images.
    EXPECT_TRUE(file.readAll() == esperado);
}

TEST(FR_Destinos, AFileThatCannotBeWrittenIsToldAndGivesFalse)
{
    // PDF is not among the cases because it has its own test with the other PDF ones. The page
    // images are blocked at their first page's name, as that is the file they open.
    const std::pair<TFR_Destino, const char*> casos[] = {
        {FR_Destino_FicheroJPG, "Informe_p001.jpg"}, {FR_Destino_FicheroPNG, "Informe_p001.png"},
        {FR_Destino_FicheroTexto, "Informe.txt"},    {FR_Destino_FicheroWord, "Informe.doc"},
        {FR_Destino_FicheroExcel, "Informe.xlsx"},
    };
    for (const auto& [d, bloqueado] : casos) {
        SCOPED_TRACE(bloqueado);
        ProgramFolder carpeta;
        // A folder stands where the file goes.
        ASSERT_TRUE(QDir().mkpath(carpeta.File(bloqueado)));
        Mensajes mensajes;
        DosFilas i;
        EXPECT_FALSE(FR_Ejecutar(i.r, destino(d), "Informe", true));
        ASSERT_EQ(mensajes.textos.size(), 1);
        // Just the start is compared, up to the base name, since the extension, the page suffix
        // and any reason that follows differ between destinations.
        EXPECT_TRUE(mensajes.textos[0].startsWith("No se ha podido guardar el informe en el fichero:\n" +
                                                  carpeta.File("Informe")))
            << s(mensajes.textos[0]);
        // The blocking folder does not count as a file here, so an empty list means that the
        // failed export left nothing of its own behind.
        EXPECT_EQ(carpeta.Files(), QStringList{});
    }
}

// Two printers, the first the default, and runs printing on a PDF.
struct Impresion : ::testing::Test {
    // The members are built in this order and depend on it: the path of the PDF needs the folder,
    // and the printer needs that path. The test framework makes a new fixture for each test, so no
    // printer or message carries over in it.
    SystemPrinters sistema{{"Laser planta", "Oficina"}, "Laser planta"};
    ProgramFolder carpeta;
    // Lies outside the folder that carpeta.Files() lists, so a test can print and still check that
    // no file was exported.
    const QString pdf = carpeta.Dir.filePath("impreso.pdf");
    PdfPrinter impresora{pdf};
    Mensajes mensajes;
    DosFilas i;
};

TEST_F(Impresion, ThePrinterGetsTheCopiesDuplexAndCollation)
{
    TFR_Parametros p = destino(FR_Destino_Impresora);
    // The blanks around the name have to be trimmed for it to match "Oficina" in the list.
    // Otherwise it would be taken as an unlisted printer and the default, "Laser planta", used
    // instead.
    p.Impresora = "  Oficina ";
    p.Copias = 2;
    p.Duplex = true;
    ASSERT_TRUE(FR_Ejecutar(i.r, p, "Informe", true));
    EXPECT_TRUE(mensajes.textos.isEmpty());
    EXPECT_EQ(impresora.Requested, QStringList{"Oficina"});
    EXPECT_EQ(FR_ImpresoraActual(), "Oficina");   // it stays current
    QPrinter& q = *impresora.Printer;
    EXPECT_EQ(q.copyCount(), 2);
    EXPECT_TRUE(q.collateCopies());
    EXPECT_EQ(q.pageOrder(), QPrinter::FirstPageFirst);
    // (Qt's PDF printer keeps no duplex mode: what it is told is checked below.)
    // A PDF holds one copy: the printer cannot make copies, so both are drawn.
    EXPECT_FALSE(q.supportsMultipleCopies());
    const QString texto = talvex_test::PdfText(pdf);
    // One copy has "Fila UNO" once on its single page, so two copies give two matches and two
    // pages.
    EXPECT_EQ(texto.count("Fila UNO"), 2) << s(texto);
    EXPECT_EQ(talvex_test::PdfPageSizes(pdf).size(), 2);
    // Nothing goes to Listados.
    EXPECT_TRUE(carpeta.Files().isEmpty());
}

TEST(FR_Destinos, CopiesBelowOneAreOneAndDuplexIsAlongTheLongEdge)
{
    // Each case holds the copies asked, the duplex asked, and the copies and mode expected. Values
    // below one are raised to one, and 999 passes unchanged, so there is no upper limit up to
    // there.
    const std::tuple<int, bool, int, QPrinter::DuplexMode> casos[] = {
        {-5, false, 1, QPrinter::DuplexNone}, {0, true, 1, QPrinter::DuplexLongSide},
        {1, false, 1, QPrinter::DuplexNone},  {2, true, 2, QPrinter::DuplexLongSide},
        {999, false, 999, QPrinter::DuplexNone},
    };
    for (const auto& [copias, duplex, impresas, modo] : casos) {
        TFR_Parametros p = destino(FR_Destino_Impresora);
        p.Copias = copias;
        p.Duplex = duplex;
        // The settings are worked out from the parameters alone, so they can be checked without
        // printing, including the duplex mode that a PDF printer does not keep.
        const TFR_AjusteImpresora a = FR_AjusteImpresora(p);
        EXPECT_EQ(a.Copias, impresas) << copias;
        EXPECT_EQ(a.Duplex, modo) << copias;
        EXPECT_TRUE(a.Intercalar);
        EXPECT_EQ(a.Orden, QPrinter::FirstPageFirst);
    }
}

// The printer reads the pages one at a time: they are kept packed.
TEST_F(Impresion, ThePagesPrintedAreKeptPacked)
{
    ASSERT_TRUE(FR_Ejecutar(i.r, destino(FR_Destino_Impresora), "", true));
    EXPECT_TRUE(i.r.PreparedPages().Packed());
    // Also shows that the initial parameters give a single copy, since copies are drawn one after
    // another in the PDF.
    EXPECT_EQ(talvex_test::PdfText(pdf).count("Fila UNO"), 1);
}

TEST_F(Impresion, AnUnlistedPrinterPrintsOnTheCurrentOneOneCopySimplex)
{
    TFR_Parametros p = destino(FR_Destino_Impresora);
    // Not in the fixture's list, so the run falls back on the current printer, here the default
    // one, instead of failing.
    p.Impresora = "Retirada";
    p.Copias = 0;
    ASSERT_TRUE(FR_Ejecutar(i.r, p, "", true));
    EXPECT_EQ(impresora.Requested, QStringList{"Laser planta"});
    EXPECT_EQ(impresora.Printer->copyCount(), 1);
    EXPECT_EQ(talvex_test::PdfPageSizes(pdf).size(), 1);
    EXPECT_TRUE(mensajes.textos.isEmpty());   // no file, nothing to tell
}

TEST_F(Impresion, ALandscapePageIsPrintedLandscape)
{
    // The fixture's own report is upright, so this test prints another one and leaves i unused.
    DosFilas apaisado(true);
    ASSERT_TRUE(FR_Ejecutar(apaisado.r, destino(FR_Destino_Impresora), "", true));
    EXPECT_EQ(impresora.Printer->pageLayout().orientation(), QPageLayout::Landscape);
    // The size is still A4, turned by the orientation, and not a custom paper of 297 by 210.
    EXPECT_EQ(impresora.Printer->pageLayout().pageSize().id(), QPageSize::A4);
    const QList<QSizeF> paginas = talvex_test::PdfPageSizes(pdf);
    ASSERT_EQ(paginas.size(), 1);
    // 297 mm / 25.4 x 72 is 841.9 points and 210 mm gives 595.3.
    EXPECT_NEAR(paginas[0].width(), 841.9, 0.5);
    EXPECT_NEAR(paginas[0].height(), 595.3, 0.5);
    // The text stands where it is on the page, not turned.
    int vistas = 0;
    for (const auto& w : talvex_test::PdfWords(pdf))
        if (w.text == "UNO") {
            ++vistas;
            // The first row is at the top of the page, and a word set upright is wider than it is
            // high. A page turned through 90 degrees would make the box of "UNO" taller than wide.
            EXPECT_LT(w.box.top(), 100);
            EXPECT_GT(w.box.width(), w.box.height());
        }
    // Without this count the checks in the loop would pass if the word were missing altogether.
    EXPECT_EQ(vistas, 1);
}

TEST(FR_Destinos, EachPageIsPrintedInItsOwnSizeOrScaledIntoThePageSetup)
{
    // A4, A4 across and A5, each with a word 10 units from its corner.
    report::TPreparedPages pages;
    // The pages are built by hand, without a report, because the test needs three paper sizes in
    // one document.
    for (auto [w, h] : {std::pair{210.0, 297.0}, std::pair{297.0, 210.0}, std::pair{148.0, 210.0}}) {
        report::TPreparedPage& p = pages.Add(report::MmToUnits(w), report::MmToUnits(h));
        auto block = std::make_shared<report::TTextBlock>();
        block->Text = "Esquina";
        block->Font = report::ReportFont(QFont("Arial", 10));
        block->Color = Qt::black;
        block->LineWidth = 200;
        // Measuring fills in the height that the rectangle below is built with, so it has to come
        // after the text, font and line width and before the primitive.
        report::MeasureTextBlock(*block);
        report::TPrimitive t;
        t.Kind = report::pkText;
        t.Rect = t.Content = QRectF(10, 10, 200, block->Height);
        t.Text = block;
        p.Items.push_back(t);
    }
    // A null page setup prints each page on paper of its own size. With one, the paper is the
    // setup's and the page is scaled into its margins. Each call makes its own printer, so the
    // settings of one do not reach the next.
    auto imprime = [&](const QString& fichero, const QPageLayout* ajuste) {
        QPrinter q(QPrinter::HighResolution);
        q.setOutputFormat(QPrinter::PdfFormat);
        q.setOutputFileName(fichero);
        QString error;
        EXPECT_TRUE(FR_ImprimePaginas(pages, q, ajuste, &error)) << s(error);
    };
    QTemporaryDir dir;
    imprime(dir.filePath("propio.pdf"), nullptr);
    const QList<QSizeF> propio = talvex_test::PdfPageSizes(dir.filePath("propio.pdf"));
    ASSERT_EQ(propio.size(), 3);
    EXPECT_NEAR(propio[0].width(), 595.3, 0.5);
    EXPECT_NEAR(propio[1].width(), 841.9, 0.5);
    EXPECT_NEAR(propio[2].width(), 419.5, 0.5);   // A5
    for (const auto& w : talvex_test::PdfWords(dir.filePath("propio.pdf")))
        EXPECT_NEAR(w.box.left(), 7.5, 1) << w.page;   // 10 units are 7.5 points

    // On A4 with 20 mm margins (56.7 points) every page is scaled to fill the
    // width between them (170 mm) or the height (257 mm), whichever comes first:
    // A4 by 0.810, A4 across by 0.572, A5 up by 1.149.
    const QPageLayout ajuste(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(20, 20, 20, 20),
                             QPageLayout::Millimeter);
    imprime(dir.filePath("ajustado.pdf"), &ajuste);
    // Holds for the page across too: it is scaled down onto upright paper, not turned.
    for (const QSizeF& size : talvex_test::PdfPageSizes(dir.filePath("ajustado.pdf")))
        EXPECT_NEAR(size.width(), 595.3, 0.5);
    // The width is the limit in all three. The height would allow 257/297 = 0.865 for A4, and
    // 257/210 = 1.224 for the other two, each more than the width does.
    const double escala[] = {170.0 / 210, 170.0 / 297, 170.0 / 148};
    const QList<talvex_test::PdfWord> palabras = talvex_test::PdfWords(dir.filePath("ajustado.pdf"));
    ASSERT_EQ(palabras.size(), 3);
    // PDF pages count from 1. The word's offset is scaled with the page but the margin is not: A4
    // gives 56.69 + 7.5 x 0.810 = 62.8 points, A4 across 61.0 and A5 65.3.
    for (const auto& w : palabras)
        EXPECT_NEAR(w.box.left(), 56.69 + 7.5 * escala[w.page - 1], 1) << w.page;
}

TEST(FR_Destinos, NoPrinterOrAFailingOneIsToldAndGivesFalse)
{
    {
        // In a block of its own, so that this empty list of printers is gone before the next one
        // is set up.
        SystemPrinters ninguna({}, "");
        Mensajes mensajes;
        DosFilas i;
        EXPECT_FALSE(FR_Ejecutar(i.r, destino(FR_Destino_Impresora), "", true));
        EXPECT_EQ(mensajes.textos, QStringList{"No se ha podido imprimir el informe: no hay ninguna impresora."});
    }
    {
        SystemPrinters sistema({"Laser planta"}, "Laser planta");
        ProgramFolder carpeta;
        // The folders in this path do not exist, so the printer is found and asked for but cannot
        // open its output. That is a different failure from having no printer, with a message that
        // names the one used.
        PdfPrinter impresora(carpeta.Dir.filePath("no/existe/impreso.pdf"));
        Mensajes mensajes;
        DosFilas i;
        EXPECT_FALSE(FR_Ejecutar(i.r, destino(FR_Destino_Impresora), "", true));
        ASSERT_EQ(mensajes.textos.size(), 1);
        // The rest of the message is left open, since what follows the printer's name can depend
        // on the error.
        EXPECT_TRUE(mensajes.textos[0].startsWith("No se ha podido imprimir el informe en la impresora:\nLaser planta"))
            << s(mensajes.textos[0]);
    }
}

} // namespace
