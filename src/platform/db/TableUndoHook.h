#pragma once
// The observer every TApolloTable puts on its engine (before the index's, so
// that a change is journalled before anything of it is written): it hands the
// table's changes to the thread's undo scope and counts them for
// TWriteFailure (TableUndo.h).
#include "platform/xbase/SixCipher.h"
#include "platform/xbase/TableObserver.h"

#include <optional>

namespace xbase {
class Table;
}

namespace db {

class TApolloTable;

class TableUndoHook final : public xbase::TableObserver {
public:
    TableUndoHook(TApolloTable& owner, xbase::Table& engine);
    ~TableUndoHook() override;
    TableUndoHook(const TableUndoHook&) = delete;
    TableUndoHook& operator=(const TableUndoHook&) = delete;

    void beforeChange(xbase::Table& table, const xbase::RecordChange& change) override;
    void afterChange(xbase::Table& table, const xbase::RecordChange& change) override;
    void beforeRebuild(xbase::Table& table) override;

    TApolloTable& Owner() const { return FOwner; }
    xbase::Table& Engine() const { return FEngine; }
    // Open for writing, so that a rollback can go through it.
    bool Writable() const;
    // Open for writing and at rest (the dataset browsing or adding a record
    // not yet posted, the engine browsing): another process's journal can be
    // played through it.
    bool Browsing() const;
    // Ends a pending edit or insert of the table (a post that failed).
    void CancelPending() noexcept;
    // Puts the table's cursor back on a visible record after a rollback.
    void Resync(bool Move = true) noexcept;
    QByteArray Password() const;

private:
    TApolloTable& FOwner;
    xbase::Table& FEngine;
};

} // namespace db
