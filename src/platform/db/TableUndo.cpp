#include "platform/db/TableUndo.h"

#include "platform/base/Exceptions.h"
#include "platform/base/ProgramLog.h"
#include "platform/db/ApolloTable.h"
#include "platform/db/TableUndoHook.h"
#include "platform/db/UndoJournal.h"
#include "platform/xbase/DbfHeader.h"
#include "platform/xbase/NsxIndex.h"
#include "platform/xbase/RecordLocked.h"
#include "platform/xbase/SmtMemo.h"
#include "platform/xbase/Table.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cstring>
#include <dirent.h>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <sys/stat.h>
#include <time.h>
#include <vector>

namespace db {

namespace {

using undo::JournalContents;
using undo::JournalFile;

// A table named by a journal, with the open tables that wrote it.
struct JournalTableRef {
    QString path;
    QByteArray password;
    std::vector<TableUndoHook*> hooks;
};

// The journals this process's scopes write and hold locked, by their
// absolute paths: in a folder's listing, the journals no dead writer left.
std::mutex& ownJournalsMutex()
{
    static std::mutex m;
    return m;
}
std::set<QString>& ownJournals()
{
    static std::set<QString> j;
    return j;
}

struct FolderJournal {
    QString folder;
    JournalFile file;
    std::vector<JournalTableRef> tables;   // by the journal's table number

    ~FolderJournal() { disown(); }
    // Before its lock goes (finished or released): a journal left in the
    // folder is another's to play from then on.
    void disown()
    {
        if (file.path().isEmpty())
            return;
        const std::lock_guard<std::mutex> lock(ownJournalsMutex());
        ownJournals().erase(QFileInfo(file.path()).absoluteFilePath());
    }
};

struct ScopeState {
    int level = 0;
    bool doomed = false;
    std::vector<std::unique_ptr<FolderJournal>> journals;
    // Per open level: each journal's entry count when it began (journals
    // created later start at 0).
    std::vector<std::vector<int>> marks;
    // Tables that wrote (or tried to) in the scope: a rollback ends their
    // pending edits and puts their cursors right.
    std::vector<TableUndoHook*> touched;
    // Where each table's changes go, found once per scope.
    struct Route {
        TableUndoHook* hook;
        QString path;
        FolderJournal* journal;
        int table;
    };
    std::vector<Route> routes;
    // An append between its journal entry and its record number.
    FolderJournal* appendJournal = nullptr;
    int appendEntry = -1;
    // A scope that holds only these tables' changes (empty: every table's).
    std::vector<const TApolloTable*> only;
    // Entries an inner level made through other tables: final once that
    // level is committed into the holding one.
    std::vector<std::pair<FolderJournal*, int>> outside;

    bool holds(const TableUndoHook& hook) const
    {
        return only.empty() || std::find(only.begin(), only.end(), &hook.Owner()) != only.end();
    }
    // Whether a change through hook is recorded now.
    bool records(const TableUndoHook& hook) const { return level > 1 || holds(hook); }
};

struct WriteCounter {
    int failAt = 0;
    int writes = 0;
    bool fired = false;
    bool counting = false;
    const std::function<void(int, bool)>* watch = nullptr;
};

// Plain thread-locals (nothing to destroy): tables that outlive the thread's
// other objects (statics) still find them at their end.  The scope exists
// only while one is open.
thread_local ScopeState* tScope = nullptr;
thread_local bool tUndoing = false;
thread_local WriteCounter tCounter;
thread_local const std::function<void()>* tUndoWatch = nullptr;

// Every table object of the process, by its hook: whose tables a journal
// left by a dead writer may be played by RecoverFolder, and with which
// password.
std::mutex& hooksMutex()
{
    static std::mutex m;
    return m;
}
std::vector<TableUndoHook*>& allHooks()
{
    static std::vector<TableUndoHook*> h;
    return h;
}

Undo::RecordNamer& recordNamer()
{
    static Undo::RecordNamer n;
    return n;
}

// A line of the log written once in the process's life (what a survivor
// meets at every look until the table is free).
void logOnce(const QString& line)
{
    static std::mutex m;
    static QStringList written;
    {
        const std::lock_guard<std::mutex> lock(m);
        if (written.contains(line))
            return;
        written << line;
    }
    talvex::ProgramLog::write(line);
}

class UndoingFlag {
public:
    UndoingFlag() : was_(tUndoing) { tUndoing = true; }
    ~UndoingFlag() { tUndoing = was_; }

private:
    bool was_;
};

std::optional<xbase::SixCipher::Key> keyFor(bool encrypted, const QByteArray& password)
{
    if (!encrypted || password.isEmpty())
        return std::nullopt;
    return xbase::SixCipher::tableKey(password);
}

FolderJournal& journalFor(ScopeState& s, const QString& dbfPath)
{
    const QString folder = QFileInfo(dbfPath).absolutePath();
    for (auto& j : s.journals)
        if (j->folder == folder)
            return *j;
    auto j = std::make_unique<FolderJournal>();
    j->folder = folder;
    j->file.create(folder);
    {
        const std::lock_guard<std::mutex> lock(ownJournalsMutex());
        ownJournals().insert(QFileInfo(j->file.path()).absoluteFilePath());
    }
    s.journals.push_back(std::move(j));
    return *s.journals.back();
}

int tableFor(FolderJournal& j, TableUndoHook& hook)
{
    const QString path = hook.Engine().path();
    const int number = j.file.table(QFileInfo(path).fileName(), hook.Engine().isEncrypted());
    if (number >= int(j.tables.size()))
        j.tables.resize(size_t(number) + 1);
    JournalTableRef& ref = j.tables[size_t(number)];
    ref.path = path;
    ref.password = hook.Password();
    if (std::find(ref.hooks.begin(), ref.hooks.end(), &hook) == ref.hooks.end())
        ref.hooks.push_back(&hook);
    return number;
}

// The journals in a folder (every writable open asks: a plain directory read).
QStringList journalsIn(const QString& folder)
{
    QStringList names;
    DIR* dir = ::opendir(QFile::encodeName(folder).constData());
    if (!dir)
        return names;
    constexpr char kPrefix[] = "TVXUNDO_";
    constexpr char kSuffix[] = ".UNJ";
    while (const dirent* e = ::readdir(dir)) {
        const size_t n = std::strlen(e->d_name);
        if (n > sizeof kPrefix + sizeof kSuffix - 2 && std::strncmp(e->d_name, kPrefix, sizeof kPrefix - 1) == 0
            && std::strcmp(e->d_name + n - (sizeof kSuffix - 1), kSuffix) == 0)
            names << QFile::decodeName(e->d_name);
    }
    ::closedir(dir);
    return names;
}

QString failureText(const QString& path, const QString& why)
{
    return QStringLiteral("No se han podido deshacer los cambios de la tabla %1: %2. Se desharán al abrirla de nuevo.")
        .arg(path, why);
}

QString currentExceptionText()
{
    try {
        throw;
    } catch (const talvex::Exception& e) {
        return e.message();
    } catch (const std::exception& e) {
        return QString::fromLocal8Bit(e.what());
    } catch (...) {
        return QStringLiteral("error desconocido");
    }
}

// The log's name of a record put back: the namer's, else its number.
QString recordName(const QString& fileName, xbase::Table& engine, quint32 recNo)
{
    QString name;
    if (const Undo::RecordNamer& namer = recordNamer(); namer && recNo > 0 && recNo <= engine.recCount()) {
        try {
            name = namer(fileName, xbase::RecordBuffer(engine.fields(), engine.recordBytes(recNo), recNo));
        } catch (...) {
        }
    }
    return name.isEmpty() ? QStringLiteral("registro %1").arg(recNo) : name;
}

QString undoneText(undo::EntryKind kind)
{
    switch (kind) {
    case undo::EntryKind::Append: return QStringLiteral("quitado");
    case undo::EntryKind::Edit: return QStringLiteral("como estaba");
    case undo::EntryKind::Delete: return QStringLiteral("recuperado");
    case undo::EntryKind::Recall: return QStringLiteral("borrado de nuevo");
    }
    return {};
}

// A table a workstation that is alive keeps from being played now (open
// exclusive elsewhere, its index left stale by the dead writer until an
// open that has it alone repairs it, a record held): its next open plays it.
struct PlayLater {
    QString why;
};

// Undoes one table's pending entries on engine (open for writing, browsing).
// A journal of a writer that is gone (orphan) has what it puts back written
// to the program's log, a line naming the records.  With later, a record
// another process holds is PlayLater.
QStringList undoOn(JournalFile& file, JournalContents& contents, int table, int from, xbase::Table& engine,
                   const QByteArray& password, bool orphan, bool later)
{
    std::vector<std::pair<undo::EntryKind, quint32>> undone;
    const auto log = [&] {
        if (!orphan || undone.empty())
            return;
        const QString fileName = QFileInfo(engine.path()).fileName();
        // Oldest first, each record once (a record written several times).
        QStringList names;
        for (auto it = undone.rbegin(); it != undone.rend(); ++it) {
            const QString name = recordName(fileName, engine, it->second) + QStringLiteral(" (") +
                                 undoneText(it->first) + u')';
            if (!names.contains(name))
                names << name;
        }
        talvex::ProgramLog::write(QStringLiteral("Deshecho en \"%1\" lo que un puesto que terminó dejó sin terminar: %2")
                                      .arg(fileName, names.join(QStringLiteral(", "))));
    };
    QStringList messages;
    try {
        messages = undo::undoTable(file, contents, table, from, engine,
                                   keyFor(contents.tables[size_t(table)].encrypted, password), &undone);
    } catch (const xbase::ERecordLocked& e) {
        log();
        if (later)
            throw PlayLater{e.message()};
        throw;
    } catch (...) {
        log();
        throw;
    }
    log();
    return messages;
}

// The same on a table of its own (the tables that wrote them are closed, or
// it is a journal of another process).  With later, a table that cannot be
// opened now is PlayLater.
QStringList undoOnOwnHandle(JournalFile& file, JournalContents& contents, int table, int from, const QString& path,
                            const QByteArray& password, bool orphan = false, bool later = false)
{
    xbase::Table engine;
    xbase::NsxIndex index(engine);
    try {
        engine.open(path, { false, false, password });
        index.open();
    } catch (const talvex::EMessageAbort& e) {
        if (later)
            throw PlayLater{e.message()};
        throw;
    }
    return undoOn(file, contents, table, from, engine, password, orphan, later);
}

// Undoes every entry of the scope's journals from the marks on.  Returns the
// messages; failed[j] tells whether something stays to be undone in journal j.
QStringList undoFrom(ScopeState& s, const std::vector<int>& marks, std::vector<bool>& failed)
{
    const UndoingFlag undoing;
    QStringList messages;
    failed.assign(s.journals.size(), false);
    // A write that failed may have left its table editing.
    for (TableUndoHook* h : s.touched)
        h->CancelPending();
    for (size_t ji = 0; ji < s.journals.size(); ++ji) {
        FolderJournal& j = *s.journals[ji];
        const int from = ji < marks.size() ? marks[ji] : 0;
        if (j.file.entryCount() <= from)
            continue;
        try {
            JournalContents contents = JournalContents::parse(j.file.readAll());
            for (int t = 0; t < int(contents.tables.size()) && t < int(j.tables.size()); ++t) {
                if (!contents.hasPending(t, from))
                    continue;
                const JournalTableRef& ref = j.tables[size_t(t)];
                try {
                    const auto live = std::find_if(ref.hooks.begin(), ref.hooks.end(),
                                                   [](TableUndoHook* h) { return h->Writable(); });
                    if (live != ref.hooks.end()) {
                        (*live)->CancelPending();
                        messages << undo::undoTable(j.file, contents, t, from, (*live)->Engine(),
                                                    keyFor(contents.tables[size_t(t)].encrypted, ref.password));
                    } else if (QFile::exists(ref.path)) {
                        messages << undoOnOwnHandle(j.file, contents, t, from, ref.path, ref.password);
                    }
                } catch (...) {
                    failed[ji] = true;
                    messages << failureText(ref.path, currentExceptionText());
                }
            }
        } catch (...) {
            failed[ji] = true;
            messages << failureText(j.file.path(), currentExceptionText());
        }
    }
    for (TableUndoHook* h : s.touched)
        h->Resync();
    return messages;
}

void countWrite()
{
    WriteCounter& c = tCounter;
    if (!c.counting)
        return;
    ++c.writes;
    if (c.watch)
        (*c.watch)(c.writes, false);
    if (c.writes == c.failAt) {
        c.fired = true;
        throw talvex::EMessageAbort(QStringLiteral("Fallo provocado en la escritura %1").arg(c.writes));
    }
}

} // namespace

// A table a journal names, as this process would open it.
struct OrphanTable {
    QString path;
    QByteArray password;
};

// How the orphan journals of a folder are played for one table they name:
// the table's undo (its messages), or nothing to leave it for its own open.
using OrphanPlayer = std::function<std::optional<QStringList>(JournalFile&, JournalContents&, int table)>;

// Plays back what the journals in folder whose writers are gone still hold,
// for each table they name that player takes (its file name given); a
// journal goes once every table it names with pending entries is played (or
// no longer exists).  A table that PlayLater keeps is left pending, and the
// log says so once.  Returns what could not be undone; listed, when given,
// gets the journals the folder held when it was read.
QStringList playOrphans(const QDir& folder, const std::function<OrphanPlayer(const QString& fileName)>& player,
                        QStringList* listed = nullptr)
{
    const QStringList names = journalsIn(folder.path());
    if (listed)
        *listed = names;
    if (names.isEmpty())
        return {};
    const UndoingFlag undoing;
    QStringList messages;
    for (const QString& name : names) {
        JournalFile file;
        try {
            if (!file.openOrphan(folder.filePath(name)))
                continue;   // its scope is at work
        } catch (const xbase::ELockWait&) {
            messages << QStringLiteral("El diario de deshacer %1 lo está aplicando otro puesto, que no termina: "
                                       "no se ha aplicado.")
                            .arg(folder.filePath(name));
            continue;
        } catch (const talvex::EMessageAbort& e) {
            messages << QStringLiteral("El diario de deshacer %1 no se puede leer (%2): no se ha aplicado.")
                            .arg(folder.filePath(name), e.message());
            continue;
        }
        QString current = folder.filePath(name);
        try {
            JournalContents contents = JournalContents::parse(file.readAll());
            if (contents.finished) {
                file.finish();
                continue;
            }
            for (int table = 0; table < int(contents.tables.size()); ++table) {
                const QString& fileName = contents.tables[size_t(table)].fileName;
                if (contents.tables[size_t(table)].played)
                    continue;
                const OrphanPlayer play = player(fileName);
                if (!play)
                    continue;
                current = folder.filePath(fileName);
                if (contents.hasPending(table) && QFile::exists(current)) {
                    try {
                        const std::optional<QStringList> m = play(file, contents, table);
                        if (!m)
                            continue;
                        messages << *m;
                    } catch (const PlayLater& l) {
                        logOnce(QStringLiteral("Queda por deshacer en \"%1\" lo que un puesto que terminó dejó sin "
                                               "terminar (%2): se deshará al abrirla de nuevo.")
                                    .arg(fileName, l.why));
                        continue;
                    }
                }
                file.markPlayed(table);
                contents.tables[size_t(table)].played = true;
            }
            bool left = false;
            for (int t = 0; t < int(contents.tables.size()); ++t)
                left = left || (!contents.tables[size_t(t)].played && contents.hasPending(t)
                                && QFile::exists(folder.filePath(contents.tables[size_t(t)].fileName)));
            if (left)
                file.release();
            else
                file.finish();
        } catch (...) {
            messages << failureText(current, currentExceptionText());
            file.release();
        }
    }
    return messages;
}

// --- A folder's looks -------------------------------------------------------------

namespace {

// A folder as one look found it: the folder's own status taken before its
// listing, whose journals were all this process's own.  A journal is added
// or removed only as an entry of the folder, which sets the folder's times;
// one that exists is an orphan only once its writer is gone, which no time
// shows, so a look that met another's journal is kept by none.
struct FolderLook {
    dev_t dev = 0;
    ino_t ino = 0;
    timespec mtime {};
    timespec ctime {};
    QStringList journals;   // absolute paths, this process's own
};

std::mutex& looksMutex()
{
    static std::mutex m;
    return m;
}
std::map<QString, FolderLook>& looks()
{
    static std::map<QString, FolderLook> l;
    return l;
}

// The most a file system's times lag the clock (its time is the clock's,
// read at its tick): a folder changed within this much of a look may change
// again at the same time, unseen.
constexpr long long kTimesTickNs = 50'000'000;

long long nanoseconds(const timespec& t)
{
    return (long long)t.tv_sec * 1'000'000'000LL + t.tv_nsec;
}

bool sameTime(const timespec& a, const timespec& b)
{
    return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}

// Whether the folder is as the look kept for it found it, its journals
// still this process's own: nothing a dead writer left can be there.
bool unchangedSinceLook(const QString& folder, const struct stat& now)
{
    const std::lock_guard<std::mutex> lock(looksMutex());
    const auto it = looks().find(folder);
    if (it == looks().end())
        return false;
    const FolderLook& l = it->second;
    if (l.dev != now.st_dev || l.ino != now.st_ino || !sameTime(l.mtime, now.st_mtim) || !sameTime(l.ctime, now.st_ctim))
        return false;
    const std::lock_guard<std::mutex> own(ownJournalsMutex());
    return std::all_of(l.journals.begin(), l.journals.end(),
                       [](const QString& j) { return ownJournals().count(j) != 0; });
}

// Keeps the look (status taken at clock `at`, listing `names`) when every
// journal it met is this process's own and the folder had not changed within
// a tick of the status; else forgets the folder's look.
void keepLook(const QString& folder, const struct stat& st, const timespec& at, const QStringList& names)
{
    FolderLook l { st.st_dev, st.st_ino, st.st_mtim, st.st_ctim, {} };
    bool keep = nanoseconds(at) - std::max(nanoseconds(st.st_mtim), nanoseconds(st.st_ctim)) > kTimesTickNs;
    if (keep) {
        const QDir dir(folder);
        const std::lock_guard<std::mutex> own(ownJournalsMutex());
        for (const QString& name : names) {
            const QString path = dir.absoluteFilePath(name);
            if (!ownJournals().count(path)) {
                keep = false;
                break;
            }
            l.journals << path;
        }
    }
    const std::lock_guard<std::mutex> lock(looksMutex());
    if (keep)
        looks()[folder] = std::move(l);
    else
        looks().erase(folder);
}

} // namespace

// --- Scope ------------------------------------------------------------------------

namespace Undo {

int Begin()
{
    return Begin({});
}

int Begin(const std::vector<const TApolloTable*>& Tables)
{
    if (!tScope) {
        tScope = new ScopeState;
        tScope->only = Tables;
    }
    ScopeState& s = *tScope;
    std::vector<int> marks;
    for (const auto& j : s.journals)
        marks.push_back(j->file.entryCount());
    s.marks.push_back(std::move(marks));
    return ++s.level;
}

void Commit(int level)
{
    if (!tScope || level != tScope->level || level <= 0)
        throw talvex::EParamError(QStringLiteral("Undo::Commit"), QStringLiteral("nivel %1 de %2").arg(level).arg(Level()));
    ScopeState& s = *tScope;
    if (s.doomed)
        throw talvex::EMessageAbort(
            QStringLiteral("No se pueden guardar los cambios: una parte de la operación no se ha podido deshacer"));
    s.marks.pop_back();
    if (--s.level == 1 && !s.only.empty()) {
        // What the committed level changed through tables the scope does not
        // hold is final: marked so that no rollback or later open undoes it.
        for (const auto& [journal, entry] : s.outside)
            journal->file.markUndone(entry);
        s.outside.clear();
        std::erase_if(s.touched, [&](TableUndoHook* h) { return !s.holds(*h); });
    }
    if (s.level > 0)
        return;
    for (auto& j : s.journals) {
        j->disown();
        j->file.finish();
    }
    delete tScope;
    tScope = nullptr;
}

QStringList Rollback(int level) noexcept
{
    if (!tScope || level <= 0 || level > tScope->level)
        return {};
    ScopeState& s = *tScope;
    QStringList messages;
    std::vector<bool> failed;
    bool anyFailed = false;
    try {
        messages = undoFrom(s, s.marks[size_t(level - 1)], failed);
        anyFailed = std::find(failed.begin(), failed.end(), true) != failed.end();
    } catch (...) {
        anyFailed = true;
        failed.assign(s.journals.size(), true);
    }
    // The entries of the levels undone are no longer the holding scope's to keep.
    const std::vector<int>& from = s.marks[size_t(level - 1)];
    std::erase_if(s.outside, [&](const auto& o) {
        for (size_t j = 0; j < s.journals.size(); ++j)
            if (s.journals[j].get() == o.first)
                return o.second >= (j < from.size() ? from[j] : 0);
        return true;
    });
    s.marks.resize(size_t(level - 1));
    s.level = level - 1;
    s.appendJournal = nullptr;
    if (anyFailed)
        s.doomed = true;
    if (s.level > 0)
        return messages;
    for (size_t j = 0; j < s.journals.size(); ++j) {
        s.journals[j]->disown();
        // What could not be undone is left to the next open.
        if (j < failed.size() && failed[j])
            s.journals[j]->file.release();
        else
            s.journals[j]->file.finish();
    }
    delete tScope;
    tScope = nullptr;
    return messages;
}

int Level()
{
    return tScope ? tScope->level : 0;
}

void Hold(const std::vector<const TApolloTable*>& Tables)
{
    if (!tScope || tScope->only.empty())
        return;
    for (const TApolloTable* t : Tables)
        if (t && std::find(tScope->only.begin(), tScope->only.end(), t) == tScope->only.end())
            tScope->only.push_back(t);
}

QStringList Recover(const QString& dbfPath, const QByteArray& password)
{
    const QFileInfo info(dbfPath);
    return playOrphans(info.absoluteDir(), [&](const QString& fileName) -> OrphanPlayer {
        if (fileName.compare(info.fileName(), Qt::CaseInsensitive) != 0)
            return {};
        return [&](JournalFile& file, JournalContents& contents, int table) -> std::optional<QStringList> {
            return undoOnOwnHandle(file, contents, table, 0, dbfPath, password, true);
        };
    });
}

QStringList Recover(xbase::Table& engine, const QByteArray& password)
{
    const QFileInfo info(engine.path());
    return playOrphans(info.absoluteDir(), [&](const QString& fileName) -> OrphanPlayer {
        if (fileName.compare(info.fileName(), Qt::CaseInsensitive) != 0)
            return {};
        return [&](JournalFile& file, JournalContents& contents, int table) -> std::optional<QStringList> {
            return undoOn(file, contents, table, 0, engine, password, true, false);
        };
    });
}

QStringList RecoverFolder(const QString& Folder)
{
    const QDir folder(Folder);
    // A folder whose entries did not change since a look that found no
    // journal but this process's own holds no dead writer's either: no
    // listing, no journal opened.
    const QString key = folder.absolutePath();
    timespec at {};
    struct stat st {};
    const bool seen = ::clock_gettime(CLOCK_REALTIME, &at) == 0 && ::stat(QFile::encodeName(key).constData(), &st) == 0;
    if (seen && unchangedSinceLook(key, st))
        return {};
    QStringList listed;
    QStringList failures = playOrphans(folder, [&](const QString& fileName) -> OrphanPlayer {
        // The table objects of this process on the file: one open for
        // writing and browsing plays it through its own engine and index
        // (which meets a dead writer's record without its keys, where a new
        // open is refused while others keep the table open); else a handle
        // of its own, with the password of one of them.
        TableUndoHook* live = nullptr;
        std::optional<OrphanTable> own;
        {
            const std::lock_guard<std::mutex> lock(hooksMutex());
            for (TableUndoHook* h : allHooks()) {
                const xbase::Table& e = h->Engine();
                const QFileInfo named(e.isOpen() ? e.path() : h->Owner().FileName());
                if (named.fileName().compare(fileName, Qt::CaseInsensitive) != 0 ||
                    named.absolutePath() != folder.absolutePath())
                    continue;
                if (h->Browsing()) {
                    live = h;
                    break;
                }
                if (e.isOpen() && e.isExclusive())
                    return {};   // played by its own next open
                if (!own || (own->password.isEmpty() && !h->Password().isEmpty()))
                    own = OrphanTable{named.absoluteFilePath(), h->Password()};
            }
        }
        if (live)
            return [live](JournalFile& file, JournalContents& contents, int table) -> std::optional<QStringList> {
                QStringList m = undoOn(file, contents, table, 0, live->Engine(), live->Password(), true, true);
                live->Resync(false);
                return m;
            };
        if (!own)
            return {};
        return [own](JournalFile& file, JournalContents& contents, int table) -> std::optional<QStringList> {
            return undoOnOwnHandle(file, contents, table, 0, own->path, own->password, true, true);
        };
    }, &listed);
    if (seen)
        keepLook(key, st, at, listed);
    return failures;
}

void SetRecordNamer(RecordNamer Namer)
{
    recordNamer() = std::move(Namer);
}

} // namespace Undo

// --- Hook -------------------------------------------------------------------------

TableUndoHook::TableUndoHook(TApolloTable& owner, xbase::Table& engine) : FOwner(owner), FEngine(engine)
{
    FEngine.addObserver(this);
    const std::lock_guard<std::mutex> lock(hooksMutex());
    allHooks().push_back(this);
}

TableUndoHook::~TableUndoHook()
{
    {
        const std::lock_guard<std::mutex> lock(hooksMutex());
        std::erase(allHooks(), this);
    }
    FEngine.removeObserver(this);
    if (!tScope)
        return;
    auto& touched = tScope->touched;
    touched.erase(std::remove(touched.begin(), touched.end(), this), touched.end());
    auto& routes = tScope->routes;
    routes.erase(std::remove_if(routes.begin(), routes.end(), [this](const auto& r) { return r.hook == this; }),
                 routes.end());
    for (auto& j : tScope->journals)
        for (JournalTableRef& ref : j->tables)
            ref.hooks.erase(std::remove(ref.hooks.begin(), ref.hooks.end(), this), ref.hooks.end());
}

bool TableUndoHook::Writable() const
{
    return FOwner.Active() && FEngine.isOpen() && !FEngine.isReadOnly();
}

bool TableUndoHook::Browsing() const
{
    // A record being added is the dataset's until its post: the engine is free.
    return Writable() && (FOwner.State() == dsBrowse || FOwner.State() == dsInsert) &&
           FEngine.state() == xbase::Table::State::Browse;
}

QByteArray TableUndoHook::Password() const
{
    return FOwner.Password();
}

void TableUndoHook::CancelPending() noexcept
{
    try {
        if (FOwner.State() == dsEdit || FOwner.State() == dsInsert)
            FOwner.Cancel();
    } catch (...) {
    }
    try {
        if (FEngine.isOpen() && FEngine.state() != xbase::Table::State::Browse)
            FEngine.cancel();
    } catch (...) {
    }
}

void TableUndoHook::Resync(bool Move) noexcept
{
    try {
        FOwner.ResyncAfterUndo(Move);
    } catch (...) {
    }
}

void TableUndoHook::beforeChange(xbase::Table& table, const xbase::RecordChange& c)
{
    if (tUndoing) {
        if (tUndoWatch)
            (*tUndoWatch)();
        return;
    }
    const bool records = tScope && tScope->records(*this);
    if (records && std::find(tScope->touched.begin(), tScope->touched.end(), this) == tScope->touched.end())
        tScope->touched.push_back(this);
    countWrite();
    if (!records)
        return;
    ScopeState& s = *tScope;
    auto route = std::find_if(s.routes.begin(), s.routes.end(),
                              [&](const auto& r) { return r.hook == this && r.path == table.path(); });
    if (route == s.routes.end()) {
        FolderJournal& j = journalFor(s, table.path());
        s.routes.push_back({ this, table.path(), &j, tableFor(j, *this) });
        route = s.routes.end() - 1;
    }
    FolderJournal& j = *route->journal;
    const int number = route->table;
    const auto key = keyFor(table.isEncrypted(), j.tables[size_t(number)].password);
    int entry = -1;
    switch (c.kind) {
    case xbase::ChangeKind::Append:
        entry = s.appendEntry = j.file.addAppend(number, table.recCount(), undo::encipherImage(key, c.newRecord));
        s.appendJournal = &j;
        break;
    case xbase::ChangeKind::Update: {
        // The former contents of the memo fields the edit points elsewhere:
        // their blocks are freed once the record is written.
        std::vector<std::pair<int, QByteArray>> memos;
        const QVector<xbase::FieldInfo>& fields = table.fields();
        for (int i = 0; i < fields.size(); ++i) {
            const xbase::FieldInfo& f = fields[i];
            if (!xbase::isMemoType(f.type, f.width)
                || std::equal(c.oldRecord.begin() + f.offset, c.oldRecord.begin() + f.offset + f.width,
                              c.newRecord.begin() + f.offset))
                continue;
            const xbase::SmtPointer ptr = xbase::SmtPointer::decode(c.oldRecord.constData() + f.offset);
            QByteArray contents;
            if (ptr.state != xbase::SmtPointer::State::NeverSet && ptr.length > 0 && table.memo())
                contents = table.memo()->read(ptr);
            memos.emplace_back(i, std::move(contents));
        }
        entry = j.file.addEdit(number, c.recNo, undo::encipherImage(key, c.oldRecord),
                               undo::encipherImage(key, c.newRecord), memos);
        break;
    }
    case xbase::ChangeKind::Delete:
    case xbase::ChangeKind::Recall:
        entry = j.file.addFlag(c.kind == xbase::ChangeKind::Delete ? undo::EntryKind::Delete : undo::EntryKind::Recall,
                               number, c.recNo);
        break;
    }
    if (!s.holds(*this))
        s.outside.emplace_back(&j, entry);
}

void TableUndoHook::afterChange(xbase::Table&, const xbase::RecordChange& c)
{
    if (c.kind == xbase::ChangeKind::Append && tScope && tScope->appendJournal) {
        ScopeState& s = *tScope;
        FolderJournal* j = s.appendJournal;
        s.appendJournal = nullptr;
        j->file.setRecNo(s.appendEntry, c.recNo);
    }
    if (!tUndoing && tCounter.counting && tCounter.watch)
        (*tCounter.watch)(tCounter.writes, true);
}

void TableUndoHook::beforeRebuild(xbase::Table& table)
{
    if (tScope && !tUndoing && tScope->records(*this))
        throw talvex::EMessageAbort(
            QStringLiteral("No se puede compactar ni vaciar la tabla %1 durante una operación que se puede deshacer")
                .arg(table.path()));
}

// --- Test facility ------------------------------------------------------------------

TWriteFailure::TWriteFailure(int failAt)
{
    tCounter = WriteCounter { failAt, 0, false, true, nullptr };
}

TWriteFailure::TWriteFailure(int failAt, std::function<void(int, bool)> watch) : FWatch(std::move(watch))
{
    tCounter = WriteCounter { failAt, 0, false, true, FWatch ? &FWatch : nullptr };
}

TWriteFailure::~TWriteFailure()
{
    tCounter = WriteCounter {};
}

int TWriteFailure::Writes() const
{
    return tCounter.writes;
}

bool TWriteFailure::Fired() const
{
    return tCounter.fired;
}

TUndoWriteWatch::TUndoWriteWatch(std::function<void()> Watch) : FWatch(std::move(Watch))
{
    tUndoWatch = &FWatch;
}

TUndoWriteWatch::~TUndoWriteWatch()
{
    tUndoWatch = nullptr;
}

} // namespace db
