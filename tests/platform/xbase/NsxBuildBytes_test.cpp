// Tag builds give the same index bytes whatever their memory (all in memory
// or runs of a few hundred keys) and by tag builds or a reindex, every leaf
// packed as the independent engine packs it (checked by a packer written
// apart from the engine) and the file's bytes those of the engine's earlier
// builds with that packing and its full branch pages (whose files the other
// engines read), for
// awkward record contents: numbers written in every way a data file may hold
// them, blank and invalid dates, accented text, deleted records, record
// numbers past 65535 (every leaf filled as with 3-byte record numbers, those
// whose records allow it stored with 2),
// every key kind and order, FOR tags.
#include "NsxTestSupport.h"
#include "platform/xbase/KeyExpr.h"
#include "platform/xbase/NsxFile.h"
#include "platform/xbase/NsxIndex.h"
#include "platform/xbase/QueryExpr.h"
#include "platform/xbase/Table.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <cstdio>
#include <iterator>
#include <memory>
#include <random>
#include <string>
#include <vector>

using namespace xbase;

namespace {

constexpr quint32 kBuildRecords = 70000;

// Number texts as other programs leave them in N fields (12 wide, 2 decimals).
const char* const kOddAmounts[] = {
    "            ", "************", "       -0.00", "    1 234.50", "        -.5 ", "         1e5",
    "          +3", "        12,5", "           -", "           .", "         --5", "          5-",
    "000000012.00", "-99999999.99", "   999999.995", " -0000000.01", "12345678901.", "\t      7.25"};

// Writes the records straight into the data file (Table::create makes the header).
QString makeBuildTable(const QString& dir)
{
    const QString path = QDir(dir).filePath("OBRAS.DBF");
    Table::create(path, {{"CODIGO", 'C', 10, 0},
                         {"NOMBRE", 'C', 30, 0},
                         {"IMPORTE", 'N', 12, 2},
                         {"GRANDE", 'N', 20, 4},
                         {"FECHA", 'D', 8, 0},
                         {"ACTIVO", 'L', 1, 0}});
    QFile f(path);
    f.open(QIODevice::ReadWrite);
    const QByteArray head = f.read(12);
    const int headerLen = quint8(head[8]) | quint8(head[9]) << 8;
    const int recLen = quint8(head[10]) | quint8(head[11]) << 8;
    std::mt19937 rng(11);
    static const char* const words[] = {"ventana", "PUERTA", "Persiana", "caj\xf3n", "\xc1ngulo", "marco",
                                        "\xf1" "and\xfa", "hoja", "Junquillo", "vidrio"};
    QByteArray all;
    all.reserve(qsizetype(kBuildRecords) * recLen + 1);
    char buf[64];
    for (quint32 i = 0; i < kBuildRecords; ++i) {
        QByteArray rec(recLen, ' ');
        rec[0] = i % 13 == 0 ? '*' : ' ';
        int pos = 1;
        auto put = [&](const QByteArray& text, int width) {
            rec.replace(pos, width, text.leftJustified(width, ' ', true));
            pos += width;
        };
        // CODIGO: mostly distinct, some repeated, some blank or accented.
        const quint32 code = rng();
        if (code % 50 == 0)
            put("", 10);
        else if (code % 7 == 0)
            put(QByteArray("C") + QByteArray::number(code % 300) + "\xe9", 10);
        else
            put((std::snprintf(buf, sizeof buf, "P%08u", code % 100000000u), QByteArray(buf)), 10);
        put(QByteArray(words[rng() % 10]) + ' ' + words[rng() % 10] + ' ' + QByteArray::number(rng() % 900), 30);
        // IMPORTE: formatted amounts, repeated ones, and the odd texts.
        const quint32 a = rng();
        if (a % 61 == 0)
            put(kOddAmounts[(a / 61) % (sizeof kOddAmounts / sizeof *kOddAmounts)], 12);
        else if (a % 5 == 0)
            put((std::snprintf(buf, sizeof buf, "%12.2f", double(int(a % 200) - 100)), QByteArray(buf)), 12);
        else
            put((std::snprintf(buf, sizeof buf, "%12.2f", (double(a % 200000000u) - 100000000.0) / 100.0),
                 QByteArray(buf)),
                12);
        // GRANDE: up to 19 significant digits (past the exact integer range of a double).
        const quint64 g = quint64(rng()) << 32 | rng();
        const int gk = int(g % 4);
        if (gk == 0)
            put((std::snprintf(buf, sizeof buf, "%20.4f", double(qint64(g % 20000000) - 10000000) / 7.0),
                 QByteArray(buf)),
                20);
        else if (gk == 1)
            put((std::snprintf(buf, sizeof buf, "%20llu", (unsigned long long)(g % 10000000000000000000ull)),
                 QByteArray(buf)),
                20);
        else if (gk == 2)
            put((std::snprintf(buf, sizeof buf, "%15lld.%04u", (long long)(qint64(g >> 20) % 100000000000000ll) - 50000000000000ll,
                               unsigned(g % 10000)),
                 QByteArray(buf)),
                20);
        else
            put((std::snprintf(buf, sizeof buf, "%20.4f", double(g % 1000)), QByteArray(buf)), 20);
        // FECHA: valid dates, blanks, impossible ones.
        const quint32 d = rng();
        if (d % 23 == 0)
            put("", 8);
        else if (d % 29 == 0)
            put(d % 2 ? "20230231" : "2023 1 1", 8);
        else
            put((std::snprintf(buf, sizeof buf, "%04u%02u%02u", 1990 + d % 40, 1 + (d / 40) % 12, 1 + (d / 480) % 28),
                 QByteArray(buf)),
                8);
        put(QByteArray(1, "TFtf? "[rng() % 6]), 1);
        all += rec;
    }
    all += '\x1a';
    f.seek(headerLen);
    f.write(all);
    const quint32 n = kBuildRecords;
    const char count[4] = {char(n), char(n >> 8), char(n >> 16), char(n >> 24)};
    f.seek(4);
    f.write(count, 4);
    return path;
}

struct TagSpec {
    const char* name;
    const char* expression;
    int option;
    bool descending;
    const char* condition;
};

const TagSpec kBuildTags[] = {
    {"COD", "CODIGO", 0, false, ""},
    {"CODD", "CODIGO", 0, true, ""},
    {"CODU", "CODIGO", 1, false, ""},
    {"NOM", "UPPER(NOMBRE)", 0, false, ""},
    {"NOMD", "NOMBRE", 1, true, ""},
    {"IMP", "IMPORTE", 0, false, ""},
    {"IMPU", "IMPORTE", 1, true, ""},
    {"GRA", "GRANDE", 0, false, ""},
    {"FEC", "FECHA", 0, false, ""},
    {"DTO", "DTOS(FECHA)", 0, true, ""},
    {"MIX", "CODIGO+DTOS(FECHA)", 0, false, ""},
    {"ACT", "ACTIVO", 0, false, ""},
    {"POS", "IMPORTE", 0, false, "IMPORTE > 0"},
    {"PRE", "LEFT(CODIGO,4)", 0, false, "ACTIVO"},
};

std::string sha1Of(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return "(no file)";
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha1).toHex().toStdString();
}

// Every tag against keys worked out by the general expression path (not the
// build's), sorted by the file's own sort; unique tags keep the first record.
// Every leaf packed as the independent engine packs it.
std::string firstDisagreement(Table& t)
{
    auto f = NsxFile::open(NsxIndex::structuralPath(t.path()), true, false);
    for (int i = 0; i < f->tagCount(); ++i) {
        const std::string packing = nsxtest::leafPackedOtherwise(NsxIndex::structuralPath(t.path()), i);
        if (!packing.empty())
            return packing;
        const NsxTagInfo info = f->tagInfo(i);
        const std::vector<NsxEntry> want = nsxtest::entriesFromRecords(t, info);
        f->verify(i);
        const std::vector<NsxEntry> have = f->walk(i);
        if (have.size() != want.size())
            return info.name.toStdString() + ": " + std::to_string(have.size()) + " entries, "
                   + std::to_string(want.size()) + " expected";
        for (size_t k = 0; k < have.size(); ++k)
            if (have[k].recNo != want[k].recNo || have[k].key != want[k].key)
                return info.name.toStdString() + ": entry " + std::to_string(k) + " is record "
                       + std::to_string(have[k].recNo) + ", expected " + std::to_string(want[k].recNo);
    }
    return {};
}

struct BudgetRestore {
    size_t saved = NsxIndex::buildMemory();
    ~BudgetRestore() { NsxIndex::setBuildMemory(saved); }
};

// The file after building every tag one by one, and after a reindex.
std::pair<std::string, std::string> buildAll(Table& t, size_t budget)
{
    NsxIndex::setBuildMemory(budget);
    const QString nsx = NsxIndex::structuralPath(t.path());
    QFile::remove(nsx);
    {
        NsxIndex idx(t);
        for (const TagSpec& s : kBuildTags)
            EXPECT_GT(idx.indexTag("", s.name, s.expression, s.option, s.descending, s.condition), 0) << s.name;
    }
    const std::string tagBuilds = sha1Of(nsx);
    {
        NsxIndex idx(t);
        idx.reindex();
    }
    return {tagBuilds, sha1Of(nsx)};
}

TEST(NsxBuildBytes, TagBuildsGiveTheEarlierIndexBytes)
{
    BudgetRestore restore;
    QTemporaryDir dir;
    const QString path = makeBuildTable(dir.path());
    Table t;
    t.open(path, {true, false, {}});
    ASSERT_EQ(t.recCount(), kBuildRecords);
    // All in memory, a few runs, runs of a few hundred keys.
    for (size_t budget : {size_t(64) << 20, size_t(256) << 10, size_t(6000)}) {
        SCOPED_TRACE(budget);
        // The earlier builds' bytes of these tags all ascending, with the
        // descending words of CODD, NOMD, IMPU and DTO set (every leaf filled
        // as with 3-byte record numbers, as the reference engine fills them
        // past 65,535 records).
        const auto [tagBuilds, reindexed] = buildAll(t, budget);
        EXPECT_EQ(tagBuilds, "351af5e381745df92854efd3e24f83887db5cb29");
        EXPECT_EQ(reindexed, "351af5e381745df92854efd3e24f83887db5cb29");
        EXPECT_EQ(firstDisagreement(t), "");
    }
    EXPECT_EQ(QDir(dir.path()).entryList({"*.tmp"}).size(), 0) << "temporary runs left behind";
}

// A descending tag is stored as its ascending twin with the header's
// descending word set: the tags built with their directions and built all
// ascending give files that differ in those words alone, whether the keys
// are sorted in memory or merged from runs, by tag builds and by reindex.
TEST(NsxBuildBytes, DescendingTagsAreTheirAscendingTwinsTrees)
{
    BudgetRestore restore;
    QTemporaryDir dir;
    const QString path = makeBuildTable(dir.path());
    const QString nsx = NsxIndex::structuralPath(path);
    Table t;
    t.open(path, {true, false, {}});
    for (size_t budget : {size_t(64) << 20, size_t(6000)}) {
        SCOPED_TRACE(budget);
        NsxIndex::setBuildMemory(budget);
        // The file after the tag builds, and after a reindex.
        auto build = [&](bool directions) {
            auto bytes = [&] {
                QFile f(nsx);
                return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
            };
            QFile::remove(nsx);
            NsxIndex idx(t);
            for (const TagSpec& s : kBuildTags)
                EXPECT_GT(idx.indexTag("", s.name, s.expression, s.option, directions && s.descending, s.condition), 0);
            idx.close();
            const QByteArray tagBuilds = bytes();
            idx.open();
            idx.reindex();
            idx.close();
            return std::make_pair(tagBuilds, bytes());
        };
        const auto mixed = build(true);
        auto twins = build(false);
        auto f = NsxFile::open(nsx, true, false);
        ASSERT_EQ(f->tagCount(), int(std::size(kBuildTags)));
        int descending = 0;
        for (int i = 0; i < f->tagCount(); ++i) {
            const qsizetype word = qsizetype(f->tagInfo(i).headerPage) + 12;
            for (QByteArray* file : {&twins.first, &twins.second}) {
                ASSERT_GT(file->size(), word + 1);
                EXPECT_EQ(file->mid(word, 2), QByteArray(2, '\0'));
                if (kBuildTags[i].descending)
                    (*file)[word] = '\x01';
            }
            descending += kBuildTags[i].descending;
        }
        EXPECT_EQ(descending, 4);
        EXPECT_TRUE(mixed.first == twins.first) << "tag builds: the files differ beyond the descending words";
        EXPECT_TRUE(mixed.second == twins.second) << "reindex: the files differ beyond the descending words";
    }
}

} // namespace

namespace {

// Building a tag again over itself frees the old tree's pages (read for their
// page numbers only) and the new tree takes them: the file does not grow.
TEST(NsxBuildBytes, RebuildingATagReusesItsPages)
{
    QTemporaryDir dir;
    const QString path = makeBuildTable(dir.path());
    Table t;
    t.open(path, {true, false, {}});
    const QString nsx = NsxIndex::structuralPath(path);
    NsxIndex idx(t);
    ASSERT_EQ(idx.indexTag("", "COD", "CODIGO", 0, false, ""), 1);
    ASSERT_EQ(idx.indexTag("", "IMP", "IMPORTE", 0, false, ""), 2);
    idx.close();
    const qint64 size = QFileInfo(nsx).size();
    ASSERT_GT(size, 200 * NsxFile::kPageSize);
    idx.open();
    EXPECT_EQ(idx.indexTag("", "COD", "CODIGO", 0, false, ""), 1);
    idx.close();
    EXPECT_EQ(QFileInfo(nsx).size(), size);
    EXPECT_EQ(firstDisagreement(t), "");
}

} // namespace

namespace {

// A tree built into free pages that lie among another tag's pages (left
// there by splits of both tags) is written page run by page run: the other
// tag's pages between them are never written over.
TEST(NsxBuildBytes, ATagRebuiltAmongAnothersPagesLeavesThemWhole)
{
    QTemporaryDir dir;
    const QString path = makeBuildTable(dir.path());
    Table t;
    t.open(path, {true, false, {}});
    NsxIndex idx(t);
    ASSERT_EQ(idx.indexTag("", "COD", "CODIGO", 0, false, ""), 1);
    ASSERT_EQ(idx.indexTag("", "IMP", "IMPORTE", 0, false, ""), 2);
    // Appends whose keys land all over both trees: each tag splits leaves
    // in turn, so their new pages alternate at the file's end.
    std::mt19937 rng(5);
    for (int i = 0; i < 6000; ++i) {
        t.append();
        t.setString(0, QStringLiteral("P%1").arg(rng() % 100000000u, 8, 10, QLatin1Char('0')));
        t.setNumber(2, double(rng() % 1000000u) / 100.0);
        t.post();
    }
    idx.close();
    ASSERT_EQ(firstDisagreement(t), "");
    // The rebuild frees the old tree's pages and takes them again.
    idx.open();
    EXPECT_EQ(idx.indexTag("", "COD", "CODIGO", 0, false, ""), 1);
    idx.close();
    EXPECT_EQ(firstDisagreement(t), "");
}

} // namespace
