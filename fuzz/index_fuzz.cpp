// Index files alone: root and tag headers, every page through the full
// walk, the check, and navigation both ways; then keys put in, taken out
// and sought.
#include "xbase_common.h"

#include "platform/base/Exceptions.h"
#include "platform/xbase/NsxCursor.h"
#include "platform/xbase/NsxFile.h"

#include <utility>
#include <vector>

TALVEX_FUZZ_TARGET(index)
{
    using namespace xbase;
    const QString path = talvex_fuzz::scratchDir() + QStringLiteral("/I.NSX");
    talvex_fuzz::writeBytes(path, talvex_fuzz::bytes(data, size));
    try {
        auto f = NsxFile::open(path, true, false);
        for (int tag = 0; tag < f->tagCount(); ++tag) {
            try {
                (void)f->tagInfo(tag);
                (void)f->walk(tag);
                f->verify(tag);
            } catch (const talvex::EMessageAbort&) {
            }
            try {
                NsxCursor c(*f, tag);
                for (bool on = c.first(); on; on = c.next()) {
                }
                for (bool on = c.last(); on; on = c.prior()) {
                }
                c.seek(QByteArray("A"));
            } catch (const talvex::EMessageAbort&) {
            }
        }
    } catch (const talvex::EMessageAbort&) {
    }
    // The same file written by a session alone: each tag walked (its leaves
    // decoded, what they are made of then known), few pages kept decoded,
    // keys made of the input's bytes put in (into leaves decoded or not) and
    // taken out, the keys sought, and the tree checked.
    try {
        auto f = NsxFile::open(path, false, false);
        f->setCachePages(4);
        for (int tag = 0; tag < f->tagCount(); ++tag) {
            try {
                (void)f->walk(tag);
                const int keySize = f->tagInfo(tag).keySize;
                std::vector<std::pair<QByteArray, quint32>> put;
                for (int i = 0; i < 6 && size > 0; ++i) {
                    QByteArray key(keySize, ' ');
                    for (int j = 0; j < keySize; ++j)
                        key[j] = char(data[(size_t(i) * 31 + size_t(j)) % size]);
                    const quint32 recNo = 1 + quint32(data[size_t(i) % size]) * 257u * quint32(i + 1);
                    f->insertKey(tag, key, recNo);
                    put.emplace_back(key, recNo);
                }
                for (size_t i = 0; i < put.size(); i += 2)
                    f->removeKey(tag, put[i].first, put[i].second);
                // Sought with few pages decoded: branch pages searched in
                // their bytes.
                NsxCursor c(*f, tag);
                for (const auto& [key, recNo] : put)
                    if (c.seek(key.left(1 + int(recNo % unsigned(keySize)))))
                        (void)c.next();
                f->verify(tag);
            } catch (const talvex::EMessageAbort&) {
            }
        }
    } catch (const talvex::EMessageAbort&) {
    }
    return 0;
}
