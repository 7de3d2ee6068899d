/*
 * Reads and writes the upgrade journal as UTF-8 text: a header line, then key=value lines, of
 * which Hecho and Sustituye may repeat. Lee empties the object, checks the kind and size of the
 * file before reading it, and checks the state and backup folder once all lines are taken. A
 * failure raises and can leave the fields half filled, so the object must not be used after it.
 * Escribe builds the same lines in memory and replaces the file whole.
 */
#include "upgrade/Actualizar_Diario.h"

#include "foundation/general/General_Abort.h"
#include "platform/base/FileNames.h"
#include "platform/base/WholeFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace talvex::Actualizar {

namespace {

// Lee compares the whole first line with this, so changing it makes journals already on disk
// unreadable.
const QByteArray kCabecera = "TALVEX-DiarioActualizacion 1";
// Bounded: a journal holds a few dozen short lines.
constexpr qint64 kTamanyoMaximo = 1 << 20;

// A file of the data folder as a replacement names it: its name alone.
// Absolute paths, which earlier builds wrote, are taken when they are in the
// data folder.  Empty when it names anything else.
QString nombreEnCarpeta(const QString& Escrito, const QString& Carpeta)
{
    QString nombre = Escrito;
    if (QFileInfo(Escrito).isAbsolute()) {
        const QFileInfo fi(Escrito);
        // Canonical paths are compared so that links or ".." in the written path do not matter.
        // The result is empty when the folder does not exist, and such a path is refused.
        const QString suya = QFileInfo(fi.absolutePath()).canonicalFilePath();
        if (suya.isEmpty() || suya != QFileInfo(Carpeta).canonicalFilePath())
            return {};
        nombre = fi.fileName();
    }
    // Plain names and names cut from an absolute path both pass this check.
    return isNameInFolder(nombre) ? nombre : QString();
}

} // namespace

QString TDiarioActualizacion::FicheroAjeno(const QString& Fichero)
{
    const QFileInfo fi(Fichero);
    // Links are tested first because exists() and isFile() follow them: a link to a regular file
    // would otherwise pass. A name with nothing behind it returns empty, which lets Escribe create
    // the first journal.
    if (fi.isSymLink())
        return QStringLiteral("es un enlace simbólico");
    if (fi.exists() && !fi.isFile())
        return fi.isDir() ? QStringLiteral("es una carpeta") : QStringLiteral("no es un fichero normal");
    return {};
}

bool TDiarioActualizacion::Existe(const QString& Fichero)
{
    const QFileInfo fi(Fichero);
    // exists() alone is false for a link whose target is missing.
    return fi.exists() || fi.isSymLink();
}

void TDiarioActualizacion::Lee(const QString& Fichero)
{
    *this = TDiarioActualizacion();
    const QString error = QStringLiteral("El diario de la actualización no se puede leer: ") + Fichero;
    // Checked before opening, since opening a pipe could block.
    const QString ajeno = FicheroAjeno(Fichero);
    General::AbortMsgIf(!ajeno.isEmpty(), error + QStringLiteral(" (") + ajeno + QLatin1Char(')'));
    QFile f(Fichero);
    // The size is tested before readAll, so an oversized file is never loaded; exactly 1,048,576
    // bytes is still accepted.
    General::AbortMsgIf(!f.open(QIODevice::ReadOnly) || f.size() > kTamanyoMaximo, error);
    const QList<QByteArray> lineas = f.readAll().split('\n');
    General::AbortMsgIf(lineas.isEmpty() || lineas.first().trimmed() != kCabecera, error);
    for (qsizetype i = 1; i < lineas.size(); ++i) {
        // Trimming also removes the carriage return of a file saved with Windows line ends.
        const QString linea = QString::fromUtf8(lineas[i]).trimmed();
        if (linea.isEmpty())
            continue;
        // The first "=" separates, so "Hecho=a=b" gives the value "a=b". A line without "=" or
        // with nothing before it is refused.
        const qsizetype igual = linea.indexOf(QLatin1Char('='));
        General::AbortMsgIf(igual <= 0, error);
        const QString clave = linea.left(igual);
        const QString valor = linea.mid(igual + 1);
        if (clave == QLatin1String("Desde"))
            Desde = valor;
        else if (clave == QLatin1String("Hacia"))
            Hacia = valor;
        else if (clave == QLatin1String("Empezada"))
            Empezada = valor;
        else if (clave == QLatin1String("Copia"))
            Copia = valor;
        else if (clave == QLatin1String("Estado"))
            Estado = valor;
        else if (clave == QLatin1String("Hecho"))
            Hechos << valor;
        else if (clave == QLatin1String("Pendiente"))
            Pendiente = valor;
        else if (clave == QLatin1String("Sustituye")) {
            // Splits at the first bar into the file to replace and its temporary file.
            const qsizetype barra = valor.indexOf(QLatin1Char('|'));
            General::AbortMsgIf(barra <= 0, error);
            // Only files of the data folder, by name: a journal naming
            // anything else is refused before anything is touched.
            const QString carpeta = QFileInfo(Fichero).absolutePath();
            const QString fichero = nombreEnCarpeta(valor.left(barra), carpeta);
            const QString temporal = nombreEnCarpeta(valor.mid(barra + 1), carpeta);
            General::AbortMsgIf(fichero.isEmpty() || temporal.isEmpty(),
                                QStringLiteral("El diario de la actualización nombra ficheros fuera de la carpeta de "
                                               "datos (") +
                                    valor + QStringLiteral("): ") + Fichero);
            Sustituciones.emplace_back(fichero, temporal);
        } else
            General::AbortMsg(error);
    }
    // Tested after the loop, so a journal with no Estado line fails here too.
    General::AbortMsgIf(Estado != kEnCurso && Estado != kTerminada, error);
    // The backup folder stays inside the data folder (":" would make it one
    // of the program's resources).
    General::AbortMsgIf(Copia.isEmpty() || Copia.contains(QLatin1String("..")) || Copia.startsWith(QLatin1Char('/')) ||
                            QDir::isAbsolutePath(Copia),
                        error);
}

void TDiarioActualizacion::Escribe(const QString& Fichero) const
{
    QByteArray texto = kCabecera + '\n';
    // Values are written unescaped, so each must fit on one line for Lee to read it back.
    auto linea = [&texto](const char* clave, const QString& valor) {
        texto += clave;
        texto += '=';
        texto += valor.toUtf8();
        texto += '\n';
    };
    linea("Desde", Desde);
    linea("Hacia", Hacia);
    linea("Empezada", Empezada);
    linea("Copia", Copia);
    linea("Estado", Estado);
    for (const QString& h : Hechos)
        linea("Hecho", h);
    if (!Pendiente.isEmpty())
        linea("Pendiente", Pendiente);
    // The order of the replacements is kept, and Lee restores them in the same order.
    for (const auto& [fichero, temporal] : Sustituciones)
        linea("Sustituye", fichero + QLatin1Char('|') + temporal);
    // Written aside and renamed over it: through a link the file it names,
    // wherever it is, would be replaced.
    const QString ajeno = FicheroAjeno(Fichero);
    General::AbortMsgIf(!ajeno.isEmpty(), QStringLiteral("No se ha podido escribir el diario de la actualización: ") +
                                              Fichero + QStringLiteral(" (") + ajeno + QLatin1Char(')'));
    // SaveWhole returns the reason for a failure, or an empty text when the file was written.
    const QString motivo = SaveWhole(Fichero, texto);
    General::AbortMsgIf(!motivo.isEmpty(), QStringLiteral("No se ha podido escribir el diario de la actualización: ") +
                                               Fichero + QStringLiteral(" (") + motivo + u')');
}

} // namespace talvex::Actualizar
