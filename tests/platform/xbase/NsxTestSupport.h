#pragma once
// Test support for the index half of the table engine: a minimal read-only
// DBF reader exposing records as RecordViews, in-memory records, and the
// reference tables' JSON dumps.
#include "XbaseTestSupport.h"
#include "platform/base/Cp1252.h"
#include "platform/xbase/KeyExpr.h"
#include "platform/xbase/NsxFile.h"
#include "platform/xbase/QueryExpr.h"
#include "platform/xbase/Table.h"
#include "platform/xbase/RecordView.h"

#include <QByteArray>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace nsxtest {

// The entries a build of the tag gives for the table's records as they are
// now, in stored order: those within the tag's condition, the lowest-numbered
// record of each key in a unique tag.
inline std::vector<xbase::NsxEntry> entriesFromRecords(xbase::Table& t, const xbase::NsxTagInfo& info)
{
    xbase::KeyExpr expr(info.expression, t);
    std::unique_ptr<xbase::Query> cond;
    if (!info.condition.isEmpty())
        cond = std::make_unique<xbase::Query>(info.condition, t);
    std::vector<xbase::NsxEntry> all;
    for (quint32 r = 1; r <= t.recCount(); ++r) {
        const xbase::RecordBuffer rb(t.fields(), t.recordBytes(r), r);
        if (!cond || cond->matches(rb))
            all.push_back({expr.key(rb), r});
    }
    xbase::NsxFile::sortEntries(all, info.keyType);
    std::vector<xbase::NsxEntry> kept;
    for (const xbase::NsxEntry& e : all)
        if (!info.unique || kept.empty() || kept.back().key != e.key)
            kept.push_back(e);
    return kept;
}

// Every entry of a tag in stored order, as (key, record) pairs.
inline std::vector<std::pair<QByteArray, quint32>> walked(xbase::NsxFile& file, int tag)
{
    std::vector<std::pair<QByteArray, quint32>> out;
    for (const xbase::NsxEntry& e : file.walk(tag))
        out.emplace_back(e.key, e.recNo);
    return out;
}

using xbase_test::oracleDir;

// The packing of a leaf entry's key as the independent engine packs it,
// written apart from the engine: the bytes shared with the key before it
// (the entry before, or for a leaf's first entry the key before the leaf in
// the tree, a branch key above it; none for the tree's first), then the rest
// with the trailing fill dropped, runs of four or more equal bytes (two or
// more of 0xFF) as FF n c, one 0xFF as FF 01, or the rest as it is (fill
// included) when that packing is not shorter.  Returns the shared count and
// sets rest.
inline int referencePacking(const QByteArray& key, const QByteArray* before, unsigned char fill, QByteArray& rest)
{
    const int ks = int(key.size());
    int dup = 0;
    if (before)
        while (dup < ks && before->at(dup) == key[dup])
            ++dup;
    rest.clear();
    if (dup == ks)
        return dup;
    int end = ks;
    while (end > dup && uchar(key[end - 1]) == fill)
        --end;
    QByteArray packed;
    for (int i = dup; i < end;) {
        int run = 1;
        while (i + run < end && key[i + run] == key[i])
            ++run;
        const uchar c = uchar(key[i]);
        if (run >= 4 || (c == 0xFF && run >= 2)) {
            packed += char(0xFF);
            packed += char(run);
            packed += char(c);
            i += run;
        } else if (c == 0xFF) {
            packed += char(0xFF);
            packed += char(1);
            ++i;
        } else {
            packed += char(c);
            ++i;
        }
    }
    rest = packed.size() < ks - dup ? packed : key.mid(dup);
    return dup;
}

// A leaf as the file stores it, read apart from the engine's reader.
struct StoredLeaf {
    quint32 offset = 0;
    QByteArray page;                 // its 1024 bytes
    const QByteArray* before = nullptr; // the key before it in the tree, nullptr for the first leaf
    quint32 beforeRec = 0;           // and that entry's record number
    int childIndex = 0;              // its place among its parent's children (0: the lower page)
    std::vector<QByteArray> keys;    // its entries' keys and record numbers
    std::vector<quint32> recs;
    unsigned char fill = ' ';        // the tag's trailing fill
};

// Walks the leaves of tag number `tag` of the index file at path from the
// file's bytes, in the tree's order, each with the key before it; returns
// the first thing that cannot be read ("" when all could).
inline std::string forEachStoredLeaf(const QString& path, int tag, const std::function<void(const StoredLeaf&)>& leaf)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return "cannot read " + path.toStdString();
    const QByteArray all = f.readAll();
    auto u16 = [&](qsizetype at) { return int(uchar(all[at])) | int(uchar(all[at + 1])) << 8; };
    auto u32 = [&](qsizetype at) { return quint32(u16(at)) | quint32(u16(at + 2)) << 16; };
    if (all.size() < 1024 || tag < 0 || tag >= u16(2))
        return "no tag " + std::to_string(tag);
    const quint32 header = u32(14 + 16 * tag + 12);
    const int keyType = u16(header + 6);
    const int ks = u16(header + 8);
    const unsigned char fill = keyType == 0x0400 || keyType == 0x0080 ? ' ' : 0;
    std::string error;
    std::function<void(quint32, const QByteArray*, quint32, int, int)> visit = [&](quint32 offset,
                                                                                   const QByteArray* before,
                                                                                   quint32 beforeRec, int child,
                                                                                   int depth) {
        if (!error.empty())
            return;
        if (depth > 32 || offset == 0 || offset % 1024 || qsizetype(offset) + 1024 > all.size()) {
            error = "page " + std::to_string(offset) + " out of the file";
            return;
        }
        StoredLeaf l;
        l.offset = offset;
        l.page = all.mid(offset, 1024);
        l.before = before;
        l.beforeRec = beforeRec;
        l.childIndex = child;
        l.fill = fill;
        const int n = u16(offset + 2);
        if (l.page[0] == 0 || l.page[0] == 1) {
            visit(u32(offset + 4), before, beforeRec, 0, depth + 1);
            for (int i = 0; i < n && error.empty(); ++i) {
                const qsizetype e = offset + 8 + qsizetype(i) * (ks + 8);
                const QByteArray key = all.mid(e + 8, ks);
                visit(u32(e), &key, u32(e + 4), i + 1, depth + 1);
            }
            return;
        }
        const int rl = uchar(l.page[1]);
        QByteArray prev = before ? *before : QByteArray(ks, char(fill));
        int pos = 6;
        for (int i = 0; i < n; ++i) {
            if (pos + rl + 1 > 1024) {
                error = "page " + std::to_string(offset) + " entry " + std::to_string(i) + " past the page";
                return;
            }
            quint32 r = 0;
            for (int b = 0; b < rl; ++b)
                r |= quint32(uchar(l.page[pos + b])) << (8 * b);
            int size = uchar(l.page[pos + rl]);
            if (size == 0)
                size = 256;
            QByteArray key = prev;
            if (size > rl + 1) {
                const int dup = uchar(l.page[pos + rl + 1]);
                const QByteArray d = l.page.mid(pos + rl + 2, size - rl - 2);
                key = prev.left(dup);
                if (d.size() == ks - dup) {
                    key += d;
                } else {
                    for (int j = 0; j < d.size();) {
                        if (uchar(d[j]) == 0xFF && j + 1 < d.size()) {
                            const int cnt = uchar(d[j + 1]);
                            key += cnt == 1 || j + 2 >= d.size() ? QByteArray(1, char(0xFF)) : QByteArray(cnt, d[j + 2]);
                            j += cnt == 1 ? 2 : 3;
                        } else {
                            key += d[j++];
                        }
                    }
                    key = key.leftJustified(ks, char(fill), true);
                }
            }
            l.keys.push_back(key);
            l.recs.push_back(r);
            prev = key;
            pos += size;
        }
        leaf(l);
    };
    visit(u32(header + 2), nullptr, 0, 0, 0);
    return error;
}

// The first leaf of tag number `tag` in the index file at path that is not
// stored as the independent engine stores its entries (see
// referencePacking; record numbers of 2 bytes below 65,536, 3 below 2^24,
// else 4; the count of bytes used right), or "" when none; leaves: how many
// there are.
inline std::string leafPackedOtherwise(const QString& path, int tag, int* leaves = nullptr)
{
    std::string wrong;
    int count = 0;
    const std::string error = forEachStoredLeaf(path, tag, [&](const StoredLeaf& l) {
        ++count;
        if (!wrong.empty())
            return;
        quint32 maxRec = 0;
        for (quint32 r : l.recs)
            maxRec = std::max(maxRec, r);
        const int rl = maxRec < 0x10000 ? 2 : maxRec < 0x1000000 ? 3 : 4;
        QByteArray want;
        const QByteArray* prev = l.before;
        for (size_t i = 0; i < l.keys.size(); ++i) {
            for (int b = 0; b < rl; ++b)
                want += char(l.recs[i] >> (8 * b));
            QByteArray rest;
            const int dup = referencePacking(l.keys[i], prev, l.fill, rest);
            if (dup == l.keys[i].size()) {
                want += char(rl + 1);
            } else {
                want += char((rl + 2 + rest.size()) & 0xFF);
                want += char(dup);
                want += rest;
            }
            prev = &l.keys[i];
        }
        const int used = int(uchar(l.page[4])) | int(uchar(l.page[5])) << 8;
        if (uchar(l.page[1]) != rl || l.page.mid(6, want.size()) != want || used != 6 + want.size())
            wrong = "leaf at " + std::to_string(l.offset) + " of tag " + std::to_string(tag)
                    + " is stored otherwise (" + std::to_string(l.keys.size()) + " entries)";
    });
    if (leaves)
        *leaves = count;
    return error.empty() ? wrong : error;
}


// Field layout plus one record buffer (byte 0 the deletion flag).
class MemRecord : public xbase::RecordView {
public:
    std::vector<xbase::FieldInfo> fields;
    QByteArray buffer;
    quint32 recno = 0;

    int fieldCount() const override { return int(fields.size()); }
    const xbase::FieldInfo& fieldInfo(int i) const override { return fields.at(size_t(i)); }
    int fieldIndex(const QString& name) const override
    {
        for (size_t i = 0; i < fields.size(); ++i)
            if (fields[i].name.compare(name.trimmed(), Qt::CaseInsensitive) == 0)
                return int(i);
        return -1;
    }
    QByteArray rawField(int i) const override
    {
        const xbase::FieldInfo& f = fields.at(size_t(i));
        return buffer.mid(f.offset, f.width);
    }
    quint32 recNo() const override { return recno; }
    bool isDeleted() const override { return !buffer.isEmpty() && buffer[0] == '*'; }

    void addField(const char* name, char type, int width, int decimals = 0)
    {
        xbase::FieldInfo f;
        f.name = QString::fromLatin1(name);
        f.type = type;
        f.width = width;
        f.decimals = decimals;
        f.offset = fields.empty() ? 1 : fields.back().offset + fields.back().width;
        fields.push_back(f);
        buffer.resize(f.offset + width);
        buffer.fill(' ');
    }
    int recordLength() const { return fields.empty() ? 1 : fields.back().offset + fields.back().width; }
    // Sets a field from text (Unicode, stored Windows-1252), padded or cut.
    void set(const char* name, const QString& value)
    {
        const xbase::FieldInfo& f = fields.at(size_t(fieldIndex(QString::fromLatin1(name))));
        QByteArray b = talvex::Cp1252::encode(value);
        if (f.type == 'N')
            b = b.rightJustified(f.width, ' ', true);
        else
            b = b.leftJustified(f.width, ' ', true);
        buffer.replace(f.offset, f.width, b);
    }
};

// Reads a DBF's layout and record bytes (plain tables only).
class Dbf : public MemRecord {
public:
    explicit Dbf(const QString& path)
    {
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly))
            return;
        data_ = f.readAll();
        const auto* p = reinterpret_cast<const unsigned char*>(data_.constData());
        count_ = quint32(p[4] | (p[5] << 8) | (p[6] << 16) | (quint32(p[7]) << 24));
        header_ = p[8] | (p[9] << 8);
        length_ = p[10] | (p[11] << 8);
        int off = 1;
        for (int pos = 32; pos + 32 <= header_ && p[pos] != 0x0D; pos += 32) {
            xbase::FieldInfo fi;
            fi.name = QString::fromLatin1(reinterpret_cast<const char*>(p + pos),
                                          int(qstrnlen(reinterpret_cast<const char*>(p + pos), 11)));
            fi.type = char(p[pos + 11]);
            fi.width = p[pos + 16];
            fi.decimals = p[pos + 17];
            if (fi.type == 'C') {
                fi.width += fi.decimals * 256;
                fi.decimals = 0;
            }
            fi.offset = off;
            off += fi.width;
            fields.push_back(fi);
        }
    }
    quint32 count() const { return count_; }
    const xbase::RecordView& go(quint32 rec)
    {
        recno = rec;
        buffer = data_.mid(header_ + qsizetype(rec - 1) * length_, length_);
        return *this;
    }

private:
    QByteArray data_;
    quint32 count_ = 0;
    int header_ = 0;
    int length_ = 0;
};

inline QJsonObject loadDump(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QJsonDocument::fromJson(f.readAll()).object();
}

} // namespace nsxtest
