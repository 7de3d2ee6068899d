/*
 * Turns a table's structural index into two JSON values and hooks them into the table dump as
 * callbacks. Nothing is read at registration: when a callback runs it gets the table, opens the
 * index beside it, builds its text from the tag definitions and tree entries, and closes the index
 * on return. The two sections share no state, so either can be produced without the other.
 */
#include "platform/xbase/NsxDump.h"

#include "platform/base/Cp1252.h"
#include "platform/xbase/NsxFile.h"
#include "platform/xbase/NsxIndex.h"
#include "platform/xbase/Table.h"
#include "platform/xbase/TableDump.h"

#include <QFile>

namespace xbase {
namespace {

QByteArray num(quint64 v)
{
    return QByteArray::number(v);
}

// The header reader has already folded type 0x0002 into 0x0008, so such a tag shows as N, and it
// refuses types outside these five.
const char* keyTypeLetter(quint16 type)
{
    switch (type) {
    case 0x0400: return "C";
    case 0x0008: return "N";
    case 0x0020: return "D";
    case 0x0080: return "L";
    case 0x0040: return "T";
    default: return "?";
    }
}

// Null means only that no index file exists; one that is there but cannot be opened or is damaged
// throws instead.
std::unique_ptr<NsxFile> openIndexOf(Table& t)
{
    const QString path = NsxIndex::structuralPath(t.path());
    if (!QFile::exists(path))
        return nullptr;
    // Read only, then shared: a dump is never counted as a session in the file and flushes nothing
    // when closed.
    return NsxFile::open(path, true, true);
}

QByteArray nsxJson(Table& t)
{
    auto f = openIndexOf(t);
    if (!f)
        return "null";
    const NsxFile::HeaderFields h = f->headerFields();
    // Signature and flags can be constants here: opening refuses a root header whose first two
    // bytes are not 'i' and 0.
    QByteArray out = "{\"signature\":\"i\",\"flags\":0,\"tag_count\":" + num(quint64(f->tagCount()))
                     + ",\"version\":" + num(h.version) + ",\"free_page\":" + num(h.freePage)
                     + ",\"file_size_field\":" + num(h.fileSizeField) + ",\"file_size\":" + num(h.fileSize)
                     + ",\"tags\":[";
    for (int i = 0; i < f->tagCount(); ++i) {
        const NsxTagInfo ti = f->tagInfo(i);
        const auto [nodeId, rootKeys] = f->rootNode(i);
        if (i)
            out += ',';
        out += "{\"name\":" + jsonString(ti.name) + ",\"header_page\":" + num(ti.headerPage)
               + ",\"signature\":\"i\",\"flags\":" + num(ti.flags) + ",\"root_page\":" + num(ti.rootPage)
               + ",\"key_type\":" + num(ti.keyType) + ",\"key_size\":" + num(quint64(ti.keySize))
               + ",\"unique\":" + num(ti.unique ? 1 : 0) + ",\"descend\":" + num(ti.descending ? 1 : 0)
               + ",\"key_expr\":" + jsonString(ti.expression) + ",\"for_expr\":" + jsonString(ti.condition)
               + ",\"depth\":" + num(quint64(f->depth(i))) + ",\"root_node_id\":" + num(quint64(nodeId))
               + ",\"root_keys\":" + num(quint64(rootKeys)) + "}";
    }
    out += "]}";
    return out;
}

QByteArray tagsJson(Table& t, bool withKeys)
{
    auto f = openIndexOf(t);
    if (!f)
        return "null";
    QByteArray out = "[";
    for (int i = 0; i < f->tagCount(); ++i) {
        const NsxTagInfo ti = f->tagInfo(i);
        // In the tag's order: a descending tag's tree walked backwards.
        std::vector<NsxEntry> entries = f->walk(i);
        // Record numbers under equal keys are reversed too: tree order 4, 7, 9 is dumped as 9, 7,
        // 4.
        if (ti.descending)
            std::reverse(entries.begin(), entries.end());
        out += i ? ",\n" : "\n";
        out += "{\"name\":" + jsonString(ti.name) + ",\"expr\":" + jsonString(ti.expression)
               + ",\"for\":" + jsonString(ti.condition) + ",\"key_type\":\"" + keyTypeLetter(ti.keyType)
               + "\",\"key_size\":" + num(quint64(ti.keySize)) + ",\"count\":" + num(entries.size())
               + ",\"order\":[";
        for (size_t k = 0; k < entries.size(); ++k) {
            if (k)
                out += ',';
            out += num(entries[k].recNo);
        }
        out += ']';
        // Tags of other types get no "keys" member at all, rather than an empty one. Where
        // present, it runs parallel to "order": item k of both is the same entry.
        if (withKeys && ti.keyType == 0x0400) {
            out += ",\"keys\":[";
            for (size_t k = 0; k < entries.size(); ++k) {
                if (k)
                    out += ',';
                out += jsonString(talvex::Cp1252::decode(entries[k].key));
            }
            out += ']';
        }
        out += '}';
    }
    out += "\n]";
    return out;
}

} // namespace

void addNsxDumpSections(DumpOptions& options, bool withKeys)
{
    options.afterMemoHeader.push_back({QStringLiteral("nsx"), [](Table& t) { return nsxJson(t); }});
    // withKeys is captured by value because the callback runs after this function has returned.
    options.afterRecords.push_back({QStringLiteral("tags"), [withKeys](Table& t) { return tagsJson(t, withKeys); }});
}

} // namespace xbase
