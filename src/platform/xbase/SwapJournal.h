#pragma once
// The replacement of a table's files (conversion, reindex by file swap of the
// program's layer) as a journal of renames and removals.  The journal,
// "<table>.SWP" beside the data file, is written and synced before the first
// rename and removed after the last step; its writer holds a lock on it.  A
// journal found without a live writer (a process killed in the middle) is
// played to its end by the next open of the table: every new file was
// complete before the journal was written, so finishing is always possible.
//
// Text: sections of lines "from<TAB>to" (to empty: remove), each ending in
// "END"; the last complete section is the one played, and a line "RENAMED"
// after it says its renames are done.  Files are named by their name alone
// and are files of the journal's folder, so that a copy of the folder plays
// its journal on its own files; a journal that names anything else is
// refused and nothing is played.  Absolute paths (earlier builds) are taken
// by their name in the journal's folder.
#include "platform/xbase/FileHandle.h"

#include <QString>
#include <QStringList>
#include <vector>

namespace xbase {

class SwapJournal {
public:
    struct Step {
        QString from;   // renamed to `to`; removed when `to` is empty
        QString to;
    };

    static QString pathFor(const QString& dbfPath);

    // Files being built to replace the table's (a conversion's new trio
    // under a temporary name), recorded before the first of them is
    // created: a process killed while building them leaves a journal whose
    // play removes them.  The journal stays locked; begin() takes it over.
    void beginTemporaries(const QString& dbfPath, const QStringList& files);
    // Writes and syncs the journal of the steps and keeps it locked.  On a
    // journal this object holds, the steps are added as a new section: a
    // kill before it is complete plays the section before.  Every file must
    // be in the data file's folder (EParamError otherwise).
    void begin(const QString& dbfPath, const std::vector<Step>& steps);
    // Every rename is done: only the removals are left (a rename replayed
    // after them could take a new file for an old one).
    void markRenamed();
    // The steps are done (or undone): the journal goes.
    void end();

    // Plays a journal left by a killed process.  True when there was one.
    // A journal naming a file outside its folder, or one that would move a
    // file aside while a new file of its section is missing (another
    // folder's swap), is refused (EMessageAbort naming the table) and kept:
    // nothing is renamed or removed.
    static bool recover(const QString& dbfPath);

private:
    FileHandle file_;
    QString path_;
};

} // namespace xbase
