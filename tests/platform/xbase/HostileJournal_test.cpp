// Files the engine finds beside a table under its own names that are not
// what it left there: the record journal as a symbolic link, a folder, a
// pipe or a file it cannot read, an entry of another table, an entry of the
// earlier format; the swap journal and the index the same way.  A writable
// open stops with the file and the reason, nothing outside the folder is
// written, and an entry is played only on its own table.
#include "XbaseTestSupport.h"
#include "platform/base/ProgramLog.h"
#include "platform/xbase/FileHandle.h"
#include "platform/xbase/NsxFile.h"
#include "platform/xbase/NsxIndex.h"
#include "platform/xbase/RecordJournal.h"
#include "platform/xbase/SwapJournal.h"
#include "platform/xbase/Table.h"

#include <QFile>
#include <gtest/gtest.h>
#include <cstring>
#include <functional>
#include <sys/stat.h>
#include <unistd.h>

using namespace xbase;
using namespace xbase_test;

namespace hostile_test {

constexpr qint64 kPage = 4096;

// 12 records of 1,811 bytes (18 text fields of 100 bytes and a memo): some
// cross a 4 KiB page of the file.
QVector<FieldDef> wideFields()
{
    QVector<FieldDef> fields;
    for (int f = 1; f <= 18; ++f)
        fields.push_back({ QStringLiteral("F%1").arg(f, 2, 10, QLatin1Char('0')), 'C', 100, 0 });
    fields.push_back({ QStringLiteral("NOTAS"), 'M', 10, 0 });
    return fields;
}

void createWide(const QString& path)
{
    Table::create(path, wideFields());
    Table t;
    t.open(path, { true, false, {} });
    for (quint32 r = 1; r <= 12; ++r) {
        t.append();
        for (int f = 0; f < 18; ++f)
            t.setString(f, QStringLiteral("r%1 v0 f%2").arg(r).arg(f));
        t.post();
    }
}

class Lines : public talvex::LogSink {
public:
    void write(const QString& line) override { lines << line; }
    QStringList lines;
};

// A table with record rec torn between two images (its first page piece of
// the new one, the rest of the old one), as a writer killed between two
// pages leaves it, and the entry that writer's journal holds for it.
struct Torn {
    QString path;
    quint32 rec = 0;
    qint64 at = 0;
    QByteArray before, after, torn;
    RecordJournal::Owner owner;

    explicit Torn(const QString& dir, const QString& name = QStringLiteral("T.DBF"))
    {
        path = dir + QLatin1Char('/') + name;
        createWide(path);
        Table t;
        t.open(path, { true, false, {} });
        owner = RecordJournal::ownerOf(path, t.header().headerLength, t.header().recordLength, t.fields());
        for (quint32 r = 2; r <= t.recCount() && !rec; ++r) {
            const qint64 o = qint64(t.header().headerLength) + qint64(r - 1) * t.header().recordLength;
            if (RecordJournal::crossesPage(o, t.header().recordLength)) {
                rec = r;
                at = o;
            }
        }
        before = t.recordBytes(rec);
        after = before;
        for (int f = 0; f < 18; ++f) {
            const QByteArray text = QStringLiteral("r%1 v1 f%2").arg(rec).arg(f).toLatin1().leftJustified(100, ' ');
            after.replace(1 + f * 100, 100, text);
        }
        const qint64 cut = (at / kPage + 1) * kPage - at;
        torn = after.left(cut) + before.mid(cut);
        t.close();
        writeAt(path, at, torn);
    }
    static void writeAt(const QString& file, qint64 offset, const QByteArray& bytes)
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        f.seek(offset);
        f.write(bytes);
    }
    QByteArray record() const { return ReadFile(path).mid(at, before.size()); }
    QByteArray entry(bool forward = false) const { return RecordJournal::entryBytes(owner, rec, before, after, forward); }
    QString journal() const { return RecordJournal::pathFor(path); }
};

// The entry an earlier build wrote: kind 'R' (no identity), 'B' and 'F'
// (the identity of the data file's name and fields, without the folder), or
// 'b' and 'f' (one identity of name, fields and folder); the same checksum
// (a 64-bit mix of the entry with its checksum field zero).
QByteArray earlierEntry(const RecordJournal::Owner& owner, quint32 recNo, const QByteArray& before,
                        const QByteArray& after, char kind = 'R', quint32 identity = 0)
{
    QByteArray e(24, '\0');
    std::memcpy(e.data(), "TVX", 3);
    e[3] = kind;
    auto put = [&e](int at, quint32 v, int bytes) {
        for (int i = 0; i < bytes; ++i)
            e[at + i] = char((v >> (8 * i)) & 0xFF);
    };
    put(4, quint32(owner.headerLength), 2);
    put(6, quint32(owner.recordLength), 2);
    put(8, recNo, 4);
    put(12, identity, 4);
    e += before + after;
    quint64 h = 0x243F6A8885A308D3ull ^ quint64(e.size());
    auto mix = [&h](quint64 w) {
        h = (h ^ w) * 0x9E3779B97F4A7C15ull;
        h ^= h >> 29;
    };
    qsizetype i = 0;
    for (; i + 8 <= e.size(); i += 8) {
        quint64 w = 0;
        if (i != 16)
            std::memcpy(&w, e.constData() + i, 8);
        mix(w);
    }
    quint64 tail = 0;
    std::memcpy(&tail, e.constData() + i, size_t(e.size() - i));
    mix(tail);
    h ^= h >> 32;
    put(16, quint32(h), 4);
    put(20, quint32(h >> 32), 4);
    return e;
}

// The entry the build before the last wrote for t's torn record ('B', 'F').
QByteArray previousEntry(const Torn& t, bool forward = false)
{
    return earlierEntry(t.owner, t.rec, t.before, t.after, forward ? 'F' : 'B', t.owner.earlierIdentity);
}

// The entry the last build wrote for t's torn record ('b', 'f'): the
// identity names the folder it was written in.
QByteArray lastBuildEntry(const Torn& t, bool forward = false)
{
    return earlierEntry(t.owner, t.rec, t.before, t.after, forward ? 'f' : 'b', t.owner.identity);
}

QString openFailure(const QString& path, const OpenOptions& options)
{
    try {
        Table t;
        t.open(path, options);
    } catch (const talvex::EMessageAbort& e) {
        return e.message();
    }
    return {};
}

} // namespace hostile_test

// A journal that is a symbolic link is never followed: a writable open that
// finds one stops with the file and the reason instead of playing the
// entry and writing its done mark into the file the link names, and a
// session whose journal is replaced by a link refuses the rewrite instead
// of writing its entry there.  Read-only opens are not concerned.
TEST(HostileJournal, ALinkedJournalIsNeverWrittenThrough)
{
    using namespace hostile_test;
    QTemporaryDir dir;
    QTemporaryDir elsewhere;
    const Torn torn(dir.path());
    const QString outside = elsewhere.path() + "/outside.bin";
    QByteArray outsideBytes = torn.entry();
    outsideBytes.append(QByteArray(4096, 'x'));
    writeFile(outside, outsideBytes);
    ASSERT_TRUE(QFile::link(outside, torn.journal()));
    auto log = std::make_shared<Lines>();
    auto previous = talvex::ProgramLog::setSink(log);
    for (const bool exclusive : { false, true }) {
        SCOPED_TRACE(exclusive ? "exclusive" : "shared");
        const QString why = openFailure(torn.path, { exclusive, false, {} });
        EXPECT_TRUE(why.contains(torn.journal()) && why.contains("enlace simbólico")) << why.toStdString();
    }
    EXPECT_EQ(ReadFile(outside), outsideBytes) << "the file the link names was written";
    EXPECT_EQ(torn.record(), torn.torn);
    EXPECT_TRUE(log->lines.join('\n').contains("Diario de registros rechazado")) << log->lines.join('\n').toStdString();
    EXPECT_EQ(openFailure(torn.path, { false, true, {} }), QString());

    // A link put in its place during a session.
    ASSERT_TRUE(QFile::remove(torn.journal()));
    Table t;
    t.open(torn.path, { false, false, {} });
    ASSERT_TRUE(QFile::link(outside, torn.journal()));
    t.go(torn.rec);
    try {
        t.edit();
        t.setString(0, QStringLiteral("cambiado"));
        t.post();
        ADD_FAILURE() << "the rewrite went through the link";
    } catch (const talvex::EMessageAbort& e) {
        EXPECT_TRUE(e.message().contains("enlace simbólico")) << e.message().toStdString();
    }
    if (t.state() != Table::State::Browse)
        t.cancel();
    EXPECT_EQ(ReadFile(outside), outsideBytes) << "the session wrote its entry through the link";
    talvex::ProgramLog::setSink(previous);
}

// A journal that cannot be opened or read (a folder, a pipe, a file without
// permission) stops the writable open with its file and reason: a torn
// record never stays torn in silence.  A pipe is refused without waiting.
TEST(HostileJournal, AJournalThatCannotBeReadStopsTheWritableOpenWithItsReason)
{
    using namespace hostile_test;
    struct Case {
        const char* name;
        const char* reason;
        bool (*make)(const QString& path);
    };
    const Case cases[] = {
        { "a folder", "carpeta", [](const QString& p) { return ::mkdir(QFile::encodeName(p).constData(), 0755) == 0; } },
        { "a pipe", "no es un fichero normal", [](const QString& p) { return ::mkfifo(QFile::encodeName(p).constData(), 0644) == 0; } },
        { "a file that cannot be read", "", [](const QString& p) {
              writeFile(p, QByteArray(8192, 'x'));
              return ::chmod(QFile::encodeName(p).constData(), 0) == 0 && ::geteuid() != 0;
          } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        const Torn torn(dir.path());
        if (!c.make(torn.journal())) {
            // (As the superuser every file can be read.)
            continue;
        }
        for (const bool exclusive : { false, true }) {
            const QString why = openFailure(torn.path, { exclusive, false, {} });
            EXPECT_TRUE(why.contains(torn.journal()) && why.contains(c.reason)) << why.toStdString();
        }
        EXPECT_EQ(openFailure(torn.path, { false, true, {} }), QString());
        ::chmod(QFile::encodeName(torn.journal()).constData(), 0644);
    }
}

// An entry names its table (the data file's name and fields, and its
// folder): one of another table, whose images the record is made of, is
// never played there; on its own table it is.  Entries of the earlier
// builds, which name no folder (or no table), are played as those builds
// played them; an entry of a write that put a record's previous bytes back
// keeps those.
TEST(HostileJournal, AnEntryIsPlayedOnlyOnItsOwnTable)
{
    using namespace hostile_test;
    QTemporaryDir dir;
    auto log = std::make_shared<Lines>();
    auto previous = talvex::ProgramLog::setSink(log);
    {
        // U holds the same layout and the same torn record; the entry is T's.
        const Torn t(dir.path(), QStringLiteral("T.DBF"));
        const Torn u(dir.path(), QStringLiteral("U.DBF"));
        writeFile(u.journal(), t.entry());
        Table table;
        table.open(u.path, { false, false, {} });
        table.close();
        EXPECT_EQ(u.record(), u.torn) << "an entry of another table was played";
        EXPECT_TRUE(log->lines.join('\n').contains("es de otra tabla")) << log->lines.join('\n').toStdString();
        writeFile(t.journal(), t.entry());
        table.open(t.path, { false, false, {} });
        table.close();
        EXPECT_EQ(t.record(), t.before);
    }
    const struct {
        const char* name;
        QByteArray (*entry)(const Torn&);
        bool keepsAfter;
    } kinds[] = {
        { "an entry of the earlier format", [](const Torn& t) { return earlierEntry(t.owner, t.rec, t.before, t.after); }, false },
        { "an entry of a write putting a record back", [](const Torn& t) { return t.entry(true); }, true },
        { "an entry of the build before the last (back)", [](const Torn& t) { return previousEntry(t); }, false },
        { "an entry of the build before the last (forward)", [](const Torn& t) { return previousEntry(t, true); }, true },
        { "an entry of the last build (back)", [](const Torn& t) { return lastBuildEntry(t); }, false },
        { "an entry of the last build (forward)", [](const Torn& t) { return lastBuildEntry(t, true); }, true },
    };
    for (const auto& k : kinds) {
        SCOPED_TRACE(k.name);
        QTemporaryDir kdir;
        const Torn t(kdir.path());
        for (const bool exclusive : { false, true }) {
            Torn::writeAt(t.path, t.at, t.torn);
            // An entry already done is not played again: mark it pending.
            writeFile(t.journal(), k.entry(t));
            Table table;
            table.open(t.path, { exclusive, false, {} });
            table.close();
            EXPECT_EQ(t.record(), k.keepsAfter ? t.after : t.before) << (exclusive ? "exclusive" : "shared");
        }
    }
    talvex::ProgramLog::setSink(previous);
}

// The swap journal the same way: a link, a folder or a pipe in its place
// stops the writable open with the reason and plays nothing; the link's
// file is not touched.
TEST(HostileJournal, ASwapJournalThatIsNoFileOfItsOwnIsRefused)
{
    using namespace hostile_test;
    QTemporaryDir dir;
    QTemporaryDir elsewhere;
    const QString path = dir.path() + "/T.DBF";
    createWide(path);
    const QString swp = SwapJournal::pathFor(path);
    const QString outside = elsewhere.path() + "/steps.txt";
    const QByteArray steps = "T.DBF\t\nEND\n";   // would remove the table
    writeFile(outside, steps);
    struct Case {
        const char* name;
        const char* reason;
        std::function<bool()> make;
    };
    const Case cases[] = {
        { "a link", "enlace simbólico", [&] { return QFile::link(outside, swp); } },
        { "a folder", "carpeta", [&] { return ::mkdir(QFile::encodeName(swp).constData(), 0755) == 0; } },
        { "a pipe", "no es un fichero normal", [&] { return ::mkfifo(QFile::encodeName(swp).constData(), 0644) == 0; } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(c.make());
        const QString why = openFailure(path, { false, false, {} });
        EXPECT_TRUE(why.contains(c.reason) && why.contains("no se ha aplicado")) << why.toStdString();
        EXPECT_TRUE(QFile::exists(path)) << "the table was removed";
        EXPECT_EQ(ReadFile(outside), steps);
        QFile::remove(swp);
        ::rmdir(QFile::encodeName(swp).constData());
    }
    EXPECT_EQ(openFailure(path, { false, false, {} }), QString());
}

// The index and the memo file: a folder or a pipe of their names is refused
// with the reason, even by a read-only open, which never waits on the pipe;
// a new index is never created through a link (it would empty the file the
// link names).
TEST(HostileJournal, IndexAndMemoFilesThatAreNoRegularFilesAreRefused)
{
    using namespace hostile_test;
    QTemporaryDir dir;
    QTemporaryDir elsewhere;
    const QString path = dir.path() + "/T.DBF";
    createWide(path);
    const QString smt = dir.path() + "/T.SMT";
    const QString nsx = NsxIndex::structuralPath(path);
    // The memo file a pipe: a read-only open refuses it at once.
    const QString smtAside = smt + ".aside";
    ASSERT_TRUE(QFile::rename(smt, smtAside));
    ASSERT_EQ(::mkfifo(QFile::encodeName(smt).constData(), 0644), 0);
    const QString why = openFailure(path, { false, true, {} });
    EXPECT_TRUE(why.contains("no es un fichero normal")) << why.toStdString();
    QFile::remove(smt);
    ASSERT_TRUE(QFile::rename(smtAside, smt));
    // The index a pipe.
    ASSERT_EQ(::mkfifo(QFile::encodeName(nsx).constData(), 0644), 0);
    try {
        NsxFile::open(nsx, true, true);
        ADD_FAILURE() << "a pipe opened as an index";
    } catch (const talvex::EMessageAbort& e) {
        EXPECT_TRUE(e.message().contains(nsx)) << e.message().toStdString();
    }
    EXPECT_EQ(NsxFile::uncleanMarkOf(nsx), 0);
    QFile::remove(nsx);
    // A link where the new index goes.
    const QString outside = elsewhere.path() + "/keep.txt";
    writeFile(outside, "keep me");
    ASSERT_TRUE(QFile::link(outside, nsx));
    EXPECT_THROW(NsxFile::create(nsx, false), talvex::EMessageAbort);
    EXPECT_EQ(ReadFile(outside), QByteArray("keep me"));
}

// A folder copied while an entry was pending (a backup restored, a move to
// another disk): the copy's journal holds the entry written in the original
// folder, of this build (which names the table and the folder apart) or of
// the last build (one identity of both).  It is the copy's own: the copy's
// open plays it on the copy's record, the journal goes, the log says so;
// the original is not touched.
TEST(HostileJournal, ACopiedFolderPlaysTheEntryWrittenInTheOriginal)
{
    using namespace hostile_test;
    const struct {
        const char* name;
        QByteArray (*entry)(const Torn&);
        bool keepsAfter;
    } kinds[] = {
        { "an entry of this build", [](const Torn& t) { return t.entry(); }, false },
        { "an entry of this build putting a record back", [](const Torn& t) { return t.entry(true); }, true },
        { "an entry of the last build", [](const Torn& t) { return lastBuildEntry(t); }, false },
        { "an entry of the last build putting a record back", [](const Torn& t) { return lastBuildEntry(t, true); }, true },
    };
    for (const auto& k : kinds) {
        SCOPED_TRACE(k.name);
        QTemporaryDir original, elsewhere;
        const Torn t(original.path());
        const QByteArray entry = k.entry(t);
        writeFile(t.journal(), entry);
        for (const char* name : { "T.DBF", "T.SMT", "T.TRJ" })
            ASSERT_TRUE(QFile::copy(original.path() + '/' + name, elsewhere.path() + '/' + name));
        const QString copy = elsewhere.path() + "/T.DBF";
        auto log = std::make_shared<Lines>();
        auto previous = talvex::ProgramLog::setSink(log);
        Table table;
        table.open(copy, { false, false, {} });
        table.close();
        talvex::ProgramLog::setSink(previous);
        EXPECT_EQ(ReadFile(copy).mid(t.at, t.before.size()), k.keepsAfter ? t.after : t.before);
        EXPECT_FALSE(RecordJournal::present(RecordJournal::pathFor(copy)));
        const QString told = log->lines.join('\n');
        EXPECT_TRUE(told.contains(copy) && told.contains("copió") && told.contains("borrado")) << told.toStdString();
        EXPECT_EQ(t.record(), t.torn);
        EXPECT_EQ(ReadFile(t.journal()), entry);
    }
}

// A journal that is a hard link to another folder's live journal (the same
// table name and layout, the same torn record): nothing of it is played,
// marked done or written over from here, whatever the open (alone, shared
// with another, exclusive) or a rewrite across a page of a session here;
// the record here stays torn and the log says so; the owner's open then
// puts its own record back.  An entry of the build before, which does not
// name its folder, is left too while the journal has another name, and is
// played by its folder once it has not.
TEST(HostileJournal, AJournalLinkedFromAnotherFolderTakesNothingFromItsOwner)
{
    using namespace hostile_test;
    const struct {
        const char* name;
        bool previousBuild;
        QByteArray (*entry)(const Torn&);
    } kinds[] = {
        { "an entry of this build", false, [](const Torn& t) { return t.entry(); } },
        { "an entry of the last build", false, [](const Torn& t) { return lastBuildEntry(t); } },
        { "an entry of the build before the last", true, [](const Torn& t) { return previousEntry(t); } },
    };
    for (const auto& k : kinds) {
        SCOPED_TRACE(k.name);
        QTemporaryDir dirA, dirB;
        const Torn a(dirA.path());
        const Torn b(dirB.path());
        ASSERT_EQ(a.torn, b.torn);
        QByteArray own = k.entry(a);
        own.append(QByteArray(8192 - own.size(), '\0'));
        writeFile(a.journal(), own);
        const qint64 slot = (RecordJournal::kEntryHead + 2 * qint64(a.before.size()) + 4095) / 4096 * 4096;
        auto log = std::make_shared<Lines>();
        auto previous = talvex::ProgramLog::setSink(log);
        {
            // Shared with another open of the table (open before the link
            // is made), and a rewrite across a page by this session.
            Table keeper;
            keeper.open(b.path, { false, false, {} });
            ASSERT_EQ(::link(QFile::encodeName(a.journal()).constData(), QFile::encodeName(b.journal()).constData()),
                      0);
            Table t;
            t.open(b.path, { false, false, {} });
            EXPECT_EQ(ReadFile(a.journal()), own) << "the open changed the owner's journal";
            quint32 other = 0;
            for (quint32 r = t.recCount(); r > b.rec && !other; --r)
                if (RecordJournal::crossesPage(qint64(t.header().headerLength) + qint64(r - 1) * t.header().recordLength,
                                               t.header().recordLength))
                    other = r;
            ASSERT_NE(other, 0u);
            t.go(other);
            t.edit();
            t.setString(0, QStringLiteral("reescrito aquí"));
            t.post();
            EXPECT_EQ(ReadFile(a.journal()).left(slot), own.left(slot)) << "the owner's entry was written over";
        }
        // Alone, shared or exclusive: the link goes, the file stays as it was.
        for (const bool exclusive : { false, true }) {
            SCOPED_TRACE(exclusive ? "exclusive" : "shared, alone");
            if (!RecordJournal::present(b.journal())) {
                ASSERT_EQ(::link(QFile::encodeName(a.journal()).constData(), QFile::encodeName(b.journal()).constData()),
                          0);
            }
            Table t;
            t.open(b.path, { exclusive, false, {} });
            t.close();
            EXPECT_FALSE(RecordJournal::present(b.journal()));
            EXPECT_EQ(ReadFile(a.journal()).left(slot), own.left(slot)) << "the owner's entry was taken";
        }
        talvex::ProgramLog::setSink(previous);
        EXPECT_EQ(b.record(), b.torn) << "another folder's entry was played";
        const QString told = log->lines.join('\n');
        EXPECT_TRUE(told.contains(b.path) && told.contains(QStringLiteral("registro %1").arg(b.rec))) << told.toStdString();
        Table owner;
        owner.open(a.path, { false, false, {} });
        EXPECT_EQ(a.record(), a.before) << "the owner's record was left torn";
    }
}

// A torn record whose entry fails its checks (cut short, one bit flipped,
// another table's entry in a copied journal, an entry of the last build
// naming another folder or table whose images the record is not made of)
// stays as it is, and the log names the table and the record; the entry is
// left as it is, its slot not taken by a rewrite of a session that keeps
// the journal.
TEST(HostileJournal, ATornRecordWhoseEntryFailsItsChecksStaysTornAndIsLogged)
{
    using namespace hostile_test;
    const struct {
        const char* name;
        const char* reason;
        QByteArray (*journal)(const Torn& here, const Torn& elsewhere);
    } cases[] = {
        { "the entry cut short", "cortada", [](const Torn& t, const Torn&) { return t.entry().left(1000); } },
        { "one bit of the entry flipped", "dañada",
          [](const Torn& t, const Torn&) {
              QByteArray e = t.entry();
              e[600] = char(e[600] ^ 0x04);
              return e;
          } },
        { "another table's entry", "otra tabla", [](const Torn&, const Torn& o) { return o.entry(); } },
        { "an entry of the last build, of another table with other records", "otra tabla o de otra carpeta",
          [](const Torn&, const Torn& o) {
              QByteArray before = o.before, after = o.after;
              before.replace(1, 6, "otro  ");
              after.replace(1, 6, "otro  ");
              return earlierEntry(o.owner, o.rec, before, after, 'b', o.owner.identity);
          } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir, elsewhere;
        const Torn t(dir.path());
        // The same layout and torn record, another table's name.
        const Torn o(elsewhere.path(), QStringLiteral("U.DBF"));
        const QByteArray bytes = c.journal(t, o);
        auto log = std::make_shared<Lines>();
        auto previous = talvex::ProgramLog::setSink(log);
        {
            // Another open of the table keeps the journal from going.
            Table keeper;
            keeper.open(t.path, { false, false, {} });
            writeFile(t.journal(), bytes);
            Table table;
            table.open(t.path, { false, false, {} });
            quint32 other = 0;
            for (quint32 r = table.recCount(); r > t.rec && !other; --r)
                if (RecordJournal::crossesPage(qint64(table.header().headerLength)
                                                   + qint64(r - 1) * table.header().recordLength,
                                               table.header().recordLength))
                    other = r;
            ASSERT_NE(other, 0u);
            table.go(other);
            table.edit();
            table.setString(0, QStringLiteral("reescrito"));
            table.post();
            EXPECT_EQ(ReadFile(t.journal()).left(bytes.size()), bytes) << "the entry was not left as it was";
        }
        talvex::ProgramLog::setSink(previous);
        EXPECT_EQ(t.record(), t.torn);
        const QString told = log->lines.join('\n');
        EXPECT_TRUE(told.contains(t.path) && told.contains(QStringLiteral("registro %1").arg(t.rec))
                    && told.contains(c.reason))
            << told.toStdString();
    }
}
