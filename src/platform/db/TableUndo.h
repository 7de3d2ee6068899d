#pragma once
// The undo scope of the engine tables (the program's way in is
// GeneralTable::TUndoScope, foundation/tablas/GeneralTable_Undo.h).
//
// While a scope is open on a thread, every change made on that thread through
// any TApolloTable (an append, the post of an edit, a delete, a recall) is
// recorded: each table's engine carries an observer (TableUndoHook) that
// writes the change's before-image to the scope's journal for the table's
// folder (UndoJournal.h) before the record reaches the file.  Ending a level
// without committing undoes, newest first, what was changed since it began.
// Pack and zap are refused inside a scope.
//
// A journal whose writer is gone (a killed process, a rollback that could not
// finish) is played back for a table by the table's next writable open
// (TApolloTable opens call Recover).
//
// A scope may hold only some tables (Begin with the table objects): it then
// records the changes made through those objects alone, and the other
// tables' changes are final at once, as without a scope.  A level opened
// inside it records every change as usual (so that it can be undone alone);
// once that level is committed, what it changed through the other tables is
// final too: neither the holding scope's rollback nor a later open undoes it.
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

namespace xbase {
class RecordView;
class Table;
}

namespace db {

class TApolloTable;

namespace Undo {

// Opens a scope on this thread, or a nested level of the one open; returns
// the level (1: outermost).
int Begin();
// The same for a scope that holds only the changes made through Tables (see
// above).  Opened inside another scope it is an ordinary level of it.
int Begin(const std::vector<const TApolloTable*>& Tables);
// Ends a level keeping its changes; ending the outermost makes them final
// and removes the journals.  Raises talvex::EMessageAbort (the level stays
// open) when an inner level could not be undone: the scope can then only be
// rolled back.
void Commit(int level);
// Ends a level undoing, newest first, every change made since it began, and
// puts the tables' cursors back on a visible record.  Never raises; returns
// what could not be undone (for the caller to report).  What failed stays in
// the journal, which the tables' next writable open plays back.
QStringList Rollback(int level) noexcept;
// The current level on this thread (0: no scope open).
int Level();
// Adds Tables to what the scope open on this thread holds, when it holds
// only some tables: from now on their changes are the holding scope's, kept
// by its Commit and undone by its rollback or a later open (what a save
// carries to other tables, made part of the save).  Nothing when no scope
// is open or the scope records every table.
void Hold(const std::vector<const TApolloTable*>& Tables);

// Plays back, for the table at dbfPath, what journals in its folder left by
// writers that are gone still hold; a journal goes once it holds nothing
// more.  Returns what could not be undone.  What it puts back is written to
// the program's log, a line per table naming the records.
QStringList Recover(const QString& dbfPath, const QByteArray& password);
// The same through a writable open of the table that is browsing (another
// workstation's): its index as that open uses it, so that a table others
// keep open, whose index a writer killed between a record and its keys
// left short of them, is set right without a new open (which refuses such
// an index until the others close it).
QStringList Recover(xbase::Table& engine, const QByteArray& password);
// The same in Folder for every table a journal there names that a table
// object of this process names too (with its password), so that what a
// workstation that died left unfinished is put back before this one shows
// or builds on any of it, as the next start of the program would: through
// the object's open when it is writable and at rest (as Recover with an
// engine), else through a handle of its own.  A table that no table object
// names, or that this process has open exclusive, is left for its own next
// open; so is one a live workstation keeps from being played now (open
// exclusive, its index refused to a new open, a record held), which the log
// says once.  Returns what could not be undone.
QStringList RecoverFolder(const QString& Folder);

// How the log names a record put back: by its table's file name and the
// record (a journal's document and line, say); without it, by its number.
using RecordNamer = std::function<QString(const QString& FileName, const xbase::RecordView& Record)>;
void SetRecordNamer(RecordNamer Namer);

} // namespace Undo

// Test facility: counts the writes of the table layer on this thread (an
// append, the post of an edit, a delete, a recall) from its construction,
// and makes write number failAt (1-based; 0: none) raise
// talvex::EMessageAbort("Fallo provocado en la escritura N") before anything
// of it reaches the file.  Writes made by a rollback are not counted.
//
//   for (int n = 1;; ++n) {
//       db::TWriteFailure failure(n);
//       try { Operation(); } catch (const talvex::EMessageAbort&) {}
//       if (!failure.Fired()) break;          // the operation ran to its end
//       ... compare the tables with the state before ...
//   }
//
// With watch, it is called with the write's number before anything of it
// reaches the file (done false) and again once the record is written (done
// true, before the index follows it): a test can stop a process there.
class TWriteFailure {
public:
    explicit TWriteFailure(int failAt = 0);
    TWriteFailure(int failAt, std::function<void(int write, bool done)> watch);
    ~TWriteFailure();
    TWriteFailure(const TWriteFailure&) = delete;
    TWriteFailure& operator=(const TWriteFailure&) = delete;
    int Writes() const;
    bool Fired() const;

private:
    std::function<void(int, bool)> FWatch;
};

// Test facility: Watch is called before each write that puts back what an
// undo scope wrote (a rollback), in this thread, while this object lives.
class TUndoWriteWatch {
public:
    explicit TUndoWriteWatch(std::function<void()> Watch);
    ~TUndoWriteWatch();
    TUndoWriteWatch(const TUndoWriteWatch&) = delete;
    TUndoWriteWatch& operator=(const TUndoWriteWatch&) = delete;

private:
    std::function<void()> FWatch;
};

} // namespace db
