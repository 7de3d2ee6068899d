#pragma once
// The program's sub-folders, the start-up check of the table files, and
// opening and closing all tables at once (unit Global).
#include <QString>

#include <functional>

class TData;

namespace talvex::Global {

// Creates Listados, Logs and Temp under the program folder when missing; a
// failure is not reported.
void Carpetas_Crea();
void CarpetaListados_Crea();
void CarpetaLogs_Crea();
void CarpetaTemp_Crea();

// Faltante: the file name when that file does not exist, else empty.
void Fichero_SiFalta(const QString& Fichero, QString& Faltante);

// The start-up check: a missing data or memo file raises "No existe el
// fichero:"; every index is looked at against its table
// (GeneralApollo::Apollo_RevisaIndice): a users index missing, damaged,
// without keys or not the table's is rebuilt at once; the first other index
// missing or to rebuild is named in a question (Confirma) and, when
// accepted, those to rebuild are removed and the maintenance window
// rebuilds every missing index.  Refused, a start that only missed indexes
// ends silently, else with MensajeIndiceSinRegenerar of the first index to
// rebuild; a failed rebuild ends it too.  A missing index of PAISES is not
// asked for.  A table whose index could not be trusted is then read for
// codes two records share, which the program's reporter tells.
using TConfirma = std::function<bool(const QString& Mensaje)>;
void ComprobarTablas(TData& data, const TConfirma& Confirma);
QString MensajeIndiceSinRegenerar(const QString& Indice, const QString& Motivo);

// Opens every table: CONFIGUR on its first record, USUARIOS on index COD,
// the rest in table order.  The first table whose file refuses writing ends
// it with the message of MensajeNoEscribible, without asking to retry.
void AbrirTablas(TData& data);
// AbrirTablas for the start-up: a table the user gives up opening (Cancelar
// in the table layer's retry box) ends it with MensajeNoAbre of what the box
// said, instead of silently.
void AbrirTablasAlIniciar(TData& data);
QString MensajeNoAbre(const QString& Pregunta);
// What the user is told when a table of the data folder cannot be opened for
// writing: the folder, the file and the system's reason.
QString MensajeNoEscribible(const QString& Carpeta, const QString& Fichero, const QString& Causa);
// Closes every table whatever its open count, in shared (normal) or
// exclusive mode, saving the user's settings before USUARIOS closes.
void CerrarTablas(TData& data);
void CerrarTablasExclusivo(TData& data);

} // namespace talvex::Global
