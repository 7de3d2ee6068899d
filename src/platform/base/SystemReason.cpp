/*
 * Words system errors in Spanish, from an errno, a text or a failed file object. One table holds
 * the wordings. A reverse index built from it turns known texts back into their errno, so that
 * they can be reworded. ESystemAbort combines such a reason with a path and an action into a
 * message, and keeps the parts for its callers.
 */
#include "platform/base/SystemReason.h"

#include <QFileDevice>
#include <QHash>

#include <cerrno>
#include <clocale>
#include <cstring>
#include <locale.h>

namespace talvex {

namespace {

struct Wording {
    int Err;
    // UTF-8 bytes, which SystemReason decodes on return.
    const char* Texto;
};

// The reasons a file operation meets, in the words the system uses in
// Spanish.
const Wording kWordings[] = {
    {EPERM, "Operación no permitida"},
    {ENOENT, "No existe el fichero o el directorio"},
    {EINTR, "Llamada al sistema interrumpida"},
    {EIO, "Error de entrada/salida"},
    {ENXIO, "No existe el dispositivo o la dirección"},
    {E2BIG, "La lista de argumentos es demasiado larga"},
    {ENOEXEC, "Formato de ejecutable incorrecto"},
    {EBADF, "Descriptor de fichero incorrecto"},
    {EAGAIN, "Recurso no disponible temporalmente"},
    {ENOMEM, "No hay memoria suficiente"},
    {EACCES, "Permiso denegado"},
    {EFAULT, "Dirección incorrecta"},
    {EBUSY, "Dispositivo o recurso ocupado"},
    {EEXIST, "El fichero ya existe"},
    {EXDEV, "Enlace entre dispositivos no válido"},
    {ENODEV, "No existe el dispositivo"},
    {ENOTDIR, "No es un directorio"},
    {EISDIR, "Es un directorio"},
    {EINVAL, "Argumento no válido"},
    {ENFILE, "Demasiados ficheros abiertos en el sistema"},
    {EMFILE, "Demasiados ficheros abiertos"},
    {ETXTBSY, "Fichero de texto ocupado"},
    {EFBIG, "Fichero demasiado grande"},
    {ENOSPC, "No queda espacio en el dispositivo"},
    {ESPIPE, "Búsqueda no permitida"},
    {EROFS, "Sistema de ficheros de solo lectura"},
    {EMLINK, "Demasiados enlaces"},
    {EPIPE, "Tubería rota"},
    {EDEADLK, "Se ha evitado un bloqueo mutuo de recursos"},
    {ENAMETOOLONG, "Nombre de fichero demasiado largo"},
    {ENOLCK, "No quedan bloqueos disponibles"},
    {ENOSYS, "Función no implementada"},
    {ENOTEMPTY, "El directorio no está vacío"},
    {ELOOP, "Demasiados niveles de enlaces simbólicos"},
    {EOVERFLOW, "Valor demasiado grande para el tipo de datos"},
    {EILSEQ, "Secuencia de bytes no válida"},
    {EOPNOTSUPP, "Operación no admitida"},
    {ENETUNREACH, "La red no es accesible"},
    {ECONNRESET, "La conexión ha sido reiniciada por el otro extremo"},
    {ENOTCONN, "El otro extremo de la conexión no está conectado"},
    {ETIMEDOUT, "Se ha agotado el tiempo de espera"},
    {ECONNREFUSED, "Conexión rehusada"},
    {EHOSTUNREACH, "No hay ruta hasta el equipo"},
    {ESTALE, "Manejador de fichero NFS obsoleto"},
    {EDQUOT, "Se ha excedido la cuota de disco"},
    {ECANCELED, "Operación cancelada"},
};

// The system's own texts of each errno (in the language the system runs in
// and in English), for rewording a reason that reached us as text.
const QHash<QString, int>& systemTexts()
{
    // Built at the first call and kept; C++ makes this initialisation safe between threads.
    static const QHash<QString, int> texts = [] {
        QHash<QString, int> h;
        // A separate locale object gives the untranslated texts without touching the process's own
        // locale. If it cannot be created, the index holds just the Spanish wordings.
        locale_t c = newlocale(LC_ALL_MASK, "C", locale_t(nullptr));
        for (const Wording& w : kWordings) {
            // Indexing the Spanish wording as well means that a text already reworded maps to
            // itself.
            h.insert(talvex::SystemReason(w.Err), w.Err);
            if (c)
                h.insert(QString::fromLocal8Bit(strerror_l(w.Err, c)), w.Err);
        }
        if (c)
            freelocale(c);
        return h;
    }();
    return texts;
}

// The vaguest reason, drawn from Qt's error category; FileReason uses it when neither the text nor
// an errno tells more.
QString kindReason(QFileDevice::FileError error)
{
    switch (error) {
    case QFileDevice::ReadError: return QStringLiteral("Error de lectura");
    case QFileDevice::WriteError: return QStringLiteral("Error de escritura");
    case QFileDevice::FatalError: return QStringLiteral("Error grave del sistema de ficheros");
    case QFileDevice::ResourceError: return QStringLiteral("Recursos del sistema insuficientes");
    case QFileDevice::OpenError: return QStringLiteral("No se ha podido abrir");
    case QFileDevice::AbortError: return QStringLiteral("Operación cancelada");
    case QFileDevice::TimeOutError: return QStringLiteral("Se ha agotado el tiempo de espera");
    case QFileDevice::RemoveError: return QStringLiteral("No se ha podido borrar");
    case QFileDevice::RenameError: return QStringLiteral("No se ha podido cambiar el nombre");
    case QFileDevice::PositionError: return QStringLiteral("No se ha podido situar la posición");
    case QFileDevice::ResizeError: return QStringLiteral("No se ha podido cambiar el tamaño");
    // Same wording as the errno, so a denied permission reads alike by either route.
    case QFileDevice::PermissionsError: return SystemReason(EACCES);
    case QFileDevice::CopyError: return QStringLiteral("No se ha podido copiar");
    case QFileDevice::NoError:
    case QFileDevice::UnspecifiedError: break;
    }
    return QStringLiteral("Error desconocido");
}

} // namespace

// Scans the table in order; a code without an entry keeps its number in the text, so 9999 gives
// "Error del sistema 9999".
QString SystemReason(int err)
{
    for (const Wording& w : kWordings)
        if (w.Err == err)
            return QString::fromUtf8(w.Texto);
    return QStringLiteral("Error del sistema %1").arg(err);
}

QString SystemReasonOfText(const QString& text)
{
    // Trimming affects the lookup alone: an unknown text is returned with its spaces intact.
    const auto it = systemTexts().constFind(text.trimmed());
    return it == systemTexts().constEnd() ? text : SystemReason(it.value());
}

QString FileReason(const QFileDevice& file, int err)
{
    // The file's own text goes first, as it outranks err: "No space left on device" gives the
    // ENOSPC wording whatever err holds.
    const auto it = systemTexts().constFind(file.errorString().trimmed());
    if (it != systemTexts().constEnd())
        return SystemReason(it.value());
    // An err of 0 means that no errno is known.
    return err ? SystemReason(err) : kindReason(file.error());
}

// The base is initialised before the members, so path and what are still whole when the message is
// built and are moved from only afterwards. The three-argument arg() substitutes in one pass, so a
// "%2" inside a path stays as it is.
ESystemAbort::ESystemAbort(QString path, QString what, int err)
    : EMessageAbort(QStringLiteral("%1: %2 (%3)").arg(path, what, SystemReason(err))), path_(std::move(path)),
      what_(std::move(what)), err_(err)
{
}

// Takes the message ready made: err is stored but adds no wording to it.
ESystemAbort::ESystemAbort(const QString& message, QString path, QString what, int err)
    : EMessageAbort(message), path_(std::move(path)), what_(std::move(what)), err_(err)
{
}

// A named way to the constructor above, which differs from the composing one just by its leading
// message.
ESystemAbort ESystemAbort::Told(const QString& message, QString path, QString what, int err)
{
    return ESystemAbort(message, std::move(path), std::move(what), err);
}

} // namespace talvex
