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
#include <memory>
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
