// Seeks of a shared table served from the page cache without the index lock
// while the index header shows nothing changed: changes of another process
// are still seen, a writer holding the lock does not hold up a seek the cache
// answers, and a seek that must read a page waits for the writer and then
// answers from the file as the writer left it.
#include "ChildProcess.h"
#include "XbaseTestSupport.h"

#include "platform/xbase/NsxIndex.h"
#include "platform/xbase/Table.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <chrono>
#include <fcntl.h>
#include <future>
#include <unistd.h>

using namespace xbase;
using namespace xbase_test;

namespace {

constexpr int kOptimisticRecords = 2000; // about 30 leaves: two levels

QString optimisticCode(int i)
{
    return QStringLiteral("K%1").arg(i, 4, 10, QLatin1Char('0'));
}

struct OptimisticBed {
    QTemporaryDir dir;
    QString path = dir.path() + "/O.DBF";
    OptimisticBed()
    {
        Table::create(path, { { "CODIGO", 'C', 10, 0 } });
        Table t;
        t.open(path, { true, false, {} });
        for (int i = 0; i < kOptimisticRecords; ++i) {
            t.append();
            t.setString("CODIGO", optimisticCode(i));
            t.post();
        }
        NsxIndex idx(t);
        idx.indexTag({}, "COD", "CODIGO", 0, false, {});
    }
};

// The index write lock as another engine takes it (byte 0x7FFFFFFE).
bool optimisticWriteLock(int fd, short type)
{
    struct flock fl {};
    fl.l_type = type;
    fl.l_whence = SEEK_SET;
    fl.l_start = 0x7FFFFFFE;
    fl.l_len = 1;
    return ::fcntl(fd, F_OFD_SETLKW, &fl) == 0;
}

} // namespace

// Every page cached, then another process changes a key in place and
// appends: the next seeks see both.
TEST(NsxOptimisticRead, ChangesOfAnotherProcessAreSeenWithEveryPageCached)
{
    OptimisticBed bed;
    Table t;
    t.open(bed.path, { false, false, {} });
    NsxIndex idx(t);
    idx.setIndexName("COD");
    for (t.first(); !t.eof(); t.next()) {
    }
    ASSERT_TRUE(idx.seek(optimisticCode(5)));
    ASSERT_EQ(t.recNo(), 6u);

    ChildProcess child([&](const ChildProcess::Channel&) {
        Environment e;
        Table c;
        c.setEnvironment(&e);
        c.open(bed.path, { false, false, {} });
        NsxIndex ci(c);
        c.go(6);
        c.edit();
        c.setString("CODIGO", QStringLiteral("A0005"));
        c.post();
        c.append();
        c.setString("CODIGO", QStringLiteral("K0005B"));
        c.post();
        return 0;
    });
    ASSERT_EQ(child.wait(), 0);

    EXPECT_TRUE(idx.seek(QStringLiteral("A0005")));
    EXPECT_EQ(t.recNo(), 6u);
    EXPECT_TRUE(idx.seek(optimisticCode(5)));
    EXPECT_EQ(t.recNo(), quint32(kOptimisticRecords + 1));
    EXPECT_EQ(t.getString("CODIGO").trimmed(), QStringLiteral("K0005B"));
    t.next();
    EXPECT_EQ(t.recNo(), 7u);
}

// Another process holds the index write lock.  A seek on cached pages
// answers at once (the tree before that writer); a seek that needs a page
// waits, and answers from the files as the writer left them: here the
// writer puts in files where the last code was changed (K1999 to K2999).
TEST(NsxOptimisticRead, SeekNeedingAPageWaitsForTheWriterAndReadsAgain)
{
    OptimisticBed bed;
    const QString nsx = bed.dir.path() + "/O.NSX";
    QTemporaryDir other;
    ASSERT_TRUE(QFile::copy(bed.path, other.path() + "/O.DBF"));
    ASSERT_TRUE(QFile::copy(nsx, other.path() + "/O.NSX"));
    {
        Table b;
        b.open(other.path() + "/O.DBF", { true, false, {} });
        NsxIndex bi(b);
        b.go(kOptimisticRecords);
        b.edit();
        b.setString("CODIGO", QStringLiteral("K2999"));
        b.post();
    }
    const QByteArray newDbf = ReadFile(other.path() + "/O.DBF");
    const QByteArray newNsx = ReadFile(other.path() + "/O.NSX");

    Table t;
    t.open(bed.path, { false, false, {} });
    NsxIndex idx(t);
    idx.setIndexName("COD");
    ASSERT_TRUE(idx.seek(optimisticCode(0))); // root and first leaf cached

    ChildProcess child([&](const ChildProcess::Channel& ch) {
        const int fd = ::open(QFile::encodeName(nsx).constData(), O_RDWR);
        if (fd < 0 || !optimisticWriteLock(fd, F_WRLCK))
            return 1;
        ch.send('L');
        if (ch.receive() != 'G')
            return 2;
        const int dbf = ::open(QFile::encodeName(bed.path).constData(), O_RDWR);
        if (dbf < 0 || ::pwrite(dbf, newDbf.constData(), size_t(newDbf.size()), 0) != newDbf.size()
            || ::pwrite(fd, newNsx.constData(), size_t(newNsx.size()), 0) != newNsx.size()
            || ::ftruncate(fd, newNsx.size()) != 0)
            return 3;
        ::close(dbf);
        optimisticWriteLock(fd, F_UNLCK);
        ::close(fd);
        return 0;
    });
    ASSERT_EQ(child.receive(), 'L');

    auto cached = std::async(std::launch::async, [&] { return idx.seek(optimisticCode(3)) && t.recNo() == 4; });
    const bool answeredAtOnce = cached.wait_for(std::chrono::seconds(20)) == std::future_status::ready;
    if (!answeredAtOnce)
        child.send('G');
    ASSERT_TRUE(answeredAtOnce);
    EXPECT_TRUE(cached.get());

    auto uncached = std::async(std::launch::async, [&] { return idx.seek(optimisticCode(kOptimisticRecords - 1)); });
    EXPECT_EQ(uncached.wait_for(std::chrono::milliseconds(300)), std::future_status::timeout);
    child.send('G');
    EXPECT_FALSE(uncached.get());
    EXPECT_EQ(child.wait(), 0);
    EXPECT_TRUE(idx.seek(QStringLiteral("K2999")));
    EXPECT_EQ(t.recNo(), quint32(kOptimisticRecords));
    EXPECT_TRUE(idx.seek(optimisticCode(3)));
    EXPECT_EQ(t.recNo(), 4u);
}
