#pragma once
// The journal of an undo scope (TableUndo.h): one file per scope and data
// folder, "TVXUNDO_<process>_<random>.UNJ", created and locked by the scope
// before its first change in that folder.  Each change's before-image is
// appended (one write, no sync: a killed process's writes survive in the page
// cache) before the change reaches the table file.
//
// Records, each a little-endian 32-bit length, a kind byte and its body:
//   T  a table of the folder (its file name; entries name it by number)
//   E  an edit: record number, record before and after, and the former
//      contents of the memo fields it changed
//   A  an append: record count before it and the record written
//   D  a delete, C a recall: record number
//   R  the record number an append got
//   U  an entry undone;  P  every entry of a table undone;  X  all undone
// A record cut short by a kill ends the journal: its change never started.
// Record images of encrypted tables are stored enciphered with the table key.
#include "platform/xbase/FileHandle.h"
#include "platform/xbase/SixCipher.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <map>
#include <optional>
#include <utility>
#include <vector>

namespace xbase {
class Table;
}

namespace db::undo {

enum class EntryKind : char { Edit = 'E', Append = 'A', Delete = 'D', Recall = 'C' };

struct Entry {
    EntryKind kind = EntryKind::Edit;
    int table = 0;
    quint32 recNo = 0;          // an append's: 0 until known
    quint32 countBefore = 0;    // Append
    QByteArray before;          // Edit
    QByteArray after;           // Edit, Append
    std::vector<std::pair<int, QByteArray>> memos;   // Edit: field, former contents
    bool undone = false;
};

struct JournalTable {
    QString fileName;
    bool encrypted = false;
    bool played = false;
};

struct JournalContents {
    std::vector<JournalTable> tables;
    std::vector<Entry> entries;
    bool finished = false;

    static JournalContents parse(const QByteArray& bytes);
    // Table number of a file name (case ignored), -1 when absent.
    int tableOf(const QString& fileName) const;
    bool hasPending(int table, int fromEntry = 0) const;
};

class JournalFile {
public:
    static QString pattern();   // of the journal file names, for a folder listing

    JournalFile() = default;
    JournalFile(const JournalFile&) = delete;
    JournalFile& operator=(const JournalFile&) = delete;

    // Creates a journal of this process in folder, locked.
    void create(const QString& folder);
    // Opens a journal whose writer is gone and takes its lock; false when its
    // writer holds it, or it is gone.  Another workstation playing it is
    // waited for (as any lock, xbase::ELockWait when given up), and its
    // play then found finished, or taken over where it died.  Throws (EFileOpen,
    // with the reason) for a file that cannot be opened or is no regular
    // file of its own (a symbolic link, a folder, a pipe).
    bool openOrphan(const QString& path);
    bool isOpen() const { return file_.isOpen(); }
    const QString& path() const { return path_; }
    QByteArray readAll() const;

    // Number of a table (its record written at first use).
    int table(const QString& fileName, bool encrypted);
    int entryCount() const { return entries_; }
    int addEdit(int table, quint32 recNo, const QByteArray& before, const QByteArray& after,
                const std::vector<std::pair<int, QByteArray>>& memos);
    int addAppend(int table, quint32 countBefore, const QByteArray& after);
    int addFlag(EntryKind kind, int table, quint32 recNo);
    void setRecNo(int entry, quint32 recNo);
    void markUndone(int entry);
    void markPlayed(int table);
    // Marks the journal finished and removes it.
    void finish();
    // Lets go of the file (and its lock), leaving it for the next open.
    void release();

private:
    void append(char kind, const QByteArray& body);

    xbase::FileHandle file_;
    QString path_;
    qint64 size_ = 0;
    int entries_ = 0;
    std::vector<QString> tables_;
};

// Puts a record image of the journal in the table's form and back.
QByteArray encipherImage(const std::optional<xbase::SixCipher::Key>& key, QByteArray record);
QByteArray decipherImage(const std::optional<xbase::SixCipher::Key>& key, QByteArray record);

// Undoes, newest first, the entries of one table from entry `from` on that are
// not undone yet, on the engine table (open for writing, in browse state).
// Each is marked undone in the journal as it is done.  A record that someone
// else changed since is left as it is and named in the returned list.  A step
// that fails throws, leaving that entry and the older ones pending.  With
// undone, each change put back is added to it (its kind and record, newest
// first).
QStringList undoTable(JournalFile& journal, JournalContents& contents, int table, int from, xbase::Table& engine,
                      const std::optional<xbase::SixCipher::Key>& key,
                      std::vector<std::pair<EntryKind, quint32>>* undone = nullptr);

} // namespace db::undo
