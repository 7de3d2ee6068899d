#pragma once
// Field access by name under the field literal convention, field and record
// copies, record tests, the edit that waits for a locked record, and the
// index, range and key routines that work alike on engine tables and
// in-memory datasets.
//
// Field literals: blanks do not count ("NUMERO    " is NUMERO); a trailing
// "?" marks a field that older tables may lack: getters then give their
// default, setters and comparisons do nothing.  A missing field without the
// marker raises the parameter error naming the routine.
#include "foundation/general/General_Types.h"

#include <QString>
#include <QStringList>
#include <QVector>
#include <functional>

class QImage;

namespace db {
class TDataSet;
class TField;
class TDataSource;
} // namespace db

namespace GeneralTable {

// The optional-field marker ("?" by default), one for the whole run.
const QString& TablaCampo_MarcaOpcional();
void TablaCampo_SetMarcaOpcional(const QString& marca);

db::TField* Tabla_FieldByName(db::TDataSet* Tabla, const QString& Campo);

QString TablaCampo_GetAsString(db::TDataSet* Tabla, const QString& Campo, const QString& Default);
double TablaCampo_GetAsFloat(db::TDataSet* Tabla, const QString& Campo, double Default);
int TablaCampo_GetAsInteger(db::TDataSet* Tabla, const QString& Campo, int Default);
bool TablaCampo_GetAsBoolean(db::TDataSet* Tabla, const QString& Campo, bool Default);
// The date part of the field; Default also for a null field.
General::TDateTime TablaCampo_GetAsDate(db::TDataSet* Tabla, const QString& Campo, General::TDateTime Default);

void TablaCampo_SetAsString(db::TDataSet* Tabla, const QString& Campo, const QString& Value);
void TablaCampo_SetAsFloat(db::TDataSet* Tabla, const QString& Campo, double Value);
void TablaCampo_SetAsInteger(db::TDataSet* Tabla, const QString& Campo, int Value);
void TablaCampo_SetAsBoolean(db::TDataSet* Tabla, const QString& Campo, bool Value);
// Stores the date part; 0 clears the field to null.
void TablaCampo_SetAsDate(db::TDataSet* Tabla, const QString& Campo, General::TDateTime Value);
void TablaCampo_AddAsFloat(db::TDataSet* Tabla, const QString& Campo, double Value);

// Exact comparisons; False for a missing optional field.
bool TablaCampo_DistintoAsString(db::TDataSet* Tabla, const QString& Campo, const QString& Value);
bool TablaCampo_DistintoAsFloat(db::TDataSet* Tabla, const QString& Campo, double Value);
bool TablaCampo_DistintoAsInteger(db::TDataSet* Tabla, const QString& Campo, int Value);

// Swap a field's event handler: Old gets the current one, New is installed.
void TablaCampo_SetOnValidate(db::TDataSet* Tabla, const QString& Campo, std::function<void(db::TField*)>& Old,
                              std::function<void(db::TField*)> New);
void TablaCampo_SetOnchange(db::TDataSet* Tabla, const QString& Campo, std::function<void(db::TField*)>& Old,
                            std::function<void(db::TField*)> New);
void TablaCampo_SetOnSetText(db::TDataSet* Tabla, const QString& Campo,
                             std::function<void(db::TField*, const QString&)>& Old,
                             std::function<void(db::TField*, const QString&)> New);
void TablaCampo_SetOnGetText(db::TDataSet* Tabla, const QString& Campo,
                             std::function<void(db::TField*, QString&, bool)>& Old,
                             std::function<void(db::TField*, QString&, bool)> New);

// Blob routines (byte blob fields only; other fields are left alone).
void TablaCampo_SaveBitmapToBlob(db::TDataSet* Tabla, const QString& Campo, const QImage& Bitmap);
void TablaCampo_SaveBitmapToBlob(db::TField* Field, const QImage& Bitmap);
void TablaCampo_GetAsBlobToFile(db::TField* Field, const QString& FileName);
void TablaCampo_SetAsBlobFromFile(db::TField* Field, const QString& FileName);
// Copies a byte blob; False (destination cleared) when either field is not a
// byte blob, the source is null or the copy fails.
bool TablaCampo_CopiaBlob(db::TDataSet* TablaOri, db::TDataSet* TablaDes, const QString& CampoOri,
                          const QString& CampoDes);
bool TablaCampo_CopiaBlob(db::TField* FieldOri, db::TField* FieldDes);
// Copies one field's value by type; False (destination cleared to null) when
// the copy fails.  Check: nil fields and blank names raise the parameter
// error.
bool TablaCampo_Copia(db::TField* CampoOri, db::TField* CampoDes, bool Check);

QStringList Tabla_SeparaNombres(const QString& Names);
QVector<db::TField*> Tabla_CamposPorNombre(db::TDataSet* Tabla, const QString& Names);
db::TDataSource* Tabla_DataSource(db::TDataSet* Dataset);

// --- Records ---

// Engine table: every field set to its empty value (C "", N 0, L False,
// others null).  Other datasets are left alone.
void TablaRegistro_Inicializa(db::TDataSet* Tabla);
// Copies the fields both have (except Excluidos) into the destination record
// (in edit or insert state).  Raises a message when a field cannot be copied.
void TablaRegistro_Copia(db::TDataSet* TablaOri, db::TDataSet* TablaDes, const QStringList& Excluidos,
                         const QStringList& Blobs);
void TablaRegistro_CopiaAddPost(db::TDataSet* TablaOri, db::TDataSet* TablaDes, const QStringList& Excluidos,
                                const QStringList& Blobs);
// The current record deleted (recalled) through Tabla_BorraReintentando,
// named by the table.
void Tabla_Borra(db::TDataSet* Dataset);
void Tabla_Recupera(db::TDataSet* Dataset);
bool Tabla_EsBorrado(db::TDataSet* Dataset);
bool Tabla_Bof(db::TDataSet* Dataset);
bool Tabla_Eof(db::TDataSet* Dataset);
bool Tabla_EnRegistroValido(db::TDataSet* Dataset);
void Tabla_AbortSiNoEnRegistroValido(db::TDataSet* Dataset);
// Puts the table in edit state; a locked record asks through the retry box
// "Registro bloqueado" (automatic retry 5 s) until it is released or the
// user cancels (the silent abort).  Only a record held elsewhere is waited
// for: any other refusal (db::ERecordChanged...) is passed on at once.
void Tabla_EditReintentando(db::TDataSet* Tabla, const QString& Nombre, const QString& Detalle);
// Runs Accion, again through the same retry box while it is refused for a
// record another workstation holds (xbase::ERecordLocked): a record lock
// taken through an engine table of the caller's own.
void Tabla_Reintentando(const QString& Nombre, const QString& Detalle, const std::function<void()>& Accion);
// Deletes the current record; a record another workstation holds is waited
// for through the same retry box (Cancel: the silent abort, nothing
// deleted). A delete of several records that must go together runs inside a
// TUndoScope (GeneralTable_Undo.h), so that giving up one undoes the others.
void Tabla_BorraReintentando(db::TDataSet* Tabla, const QString& Nombre, const QString& Detalle);
// Reads the current record of an engine table in browse state again as the
// file holds it now, so that what a form shows or a routine decides on
// includes what other workstations saved since the table read it, and none
// of what a workstation that died left unsaved (put back first,
// TApolloTable::RecoverFolder). A record another workstation deleted
// meanwhile, or that a dead one had added, is refused (db::ERecordChanged,
// naming Nombre and Detalle) and the table moves to the next one.
void Tabla_Relee(db::TDataSet* Tabla, const QString& Nombre, const QString& Detalle);

// The current record taken for a change before anything of it is read: in
// edit state through Tabla_EditReintentando (its lock taken, the record read
// again), so that the checks, questions and figures a routine or a dialog
// starts from are those the file holds (what a workstation that died left
// unsaved put back first), and no other workstation changes the record
// meanwhile. The edit is cancelled when the object goes with the
// table still editing (a refusal, a No, an error); a Post ends it.
class TRegistroTomado {
public:
    TRegistroTomado(db::TDataSet* Tabla, const QString& Nombre, const QString& Detalle);
    ~TRegistroTomado();
    TRegistroTomado(const TRegistroTomado&) = delete;
    TRegistroTomado& operator=(const TRegistroTomado&) = delete;

private:
    db::TDataSet* FTabla;
};

// --- Index, range and key (engine tables and in-memory datasets) ---

QString Tabla_GetIndexName(db::TDataSet* Dataset);
void Tabla_SetIndexName(db::TDataSet* Dataset, const QString& Name);
QString Tabla_GetIndexFieldNames(db::TDataSet* Dataset);
void Tabla_SetIndexFieldNames(db::TDataSet* Dataset, const QString& Names);
QStringList Tabla_GetRango(db::TDataSet* Dataset);
void Tabla_SetRango(db::TDataSet* Dataset, const QStringList& Values);
QStringList Tabla_GetClave(db::TDataSet* Dataset);
bool Tabla_ClaveIgual(db::TDataSet* Dataset, const QStringList& Values, bool Prefijo);
bool Tabla_BuscaCercano(db::TDataSet* Dataset, const QString& IndexName, const QStringList& Values);

} // namespace GeneralTable
