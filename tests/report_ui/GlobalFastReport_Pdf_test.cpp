// FR_Ejecutar to "Fichero PDF": the file drawn while the report is prepared
// is the one the export writes of the prepared pages, with the author the
// report ends with; a file that cannot be written is told as for the other
// destinations.
#include "ControlsTestSupport.h"
#include "ReportUiTestSupport.h"
#include "TestPdf.h"
#include "TestXlsx.h"

#include "documents/Global_Configuracion.h"
#include "platform/db/ClientDataSet.h"
#include "platform/db/Field.h"
#include "report/PreparedPages.h"
#include "report/Report.h"
#include "report/ReportExport.h"
#include "report/ReportPdf.h"

#include <QFile>
#include <QLabel>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace GlobalFastReport;
using reportuitest::PdfParameters;
using reportuitest::ProgramFolder;

namespace frpdf {

// Forty rows over two A4 pages (277 mm, 1,046.9 units, between the 10 mm
// margins: 25 rows of 40 units under the 20-unit header, then 15), "Pág.
// n/2" on each.
struct Cuarenta {
    db::TClientDataSet ds{"Lineas"};
    report::TReport r{"Prueba"};
    Cuarenta()
    {
        ds.FieldDefs().Add("CODIGO", db::ftString, 10);
        ds.CreateDataSet();
        for (int n = 1; n <= 40; ++n) {
            ds.Append();
            ds.FieldByName("CODIGO")->SetAsString(QStringLiteral("C%1").arg(n));
            ds.Post();
        }
        r.PageHeader().SetHeight(20).Memo("Pagina", 0, 0, 300, 18, "Pág. [PAGE#]/[TOTALPAGES]");
        r.Master(ds).SetHeight(40).Memo("Codigo", 0, 0, 200, 20, "Fila [CODIGO]");
    }
};

// The author: the configuration's company without one in the report, the
// report's, and one an event sets while the pages are prepared (the file
// then is exported afresh after the preparation, with it).
TEST(FR_Pdf, TheFileIsTheExportsWithTheAuthorTheReportEndsWith)
{
    struct Caso {
        const char* Nombre;
        QString Antes;    // set before the run
        QString Evento;   // set by the report's start event
        QString Autor;    // in the file
        bool AlPreparar;  // drawn while preparing
    };
    const QString empresa = QString::fromUtf8("Carpintería Demo, S.L.");
    const Caso casos[] = {
        {"configuracion", {}, {}, empresa, true},
        {"informe", "Ana", {}, "Ana", true},
        {"evento", "Ana", "Luis", "Luis", false},
    };
    const QString anterior = talvex::Global::Configuracion_Programa.EmpNombre;
    talvex::Global::Configuracion_Programa.EmpNombre = empresa;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.Nombre);
        ProgramFolder carpeta;
        Cuarenta i;
        i.r.SetAuthor(c.Antes);
        if (!c.Evento.isEmpty())
            i.r.SetOnStartReport([&](report::TEngine&) { i.r.SetAuthor(c.Evento); });
        ASSERT_TRUE(FR_Ejecutar(i.r, PdfParameters(), "Informe", false));
        ASSERT_EQ(i.r.PreparedPages().Count(), 2);
        EXPECT_EQ(FR_PdfAlPreparar(), c.AlPreparar);
        report::TPdfOptions o;
        o.Author = c.Autor;
        o.ForPrinting = false;
        QTemporaryDir dir;
        ASSERT_TRUE(report::ExportPdf(i.r.PreparedPages(), dir.filePath("solo.pdf"), o));
        const QByteArray escrito = talvex_test::PdfBytesWithoutDate(carpeta.File("Informe.pdf"));
        ASSERT_FALSE(escrito.isEmpty());
        EXPECT_EQ(escrito, talvex_test::PdfBytesWithoutDate(dir.filePath("solo.pdf")));
    }
    talvex::Global::Configuracion_Programa.EmpNombre = anterior;
}

// A folder where the file goes: the message of the other destinations,
// false, nothing left in Listados.
TEST(FR_Pdf, AFileThatCannotBeWrittenIsToldAndGivesFalse)
{
    ProgramFolder carpeta;
    ASSERT_TRUE(QDir().mkpath(carpeta.File("Informe.pdf")));
    talvex::test::DialogScope dialogos;
    QStringList textos;
    dialogos.Then([&](talvex::TForm& f) {
        textos << f.findChild<QLabel*>("Label_Message")->text().replace("\r\n", "\n");
        f.SetModalResult(talvex::mrOk);
    });
    Cuarenta i;
    EXPECT_FALSE(FR_Ejecutar(i.r, PdfParameters(), "Informe", true));
    ASSERT_EQ(textos.size(), 1);
    EXPECT_TRUE(textos[0].startsWith("No se ha podido guardar el informe en el fichero:\n" + carpeta.File("Informe.pdf")))
        << textos[0].toStdString();
    EXPECT_EQ(carpeta.Files(), QStringList{});
}

// A thousand rows of 40 units, 25 a page: forty pages, a rich text on row
// 900 (page 36) when asked.
struct Mil {
    db::TClientDataSet ds{"Lineas"};
    report::TReport r{"Prueba"};
    explicit Mil(bool rica)
    {
        ds.FieldDefs().Add("CODIGO", db::ftString, 10);
        ds.FieldDefs().Add("NOTAS", db::ftMemo);
        ds.CreateDataSet();
        for (int n = 1; n <= 1000; ++n) {
            ds.Append();
            ds.FieldByName("CODIGO")->SetAsString(QStringLiteral("C%1").arg(n));
            ds.FieldByName("NOTAS")->SetAsString(rica && n == 900 ? "{\\rtf1\\ansi\\f0\\fs20 {\\b Notas}\\par}" : "");
            ds.Post();
        }
        r.PageHeader().SetHeight(20).Memo("Pagina", 0, 0, 300, 18, "Pág. [PAGE#]/[TOTALPAGES]");
        report::TDataBand& b = r.Master(ds).SetHeight(40);
        b.Memo("Codigo", 0, 0, 200, 20, "Fila [CODIGO]");
        report::TMemo& notas = b.Memo("Notas", 200, 0, 200, 20, "[NOTAS]");
        notas.SetRtf(true);
        db::TField* campo = ds.FieldByName("NOTAS");
        b.SetOnBeforePrint([&notas, campo](report::TEngine&) { notas.SetVisible(!campo->AsString().isEmpty()); });
    }
};

// A long report to PDF holds a few pages: those drawn are released as the
// pages are prepared.  The file is the export's of the pages whole, also
// when the stream's file cannot serve (an author an event changed, a rich
// text after pages were released): the pages are then prepared again.
TEST(FR_Pdf, ALongReportReleasesThePagesItHasWritten)
{
    struct Caso {
        const char* Nombre;
        bool Rica;
        QString Evento;   // the author the report's start event sets
        bool AlPreparar;
    };
    const Caso casos[] = {
        {"liso", false, {}, true},
        {"evento", false, "Luis", false},
        {"rico", true, {}, false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.Nombre);
        ProgramFolder carpeta;
        Mil i(c.Rica);
        i.r.SetAuthor("Ana");
        if (!c.Evento.isEmpty())
            i.r.SetOnStartReport([&](report::TEngine&) { i.r.SetAuthor(c.Evento); });
        ASSERT_TRUE(FR_Ejecutar(i.r, PdfParameters(), "Informe", false));
        const report::TPreparedPages& paginas = i.r.PreparedPages();
        ASSERT_EQ(paginas.Count(), 40);
        EXPECT_EQ(FR_PdfAlPreparar(), c.AlPreparar);
        // Released while the stream drew them (on one processor too); made
        // again whole for the export.
        EXPECT_EQ(paginas.Whole(), !c.AlPreparar);
        EXPECT_EQ(paginas.Released(0), c.AlPreparar);
        EXPECT_EQ(paginas.Held(), paginas.Whole() ? 40 : report::TPdfStream::kKept);

        Mil solo(c.Rica);
        solo.r.SetAuthor(c.Evento.isEmpty() ? "Ana" : c.Evento);
        ASSERT_TRUE(solo.r.Prepare());
        report::TPdfOptions o;
        o.Author = solo.r.Author();
        o.ForPrinting = false;
        QTemporaryDir dir;
        ASSERT_TRUE(report::ExportPdf(solo.r.PreparedPages(), dir.filePath("solo.pdf"), o));
        const QByteArray escrito = talvex_test::PdfBytesWithoutDate(carpeta.File("Informe.pdf"));
        ASSERT_FALSE(escrito.isEmpty());
        EXPECT_EQ(escrito, talvex_test::PdfBytesWithoutDate(dir.filePath("solo.pdf")));
    }
}

// The text and the spreadsheet of a long report, after its PDF: the pages go
// as they are written, as the PDF's do, so that no more than the page being
// made and the one before are held at any page's start (the spreadsheet's
// second preparation, which writes the rows, too); before, every page of the
// report was held until the file was written.  The files are the exports'
// of the pages prepared whole: the same text byte for byte, the same rows.
TEST(FR_Pdf, TheTextAndTheSpreadsheetAfterThePdfHoldAFewPages)
{
    ProgramFolder carpeta;
    Mil i(false);
    int masRetenidas = 0;
    i.r.SetOnStartPage([&](report::TEngine&) { masRetenidas = std::max(masRetenidas, i.r.PreparedPages().Held()); });
    ASSERT_TRUE(FR_Ejecutar(i.r, PdfParameters(), "Informe", false));
    ASSERT_TRUE(FR_PdfAlPreparar());

    Mil entero(false);
    ASSERT_TRUE(entero.r.Prepare());
    ASSERT_EQ(entero.r.PreparedPages().Count(), 40);
    QTemporaryDir dir;
    ASSERT_TRUE(report::ExportText(entero.r.PreparedPages(), dir.filePath("solo.txt"), nullptr));
    report::TXlsxExportOptions opciones;
    opciones.Creator = "TALVEX";
    ASSERT_TRUE(report::ExportXlsx(entero.r.PreparedPages(), dir.filePath("solo.xlsx"), opciones, nullptr));

    struct Caso {
        TFR_Destino Destino;
        const char* Fichero;
    };
    for (const Caso c : {Caso{FR_Destino_FicheroTexto, "Informe.txt"}, Caso{FR_Destino_FicheroExcel, "Informe.xlsx"}}) {
        SCOPED_TRACE(c.Fichero);
        TFR_Parametros p = PdfParameters();
        p.Destino = c.Destino;
        masRetenidas = 0;
        ASSERT_TRUE(FR_Ejecutar(i.r, p, "Informe", false));
        EXPECT_EQ(i.r.PreparedPages().Count(), 40);
        EXPECT_LE(masRetenidas, 2);
        EXPECT_LE(i.r.PreparedPages().Held(), 1);
        if (c.Destino == FR_Destino_FicheroTexto) {
            QFile escrito(carpeta.File(c.Fichero)), solo(dir.filePath("solo.txt"));
            ASSERT_TRUE(escrito.open(QIODevice::ReadOnly));
            ASSERT_TRUE(solo.open(QIODevice::ReadOnly));
            const QByteArray texto = escrito.readAll();
            EXPECT_EQ(texto, solo.readAll());
            // Every row, on forty pages.
            EXPECT_EQ(texto.count("Fila C"), 1000);
            EXPECT_TRUE(texto.contains("Fila C1000"));
            EXPECT_EQ(texto.count('\f'), 39);
        } else {
            const QList<QStringList> filas = talvex_test::XlsxRows(carpeta.File(c.Fichero));
            EXPECT_EQ(filas, talvex_test::XlsxRows(dir.filePath("solo.xlsx")));
            int conFila = 0;
            for (const QStringList& f : filas)
                conFila += f.join(' ').contains("Fila C") ? 1 : 0;
            EXPECT_EQ(conFila, 1000);
        }
    }
}

} // namespace frpdf
