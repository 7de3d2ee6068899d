// The upgrade's step journal (ACTUALIZA.JNL): the input is the file.  A
// journal that reads names only files of the data folder (by name) and a
// backup folder inside it; written back and read again it gives the same
// journal, and the same bytes when written a second time.
#include "xbase_common.h"

#include "platform/base/Exceptions.h"
#include "platform/base/FileNames.h"
#include "upgrade/Actualizar_Diario.h"

#include <QDir>
#include <QFile>
#include <cstdio>
#include <cstdlib>

namespace {

void fault(const char* what)
{
    std::fprintf(stderr, "stepjournal: %s\n", what);
    std::abort();
}

QByteArray bytesOf(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool same(const talvex::Actualizar::TDiarioActualizacion& a, const talvex::Actualizar::TDiarioActualizacion& b)
{
    return a.Desde == b.Desde && a.Hacia == b.Hacia && a.Empezada == b.Empezada && a.Copia == b.Copia
           && a.Estado == b.Estado && a.Hechos == b.Hechos && a.Pendiente == b.Pendiente
           && a.Sustituciones == b.Sustituciones;
}

} // namespace

TALVEX_FUZZ_TARGET(stepjournal)
{
    using talvex::Actualizar::TDiarioActualizacion;
    const QString folder = talvex_fuzz::scratchDir() + QStringLiteral("/jnl");
    QDir(folder).removeRecursively();
    QDir().mkpath(folder);
    const QString path = folder + QStringLiteral("/ACTUALIZA.JNL");
    talvex_fuzz::writeBytes(path, talvex_fuzz::bytes(data, size));
    TDiarioActualizacion d;
    try {
        d.Lee(path);
    } catch (const talvex::EMessageAbort&) {
        return 0;
    }
    for (const auto& [fichero, temporal] : d.Sustituciones)
        if (!talvex::isNameInFolder(fichero) || !talvex::isNameInFolder(temporal))
            fault("a replacement names a file outside the data folder");
    if (d.Copia.isEmpty() || d.Copia.contains(QLatin1String("..")) || QDir::isAbsolutePath(d.Copia))
        fault("the backup folder is outside the data folder");
    const QString again = folder + QStringLiteral("/OTRO.JNL");
    TDiarioActualizacion e;
    try {
        d.Escribe(again);
        e.Lee(again);
    } catch (const talvex::EMessageAbort&) {
        fault("a journal read does not write and read back");
    }
    if (!same(d, e))
        fault("the journal read back is another");
    const QByteArray first = bytesOf(again);
    e.Escribe(again);
    if (bytesOf(again) != first)
        fault("written twice, the journal's bytes changed");
    return 0;
}
