// Workstations that go on after another was killed in the middle of a
// change: they save the records it was writing, and an open that repairs
// the index after it never works a key out of a record it left torn.
#include "ChildProcess.h"
#include "IndexCheck.h"
#include "XbaseTestSupport.h"
#include "platform/base/ProgramLog.h"
#include "platform/xbase/FileHandle.h"
#include "platform/xbase/NsxIndex.h"
#include "platform/xbase/RecordJournal.h"
#include "platform/xbase/Table.h"

#include <QFile>
#include <gtest/gtest.h>
#include <chrono>
#include <fcntl.h>
#include <poll.h>
#include <random>
#include <thread>
#include <unistd.h>

using namespace xbase;
using namespace xbase_test;

namespace survivors_test {

class Lines : public talvex::LogSink {
public:
    void write(const QString& line) override { lines << line; }
    QStringList lines;
};

// 20 records of 41 bytes (each within one page), tags on both fields.
void createSmall(const QString& path)
{
    Table::create(path, { { "CODIGO", 'C', 10, 0 }, { "NOMBRE", 'C', 30, 0 } });
    Table t;
    t.open(path, { true, false, {} });
    for (int r = 1; r <= 20; ++r) {
        t.append();
        t.setString(0, QStringLiteral("C%1").arg(r, 4, 10, QLatin1Char('0')));
        t.setString(1, QStringLiteral("nombre %1").arg(r));
        t.post();
    }
    NsxIndex idx(t);
    idx.indexTag({}, "CODIGO", "CODIGO", 0, false, {});
    idx.indexTag({}, "NOMBRE", "UPPER(NOMBRE)", 0, false, {});
}

// 12 records of 1,801 bytes (18 text fields of 100 bytes), some across a
// 4 KiB page of the file; a tag on the first field.
QString wideText(quint32 rec, int version, int field)
{
    return QStringLiteral("r%1 v%2 f%3").arg(rec).arg(version).arg(field);
}

void createWide(const QString& path)
{
    QVector<FieldDef> fields;
    for (int f = 1; f <= 18; ++f)
        fields.push_back({ QStringLiteral("F%1").arg(f, 2, 10, QLatin1Char('0')), 'C', 100, 0 });
    Table::create(path, fields);
    Table t;
    t.open(path, { true, false, {} });
    for (quint32 r = 1; r <= 12; ++r) {
        t.append();
        for (int f = 0; f < 18; ++f)
            t.setString(f, wideText(r, 0, f));
        t.post();
    }
    NsxIndex idx(t);
    idx.indexTag({}, "F01", "F01", 0, false, {});
}

// The version every field of record rec holds, or -1.
int wideVersion(Table& t, quint32 rec)
{
    t.go(rec);
    const int version = t.getString(0).section(QLatin1Char(' '), 1, 1).mid(1).toInt();
    for (int f = 0; f < 18; ++f)
        if (t.getString(f).trimmed() != wideText(rec, version, f))
            return -1;
    return version;
}

} // namespace survivors_test

// A writer killed after its record reached the file and before its keys
// did leaves the tags with the record's entries of before (none, for an
// append).  The workstation still at work saves that record all the same:
// holding the record's lock, it drops the entries the dead writer left and
// puts in the record's key; its saves are never refused, and the index then
// agrees with the records.  (With no dead writer a missing key is still a
// damaged index: IndexIntegrity.KeyMissingFromATagFailsThePost….)
TEST(Survivors, SaveTheRecordADeadWriterLeftWithoutItsKeys)
{
    using namespace survivors_test;
    enum class Change { Edit, Append };
    const struct {
        const char* name;
        Change change;
    } cases[] = {
        { "an edit whose keys did not follow", Change::Edit },
        { "an append whose keys did not follow", Change::Append },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        const QString path = dir.path() + "/S.DBF";
        const QString nsx = NsxIndex::structuralPath(path);
        createSmall(path);
        // The survivor: this process, open before the writer dies.
        Table t;
        t.open(path, { false, false, {} });
        NsxIndex idx(t);
        ChildProcess writer([&](const ChildProcess::Channel& ch) {
            Table w;
            w.open(path, { false, false, {} });
            NsxIndex wi(w);
            bool recordWritten = false;
            setWriteFault([&](const QString& p, qint64, qint64) {
                if (p == path)
                    recordWritten = true;
                else if (p == nsx && recordWritten) {
                    ch.send('k'); // the record is in the file, its keys are next
                    ch.receive();
                }
                return 0;
            });
            if (c.change == Change::Edit) {
                w.go(7);
                w.edit();
            } else {
                w.append();
            }
            w.setString(0, QStringLiteral("X0001"));
            w.setString(1, QStringLiteral("escrito por el que muere"));
            w.post();
            return 0;
        });
        ASSERT_EQ(writer.receive(), 'k');
        writer.kill();
        const quint32 rec = c.change == Change::Edit ? 7 : 21;
        ASSERT_EQ(t.recCount(), c.change == Change::Edit ? 20u : 21u);
        auto log = std::make_shared<Lines>();
        auto previous = talvex::ProgramLog::setSink(log);
        for (int save = 1; save <= 2; ++save) {
            SCOPED_TRACE(save);
            t.go(rec);
            try {
                t.edit();
                t.setString(0, QStringLiteral("S%1").arg(save, 4, 10, QLatin1Char('0')));
                t.setString(1, QStringLiteral("guardado por el superviviente %1").arg(save));
                t.post();
            } catch (const talvex::EMessageAbort& e) {
                ADD_FAILURE() << "the survivor's save was refused: " << e.message().toStdString();
                t.cancel();
            }
        }
        talvex::ProgramLog::setSink(previous);
        EXPECT_TRUE(log->lines.join('\n').contains(QStringLiteral("registro %1").arg(rec)))
            << log->lines.join('\n').toStdString();
        // Sought by its key in both tags, the record is found.
        idx.setIndexName("CODIGO");
        EXPECT_TRUE(idx.seek("S0002"));
        EXPECT_EQ(t.recNo(), rec);
        idx.setIndexName("NOMBRE");
        EXPECT_TRUE(idx.seek("GUARDADO POR EL SUPERVIVIENTE 2"));
        EXPECT_EQ(t.recNo(), rec);
        idx.setIndexName({});
        t.close();
        Table alone;
        alone.open(path, { false, false, {} });
        NsxIndex aloneIdx(alone);
        EXPECT_EQ(indexDisagreement(alone), QString());
    }
}

// A writer killed with a record across a page half written, while another
// workstation holds that record's lock: the open meanwhile cannot put the
// record back.  When its index then checks or rebuilds the tags (the table
// held alone, or still shared), it plays the journal first: the record is
// back at its version of before and the tag agrees with it, never with the
// torn bytes; a shared open is not refused for a torn record.
TEST(Survivors, TheIndexRepairedAtTheOpenAgreesWithTheRecordTheJournalPutBack)
{
    using namespace survivors_test;
    enum class Then { Alone, StillShared };
    const struct {
        const char* name;
        Then then;
    } cases[] = {
        { "the other workstation closes: the open repairs alone", Then::Alone },
        { "the other workstation keeps the table open", Then::StillShared },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        const QString path = dir.path() + "/W.DBF";
        createWide(path);
        quint32 rec = 0;
        qint64 at = 0, cut = 0;
        int rl = 0;
        {
            Table t;
            t.open(path, { false, true, {} });
            rl = t.header().recordLength;
            // A record whose first field lies in its first page piece: torn,
            // its key is the new version's.
            for (quint32 r = 1; r <= t.recCount() && !rec; ++r) {
                const qint64 o = qint64(t.header().headerLength) + qint64(r - 1) * rl;
                const qint64 piece = (o / 4096 + 1) * 4096 - o;
                if (RecordJournal::crossesPage(o, rl) && piece > 101) {
                    rec = r;
                    at = o;
                    cut = piece;
                }
            }
            ASSERT_NE(rec, 0u);
        }
        // The other workstation: the table open; 'l' locks rec (a live
        // change of it), 'u' lets it go, 'q' closes.
        ChildProcess other([&](const ChildProcess::Channel& ch) {
            Table t;
            t.open(path, { false, false, {} });
            FileHandle f;
            f.open(path, FileHandle::Mode::ReadWrite);
            ch.send('o');
            for (char m; (m = ch.receive()) != 'q' && m != '\0';) {
                if (m == 'l')
                    ch.send(f.tryLock(LockOffsets::record(rec), 1, FileHandle::LockKind::Write) ? 'l' : 'n');
                else if (m == 'u') {
                    f.unlock(LockOffsets::record(rec), 1);
                    ch.send('u');
                }
            }
            return 0;
        });
        ASSERT_EQ(other.receive(), 'o');
        ChildProcess writer([&](const ChildProcess::Channel& ch) {
            Table w;
            w.open(path, { false, false, {} });
            NsxIndex wi(w);
            w.go(rec);
            w.edit();
            for (int f = 0; f < 18; ++f)
                w.setString(f, wideText(rec, 7, f));
            QByteArray image = w.currentRecord();
            setWriteFault([&](const QString& p, qint64 offset, qint64 size) {
                if (p == path && offset == at && size == rl) {
                    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY);
                    (void)!::pwrite(fd, image.constData(), size_t(cut), at);
                    ch.send('t');
                    ch.receive();
                }
                return 0;
            });
            w.post();
            return 0;
        });
        ASSERT_EQ(writer.receive(), 't');
        writer.kill();
        other.send('l');
        ASSERT_EQ(other.receive(), 'l');
        Table t;
        t.open(path, { false, false, {} });
        EXPECT_EQ(wideVersion(t, rec), -1) << "the record was put back while locked elsewhere";
        if (c.then == Then::Alone) {
            other.send('q');
            EXPECT_EQ(other.wait(), 0);
        } else {
            other.send('u');
            ASSERT_EQ(other.receive(), 'u');
        }
        try {
            NsxIndex idx(t);
            EXPECT_EQ(wideVersion(t, rec), 0);
            idx.setIndexName("F01");
            EXPECT_TRUE(idx.seek(wideText(rec, 0, 0)));
            EXPECT_EQ(t.recNo(), rec);
        } catch (const talvex::EMessageAbort& e) {
            ADD_FAILURE() << "the open was refused: " << e.message().toStdString();
        }
        t.close();
        if (c.then == Then::StillShared) {
            other.send('q');
            EXPECT_EQ(other.wait(), 0);
        }
        Table alone;
        alone.open(path, { false, false, {} });
        NsxIndex aloneIdx(alone);
        EXPECT_EQ(wideVersion(alone, rec), 0);
        EXPECT_EQ(indexDisagreement(alone), QString());
    }
}

// A survivor that locks the record a dead writer left torn, to edit it,
// while another process looks at the journal slot of that record's entry
// (an open playing the journal, which lets go of the slot once it finds the
// record locked): the survivor waits for the slot and puts the record back
// before it reads it, instead of editing the torn bytes.
TEST(Survivors, AnEditWaitsForTheSlotOfItsRecordsEntryAndNeverReadsItTorn)
{
    using namespace survivors_test;
    QTemporaryDir dir;
    const QString path = dir.path() + "/W.DBF";
    createWide(path);
    quint32 rec = 0;
    qint64 at = 0, cut = 0;
    int rl = 0;
    Table t;
    t.open(path, { false, false, {} });
    NsxIndex idx(t);
    rl = t.header().recordLength;
    for (quint32 r = 1; r <= t.recCount() && !rec; ++r) {
        const qint64 o = qint64(t.header().headerLength) + qint64(r - 1) * rl;
        if (RecordJournal::crossesPage(o, rl)) {
            rec = r;
            at = o;
            cut = (o / 4096 + 1) * 4096 - o;
        }
    }
    ASSERT_NE(rec, 0u);
    ChildProcess writer([&](const ChildProcess::Channel& ch) {
        Table w;
        w.open(path, { false, false, {} });
        NsxIndex wi(w);
        w.go(rec);
        w.edit();
        for (int f = 0; f < 18; ++f)
            w.setString(f, wideText(rec, 7, f));
        QByteArray image = w.currentRecord();
        setWriteFault([&](const QString& p, qint64 offset, qint64 size) {
            if (p == path && offset == at && size == rl) {
                const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY);
                (void)!::pwrite(fd, image.constData(), size_t(cut), at);
                ch.send('t');
                ch.receive();
            }
            return 0;
        });
        w.post();
        return 0;
    });
    ASSERT_EQ(writer.receive(), 't');
    writer.kill();
    // The dead writer's entry is in slot 0: another process holds its lock
    // and lets go 50 ms after it is told.
    ChildProcess looker([&](const ChildProcess::Channel& ch) {
        FileHandle f;
        f.open(RecordJournal::pathFor(path), FileHandle::Mode::ReadWrite);
        ch.send(f.tryLock((qint64(1) << 32) + 0, 1, FileHandle::LockKind::Write) ? 'h' : 'n');
        ch.receive();
        usleep(50 * 1000);
        f.unlock((qint64(1) << 32) + 0, 1);
        ch.send('u');
        ch.receive();
        return 0;
    });
    ASSERT_EQ(looker.receive(), 'h');
    looker.send('r');
    t.go(rec);
    t.edit();
    for (int f = 0; f < 18; ++f)
        EXPECT_EQ(t.getString(f).trimmed(), wideText(rec, 0, f)) << "the edit read the torn record";
    for (int f = 0; f < 18; ++f)
        t.setString(f, wideText(rec, 1, f));
    EXPECT_NO_THROW(t.post());
    EXPECT_EQ(looker.receive(), 'u');
    looker.send('q');
    EXPECT_EQ(wideVersion(t, rec), 1);
    t.close();
    Table alone;
    alone.open(path, { false, false, {} });
    NsxIndex aloneIdx(alone);
    EXPECT_EQ(indexDisagreement(alone), QString());
}

namespace survivors_test {

QByteArray lineIn(const ChildProcess::Channel& ch)
{
    QByteArray line;
    for (char c; (c = ch.receive()) != '\0' && c != '\n';)
        line += c;
    return line;
}

// Gives record rec of the small table its version's code and name.
void setVersion(Table& t, quint32 rec, int version)
{
    t.setString(0, QStringLiteral("R%1V%2").arg(rec).arg(version));
    t.setString(1, QStringLiteral("registro %1 version %2").arg(rec).arg(version));
}

// A shared writer of the small table, rewriting (and now and then
// appending) records until it dies; with stopAt > 0 its stopAt-th change
// says "h" once the record is in the file and waits there, before its keys,
// for the parent to kill it.
int pageWriter(const QString& path, quint32 seed, int stopAt, const ChildProcess::Channel& ch)
{
    Table t;
    t.open(path, { false, false, {} });
    NsxIndex idx(t);
    const QString nsx = NsxIndex::structuralPath(path);
    std::mt19937 rng(seed);
    bool armed = false, recordWritten = false, appending = false;
    setWriteFault([&](const QString& p, qint64, qint64) {
        if (!armed)
            return 0;
        if (p == path)
            recordWritten = true;
        else if (p == nsx && recordWritten) {
            tell(ch, "h " + QByteArray::number(appending ? t.recCount() : t.recNo()));
            lineIn(ch);
        }
        return 0;
    });
    tell(ch, "o");
    for (int changes = 1;; ++changes) {
        // From the stopAt-th change on, the first that writes its record.
        armed = stopAt > 0 && changes >= stopAt;
        recordWritten = false;
        appending = rng() % 8 == 0;
        try {
            if (appending) {
                t.append();
                setVersion(t, t.recCount() + 1, 0);
            } else {
                t.go(1 + rng() % t.recCount());
                t.edit();
                setVersion(t, t.recNo(), int(rng() % 1000) + 1);
            }
            t.post();
        } catch (const talvex::EMessageAbort&) {
            if (t.state() != Table::State::Browse)
                t.cancel(); // the survivor has the record
        }
    }
}

// The survivor: rewrites records of the small table ("f why" when a save
// is refused) until told "k R" (the other writer died, R the record it was
// changing): then it makes ten saves more, R among them ("F why" when
// refused, "P" when saved), says "d" and keeps the table open until told.
int pageSurvivor(const QString& path, quint32 seed, const ChildProcess::Channel& ch)
{
    Table t;
    t.open(path, { false, false, {} });
    NsxIndex idx(t);
    std::mt19937 rng(seed);
    tell(ch, "o");
    int left = -1, ownTurn = -1;
    quint32 dead = 0;
    for (;;) {
        pollfd p { ch.in, POLLIN, 0 };
        if (left < 0 && ::poll(&p, 1, 0) == 1) {
            dead = lineIn(ch).split(' ').value(1).toUInt();
            left = 10;
            ownTurn = int(rng() % 10);
        }
        if (left == 0) {
            tell(ch, "d");
            lineIn(ch);
            return 0;
        }
        const quint32 count = t.recCount();
        quint32 rec = 1 + rng() % count;
        if (left > 0 && left - 1 == ownTurn && dead >= 1 && dead <= count)
            rec = dead;
        if (left > 0)
            --left;
        try {
            t.go(rec);
            t.edit();
            setVersion(t, rec, int(rng() % 1000) + 1001);
            t.post();
            if (left >= 0)
                tell(ch, "P");
        } catch (const talvex::EMessageAbort& e) {
            if (t.state() != Table::State::Browse)
                t.cancel();
            tell(ch, (left >= 0 ? "F " : "f ") + e.message().toUtf8());
        }
    }
}

} // namespace survivors_test

// Survivors-page mode (scripts/crash-test.sh ROUNDS survivors-page): two
// workstations change records inside one page of a table with two tags; one
// is killed three rounds in four once its record is in the file and before
// its keys (else at a random moment), while the other goes on, the record
// the dead one was changing among its next saves.  None of the survivor's
// saves after the kill is refused, and alone the index agrees.
TEST(CrashSafety, AWriterKilledBetweenARecordAndItsKeysLeavesNoSaveRefused)
{
    using namespace survivors_test;
    const int envRounds = qEnvironmentVariableIntValue("TALVEX_CRASH_ROUNDS");
    const int rounds = envRounds > 0 ? envRounds : 6;
    QTemporaryDir dir;
    const QString path = dir.path() + "/P.DBF";
    createSmall(path);
    std::mt19937 rng(20261216);
    int aimed = 0, refused = 0, roundsRefused = 0, savesAfter = 0;
    for (int round = 0; round < rounds; ++round) {
        SCOPED_TRACE(round);
        const bool aim = round % 4 != 3;
        ChildProcess other([&](const ChildProcess::Channel& ch) { return pageSurvivor(path, quint32(round) + 500, ch); });
        ASSERT_EQ(lineFrom(other), "o");
        quint32 deadRec = 0;
        {
            ChildProcess writer([&](const ChildProcess::Channel& ch) {
                return pageWriter(path, quint32(round), aim ? 1 + int(rng() % 20) : 0, ch);
            });
            ASSERT_EQ(lineFrom(writer), "o");
            if (aim) {
                const QByteArray held = lineFrom(writer);
                ASSERT_TRUE(held.startsWith("h ")) << held.constData();
                deadRec = held.mid(2).toUInt();
                ++aimed;
            } else {
                std::this_thread::sleep_for(std::chrono::microseconds(rng() % 3000));
            }
            writer.kill();
        }
        const QByteArray k = "k " + QByteArray::number(deadRec) + '\n';
        for (char c : k)
            other.send(c);
        QStringList refusals;
        for (QByteArray line; (line = lineFrom(other)) != "d";) {
            ASSERT_FALSE(line.isEmpty()) << "the survivor stopped";
            if (line.startsWith("F "))
                refusals << QString::fromUtf8(line);
            savesAfter += line == "P" || line.startsWith("F ");
        }
        refused += int(refusals.size());
        roundsRefused += !refusals.isEmpty();
        EXPECT_TRUE(refusals.isEmpty()) << refusals.join('\n').toStdString();
        other.send('q');
        other.send('\n');
        ASSERT_EQ(other.wait(), 0);
        Table t;
        t.open(path, { false, false, {} });
        NsxIndex idx(t);
        ASSERT_EQ(indexDisagreement(t), QString());
    }
    std::printf("survivors-page: %d rounds, %d writers killed between a record and its keys; survivor's saves after "
                "a kill refused %d in %d rounds (of %d saves after a kill)\n",
                rounds, aimed, refused, roundsRefused, savesAfter);
}
