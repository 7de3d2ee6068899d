#pragma once
// Stand-alone tables (any data file opened as a new engine table), the
// handling of a table's three files (".DBF", ".SMT", ".NSX"), and temporary
// and reformatted tables built from schema strings.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <memory>

namespace db {
class TApolloTable;
}

namespace talvex {
class Progress;
}

namespace GeneralTable {

// Opens Nombre in Carpeta (the program's folder when blank) as a new engine
// table; the caller owns it.  Vaciar (which needs Exclusiva) empties it.
// Blobs: fields to open as byte blobs.
std::unique_ptr<db::TApolloTable> Tabla_Abre(const QString& Carpeta, const QString& Nombre, const QString& Clave,
                                             const QString& Indice, bool Exclusiva, bool SoloLectura, bool Vaciar,
                                             const QStringList& Blobs);
// Results only, never raise.
bool Tabla_BorraFicheros(const QString& Ruta);
bool Tabla_RenombraFicheros(const QString& Desde, const QString& Hacia);
bool Tabla_CopiaFicheros(const QString& Desde, const QString& Hacia);

// Creates a table's files from definitions in Carpeta (the program's folder
// when blank) as Nombre, or under a new "TMP_" name when Nombre is blank;
// returns the data file's path.
QString Tabla_CreaTemporal(const QString& Carpeta, const QString& Nombre, const QStringList& DefsCampos,
                           const QStringList& DefsTags);
// Rebuilds the file Nombre of Carpeta in a new layout keeping its records.
// Clave: the table's password.
void Tabla_Reformatea(const QString& Carpeta, const QString& Nombre, const QString& Clave,
                      const QStringList& DefsCampos, const QStringList& DefsTags, talvex::Progress* Ptje);

} // namespace GeneralTable
