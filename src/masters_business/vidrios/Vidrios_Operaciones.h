#pragma once
// What the glass and family forms write besides a record of their own, each
// routine all or nothing (one undo scope): a glass or a family copied under a
// new code, its code changed (a family's glasses follow it), a family's
// values passed on to its glasses, a family deleted and its glasses left
// with the values it gave them.
#include "foundation/general/General_Types.h"

#include <QString>
#include <QStringList>

#include <vector>

class TDatos_VidrioFam;
class TDatos_VidrioVid;

namespace db {
class TDataSet;
}

namespace talvex {

class TMaestro;
struct TMaestro_Requisito;

namespace VidriosOperaciones {

// The record of the current row; a record that does not read takes what the
// row's columns hold (code, name, remarks; a glass also its family and
// thickness), so that writing it back never blanks them.
void LeeVidrio(db::TDataSet* Tabla, TDatos_VidrioVid& Vidrio);
void LeeFamilia(db::TDataSet* Tabla, TDatos_VidrioFam& Familia);

// The rights of a copy: add, and another user's record besides (B+1, B+3).
std::vector<TMaestro_Requisito> RequisitosCopiar(const TMaestro& Maestro);

// The record of CodigoDe (sought on the twin) appended under CodigoA, every
// column copied but CODIGO, the stamp and DATOS, which get the new code and
// the user and time of now.  A family's glasses are not copied.  The table
// is left on the new row.
void Copiar(const TMaestro& Maestro, const QString& CodigoDe, const QString& CodigoA);
// The current record takes CodigoA and the stamp of now; a family's glasses
// take its new code (not stamped).  The table stays on the record.
void Renombrar(const TMaestro& Maestro, const QString& CodigoA);

// The glasses of a family (VIDRIOS on FAMCOD, in key order), by record.
std::vector<int> VidriosDeFamilia(const QString& Familia);
// Every glass of the family takes the values it fixes (ESPESOR and DATOS
// rewritten, not stamped; a glass whose record does not read is left).
// Inside the caller's undo scope.
void PasaAVidrios(const QString& Familia, const TDatos_VidrioFam& Datos);

// The family written (a new row with Add, else the current one) and its
// values passed on to its glasses: all or nothing.
void GuardaFamilia(TDatos_VidrioFam& Datos, bool Add);

// The family's delete: a valid record (silent otherwise), the rights of a
// delete, "ESTA FAMILIA SE USA EN ALGÚN VIDRIO. ¿ Está seguro de eliminarla ?"
// when a glass has it, "¿ Está seguro de borrar el registro ?", then the
// family stamped and deleted and its glasses left without a family, keeping
// the values it fixed.  False when a question was answered No.
bool BorrarFamilia();

} // namespace VidriosOperaciones

} // namespace talvex
