// Index files damaged in ways that once got past the checks (found by
// fuzzing): each is refused, or stops navigation, with the damage message.
#include "XbaseTestSupport.h"

#include "platform/base/Exceptions.h"
#include "platform/xbase/NsxCursor.h"
#include "platform/xbase/NsxFile.h"
#include "platform/xbase/NsxIndex.h"
#include "platform/xbase/Table.h"

#include <QtEndian>
#include <gtest/gtest.h>
#include <functional>
#include <set>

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
                // The keys the subtree brings again after higher ones fit no
                // collation, often before its pages come again.
                EXPECT_TRUE(e.message().contains(QStringLiteral("páginas repetidas"))
                            || e.message().contains(QStringLiteral("claves desordenadas")))
                    << e.message().toStdString();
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

namespace {

// A tag of three levels, 30,000 keys of 8 bytes, in a file of its own:
// character keys (8 random letters, ordered by the collation) or numeric
// ones (ordered by their bytes); of four levels with keys of 48 bytes.
struct ThreeLevels {
    QString path;
    std::vector<NsxEntry> entries;
    quint32 root = 0;
};

ThreeLevels threeLevels(const QTemporaryDir& dir, quint16 keyType, int levels = 3)
{
    ThreeLevels t;
    t.path = dir.filePath("DEEP.NSX");
    const int keySize = levels == 3 ? 8 : 48;
    std::set<QByteArray> keys;
    quint32 seed = 12345;
    while (keys.size() < 30000) {
        QByteArray k(keySize, ' ');
        for (char& ch : k) {
            seed = seed * 1103515245u + 12345u;
            ch = keyType == 0x0400 ? char('A' + (seed >> 16) % 26) : char(seed >> 16);
        }
        keys.insert(k);
    }
    quint32 r = 0;
    for (const QByteArray& k : keys)
        t.entries.push_back({k, ++r * 7 % 30011});
    NsxFile::sortEntries(t.entries, keyType);
    auto f = NsxFile::create(t.path, false);
    NsxTagInfo info;
    info.name = QStringLiteral("COD");
    info.expression = QStringLiteral("COD");
    info.keyType = keyType;
    info.keySize = quint16(keySize);
    f->addTag(info, t.entries);
    t.root = f->rootPage(0);
    EXPECT_EQ(f->depth(0), levels);
    return t;
}

// Where a branch page holds the pointer to its i-th child (key size 8, or
// the size given).
int childAt(int i, int keySize = 8)
{
    return i == 0 ? 4 : 8 + (i - 1) * (keySize + 8);
}

quint32 childOf(const QByteArray& bytes, quint32 page, int i, int keySize = 8)
{
    return qFromLittleEndian<quint32>(bytes.constData() + page + childAt(i, keySize));
}

void setChild(QByteArray& bytes, quint32 page, int i, quint32 child)
{
    qToLittleEndian(child, bytes.data() + page + childAt(i));
}

void copyPage(QByteArray& bytes, quint32 from, quint32 to)
{
    bytes.replace(qsizetype(to), NsxFile::kPageSize, bytes.mid(qsizetype(from), NsxFile::kPageSize));
}

} // namespace

// Trees damaged from outside, each still within the file: the full walk and
// a navigation either way refuse the index as damaged (the message that
// offers its rebuild) where they come to a page entered before, a leaf at
// another level, an entry out of order (character keys: in the order of no
// collation) or a record met twice; none goes on to the end with entries
// repeated or missing, also when the page cache turns over under the walk
// (a walk that found its entry again by its key after the cache was trimmed
// jumped to the entry's first copy and left out what lay between).  A seek,
// by key (in the pages' bytes) or by key and record (decoded), finds its own
// entry or refuses the index: every key it compares lies between the keys
// its path gives it, every leaf is as deep as the first and the last (whose
// paths agree) and its entries in order, each after the key before the leaf
// and before the key after it.
// Before, a branch page copied over another made a third of the seeks miss
// in silence, and a leaf copied over the tree's first leaf (its entries
// taking their leading bytes from the key before their new place, so in
// order) was walked whole with a hundred records twice and a hundred
// missing. A page copied over a branch page on the path to the first leaf
// set the depth the seeks judged by: seeks through it missed in silence (a
// thousand of 4,286), and a forward walk ended early with no error.
TEST(DamagedIndex, TreesWithPagesRepeatedOrMisplacedAreRefusedNotWalked)
{
    struct Case {
        const char* name;
        std::function<void(QByteArray&, quint32 root)> damage;
        // Seeks of character keys meet only keys in their place (the copy's
        // entries took the leading bytes of the key before it): the walks
        // refuse it (a record met twice), the seeks are not judged.
        bool characterSeeksBlind = false;
        int levels = 3; // 4: keys of 48 bytes
    };
    auto leafOf = [](const QByteArray& b, quint32 root, int branch, int leaf) {
        return childOf(b, childOf(b, root, branch), leaf);
    };
    const std::vector<Case> cases = {
        {"a branch page copied over another",
         [](QByteArray& b, quint32 root) { copyPage(b, childOf(b, root, 0), childOf(b, root, 2)); }},
        {"a leaf copied over a branch page",
         [](QByteArray& b, quint32 root) { copyPage(b, childOf(b, childOf(b, root, 0), 1), childOf(b, root, 2)); }},
        {"a branch page copied over a leaf",
         [](QByteArray& b, quint32 root) { copyPage(b, childOf(b, root, 0), childOf(b, childOf(b, root, 2), 3)); }},
        {"a pointer moved to a leaf of another branch",
         [](QByteArray& b, quint32 root) { setChild(b, childOf(b, root, 0), 3, childOf(b, childOf(b, root, 2), 5)); }},
        {"a pointer doubled",
         [](QByteArray& b, quint32 root) {
             const quint32 branch = childOf(b, root, 1);
             setChild(b, branch, 3, childOf(b, branch, 4));
         }},
        {"a pointer of the root doubled",
         [](QByteArray& b, quint32 root) { setChild(b, root, 1, childOf(b, root, 2)); }},
        {"a pointer moved to the root", [](QByteArray& b, quint32 root) { setChild(b, childOf(b, root, 1), 2, root); }},
        {"a leaf copied over another",
         [&](QByteArray& b, quint32 root) { copyPage(b, leafOf(b, root, 0, 1), leafOf(b, root, 0, 4)); }},
        {"a leaf copied over one of another branch",
         [&](QByteArray& b, quint32 root) { copyPage(b, leafOf(b, root, 2, 7), leafOf(b, root, 0, 4)); }},
        {"a leaf copied over one of an earlier branch",
         [&](QByteArray& b, quint32 root) { copyPage(b, leafOf(b, root, 0, 4), leafOf(b, root, 2, 7)); }},
        {"a leaf copied over the first",
         [&](QByteArray& b, quint32 root) { copyPage(b, leafOf(b, root, 0, 1), leafOf(b, root, 0, 0)); }, true},
        // On the path to the first leaf, which gives the depth every leaf
        // is judged by: a seek that lands in the copy found its leaf as
        // deep as the first, and missed the keys of the subtree it replaced.
        {"a leaf copied over the first branch page",
         [&](QByteArray& b, quint32 root) { copyPage(b, leafOf(b, root, 0, 1), childOf(b, root, 0)); }},
        {"a branch page copied over the first branch page above it",
         [](QByteArray& b, quint32 root) {
             const quint32 first = childOf(b, root, 0, 48);
             copyPage(b, childOf(b, first, 1, 48), first);
         },
         false, 4},
        {"a leaf copied over the first branch page of the lowest branches",
         [](QByteArray& b, quint32 root) {
             const quint32 lowest = childOf(b, childOf(b, root, 0, 48), 0, 48);
             copyPage(b, childOf(b, lowest, 1, 48), lowest);
         },
         false, 4},
    };
    for (const quint16 keyType : { quint16(0x0400), quint16(0x0008) }) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (keyType == 0x0400 ? ", character keys" : ", numeric keys"));
            QTemporaryDir dir;
            const ThreeLevels tree = threeLevels(dir, keyType, c.levels);
            QByteArray bytes = ReadFile(tree.path);
            c.damage(bytes, tree.root);
            writeFile(tree.path, bytes);

            auto refused = [](const EIndexDamaged& e) {
                EXPECT_TRUE(e.message().contains(QStringLiteral("COD"))) << e.message().toStdString();
                EXPECT_TRUE(e.message().contains(QStringLiteral("Hay que regenerar los índices")))
                    << e.message().toStdString();
            };
            {
                auto f = NsxFile::open(tree.path, true, true);
                try {
                    const size_t n = f->walk(0).size();
                    ADD_FAILURE() << "walked " << n << " entries of " << tree.entries.size();
                } catch (const EIndexDamaged& e) {
                    refused(e);
                }
            }
            for (const size_t cachePages : { size_t(256), size_t(8) }) {
                for (const bool forward : { true, false }) {
                    SCOPED_TRACE((forward ? "forward, " : "backward, ") + std::to_string(cachePages) + " pages");
                    auto f = NsxFile::open(tree.path, true, true);
                    f->setCachePages(cachePages);
                    NsxCursor cur(*f, 0);
                    size_t steps = 0;
                    try {
                        for (bool on = forward ? cur.first() : cur.last(); on; on = forward ? cur.next() : cur.prior())
                            ++steps;
                        ADD_FAILURE() << "walked to the end in " << steps << " steps";
                    } catch (const EIndexDamaged& e) {
                        refused(e);
                    }
                }
            }
            for (const bool byEntry : { false, true }) {
                if (keyType == 0x0400 && c.characterSeeksBlind)
                    break;
                SCOPED_TRACE(byEntry ? "seeks of key and record" : "seeks of a key");
                auto f = NsxFile::open(tree.path, true, true);
                size_t refusals = 0, missed = 0, other = 0;
                for (size_t i = 0; i < tree.entries.size(); i += 7) {
                    const NsxEntry& e = tree.entries[i];
                    NsxCursor cur(*f, 0);
                    try {
                        const bool found = byEntry ? cur.seekEntry(e.key, e.recNo) : cur.seek(e.key);
                        missed += !found;
                        other += found && cur.recNo() != e.recNo;
                    } catch (const EIndexDamaged& err) {
                        refused(err);
                        ++refusals;
                    }
                }
                EXPECT_EQ(missed, 0u);
                EXPECT_EQ(other, 0u);
                EXPECT_GT(refusals, 0u);
            }
        }
    }
}

// The same trees sound: walked whole either way, each entry once and in
// order, also when the walk turns, when the cache is trimmed under it, and
// when the tree changes between its steps.
TEST(DamagedIndex, SoundTreesAreWalkedWhole)
{
    for (const quint16 keyType : { quint16(0x0400), quint16(0x0008) }) {
        SCOPED_TRACE(keyType);
        QTemporaryDir dir;
        const ThreeLevels tree = threeLevels(dir, keyType);
        auto f = NsxFile::open(tree.path, false, false);
        f->setCachePages(8); // the cache trimmed again and again
        EXPECT_EQ(f->walk(0).size(), tree.entries.size());
        for (const bool forward : { true, false }) {
            NsxCursor cur(*f, 0);
            size_t i = 0;
            for (bool on = forward ? cur.first() : cur.last(); on; on = forward ? cur.next() : cur.prior(), ++i) {
                const NsxEntry& e = tree.entries[forward ? i : tree.entries.size() - 1 - i];
                ASSERT_EQ(cur.recNo(), e.recNo) << i;
            }
            EXPECT_EQ(i, tree.entries.size());
        }
        // Turning every few steps, and a key put in and taken out between
        // steps (pages split and merged behind the walk).
        NsxCursor cur(*f, 0);
        ASSERT_TRUE(cur.first());
        size_t at = 0;
        for (size_t step = 0; step < 20000; ++step) {
            const bool back = step % 50 >= 40 && at > 0;
            const NsxEntry& e = tree.entries[(step / 97 * 7919) % tree.entries.size()];
            if (step % 97 == 0) {
                f->insertKey(0, e.key, 40000 + quint32(step));
            } else if (step % 97 == 48) {
                EXPECT_TRUE(f->removeKey(0, e.key, 40000 + quint32(step - 48)));
            }
            ASSERT_TRUE(back ? cur.prior() : cur.next()) << step;
            at += back ? -1 : 1;
        }
    }
}

// The reference indexes, written by another engine (some in a collation
// other than this engine's): every tag walks whole either way, and no seek
// is refused as damaged; in this engine's collation each entry is found by
// its key and record.
TEST(DamagedIndex, ReferenceIndexesWalkAndSeekWhole)
{
    const QStringList files = { "big_sx/BIG.NSX", "clientes/CLIENTES.NSX", "clientes_e6_constructed/CLIENTES.NSX",
                                "clientes_enc/CLIENTES.NSX", "clientes_memorew/CLIENTES.NSX",
                                "clientes_sx/CLIENTES.NSX", "presupue/PRESUPUE.NSX" };
    for (const QString& file : files) {
        auto f = NsxFile::open(oracleDir(file), true, true);
        for (int tag = 0; tag < f->tagCount(); ++tag) {
            SCOPED_TRACE((file + " " + f->tagInfo(tag).name).toStdString());
            std::vector<NsxEntry> all;
            ASSERT_NO_THROW(all = f->walk(tag));
            ASSERT_FALSE(all.empty());
            for (const bool forward : { true, false }) {
                NsxCursor c(*f, tag, NsxCursor::Order::Tree);
                size_t i = 0;
                for (bool on = forward ? c.first() : c.last(); on; on = forward ? c.next() : c.prior(), ++i) {
                    const NsxEntry& e = all[forward ? i : all.size() - 1 - i];
                    ASSERT_EQ(c.recNo(), e.recNo) << i;
                }
                EXPECT_EQ(i, all.size());
            }
            // A seek goes by this engine's collation: in a tree of another
            // one it may miss, never refuse.
            const bool ours = file.contains("_sx/");
            NsxCursor c(*f, tag, NsxCursor::Order::Tree);
            for (const NsxEntry& e : all) {
                bool found = false;
                ASSERT_NO_THROW(found = c.seekEntry(e.key, e.recNo) && c.recNo() == e.recNo);
                EXPECT_TRUE(found || !ours) << e.recNo;
                ASSERT_NO_THROW(found = c.seek(e.key));
                EXPECT_TRUE(found || !ours) << e.recNo;
                ASSERT_NO_THROW(c.next());
            }
        }
    }
}
