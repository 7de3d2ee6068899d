#pragma once
// Table reformatting (unit Utilidad_Reformatear): a table copied record by
// record into the layout the data module now declares for it, re-saving the
// profile uses blob in its current layout.  Its only use rebuilds KorvaData;
// the start-up table check calls it only while ReformatearTablas is on, and
// it is off.
#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>

namespace talvex {
class Progress;
}

namespace talvex::Utilidad_Reformatear {

// The program-wide switch; nothing changes it at run time.
inline constexpr bool ReformatearTablas = false;

// The table type whose password is the profiles table's.
inline constexpr int kTipoPerfiles = 13;

// Tabla of Carpeta rebuilt with Campos and Tags (the data module's
// definition strings).  Tipo 0 re-saves PERFI_UTIL read with the old cut
// codes (an unreadable blob becomes an empty set); Tipo 13 opens and creates
// with ClavePerfiles, which never appears in a message.  The new files
// replace the old ones only when the whole table was copied (journaled
// swap); on failure the old table stays and the temporary one goes.
void ReformatearTabla(int Tipo, const QString& Carpeta, const QString& Tabla, const QStringList& Campos,
                      const QString& Titulo, Progress* Progreso, const QStringList& Blobs,
                      const QStringList& Excluidos, const QStringList& Tags,
                      const QByteArray& ClavePerfiles = QByteArray());

// Asks "¿ Quiere reformatear las tablas que han cambiado ?"; on yes rebuilds
// KorvaData of Carpeta under the progress window (closed also on failure).
void Reformatear(const std::function<bool(const QString&)>& Confirma, const QString& Carpeta);

} // namespace talvex::Utilidad_Reformatear
