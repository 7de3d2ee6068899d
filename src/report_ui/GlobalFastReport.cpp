#include "report_ui/GlobalFastReport.h"

#include "controls/dialogs/DlgWorking.h"
#include "controls/dialogs/General_Dialogs.h"
#include "documents/Global_Configuracion.h"
#include "foundation/general/General_Files.h"
#include "foundation/general/General_Paths.h"
#include "foundation/general/General_Text.h"
#include "report/PreparedPages.h"
#include "report/Report.h"
#include "report/ReportExport.h"
#include "report/ReportExportStream.h"
#include "report/ReportFiles.h"
#include "report/ReportPdf.h"
#include "report_ui/ReportPreview.h"
#include "report_ui/ReportPrint.h"
#include "store/Global_Carpetas.h"

#include <QDir>
#include <QFileInfo>

#include <memory>

namespace GlobalFastReport {

namespace {

// The creator written into spreadsheets: the program's name.
constexpr char kCreador[] = "TALVEX";

struct DestinoDef {
    const char16_t* Texto;
    const char* Extension;
};

// Captions of the destination combo and the extension of each destination.
constexpr DestinoDef kDestinos[kFR_Destinos] = {
    {u"Pantalla", ""},
    {u"Impresora", ""},
    {u"Fichero Acrobat .PDF", ".pdf"},
    {u"Fichero imágen .JPG", ".jpg"},
    {u"Fichero imágen .PNG", ".png"},
    {u"Fichero texto .TXT", ".txt"},
    {u"Fichero Word .DOC", ".doc"},
    {u"Fichero hoja de cálculo .XLSX", ".xlsx"},
};

bool destinoValido(TFR_Destino d)
{
    return int(d) < kFR_Destinos;
}

// The name part of a path written with either separator, without its extension.
QString nombreSinExtension(const QString& fichero)
{
    const qsizetype barra = std::max(fichero.lastIndexOf(u'/'), fichero.lastIndexOf(u'\\'));
    QString nombre = fichero.mid(barra + 1);
    const qsizetype punto = nombre.lastIndexOf(u'.');
    if (punto >= 0)
        nombre.truncate(punto);
    return nombre;
}

} // namespace

void FR_Parametros_Init(TFR_Parametros& P)
{
    P.Destino = FR_Destino_Pantalla;
    P.Impresora.clear();
    P.Color = talvex::Datos::dic_Gris;
    P.Copias = 0;
    P.Duplex = false;
}

void FR_Parametros_Copia(TFR_Parametros& Target, const TFR_Parametros& Source)
{
    Target.Destino = Source.Destino;
    Target.Impresora = Source.Impresora;
    Target.Color = Source.Color;
    Target.Copias = Source.Copias;
    Target.Duplex = Source.Duplex;
}

QString FR_TextoDestino(TFR_Destino Destino)
{
    return destinoValido(Destino) ? QString::fromUtf16(kDestinos[Destino].Texto) : QString();
}

QString FR_ExtensionDestino(TFR_Destino Destino)
{
    return destinoValido(Destino) ? QString::fromLatin1(kDestinos[Destino].Extension) : QString();
}

QString FR_FicheroDestino(TFR_Destino Destino, const QString& Fichero, bool& Nuevo)
{
    Nuevo = false;
    const QString carpeta = talvex::Global::CarpetaListados();
    if (!General::Folder_Force(carpeta))
        return {};
    const QString extension = FR_ExtensionDestino(Destino);
    QString nombre;
    talvex::Global::NombreFicheroValido(General::Str_Trim(nombreSinExtension(General::Str_Trim(Fichero))),
                                        QLatin1Char('_'), nombre);
    if (!General::Str_IsNotBlank(nombre)) {
        Nuevo = true;
        return General::File_TempName(carpeta, extension, QString(), true);
    }
    return carpeta + nombre + extension;
}

void FR_BorraExportacion(TFR_Destino Destino, const QString& Fichero)
{
    General::File_Delete(Fichero);
    if (Destino != FR_Destino_FicheroJPG && Destino != FR_Destino_FicheroPNG)
        return;
    const QFileInfo info(Fichero);
    const QDir carpeta = info.dir();
    // Every file of the extension, told apart by name (a name filter would take
    // "[" and "?" in the export's name for wildcards).
    const QString patron = QStringLiteral("*") + FR_ExtensionDestino(Destino);
    for (const QString& f : carpeta.entryList({patron}, QDir::Files | QDir::Hidden | QDir::System))
        if (report::IsPageFileOf(info.fileName(), f))
            General::File_Delete(carpeta.filePath(f));
}

namespace {

bool pdfAlPreparar = false;
// Destination failures FR_Ejecutar has told (TFR_Tanda).
int fallosDestino = 0;

report::TPdfOptions opcionesPdf(const report::TReport& Report, bool ParaImprimir)
{
    report::TPdfOptions opciones;
    opciones.Author = Report.Author().isEmpty() ? talvex::Global::Configuracion_Programa.EmpNombre : Report.Author();
    opciones.ForPrinting = ParaImprimir;
    return opciones;
}

report::TXlsxExportOptions opcionesHoja()
{
    report::TXlsxExportOptions opciones;
    opciones.Creator = QString::fromLatin1(kCreador);
    return opciones;
}

// What an export writes while the pages are prepared, so that they go as
// they are done: a long listing holds a few pages, whatever its length.
struct Flujos {
    std::unique_ptr<report::TPdfStream> Pdf;
    std::unique_ptr<report::TTextStream> Texto;
    std::unique_ptr<report::TXlsxStream> Hoja;
    report::TPageSink* Sink() const
    {
        if (Pdf)
            return Pdf.get();
        if (Texto)
            return Texto.get();
        return Hoja.get();
    }
};

// Writes the prepared pages to the file of the destination; the files made
// in written, the reason of a failure in error.  flujos.Pdf: the PDF written
// while the pages were prepared with the options given (null: none); the
// text and the spreadsheet are written from theirs.
bool exporta(report::TReport& Report, TFR_Destino Destino, const QString& Fichero, bool ParaImprimir,
             QStringList& written, QString& error, const Flujos& flujos, const report::TPdfOptions& opcionesPrevias)
{
    report::TPdfStream* pdf = flujos.Pdf.get();
    const report::TPreparedPages& pages = Report.PreparedPages();
    written = QStringList{Fichero};
    switch (Destino) {
    case FR_Destino_FicheroPDF: {
        report::TPdfOptions opciones = opcionesPdf(Report, ParaImprimir);
        // An event that changed the author leaves the stream's file behind.
        pdfAlPreparar = false;
        if (pdf && opciones.Author == opcionesPrevias.Author && (pdf->Drawn(pages) || pages.Whole())) {
            const bool escrito = pdf->Finish(pages, Fichero, &error);
            pdfAlPreparar = escrito && pdf->Streamed();
            return escrito;
        }
        if (pdf)
            pdf->Restart();
        // The export needs every page: those the stream released are made again.
        if (!pages.Whole()) {
            if (!Report.PrepareAgain()) {
                error = QStringLiteral("No hay páginas");
                return false;
            }
            opciones = opcionesPdf(Report, ParaImprimir);
        }
        return report::ExportPdf(Report.PreparedPages(), Fichero, opciones, &error);
    }
    case FR_Destino_FicheroJPG:
    case FR_Destino_FicheroPNG: {
        report::TImageExportOptions opciones;
        opciones.Format = Destino == FR_Destino_FicheroJPG ? "jpeg" : "png";
        opciones.Dpi = 300;
        opciones.Quality = Destino == FR_Destino_FicheroJPG ? 90 : -1;
        return report::ExportImages(pages, Fichero, opciones, &written, &error);
    }
    case FR_Destino_FicheroTexto:
        if (flujos.Texto)
            return flujos.Texto->Finish(Fichero, &error);
        return report::ExportText(pages, Fichero, &error);
    case FR_Destino_FicheroWord:
        return report::ExportRtf(pages, Fichero, &error);
    case FR_Destino_FicheroExcel:
        if (flujos.Hoja)
            return flujos.Hoja->Finish(Report, Fichero, &error);
        return report::ExportXlsx(pages, Fichero, opcionesHoja(), &error);
    case FR_Destino_Pantalla:
    case FR_Destino_Impresora:
        break;
    }
    error = QStringLiteral("Destino no válido");
    return false;
}

} // namespace

bool FR_Ejecutar(report::TReport& Report, const TFR_Parametros& P, const QString& Fichero, bool ParaImprimir)
{
    TFR_Parametros p;
    FR_Parametros_Copia(p, P);
    p.Impresora = General::Str_Trim(p.Impresora);
    const QString fichero = General::Str_Trim(Fichero);
    if (!destinoValido(p.Destino)) {
        General::Msg_Error(QStringLiteral("El destino del informe no es válido."));
        return false;
    }

    auto espera = std::make_unique<talvex::TDlgWorking>(QStringLiteral("Por favor espere, generando listado"), false);
    if (p.Destino == FR_Destino_Impresora)
        FR_SeleccionarImpresora(p.Impresora);
    // The PDF is drawn while the pages are prepared.
    const report::TPdfOptions opciones = opcionesPdf(Report, ParaImprimir);
    Flujos flujos;
    if (p.Destino == FR_Destino_FicheroPDF) {
        flujos.Pdf = std::make_unique<report::TPdfStream>(opciones);
        // Pages drawn go as the report is prepared: a long listing holds a few.
        flujos.Pdf->SetReleasing(true);
    } else if (p.Destino == FR_Destino_FicheroTexto) {
        flujos.Texto = std::make_unique<report::TTextStream>();
    } else if (p.Destino == FR_Destino_FicheroExcel) {
        flujos.Hoja = std::make_unique<report::TXlsxStream>(opcionesHoja());
    }
    // The streams (PDF, text, spreadsheet) take the pages whole as they are
    // made and let them go; the preview, the printer, the pictures and the
    // word processor read them one at a time: they keep them packed, about
    // a tenth of the memory (a long listing's pages whole take hundreds of MB).
    const report::TPageKeeping paginas =
        flujos.Sink() ? report::TPageKeeping::Whole : report::TPageKeeping::Packed;
    if (!Report.Prepare(flujos.Sink(), paginas))
        return false;

    if (p.Destino == FR_Destino_Pantalla) {
        espera.reset();
        FR_Previsualizar(Report, p);
        return true;
    }
    if (p.Destino == FR_Destino_Impresora) {
        QString mensaje;
        const bool impreso = FR_Imprimir(Report.PreparedPages(), p, nullptr, &mensaje);
        espera.reset();
        if (!impreso) {
            ++fallosDestino;
            General::Msg_Error(mensaje);
        }
        return impreso;
    }

    bool nuevo = false;
    const QString destino = FR_FicheroDestino(p.Destino, fichero, nuevo);
    if (destino.isEmpty()) {
        espera.reset();
        ++fallosDestino;
        General::Msg_Error(QStringLiteral("No se ha podido crear el fichero del informe en la carpeta:\r\n") +
                           talvex::Global::CarpetaListados());
        return false;
    }
    // Earlier exports of this name go: the file and its own page files, no other.
    if (!nuevo)
        FR_BorraExportacion(p.Destino, destino);
    QStringList escritos;
    QString error;
    const bool escrito = exporta(Report, p.Destino, destino, ParaImprimir, escritos, error, flujos, opciones);
    espera.reset();
    // A new name was reserved by an empty file: the page files replace it.
    if (nuevo && (!escrito || !escritos.contains(destino)))
        General::File_Delete(destino);
    if (!escrito) {
        ++fallosDestino;
        General::Msg_Error(QStringLiteral("No se ha podido guardar el informe en el fichero:\r\n") + destino +
                           (error.isEmpty() ? QString() : QStringLiteral("\r\n") + error));
        return false;
    }
    if (nuevo)
        General::Msg_Info(QStringLiteral("Se ha guardado el informe en el fichero:\r\n") + escritos.value(0, destino));
    return true;
}

bool FR_PdfAlPreparar()
{
    return pdfAlPreparar;
}

TFR_Tanda::TFR_Tanda() : FFallos(fallosDestino) {}

bool TFR_Tanda::DestinoFallido() const
{
    return fallosDestino != FFallos;
}

QString FR_TextoAVariable(const QString& Texto)
{
    QString r;
    r.reserve(Texto.size() + 2);
    r += u'\'';
    for (const QChar c : Texto) {
        if (c == u'\'')
            r += QStringLiteral("'+''''+'");
        else
            r += c;
    }
    r += u'\'';
    return r;
}

} // namespace GlobalFastReport
