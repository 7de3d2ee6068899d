/*
 * Reads, writes and copies fields by name, and edits, deletes, re-reads and positions records in
 * engine tables and client datasets. Single-field access by name goes through buscaCampo, which
 * raises for a missing field unless its name carries the optional marker, one value shared by all
 * lookups. Work that needs a record's lock goes through reintentaBloqueado. Code that depends on
 * the kind of dataset branches on comoApollo or comoCliente, whose null result means another kind.
 * Record copies are built on the field copies, and the nearest-key search on the key reading and
 * comparison.
 */
#include "foundation/tablas/GeneralTable_Fields.h"

#include "foundation/tablas/GeneralApollo.h"
#include "foundation/tablas/GeneralTable.h"
#include "foundation/general/General_Abort.h"
#include "foundation/general/General_Arrays.h"
#include "foundation/general/General_Dates.h"
#include "foundation/general/UiHooks.h"
#include "platform/base/Exceptions.h"
#include "platform/db/DbErrors.h"
#include "platform/db/ApolloTable.h"
#include "platform/db/ClientDataSet.h"
#include "platform/db/DataSource.h"
#include "platform/db/Field.h"
#include "platform/xbase/RecordLocked.h"
#include "platform/xbase/Table.h"

#include <QBuffer>
#include <QDateTime>
#include <QFile>
#include <QImage>
#include <cmath>

namespace GeneralTable {

namespace {

const QChar kComillas = QLatin1Char('"');

// The static lives inside the function, so it is built on first use and is ready even for a call
// made while other globals are being initialised. Callers get a reference to the one shared value.
QString& marcaOpcional()
{
    static QString marca = QStringLiteral("?");
    return marca;
}

// A null dataset gives null too, so callers can test the result without checking the argument
// first.
db::TApolloTable* comoApollo(db::TDataSet* d) { return dynamic_cast<db::TApolloTable*>(d); }

// A record named in a message: "Name" ("Detail").
QString nombreRegistro(const QString& Nombre, const QString& Detalle)
{
    QString texto = kComillas + Nombre + kComillas;
    if (!Detalle.trimmed().isEmpty())
        texto += QStringLiteral(" (") + kComillas + Detalle + kComillas + QStringLiteral(")");
    return texto;
}
db::TClientDataSet* comoCliente(db::TDataSet* d) { return dynamic_cast<db::TClientDataSet*>(d); }

// An engine table by its file's name, any other dataset by its own.
QString nombreTabla(db::TDataSet* d)
{
    // The dataset must not be null: when it is no engine table, its own name is read directly.
    const db::TApolloTable* t = comoApollo(d);
    return t && !t->TableName().isEmpty() ? t->TableName() : d->Name();
}

// Runs Accion (an edit, a delete, a recall: what takes the record's lock)
// until no other workstation holds the record, asking through the retry box
// "Registro bloqueado" (automatic retry 5 s) between tries. Cancel gives up
// with the silent abort: a lock held by a workstation that died must not
// hang the program. Only the engine's refusal of a record held elsewhere is
// waited for; any other failure (a record deleted or changed elsewhere, a
// file that cannot be written, a check of the table's handlers) is passed on
// at once with its own message.
void reintentaBloqueado(const QString& Nombre, const QString& Detalle, const std::function<void()>& Accion)
{
    const GeneralApollo::TCursorEspera cursor;
    const QString texto = QStringLiteral("Registro bloqueado en ") + nombreRegistro(Nombre, Detalle);
    // The loop ends by success, by the abort on Cancel or by an exception other than the lock
    // refusal, which is not caught here. Accion runs again from its beginning on each try.
    for (;;) {
        try {
            Accion();
            return;
        } catch (const xbase::ERecordLocked&) {
            // Held by another workstation: ask below.
        }
        if (!talvex::UiHooks::Retry().RetryCancel(QStringLiteral("Registro bloqueado"), texto, 5))
            General::AbortSilent();
    }
}

// The field of a literal; nullptr for a missing optional field.
db::TField* buscaCampo(db::TDataSet* tabla, const QString& campo, const QString& rutina)
{
    QString nombre = campo;
    // With the marker "?", the name " NOTAS ?" loses its spaces, then the marker, and NOTAS is
    // looked up as optional.
    nombre.remove(QLatin1Char(' '));
    bool opcional = false;
    const QString& marca = marcaOpcional();
    // The empty test is needed because any text ends with an empty one: without it, an empty
    // marker would make all fields optional instead of required.
    if (!marca.isEmpty() && nombre.endsWith(marca)) {
        nombre.chop(marca.size());
        opcional = true;
    }
    db::TField* f = tabla ? tabla->FindField(nombre) : nullptr;
    // An optional field gives null even when the dataset itself is null, so the errors below
    // concern required fields alone.
    if (f || opcional)
        return f;
    if (!tabla)
        General::RaiseParamError(rutina, QStringLiteral("Tabla=<nil>, Campo=") + kComillas + nombre + kComillas);
    General::RaiseParamError(rutina, QStringLiteral("Tabla=") + kComillas + tabla->Name() + kComillas +
                                         QStringLiteral(", Campo =") + kComillas + nombre + kComillas +
                                         QStringLiteral(" inexistente"));
}

bool esTexto(db::TFieldType t) { return t == db::ftString || t == db::ftMemo; }
bool esEntero(db::TFieldType t) { return t == db::ftSmallint || t == db::ftInteger || t == db::ftWord; }
bool esFecha(db::TFieldType t) { return t == db::ftDate || t == db::ftTime || t == db::ftDateTime; }

// Raw bytes between two engine tables; false when a length does not match.
bool copiaBlobCrudo(db::TField* ori, db::TField* des, bool vacioEsFallo)
{
    // The casts are unchecked. Both callers test ambosApollo first, and a new caller must do the
    // same.
    auto* to = static_cast<db::TApolloTable*>(ori->DataSet());
    auto* td = static_cast<db::TApolloTable*>(des->DataSet());
    const int n = GeneralApollo::Apollo_BlobLength(to, ori->FieldName());
    // An empty source clears the destination either way; vacioEsFallo only picks the answer.
    // TablaCampo_CopiaBlob passes true and reports false, TablaCampo_Copia passes false and
    // reports success.
    if (n <= 0) {
        des->Clear();
        return !vacioEsFallo;
    }
    // The bytes read must match the length announced, and the count written must match it as well.
    // On a mismatch the callers clear the destination, so that no partial blob stays in it.
    const QByteArray bytes = to->GetBlob(ori->FieldName());
    if (bytes.size() != n)
        return false;
    return td->PutBlob(des->FieldName(), bytes) == n;
}

bool ambosApollo(const db::TField* a, const db::TField* b)
{
    // A field without a dataset counts as not being of an engine table, since the cast of null
    // gives null.
    return comoApollo(a->DataSet()) && comoApollo(b->DataSet());
}

} // namespace

// The result is a reference to the shared marker, so it shows later changes. Code that wants to
// restore the marker must keep a copy, not the reference.
const QString& TablaCampo_MarcaOpcional() { return marcaOpcional(); }
// Applies to all lookups by name from here on, in whatever dataset. An empty marker makes each
// field required.
void TablaCampo_SetMarcaOpcional(const QString& marca) { marcaOpcional() = marca; }

db::TField* Tabla_FieldByName(db::TDataSet* Tabla, const QString& Campo)
{
    // Null comes back for a missing field marked optional and in no other case; a required one
    // raises.
    return buscaCampo(Tabla, Campo, QStringLiteral("Tabla_FieldByName"));
}

QString TablaCampo_GetAsString(db::TDataSet* Tabla, const QString& Campo, const QString& Default)
{
    db::TField* f = buscaCampo(Tabla, Campo, QStringLiteral("TablaCampo_GetAsString"));
    // Default stands in for a missing optional field, not for an empty value: a field that exists
    // answers with its own conversion, even when it is null. The float, integer and boolean
    // readers follow the same rule.
    return f ? f->AsString() : Default;
}

double TablaCampo_GetAsFloat(db::TDataSet* Tabla, const QString& Campo, double Default)
{
    db::TField* f = buscaCampo(Tabla, Campo, QStringLiteral("TablaCampo_GetAsFloat"));
    return f ? f->AsFloat() : Default;
}

int TablaCampo_GetAsInteger(db::TDataSet* Tabla, const QString& Campo, int Default)
{
    db::TField* f = buscaCampo(Tabla, Campo, QStringLiteral("TablaCampo_GetAsInteger"));
    return f ? f->AsInteger() : Default;
}

bool TablaCampo_GetAsBoolean(db::TDataSet* Tabla, const QString& Campo, bool Default)
{
    db::TField* f = buscaCampo(Tabla, Campo, QStringLiteral("TablaCampo_GetAsBoolean"));
    return f ? f->AsBoolean() : Default;
}

General::TDateTime TablaCampo_GetAsDate(db::TDataSet* Tabla, const QString& Campo, General::TDateTime Default)
{
    db::TField* f = buscaCampo(Tabla, Campo, QStringLiteral("TablaCampo_GetAsDate"));
    // Unlike the other readers, this one also gives Default for a null field, and below for a date
    // that is not valid. The time of day is dropped from the result.
    if (!f || f->IsNull())
        return Default;
    const QDateTime dt = f->AsDateTime();
    return dt.isValid() ? General::Date_FromQDate(dt.date()) : Default;
}

void TablaCampo_SetAsString(db::TDataSet* Tabla, const QString& Campo, const QString& Value)
{
    // Writing to a missing optional field is silently skipped, here and in the other setters.
    if (db::TField* f = buscaCampo(Tabla, Campo, QStringLiteral("TablaCampo_SetAsString")))
        f->SetAsString(Value);
}

void TablaCampo_SetAsFloat(db::TDataSet* Tabla, const QString& Campo, double Value)
{
    if (db::TField* f = buscaCampo(Tabla, Campo, QStringLiteral("TablaCampo_SetAsFloat")))
        f->SetAsFloat(Value);
}

void TablaCampo_SetAsInteger(db::TDataSet* Tabla, const QString& Campo, int Value)
{
    if (db::TField* f = buscaCampo(Tabla, Campo, QStringLiteral("TablaCampo_SetAsInteger")))
        f->SetAsInteger(Value);
}

void TablaCampo_SetAsBoolean(db::TDataSet* Tabla, const QString& Campo, bool Value)
{
    if (db::TField* f = buscaCampo(Tabla, Campo, QStringLiteral("TablaCampo_SetAsBoolean")))
        f->SetAsBoolean(Value);
}

void TablaCampo_SetAsDate(db::TDataSet* Tabla, const QString& Campo, General::TDateTime Value)
{
    db::TField* f = buscaCampo(Tabla, Campo, QStringLiteral("TablaCampo_SetAsDate"));
    if (!f)
        return;
    // Exactly zero means "no date" and empties the field, so the day that zero counts from cannot
    // be stored by passing 0.
    if (Value == 0) {
        f->Clear();
        return;
    }
    // The date part drops the hours towards the epoch (-1.25 is 29/12/1899
    // 06:00): Date_ToQDate truncates.  A count no date has is refused, not
    // stored as an empty date.
    const QDate fecha = General::Date_ToQDate(Value);
    // The value is reported with 17 significant digits, enough to identify any double exactly.
    if (!fecha.isValid())
        throw db::Errors::OutOfRange(f->FieldName(), QString::number(Value, 'g', 17));
    f->SetAsDateTime(QDateTime(fecha, QTime(0, 0)));
}

void TablaCampo_AddAsFloat(db::TDataSet* Tabla, const QString& Campo, double Value)
{
    if (db::TField* f = buscaCampo(Tabla, Campo, QStringLiteral("TablaCampo_AddAsFloat")))
        f->SetAsFloat(f->AsFloat() + Value);
}

bool TablaCampo_DistintoAsString(db::TDataSet* Tabla, const QString& Campo, const QString& Value)
{
    db::TField* f = buscaCampo(Tabla, Campo, QStringLiteral("TablaCampo_SetAsString"));
    // A missing optional field answers "not different", so a caller that writes on a difference
    // has nothing to do for it. The float and integer versions agree.
    return f && f->AsString() != Value;
}

bool TablaCampo_DistintoAsFloat(db::TDataSet* Tabla, const QString& Campo, double Value)
{
    db::TField* f = buscaCampo(Tabla, Campo, QStringLiteral("TablaCampo_SetAsFloat"));
    // The comparison is exact, without a tolerance: a field holding 0.1 + 0.2 differs from 0.3.
    return f && f->AsFloat() != Value;
}

bool TablaCampo_DistintoAsInteger(db::TDataSet* Tabla, const QString& Campo, int Value)
{
    db::TField* f = buscaCampo(Tabla, Campo, QStringLiteral("TablaCampo_SetAsInteger"));
    return f && f->AsInteger() != Value;
}

void TablaCampo_SetOnValidate(db::TDataSet* Tabla, const QString& Campo, std::function<void(db::TField*)>& Old,
                              std::function<void(db::TField*)> New)
{
    db::TField* f = buscaCampo(Tabla, Campo, QStringLiteral("TablaCampo_SetOnValidate"));
    // Old receives the handler in place before New replaces it, so the caller can put it back
    // later. New is taken by value, so one variable may be passed for both and the call swaps it
    // with the field's handler. For a missing optional field Old becomes empty and New is dropped.
    // The three setters below work alike.
    Old = f ? f->OnValidate() : nullptr;
    if (f)
        f->SetOnValidate(std::move(New));
}

void TablaCampo_SetOnchange(db::TDataSet* Tabla, const QString& Campo, std::function<void(db::TField*)>& Old,
                            std::function<void(db::TField*)> New)
{
    db::TField* f = buscaCampo(Tabla, Campo, QStringLiteral("TablaCampo_SetOnchange"));
    Old = f ? f->OnChange() : nullptr;
    if (f)
        f->SetOnChange(std::move(New));
}

void TablaCampo_SetOnSetText(db::TDataSet* Tabla, const QString& Campo,
                             std::function<void(db::TField*, const QString&)>& Old,
                             std::function<void(db::TField*, const QString&)> New)
{
    db::TField* f = buscaCampo(Tabla, Campo, QStringLiteral("TablaCampo_SetOnSetText"));
    Old = f ? f->OnSetText() : nullptr;
    if (f)
        f->SetOnSetText(std::move(New));
}

void TablaCampo_SetOnGetText(db::TDataSet* Tabla, const QString& Campo,
                             std::function<void(db::TField*, QString&, bool)>& Old,
                             std::function<void(db::TField*, QString&, bool)> New)
{
    db::TField* f = buscaCampo(Tabla, Campo, QStringLiteral("TablaCampo_SetOnGetText"));
    Old = f ? f->OnGetText() : nullptr;
    if (f)
        f->SetOnGetText(std::move(New));
}

void TablaCampo_SaveBitmapToBlob(db::TDataSet* Tabla, const QString& Campo, const QImage& Bitmap)
{
    // A missing optional field arrives at the other overload as null, which its blob test turns
    // into no action.
    TablaCampo_SaveBitmapToBlob(buscaCampo(Tabla, Campo, QStringLiteral("TablaCampo_SaveBitmapToBlob")), Bitmap);
}

void TablaCampo_SaveBitmapToBlob(db::TField* Field, const QImage& Bitmap)
{
    if (!TablaCampo_EsBlob(Field))
        return;
    QByteArray bytes;
    // The image is encoded in memory, so the field receives a whole BMP file image in a single
    // assignment.
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    Bitmap.save(&buffer, "BMP");
    Field->SetAsBytes(bytes);
}

void TablaCampo_GetAsBlobToFile(db::TField* Field, const QString& FileName)
{
    // With no data to save the routine returns before touching the disk: no file is created, and
    // one already there keeps its contents.
    if (!TablaCampo_EsBlobConDatos(Field))
        return;
    Field->SaveToFile(FileName);
}

void TablaCampo_SetAsBlobFromFile(db::TField* Field, const QString& FileName)
{
    if (!TablaCampo_EsBlob(Field))
        return;
    // QFile gives size 0 for a file that does not exist, so a missing file empties the field just
    // as an empty one does.
    if (QFile(FileName).size() > 0)
        Field->LoadFromFile(FileName);
    else
        Field->Clear();
}

bool TablaCampo_CopiaBlob(db::TDataSet* TablaOri, db::TDataSet* TablaDes, const QString& CampoOri,
                          const QString& CampoDes)
{
    db::TField* ori = buscaCampo(TablaOri, CampoOri, QStringLiteral("TablaCampo_CopiaBlob"));
    db::TField* des = buscaCampo(TablaDes, CampoDes, QStringLiteral("TablaCampo_CopiaBlob"));
    // When either field is optional and missing, the other is left untouched; the destination is
    // not cleared.
    if (!ori || !des)
        return false;
    return TablaCampo_CopiaBlob(ori, des);
}

bool TablaCampo_CopiaBlob(db::TField* FieldOri, db::TField* FieldDes)
{
    const QString rutina = QStringLiteral("TablaCampo_CopiaBlob");
    // These checks stand outside the try, so a null field or dataset raises, while failures of the
    // copy itself end as a false result.
    General::RaiseParamErrorIf(!FieldOri, rutina, QStringLiteral("CampoOri=<nil>"));
    General::RaiseParamErrorIf(!FieldDes, rutina, QStringLiteral("CampoDes=<nil>"));
    General::RaiseParamErrorIf(!FieldOri->DataSet(), rutina, QStringLiteral("CampoOri.Dataset=<nil>"));
    General::RaiseParamErrorIf(!FieldDes->DataSet(), rutina, QStringLiteral("CampoDes.Dataset=<nil>"));
    try {
        // A null source or a field that is not a byte blob clears the destination and answers
        // false. False therefore does not always mean a failed copy, and callers that care must
        // look at the source, as copiaRegistro does.
        if (FieldOri->DataType() != db::ftBlob || FieldDes->DataType() != db::ftBlob || FieldOri->IsNull()) {
            FieldDes->Clear();
            return false;
        }
        bool ok;
        // Between two engine tables the raw path is taken, which verifies lengths; any other pair
        // goes through the fields' byte values.
        if (ambosApollo(FieldOri, FieldDes)) {
            ok = copiaBlobCrudo(FieldOri, FieldDes, true);
        } else {
            FieldDes->SetAsBytes(FieldOri->AsBytes());
            ok = true;
        }
        if (!ok)
            FieldDes->Clear();
        return ok;
    } catch (...) {
        // Clearing may fail for the same reason as the copy. That second failure is swallowed, so
        // the caller still gets false and not an exception.
        try {
            FieldDes->Clear();
        } catch (...) {
        }
        return false;
    }
}

bool TablaCampo_Copia(db::TField* CampoOri, db::TField* CampoDes, bool Check)
{
    // Check decides how bad arguments are reported: with it they raise, naming the argument at
    // fault; without it a null field just gives false.
    if (Check) {
        const QString rutina = QStringLiteral("TablaCampo_Copia");
        General::RaiseParamErrorIf(!CampoOri, rutina, QStringLiteral("CampoOri=<nil>"));
        General::RaiseParamErrorIf(!CampoDes, rutina, QStringLiteral("CampoDes=<nil>"));
        General::RaiseParamErrorIf(!CampoOri->DataSet(), rutina, QStringLiteral("CampoOri.Dataset=<nil>"));
        General::RaiseParamErrorIf(!CampoDes->DataSet(), rutina, QStringLiteral("CampoDes.Dataset=<nil>"));
        General::RaiseParamErrorIf(CampoOri->FieldName().trimmed().isEmpty(), rutina,
                                   QStringLiteral("CampoOri.FieldName vacio"));
        General::RaiseParamErrorIf(CampoDes->FieldName().trimmed().isEmpty(), rutina,
                                   QStringLiteral("CampoDes.FieldName vacio"));
    }
    if (!CampoOri || !CampoDes)
        return false;
    try {
        // Copying a null is a success here, in contrast to TablaCampo_CopiaBlob.
        if (CampoOri->IsNull()) {
            CampoDes->Clear();
            return true;
        }
        const db::TFieldType t = CampoOri->DataType();
        // Fields of different types leave the conversion to Assign. Equal types use the accessor
        // of their own type in the branches below.
        if (t != CampoDes->DataType()) {
            CampoDes->Assign(*CampoOri);
        } else if (esTexto(t) || t == db::ftWideString) {
            CampoDes->SetAsString(CampoOri->AsString());
        } else if (esEntero(t)) {
            // Large integers have a branch of their own because this one passes the value through
            // an int, which could not hold them.
            CampoDes->SetAsInteger(CampoOri->AsInteger());
        } else if (t == db::ftLargeint) {
            CampoDes->SetAsLargeInt(CampoOri->AsLargeInt());
        } else if (t == db::ftBoolean) {
            CampoDes->SetAsBoolean(CampoOri->AsBoolean());
        } else if (t == db::ftFloat) {
            CampoDes->SetAsFloat(CampoOri->AsFloat());
        } else if (esFecha(t)) {
            CampoDes->SetAsVariant(CampoOri->AsVariant());
        } else if (t == db::ftBlob) {
            if (ambosApollo(CampoOri, CampoDes)) {
                // An empty blob is a valid value here, so false means that a length did not match.
                if (!copiaBlobCrudo(CampoOri, CampoDes, false)) {
                    CampoDes->Clear();
                    return false;
                }
            } else {
                const QByteArray bytes = CampoOri->AsBytes();
                if (bytes.isEmpty())
                    CampoDes->Clear();
                else
                    CampoDes->SetAsBytes(bytes);
            }
        } else {
            CampoDes->Assign(*CampoOri);
        }
        return true;
    } catch (...) {
        // After a failure the destination is left empty where possible, so it does not keep an old
        // value that could pass for the copied one.
        try {
            CampoDes->Clear();
        } catch (...) {
        }
        return false;
    }
}

QStringList Tabla_SeparaNombres(const QString& Names)
{
    QStringList out;
    // Empty pieces are dropped and the rest trimmed: "A; ;B;" gives A and B.
    for (const QString& n : Names.split(QLatin1Char(';')))
        if (!n.trimmed().isEmpty())
            out << n.trimmed();
    return out;
}

QVector<db::TField*> Tabla_CamposPorNombre(db::TDataSet* Tabla, const QString& Names)
{
    QVector<db::TField*> out;
    if (!Tabla)
        return out;
    for (const QString& n : Tabla_SeparaNombres(Names))
        if (db::TField* f = Tabla->FindField(n))
            out << f;
    return out;
}

db::TDataSource* Tabla_DataSource(db::TDataSet* Dataset)
{
    // With several data sources attached, the first in the list is the one returned.
    if (!Dataset || Dataset->DataSources().empty())
        return nullptr;
    return Dataset->DataSources().front();
}

// --- Records ------------------------------------------------------------------------

void TablaRegistro_Inicializa(db::TDataSet* Tabla)
{
    General::RaiseParamErrorIf(!Tabla, QStringLiteral("TablaRegistro_Inicializa"), QStringLiteral("Tabla=<nil>"));
    db::TApolloTable* t = comoApollo(Tabla);
    // Datasets that are not engine tables are left as they are, without an error.
    if (!t)
        return;
    for (int i = 0; i < t->FieldCount(); ++i) {
        db::TField* f = t->Fields(i);
        // Calculated and read-only fields are not ours to write, so they are passed over.
        if (f->Calculated() || f->ReadOnly())
            continue;
        const QChar tipo = t->FieldType(f->FieldName());
        if (tipo == QLatin1Char('C'))
            f->SetAsString(QString());
        else if (tipo == QLatin1Char('N') || tipo == QLatin1Char('I'))
            f->SetAsInteger(0);
        else if (tipo == QLatin1Char('L'))
            f->SetAsBoolean(false);
        else
            f->Clear();
    }
}

static void copiaRegistro(db::TDataSet* TablaOri, db::TDataSet* TablaDes, const QStringList& Excluidos,
                          const QStringList& Blobs, const QString& rutina)
{
    General::RaiseParamErrorIf(!TablaOri, rutina, QStringLiteral("TablaOri=<nil>"));
    General::RaiseParamErrorIf(!TablaDes, rutina, QStringLiteral("TablaDes=<nil>"));
    // Blanking comes first, so that fields excluded below, or absent from the source, hold blank
    // values and not those of an earlier record.
    TablaRegistro_Inicializa(TablaDes);
    db::TApolloTable* ori = comoApollo(TablaOri);
    db::TApolloTable* des = comoApollo(TablaDes);
    if (!ori || !des)
        return;
    // The engine numbers its fields from 1, unlike Fields(i), which TablaRegistro_Inicializa walks
    // from 0.
    for (int i = 1; i <= ori->ApolloFieldCount(); ++i) {
        const QString nombre = ori->FieldName(i);
        // Fields are matched by name, so the two tables may order them differently. Number 0 means
        // the destination has no such field.
        if (des->FieldNum(nombre) == 0 || General::StrArray_Contains(Excluidos, nombre))
            continue;
        db::TField* fo = ori->FindField(nombre);
        db::TField* fd = des->FindField(nombre);
        if (!fo || !fd)
            continue;
        bool ok;
        if (General::StrArray_Contains(Blobs, nombre))
            ok = TablaCampo_CopiaBlob(fo, fd) || fo->IsNull();
        else
            ok = TablaCampo_Copia(fo, fd, true);
        if (!ok) {
            // A table opened for a conversion has no component name: its file names it.
            const QString tabla = ori->Name().isEmpty() ? GeneralApollo::Apollo_NombreFichero(ori) : ori->Name();
            throw talvex::EMessageAbort(QStringLiteral("No se ha podido copiar el campo '") + nombre +
                                        QStringLiteral("' de la tabla ") + tabla);
        }
    }
}

void TablaRegistro_Copia(db::TDataSet* TablaOri, db::TDataSet* TablaDes, const QStringList& Excluidos,
                         const QStringList& Blobs)
{
    // Fills the destination's current record without appending or posting;
    // TablaRegistro_CopiaAddPost does both around the same copy.
    copiaRegistro(TablaOri, TablaDes, Excluidos, Blobs, QStringLiteral("TablaRegistro_Copia"));
}

void TablaRegistro_CopiaAddPost(db::TDataSet* TablaOri, db::TDataSet* TablaDes, const QStringList& Excluidos,
                                const QStringList& Blobs)
{
    const QString rutina = QStringLiteral("TablaRegistro_CopiaAddPost");
    // Checked again here, ahead of copiaRegistro, so that a null source raises before a record has
    // been appended and a null destination before it is used.
    General::RaiseParamErrorIf(!TablaOri, rutina, QStringLiteral("TablaOri=<nil>"));
    General::RaiseParamErrorIf(!TablaDes, rutina, QStringLiteral("TablaDes=<nil>"));
    TablaDes->Append();
    try {
        copiaRegistro(TablaOri, TablaDes, Excluidos, Blobs, rutina);
        TablaDes->Post();
    } catch (...) {
        // The new record is dropped before the error is passed on, so a failed copy or post does
        // not leave the destination in insert state.
        TablaDes->Cancel();
        throw;
    }
}

void Tabla_Borra(db::TDataSet* Dataset)
{
    // The table's own name goes into the retry box, without a detail; a null dataset is ignored.
    if (Dataset)
        Tabla_BorraReintentando(Dataset, nombreTabla(Dataset), QString());
}

void Tabla_Recupera(db::TDataSet* Dataset)
{
    // Recalling takes the record's lock, so it waits like an edit. Datasets of other kinds are
    // ignored.
    if (db::TApolloTable* t = comoApollo(Dataset))
        reintentaBloqueado(nombreTabla(t), QString(), [t] { t->Recall(); });
}

bool Tabla_EsBorrado(db::TDataSet* Dataset)
{
    db::TApolloTable* t = comoApollo(Dataset);
    return t && t->Deleted();
}

// A null dataset is at neither end, so a loop that waits for Tabla_Eof must check for null itself.
bool Tabla_Bof(db::TDataSet* Dataset) { return Dataset && Dataset->Bof(); }
bool Tabla_Eof(db::TDataSet* Dataset) { return Dataset && Dataset->Eof(); }

bool Tabla_EnRegistroValido(db::TDataSet* Dataset)
{
    if (!Dataset || !Dataset->Active())
        return false;
    // At both ends at once means the dataset has no records to stand on.
    if (Dataset->Bof() && Dataset->Eof())
        return false;
    db::TApolloTable* t = comoApollo(Dataset);
    if (!t)
        return true;
    // An engine table can stand outside its records; the number must lie between 1 and the record
    // count.
    if (t->RecNo() < 1 || t->RecNo() > t->RecCount())
        return false;
    const QString low = t->GetScope(0);
    const QString high = t->GetScope(1);
    if (low.isEmpty() && high.isEmpty())
        return true;
    const QString key = t->KeyData();
    // With a lower bound alone, the key must begin with it: for "A1", key "A1007" is inside and
    // "A2001" is not.
    if (high.isEmpty())
        return key.startsWith(low);
    // The key is cut to each bound's length before comparing, so keys that extend the upper bound
    // are inside. For "A1" to "A3", key "A3999" is cut to "A3" and accepted, while "A4000" is not.
    return key.left(low.size()) >= low && key.left(high.size()) <= high;
}

void Tabla_AbortSiNoEnRegistroValido(db::TDataSet* Dataset)
{
    General::AbortIf(!Tabla_EnRegistroValido(Dataset));
}

void Tabla_EditReintentando(db::TDataSet* Tabla, const QString& Nombre, const QString& Detalle)
{
    // A record already in edit needs no second lock, so the call can be repeated.
    if (!Tabla || Tabla->State() == db::dsEdit)
        return;
    try {
        reintentaBloqueado(Nombre, Detalle, [Tabla] { Tabla->Edit(); });
    } catch (const db::ERecordChanged&) {
        // A record another workstation deleted is named as Tabla_Relee names
        // it, not by the data module's name of the table.
        db::TApolloTable* t = comoApollo(Tabla);
        // The -1 stands for no engine table or a closed one. It ends the next test before t is
        // used, and the original exception goes on unchanged.
        const int r = t && t->Active() ? t->RecNo() : -1;
        if (r < 1 || r > t->RecCount())
            throw;
        const QByteArray bytes = t->Engine().recordBytes(quint32(r));
        // The first byte of a record is its deletion mark, and '*' is the xBase sign for deleted;
        // 'D' is accepted as well. With any other mark the record was changed, not deleted, and
        // the original message stands.
        if (bytes.isEmpty() || (bytes[0] != '*' && bytes[0] != 'D'))
            throw;
        throw db::ERecordChanged(QStringLiteral("Otro puesto ha borrado el registro de ") +
                                 nombreRegistro(Nombre, Detalle));
    }
}

void Tabla_Reintentando(const QString& Nombre, const QString& Detalle, const std::function<void()>& Accion)
{
    // Accion may run several times, so it must be fit to start over after a refused lock.
    reintentaBloqueado(Nombre, Detalle, Accion);
}

void Tabla_BorraReintentando(db::TDataSet* Tabla, const QString& Nombre, const QString& Detalle)
{
    if (!Tabla)
        return;
    // Only an engine table's record can be held by another workstation.
    if (!comoApollo(Tabla))
        Tabla->Delete();
    else
        reintentaBloqueado(Nombre, Detalle, [Tabla] { Tabla->Delete(); });
}

void Tabla_Relee(db::TDataSet* Tabla, const QString& Nombre, const QString& Detalle)
{
    db::TApolloTable* t = comoApollo(Tabla);
    // Re-reading is limited to an open engine table that is browsing on a valid record. In edit
    // state nothing is done, so changes being typed are not touched.
    if (!t || !t->Active() || t->State() != db::dsBrowse || !Tabla_EnRegistroValido(t))
        return;
    // Kept because Refresh may land on another record, and the number is the sole way to notice it
    // here.
    const int registro = t->RecNo();
    t->Refresh();
    if (t->RecNo() == registro && !t->Deleted())
        return;
    // Still on the deleted record: move to the next, or to the last when there is none after it,
    // before raising. Callers that catch the error find the table on a different record from the
    // one they asked for.
    if (t->RecNo() == registro) {
        t->Next();
        if (t->Eof())
            t->Last();
    }
    throw db::ERecordChanged(QStringLiteral("Otro puesto ha borrado el registro de ") +
                             nombreRegistro(Nombre, Detalle));
}

TRegistroTomado::TRegistroTomado(db::TDataSet* Tabla, const QString& Nombre, const QString& Detalle) : FTabla(Tabla)
{
    // What a workstation that died left unfinished is not changed further.
    if (db::TApolloTable* t = comoApollo(Tabla); t && t->Active())
        t->RecoverFolder();
    // If this raises, the object was never built and its destructor does not run. A dataset that
    // was already in edit is accepted as it is, and that edit then falls under the destructor's
    // Cancel too.
    Tabla_EditReintentando(Tabla, Nombre, Detalle);
}

TRegistroTomado::~TRegistroTomado()
{
    try {
        // Cancels whatever has not been posted by the end of the scope; after a Post the state is
        // no longer edit or insert, and nothing is undone. The dataset must outlive this object.
        if (FTabla && FTabla->Active() && (FTabla->State() == db::dsEdit || FTabla->State() == db::dsInsert))
            FTabla->Cancel();
    } catch (...) {
    }
}

// --- Index, range and key --------------------------------------------------------------

QString Tabla_GetIndexName(db::TDataSet* Dataset)
{
    if (db::TApolloTable* t = comoApollo(Dataset))
        return t->IndexName();
    if (db::TClientDataSet* c = comoCliente(Dataset))
        return c->IndexName();
    return {};
}

void Tabla_SetIndexName(db::TDataSet* Dataset, const QString& Name)
{
    if (db::TApolloTable* t = comoApollo(Dataset)) {
        // The same index, whatever its case, returns at once and keeps the current scope.
        if (t->IndexName().compare(Name, Qt::CaseInsensitive) == 0)
            return;
        // The scope holds key values of the old index, which mean nothing in the new one, so it is
        // removed before the change.
        if (t->Active() && (!t->GetScope(0).isEmpty() || !t->GetScope(1).isEmpty()))
            t->SetScope(QString(), QString());
        t->SetIndexName(Name);
    } else if (db::TClientDataSet* c = comoCliente(Dataset)) {
        if (c->IndexName() != Name)
            c->SetIndexName(Name);
    }
}

QString Tabla_GetIndexFieldNames(db::TDataSet* Dataset)
{
    if (db::TClientDataSet* c = comoCliente(Dataset))
        return c->IndexFieldNames();
    return {};
}

void Tabla_SetIndexFieldNames(db::TDataSet* Dataset, const QString& Names)
{
    if (db::TClientDataSet* c = comoCliente(Dataset))
        if (c->IndexFieldNames() != Names)
            c->SetIndexFieldNames(Names);
}

QStringList Tabla_GetRango(db::TDataSet* Dataset)
{
    if (db::TApolloTable* t = comoApollo(Dataset)) {
        // The whole scope comes back as one text, the lower bound. Tabla_SetRango sets both bounds
        // alike, so handing this list back to it restores a range it made.
        const QString low = t->GetScope(0);
        return low.isEmpty() ? QStringList() : QStringList{low};
    }
    db::TClientDataSet* c = comoCliente(Dataset);
    if (!c || !c->Active() || c->State() != db::dsBrowse || c->IndexFields().isEmpty() || !c->HasRange())
        return {};
    QStringList out;
    // The start values are enough, because Tabla_SetRango gives the range the same start and end.
    for (const QVariant& v : c->RangeStart())
        out << v.toString();
    return out;
}

void Tabla_SetRango(db::TDataSet* Dataset, const QStringList& Values)
{
    if (db::TApolloTable* t = comoApollo(Dataset)) {
        // The parts are joined without a separator, so each must already have its full key width:
        // {"12", "3"} and {"1", "23"} both give "123". An empty list gives empty bounds, which
        // removes the scope.
        const QString v = Values.join(QString());
        t->SetScope(v, v);
    } else if (db::TClientDataSet* c = comoCliente(Dataset)) {
        if (Values.isEmpty()) {
            c->CancelRange();
            return;
        }
        QVariantList vs;
        for (const QString& s : Values)
            vs << s;
        c->SetRange(vs, vs);
    }
}

QStringList Tabla_GetClave(db::TDataSet* Dataset)
{
    if (db::TApolloTable* t = comoApollo(Dataset)) {
        // An engine key is one text even when the index covers several fields, so the list has at
        // most one element. A client dataset gives one element for each index field found.
        const QString key = t->Active() ? t->KeyData() : QString();
        return key.isEmpty() ? QStringList() : QStringList{key};
    }
    QStringList out;
    if (db::TClientDataSet* c = comoCliente(Dataset))
        if (c->Active() && !c->Eof())
            for (const QString& n : c->IndexFields())
                if (db::TField* f = c->FindField(n))
                    out << f->AsString();
    return out;
}

bool Tabla_ClaveIgual(db::TDataSet* Dataset, const QStringList& Values, bool Prefijo)
{
    const QStringList clave = Tabla_GetClave(Dataset);
    if (comoApollo(Dataset)) {
        const QString dado = Values.join(QString());
        QString actual = clave.join(QString());
        // With key "A1007" and values {"A1", "0"}, the key is cut to "A10" and matches; without
        // Prefijo the whole key would have to be equal.
        if (Prefijo)
            actual = actual.left(dado.size());
        return actual == dado;
    }
    // Too few key fields cannot match. Extra ones are ignored, even without Prefijo: values {"A",
    // "1"} match the key {"A", "1", "7"}.
    if (!comoCliente(Dataset) || clave.size() < Values.size())
        return false;
    for (int i = 0; i < Values.size(); ++i) {
        QString actual = clave[i];
        // Only the last value may be a beginning; those before it must be whole. {"PE", "GA"}
        // matches {"PE", "GARCIA"} but not {"PEREZ", "GA"}.
        if (Prefijo && i == Values.size() - 1)
            actual = actual.left(Values[i].size());
        if (actual != Values[i])
            return false;
    }
    return true;
}

namespace {

// A text's letters without their accents or case: "Pérez" and "PEREZ" alike.
// Texts that begin alike so sort together in the Spanish collation.
QString letras(const QString& Texto)
{
    QString r;
    // Form D splits an accented letter into its base and a separate mark, and the loop drops the
    // mark: "Peña" becomes "PENA".
    const QString d = Texto.normalized(QString::NormalizationForm_D);
    r.reserve(d.size());
    for (const QChar c : d)
        if (c.category() != QChar::Mark_NonSpacing)
            r += c.toUpper();
    return r;
}

} // namespace

bool Tabla_BuscaCercano(db::TDataSet* Dataset, const QString& IndexName, const QStringList& Values)
{
    if (db::TApolloTable* t = comoApollo(Dataset)) {
        GeneralApollo::Apollo_BuscaAproximado(t, IndexName, Values.join(QString()));
    } else if (db::TClientDataSet* c = comoCliente(Dataset)) {
        // An empty name keeps the client dataset's current index.
        if (!IndexName.isEmpty())
            c->SetIndexName(IndexName);
        QVariantList vs;
        for (const QString& s : Values)
            vs << s;
        c->FindNearest(vs);
        // Texts are in the Spanish collation: "Peña" comes between "Pé" and
        // "Pérez".  The first record that begins with the values is among
        // those that follow whose letters begin alike.
        if (!Values.isEmpty() && !c->Eof() && !Tabla_ClaveIgual(Dataset, Values, true)) {
            // Remembers the nearest record, since the scan below moves on and may find nothing.
            const db::TBookmark cerca = c->GetBookmark();
            const QString ultimas = letras(Values.last());
            const QStringList previos = Values.mid(0, Values.size() - 1);
            bool hallado = false;
            // Searching "Pé" from "Peña": its letters begin with "PE" but its text does not begin
            // with "Pé", so the scan goes on to "Pérez", which matches.
            for (c->Next(); !c->Eof(); c->Next()) {
                const QStringList clave = Tabla_GetClave(Dataset);
                // The scan stops when an earlier value differs or the letters no longer begin
                // alike, as "PICO" does for "PE", so it does not run through the rest of the
                // dataset.
                if (clave.size() < Values.size() || clave.mid(0, previos.size()) != previos ||
                    !letras(clave[Values.size() - 1]).startsWith(ultimas))
                    break;
                if (Tabla_ClaveIgual(Dataset, Values, true)) {
                    hallado = true;
                    break;
                }
            }
            if (!hallado)
                c->GotoBookmark(cerca);
            return hallado;
        }
    } else {
        return false;
    }
    // The search leaves the dataset at a nearby record in any case; the result says whether its
    // key begins with the values.
    return Tabla_ClaveIgual(Dataset, Values, true);
}

} // namespace GeneralTable
