// The report layer's routines: destinations, the export target, the run to
// PDF with its messages and failures, and report-variable texts.
#include "ControlsTestSupport.h"
#include "ReportUiTestSupport.h"

#include "TestPdf.h"
#include "controls/dialogs/DlgMessage.h"
#include "foundation/general/General_Paths.h"
#include "platform/base/Exceptions.h"
#include "platform/db/ClientDataSet.h"
#include "platform/db/Field.h"
#include "report/Report.h"
#include "report_ui/GlobalFastReport.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>

using namespace GlobalFastReport;

namespace {

// A program folder of its own for each test: Listados lives in it.
using Carpeta = reportuitest::ProgramFolder;

// The report prints one "Fila" memo for each record, so a finished run holds "Fila UNO" and "Fila
// DOS", the texts the PDF tests look for. ds is declared before r, so it is built first and
// destroyed last, and the report never outlives the dataset its master band is bound to.
struct Informe {
    db::TClientDataSet ds{"Lineas"};
    report::TReport r{"Prueba"};
    Informe()
    {
        ds.FieldDefs().Add("CODIGO", db::ftString, 10);
        ds.CreateDataSet();
        for (const char* c : {"UNO", "DOS"}) {
            ds.Append();
            ds.FieldByName("CODIGO")->SetAsString(c);
            ds.Post();
        }
        r.Master(ds).Memo("Codigo", 0, 0, 200, 20, "Fila [CODIGO]");
    }
};


TEST(GlobalFastReport, DestinationsTheirCaptionsAndExtensions)
{
    const std::tuple<TFR_Destino, const char*, const char*> tabla[] = {
        {FR_Destino_Pantalla, "Pantalla", ""},
        {FR_Destino_Impresora, "Impresora", ""},
        {FR_Destino_FicheroPDF, "Fichero Acrobat .PDF", ".pdf"},
        {FR_Destino_FicheroJPG, "Fichero imágen .JPG", ".jpg"},
        {FR_Destino_FicheroPNG, "Fichero imágen .PNG", ".png"},
        {FR_Destino_FicheroTexto, "Fichero texto .TXT", ".txt"},
        {FR_Destino_FicheroWord, "Fichero Word .DOC", ".doc"},
        {FR_Destino_FicheroExcel, "Fichero hoja de cálculo .XLSX", ".xlsx"},
    };
    // The captions hold accented letters, so the expected texts are decoded as UTF-8 before they
    // are compared.
    for (const auto& [d, texto, ext] : tabla) {
        EXPECT_EQ(FR_TextoDestino(d), QString::fromUtf8(texto));
        EXPECT_EQ(FR_ExtensionDestino(d), QString::fromUtf8(ext));
    }
    // A value past the eight destinations of the table gives an empty extension, the same answer
    // as for the screen and the printer.
    EXPECT_EQ(FR_ExtensionDestino(TFR_Destino(8)), "");

    // Each field gets a value other than the one FR_Parametros_Init leaves (screen, no printer,
    // grey, 0 copies, no duplex). A field left out of the copy or of the reset would therefore
    // show up in the checks below.
    TFR_Parametros p;
    p.Destino = FR_Destino_FicheroPNG;
    p.Impresora = "Laser";
    p.Color = talvex::Datos::dic_Color;
    p.Copias = 3;
    p.Duplex = true;
    TFR_Parametros copia;
    FR_Parametros_Copia(copia, p);
    EXPECT_EQ(copia.Destino, FR_Destino_FicheroPNG);
    EXPECT_EQ(copia.Impresora, "Laser");
    EXPECT_EQ(copia.Color, talvex::Datos::dic_Color);
    EXPECT_EQ(copia.Copias, 3);
    EXPECT_TRUE(copia.Duplex);
    FR_Parametros_Init(p);
    EXPECT_EQ(p.Destino, FR_Destino_Pantalla);
    EXPECT_EQ(p.Impresora, "");
    EXPECT_EQ(p.Color, talvex::Datos::dic_Gris);
    EXPECT_EQ(p.Copias, 0);
    EXPECT_FALSE(p.Duplex);
}

TEST(GlobalFastReport, TextsBecomeQuotedLiteralsAndNothingIsLeftToEvaluate)
{
    // A quote in the text closes the literal, is added as '''' (a literal holding one quote) and
    // opens a new literal. So Ana's becomes 'Ana', '''' and 's' joined by +, and a text of two
    // quotes gives three empty literals around two ''''. Line breaks stay as they are inside the
    // literal. The last case looks like an expression, yet its Texto(1) ends up inside quotes, as
    // plain text.
    const std::pair<const char*, const char*> casos[] = {
        {"", "''"},
        {"Ana's", "'Ana'+''''+'s'"},
        {"''", "''+''''+''+''''+''"},
        {"Serie = 'PR60'", "'Serie = '+''''+'PR60'+''''+''"},
        {"línea 1\r\nlínea 2", "'línea 1\r\nlínea 2'"},
        {"'\r\n' + Texto(1)", "''+''''+'\r\n'+''''+' + Texto(1)'"},
    };
    for (const auto& [texto, esperado] : casos)
        EXPECT_EQ(FR_TextoAVariable(QString::fromUtf8(texto)), QString::fromUtf8(esperado)) << texto;
}

TEST(GlobalFastReport, TheExportTargetIsAFileNameInListados)
{
    Carpeta carpeta;
    const QString listados = carpeta.Listados() + "/";
    // The name is trimmed, loses its folders (with either slash) and its last extension, and then
    // gets the extension of the destination. Dots that remain and characters such as : * ? become
    // underscores: "sub/dir/nombre.final.doc" goes to "nombre.final", then "nombre_final", then
    // "nombre_final.pdf". Whatever path comes in, the result lies directly in Listados.
    const std::pair<const char*, const char*> casos[] = {
        {"Listado - fichero de series", "Listado - fichero de series.pdf"},
        {"  Presupuesto 2024_00012_3 ParaClienteFormatoNormal  ", "Presupuesto 2024_00012_3 ParaClienteFormatoNormal.pdf"},
        {"C:\\Programa\\Listados\\Informe.txt", "Informe.pdf"},
        {"../../etc/passwd", "passwd.pdf"},
        {"sub/dir/nombre.final.doc", "nombre_final.pdf"},
        {"a:b*c?d\"e<f>g|h", "a_b_c_d_e_f_g_h.pdf"},
    };
    for (const auto& [fichero, esperado] : casos) {
        // Starts as true, so the check below passes only if the call itself writes false for a
        // name it was given.
        bool nuevo = true;
        EXPECT_EQ(FR_FicheroDestino(FR_Destino_FicheroPDF, QString::fromUtf8(fichero), nuevo),
                  listados + QString::fromUtf8(esperado));
        EXPECT_FALSE(nuevo);
    }
    EXPECT_TRUE(QDir(carpeta.Listados()).exists());   // made when missing
    // The last two cases are not blank at first sight, but nothing is left of them once the
    // extension or the folder is cut off, so they get a made-up name too.
    for (const char* blanco : {"", "   ", ".pdf", "dir/"}) {
        bool nuevo = false;
        const QString f = FR_FicheroDestino(FR_Destino_FicheroPDF, QString::fromUtf8(blanco), nuevo);
        EXPECT_TRUE(nuevo) << blanco;
        // The folder is escaped because its path may hold characters with a meaning in a regular
        // expression. The made-up name is eight digits or capital letters.
        EXPECT_TRUE(QRegularExpression("^" + QRegularExpression::escape(listados) + "[0-9A-Z]{8}\\.pdf$")
                        .match(f)
                        .hasMatch())
            << f.toStdString();
        EXPECT_TRUE(QFile::exists(f));   // reserved, so nobody else takes it
    }
}

TEST(GlobalFastReport, ExportingTwiceUnderOneNameLeavesOneFileAndItsNeighbours)
{
    Carpeta carpeta;
    QDir().mkpath(carpeta.Listados());
    // All three names begin with "Listado", so an export that cleared old output by prefix, or by
    // name without looking at the extension, would remove one of them and fail the list below.
    for (const char* vecino : {"Listado 2.pdf", "Listado_p2.png", "Listado.txt"}) {
        QFile f(carpeta.Listados() + "/" + vecino);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    talvex::test::DialogScope dialogos;
    for (int vez = 0; vez < 2; ++vez) {
        Informe i;
        EXPECT_TRUE(FR_Ejecutar(i.r, reportuitest::PdfParameters(), "Listado", true));
    }
    EXPECT_EQ(dialogos.Runner->Runs, 0);   // a named export says nothing
    // The lists are compared in order, so the names stand here as Files() gives them, with the
    // single Listado.pdf among its neighbours.
    EXPECT_EQ(carpeta.Files(), (QStringList{"Listado 2.pdf", "Listado.pdf", "Listado.txt", "Listado_p2.png"}));
    const QString texto = talvex_test::PdfText(carpeta.Listados() + "/Listado.pdf");
    EXPECT_TRUE(texto.contains("Fila UNO")) << texto.toStdString();
    EXPECT_TRUE(texto.contains("Fila DOS"));
}

TEST(GlobalFastReport, ABlankNameTellsThePathWritten)
{
    Carpeta carpeta;
    talvex::test::DialogScope dialogos;
    QString mensaje;
    // The handler runs while the message is open, inside FR_Ejecutar. The text is copied out
    // there, and setting the modal result lets the dialog end so that the call can return.
    dialogos.Then([&](talvex::TForm& f) {
        mensaje = f.findChild<QLabel*>("Label_Message")->text();
        f.SetModalResult(talvex::mrOk);
    });
    Informe i;
    EXPECT_TRUE(FR_Ejecutar(i.r, reportuitest::PdfParameters(), "  ", false));
    const QStringList ficheros = carpeta.Files();
    ASSERT_EQ(ficheros.size(), 1);
    EXPECT_TRUE(QRegularExpression("^[0-9A-Z]{8}\\.pdf$").match(ficheros[0]).hasMatch());
    const QString ruta = QDir(carpeta.Listados()).filePath(ficheros[0]);
    // The line break is brought to "\n" first, so the check does not depend on which form the
    // message uses.
    EXPECT_EQ(mensaje.replace("\r\n", "\n"), "Se ha guardado el informe en el fichero:\n" + ruta);
    EXPECT_TRUE(talvex_test::PdfText(ruta).contains("Fila UNO"));
}

TEST(GlobalFastReport, AFileThatCannotBeWrittenIsToldAndGivesFalse)
{
    // Each case spoils the export in its own way: prepara arranges the folder before the run, and
    // limite caps the file size during it.
    struct Caso {
        const char* nombre;
        std::function<void(Carpeta&)> prepara;
        size_t limite;   // bytes a file may grow to (0: no limit)
    };
    const Caso casos[] = {
        // Listados is a plain file: no folder, no name.
        {"Listados", [](Carpeta& c) { QFile f(c.Listados()); f.open(QIODevice::WriteOnly); }, 0},
        // The target is a folder.
        {"carpeta", [](Carpeta& c) { QDir().mkpath(c.Listados() + "/Informe.pdf"); }, 0},
        // The disk fills up.
        {"disco", [](Carpeta&) {}, 2048},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        Carpeta carpeta;
        caso.prepara(carpeta);
        talvex::test::DialogScope dialogos;
        QString mensaje;
        dialogos.Then([&](talvex::TForm& f) {
            mensaje = f.findChild<QLabel*>("Label_Message")->text();
            f.SetModalResult(talvex::mrOk);
        });
        Informe i;
        // The file size limit stands in for a full disk. Writing past it raises SIGXFSZ, which by
        // default ends the process, so the signal is ignored and the write fails with an error
        // instead. Only the soft limit is lowered, since a process may raise that one again up to
        // the hard limit.
        rlimit antes{};
        getrlimit(RLIMIT_FSIZE, &antes);
        const auto senal = std::signal(SIGXFSZ, SIG_IGN);
        if (caso.limite) {
            rlimit l = antes;
            l.rlim_cur = caso.limite;
            setrlimit(RLIMIT_FSIZE, &l);
        }
        const bool hecho = FR_Ejecutar(i.r, reportuitest::PdfParameters(), "Informe", true);
        // Limit and signal handler are put back straight after the run, before any check, so that
        // the cap does not reach the files of later cases or the test output.
        setrlimit(RLIMIT_FSIZE, &antes);
        std::signal(SIGXFSZ, senal);
        EXPECT_FALSE(hecho);
        EXPECT_TRUE(mensaje.startsWith("No se ha podido")) << mensaje.toStdString();
        // isFile() and not exists(), because in the "carpeta" case a folder of that very name is
        // there from the start and stays.
        EXPECT_FALSE(QFileInfo(carpeta.Listados() + "/Informe.pdf").isFile());
    }
}

TEST(GlobalFastReport, AReportThatIsNotPreparedShowsAndWritesNothing)
{
    Carpeta carpeta;
    talvex::test::DialogScope dialogos;
    Informe i;
    // EAbort is the quiet way to stop: the run answers false, for the PDF and for the screen
    // alike, without a message, a preview or a file.
    i.r.SetOnStartReport([](report::TEngine&) { throw talvex::EAbort(); });
    EXPECT_FALSE(FR_Ejecutar(i.r, reportuitest::PdfParameters(), "Informe", true));
    TFR_Parametros pantalla;
    EXPECT_FALSE(FR_Ejecutar(i.r, pantalla, "", true));
    EXPECT_EQ(dialogos.Runner->Runs, 0);
    EXPECT_TRUE(carpeta.Files().isEmpty());
    // A fault of the layout goes on to the caller.
    Informe mal;
    // NOEXISTE is no column of the dataset. Unlike the quiet abort above, this leaves FR_Ejecutar
    // as an exception, so callers must be ready for both a false and a throw.
    mal.r.Master(mal.ds).Memo("Mal", 0, 0, 10, 10, "[NOEXISTE]");
    EXPECT_THROW(FR_Ejecutar(mal.r, reportuitest::PdfParameters(), "Informe", true), talvex::EMessageAbort);
    EXPECT_TRUE(carpeta.Files().isEmpty());
}

TEST(GlobalFastReport, ADestinationOutOfRangeIsRefusedBeforeAnythingIsPrepared)
{
    Carpeta carpeta;
    talvex::test::DialogScope dialogos;
    QString mensaje;
    dialogos.Then([&](talvex::TForm& f) {
        mensaje = f.findChild<QLabel*>("Label_Message")->text();
        f.SetModalResult(talvex::mrOk);
    });
    Informe i;
    bool preparado = false;
    // OnStartReport is used as a probe: the flag would turn true if the run began to prepare the
    // report before it looked at the destination.
    i.r.SetOnStartReport([&](report::TEngine&) { preparado = true; });
    TFR_Parametros p = reportuitest::PdfParameters();
    // The other parameters are those of a valid PDF run, so the destination alone can be the
    // reason for the refusal.
    p.Destino = TFR_Destino(8);
    EXPECT_FALSE(FR_Ejecutar(i.r, p, "Informe", true));
    EXPECT_FALSE(preparado);
    EXPECT_EQ(mensaje, "El destino del informe no es válido.");
    EXPECT_TRUE(carpeta.Files().isEmpty());
}

} // namespace
