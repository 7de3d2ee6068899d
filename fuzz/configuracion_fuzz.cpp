// The program's configuration: the document "TalvexCfg" of the blob
// CONFIGURAC and the INI part (TALVEX.INI), each input read as both.
// Whatever reads (a missing or unreadable value keeps its default) is written,
// read back and written again to the same bytes.
#include "blob_common.h"

#include "store/Datos_Configuracion.h"

#include <QFile>

#include <cstdlib>

namespace {

using talvex::Datos_Configuracion::TDatos_Configuracion;

QByteArray fichero(const QString& nombre)
{
    QFile f(nombre);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void compruebaIni(const QByteArray& bytes)
{
    const QString dir = talvex_fuzz::scratchDir();
    const QString entrada = dir + QStringLiteral("/TALVEX.INI"), primera = dir + QStringLiteral("/PRIMERA.INI"),
                  segunda = dir + QStringLiteral("/SEGUNDA.INI");
    {
        QFile f(entrada);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            std::abort();
        f.write(bytes);
    }
    TDatos_Configuracion leida;
    leida.LoadFrom_IniFile(entrada);
    leida.SaveTo_IniFile(primera);
    TDatos_Configuracion otra;
    otra.LoadFrom_IniFile(primera);
    otra.SaveTo_IniFile(segunda);
    const QByteArray escrita = fichero(primera);
    if (escrita.isEmpty() || fichero(segunda) != escrita)
        std::abort();
}

} // namespace

TALVEX_FUZZ_TARGET(configuracion)
{
    talvex_fuzz::roundTrip<TDatos_Configuracion>(
        data, size, [](TDatos_Configuracion& c, db::TField* f) { c.LoadFrom_BlobField(f); },
        [](const TDatos_Configuracion& c, db::TField* f) {
            c.SaveTo_BlobField(f);
            return true;
        });
    compruebaIni(talvex_fuzz::bytes(data, size));
    return 0;
}
