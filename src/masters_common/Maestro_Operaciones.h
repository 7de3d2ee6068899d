#pragma once
// What the browse forms do to records, each routine checking its own rights
// where it runs (a key, a button or a direct call end alike): delete, copy
// under a new code and change of code, each carrying the per-finish rows
// and all or nothing.
#include <QString>
#include <optional>
#include <vector>

namespace db {
class TDataSet;
}
namespace GeneralTable {
class TRegistroTomado;
}

namespace talvex {

class TMaestro;
struct TMaestro_Requisito;

// "No tiene permiso para la operación." unless every right is held (a
// SoloAjeno right only for a record another user stamped, or none stamped).
void Maestro_CompruebaRequisitos(const std::vector<TMaestro_Requisito>& Requisitos, const db::TDataSet* Tabla);

// Deletes the master table's current record (BorrarRegistro): silent abort
// off a valid record or for a master that is not maintained; rights; the
// uses of its code (refused when a journal header holds it, else named in a
// question); "¿ Está seguro de borrar el registro ?"; the per-finish rows,
// then the record stamped with the deleting user.  False when the user said
// No.
bool Maestro_Borrar(const TMaestro& Maestro);

// Removes a new master record whose key the record form saved, with the
// rows added to it, when the form is left without saving: all or nothing.
// Any edit of the record or of a row is cancelled first.
void Maestro_BorraNuevo(const TMaestro& Maestro);

// The copy: appends a copy of the record of CodigoDe (every field, blobs as
// raw bytes, the stamp kept) under CodigoA, with its per-finish rows.  The
// master table is left on the new record.  Rights and the new code are the
// dialog's to check (Dlg_CopiarEnFichero); a code another workstation
// stored since is refused (MensajeDuplicado): the code is checked and the
// copy stored under the table's turn (GeneralTable::TTurnoClaves).
void Maestro_Copiar(const TMaestro& Maestro, const QString& CodigoDe, const QString& CodigoA);
// The change of code of the current record to CodigoA, moving its rows; the
// table stays on the record.  The new code likewise, under the turn.
void Maestro_Renombrar(const TMaestro& Maestro, const QString& CodigoA);
// The message abort (MensajeDuplicado) when CodigoA is the code of a record
// of the master (its twin read afresh); call it under the table's turn.
void Maestro_CompruebaCodigoLibre(const TMaestro& Maestro, const QString& CodigoA);

// The current record of the master table as the copy and change-of-code
// dialogs start from it: read again as the file holds it (a copy), or taken
// for the change (a change of code: its lock held in Tomado until the change
// is stored or the dialog is left), so that the code, name and data the
// change writes are the stored ones.
void Maestro_TomaRegistro(const TMaestro& Maestro, bool Renombra, std::optional<GeneralTable::TRegistroTomado>& Tomado);

// The blob fields the copy takes as raw bytes, those the table has.
QStringList Maestro_BlobsCopia(const db::TDataSet* Tabla);

} // namespace talvex
