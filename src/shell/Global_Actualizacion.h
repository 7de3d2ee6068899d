#pragma once
// The command line and the check for a newer version (unit Global).  The
// check only tells the user: it reads a version file over HTTPS from the
// address in the configuration, and never downloads or runs anything.
#include "foundation/general/General_Types.h"

#include <QString>
#include <QStringList>

#include <functional>

namespace talvex::Global {

// The data upgrade run by the parameter ACTUALIZAR; installed by the upgrade
// module.  Without one, ACTUALIZAR ends with a message.
using TActualizarDatos = std::function<void()>;
void SetActualizarDatos(TActualizarDatos Actualizar);

// The "ACTUALIZANDO" step.  Parametros: the command line without the
// program; Programa: the program file's name.  ACTUALIZAR alone runs the data
// upgrade and ends with the silent abort; any other parameter raises "Error
// en parámetros"; a program named TALVEXNEW, a TALVEX.OLD beside it, or a
// data upgrade begun and not finished on the data folder, raises "No ha
// terminado de actualizarse".
void TerminarActualizacion(const QStringList& Parametros, const QString& Programa);

// A version as major and hundredths.
struct TVersion {
    int Mayor = 0;
    int Menor = 0; // 0..99
};
// -1, 0, 1: compared as numbers (10.00 is above 9.99).
int Version_Compara(const TVersion& A, const TVersion& B);
// "3.20".
QString VersionATexto(const TVersion& Version);
QString VersionATexto(double Version);
// The program's own version.
TVersion VersionPrograma();

// The first line of a version file: "M.mm;yyyymmdd" (major of 1 to 4 digits,
// exactly two digits of hundredths, a real date), blanks around allowed and
// nothing else.  False for anything else.
struct TVersionWeb {
    TVersion Version;
    General::TDateTime Fecha = 0;
};
bool VersionWeb_Lee(const QString& Texto, TVersionWeb& Web);

// The version file at the configured address (short time-out); False when
// there is no address, the file cannot be read or its line is not valid.
bool VersionWeb_Obtiene(TVersionWeb& Web);
// The text telling that a newer version exists.
QString VersionWeb_Mensaje(const TVersionWeb& Web);
// The check run once the main window shows: a newer version is told with an
// information box; everything else is silent.
void BuscarActualizaciones();

} // namespace talvex::Global
