#pragma once
// The undo scope of the table layer: the one way to make changes that span
// records and tables all or nothing (docs/table-layer.md, "All or nothing").
//
//   GeneralTable::TUndoScope scope;
//   ... appends, edits, deletes through any table ...
//   scope.Commit();
//
// Every change made on this thread through any engine table while the scope
// is open is recorded (the tables do it; callers only open the scope).  A
// scope that ends without Commit (an exception, an early return) undoes its
// changes newest first: appended records are marked deleted (hidden, as the
// program's deleted records are), edited records get their former values
// back (memos included, so the indexes follow), deletes and recalls are
// reversed.  A scope opened while another is open on the thread joins it:
// its Commit keeps its changes as part of the outer scope, whose Commit
// makes them final; ending it without Commit undoes only its own changes.
//
// The changes' before-images are on disk (a journal in the table's folder)
// before the changes: a process killed inside a scope is undone by the next
// writable open of each table it changed.  What a rollback cannot undo (a
// record locked by another workstation) is reported through the program's
// reporter and left in the journal for the next open.
//
// A scope given tables holds only what is changed through those table
// objects (a form's session kept until the user saves it): the changes of
// other tables are final at once, also those a scope opened inside it
// commits, unless the scope is told to hold them too (Hold).
#include <initializer_list>

namespace db {
class TApolloTable;
}

namespace GeneralTable {

class TUndoScope {
public:
    TUndoScope();
    explicit TUndoScope(std::initializer_list<const db::TApolloTable*> Solo);
    ~TUndoScope();
    TUndoScope(const TUndoScope&) = delete;
    TUndoScope& operator=(const TUndoScope&) = delete;

    // Keeps the scope's changes.  Raises the message abort when an inner
    // scope's changes could not be undone (the scope then rolls back).
    void Commit();
    // Undoes the changes now (what the destructor of an uncommitted scope
    // does); the scope is over afterwards.
    void Rollback() noexcept;
    bool Active() const { return FLevel > 0; }
    // A scope given tables holds these too from now on: their changes, also
    // those a scope opened inside it commits, are kept or undone with it.
    void Hold(std::initializer_list<const db::TApolloTable*> Mas);

private:
    int FLevel = 0;
};

} // namespace GeneralTable
