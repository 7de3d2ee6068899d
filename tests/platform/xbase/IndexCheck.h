#pragma once
// Every tag of a table's structural index checked against its records, the
// keys worked out afresh from each record (not through the index code that
// maintains them), and the memo and count checks of the crash tests.
#include "platform/base/Exceptions.h"
#include "platform/xbase/KeyExpr.h"
#include "platform/xbase/NsxFile.h"
#include "platform/xbase/NsxIndex.h"
#include "platform/xbase/QueryExpr.h"
#include "platform/xbase/Table.h"

#include <QString>
#include <memory>
#include <vector>

namespace xbase_test {

// The first disagreement between the tags and the records, or "".
inline QString indexDisagreement(xbase::Table& t)
{
    using namespace xbase;
    try {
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
            const size_t n = std::min(have.size(), want.size());
            for (size_t k = 0; k < n; ++k)
                if (have[k].recNo != want[k].recNo || have[k].key != want[k].key)
                    return QStringLiteral("tag %1, entry %2: record %3 \"%4\" where record %5 \"%6\" belongs")
                        .arg(info.name)
                        .arg(k)
                        .arg(have[k].recNo)
                        .arg(QString::fromLatin1(have[k].key))
                        .arg(want[k].recNo)
                        .arg(QString::fromLatin1(want[k].key));
            if (have.size() != want.size())
                return QStringLiteral("tag %1: %2 entries for %3 records").arg(info.name).arg(have.size()).arg(want.size());
        }
    } catch (const talvex::EMessageAbort& e) {
        return e.message();
    }
    return {};
}

} // namespace xbase_test
