#pragma once
// The version of the data layouts this program writes and reads (unit
// Global).  It is the release whose tables and blobs the program keeps, and
// stays apart from the program's own release number: a new program that
// keeps the same layouts keeps it, and the data upgrade compares the
// version stored in CONFIGUR.VERSION with it.
#include <QString>

namespace talvex::Global {

inline QString VersionDatos()
{
    return QStringLiteral("3.19");
}

} // namespace talvex::Global
