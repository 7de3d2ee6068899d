/*
 * Wraps the xbase table engine with counted opening, file maintenance and key-based work on
 * records. A TApolloTable2 can carry a read-only twin on the same table: Abre opens both on the
 * first call, and the last Cierra closes both. The seek functions borrow the environment's
 * settings for one search and put them back, but they leave the index order and the cursor where
 * the search ended, so callers that need the old place save and restore it themselves. The bulk
 * delete and modify functions are built on those seeks and walk the records whose key begins with
 * the one given.
 */
#include "foundation/tablas/GeneralApollo.h"

#include "platform/db/ControlsOff.h"
#include "foundation/general/General_Abort.h"
#include "foundation/general/General_Paths.h"
#include "foundation/tablas/GeneralTable.h"
#include "foundation/tablas/GeneralTable_Fields.h"
#include "foundation/tablas/GeneralTable_Undo.h"
#include "foundation/general/UiHooks.h"
#include "platform/base/Cp1252.h"
#include "platform/base/Exceptions.h"
#include "platform/base/Guard.h"
#include "platform/base/ProgramLog.h"
#include "platform/base/SystemReason.h"
#include "platform/db/DataSource.h"
#include "platform/db/Field.h"
#include "platform/xbase/Collation.h"
#include "platform/xbase/FileHandle.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QCursor>
#include <QScopeGuard>
#include <QGuiApplication>
#include <algorithm>
#include <cstring>

namespace GeneralApollo {

// Falls back to the global environment when the table is null or has none of its own, so a setting
// changed through the result can reach other tables that share it.
db::TApolloEnv& envOf(db::TApolloTable* tabla)
{
    return tabla && tabla->Env() ? *tabla->Env() : Apollo_Env();
}

namespace {

// Soft seek, exact match and the end-of-file action of a table's environment,
// set for one seek and put back afterwards.
class SeekSettings {
public:
    // Exact is switched off so that a partial key finds the records that begin with it, and eaEOF
    // makes a failed hard seek end at end of file, which the callers test for. The table must not
    // be null, because its end-of-file action is read here.
    SeekSettings(db::TApolloTable* tabla, bool softSeek)
        : FEnv(envOf(tabla)), FTabla(tabla), FSoftSeek(FEnv.SoftSeek()), FExact(FEnv.Exact()),
          FEOFAction(tabla->EOFAction())
    {
        FEnv.SetSoftSeek(softSeek);
        FEnv.SetExact(false);
        tabla->SetEOFAction(db::eaEOF);
    }
    // Runs on exceptions as well, so a failing seek does not leave its settings behind in an
    // environment that other tables may use.
    ~SeekSettings()
    {
        FEnv.SetSoftSeek(FSoftSeek);
        FEnv.SetExact(FExact);
        FTabla->SetEOFAction(FEOFAction);
    }

private:
    // FEnv must stay declared ahead of the saved flags: members are initialized in declaration
    // order, and FSoftSeek and FExact are read through it.
    db::TApolloEnv& FEnv;
    db::TApolloTable* FTabla;
    bool FSoftSeek, FExact;
    db::TApolloEOFAction FEOFAction;
};

// A blank name keeps the current order. A name that differs only in case counts as the current
// index, so it is not selected again.
void seleccionaIndice(db::TApolloTable* tabla, const QString& indice)
{
    const QString nombre = indice.trimmed();
    if (!nombre.isEmpty() && nombre.compare(tabla->IndexName(), Qt::CaseInsensitive) != 0)
        tabla->SetIndexName(nombre);
}

// The table's OEMTranslate picks the byte sequence, which keeps comparisons made here in line with
// the one chosen in Apollo_ClaveSiguiente.
const unsigned char* secuencia(db::TApolloTable* tabla)
{
    return xbase::Collation::sequence(tabla && tabla->OEMTranslate() ? xbase::Collation::Sequence::Second
                                                                     : xbase::Collation::Sequence::First);
}

// Rank of every byte in a sequence.
int rango(const unsigned char* seq, unsigned char byte)
{
    for (int i = 0; i < 256; ++i)
        if (seq[i] == byte)
            return i;
    // The byte is not in the sequence; Apollo_ClaveSiguiente then passes over it as one that
    // cannot be raised.
    return -1;
}

bool enEdicion(const db::TDataSet* tabla)
{
    return tabla->State() == db::dsEdit || tabla->State() == db::dsInsert;
}

// Stands in for a null field or a key that was not found, so that Apollo_Lookup still hands back a
// value of the field's kind: empty text, 0, false or 0.0. Types outside the list give an invalid
// QVariant.
QVariant valorVacio(const db::TField* field)
{
    switch (field->DataType()) {
    case db::ftString:
    case db::ftWideString:
    case db::ftMemo:
        return QString();
    case db::ftWord:
    case db::ftSmallint:
    case db::ftInteger:
    case db::ftLargeint:
        return qint64(0);
    case db::ftBoolean:
        return false;
    case db::ftFloat:
        return 0.0;
    case db::ftDate:
    case db::ftTime:
    case db::ftDateTime:
        return 0.0;
    default:
        return QVariant();
    }
}

// Null is tested first and becomes the neutral value. The integer types all widen to 64 bits,
// matching the qint64 zero of valorVacio.
QVariant valorDe(const db::TField* field)
{
    if (field->IsNull())
        return valorVacio(field);
    switch (field->DataType()) {
    case db::ftString:
    case db::ftWideString:
    case db::ftMemo:
        return field->AsString();
    case db::ftWord:
    case db::ftSmallint:
    case db::ftInteger:
    case db::ftLargeint:
        return field->AsLargeInt();
    case db::ftBoolean:
        return field->AsBoolean();
    case db::ftFloat:
        return field->AsFloat();
    case db::ftDate:
    case db::ftTime:
    case db::ftDateTime:
        return field->AsDateTime();
    default:
        return field->AsVariant();
    }
}

} // namespace

// --- Helpers -----------------------------------------------------------------

void ProcessMessages()
{
    // Without an application object there is no event queue to run. With one, event handlers run
    // inside this call, so callers must expect state to change under them.
    if (QCoreApplication::instance())
        QCoreApplication::processEvents();
}

TCursorEspera::TCursorEspera()
{
    // The cast fails in a console program, where there is no cursor to set. FActivo records the
    // push, because Qt stacks override cursors and the destructor must pop one only if one was
    // pushed.
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
        FActivo = true;
    }
}

TCursorEspera::~TCursorEspera()
{
    if (FActivo)
        QGuiApplication::restoreOverrideCursor();
}

void MostrarError(const QString& message)
{
    talvex::Guard::report(message);
}

// --- Table object ----------------------------------------------------------------

TApolloTable2::TApolloTable2(const QString& name) : db::TApolloTable(name) {}

// An exception leaving a destructor would end the program, so a failed close is swallowed here.
// The twin is closed but not deleted; its pointer is merely dropped.
TApolloTable2::~TApolloTable2()
{
    try {
        CierraSiempre();
    } catch (...) {
    }
    FTablaAux = nullptr;
}

// Works in two phases. The connection settings are copied only while the twin is closed, and
// OEMTranslate only once it is open. The twin is never exclusive, since it opens the same table as
// the main one, and it is read-only in both phases.
void TApolloTable2::CopiaAjustesAlAux()
{
    if (!FTablaAux)
        return;
    if (!FTablaAux->Active()) {
        FTablaAux->SetDatabaseName(DatabaseName());
        FTablaAux->SetDatabase(Database());
        FTablaAux->SetTableName(TableName());
        FTablaAux->SetTableType(TableType());
        FTablaAux->SetPassword(Password());
        FTablaAux->SetEnv(Env());
        FTablaAux->SetExclusive(false);
    }
    FTablaAux->SetSequenced(false);
    FTablaAux->SetReadOnly(true);
    if (FTablaAux->Active())
        FTablaAux->SetOEMTranslate(OEMTranslate());
}

// Passing null detaches the twin; the settings copy then returns at once.
void TApolloTable2::SetTablaAux(db::TApolloTable* twin)
{
    FTablaAux = twin;
    CopiaAjustesAlAux();
}

db::TDataSource* TApolloTable2::DataSourceHijo() const
{
    return DataSources().empty() ? nullptr : DataSources().front();
}

db::TDataSource* TApolloTable2::DataSourceHijoAux() const
{
    if (!FTablaAux || FTablaAux->DataSources().empty())
        return nullptr;
    return FTablaAux->DataSources().front();
}

// Each definition is split at semicolons into name, type and further parts. With "FOTO;B" the
// field FOTO is set to ftBlob, provided that the table has it and the engine already sees it as a
// blob. Other types and short definitions are skipped.
void TApolloTable2::PonBlobsDeclarados(db::TApolloTable* tabla) const
{
    for (const QString& s : FDefsCampos) {
        const QStringList parts = s.split(QLatin1Char(';'));
        if (parts.size() < 2)
            continue;
        const QString tipo = parts[1].trimmed();
        if (tipo == QLatin1String("B") || tipo == QLatin1String("P"))
            if (db::TField* f = tabla->FindField(parts[0].trimmed()); f && f->IsBlob())
                f->SetBlobType(db::ftBlob);
    }
}

// Opening is counted: only the call that finds the count at zero touches the files, and later ones
// just add to it. The count rises at the very end, so a failed opening leaves it at zero and the
// next call tries again in full.
void TApolloTable2::Abre()
{
    if (FOpens == 0) {
        // A zero count does not prove the table closed, since Open can be called on it directly,
        // so both are closed before the settings below are applied.
        Close();
        if (FTablaAux)
            FTablaAux->Close();
        db::TApolloEnv& env = envOf(this);
        env.SetSoftSeek(false);
        env.SetExact(false);
        SetSequenced(false);
        Apollo_Abre(this);
        SetOEMTranslate(false);
        PonBlobsDeclarados(this);
        if (FUsar2 && FTablaAux) {
            // The table's name, folder or password may have changed since SetTablaAux, so they are
            // copied again now that the twin is closed.
            CopiaAjustesAlAux();
            try {
                Apollo_Abre(FTablaAux);
            } catch (...) {
                // Both tables open or neither does: if the twin fails, the main table is closed
                // before the error goes on.
                Close();
                throw;
            }
            FTablaAux->SetOEMTranslate(false);
            // The twin takes its blob types from the main table, so this must come after
            // PonBlobsDeclarados has set them there.
            for (int i = 0; i < FTablaAux->FieldCount(); ++i) {
                db::TField* aux = FTablaAux->Fields(i);
                const db::TField* main = FindField(aux->FieldName());
                if (main && GeneralTable::TablaCampo_EsBlob(main) && aux->IsBlob())
                    aux->SetBlobType(main->DataType());
            }
        }
        if (FOnAbierta)
            FOnAbierta(this);
    }
    ++FOpens;
}

// Turns every exception into false, including the silent abort raised when the user gives up
// retrying.
bool TApolloTable2::AbreFn()
{
    try {
        Abre();
        return true;
    } catch (...) {
        return false;
    }
}

namespace {

// Closes the table and its twin; a failed close (the engine could not write
// what it held) is logged and raised with the table layer's message once
// both are closed.
void cierraConAviso(db::TApolloTable* tabla, db::TApolloTable* aux)
{
    QString fallo;
    // The read-only twin first: the table that wrote closes last, alone, and
    // takes its record journal away.
    for (db::TApolloTable* t : {aux, tabla}) {
        if (!t)
            continue;
        try {
            t->Close();
        } catch (const talvex::EMessageAbort& e) {
            // Keeps the first failure only. The twin comes first in the loop, so its message wins
            // if both fail, and the loop still goes on to close the main table.
            if (fallo.isEmpty())
                fallo = QStringLiteral("No se ha podido cerrar la tabla \"%1\": %2")
                            .arg(Apollo_NombreFichero(t), e.message());
        }
    }
    if (!fallo.isEmpty()) {
        talvex::ProgramLog::write(fallo);
        throw talvex::EMessageAbort(fallo);
    }
}

} // namespace

// Pairs with Abre. After two calls of Abre the first Cierra only lowers the count from 2 to 1, and
// the second closes the files.
void TApolloTable2::Cierra()
{
    if (FOpens == 1) {
        // Set before closing, so that the count is zero even when the close throws.
        FOpens = 0;
        cierraConAviso(this, FTablaAux);
        return;
    }
    --FOpens;
}

// Ignores the count, so other users of this object lose their opening and must call Abre again.
// The maintenance methods below start with it because they work on the files themselves.
void TApolloTable2::CierraSiempre()
{
    FOpens = 0;
    cierraConAviso(this, FTablaAux);
}

// A value of -1 means no position and moves nothing. Otherwise the main table and the twin go to
// the same record number, each only if it is open.
void TApolloTable2::PosicionaTablas(int Reg)
{
    if (Reg == -1)
        return;
    if (Active())
        Go(Reg);
    if (FUsar2 && FTablaAux && FTablaAux->Active())
        FTablaAux->Go(Reg);
}

// Searches the declared tags, not the index file, ignoring case and outer blanks. An unknown tag
// gives an empty string.
QString TApolloTable2::GetDefTagExp(const QString& Tag) const
{
    const QString buscado = Tag.trimmed().toUpper();
    for (const QString& s : FDefsTags) {
        TDefTag def;
        Apollo_LeeDefTag(s, def);
        if (def.Tag.toUpper() == buscado)
            return def.Expresion;
    }
    return {};
}

void TApolloTable2::Crea()
{
    CierraSiempre();
    Apollo_CreaFicheroAbort(Apollo_NombreFichero(this), FDefsCampos, FDefsTags, Password());
}

QString TApolloTable2::DistintoFormato()
{
    CierraSiempre();
    return Apollo_CompruebaFormato(Apollo_NombreFichero(this), FDefsCampos);
}

QString TApolloTable2::DistintoIndices()
{
    CierraSiempre();
    return Apollo_CompruebaIndices(Apollo_NombreFichero(this), FDefsTags);
}

void TApolloTable2::Convierte(Progress* Ptje1, Progress* Ptje2, Progress* Lab1, Progress* Lab2)
{
    CierraSiempre();
    Apollo_Convierte(Apollo_NombreFichero(this), FDefsCampos, FDefsTags, Password(), Ptje1, Ptje2, Lab1, Lab2,
                     QString());
}

void TApolloTable2::Comprime(Progress* Ptje, Progress* Lab)
{
    CierraSiempre();
    Apollo_Comprime(this, Password(), Ptje, Lab);
}

void TApolloTable2::Indexa(Progress* Ptje1, Progress* Ptje2, Progress* Lab1, Progress* Lab2)
{
    CierraSiempre();
    Apollo_Indexa(this, FDefsTags, Ptje1, Ptje2, Lab1, Lab2);
}

// --- Engine ------------------------------------------------------------------------

db::TApolloEnv& Apollo_Env() { return db::TApolloEnv::Global(); }

void Apollo_CargaMotor()
{
    // The engine is linked in: nothing to load.  Its settings object is made
    // here so that it exists before the first table.
    Apollo_Env();
}

// --- Opening and names -------------------------------------------------------------

void Apollo_Abre(db::TApolloTable* Tabla)
{
    // The loop ends only through a successful Open or an exception. Silent aborts pass straight
    // through, and a file that cannot be written stops at once with ENoEscribible unless the table
    // is read-only. Other causes are put to the user, who may try again.
    General::RaiseParamErrorIf(!Tabla, QStringLiteral("Apollo_Abre"), QStringLiteral("Tabla=nil"));
    for (;;) {
        QString causa;
        try {
            Tabla->Open();
            Tabla->Cancel();
            return;
        } catch (const talvex::EAbort&) {
            throw;
        } catch (const xbase::EFileOpen& e) {
            if (e.unwritable() && !Tabla->ReadOnly())
                throw ENoEscribible(QStringLiteral("No se puede abrir para escribir el fichero ") +
                                        Apollo_NombreFichero(Tabla) + QStringLiteral(": ") + e.message(),
                                    Apollo_NombreFichero(Tabla), talvex::SystemReason(e.error()));
            causa = e.message();
        } catch (const talvex::EMessageAbort& e) {
            causa = e.message();
        } catch (const std::exception& e) {
            causa = QString::fromLocal8Bit(e.what());
        }
        const QString texto = QStringLiteral("NO PUEDO ABRIR EL FICHERO: \r\n") + Apollo_NombreFichero(Tabla) +
                              QStringLiteral("\r\nCausa posible del error: \r\n") + causa + QStringLiteral("\r\n");
        // Agreeing to retry goes round the loop again; refusing logs the text and aborts silently,
        // since the user has already seen the message.
        if (!talvex::UiHooks::Retry().RetryCancel(QStringLiteral("Abriendo fichero"), texto, 10)) {
            talvex::ProgramLog::write(QStringLiteral("Apertura cancelada: ") + texto);
            General::AbortSilent();
        }
    }
}

// A name with a slash or backslash is taken as a path; a bare one is joined to the data folder. So
// "CLIENTES" becomes CLIENTES.DBF in that folder, while "sub/datos.dat" stays as it is. A null
// table or blank name gives an empty string.
QString Apollo_NombreFichero(const db::TApolloTable* Tabla)
{
    if (!Tabla || Tabla->TableName().trimmed().isEmpty())
        return {};
    QString nombre = Tabla->TableName().trimmed();
    QString ruta;
    if (nombre.contains(QLatin1Char('/')) || nombre.contains(QLatin1Char('\\'))) {
        ruta = nombre;
    } else {
        // The database object's path comes before DatabaseName, and the current directory serves
        // only when the chosen one is blank.
        QString carpeta = Tabla->Database() ? Tabla->Database()->DataPath() : Tabla->DatabaseName();
        if (carpeta.trimmed().isEmpty())
            carpeta = QDir::currentPath();
        ruta = General::Folder_AddBackslash(carpeta.trimmed()) + nombre;
    }
    if (QFileInfo(ruta).suffix().isEmpty())
        ruta += QStringLiteral(".DBF");
    return ruta;
}

static QString cambiaExtension(const QString& ruta, const QString& ext)
{
    if (ruta.isEmpty())
        return {};
    const QFileInfo fi(ruta);
    const QString suffix = fi.suffix();
    // The engine names the memo and index files after the data file's case
    // ("KorvaData.dbf" has "KorvaData.smt").
    const bool minusculas = !suffix.isEmpty() && suffix == suffix.toLower();
    // Only an all-lower-case suffix gives a lower-case result: "Abc.Dbf" gets ".SMT", as "ABC.DBF"
    // does.
    return Apollo_SinExtension(ruta) + (minusculas ? ext.toLower() : ext);
}

QString Apollo_NombreFicheroSMT(const db::TApolloTable* Tabla)
{
    return cambiaExtension(Apollo_NombreFichero(Tabla), QStringLiteral(".SMT"));
}

QString Apollo_NombreFicheroNSX(const db::TApolloTable* Tabla)
{
    return cambiaExtension(Apollo_NombreFichero(Tabla), QStringLiteral(".NSX"));
}

int Apollo_BlobLength(db::TApolloTable* Tabla, const QString& FieldName)
{
    const qint64 n = Tabla->GetBlobLength(FieldName);
    // This one value is taken as an empty blob instead of a length of some 538 million bytes.
    return n == 0x20202020 ? 0 : int(n);
}

// --- Seeks and keys ------------------------------------------------------------------

static bool busca(db::TApolloTable* Tabla, const QString& Indice, const QString& Clave, bool soft)
{
    const SeekSettings settings(Tabla, soft);
    seleccionaIndice(Tabla, Indice);
    const bool found = Tabla->Seek(Clave);
    // A character that no table can hold is sought as "?": no stored key is
    // that key, whatever the seek landed on.
    if (found && !talvex::Cp1252::canEncode(Clave)) {
        // After a hard seek the cursor is moved past the last record, where a plain miss would
        // leave it. On an empty table Last already leaves it at end of file, so Next is not
        // needed. A soft seek keeps the place it landed on.
        if (!soft) {
            Tabla->Last();
            if (!Tabla->Eof())
                Tabla->Next();
        }
        return false;
    }
    return found;
}

bool Apollo_Busca(db::TApolloTable* Tabla, const QString& Indice, const QString& Clave)
{
    return busca(Tabla, Indice, Clave, false);
}

bool Apollo_BuscaAproximado(db::TApolloTable* Tabla, const QString& Indice, const QString& Clave)
{
    return busca(Tabla, Indice, Clave, true);
}

// Finds the smallest key beyond those that begin with Clave, in collation order. The last byte
// that can be raised goes up one rank: ranks 10, 20 become 10, 21, and ranks 10, 255 become 11, 1.
// If none can be raised, or the key is empty, it returns false and Siguiente equals Clave.
bool Apollo_ClaveSiguiente(const QByteArray& Clave, QByteArray& Siguiente, bool OEMTranslate)
{
    const unsigned char* seq =
        xbase::Collation::sequence(OEMTranslate ? xbase::Collation::Sequence::Second : xbase::Collation::Sequence::First);
    Siguiente = Clave;
    for (qsizetype i = Clave.size() - 1; i >= 0; --i) {
        const int r = rango(seq, static_cast<unsigned char>(Clave[i]));
        // Rank 255 has no successor, so the search moves one byte to the left. Rank 0 and bytes
        // missing from the sequence are passed over in the same way.
        if (r >= 1 && r <= 254) {
            Siguiente[i] = char(seq[r + 1]);
            for (qsizetype j = i + 1; j < Siguiente.size(); ++j)
                Siguiente[j] = char(seq[1]);
            return true;
        }
    }
    return false;
}

// Finds the last record of a key by soft-seeking the next possible key and stepping back. If B and
// C are neighbours in the sequence, "AB" seeks "AC" and the record before the landing place is the
// candidate. The final test tells whether it really begins with Clave.
bool Apollo_BuscaUltimo(db::TApolloTable* Tabla, const QString& Indice, const QString& Clave)
{
    const SeekSettings settings(Tabla, true);
    seleccionaIndice(Tabla, Indice);
    QByteArray siguiente;
    if (Apollo_ClaveSiguiente(talvex::Cp1252::encode(Clave), siguiente, Tabla->OEMTranslate()))
        Tabla->Seek(talvex::Cp1252::decode(siguiente));
    else
        Tabla->Last();
    // Steps back only when the cursor is past the key. A record that begins with Clave compares as
    // 0 and is kept, as happens when Last was used because no next key exists.
    if (Tabla->Eof() || Apollo_ClaveCompara(Tabla, Clave) > 0) {
        if (Tabla->Eof())
            Tabla->Last();
        else
            Tabla->Prior();
    }
    return Apollo_ClaveEs(Tabla, Clave);
}

bool Apollo_Existe(db::TApolloTable* Tabla, const QString& Indice, const QString& Clave)
{
    General::RaiseParamErrorIf(!Tabla, QStringLiteral("Apollo_Existe"), QStringLiteral("Tabla=nil"));
    const int orden = Tabla->IndexOrd();
    const int reg = Tabla->RecNo();
    const bool found = Apollo_Busca(Tabla, Indice, Clave);
    // The order goes back before the record, so the table ends on its old record under its old
    // index.
    Apollo_IndicePon(Tabla, orden);
    Tabla->Go(reg);
    return found;
}

// Asks whether a record other than the one being edited has this key. The search runs on the
// auxiliary table, so the main one keeps its cursor and pending edit. Outside edit or insert the
// answer is false without a search.
bool Apollo_Repetido(db::TApolloTable* TablaMain, db::TApolloTable* TablaAuxiliar, const QString& Indice,
                     const QString& Clave)
{
    General::RaiseParamErrorIf(!TablaMain, QStringLiteral("Apollo_Repetido"), QStringLiteral("TablaMain=nil"));
    General::RaiseParamErrorIf(!TablaAuxiliar, QStringLiteral("Apollo_Repetido"),
                               QStringLiteral("TablaAuxiliar=nil"));
    if (!enEdicion(TablaMain))
        return false;
    if (!Apollo_Busca(TablaAuxiliar, Indice, Clave))
        return false;
    if (TablaAuxiliar->RecNo() != TablaMain->RecNo())
        return true;
    // The first match is the edited record itself. Equal keys are neighbours in the index, so
    // looking at the next record settles it: if record 7 is being edited and the next entry has
    // the same key, it is repeated.
    TablaAuxiliar->Next();
    return !TablaAuxiliar->Eof() && Apollo_ClaveEs(TablaAuxiliar, Clave);
}

// A prefix test that respects case: a stored key "ABC" matches "AB", and an empty Clave matches
// everything. It does not look at end of file, so loops test Eof first.
bool Apollo_ClaveEs(db::TApolloTable* Tabla, const QString& Clave)
{
    General::RaiseParamErrorIf(!Tabla, QStringLiteral("Apollo_ClaveEs"), QStringLiteral("Tabla=nil"));
    return Tabla->KeyData().startsWith(Clave, Qt::CaseSensitive);
}

bool Apollo_ClaveEofODistinta(db::TApolloTable* Tabla, const QString& Clave)
{
    General::RaiseParamErrorIf(!Tabla, QStringLiteral("Apollo_ClaveEofODistinta"), QStringLiteral("Tabla=nil"));
    return Tabla->Eof() || !Apollo_ClaveEs(Tabla, Clave);
}

// The stopping test for walking a range upwards: records equal to Clave or beginning with it are
// still inside.
bool Apollo_ClaveEofOMayor(db::TApolloTable* Tabla, const QString& Clave)
{
    General::RaiseParamErrorIf(!Tabla, QStringLiteral("Apollo_ClaveEofOMayor"), QStringLiteral("Tabla=nil"));
    return Tabla->Eof() || Apollo_ClaveCompara(Tabla, Clave) > 0;
}

// Orders by rank in the table's collation sequence, not by byte value, so the result agrees with
// the index order. The sign is that of the stored key against Clave.
int Apollo_ClaveCompara(db::TApolloTable* Tabla, const QString& Clave)
{
    General::RaiseParamErrorIf(!Tabla, QStringLiteral("Apollo_ClaveCompara"), QStringLiteral("Tabla=nil"));
    const QByteArray clave = talvex::Cp1252::encode(Clave);
    // Cutting the stored key to the length of Clave makes a longer key with that beginning equal:
    // "ABC" against "AB" gives 0, while "A" against "AB" gives -1.
    const QByteArray key = talvex::Cp1252::encode(Tabla->KeyData()).left(clave.size());
    const unsigned char* seq = secuencia(Tabla);
    const qsizetype n = std::min(key.size(), clave.size());
    for (qsizetype i = 0; i < n; ++i) {
        if (key[i] == clave[i])
            continue;
        return rango(seq, static_cast<unsigned char>(key[i])) < rango(seq, static_cast<unsigned char>(clave[i]))
                   ? -1
                   : 1;
    }
    if (key.size() < clave.size())
        return -1;
    return key.size() > clave.size() ? 1 : 0;
}

// Returns the former order, so that a caller can restore it with a second call.
int Apollo_IndicePon(db::TApolloTable* Tabla, int Indice)
{
    General::RaiseParamErrorIf(!Tabla, QStringLiteral("Apollo_IndicePon"), QStringLiteral("Tabla=nil"));
    const int anterior = Tabla->IndexOrd();
    if (anterior != Indice)
        Tabla->SetOrder(Indice);
    return anterior;
}

int Apollo_IndiceQueI(db::TApolloTable* Tabla)
{
    General::RaiseParamErrorIf(!Tabla, QStringLiteral("Apollo_IndiceQueI"), QStringLiteral("Tabla=nil"));
    return Tabla->IndexOrd();
}

// All fields are resolved before the table moves, so an unknown name returns an invalid QVariant
// with the cursor untouched. One field gives its bare value; several, as in "A;B", give a list in
// that order. A missing key gives the neutral values.
QVariant Apollo_Lookup(db::TApolloTable* Tabla, const QString& Indice, const QString& Clave, const QString& Campos,
                       bool Restaura)
{
    QVector<db::TField*> fields;
    for (const QString& name : Campos.split(QLatin1Char(';'))) {
        db::TField* f = Tabla->FindField(name.trimmed());
        if (!f)
            return QVariant();
        fields.push_back(f);
    }
    QVariantList values;
    for (db::TField* f : fields)
        values.push_back(valorVacio(f));
    const int reg = Tabla->RecNo();
    const int orden = Tabla->IndexOrd();
    if (Apollo_Busca(Tabla, Indice, Clave))
        for (int i = 0; i < fields.size(); ++i)
            values[i] = valorDe(fields[i]);
    // Without Restaura the table stays on the chosen index and at the place where the search
    // ended, so the caller can go on from the found record.
    if (Restaura) {
        Apollo_IndicePon(Tabla, orden);
        Tabla->Go(reg);
    }
    return values.size() == 1 ? values.front() : QVariant(values);
}

void Apollo_BorraClave(db::TApolloTable* Tabla, const QString& Indice, const QString& Clave, const QString& Nombre,
                       const QString& Detalle)
{
    const TCursorEspera cursor;
    const QString low = Tabla->GetScope(0);
    const QString high = Tabla->GetScope(1);
    const db::TControlsOff apagados(Tabla);
    // Declared after apagados, so it is destroyed first: the old scope returns while the controls
    // are still off, even after an exception.
    const auto ambito = qScopeGuard([&] { Tabla->SetScope(low, high); });
    {
        // An active scope would hide matching records outside its limits, so it is lifted for the
        // whole deletion.
        Tabla->SetScope(QString(), QString());
        GeneralTable::TUndoScope todos;
        Apollo_Busca(Tabla, Indice, Clave);
        while (!Tabla->Eof() && Apollo_ClaveEs(Tabla, Clave)) {
            const int reg = Tabla->RecNo();
            GeneralTable::Tabla_BorraReintentando(Tabla, Nombre.isEmpty() ? Tabla->TableName() : Nombre,
                                                  Detalle.isEmpty() ? Clave.trimmed() : Detalle);
            // With deleted records shown the cursor stays on the deleted one.
            if (!Tabla->Eof() && Tabla->RecNo() == reg)
                Tabla->Next();
        }
        // Reached only when every matching record has been deleted; an exception leaves the block
        // without committing the undo group.
        todos.Commit();
    }
}

void Apollo_ModificaClave(db::TApolloTable* Tabla, const QString& Indice, const QString& Clave,
                          const QString& Campos, const QVariantList& Valores, bool Exacta, const QString& Nombre)
{
    const auto toma = [&] {
        GeneralTable::Tabla_EditReintentando(Tabla, Nombre.isEmpty() ? Tabla->TableName() : Nombre, Clave.trimmed());
    };
    QVector<db::TField*> fields;
    for (const QString& name : Campos.split(QLatin1Char(';')))
        if (db::TField* f = Tabla->FindField(name.trimmed()); f && !name.trimmed().isEmpty())
            fields.push_back(f);
    const TCursorEspera cursor;
    const db::TControlsOff apagados(Tabla);
    // Writes the values; false when none of them changes the record.
    auto asigna = [&]() {
        bool changed = false;
        for (int i = 0; i < fields.size() && i < Valores.size(); ++i) {
            const QVariant before = fields[i]->AsVariant();
            fields[i]->SetAsVariant(Valores[i]);
            // The value is read back from the field, so the comparison sees what the field really
            // holds after conversion and not what was passed in.
            changed = changed || fields[i]->AsVariant() != before;
        }
        return changed;
    };
    try {
        if (Exacta) {
            // Searches afresh after each Post, for values that take the record out of the key.
            // Three records of key "7" changed to "9" need three rounds, and the fourth search
            // fails and ends the loop.
            while (Apollo_Busca(Tabla, Indice, Clave)) {
                toma();
                // An unchanged record would keep its key and be found again for ever, so the loop
                // stops here and drops the edit.
                if (!asigna()) {
                    Tabla->Cancel();
                    break;
                }
                Tabla->Post();
            }
        } else {
            // Here the walk goes on with Next from each posted record, so it suits values that
            // leave the index key as it was; a record that moved in the index would carry the
            // cursor with it.
            Apollo_Busca(Tabla, Indice, Clave);
            while (!Tabla->Eof() && Apollo_ClaveEs(Tabla, Clave)) {
                toma();
                asigna();
                Tabla->Post();
                Tabla->Next();
            }
        }
    } catch (...) {
        // Drops the half-made edit before the error goes on, while records already posted keep
        // their new values.
        Tabla->Cancel();
        throw;
    }
    Tabla->Cancel();
}

} // namespace GeneralApollo
