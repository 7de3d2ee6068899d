// Tables: header, fields, records, memos and the structural index, read,
// navigated in every order and written to once.
#include "xbase_common.h"

#include "platform/base/Exceptions.h"
#include "platform/xbase/NsxIndex.h"
#include "platform/xbase/Table.h"

#include <memory>

TALVEX_FUZZ_TARGET(table)
{
    using namespace xbase;
    const talvex_fuzz::TableFiles files = talvex_fuzz::writeTable(talvex_fuzz::bytes(data, size));
    try {
        Table t;
        t.open(files.dbf, { false, false, {} });
        std::unique_ptr<NsxIndex> idx;
        // A refused index leaves idx null and orders at 0: the table is then walked once, without
        // setOrder.
        try {
            idx = std::make_unique<NsxIndex>(t);
        } catch (const talvex::EMessageAbort&) {
        }
        const int orders = idx ? idx->tagCount() : 0;
        // Order 0 comes on top of the tags: with two tags the passes are 0, 1 and 2.
        for (int o = 0; o <= orders; ++o) {
            if (idx)
                idx->setOrder(o);
            // The cap ends a walk that damaged links could keep going round without ever reaching
            // eof.
            int steps = 0;
            for (t.first(); !t.eof() && steps < 5000; t.next(), ++steps)
                for (int f = 0; f < t.fieldCount(); ++f)
                    (void)t.getString(f);
        }
        t.append();
        // The write needs a first field of type C; otherwise the appended record is posted with no
        // value set.
        if (t.fieldCount() > 0 && t.fieldType(0) == 'C')
            t.setString(0, QStringLiteral("Z"));
        t.post();
        t.close();
    } catch (const talvex::EMessageAbort&) {
    }
    return 0;
}
