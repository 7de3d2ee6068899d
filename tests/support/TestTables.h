#pragma once
// Engine tables compared before and after an operation, for the tests of
// operations that must be all or nothing.
//
//   const auto before = talvex_test::SnapshotTables({&Cabecera, &Lineas});
//   ... operation that fails ...
//   EXPECT_EQ(talvex_test::SnapshotDifference(before, talvex_test::SnapshotTables({&Cabecera, &Lineas})), "");
//   EXPECT_EQ(talvex_test::IndexDisagreement(Lineas), "");
//
// or, a failure injected at each write of the operation in turn:
//
//   const int writes = talvex_test::ExpectAllOrNothing({&Cabecera, &Lineas}, [&] { Operation(); });
//
// Header only: a test program that includes it links the table library
// (talvex_db or above).  The index check reads the index file beside the
// table: use tables opened shared (an exclusive table keeps changed index
// pages in memory).
#include "TestPrint.h"
#include "platform/base/Cp1252.h"
#include "platform/base/Exceptions.h"
#include "platform/db/ApolloTable.h"
#include "platform/db/TableUndo.h"
#include "platform/xbase/DbfHeader.h"
#include "platform/xbase/KeyExpr.h"
#include "platform/xbase/NsxFile.h"
#include "platform/xbase/NsxIndex.h"
#include "platform/xbase/QueryExpr.h"
#include "platform/xbase/SmtMemo.h"
#include "platform/xbase/Table.h"

#include <QFileInfo>
#include <QString>
#include <QStringList>
#include <gtest/gtest.h>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace talvex_test {

// A table's visible (not deleted) records: number and "FIELD=value" texts,
// memo fields with their contents.
struct TableRows {
    QString table;
    std::vector<std::pair<quint32, QStringList>> rows;
};
using TablesSnapshot = std::vector<TableRows>;

// Read through the engine: the dataset's cursor and state are left alone.
inline TableRows SnapshotTable(db::TApolloTable& table)
{
    xbase::Table& t = table.Engine();
    TableRows out;
    out.table = table.TableName();
    const quint32 count = t.recCount();
    for (quint32 r = 1; r <= count; ++r) {
        const QByteArray bytes = t.recordBytes(r);
        if (bytes[0] == '*' || bytes[0] == 'D')
            continue;
        QStringList values;
        for (const xbase::FieldInfo& f : t.fields()) {
            QByteArray value = bytes.mid(f.offset, f.width);
            if (xbase::isMemoType(f.type, f.width)) {
                const xbase::SmtPointer ptr = xbase::SmtPointer::decode(value.constData());
                value = ptr.state == xbase::SmtPointer::State::NeverSet || ptr.length == 0 || !t.memo()
                    ? QByteArray()
                    : t.memo()->read(ptr);
            }
            values << f.name + QLatin1Char('=') + talvex::Cp1252::decode(value);
        }
        out.rows.emplace_back(r, values);
    }
    return out;
}

inline TablesSnapshot SnapshotTables(const std::vector<db::TApolloTable*>& tables)
{
    TablesSnapshot out;
    for (db::TApolloTable* t : tables)
        out.push_back(SnapshotTable(*t));
    return out;
}

// The first difference between two snapshots, "" when they are equal.
inline QString SnapshotDifference(const TablesSnapshot& before, const TablesSnapshot& after)
{
    if (before.size() != after.size())
        return QStringLiteral("%1 tables before, %2 after").arg(before.size()).arg(after.size());
    for (size_t t = 0; t < before.size(); ++t) {
        const auto& a = before[t].rows;
        const auto& b = after[t].rows;
        const QString name = before[t].table;
        for (size_t i = 0; i < std::min(a.size(), b.size()); ++i) {
            if (a[i].first != b[i].first)
                return QStringLiteral("%1: record %2 before, %3 after at row %4")
                    .arg(name).arg(a[i].first).arg(b[i].first).arg(i + 1);
            for (qsizetype f = 0; f < a[i].second.size(); ++f)
                if (a[i].second[f] != b[i].second.value(f))
                    return QStringLiteral("%1, record %2: \"%3\" before, \"%4\" after")
                        .arg(name).arg(a[i].first).arg(a[i].second[f], b[i].second.value(f));
        }
        if (a.size() != b.size())
            return QStringLiteral("%1: %2 records before, %3 after").arg(name).arg(a.size()).arg(b.size());
    }
    return {};
}

// The first disagreement between the table's index tags and its records
// (every key worked out afresh from the records, the trees checked), "".
inline QString IndexDisagreement(db::TApolloTable& table)
{
    using namespace xbase;
    Table& t = table.Engine();
    try {
        if (!QFileInfo::exists(NsxIndex::structuralPath(t.path())))
            return {};
        auto f = NsxFile::open(NsxIndex::structuralPath(t.path()), true, true);
        const quint32 count = t.recCount();
        for (int i = 0; i < f->tagCount(); ++i) {
            const NsxTagInfo info = f->tagInfo(i);
            KeyExpr expr(info.expression, t);
            std::unique_ptr<Query> cond;
            if (!info.condition.trimmed().isEmpty())
                cond = std::make_unique<Query>(info.condition, t);
            std::vector<NsxEntry> want;
            for (quint32 r = 1; r <= count; ++r) {
                const RecordBuffer rb(t.fields(), t.recordBytes(r), r);
                if (!cond || cond->matches(rb))
                    want.push_back({ expr.key(rb), r });
            }
            NsxFile::sortEntries(want, info.keyType);
            f->verify(i);
            const std::vector<NsxEntry> have = f->walk(i);
            for (size_t k = 0; k < std::min(have.size(), want.size()); ++k)
                if (have[k].recNo != want[k].recNo || have[k].key != want[k].key)
                    return QStringLiteral("%1, tag %2, entry %3: record %4 \"%5\" where record %6 \"%7\" belongs")
                        .arg(table.TableName(), info.name)
                        .arg(k)
                        .arg(have[k].recNo)
                        .arg(QString::fromLatin1(have[k].key))
                        .arg(want[k].recNo)
                        .arg(QString::fromLatin1(want[k].key));
            if (have.size() != want.size())
                return QStringLiteral("%1, tag %2: %3 entries for %4 records")
                    .arg(table.TableName(), info.name).arg(have.size()).arg(want.size());
        }
    } catch (const talvex::EMessageAbort& e) {
        return e.message();
    }
    return {};
}

// Runs operation with a failure injected at its first write, then its
// second, and so on, until it runs to its end without meeting the failure.
// After each failed run every table must be as before it, and its indexes
// must agree with its records.  Returns the writes of the complete run (its
// changes are then in the tables).
inline int ExpectAllOrNothing(const std::vector<db::TApolloTable*>& tables, const std::function<void()>& operation,
                              int maxWrites = 10000)
{
    for (int n = 1; n <= maxWrites; ++n) {
        const TablesSnapshot before = SnapshotTables(tables);
        db::TWriteFailure failure(n);
        try {
            operation();
        } catch (const talvex::Exception&) {
            if (!failure.Fired())
                throw;   // a failure of its own, not the injected one
        }
        if (!failure.Fired())
            return failure.Writes();
        EXPECT_EQ(SnapshotDifference(before, SnapshotTables(tables)), QString()) << "failure at write " << n;
        for (db::TApolloTable* t : tables)
            EXPECT_EQ(IndexDisagreement(*t), QString()) << "failure at write " << n;
        if (::testing::Test::HasFailure())
            return -n;
    }
    ADD_FAILURE() << "the operation did not end within " << maxWrites << " writes";
    return -1;
}

} // namespace talvex_test
