// A post on a disk that runs out of room leaves the table as before it, and
// a record that a failed write left without its keys is never missed in
// silence: every open of the table, in this process and in others, refuses
// to seek through that index until it is rebuilt.
#include "ChildProcess.h"
#include "IndexCheck.h"
#include "XbaseTestSupport.h"

#include "platform/base/Exceptions.h"
#include "platform/xbase/FileHandle.h"
#include "platform/xbase/NsxFile.h"
#include "platform/xbase/NsxIndex.h"
#include "platform/xbase/Table.h"

#include <QFile>
#include <QtEndian>
#include <gtest/gtest.h>
#include <cerrno>
#include <optional>

using namespace xbase;
using namespace xbase_test;

namespace {

// A customers table: a nine-digit code, a name, a memo; tags on both.
struct CustomerFiles {
    QTemporaryDir dir;
    QString dbf() const { return dir.path() + "/CLI.DBF"; }
    QString nsx() const { return dir.path() + "/CLI.NSX"; }
    QString smt() const { return dir.path() + "/CLI.SMT"; }
    static QString code(int i) { return QStringLiteral("%1").arg(i, 9, 10, QLatin1Char('0')); }

    explicit CustomerFiles(int records)
    {
        Table::create(dbf(), { { "CODIGO", 'C', 9, 0 }, { "NOMBRE", 'C', 50, 0 }, { "NOTAS", 'M', 10, 0 } });
        Table t;
        t.open(dbf(), { true, false, {} });
        NsxIndex idx(t);
        idx.indexTag({}, "COD", "CODIGO", 0, false, {});
        idx.indexTag({}, "NOM", "UPPER(NOMBRE)", 0, false, {});
        for (int i = 1; i <= records; ++i) {
            t.append();
            t.setString("CODIGO", code(i));
            t.setString("NOMBRE", QStringLiteral("Cliente %1").arg(i));
            t.setMemo(2, QStringLiteral("nota ").repeated(i % 9));
            t.post();
        }
    }
    struct Saved {
        QByteArray dbf, nsx, smt;
    };
    Saved save() const { return { ReadFile(dbf()), ReadFile(nsx()), ReadFile(smt()) }; }
    void restore(const Saved& s) const
    {
        writeFile(dbf(), s.dbf);
        writeFile(nsx(), s.nsx);
        writeFile(smt(), s.smt);
    }
};

// Customers after which the next one's keys split a leaf of each tag.
constexpr int kSplitAt = 199;

// The new customer the tests post: its code, a name and a note.
void appendCustomer(Table& t, int i)
{
    t.append();
    t.setString("CODIGO", CustomerFiles::code(i));
    t.setString("NOMBRE", QStringLiteral("Cliente nuevo %1").arg(i));
    t.setMemo(2, QStringLiteral("Notas del cliente nuevo, que ocupan más de un bloque del fichero de notas."));
    t.post();
}

// The records' bytes (the data file without its header and EOF byte).
QList<QByteArray> recordsOf(Table& t)
{
    QList<QByteArray> out;
    for (quint32 r = 1; r <= t.recCount(); ++r)
        out << t.recordBytes(r);
    return out;
}

// A disk with `free` bytes left: a write takes what it overwrites and as
// many new bytes as remain, then fails (ENOSPC).  Records each write that
// grows a file: the bytes free before it and how many it adds.
class DiskRoom {
public:
    struct Growth {
        QString path;
        qint64 before;
        qint64 bytes;
    };
    explicit DiskRoom(qint64 free) : free_(free)
    {
        old_ = setWriteRoom([this](const QString& path, qint64 offset, qint64 size, qint64 fileSize) {
            const qint64 over = std::max<qint64>(fileSize - offset, 0);
            const qint64 inPlace = std::min(size, over);
            const qint64 grows = size - inPlace;
            if (grows > 0)
                growths.push_back({ path, used_, grows });
            const qint64 taken = std::min(grows, free_ - used_);
            used_ += taken;
            return inPlace + taken;
        });
    }
    ~DiskRoom() { setWriteRoom(old_); }
    std::vector<Growth> growths;

private:
    WriteRoom old_;
    qint64 free_;
    qint64 used_ = 0;
};

} // namespace

// A new customer posted on a disk that runs out of room at every place a
// write of the post grows a file: nothing of the growing write fits, or all
// of it but its last byte (a record whole but for its EOF byte counts by the
// file's size).  The post either fails and leaves every record as it was
// with the index agreeing, or stands whole with its keys; and once the disk
// has room the same post goes through.  (A table used alone holds the keys
// of appends and its changed pages back: when they cannot be written at the
// flush, the record stands and is found, or refused when keys were lost,
// and the close or the next open puts the index right.)  Before, with the record whole and
// its EOF byte missing, the post failed ("No space left on device") with the
// record counted and no key of it in the index, and posted again it was
// stored twice.
TEST(FullDisk, APostIsAllOrNothingWhereverTheDiskRunsOut)
{
    bool indexGrew = false;
    for (const bool exclusive : { false, true }) {
        // The second size makes the new keys split a leaf: the index grows too.
        for (const int records : { 6, kSplitAt }) {
            SCOPED_TRACE(testing::Message() << (exclusive ? "exclusive" : "shared") << ", " << records << " records");
            CustomerFiles files(records);
            const CustomerFiles::Saved saved = files.save();
            // The writes that grow a file in the complete post.
            std::vector<DiskRoom::Growth> growths;
            {
                Table t;
                t.open(files.dbf(), { exclusive, false, {} });
                NsxIndex idx(t);
                DiskRoom room(qint64(1) << 40);
                appendCustomer(t, records + 1);
                idx.flush();
                growths = room.growths;
            }
            ASSERT_GE(growths.size(), 2u);   // the note, the record
            for (const DiskRoom::Growth& g : growths) {
                indexGrew = indexGrew || g.path == files.nsx();
                for (const qint64 free : { g.before, g.before + g.bytes - 1 }) {
                    SCOPED_TRACE(testing::Message() << g.path.toStdString() << " +" << g.bytes << ", " << free
                                                    << " bytes free");
                    files.restore(saved);
                    std::optional<Table> t(std::in_place);
                    t->open(files.dbf(), { exclusive, false, {} });
                    std::optional<NsxIndex> idx(std::in_place, *t);
                    idx->setIndexName("COD");
                    const QList<QByteArray> before = recordsOf(*t);
                    bool posted = false, flushed = false;
                    {
                        DiskRoom room(free);
                        try {
                            appendCustomer(*t, records + 1);
                            posted = true;
                            idx->flush();
                            flushed = true;
                        } catch (const talvex::EMessageAbort&) {
                        }
                    }
                    if (!posted) {
                        EXPECT_EQ(t->recCount(), quint32(records));
                        EXPECT_TRUE(recordsOf(*t) == before) << "the records changed";
                        idx->flush();
                        EXPECT_EQ(indexDisagreement(*t), QString());
                        // The form posts again once the disk has room.
                        ASSERT_NO_THROW(t->post());
                    } else if (!flushed) {
                        // A table used alone: the pages it held back could
                        // not be written.  The record stands, found through
                        // the pages held to be written again, or, when its
                        // keys were lost, refused until the next open alone
                        // rebuilds the index.
                        EXPECT_TRUE(exclusive);
                        try {
                            EXPECT_TRUE(idx->seek(CustomerFiles::code(records + 1)));
                        } catch (const talvex::EMessageAbort& e) {
                            EXPECT_TRUE(e.message().contains(QStringLiteral("Hay que regenerar"))) << e.message().toStdString();
                        }
                        idx.reset();
                        try {
                            t->close();
                        } catch (const talvex::EMessageAbort&) {
                        }
                        t.emplace();
                        t->open(files.dbf(), { exclusive, false, {} });
                        idx.emplace(*t);
                        idx->setIndexName("COD");
                    }
                    idx->flush();
                    EXPECT_EQ(t->recCount(), quint32(records + 1));
                    EXPECT_TRUE(idx->seek(CustomerFiles::code(records + 1)));
                    EXPECT_EQ(t->getString("CODIGO"), CustomerFiles::code(records + 1));
                    EXPECT_EQ(indexDisagreement(*t), QString());
                    if (testing::Test::HasFailure())
                        return;
                }
            }
        }
    }
    EXPECT_TRUE(indexGrew) << "no post split a leaf: the index's growth went untried";
}

namespace {

// Fails (EIO) every write of the data file from its header's record count
// on, and the index's first page write after that: an append whose record
// is in the file can neither be cut off nor get its keys, while the index
// can still be written otherwise (its header).
class RecordWithoutKeys {
public:
    RecordWithoutKeys()
    {
        old_ = setWriteFault([this](const QString& path, qint64 offset, qint64 size) {
            if (path.endsWith(QLatin1String(".DBF"))) {
                dataFails_ = dataFails_ || (offset == 1 && size > 0);
                return dataFails_ ? EIO : 0;
            }
            if (path.endsWith(QLatin1String(".NSX")) && dataFails_ && !indexFailed_ && offset >= NsxFile::kPageSize) {
                indexFailed_ = true;
                return EIO;
            }
            return everything_ && dataFails_ ? EIO : 0;
        });
    }
    // Every write fails once the data file's do (the index's header too).
    void everything() { everything_ = true; }
    ~RecordWithoutKeys() { setWriteFault(old_); }

private:
    WriteFault old_;
    bool dataFails_ = false;
    bool indexFailed_ = false;
    bool everything_ = false;
};

} // namespace

// A shared post whose record stays in the file without its keys (the disk
// fails as it goes: the record can be neither cut off nor marked deleted).
// Every open of the table then refuses to seek through the index: the
// writer's, a read-only open in the same process (the twin the program's
// code checks seek through) and an open in another process made before the
// failure; a new open in another process is refused too.  A reindex ends
// it.  Before, the writer alone knew: the twin and the other process found
// nothing for the code, so the next new record could take it again.  When
// not even the index's header can be written, the opens of this process
// still know.
TEST(LostKeys, EveryOpenOfTheTableRefusesSeeksOnceAPostLeavesARecordWithoutKeys)
{
    for (const bool headerFails : { false, true }) {
        SCOPED_TRACE(headerFails ? "every write fails" : "the index's header can be written");
        CustomerFiles files(6);
        const QString code7 = CustomerFiles::code(7);
        Table t;
        t.open(files.dbf(), { false, false, {} });
        NsxIndex idx(t);
        idx.setIndexName("COD");
        Table twin;
        twin.open(files.dbf(), { false, true, {} });
        NsxIndex twinIdx(twin);
        twinIdx.setIndexName("COD");
        // Another workstation: its answer to a seek of the code, when told.
        const auto seekElsewhere = [&](bool openBefore) {
            return [&files, code7, openBefore](const ChildProcess::Channel& ch) {
                std::optional<Table> other;
                std::optional<NsxIndex> otherIdx;
                const auto open = [&] {
                    other.emplace();
                    other->open(files.dbf(), { false, true, {} });
                    otherIdx.emplace(*other);
                    otherIdx->setIndexName("COD");
                };
                try {
                    if (openBefore)
                        open();
                    ch.send('r');
                    ch.receive();
                    if (!openBefore)
                        open();
                    return otherIdx->seek(code7) ? 1 : 2;
                } catch (const talvex::EMessageAbort&) {
                    return 0;   // refused
                }
            };
        };
        ChildProcess before(seekElsewhere(true));
        ASSERT_EQ(before.receive(), 'r');
        {
            RecordWithoutKeys fail;
            if (headerFails)
                fail.everything();
            EXPECT_THROW(appendCustomer(t, 7), talvex::EMessageAbort);
        }
        t.cancel();
        ASSERT_EQ(t.recCount(), 7u);   // the record stands
        EXPECT_EQ(NsxFile::lostMarkOf(files.nsx()), !headerFails);
        for (NsxIndex* i : { &idx, &twinIdx }) {
            try {
                i->seek(code7);
                ADD_FAILURE() << "a seek through the index without the record's keys was answered";
            } catch (const talvex::EMessageAbort& e) {
                EXPECT_TRUE(e.message().contains(QStringLiteral("Hay que regenerar los índices"))) << e.message().toStdString();
            }
        }
        // Navigation still walks the tree as it is.
        t.first();
        EXPECT_EQ(t.getString("CODIGO"), CustomerFiles::code(1));
        before.send('s');
        const int elsewhere = before.wait();
        if (!headerFails) {
            EXPECT_EQ(elsewhere, 0) << "the other process's open answered (1 found, 2 not found)";
        }
        ChildProcess after(seekElsewhere(false));
        ASSERT_EQ(after.receive(), 'r');
        after.send('s');
        EXPECT_EQ(after.wait(), 0);

        twinIdx.close();
        twin.close();
        idx.close();
        t.close();
        t.open(files.dbf(), { true, false, {} });
        idx.open();
        idx.reindex();
        idx.setIndexName("COD");
        EXPECT_TRUE(idx.seek(code7));
        EXPECT_FALSE(NsxFile::lostMarkOf(files.nsx()));
        EXPECT_EQ(indexDisagreement(t), QString());
    }
}

// A writable open of a table whose index a failed write left without keys
// rebuilds it when it has the table alone, without checking the tags (the
// file says so), and the log names why.
TEST(LostKeys, TheNextOpenAloneRebuildsAnIndexMarkedForRebuild)
{
    CustomerFiles files(6);
    {
        Table t;
        t.open(files.dbf(), { false, false, {} });
        NsxIndex idx(t);
        RecordWithoutKeys fail;
        EXPECT_THROW(appendCustomer(t, 7), talvex::EMessageAbort);
        t.cancel();
    }
    ASSERT_TRUE(NsxFile::lostMarkOf(files.nsx()));
    Table t;
    t.open(files.dbf(), { false, false, {} });
    NsxIndex idx(t);
    EXPECT_FALSE(NsxFile::lostMarkOf(files.nsx()));
    idx.setIndexName("COD");
    EXPECT_TRUE(idx.seek(CustomerFiles::code(7)));
    EXPECT_EQ(indexDisagreement(t), QString());
}

namespace {

// What another engine's REINDEX leaves of the index: its trees built again
// from the records (the bytes our build gives, which are that engine's,
// tag headers written anew), the root header written with the version
// counter it read increased (or with version, when given: that engine's
// REINDEX sets the counter to 1 and each write after it adds 1), and the
// bytes of the root header that engine does not know (1016 to 1023) as they
// were.
void rebuildByAnotherEngine(const CustomerFiles& files, std::optional<quint16> version = {})
{
    QTemporaryDir other;
    QFile::copy(files.dbf(), other.path() + "/CLI.DBF");
    QFile::copy(files.smt(), other.path() + "/CLI.SMT");
    {
        Table t;
        t.open(other.path() + "/CLI.DBF", { true, false, {} });
        NsxIndex idx(t);
        idx.indexTag({}, "COD", "CODIGO", 0, false, {});
        idx.indexTag({}, "NOM", "UPPER(NOMBRE)", 0, false, {});
    }
    const QByteArray was = ReadFile(files.nsx());
    QByteArray rebuilt = ReadFile(other.path() + "/CLI.NSX");
    rebuilt.replace(1016, 8, was.mid(1016, 8));
    qToLittleEndian(version ? *version : quint16(qFromLittleEndian<quint16>(was.constData() + 4) + 1),
                    rebuilt.data() + 4);
    writeFile(files.nsx(), rebuilt);
}

// Another engine's write that is no rebuild: the root header written again,
// its version counter increased.
void headerWrittenByAnotherEngine(const CustomerFiles& files)
{
    QByteArray bytes = ReadFile(files.nsx());
    qToLittleEndian(quint16(qFromLittleEndian<quint16>(bytes.constData() + 4) + 1), bytes.data() + 4);
    writeFile(files.nsx(), bytes);
}

} // namespace

// The marks a failed write left (the rebuild mark and the session count)
// end with the index they marked: after another engine rebuilt it, keeping
// the header bytes it does not know, a sound index opens read-only and
// shared and is sought, never refused for them; an index the other engine
// only wrote to is still checked against the records and refused (or
// repaired, alone) while it misses keys.
TEST(LostKeys, MarksEndWithTheIndexAnotherEngineRebuilt)
{
    for (const bool rebuilt : { true, false }) {
        SCOPED_TRACE(rebuilt ? "rebuilt" : "written to");
        CustomerFiles files(6);
        {
            Table t;
            t.open(files.dbf(), { false, false, {} });
            NsxIndex idx(t);
            RecordWithoutKeys fail;
            EXPECT_THROW(appendCustomer(t, 7), talvex::EMessageAbort);
            t.cancel();
        }
        ASSERT_TRUE(NsxFile::lostMarkOf(files.nsx()));
        if (rebuilt)
            rebuildByAnotherEngine(files);
        else
            headerWrittenByAnotherEngine(files);
        EXPECT_FALSE(NsxFile::lostMarkOf(files.nsx()));

        auto seekSeven = [&](bool readOnly) {
            Table holder;
            holder.open(files.dbf(), { false, true, {} }); // the table is not ours alone
            Table t;
            t.open(files.dbf(), { false, readOnly, {} });
            NsxIndex idx(t);
            idx.setIndexName("COD");
            return idx.seek(CustomerFiles::code(7));
        };
        for (const bool readOnly : { true, false }) {
            SCOPED_TRACE(readOnly ? "read-only" : "shared");
            if (rebuilt) {
                try {
                    EXPECT_TRUE(seekSeven(readOnly));
                } catch (const talvex::EMessageAbort& e) {
                    ADD_FAILURE() << "refused: " << e.message().toStdString();
                }
            } else {
                EXPECT_THROW(seekSeven(readOnly), talvex::EMessageAbort);
            }
        }
        Table t;
        t.open(files.dbf(), { false, false, {} });
        NsxIndex idx(t);
        idx.setIndexName("COD");
        EXPECT_TRUE(idx.seek(CustomerFiles::code(7)));
        EXPECT_EQ(indexDisagreement(t), QString());
        idx.close();
        t.close();
        EXPECT_EQ(NsxFile::uncleanMarkOf(files.nsx()), 0);
    }
}

// The rebuild mark is stamped with the root header's version counter, which
// the other engine's REINDEX sets to 1 and each of its writes after it
// increases: its writes bring the counter back to the stamp (one write
// short of it, then at every wrap of 65,536), or a REINDEX gives it at once
// to a stamp of 1.  The stamp is taken at its word only with the mark in the
// first tag's header, which that engine's rebuild writes anew and no write
// of its brings back: at the stamp and on either side of it the sound
// rebuilt index is never refused, read-only or shared, and the first clean
// check ends the marks.  Before, at the stamp the marks were taken as the
// file's and every seek of those opens was refused.
TEST(LostKeys, AnIndexAnotherEngineRebuiltIsTrustedHoweverManyWritesFollow)
{
    for (const int offset : { -1, 0, 1 }) {
        SCOPED_TRACE(offset);
        CustomerFiles files(6);
        {
            Table t;
            t.open(files.dbf(), { false, false, {} });
            NsxIndex idx(t);
            RecordWithoutKeys fail;
            EXPECT_THROW(appendCustomer(t, 7), talvex::EMessageAbort);
            t.cancel();
        }
        ASSERT_TRUE(NsxFile::lostMarkOf(files.nsx()));
        const QByteArray marked = ReadFile(files.nsx());
        ASSERT_EQ(marked.mid(1016, 2), QByteArray("TR"));
        const quint16 stamp = qFromLittleEndian<quint16>(marked.constData() + 1018);
        // The REINDEX (counter 1), then stamp - 1 + offset writes of that engine.
        rebuildByAnotherEngine(files, quint16(stamp + offset));
        EXPECT_FALSE(NsxFile::lostMarkOf(files.nsx()));
        for (const bool readOnly : { true, false }) {
            SCOPED_TRACE(readOnly ? "read-only" : "shared");
            Table holder;
            holder.open(files.dbf(), { false, true, {} }); // the table is not ours alone
            Table t;
            t.open(files.dbf(), { false, readOnly, {} });
            try {
                NsxIndex idx(t);
                idx.setIndexName("COD");
                EXPECT_TRUE(idx.seek(CustomerFiles::code(7)));
            } catch (const talvex::EMessageAbort& e) {
                ADD_FAILURE() << "refused: " << e.message().toStdString();
            }
        }
        {
            Table t;
            t.open(files.dbf(), { false, false, {} });
            NsxIndex idx(t);
            idx.setIndexName("COD");
            EXPECT_TRUE(idx.seek(CustomerFiles::code(7)));
        }
        EXPECT_EQ(NsxFile::uncleanMarkOf(files.nsx()), 0);
        EXPECT_FALSE(NsxFile::lostMarkOf(files.nsx()));
    }
}

// A writer gone without ending its session (its count left in the mark, its
// slot free), the index sound: the first open that checks the tags against
// the records (read-only, or shared while the table is held elsewhere) takes
// the gone writer's session off the mark, so that the next opens are as
// fast as a clean one (no check); the sessions of live writers stay until
// they end.  Before, every read-only open checked every tag again (seconds
// at a million records) and left the count, and so did every shared open
// while another program held the table.
TEST(UncleanMark, AnIndexCheckedSoundIsNotCheckedAgainAtTheNextOpen)
{
    auto markDeadWriter = [](const CustomerFiles& files, char count) {
        QByteArray bytes = ReadFile(files.nsx());
        bytes.replace(1020, 4, QByteArray("TVX", 3) + count);
        writeFile(files.nsx(), bytes);
    };
    for (const bool readOnly : { true, false }) {
        SCOPED_TRACE(readOnly ? "read-only" : "shared");
        CustomerFiles files(6);
        markDeadWriter(files, 1);
        ASSERT_EQ(NsxFile::uncleanMarkOf(files.nsx()), 1);
        Table holder;
        holder.open(files.dbf(), { false, true, {} }); // the table is not ours alone
        for (int open = 0; open < 2; ++open) {
            Table t;
            t.open(files.dbf(), { false, readOnly, {} });
            NsxIndex idx(t);
            idx.setIndexName("COD");
            EXPECT_TRUE(idx.seek(CustomerFiles::code(4)));
            EXPECT_EQ(NsxFile::uncleanMarkOf(files.nsx()), 0) << open;
        }
    }
    // One writer gone, one at work: the live one's session stays.
    CustomerFiles files(6);
    Table writer;
    writer.open(files.dbf(), { false, false, {} });
    NsxIndex writerIndex(writer);
    appendCustomer(writer, 7);
    ASSERT_EQ(NsxFile::uncleanMarkOf(files.nsx()), 1);
    markDeadWriter(files, 2);
    {
        Table t;
        t.open(files.dbf(), { false, false, {} });
        NsxIndex idx(t);
        idx.setIndexName("COD");
        EXPECT_TRUE(idx.seek(CustomerFiles::code(7)));
        EXPECT_EQ(NsxFile::uncleanMarkOf(files.nsx()), 1);
    }
    writerIndex.close();
    writer.close();
    EXPECT_EQ(NsxFile::uncleanMarkOf(files.nsx()), 0);
}
