// Index files damaged in ways that once got past the checks (found by
// fuzzing): each is refused, or stops navigation, with the damage message.
#include "XbaseTestSupport.h"

#include "platform/base/Exceptions.h"
#include "platform/xbase/NsxCursor.h"
#include "platform/xbase/NsxFile.h"
#include "platform/xbase/NsxIndex.h"
#include "platform/xbase/Table.h"

#include <gtest/gtest.h>

using namespace xbase;
using namespace xbase_test;

namespace {

// The clientes_sx table with one of the damaged indexes of fixtures/xbase/faults.
QString tableWithIndex(const QTemporaryDir& dir, const char* fault)
{
    copyTable("clientes_sx", dir.path());
    const QString nsx = dir.path() + "/CLIENTES.NSX";
    QFile::remove(nsx);
    writeFile(nsx, ReadFile(QStringLiteral(TALVEX_SOURCE_DIR "/tests/fixtures/xbase/faults/") + fault));
    return dir.path() + "/CLIENTES.DBF";
}

} // namespace

// A file-size field that leaves the tags' pages outside the file: the open
// refuses the index, and the refused index leaves nothing behind in the
// table (the table goes on and closes cleanly).
TEST(DamagedIndex, FileSizeFieldBeforeTheTagsIsRefused)
{
    QTemporaryDir dir;
    const QString path = tableWithIndex(dir, "size_inside.NSX");
    EXPECT_THROW(NsxFile::open(dir.path() + "/CLIENTES.NSX", false, true), talvex::EMessageAbort);
    Table t;
    t.open(path, { false, false, {} });
    try {
        NsxIndex idx(t);
        FAIL() << "the index was accepted";
    } catch (const talvex::EMessageAbort& e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("raíz en 16384"))) << e.message().toStdString();
    }
    EXPECT_EQ(t.observerCount(), 0u);
    t.append();
    t.setString("CODIGO", "NUEVO");
    t.post();
    EXPECT_NO_THROW(t.close());
}

// Branch pages that all lead into one subtree pass the depth and cycle
// checks page by page; navigation stops with the damage message instead of
// visiting the same keys practically for ever.
TEST(DamagedIndex, BranchesLeadingIntoOneSubtreeStopNavigation)
{
    QTemporaryDir dir;
    const QString path = tableWithIndex(dir, "same_subtree.NSX");
    Table t;
    t.open(path, { false, false, {} });
    NsxIndex idx(t);
    idx.setIndexName("COD");
    long steps = 0;
    try {
        for (t.first(); !t.eof() && steps < 10'000'000; t.next())
            ++steps;
        FAIL() << "navigation ended after " << steps << " steps";
    } catch (const talvex::EMessageAbort& e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("COD"))) << e.message().toStdString();
    }
    EXPECT_LT(steps, 100'000);
    auto f = NsxFile::open(dir.path() + "/CLIENTES.NSX", true, true);
    EXPECT_THROW(f->walk(0), talvex::EMessageAbort);
}

// Pages another process put past the end without a header naming them (a
// writer killed before its header) while this one holds the header: its new
// pages still go after them.
TEST(DamagedIndex, PagesPastTheEndAddedMeanwhileAreNeverWrittenOver)
{
    QTemporaryDir dir;
    copyTable("clientes_sx", dir.path());
    const QString nsx = dir.path() + "/CLIENTES.NSX";
    Table t;
    t.open(dir.path() + "/CLIENTES.DBF", { false, false, {} });
    NsxIndex idx(t);
    auto add = [&](int i) {
        t.append();
        t.setString("CODIGO", QStringLiteral("K%1").arg(i * 7919 % 1000));
        t.setString("NOMBRE", QStringLiteral("Nombre %1").arg(i * 31 % 97));
        t.post();
    };
    add(0);
    const qint64 end = QFileInfo(nsx).size();
    {
        QFile f(nsx);
        ASSERT_TRUE(f.open(QIODevice::Append));
        f.write(QByteArray(4096, 'G'));
    }
    for (int i = 1; i < 300; ++i)
        add(i);
    t.close();
    const QByteArray bytes = ReadFile(nsx);
    EXPECT_GT(bytes.size(), end + 4096); // the inserts added pages
    EXPECT_EQ(bytes.mid(end, 4096), QByteArray(4096, 'G'));
    auto f = NsxFile::open(nsx, true, true);
    for (int i = 0; i < f->tagCount(); ++i)
        EXPECT_NO_THROW(f->verify(i)) << i;
    EXPECT_EQ(f->walk(0).size(), 600u);
}

// A file-size field short of the file's end, past the tag roots: new pages
// go after the file's end, never over a page of the tree.
TEST(DamagedIndex, FileSizeFieldShortOfTheEndNeverPlacesPagesOverLiveOnes)
{
    QTemporaryDir dir;
    copyTable("clientes_sx", dir.path());
    const QString nsx = dir.path() + "/CLIENTES.NSX";
    QByteArray bytes = ReadFile(nsx);
    const quint32 shortSize = quint32(bytes.size() - 2048);
    for (int i = 0; i < 4; ++i)
        bytes[10 + i] = char(shortSize >> (8 * i));
    writeFile(nsx, bytes);
    {
        Table t;
        t.open(dir.path() + "/CLIENTES.DBF", { false, false, {} });
        NsxIndex idx(t);
        for (int i = 0; i < 300; ++i) {
            t.append();
            t.setString("CODIGO", QStringLiteral("K%1").arg(i * 7919 % 1000));
            t.setString("NOMBRE", QStringLiteral("Nombre %1").arg(i * 31 % 97));
            t.post();
        }
    }
    auto f = NsxFile::open(nsx, true, true);
    for (int i = 0; i < f->tagCount(); ++i)
        EXPECT_NO_THROW(f->verify(i)) << i;
    EXPECT_EQ(f->walk(0).size(), 600u);
}

// Two tags whose trees meet in a page (the second tag's root is the
// first's): a page decoded for one tag has that tag's key size, so reached
// from the other it is damage, reported as such by walks, checks and
// cursors, never read with the other size (found by fuzzing: a read past
// the keys).
TEST(DamagedIndex, APageReachedFromTwoTagsIsReportedNotReadWithTheOtherKeySize)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("TWO.NSX");
    quint32 rootA = 0, headerB = 0;
    {
        auto f = NsxFile::create(path, false);
        NsxTagInfo a;
        a.name = QStringLiteral("CORTA");
        a.expression = QStringLiteral("A");
        a.keySize = 4;
        NsxTagInfo b = a;
        b.name = QStringLiteral("LARGA");
        b.expression = QStringLiteral("B");
        b.keySize = 12;
        std::vector<NsxEntry> ea, eb;
        for (quint32 r = 1; r <= 50; ++r) {
            ea.push_back({QByteArray::number(1000 + r), r});
            eb.push_back({QByteArray::number(100000 + r).leftJustified(12, ' '), r});
        }
        f->addTag(a, ea);
        f->addTag(b, eb);
        rootA = f->rootPage(0);
        headerB = f->tagInfo(1).headerPage;
    }
    QByteArray bytes = ReadFile(path);
    for (int i = 0; i < 4; ++i)
        bytes[qsizetype(headerB) + 2 + i] = char((rootA >> (8 * i)) & 0xFF);
    writeFile(path, bytes);

    auto expectDamage = [&](auto op) {
        try {
            op();
            ADD_FAILURE() << "no damage reported";
        } catch (const talvex::EMessageAbort& e) {
            EXPECT_TRUE(e.message().contains(QStringLiteral("LARGA"))) << e.message().toStdString();
        }
    };
    auto f = NsxFile::open(path, true, false);
    EXPECT_EQ(f->walk(0).size(), 50u); // tag A's pages now decoded for it
    expectDamage([&] { f->walk(1); });
    expectDamage([&] { f->verify(1); });
    NsxCursor c(*f, 1);
    expectDamage([&] { c.first(); });
    expectDamage([&] { c.last(); });
}

// The same chain of branch pages: navigation both ways, and the full walk,
// stop within what the real file can hold, 50 pages of at most 512 entries.
// Under a root header that claims far more than the file holds (the
// fuzzer's index of 51,200 bytes claiming tens of megabytes took 22.6
// million steps) the open itself refuses the file.
TEST(DamagedIndex, RepeatedPagesAreRefusedWithinWhatTheRealFileCanHold)
{
    for (const quint32 claimed : { 51200u, 0x40000000u }) {
        SCOPED_TRACE(claimed);
        QTemporaryDir dir;
        tableWithIndex(dir, "same_subtree.NSX");
        const QString nsx = dir.path() + "/CLIENTES.NSX";
        QByteArray bytes = ReadFile(nsx);
        ASSERT_EQ(bytes.size(), 51200);
        for (int i = 0; i < 4; ++i)
            bytes[10 + i] = char((claimed >> (8 * i)) & 0xFF);
        writeFile(nsx, bytes);
        if (claimed > quint32(bytes.size())) {
            try {
                NsxFile::open(nsx, true, true);
                ADD_FAILURE() << "opened";
            } catch (const EIndexDamaged& e) {
                EXPECT_TRUE(e.message().contains(QStringLiteral("la cabecera nombra"))) << e.message().toStdString();
            }
            continue;
        }
        auto f = NsxFile::open(nsx, true, true);
        const int tag = f->findTag("COD");
        ASSERT_GE(tag, 0);
        // Entries visited: the first, then a step each.
        constexpr long kRealBound = 50 * 512 + 1;
        for (const bool forward : { true, false }) {
            SCOPED_TRACE(forward ? "forward" : "backward");
            NsxCursor c(*f, tag);
            long steps = 0;
            try {
                for (bool on = forward ? c.first() : c.last(); on && steps <= kRealBound;
                     on = forward ? c.next() : c.prior())
                    ++steps;
                ADD_FAILURE() << "navigation went on for " << steps << " steps";
            } catch (const talvex::EMessageAbort& e) {
                EXPECT_TRUE(e.message().contains(QStringLiteral("páginas repetidas"))) << e.message().toStdString();
            }
            EXPECT_LE(steps, kRealBound);
        }
        EXPECT_THROW(f->walk(tag), talvex::EMessageAbort);
        EXPECT_THROW(f->verify(tag), talvex::EMessageAbort);
    }
}

// A sound index walked back and forth for longer than the entries it can
// hold: turning is no repetition, and is never refused as one.
TEST(DamagedIndex, TurningBackAndForthOnASoundIndexIsNeverTakenForRepeatedPages)
{
    QTemporaryDir dir;
    copyTable("clientes_sx", dir.path());
    auto f = NsxFile::open(dir.path() + "/CLIENTES.NSX", true, true);
    NsxCursor c(*f, 0);
    ASSERT_TRUE(c.first());
    ASSERT_TRUE(c.next());
    const quint64 turns = f->entryBound() + 10;
    for (quint64 i = 0; i < turns; ++i) {
        ASSERT_TRUE(c.prior()) << i;
        ASSERT_TRUE(c.next()) << i;
    }
}
