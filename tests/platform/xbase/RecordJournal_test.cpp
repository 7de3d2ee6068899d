// The record journal: a record rewritten across a 4 KiB page of the data
// file, with the writer killed in the middle of the write; the next open
// puts back one whole version of it, never the start of one and the end of
// another.
#include "ChildProcess.h"
#include "IndexCheck.h"
#include "XbaseTestSupport.h"
#include "platform/base/ProgramLog.h"
#include "platform/xbase/FileHandle.h"
#include "platform/xbase/NsxIndex.h"
#include "platform/xbase/SixCipher.h"
#include "platform/xbase/SmtMemo.h"
#include "platform/xbase/Table.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>
#include <algorithm>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <random>
#include <thread>
#include <unistd.h>

using namespace xbase;
using namespace xbase_test;

namespace torn_test {

// Records of a journal table's size: 18 text fields of 100 bytes and a memo,
// 1,811 bytes a record; about 44 % of them cross a 4 KiB page of the file.
constexpr int kTextFields = 18;
constexpr int kMemoField = kTextFields;
constexpr qint64 kPage = 4096;

QVector<FieldDef> wideFields()
{
    QVector<FieldDef> fields;
    for (int f = 1; f <= kTextFields; ++f)
        fields.push_back({ QStringLiteral("F%1").arg(f, 2, 10, QLatin1Char('0')), 'C', 100, 0 });
    fields.push_back({ QStringLiteral("NOTAS"), 'M', 10, 0 });
    return fields;
}

QString fieldText(quint32 rec, int version, int field)
{
    return QStringLiteral("r%1 v%2 f%3 ").arg(rec).arg(version).arg(field).repeated(8).leftJustified(100, QLatin1Char(' '), true);
}

QString memoOf(quint32 rec, int version)
{
    return QStringLiteral("notas r%1 v%2; ").arg(rec).arg(version).repeated(1 + int(rec * 7 + quint32(version) * 3) % 40);
}

// Every field of the current record (in edit or insert state) set to version.
void fill(Table& t, quint32 rec, int version)
{
    for (int f = 0; f < kTextFields; ++f)
        t.setString(f, fieldText(rec, version, f));
    t.setMemo(kMemoField, memoOf(rec, version));
}

// The version every field and the memo of record rec hold, or -1 with why.
int versionOf(Table& t, quint32 rec, QString& why)
{
    t.go(rec);
    const int version = t.getString(0).section(QLatin1Char(' '), 1, 1).mid(1).toInt();
    for (int f = 0; f < kTextFields; ++f) {
        if (t.getString(f) != fieldText(rec, version, f)) {
            why = QStringLiteral("record %1: field %2 holds \"%3\", field 1 version %4")
                      .arg(rec).arg(f + 1).arg(t.getString(f).left(12)).arg(version);
            return -1;
        }
    }
    QString memo;
    try {
        memo = t.getMemo(kMemoField);
    } catch (const talvex::EMessageAbort& e) {
        memo = e.message();
    }
    if (memo != memoOf(rec, version)) {
        why = QStringLiteral("record %1: the memo \"%2\" is not version %3").arg(rec).arg(memo.left(20)).arg(version);
        return -1;
    }
    return version;
}

qint64 offsetOf(const Table& t, quint32 rec)
{
    return qint64(t.header().headerLength) + qint64(rec - 1) * t.header().recordLength;
}

bool crossesPage(const Table& t, quint32 rec)
{
    const qint64 at = offsetOf(t, rec);
    return at / kPage != (at + t.header().recordLength - 1) / kPage;
}

// Creates the table with count records, each at version 0.
void createWide(const QString& path, quint32 count, const QByteArray& password = {})
{
    CreateOptions options;
    options.password = password;
    Table::create(path, wideFields(), options);
    Table t;
    t.open(path, { true, false, password });
    for (quint32 r = 1; r <= count; ++r) {
        t.append();
        fill(t, r, 0);
        t.post();
    }
}

QString journalOf(const QString& dir, const QString& table)
{
    return dir + QLatin1Char('/') + table + QStringLiteral(".TRJ");
}

QByteArray fileBytes(const QString& path, qint64 at, qint64 size)
{
    return ReadFile(path).mid(at, size);
}

// Records the program log's lines while installed.
class Lines : public talvex::LogSink {
public:
    void write(const QString& line) override { lines << line; }
    QStringList lines;
};

enum class Kill {
    BeforeRecord,    // the journal's entry written, the record not yet
    TornRecord,      // the record's first page written, the rest not
    BeforeDoneMark,  // the record written whole, its entry not marked done
};

enum class Expect { Before, After, AsLeft };

} // namespace torn_test


// A writer rewrites a record that crosses a page and is killed at a moment
// of the write.  The next writable open puts the record back whole: as
// before when the kill cut the write (or came before it), as after when the
// record was written; a journal entry that does not check is never played.
// The open need not have the table alone: another process keeping it open
// does not keep the record torn.  An encrypted table's journal holds its
// records enciphered.
TEST(TornRecord, KilledInTheMiddleOfARewriteLeavesOneWholeVersion)
{
    using namespace torn_test;
    struct Case {
        const char* name;
        bool exclusive;
        QByteArray password;
        bool survivor;
        Kill kill;
        bool damageEntry;
        Expect expect;
    };
    const Case cases[] = {
        { "shared writer, killed before the record", false, {}, false, Kill::BeforeRecord, false, Expect::Before },
        { "shared writer, record torn at the page", false, {}, false, Kill::TornRecord, false, Expect::Before },
        { "exclusive writer, record torn at the page", true, {}, false, Kill::TornRecord, false, Expect::Before },
        { "torn while another process keeps the table open", false, {}, true, Kill::TornRecord, false, Expect::Before },
        { "encrypted table, record torn at the page", false, "clave", false, Kill::TornRecord, false, Expect::Before },
        { "record written, killed before its entry is marked done", false, {}, false, Kill::BeforeDoneMark, false,
          Expect::After },
        { "torn, the journal's entry damaged", false, {}, false, Kill::TornRecord, true, Expect::AsLeft },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        const QString path = dir.path() + "/T.DBF";
        const QString trj = journalOf(dir.path(), "T");
        createWide(path, 12, c.password);
        quint32 rec = 0;
        qint64 at = 0, boundary = 0;
        int rl = 0;
        {
            Table t;
            t.open(path, { false, true, c.password });
            rl = t.header().recordLength;
            for (quint32 r = 2; r <= t.recCount() && !rec; ++r)
                if (crossesPage(t, r))
                    rec = r;
            ASSERT_NE(rec, 0u);
            at = offsetOf(t, rec);
            boundary = (at / kPage + 1) * kPage;
        }
        std::unique_ptr<ChildProcess> survivor;
        if (c.survivor) {
            survivor = std::make_unique<ChildProcess>([&](const ChildProcess::Channel& ch) {
                Table t;
                t.open(path, { false, true, c.password });
                ch.send('o');
                ch.receive();
                return 0;
            });
            ASSERT_EQ(survivor->receive(), 'o');
        }
        ChildProcess writer([&](const ChildProcess::Channel&) {
            Table t;
            t.open(path, { c.exclusive, false, c.password });
            t.go(rec);
            t.edit();
            fill(t, rec, 1);
            // The record as the post will store it.
            QByteArray image = t.currentRecord();
            image[0] = c.password.isEmpty() ? ' ' : 'E';
            if (!c.password.isEmpty())
                SixCipher::encipher(SixCipher::tableKey(c.password), image.data() + 1, image.size() - 1);
            bool written = false;
            setWriteFault([&](const QString& p, qint64 offset, qint64 size) {
                if (p == path && offset == at && size == rl) {
                    if (c.kill == Kill::BeforeRecord)
                        ::raise(SIGKILL);
                    if (c.kill == Kill::TornRecord) {
                        const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY);
                        (void)!::pwrite(fd, image.constData(), size_t(boundary - at), at);
                        ::raise(SIGKILL);
                    }
                    written = true;
                } else if (written && p == trj) {
                    ::raise(SIGKILL);
                }
                return 0;
            });
            t.post();
            return 0;
        });
        ASSERT_EQ(writer.wait(), -SIGKILL) << "the writer was not killed where the case says";
        if (c.damageEntry) {
            // The entry's images garbled, its checksum no longer checks.
            QByteArray bytes = ReadFile(trj);
            ASSERT_FALSE(bytes.isEmpty());
            for (qsizetype i = 40; i < std::min<qsizetype>(bytes.size(), 200); ++i)
                bytes[i] = char(bytes[i] ^ 0x5A);
            writeFile(trj, bytes);
        }
        if (!c.password.isEmpty()) {
            const QByteArray plain = fieldText(rec, 1, 0).toLatin1().left(20);
            EXPECT_FALSE(ReadFile(trj).contains(plain)) << "the journal holds a record in the clear";
        }
        const QByteArray left = fileBytes(path, at, rl);
        auto log = std::make_shared<Lines>();
        auto previous = talvex::ProgramLog::setSink(log);
        Table t;
        t.open(path, { false, false, c.password });
        talvex::ProgramLog::setSink(previous);
        if (c.expect == Expect::AsLeft) {
            EXPECT_EQ(fileBytes(path, at, rl), left) << "a damaged entry was played";
        } else {
            QString why;
            EXPECT_EQ(versionOf(t, rec, why), c.expect == Expect::Before ? 0 : 1) << why.toStdString();
            // The log says what was done with the entry: the record put
            // back, or found whole.
            const QString told = log->lines.join('\n');
            EXPECT_EQ(told.count("a medio escribir"), c.kill == Kill::TornRecord ? 1 : 0) << told.toStdString();
            EXPECT_EQ(told.count("está entero"), c.kill == Kill::TornRecord ? 0 : 1) << told.toStdString();
        }
        for (quint32 r = 1; r <= t.recCount(); ++r) {
            QString why;
            if (r != rec || c.expect != Expect::AsLeft) {
                EXPECT_GE(versionOf(t, r, why), 0) << why.toStdString();
            }
        }
        // An open that had the table alone leaves no journal behind.
        t.close();
        if (!c.survivor) {
            EXPECT_FALSE(QFile::exists(trj));
        }
        if (survivor)
            survivor->send('q');
    }
}

namespace torn_test {

// Copies every file of folder from into folder to (new files: new inodes,
// the folder another), as a backup restored or a move to another disk does.
void copyFolder(const QString& from, const QString& to)
{
    for (const QString& name : QDir(from).entryList(QDir::Files))
        ASSERT_TRUE(QFile::copy(from + QLatin1Char('/') + name, to + QLatin1Char('/') + name)) << name.toStdString();
}

// A shared writer of the table at path (with its index when indexed)
// killed in the middle of rewriting record rec to version 1: the record's
// first page written, the rest not.
void tearRecord(const QString& path, quint32 rec, bool indexed = false)
{
    ChildProcess writer([&](const ChildProcess::Channel&) {
        Table t;
        t.open(path, { false, false, {} });
        std::unique_ptr<NsxIndex> index(indexed ? new NsxIndex(t) : nullptr);
        const int rl = t.header().recordLength;
        const qint64 at = offsetOf(t, rec);
        const qint64 boundary = (at / kPage + 1) * kPage;
        t.go(rec);
        t.edit();
        fill(t, rec, 1);
        QByteArray image = t.currentRecord();
        image[0] = ' ';
        setWriteFault([&](const QString& p, qint64 offset, qint64 size) {
            if (p == path && offset == at && size == rl) {
                const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY);
                (void)!::pwrite(fd, image.constData(), size_t(boundary - at), at);
                ::raise(SIGKILL);
            }
            return 0;
        });
        t.post();
        return 0;
    });
    ASSERT_EQ(writer.wait(), -SIGKILL);
}

} // namespace torn_test

// A writer is killed with a record torn at a page while another workstation
// has the table open, and that workstation then reindexes.  The torn record
// is put back before its keys are worked out: the new index, which counts no
// unclean session, agrees with the record every later open reads.  Built
// from the torn record, it held the dead writer's key, which no open then
// checked once the record was put back.
TEST(TornRecord, AReindexOfASharedOpenPutsATornRecordBackBeforeItsKeys)
{
    using namespace torn_test;
    QTemporaryDir dir;
    const QString path = dir.path() + "/T.DBF";
    createWide(path, 20);
    quint32 rec = 0;
    {
        Table t;
        t.open(path, { true, false, {} });
        NsxIndex idx(t);
        ASSERT_EQ(idx.indexTag({}, "F01", "F01", 0, false, {}), 1);
        // The first field lies in the record's first page.
        for (quint32 r = 2; r <= t.recCount() && !rec; ++r)
            if (crossesPage(t, r) && (offsetOf(t, r) / kPage + 1) * kPage - offsetOf(t, r) > 200)
                rec = r;
        ASSERT_NE(rec, 0u);
    }
    Table t;
    t.open(path, { false, false, {} });
    NsxIndex idx(t);
    tearRecord(path, rec, true);
    idx.reindex();
    QString why;
    EXPECT_EQ(versionOf(t, rec, why), 0) << why.toStdString();
    EXPECT_EQ(indexDisagreement(t), QString());
    t.close();
    Table again;
    again.open(path, { false, false, {} });
    NsxIndex next(again);
    EXPECT_EQ(versionOf(again, rec, why), 0) << why.toStdString();
    EXPECT_EQ(indexDisagreement(again), QString());
    next.setIndexName("F01");
    EXPECT_TRUE(next.seek(fieldText(rec, 0, 0)));
    EXPECT_EQ(again.recNo(), rec);
}

// A rewrite costs a journal only for a record that crosses a page: one
// inside a page writes nothing beside the table.  The journal a session
// made goes at its close, exclusive or shared.
TEST(TornRecord, OnlyRecordsAcrossAPageAreJournalledAndTheJournalGoesAtClose)
{
    using namespace torn_test;
    QTemporaryDir dir;
    const QString path = dir.path() + "/T.DBF";
    const QString trj = journalOf(dir.path(), "T");
    createWide(path, 12);
    for (const bool exclusive : { true, false }) {
        SCOPED_TRACE(exclusive ? "exclusive" : "shared");
        Table t;
        t.open(path, { exclusive, false, {} });
        for (quint32 r = 1; r <= t.recCount(); ++r) {
            if (crossesPage(t, r))
                continue;
            t.go(r);
            t.edit();
            fill(t, r, exclusive ? 2 : 3);
            t.post();
        }
        EXPECT_FALSE(QFile::exists(trj)) << "a record inside one page was journalled";
        int crossing = 0;
        for (quint32 r = 1; r <= t.recCount(); ++r) {
            if (!crossesPage(t, r))
                continue;
            ++crossing;
            t.go(r);
            t.edit();
            fill(t, r, exclusive ? 2 : 3);
            t.post();
        }
        ASSERT_GT(crossing, 3);
        EXPECT_TRUE(QFile::exists(trj));
        t.close();
        EXPECT_FALSE(QFile::exists(trj));
        t.open(path, { false, true, {} });
        for (quint32 r = 1; r <= t.recCount(); ++r) {
            QString why;
            EXPECT_EQ(versionOf(t, r, why), exclusive ? 2 : 3) << why.toStdString();
        }
    }
}


// A data folder copied (a backup restored, a move to another disk) while a
// record's rewrite was cut between two pages: the copy's journal holds the
// entry its writer wrote in the original folder, which is the copy's own.
// The copy's open plays it, alone, exclusive or with another open keeping
// the copy; the journal goes once the entry is played; the log says what
// was done with it.  The original is left to its own open, which puts its
// record back too.  A renamed folder is the same folder.  Before, the copy
// took the entry for another folder's, left the record torn and, having the
// table alone, removed the journal.
TEST(TornRecord, ACopiedOrMovedFolderMendsItsOwnTornRecord)
{
    using namespace torn_test;
    enum class How { CopiedAlone, CopiedExclusive, CopiedWithAnotherOpen, Renamed };
    const struct {
        const char* name;
        How how;
    } cases[] = {
        { "copied, opened alone", How::CopiedAlone },
        { "copied, opened exclusive", How::CopiedExclusive },
        { "copied, another process keeping the copy open", How::CopiedWithAnotherOpen },
        { "renamed", How::Renamed },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir original, elsewhere;
        QString path = original.path() + "/T.DBF";
        createWide(path, 12);
        quint32 rec = 0;
        {
            Table t;
            t.open(path, { false, true, {} });
            for (quint32 r = 2; r <= t.recCount() && !rec; ++r)
                if (crossesPage(t, r))
                    rec = r;
        }
        ASSERT_NE(rec, 0u);
        tearRecord(path, rec);
        const QByteArray leftInOriginal = ReadFile(path);
        const QByteArray originalJournal = ReadFile(journalOf(original.path(), "T"));
        ASSERT_FALSE(originalJournal.isEmpty());
        QString folder = elsewhere.path() + "/copia";
        if (c.how == How::Renamed) {
            ASSERT_TRUE(QDir().rename(original.path(), folder));
        } else {
            ASSERT_TRUE(QDir().mkpath(folder));
            copyFolder(original.path(), folder);
        }
        const QString copy = folder + "/T.DBF";
        std::unique_ptr<ChildProcess> keeper;
        if (c.how == How::CopiedWithAnotherOpen) {
            keeper = std::make_unique<ChildProcess>([&](const ChildProcess::Channel& ch) {
                Table t;
                t.open(copy, { false, true, {} });
                ch.send('o');
                ch.receive();
                return 0;
            });
            ASSERT_EQ(keeper->receive(), 'o');
        }
        auto log = std::make_shared<Lines>();
        auto previous = talvex::ProgramLog::setSink(log);
        {
            Table t;
            t.open(copy, { c.how == How::CopiedExclusive, false, {} });
            talvex::ProgramLog::setSink(previous);
            QString why;
            EXPECT_EQ(versionOf(t, rec, why), 0) << why.toStdString();
            for (quint32 r = 1; r <= t.recCount(); ++r)
                EXPECT_GE(versionOf(t, r, why), 0) << why.toStdString();
        }
        const QString told = log->lines.join('\n');
        EXPECT_TRUE(told.contains(QStringLiteral("registro %1 a medio escribir").arg(rec)) && told.contains(copy))
            << told.toStdString();
        if (c.how != How::Renamed) {
            EXPECT_TRUE(told.contains("copió")) << told.toStdString();
        }
        if (keeper) {
            keeper->send('q');
            keeper->wait();
        }
        Table again;
        again.open(copy, { false, false, {} });
        again.close();
        EXPECT_FALSE(QFile::exists(journalOf(folder, "T"))) << "the journal stayed";
        if (c.how != How::Renamed) {
            // The original is as the kill left it, and its own open mends it.
            EXPECT_EQ(ReadFile(path), leftInOriginal);
            EXPECT_EQ(ReadFile(journalOf(original.path(), "T")), originalJournal);
            Table t;
            t.open(path, { false, false, {} });
            QString why;
            EXPECT_EQ(versionOf(t, rec, why), 0) << why.toStdString();
        }
    }
}

// The journal made by one open goes with the last open of the table to
// close, whichever of the two made it.
TEST(TornRecord, TheJournalGoesWithTheLastOpenToClose)
{
    using namespace torn_test;
    QTemporaryDir dir;
    const QString path = dir.path() + "/T.DBF";
    const QString trj = journalOf(dir.path(), "T");
    createWide(path, 12);
    Table writer;
    Table other;
    writer.open(path, { false, false, {} });
    other.open(path, { false, false, {} });
    quint32 across = 0;
    for (quint32 r = 1; r <= writer.recCount() && !across; ++r)
        if (crossesPage(writer, r))
            across = r;
    ASSERT_NE(across, 0u);
    writer.go(across);
    writer.edit();
    fill(writer, across, 4);
    writer.post();
    ASSERT_TRUE(QFile::exists(trj));
    writer.close();
    EXPECT_TRUE(QFile::exists(trj)) << "the journal went while the table was still open";
    other.close();
    EXPECT_FALSE(QFile::exists(trj));
    other.open(path, { false, true, {} });
    QString why;
    EXPECT_EQ(versionOf(other, across, why), 4) << why.toStdString();
}

namespace torn_test {

// Rewrites records across pages (each field and the memo to the record's
// next version) until killed; says "s R V" before a post and "p R V" after.
int rewriter(const QString& path, bool exclusive, quint32 seed, const ChildProcess::Channel& ch)
{
    Table t;
    t.open(path, { exclusive, false, {} });
    NsxIndex idx(t);
    std::vector<quint32> crossing;
    for (quint32 r = 1; r <= t.recCount(); ++r)
        if (crossesPage(t, r))
            crossing.push_back(r);
    std::mt19937 rng(seed);
    tell(ch, "o");
    for (;;) {
        const quint32 rec = crossing[rng() % crossing.size()];
        t.go(rec);
        const int version = t.getString(0).section(QLatin1Char(' '), 1, 1).mid(1).toInt() + 1;
        t.edit();
        fill(t, rec, version);
        tell(ch, "s " + QByteArray::number(rec) + ' ' + QByteArray::number(version));
        t.post();
        tell(ch, "p " + QByteArray::number(rec) + ' ' + QByteArray::number(version));
    }
}

} // namespace torn_test

// Torn mode (scripts/crash-test.sh ROUNDS torn): a writer, exclusive or
// shared by turns, rewrites records that cross a page (every field and the
// memo carry the record's version) and is killed at random moments, mostly
// within a post.  After each kill the table is opened as the program opens
// it (every other round while another process keeps it open): every record
// holds one version throughout, memo included, the one posted or the one in
// flight; the index agrees and no memo block is shared.
TEST(CrashSafety, KilledWhileRewritingRecordsAcrossPagesLeavesEachRecordOneVersion)
{
    using namespace torn_test;
    const int envRounds = qEnvironmentVariableIntValue("TALVEX_CRASH_ROUNDS");
    const int rounds = envRounds > 0 ? envRounds : 12;
    QTemporaryDir dir;
    const QString path = dir.path() + "/J.DBF";
    constexpr quint32 kRecords = 40;
    createWide(path, kRecords);
    {
        Table t;
        t.open(path, { true, false, {} });
        NsxIndex idx(t);
        idx.indexTag({}, "F01", "F01", 0, false, {});
    }
    std::vector<int> posted(kRecords + 1, 0);
    std::mt19937 rng(20260514);
    auto log = std::make_shared<Lines>();
    auto previous = talvex::ProgramLog::setSink(log);
    int inPost = 0;
    for (int round = 0; round < rounds; ++round) {
        SCOPED_TRACE(round);
        const bool exclusive = round % 2 == 0;
        std::unique_ptr<ChildProcess> survivor;
        if (!exclusive && round % 4 == 1) {
            survivor = std::make_unique<ChildProcess>([&](const ChildProcess::Channel& ch) {
                Table t;
                t.open(path, { false, true, {} });
                ch.send('o');
                ch.receive();
                return 0;
            });
            ASSERT_EQ(survivor->receive(), 'o');
        }
        quint32 flightRec = 0;
        int flightVersion = 0;
        {
            ChildProcess child([&](const ChildProcess::Channel& ch) { return rewriter(path, exclusive, quint32(round), ch); });
            auto apply = [&](const QByteArray& line) {
                const QList<QByteArray> w = line.split(' ');
                if (line.startsWith("s ")) {
                    flightRec = w[1].toUInt();
                    flightVersion = w[2].toInt();
                } else if (line.startsWith("p ")) {
                    posted[w[1].toUInt()] = w[2].toInt();
                    flightRec = 0;
                }
            };
            const int waitFor = 1 + int(rng() % 60);
            for (int m = 0; m < waitFor; ++m) {
                const QByteArray line = lineFrom(child);
                ASSERT_FALSE(line.isEmpty()) << "the writer stopped";
                apply(line);
            }
            // Mostly just as a post begins, when the record is about to be
            // written; now and then at any moment.
            const bool atPost = rng() % 4 != 0;
            while (atPost && flightRec == 0) {
                const QByteArray line = lineFrom(child);
                ASSERT_FALSE(line.isEmpty()) << "the writer stopped";
                apply(line);
            }
            std::this_thread::sleep_for(std::chrono::microseconds(atPost ? rng() % 80 : rng() % 400));
            child.kill();
            child.wait();
            for (QByteArray line; !(line = lineFrom(child)).isEmpty();)
                apply(line);
        }
        inPost += flightRec != 0;
        Table t;
        t.open(path, { false, false, {} });
        for (quint32 r = 1; r <= kRecords; ++r) {
            QString why;
            const int v = versionOf(t, r, why);
            ASSERT_GE(v, 0) << why.toStdString();
            if (r == flightRec)
                ASSERT_TRUE(v == posted[r] || v == flightVersion) << "record " << r << " version " << v;
            else
                ASSERT_EQ(v, posted[r]) << "record " << r;
            posted[r] = v;
        }
        t.close();
        survivor.reset();
        // Once nobody else has it open, the index agrees.
        t.open(path, { false, false, {} });
        NsxIndex idx(t);
        ASSERT_EQ(indexDisagreement(t), QString());
        std::vector<std::pair<quint32, quint32>> used;
        for (quint32 r = 1; r <= kRecords; ++r) {
            t.go(r);
            const SmtPointer p = SmtPointer::decode(t.rawField(kMemoField).constData());
            if (p.length)
                used.push_back({ p.block, p.block + SmtMemo::blocksFor(p.length, 32) });
        }
        for (const SmtExtent& e : t.memo()->header().freeList)
            used.push_back({ e.start, e.start + e.blocks });
        std::sort(used.begin(), used.end());
        for (size_t i = 1; i < used.size(); ++i)
            ASSERT_LE(used[i - 1].second, used[i].first) << "memo blocks shared";
    }
    talvex::ProgramLog::setSink(previous);
    const auto repaired = std::count_if(log->lines.begin(), log->lines.end(),
                                        [](const QString& l) { return l.contains("a medio escribir"); });
    std::printf("torn records: %d kills, %d within a post; torn records put back %d\n", rounds, inPost, int(repaired));
}

namespace torn_test {

// A line from the parent, in a child.
QByteArray lineIn(const ChildProcess::Channel& ch)
{
    QByteArray line;
    for (char c; (c = ch.receive()) != '\0' && c != '\n';)
        line += c;
    return line;
}

bool messageWaiting(const ChildProcess::Channel& ch)
{
    pollfd p { ch.in, POLLIN, 0 };
    return ::poll(&p, 1, 0) == 1;
}

// The version the current record (in edit state) holds, plus one.
int nextVersion(Table& t)
{
    return t.getString(0).section(QLatin1Char(' '), 1, 1).mid(1).toInt() + 1;
}

// Tells the parent each line of the program log ("l ...").
class LogToParent : public talvex::LogSink {
public:
    explicit LogToParent(const ChildProcess::Channel& ch) : ch_(ch) {}
    void write(const QString& line) override { tell(ch_, "l " + line.toUtf8()); }

private:
    ChildProcess::Channel ch_;
};

// A shared writer that rewrites records across pages ("s R V" before a post,
// "p R V" after) until killed.  tearAt > 0: its tearAt-th post writes the
// record's first page piece only and the process dies there, as a kill
// between two pages of the write leaves it.
int tearingWriter(const QString& path, quint32 seed, int tearAt, const ChildProcess::Channel& ch)
{
    Table t;
    t.open(path, { false, false, {} });
    NsxIndex idx(t);
    std::vector<quint32> crossing;
    for (quint32 r = 1; r <= t.recCount(); ++r)
        if (crossesPage(t, r))
            crossing.push_back(r);
    std::mt19937 rng(seed);
    tell(ch, "o");
    const int rl = t.header().recordLength;
    for (int posts = 0;;) {
        const quint32 rec = crossing[rng() % crossing.size()];
        t.go(rec);
        try {
            t.edit();
        } catch (const talvex::EMessageAbort&) {
            continue; // the survivor has it
        }
        const int version = nextVersion(t);
        fill(t, rec, version);
        if (++posts == tearAt) {
            QByteArray image = t.currentRecord();
            image[0] = ' ';
            const qint64 at = offsetOf(t, rec);
            const qint64 boundary = (at / kPage + 1) * kPage;
            setWriteFault([=](const QString& p, qint64 offset, qint64 size) {
                if (p == path && offset == at && size == rl) {
                    const int fd = ::open(QFile::encodeName(path).constData(), O_RDWR);
                    // "t 1" when the first page's piece changes: the record is torn.
                    QByteArray was(int(boundary - at), '\0');
                    (void)!::pread(fd, was.data(), size_t(was.size()), at);
                    tell(ch, was == image.left(was.size()) ? "t 0" : "t 1");
                    (void)!::pwrite(fd, image.constData(), size_t(boundary - at), at);
                    ::raise(SIGKILL);
                }
                return 0;
            });
        }
        tell(ch, "s " + QByteArray::number(rec) + ' ' + QByteArray::number(version));
        t.post();
        tell(ch, "p " + QByteArray::number(rec) + ' ' + QByteArray::number(version));
    }
}

// The survivor: a shared writer that rewrites records across pages ("p R V"
// after a post, "f R why" when one is refused) until told "k R" (the other
// writer died, R the record it was writing): then it rewrites kAfterKill
// records more, R among them ("P R V", "F R why"), says "d" and keeps the
// table open until told "q".  Its log lines go to the parent.
constexpr int kAfterKill = 10;

int survivor(const QString& path, quint32 seed, const ChildProcess::Channel& ch)
{
    talvex::ProgramLog::setSink(std::make_shared<LogToParent>(ch));
    Table t;
    t.open(path, { false, false, {} });
    NsxIndex idx(t);
    std::vector<quint32> crossing;
    for (quint32 r = 1; r <= t.recCount(); ++r)
        if (crossesPage(t, r))
            crossing.push_back(r);
    std::mt19937 rng(seed);
    tell(ch, "o");
    int left = -1;
    int ownTurn = -1;
    quint32 dead = 0;
    for (;;) {
        if (left < 0 && messageWaiting(ch)) {
            const QList<QByteArray> w = lineIn(ch).split(' ');
            dead = w.value(1).toUInt();
            left = kAfterKill;
            ownTurn = int(rng() % kAfterKill);
        }
        if (left == 0) {
            tell(ch, "d");
            lineIn(ch);
            return 0;
        }
        const quint32 rec = left > 0 && left - 1 == ownTurn && dead ? dead : crossing[rng() % crossing.size()];
        if (left > 0)
            --left;
        try {
            t.go(rec);
            t.edit();
            const int version = nextVersion(t);
            fill(t, rec, version);
            t.post();
            tell(ch, (left >= 0 ? "P " : "p ") + QByteArray::number(rec) + ' ' + QByteArray::number(version));
        } catch (const talvex::EMessageAbort& e) {
            if (t.state() != Table::State::Browse)
                t.cancel();
            tell(ch, (left >= 0 ? "F " : "f ") + QByteArray::number(rec) + ' ' + e.message().toUtf8());
        }
    }
}

} // namespace torn_test

// Survivors mode (scripts/crash-test.sh ROUNDS survivors): two workstations
// rewrite records across pages of one table; one is killed inside a record
// write (three rounds in four with the record's first page written and the
// rest not, else at a random moment) while the other goes on writing, the
// record the dead one was writing among its next posts.  The survivor's
// saves succeed (after a torn write none is refused), and the next open
// finds every record whole, one version throughout: the dead writer's entry
// is played by whoever meets it, never overwritten.
TEST(CrashSafety, AWriterKilledInsideAWriteWhileAnotherWritesOnLeavesNoTornRecord)
{
    using namespace torn_test;
    const int envRounds = qEnvironmentVariableIntValue("TALVEX_CRASH_ROUNDS");
    const int rounds = envRounds > 0 ? envRounds : 6;
    QTemporaryDir dir;
    const QString path = dir.path() + "/J.DBF";
    constexpr quint32 kRecords = 40;
    createWide(path, kRecords);
    {
        Table t;
        t.open(path, { true, false, {} });
        NsxIndex idx(t);
        idx.indexTag({}, "F01", "F01", 0, false, {});
    }
    std::vector<int> posted(kRecords + 1, 0);
    std::mt19937 rng(20260601);
    auto log = std::make_shared<Lines>();
    auto previous = talvex::ProgramLog::setSink(log);
    int tornWrites = 0, tornRecords = 0, tornLeft = 0, refusedAfterTear = 0, putBackBySurvivor = 0, survivorPosts = 0;
    for (int round = 0; round < rounds; ++round) {
        SCOPED_TRACE(round);
        const bool tear = round % 4 != 3;
        quint32 flightRec = 0;
        int flightVersion = 0;
        QStringList refusals;
        auto apply = [&](const QByteArray& line) {
            const QList<QByteArray> w = line.split(' ');
            if (line.startsWith("s ")) {
                flightRec = w[1].toUInt();
                flightVersion = w[2].toInt();
            } else if (line.startsWith("p ") || line.startsWith("P ")) {
                posted[w[1].toUInt()] = std::max(posted[w[1].toUInt()], w[2].toInt());
                if (w[1].toUInt() == flightRec && w[2].toInt() == flightVersion)
                    flightRec = 0;
                survivorPosts += line[0] == 'P';
            } else if (line.startsWith("F ")) {
                refusals << QString::fromUtf8(line);
            } else if (line.startsWith("l ") && line.contains("a medio escribir")) {
                ++putBackBySurvivor;
            } else if (line == "t 1") {
                ++tornRecords;
            }
        };
        ChildProcess other([&](const ChildProcess::Channel& ch) { return survivor(path, quint32(round) + 1000, ch); });
        ASSERT_EQ(lineFrom(other), "o");
        {
            const int tearAt = tear ? 1 + int(rng() % 30) : 0;
            ChildProcess writer([&](const ChildProcess::Channel& ch) {
                return tearingWriter(path, quint32(round), tearAt, ch);
            });
            ASSERT_EQ(lineFrom(writer), "o");
            if (tear) {
                for (QByteArray line; !(line = lineFrom(writer)).isEmpty();)
                    apply(line);
                ASSERT_EQ(writer.wait(), -SIGKILL) << "the writer did not die inside its write";
                ASSERT_NE(flightRec, 0u);
                ++tornWrites;
            } else {
                const int waitFor = 1 + int(rng() % 40);
                for (int m = 0; m < waitFor; ++m) {
                    const QByteArray line = lineFrom(writer);
                    ASSERT_FALSE(line.isEmpty()) << "the writer stopped";
                    apply(line);
                }
                std::this_thread::sleep_for(std::chrono::microseconds(rng() % 400));
                writer.kill();
                writer.wait();
                for (QByteArray line; !(line = lineFrom(writer)).isEmpty();)
                    apply(line);
            }
        }
        // The survivor goes on, the dead writer's record among its posts.
        const quint32 deadRec = flightRec;
        const int deadVersion = flightVersion;
        const QByteArray k = "k " + QByteArray::number(deadRec) + '\n';
        for (char c : k)
            other.send(c);
        for (QByteArray line; (line = lineFrom(other)) != "d";) {
            ASSERT_FALSE(line.isEmpty()) << "the survivor stopped";
            apply(line);
        }
        if (tear) {
            refusedAfterTear += int(refusals.size());
            EXPECT_TRUE(refusals.isEmpty()) << refusals.join('\n').toStdString();
        }
        // The next open, the survivor still at work: every record whole.
        std::vector<quint32> torn;
        {
            Table t;
            t.open(path, { false, false, {} });
            for (quint32 r = 1; r <= kRecords; ++r) {
                QString why;
                const int v = versionOf(t, r, why);
                if (v < 0) {
                    ADD_FAILURE() << why.toStdString();
                    torn.push_back(r);
                } else if (r == deadRec && v == deadVersion && v > posted[r]) {
                    posted[r] = v; // written whole before the kill
                } else {
                    EXPECT_EQ(v, posted[r]) << "record " << r;
                    posted[r] = v;
                }
            }
        }
        tornLeft += int(torn.size());
        other.send('q');
        other.send('\n');
        ASSERT_EQ(other.wait(), 0);
        // Alone, the index agrees; a torn record found is written whole so
        // that the rounds after go on from whole records.
        Table t;
        t.open(path, { false, false, {} });
        NsxIndex idx(t);
        for (const quint32 r : torn) {
            t.go(r);
            t.edit();
            fill(t, r, posted[r]);
            t.post();
        }
        ASSERT_EQ(indexDisagreement(t), QString());
    }
    talvex::ProgramLog::setSink(previous);
    const auto putBackAtOpen = std::count_if(log->lines.begin(), log->lines.end(),
                                             [](const QString& l) { return l.contains("a medio escribir"); });
    std::printf("survivors: %d rounds, %d writers killed inside a write (%d left their record torn, the rest wrote "
                "a first page holding the same bytes); torn records put back by the survivor %d, by the next open "
                "%d; torn records left after the next open %d; survivor's saves after a torn write refused %d (of "
                "%d saves after a kill)\n",
                rounds, tornWrites, tornRecords, putBackBySurvivor, int(putBackAtOpen), tornLeft, refusedAfterTear,
                survivorPosts);
    EXPECT_EQ(tornLeft, 0);
}

// Copied-folder mode (scripts/crash-test.sh ROUNDS copied-folder): a shared
// writer rewriting records across pages is killed inside a record write
// (three rounds in four with the record's first page written and the rest
// not, else at a random moment); the data folder is then copied whole to
// another (a backup restored, a move to another disk) and the copy opened as
// the program opens it: alone, exclusive, or while another process keeps
// the copy open, by turns.  Every record of the copy holds one version
// throughout, the one posted or the one in flight, and once alone its index
// agrees; the original is then opened and found the same way.  It prints
// the torn writes, the torn records the copy put back and those it left.
TEST(CrashSafety, ACopiedFolderMendsTheTornRecordsItWasCopiedWith)
{
    using namespace torn_test;
    const int envRounds = qEnvironmentVariableIntValue("TALVEX_CRASH_ROUNDS");
    const int rounds = envRounds > 0 ? envRounds : 6;
    QTemporaryDir dir;
    const QString folder = dir.path() + "/datos";
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString path = folder + "/J.DBF";
    constexpr quint32 kRecords = 40;
    createWide(path, kRecords);
    {
        Table t;
        t.open(path, { true, false, {} });
        NsxIndex idx(t);
        idx.indexTag({}, "F01", "F01", 0, false, {});
    }
    std::vector<int> posted(kRecords + 1, 0);
    std::mt19937 rng(20260715);
    auto log = std::make_shared<Lines>();
    auto previous = talvex::ProgramLog::setSink(log);
    int tornWrites = 0, tornRecords = 0, leftInCopy = 0, leftInOriginal = 0, journalsLeft = 0;
    // Checks every record of the folder's table against what was posted
    // (the record in flight may hold its new version); the torn ones.
    auto check = [&](const QString& table, quint32 flightRec, int flightVersion, std::vector<int>& found) {
        int torn = 0;
        Table t;
        t.open(table, { false, false, {} });
        for (quint32 r = 1; r <= kRecords; ++r) {
            QString why;
            const int v = versionOf(t, r, why);
            found[r] = v;
            if (v < 0) {
                ADD_FAILURE() << table.toStdString() << ": " << why.toStdString();
                ++torn;
            } else if (!(v == posted[r] || (r == flightRec && v == flightVersion))) {
                ADD_FAILURE() << table.toStdString() << ": record " << r << " version " << v << ", posted "
                              << posted[r];
            }
        }
        return torn;
    };
    for (int round = 0; round < rounds; ++round) {
        SCOPED_TRACE(round);
        const bool tear = round % 4 != 3;
        quint32 flightRec = 0;
        int flightVersion = 0;
        auto apply = [&](const QByteArray& line) {
            const QList<QByteArray> w = line.split(' ');
            if (line.startsWith("s ")) {
                flightRec = w[1].toUInt();
                flightVersion = w[2].toInt();
            } else if (line.startsWith("p ")) {
                posted[w[1].toUInt()] = w[2].toInt();
                flightRec = 0;
            } else if (line == "t 1") {
                ++tornRecords;
            }
        };
        {
            const int tearAt = tear ? 1 + int(rng() % 30) : 0;
            ChildProcess writer([&](const ChildProcess::Channel& ch) {
                return tearingWriter(path, quint32(round), tearAt, ch);
            });
            ASSERT_EQ(lineFrom(writer), "o");
            if (tear) {
                for (QByteArray line; !(line = lineFrom(writer)).isEmpty();)
                    apply(line);
                ASSERT_EQ(writer.wait(), -SIGKILL) << "the writer did not die inside its write";
                ++tornWrites;
            } else {
                const int waitFor = 1 + int(rng() % 40);
                for (int m = 0; m < waitFor; ++m) {
                    const QByteArray line = lineFrom(writer);
                    ASSERT_FALSE(line.isEmpty()) << "the writer stopped";
                    apply(line);
                }
                std::this_thread::sleep_for(std::chrono::microseconds(rng() % 400));
                writer.kill();
                writer.wait();
                for (QByteArray line; !(line = lineFrom(writer)).isEmpty();)
                    apply(line);
            }
        }
        QTemporaryDir elsewhere;
        const QString copyFolderPath = elsewhere.path() + "/copia";
        ASSERT_TRUE(QDir().mkpath(copyFolderPath));
        copyFolder(folder, copyFolderPath);
        const QString copy = copyFolderPath + "/J.DBF";
        const int how = round % 3; // alone, exclusive, another open keeping it
        std::unique_ptr<ChildProcess> keeper;
        if (how == 2) {
            keeper = std::make_unique<ChildProcess>([&](const ChildProcess::Channel& ch) {
                Table t;
                t.open(copy, { false, true, {} });
                ch.send('o');
                ch.receive();
                return 0;
            });
            ASSERT_EQ(keeper->receive(), 'o');
        }
        std::vector<int> inCopy(kRecords + 1, 0), inOriginal(kRecords + 1, 0);
        if (how == 1) {
            Table t;
            t.open(copy, { true, false, {} });
        }
        leftInCopy += check(copy, flightRec, flightVersion, inCopy);
        if (keeper) {
            keeper->send('q');
            keeper->wait();
        }
        {
            Table t;
            t.open(copy, { false, false, {} });
            NsxIndex idx(t);
            EXPECT_EQ(indexDisagreement(t), QString());
        }
        journalsLeft += QFile::exists(journalOf(copyFolderPath, "J"));
        // The original, opened after: its own entry put back the same way.
        leftInOriginal += check(path, flightRec, flightVersion, inOriginal);
        EXPECT_TRUE(inCopy == inOriginal) << "the copy and the original differ";
        for (quint32 r = 1; r <= kRecords; ++r)
            posted[r] = std::max(inOriginal[r], 0);
        // Torn records written whole, so that the rounds after go on from
        // whole records; alone, the index agrees.
        Table t;
        t.open(path, { false, false, {} });
        NsxIndex idx(t);
        for (quint32 r = 1; r <= kRecords; ++r) {
            if (inOriginal[r] >= 0)
                continue;
            t.go(r);
            t.edit();
            fill(t, r, 0);
            t.post();
        }
        ASSERT_EQ(indexDisagreement(t), QString());
    }
    talvex::ProgramLog::setSink(previous);
    const auto putBack = std::count_if(log->lines.begin(), log->lines.end(), [](const QString& l) {
        return l.startsWith("Tabla reparada") && l.contains("/copia/");
    });
    std::printf("copied folder: %d rounds, %d writers killed inside a write (%d left their record torn); in the "
                "copies: torn records put back %d, left torn %d, journals left after an open alone %d; in the "
                "originals: left torn %d\n",
                rounds, tornWrites, tornRecords, int(putBack), leftInCopy, journalsLeft, leftInOriginal);
    EXPECT_EQ(leftInCopy, 0);
    EXPECT_EQ(journalsLeft, 0);
}

// A workstation killed inside a record write across a page, while another
// keeps the table open and goes on: the entry the dead one left is played
// by the workstation that meets it (before it takes the slot for a rewrite
// of its own, or when it locks the torn record to edit it) and not
// overwritten; a record a live process holds locked is left until it lets
// go, and the next open then puts it back.
TEST(TornRecord, ADeadWritersEntryIsPlayedByTheWorkstationThatMeetsIt)
{
    using namespace torn_test;
    enum class Then { RewriteAnother, EditTheTornRecord, TornRecordLockedElsewhere };
    const struct {
        const char* name;
        Then then;
    } cases[] = {
        { "the survivor rewrites another record across a page", Then::RewriteAnother },
        { "the survivor edits the torn record", Then::EditTheTornRecord },
        { "the torn record is locked by a live process meanwhile", Then::TornRecordLockedElsewhere },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        const QString path = dir.path() + "/T.DBF";
        createWide(path, 12);
        quint32 torn = 0, other = 0;
        qint64 at = 0;
        int rl = 0;
        {
            Table t;
            t.open(path, { true, false, {} });
            NsxIndex idx(t);
            idx.indexTag({}, "F01", "F01", 0, false, {});
            rl = t.header().recordLength;
            for (quint32 r = 2; r <= t.recCount(); ++r) {
                if (!crossesPage(t, r))
                    continue;
                if (!torn)
                    torn = r;
                else if (!other)
                    other = r;
            }
            ASSERT_NE(other, 0u);
            at = offsetOf(t, torn);
        }
        // The survivor: 'w' rewrites the other record, 'e' edits the torn
        // one; it answers 'p' when the save went through, 'f' when refused.
        ChildProcess survivor([&](const ChildProcess::Channel& ch) {
            Table t;
            t.open(path, { false, false, {} });
            NsxIndex idx(t);
            ch.send('o');
            const quint32 rec = ch.receive() == 'w' ? other : torn;
            try {
                t.go(rec);
                t.edit();
                fill(t, rec, nextVersion(t));
                t.post();
                ch.send('p');
            } catch (const talvex::EMessageAbort&) {
                ch.send('f');
            }
            ch.receive();
            return 0;
        });
        ASSERT_EQ(survivor.receive(), 'o');
        ChildProcess writer([&](const ChildProcess::Channel&) {
            Table t;
            t.open(path, { false, false, {} });
            NsxIndex idx(t);
            t.go(torn);
            t.edit();
            fill(t, torn, 7);
            QByteArray image = t.currentRecord();
            image[0] = ' ';
            setWriteFault([&](const QString& p, qint64 offset, qint64 size) {
                if (p == path && offset == at && size == rl) {
                    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY);
                    (void)!::pwrite(fd, image.constData(), size_t((at / kPage + 1) * kPage - at), at);
                    ::raise(SIGKILL);
                }
                return 0;
            });
            t.post();
            return 0;
        });
        ASSERT_EQ(writer.wait(), -SIGKILL);
        std::unique_ptr<ChildProcess> holder;
        if (c.then == Then::TornRecordLockedElsewhere) {
            holder = std::make_unique<ChildProcess>([&](const ChildProcess::Channel& ch) {
                FileHandle f;
                f.open(path, FileHandle::Mode::ReadWrite);
                ch.send(f.tryLock(LockOffsets::record(torn), 1, FileHandle::LockKind::Write) ? 'o' : 'n');
                ch.receive();
                return 0;
            });
            ASSERT_EQ(holder->receive(), 'o');
        }
        survivor.send(c.then == Then::EditTheTornRecord ? 'e' : 'w');
        EXPECT_EQ(survivor.receive(), 'p') << "the survivor's save was refused";
        {
            // The next open, the survivor still there.
            Table t;
            t.open(path, { false, false, {} });
            QString why;
            switch (c.then) {
            case Then::RewriteAnother:
                EXPECT_EQ(versionOf(t, torn, why), 0) << why.toStdString();
                EXPECT_EQ(versionOf(t, other, why), 1) << why.toStdString();
                break;
            case Then::EditTheTornRecord:
                EXPECT_EQ(versionOf(t, torn, why), 1) << why.toStdString();
                break;
            case Then::TornRecordLockedElsewhere:
                EXPECT_EQ(versionOf(t, torn, why), -1) << "a record locked by a live process was rewritten";
                EXPECT_EQ(versionOf(t, other, why), 1) << why.toStdString();
                break;
            }
        }
        if (holder) {
            holder->send('q');
            EXPECT_EQ(holder->wait(), 0);
            holder.reset();
            Table t;
            t.open(path, { false, false, {} });
            QString why;
            EXPECT_EQ(versionOf(t, torn, why), 0) << why.toStdString();
        }
        survivor.send('q');
        EXPECT_EQ(survivor.wait(), 0);
        Table t;
        t.open(path, { false, false, {} });
        NsxIndex idx(t);
        EXPECT_EQ(indexDisagreement(t), QString());
        for (quint32 r = 1; r <= t.recCount(); ++r) {
            QString why;
            EXPECT_GE(versionOf(t, r, why), 0) << why.toStdString();
        }
    }
}
