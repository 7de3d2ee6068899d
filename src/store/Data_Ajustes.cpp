// Settings of the data module kept outside the tables.
#include "store/Data.h"

#include "foundation/formatos/FileIni.h"

#include "platform/base/Cp1252.h"

#include <QFile>

QByteArray TData::ClavePerfilesDefecto()
{
    // The password the profiles table of existing data folders is encrypted
    // with; TALVEX.INI may name another one (ClavePerfilesDeIni).
    return QByteArrayLiteral("pintuver");
}

QByteArray TData::ClavePerfilesDeIni(const QString& ficheroIni)
{
    if (ficheroIni.trimmed().isEmpty() || !QFile::exists(ficheroIni))
        return ClavePerfilesDefecto();
    talvex::TFileIni ini;
    ini.SetTextFormat(General::ftf_Ansi8);
    ini.LoadFrom_File(ficheroIni, false);
    QString clave;
    if (!ini.GetValue_String(QStringLiteral("TABLAS"), QStringLiteral("CLAVEPERFILES"), clave) || clave.isEmpty())
        return ClavePerfilesDefecto();
    return talvex::Cp1252::encode(clave);
}
