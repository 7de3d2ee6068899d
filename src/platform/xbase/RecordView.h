#pragma once
// What key expressions, for-conditions and record filters read of a record:
// the table's field layout and the raw bytes of the current record.
#include <QByteArray>
#include <QString>
#include <QtGlobal>

namespace xbase {

struct FieldInfo {
    QString name;      // upper case, at most ten characters
    char type = 'C';   // C, N, D, L, M (B and P are memo fields too)
    int width = 0;
    int decimals = 0;
    int offset = 0;    // offset of the field in the record buffer (byte 0 is the flag)
};

class RecordView {
public:
    virtual ~RecordView() = default;
    virtual int fieldCount() const = 0;
    virtual const FieldInfo& fieldInfo(int index) const = 0;   // 0-based
    virtual int fieldIndex(const QString& name) const = 0;     // case-insensitive; -1 when absent
    // The field's bytes as stored in the (deciphered) record: Windows-1252,
    // padded to the field width.
    virtual QByteArray rawField(int index) const = 0;
    virtual quint32 recNo() const = 0;
    virtual bool isDeleted() const = 0;
};

} // namespace xbase
