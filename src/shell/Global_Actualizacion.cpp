/*
 * Deals with two separate matters: what the command line asks for, and whether a newer program
 * version is announced on the web. TerminarActualizacion either runs the installed data upgrade
 * and aborts silently, or raises a message while signs of an unfinished update remain; a normal
 * return means the start may go on. BuscarActualizaciones fetches a text, parses its first line
 * strictly, compares it with the program's own version and speaks only when the web's is higher.
 */
#include "shell/Global_Actualizacion.h"

#include "controls/dialogs/General_Dialogs.h"
#include "graphics/General_Http.h"
#include "foundation/general/General_Abort.h"
#include "foundation/general/General_Dates.h"
#include "foundation/general/General_System.h"
#include "foundation/general/General_Text.h"
#include "store/Datos_Configuracion.h"
#include "store/Global_Carpetas.h"
#include "store/Global_Permisos.h"
#include "platform/base/Exceptions.h"
#include "upgrade/Actualizar.h"
#include "upgrade/Actualizar_Diario.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <cmath>

namespace talvex::Global {

namespace {

// A static inside a function is built on first use, so SetActualizarDatos works even when called
// while other static objects are still being built.
TActualizarDatos& actualizarDatos()
{
    static TActualizarDatos f;
    return f;
}

// A data upgrade began on the data folder and did not end (stopped, or
// running on another workstation): its tables are of two versions.  A step
// journal that cannot be read says no more.
bool actualizacionSinTerminar()
{
    const QString fichero = Actualizar::FicheroDiario(CarpetaDatos());
    if (!Actualizar::TDiarioActualizacion::Existe(fichero))
        return false;
    Actualizar::TDiarioActualizacion diario;
    try {
        diario.Lee(fichero);
    } catch (const Exception&) {
        return true;
    }
    // Any state other than kTerminada counts as unfinished; a folder without a journal has already
    // answered False above.
    return diario.Estado != Actualizar::TDiarioActualizacion::kTerminada;
}

// The version file is asked while the main window waits: a short wait only.
constexpr int kEsperaVersionMs = 5000;

} // namespace

void SetActualizarDatos(TActualizarDatos Actualizar)
{
    actualizarDatos() = std::move(Actualizar);
}

void TerminarActualizacion(const QStringList& Parametros, const QString& Programa)
{
    if (ParametroActualizar(Parametros)) {
        General::AbortMsgIf(!actualizarDatos(),
                            QStringLiteral("La actualización de los datos no está disponible en esta versión."));
        actualizarDatos()();
        // The abort keeps ACTUALIZAR from reaching the checks below, so a journal left by a
        // stopped upgrade does not prevent running the upgrade again.
        General::AbortSilent();
    }
    General::AbortMsgIf(!Parametros.isEmpty(), QStringLiteral("Error en parámetros"));
    const bool viejo = QFile::exists(QDir(CarpetaPrograma()).filePath(QStringLiteral("TALVEX.OLD")));
    const bool nuevo = General::Str_Upper(QFileInfo(Programa).fileName()) == QStringLiteral("TALVEXNEW");
    General::AbortMsgIf(viejo || nuevo || actualizacionSinTerminar(), QStringLiteral("No ha terminado de actualizarse"));
}

int Version_Compara(const TVersion& A, const TVersion& B)
{
    if (A.Mayor != B.Mayor)
        return A.Mayor < B.Mayor ? -1 : 1;
    if (A.Menor != B.Menor)
        return A.Menor < B.Menor ? -1 : 1;
    return 0;
}

QString VersionATexto(const TVersion& Version)
{
    // Menor is filled to two digits: {3, 5} gives "3.05", as "3.5" would read like 50 hundredths.
    return QString::number(Version.Mayor) + QLatin1Char('.') +
           QStringLiteral("%1").arg(Version.Menor, 2, 10, QLatin1Char('0'));
}

QString VersionATexto(double Version)
{
    // Rounded, not cut: 4.35 * 100 is 434.99999999999994 in binary floating point, which would be
    // cut to 4.34, while llround gives 435 and so "4.35".
    const long long centesimas = std::llround(Version * 100);
    return VersionATexto(TVersion{int(centesimas / 100), int(centesimas % 100)});
}

TVersion VersionPrograma()
{
    return {General::Version_Major(), General::Version_Minor()};
}

bool VersionWeb_Lee(const QString& Texto, TVersionWeb& Web)
{
    static const QRegularExpression kLinea(QStringLiteral("^\\s*([0-9]{1,4})\\.([0-9]{2});([0-9]{8})\\s*$"));
    // Text after the first line feed is ignored, and a carriage return left before it is taken by
    // the pattern's closing blanks.
    const QString linea = Texto.section(QLatin1Char('\n'), 0, 0);
    const QRegularExpressionMatch m = kLinea.match(linea);
    if (!m.hasMatch())
        return false;
    const QString f = m.captured(3);
    // The pattern only counts digits: 20240131 splits into 2024, 01 and 31, while 20240230 also
    // matches and is refused here as no real date.
    const QDate fecha(f.left(4).toInt(), f.mid(4, 2).toInt(), f.right(2).toInt());
    if (!fecha.isValid())
        return false;
    // Web is written only after every check has passed, so on False it keeps its former value.
    Web.Version = {m.captured(1).toInt(), m.captured(2).toInt()};
    Web.Fecha = General::Date_FromQDate(fecha);
    return true;
}

bool VersionWeb_Obtiene(TVersionWeb& Web)
{
    const QString url = Datos_Configuracion::Configuracion ? Datos_Configuracion::Configuracion->Actualizaciones_Url
                                                            : QString();
    if (url.isEmpty())
        return false;
    General::HttpSettings& ajustes = General::Http_Settings();
    const int espera = ajustes.textTimeoutMs;
    // The limit only shortens the wait: 30000 ms becomes 5000, while a setting of 3000 stays.
    ajustes.textTimeoutMs = std::min(espera, kEsperaVersionMs);
    const QString texto = General::Http_GetText(url, true);
    ajustes.textTimeoutMs = espera;
    return VersionWeb_Lee(texto, Web);
}

QString VersionWeb_Mensaje(const TVersionWeb& Web)
{
    return QStringLiteral("Hay una versión mas reciente del programa: la versión ") + VersionATexto(Web.Version) +
           QStringLiteral(" del ") + General::Date_ToStr(Web.Fecha) +
           QStringLiteral(".\nSu versión es la ") + VersionATexto(VersionPrograma()) + QLatin1Char('.');
}

void BuscarActualizaciones()
{
    TVersionWeb web;
    // The order matters: web holds a version to compare only when VersionWeb_Obtiene returns True.
    if (!VersionWeb_Obtiene(web) || Version_Compara(web.Version, VersionPrograma()) <= 0)
        return;
    General::Msg_Info(VersionWeb_Mensaje(web));
}

} // namespace talvex::Global
