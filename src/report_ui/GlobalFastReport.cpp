#include "report_ui/GlobalFastReport.h"

#include "controls/dialogs/DlgWorking.h"
#include "controls/dialogs/General_Dialogs.h"
#include "documents/Global_Configuracion.h"
#include "foundation/General_Files.h"
#include "foundation/General_Paths.h"
#include "foundation/General_Text.h"
#include "report/PreparedPages.h"
#include "report/Report.h"
#include "report/ReportPdf.h"
#include "report_ui/ReportPreview.h"
#include "store/Global_Carpetas.h"

#include <memory>

namespace GlobalFastReport {

namespace {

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
    {u"Fichero Excel .XLS", ".xls"},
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

bool FR_Ejecutar(report::TReport& Report, const TFR_Parametros& P, const QString& Fichero, bool ParaImprimir)
{
    TFR_Parametros p;
    FR_Parametros_Copia(p, P);
    p.Impresora = General::Str_Trim(p.Impresora);
    const QString fichero = General::Str_Trim(Fichero);
    if (p.Destino != FR_Destino_Pantalla && p.Destino != FR_Destino_FicheroPDF) {
        General::Msg_Error(QStringLiteral("El destino \"%1\" no está disponible.").arg(FR_TextoDestino(p.Destino)));
        return false;
    }

    auto espera = std::make_unique<talvex::TDlgWorking>(QStringLiteral("Por favor espere, generando listado"), false);
    if (!Report.Prepare())
        return false;

    if (p.Destino == FR_Destino_Pantalla) {
        espera.reset();
        FR_Previsualizar(Report);
        return true;
    }

    bool nuevo = false;
    const QString destino = FR_FicheroDestino(p.Destino, fichero, nuevo);
    if (destino.isEmpty()) {
        espera.reset();
        General::Msg_Error(QStringLiteral("No se ha podido crear el fichero del informe en la carpeta:\r\n") +
                           talvex::Global::CarpetaListados());
        return false;
    }
    // Only the exact target goes: other files whose names start alike stay.
    if (!nuevo)
        General::File_Delete(destino);
    report::TPdfOptions opciones;
    opciones.Author = Report.Author().isEmpty() ? talvex::Global::Configuracion_Programa.EmpNombre : Report.Author();
    opciones.ForPrinting = ParaImprimir;
    QString error;
    const bool escrito = report::ExportPdf(Report.PreparedPages(), destino, opciones, &error);
    espera.reset();
    if (!escrito) {
        if (nuevo)
            General::File_Delete(destino);
        General::Msg_Error(QStringLiteral("No se ha podido guardar el informe en el fichero:\r\n") + destino +
                           (error.isEmpty() ? QString() : QStringLiteral("\r\n") + error));
        return false;
    }
    if (nuevo)
        General::Msg_Info(QStringLiteral("Se ha guardado el informe en el fichero:\r\n") + destino);
    return true;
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
