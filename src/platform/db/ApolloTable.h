#pragma once
// The xBase table dataset: a DBF/SMT/NSX trio opened through the table
// engine (xbase::Table with its structural index xbase::NsxIndex), in the
// shape the program's table layer is written against.
//
// Field types: C -> ftString (trailing blanks dropped on reading), N/F
// without decimals -> ftInteger (width <= 9) or ftLargeint, N/F with decimals
// -> ftFloat (Width/Decimals set: a number that does not fit is refused),
// D -> ftDate, L -> ftBoolean, M -> ftMemo, B/P -> ftBlob.  Blank N, D and L
// fields read as null.  Texts are Windows-1252: a character outside it is
// refused.
//
// The dataset keeps its own cursor over the engine (the engine's record is
// used only to edit, delete, recall and seek), so that reading other records
// (grids, bookmarks) never disturbs a record being edited.
#include "platform/db/DataSet.h"
#include "platform/base/Progress.h"

#include <QString>
#include <QVector>
#include <functional>
#include <memory>

namespace xbase {
class Table;
class NsxIndex;
struct Environment;
struct FieldDef;
} // namespace xbase

namespace db {

class TableUndoHook;

enum TApolloTableType { ttSXNSX };
// What a seek that finds nothing leaves: eaEOF the end of file.
enum TApolloEOFAction { eaEOF };
enum TApolloCommitLevel { clNone, clNormal, clFull };

// The engine's settings for the tables that use it (soft seek, exact match,
// hiding deleted records).  Global() is the process-wide one.
class TApolloEnv {
public:
    TApolloEnv();
    ~TApolloEnv();
    static TApolloEnv& Global();
    bool SoftSeek() const;
    void SetSoftSeek(bool value);
    bool Exact() const;
    void SetExact(bool value);
    bool Deleted() const;
    void SetDeleted(bool value);
    xbase::Environment& Engine() { return *FEnv; }

private:
    explicit TApolloEnv(xbase::Environment* shared);
    xbase::Environment* FEnv;
    std::unique_ptr<xbase::Environment> FOwn;
};

// The folder of the tables that name it.
class TApolloDatabase {
public:
    const QString& DataPath() const { return FDataPath; }
    void SetDataPath(const QString& path) { FDataPath = path; }

private:
    QString FDataPath;
};

// A tag of the structural index.  Tags are built from expressions, so
// Fields (the field-list form of other index kinds) stays empty.
struct TApolloIndexDef {
    QString Name;
    QString Expression;
    QString Fields;
    QString Condition;
};

class TApolloTable : public TDataSet {
public:
    explicit TApolloTable(const QString& name = QString());
    ~TApolloTable() override;

    // --- Where and how to open (closed table) -----------------------------
    const QString& DatabaseName() const { return FDatabaseName; }
    void SetDatabaseName(const QString& value) { FDatabaseName = value; }
    TApolloDatabase* Database() const { return FDatabase; }
    void SetDatabase(TApolloDatabase* database) { FDatabase = database; }
    const QString& TableName() const { return FTableName; }
    void SetTableName(const QString& value) { FTableName = value; }
    TApolloTableType TableType() const { return FTableType; }
    void SetTableType(TApolloTableType value) { FTableType = value; }
    bool Exclusive() const { return FExclusive; }
    void SetExclusive(bool value);
    // Table password of encrypted tables (a setting of the caller).
    const QByteArray& Password() const { return FPassword; }
    void SetPassword(const QByteArray& value) { FPassword = value; }
    bool OEMTranslate() const { return FOEMTranslate; }
    void SetOEMTranslate(bool value) { FOEMTranslate = value; }
    bool Sequenced() const { return FSequenced; }
    void SetSequenced(bool value) { FSequenced = value; }
    TApolloCommitLevel CommitLevel() const { return FCommitLevel; }
    void SetCommitLevel(TApolloCommitLevel value) { FCommitLevel = value; }
    bool TurboRead() const { return FTurboRead; }
    void SetTurboRead(bool value) { FTurboRead = value; }
    TApolloEOFAction EOFAction() const { return FEOFAction; }
    void SetEOFAction(TApolloEOFAction value) { FEOFAction = value; }
    // nullptr: the global environment.
    TApolloEnv* Env() const { return FEnv; }
    void SetEnv(TApolloEnv* env);
    void SetReadOnly(bool value) override;
    // Full path of the data file (".DBF" added when the name has none).
    QString FileName() const;
    // Puts back, in the table's folder, what workstations that died left
    // unfinished (their undo journals) in every table this process names, as
    // the next start of the program would (Undo::RecoverFolder): Refresh
    // does it before it reads the file again, and a record taken for a
    // change, so that no dead workstation's unsaved work is shown or built
    // upon.  What cannot be undone goes to the program's reporter, once.
    void RecoverFolder();

    // --- Index ------------------------------------------------------------
    QString IndexName() const;
    // Selects a tag ("" natural order); the current record stays.  Closed:
    // applied at the next open.
    void SetIndexName(const QString& name);
    int IndexOrd() const;
    void SetOrder(int order);
    QString IndexKey() const;
    QVector<TApolloIndexDef> IndexDefs() const;
    // Adds or rebuilds a tag; > 0 on success (the tag's order number).
    int IndexTag(const QString& file, const QString& tag, const QString& expression, int option,
                 bool descending, const QString& condition);
    // Rebuilds every tag.
    void Reindex();
    // Exact or soft seek of Key on the current tag under the environment's
    // settings; EOF when not found (unless soft seek lands on a greater key).
    bool Seek(const QString& key);
    // Key of the current record in the current tag.
    QString KeyData();
    // Keys starting between Low and High (High empty: Low); both empty lift
    // the scope.  Moves to the first record in scope.
    void SetScope(const QString& low, const QString& high);
    QString GetScope(int which) const;
    // Record filter in the engine's query language; "" clears it.
    QString Query() const;
    void SetQuery(const QString& text);

    // --- Records ------------------------------------------------------------
    int RecNo() const override;
    // Records in the file (deleted ones included).
    int RecCount();
    // Goes to a record number (even one marked deleted); EOF when there is none.
    void Go(int recNo);
    bool Deleted() const;
    void Recall();
    // Removes records marked deleted (exclusive).  Rebuilds the files under
    // temporary names and swaps them in.
    void Pack();
    // Removes every record (exclusive).
    void Zap();
    int CompareBookmarks(const TBookmark& a, const TBookmark& b) const override;

    // --- Engine-level field access -----------------------------------------
    int ApolloFieldCount() const;
    QString FieldName(int number) const;   // 1-based
    int FieldNum(const QString& name) const;   // 0 when absent
    QChar FieldType(const QString& name) const;
    int FieldWidth(const QString& name) const;
    int FieldDecimals(const QString& name) const;
    // Length of a memo or blob (0 for one never set).
    qint64 GetBlobLength(const QString& name) const;
    QByteArray GetBlob(const QString& name) const;
    // In edit or insert state: stores the bytes; returns their length.
    qint64 PutBlob(const QString& name, const QByteArray& bytes);

    // --- Creating a file -------------------------------------------------------
    void CreateNew(const QString& path, TApolloTableType type, int fieldCount);
    void CreateField(const QString& name, QChar type, int width, int decimals);
    // Creates the files; false when the definitions are refused.
    bool CreateExec();
    // Why the last CreateExec failed (the file and the system's reason).
    const QString& CreateError() const { return FCreateError; }
    // The system's errno behind the last CreateExec's failure; 0 when the
    // failure was not the system's.
    int CreateSystemError() const { return FCreateSystemError; }

    // An edit takes the record's lock and reads the record again: one that
    // another workstation deleted since this dataset read it is refused
    // (db::ERecordChanged), and so is one it changed when this is on.
    bool EditRefusesChanged() const { return FEditRefusesChanged; }
    void SetEditRefusesChanged(bool value) { FEditRefusesChanged = value; }

    // Undoes what the undo journals of writers that are gone (a killed
    // process) still hold for this table, as its writable open does
    // (TableUndo.h): through this open when it is writable and browsing or
    // adding a record, else (a record being edited) through an open of its
    // own; the cursor is put back on a visible record. Returns what could
    // not be undone.
    QStringList RecoverOrphanJournals();

    // Progress of long engine operations (tag builds, reindex, pack), in
    // percent of the current step; 100 ends a step.  Not owned; nullptr: none.
    void SetProgress(talvex::Progress* progress) { FProgress = progress; }
    talvex::Progress* GetProgress() const { return FProgress; }

    xbase::Table& Engine() { return *FTable; }
    // Marks the reads of this open with an xbase::StableReads span (0: none).
    void SetStableSpan(quint64 span);

protected:
    void InternalOpen() override;
    void InternalClose() override;
    bool InternalFirst() override;
    bool InternalLast() override;
    bool InternalNext() override;
    bool InternalPrior() override;
    bool InternalOnRecord() const override;
    TBookmark InternalGetBookmark() const override;
    bool InternalGotoBookmark(const TBookmark& bookmark) override;
    QVariant InternalGetValue(int slot) override;
    qint64 InternalBlobSize(int slot) override;
    void InternalEdit() override;
    void InternalCancel() override;
    void InternalPost(const QVector<QVariant>& values, const QVector<bool>& modified, bool inserting,
                      bool append) override;
    void InternalDelete() override;
    void InternalRefresh() override;
    void CheckFieldValue(const TField& field, const QVariant& value) const override;
    QByteArray EncodeMemo(const TField& field, const QString& text) const override;
    QString DecodeMemo(const TField& field, const QByteArray& bytes) const override;
    QByteArray InternalPositionToken() const override;
    void InternalRestorePosition(const QByteArray& token) override;

private:
    friend class TableUndoHook;
    // After a rollback of the undo scope changed records under the cursor:
    // the cursor on a visible record.  Move false (what a dead workstation
    // left, put back): a current record that went is kept as it was read,
    // so that the change or the look the user asked for on it finds it gone
    // and says so, instead of falling on the next record.
    void ResyncAfterUndo(bool Move = true);
    void UpdateCount();
    quint32 OrderFirst();
    quint32 OrderLast();
    quint32 OrderNext(quint32 recNo);
    quint32 OrderPrior(quint32 recNo);
    bool Visible(quint32 recNo, const QByteArray& bytes) const;
    bool SeekVisible(quint32 recNo, bool forward);
    void Load(quint32 recNo);
    void SyncEngine();
    void WriteField(int slot, const QVariant& value);
    void CheckOpenForFiles(const char* operation) const;
    void ReportProgress(int percent) const;

    std::unique_ptr<xbase::Table> FTable;
    std::unique_ptr<xbase::NsxIndex> FIndex;
    // Journals the table's changes in an undo scope (TableUndo.h).
    std::unique_ptr<TableUndoHook> FUndoHook;
    QString FDatabaseName, FTableName;
    TApolloDatabase* FDatabase = nullptr;
    TApolloTableType FTableType = ttSXNSX;
    bool FExclusive = false;
    QByteArray FPassword;
    bool FOEMTranslate = false;
    bool FSequenced = true;
    TApolloCommitLevel FCommitLevel = clNormal;
    bool FTurboRead = false;
    TApolloEOFAction FEOFAction = eaEOF;
    TApolloEnv* FEnv = nullptr;
    QString FPendingIndexName;
    talvex::Progress* FProgress = nullptr;
    bool FEditRefusesChanged = false;

    quint32 FRecNo = 0;        // 0: on no record
    quint32 FCount = 0;        // record count read at the last move
    QByteArray FRecord;        // deciphered bytes of FRecNo

    QString FCreatePath;
    std::vector<xbase::FieldDef> FCreateDefs;
    QString FCreateError;
    int FCreateSystemError = 0;
};

} // namespace db
