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
#include <QString>
#include <QStringList>

namespace db {

namespace Undo {

// Opens a scope on this thread, or a nested level of the one open; returns
// the level (1: outermost).
int Begin();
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

// Plays back, for the table at dbfPath, what journals in its folder left by
// writers that are gone still hold; a journal goes once it holds nothing
// more.  Returns what could not be undone.
QStringList Recover(const QString& dbfPath, const QByteArray& password);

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
class TWriteFailure {
public:
    explicit TWriteFailure(int failAt = 0);
    ~TWriteFailure();
    TWriteFailure(const TWriteFailure&) = delete;
    TWriteFailure& operator=(const TWriteFailure&) = delete;
    int Writes() const;
    bool Fired() const;
};

} // namespace db
