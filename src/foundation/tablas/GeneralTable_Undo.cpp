/*
 * Ties one db::Undo level to an object's lifetime; FLevel is positive while the scope is open, and
 * once it is zero further calls do nothing.
 */
#include "foundation/tablas/GeneralTable_Undo.h"

#include "platform/base/Guard.h"
#include "platform/db/TableUndo.h"

namespace GeneralTable {

TUndoScope::TUndoScope() : FLevel(db::Undo::Begin())
{
}

TUndoScope::TUndoScope(std::initializer_list<const db::TApolloTable*> Solo) : FLevel(db::Undo::Begin(Solo))
{
}

TUndoScope::~TUndoScope()
{
    Rollback();
}

void TUndoScope::Commit()
{
    if (FLevel <= 0)
        return;
    db::Undo::Commit(FLevel);
    // Not reached when the commit throws: the level stays set, so the destructor rolls it back.
    FLevel = 0;
}

void TUndoScope::Hold(std::initializer_list<const db::TApolloTable*> Mas)
{
    if (FLevel > 0)
        db::Undo::Hold(Mas);
}

void TUndoScope::Rollback() noexcept
{
    if (FLevel <= 0)
        return;
    const int level = FLevel;
    FLevel = 0;
    const QStringList failures = db::Undo::Rollback(level);
    // An exception leaving this noexcept method would terminate the program, so a throwing
    // reporter only costs the remaining messages.
    try {
        if (auto reporter = talvex::Guard::reporter())
            for (const QString& message : failures)
                reporter->report(message);
    } catch (...) {
    }
}

} // namespace GeneralTable
