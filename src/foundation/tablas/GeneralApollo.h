#pragma once
// The program's layer over the table engine: the table object TApolloTable2
// (a table with its read-only twin, its declared layout and a nested open
// count) and the Apollo_ routines used on any engine table (seeks, key tests,
// look-ups, deleting and changing every record of a key, opening with the
// retry box, file names) and the whole-file operations (create, check,
// convert, pack, reindex).
//
// Layouts are declared as schema strings: a field "NAME; T; W; D" (T one of
// C N D L M, B and P for binary blobs, stored as memos of width 10) and an
// index tag "TAG; EXPRESSION; CONDITION" (condition optional).
#include "platform/base/Exceptions.h"
#include "platform/base/Progress.h"
#include "platform/db/ApolloTable.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>

namespace xbase {
class SwapJournal;
}

namespace GeneralApollo {

// The long operations report to the one progress interface
// (platform/base/Progress.h): a bar (position) and a label (text) each are a
// talvex::Progress, and every such argument may be nullptr.
using talvex::Progress;

// --- Schema strings ---------------------------------------------------------

struct TDefCampo {
    QString Nombre;
    QString Tipo;      // one letter after normalisation
    int Ancho = 0;
    int Decimales = 0;
};

struct TDefTag {
    QString Tag;
    QString Expresion;
    QString Condicion;
};

// Reads and normalises a field definition (B and P become M; M width 10, D 8,
// L 1; C, D and M without decimals).  False when it is not valid.
bool Apollo_LeeDefCampo(const QString& definicion, TDefCampo& def);
// Normalises a type, width and decimals as read from a file or a definition.
void Apollo_NormalizaCampo(TDefCampo& def);
bool Apollo_DefCampoValida(const TDefCampo& def);
bool Apollo_LeeDefTag(const QString& definicion, TDefTag& def);

// --- The table object -------------------------------------------------------

class TApolloTable2 : public db::TApolloTable {
public:
    explicit TApolloTable2(const QString& name = QString());
    ~TApolloTable2() override;

    int Opens() const { return FOpens; }
    bool Usar2() const { return FUsar2; }
    void SetUsar2(bool value) { FUsar2 = value; }
    // The read-only twin on the same file; not owned, must outlive the table.
    db::TApolloTable* TablaAux() const { return FTablaAux; }
    void SetTablaAux(db::TApolloTable* twin);
    // First data source attached to the table, respectively the twin.
    db::TDataSource* DataSourceHijo() const;
    db::TDataSource* DataSourceHijoAux() const;

    void SetDefsCampos(const QStringList& defsCampos) { FDefsCampos = defsCampos; }
    void SetDefsTags(const QStringList& defsTags) { FDefsTags = defsTags; }
    const QStringList& DefsCampos() const { return FDefsCampos; }
    const QStringList& DefsTags() const { return FDefsTags; }

    // Nested open: the outermost Abre opens the table (and the twin), every
    // Abre counts one; a file that cannot be opened goes through the retry box
    // (Cancel: the silent abort).
    void Abre();
    bool AbreFn();
    // Nested close: the table and the twin close when the count is 1.  A
    // close whose last writes fail (the index cannot be written) still
    // closes; its message "No se ha podido cerrar la tabla ..." is logged
    // and raised.
    void Cierra();
    void CierraSiempre();

    // Whole-file operations: each starts with CierraSiempre and leaves the
    // table closed.
    void Crea();
    QString DistintoFormato();
    QString DistintoIndices();
    void Convierte(Progress* Ptje1, Progress* Ptje2, Progress* Lab1, Progress* Lab2);
    void Comprime(Progress* Ptje, Progress* Lab);
    void Indexa(Progress* Ptje1, Progress* Ptje2, Progress* Lab1, Progress* Lab2);

    // Moves the table (and the open twin) to record Reg; -1 does nothing.
    void PosicionaTablas(int Reg);
    QString GetDefTagExp(const QString& Tag) const;

    // Runs after the outermost Abre has opened the table and its twin (the
    // data module sets the fields' display settings there).
    using TOnAbierta = std::function<void(TApolloTable2*)>;
    const TOnAbierta& OnAbierta() const { return FOnAbierta; }
    void SetOnAbierta(TOnAbierta handler) { FOnAbierta = std::move(handler); }

private:
    void CopiaAjustesAlAux();
    void PonBlobsDeclarados(db::TApolloTable* tabla) const;

    db::TApolloTable* FTablaAux = nullptr;
    int FOpens = 0;
    bool FUsar2 = true;
    QStringList FDefsCampos;
    QStringList FDefsTags;
    TOnAbierta FOnAbierta;
};

// --- Engine -----------------------------------------------------------------

db::TApolloEnv& Apollo_Env();
// The environment a table uses: its own, else the program's.
db::TApolloEnv& envOf(db::TApolloTable* tabla);
void Apollo_CargaMotor();

// --- Opening and file names -------------------------------------------------

// A table that cannot be opened for writing because its file or folder
// refuses writing (permissions, a read-only file system).
class ENoEscribible : public talvex::EMessageAbort {
public:
    ENoEscribible(const QString& message, QString fichero, QString causa)
        : EMessageAbort(message), FFichero(std::move(fichero)), FCausa(std::move(causa))
    {
    }
    // The data file and the system's reason ("Permission denied").
    const QString& Fichero() const { return FFichero; }
    const QString& Causa() const { return FCausa; }

private:
    QString FFichero, FCausa;
};

// Opens the table (any pending edit cancelled); a failure asks through the
// retry box "Abriendo fichero" (automatic retry 10 s); Cancel is the silent
// abort.  A file that refuses writing raises ENoEscribible at once: trying
// again cannot help.
void Apollo_Abre(db::TApolloTable* Tabla);
QString Apollo_NombreFichero(const db::TApolloTable* Tabla);
QString Apollo_NombreFicheroSMT(const db::TApolloTable* Tabla);
QString Apollo_NombreFicheroNSX(const db::TApolloTable* Tabla);
// Blob length of a field; a never-set memo pointer counts 0.
int Apollo_BlobLength(db::TApolloTable* Tabla, const QString& FieldName);

// --- Seeks and keys ---------------------------------------------------------

// Exact seek on Indice (the current index when empty; a given one stays
// selected).  A key that begins with Clave counts as found.  Not found: end
// of file.
bool Apollo_Busca(db::TApolloTable* Tabla, const QString& Indice, const QString& Clave);
// As Apollo_Busca; not found: on the first greater key.
bool Apollo_BuscaAproximado(db::TApolloTable* Tabla, const QString& Indice, const QString& Clave);
// On the last record whose key starts with Clave; True when there is one.
bool Apollo_BuscaUltimo(db::TApolloTable* Tabla, const QString& Indice, const QString& Clave);
// Whether Clave is found; index order and record number are put back.
bool Apollo_Existe(db::TApolloTable* Tabla, const QString& Indice, const QString& Clave);
// Duplicate-key test of an edit form on TablaMain through its twin.
bool Apollo_Repetido(db::TApolloTable* TablaMain, db::TApolloTable* TablaAuxiliar, const QString& Indice,
                     const QString& Clave);
bool Apollo_ClaveEs(db::TApolloTable* Tabla, const QString& Clave);
bool Apollo_ClaveEofODistinta(db::TApolloTable* Tabla, const QString& Clave);
bool Apollo_ClaveEofOMayor(db::TApolloTable* Tabla, const QString& Clave);
// -1, 0, 1: the current key cut to the length of Clave against Clave in the
// engine's collating sequence.
int Apollo_ClaveCompara(db::TApolloTable* Tabla, const QString& Clave);
// The successor of Clave of the same length in the collating sequence; false
// when every character is the last of the sequence.
bool Apollo_ClaveSiguiente(const QByteArray& Clave, QByteArray& Siguiente, bool OEMTranslate = false);
int Apollo_IndicePon(db::TApolloTable* Tabla, int Indice);
int Apollo_IndiceQueI(db::TApolloTable* Tabla);
// Values of the fields named in Campos (";") of the record of key Clave: one
// value, or a list for several names; a null QVariant when a name is not a
// field.  Not found: the empty values of the fields' types.
QVariant Apollo_Lookup(db::TApolloTable* Tabla, const QString& Indice, const QString& Clave, const QString& Campos,
                       bool Restaura);
// Deletes every record whose key starts with Clave, all or nothing; the
// scope is put back. A record another workstation holds is waited for
// through the retry box, which names it as Nombre (the table's name when
// empty) and Detalle (Clave when empty); giving up deletes none.
void Apollo_BorraClave(db::TApolloTable* Tabla, const QString& Indice, const QString& Clave,
                       const QString& Nombre = QString(), const QString& Detalle = QString());
// Writes Valores into the fields named in Campos of every record of Clave.
// Exacta: seeks again after every post (the values must move the record out
// of Clave, as renaming a code does); stops when a record would not change.
// A record another workstation holds is waited for through the retry box,
// which names it as Nombre (the table's name when empty) and Clave.
void Apollo_ModificaClave(db::TApolloTable* Tabla, const QString& Indice, const QString& Clave,
                          const QString& Campos, const QVariantList& Valores, bool Exacta,
                          const QString& Nombre = QString());

// --- Whole files ------------------------------------------------------------

// Creates the .DBF (and .SMT, .NSX) of FileName from the definitions; no file
// is left behind when it fails.  Password: the table password of an
// encrypted table (empty: not encrypted).
bool Apollo_CreaFichero(const QString& FileName, const QStringList& DefsCampos, const QStringList& DefsTags,
                        bool ShowErrors, const QByteArray& Password = QByteArray());
void Apollo_CreaFicheroAbort(const QString& FileName, const QStringList& DefsCampos, const QStringList& DefsTags,
                             const QByteArray& Password = QByteArray());
QString Apollo_CompruebaFormato(const QString& FileName, const QStringList& DefsCampos);
QString Apollo_CompruebaIndices(const QString& FileName, const QStringList& DefsTags);
// Rebuilds the file in the new layout, keeping every record not marked
// deleted.  The new files are built under a temporary name (in Carpeta when
// given), recorded in the table's swap journal before they exist (a process
// killed meanwhile leaves them to the next open of the table to remove), and
// swapped in only when complete.
void Apollo_Convierte(const QString& FileName, const QStringList& DefsCampos, const QStringList& DefsTags,
                      const QByteArray& Password, Progress* Ptje1, Progress* Ptje2, Progress* Lab1,
                      Progress* Lab2, const QString& Carpeta);
// Removes the records marked deleted: the engine's pack, or a copy through
// "#TMP_" files for a table with blob or memo fields (recorded in the swap
// journal as the conversion's are).
void Apollo_Comprime(db::TApolloTable* Tabla, const QByteArray& Password, Progress* Ptje, Progress* Lab);
// Rebuilds the index file from DefsTags; leaves the table closed.  Raises a
// message naming the tags that could not be built.
void Apollo_Indexa(db::TApolloTable* Tabla, const QStringList& DefsTags, Progress* Ptje1,
                   Progress* Ptje2, Progress* Lab1, Progress* Lab2);

// Replaces the files of Destino (".DBF", ".SMT", ".NSX") with those of Nuevo:
// the new files are brought in under temporary names, the old ones renamed
// aside, the new ones renamed in, then the old ones deleted.  Any failure
// puts the old files back and raises a message; Nuevo's files are then left
// in place.  Diario: the journal that recorded Nuevo's files while they were
// built (a conversion's), taken over for the swap; nullptr: a new one.
void Apollo_SustituyeFicheros(const QString& Destino, const QString& Nuevo,
                              xbase::SwapJournal* Diario = nullptr);

// Definition strings rebuilt from an open table (empty strings for what
// cannot be declared).
QStringList Apollo_DefsCamposDeTabla(db::TApolloTable* Tabla);
QStringList Apollo_DefsTagsDeTabla(db::TApolloTable* Tabla);

// --- Helpers shared by the table layer ---------------------------------------

// Pending window messages processed (nothing without an application).
void ProcessMessages();

// The extensions of a table's files: data, memo, index.
const QStringList& Apollo_ExtensionesTabla();
// The path without its extension.
QString Apollo_SinExtension(const QString& ruta);
// The file of that path, found without regard to case; empty when none.
QString Apollo_FicheroExistente(const QString& ruta);

// Hourglass cursor while alive (only with a GUI application).
class TCursorEspera {
public:
    TCursorEspera();
    ~TCursorEspera();
    TCursorEspera(const TCursorEspera&) = delete;
    TCursorEspera& operator=(const TCursorEspera&) = delete;

private:
    bool FActivo = false;
};

// Shows an error to the user (the program's message reporter).
void MostrarError(const QString& message);

} // namespace GeneralApollo
