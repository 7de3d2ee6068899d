#pragma once
// Routines on datasets of every kind (engine tables, client and memory
// datasets): blob field tests and the in-memory dataset built from report
// dataset definitions.
#include <QString>
#include <QStringList>

namespace db {
class TDataSet;
class TField;
class TClientDataSet;
} // namespace db

namespace GeneralTable {

// --- Blob field tests (never raise, never move the dataset) ---

// Field is a byte blob (blob type ftBlob, not a memo) of an open dataset.
bool TablaCampo_EsBlob(const db::TField* Field);
// TablaCampo_EsBlob and the blob holds at least one byte.
bool TablaCampo_EsBlobConDatos(const db::TField* Field);
// Tabla is open and has a byte blob field of that plain name.
bool Tabla_CampoEsBlob(const db::TDataSet* Tabla, const QString& Campo);

// --- In-memory datasets ---

// Rebuilds ClientDataset from definition strings "NAME; TYPE; SIZE" and
// leaves it open and empty.  TYPE is one of String, WideString, Word,
// Smallint, Integer, LargeInt, Float, Boolean, Date, Time, DateTime, Blob,
// Memo (any case); SIZE counts for the two text types only and must be > 0
// there.  A bad definition raises the parameter error of
// "ClientDataset_Initialize" and leaves the dataset closed with the
// definitions read so far.  Nothing happens for a null dataset or no Defs.
void ClientDataset_Initialize(db::TClientDataSet* ClientDataset, const QStringList& Defs);

} // namespace GeneralTable

// The rest of the table layer: field access, records, keys and ranges; files;
// saved positions; the undo scope.
#include "foundation/tablas/GeneralTable_Fields.h"
#include "foundation/tablas/GeneralTable_Files.h"
#include "foundation/tablas/GeneralTable_Saved.h"
#include "foundation/tablas/GeneralTable_Undo.h"
