#pragma once
// The DBF header and field descriptors: reading (checked, for hostile input)
// and writing (the form other engines of the family write for SMT tables).
#include "platform/xbase/RecordView.h"

#include <QByteArray>
#include <QString>
#include <QVector>
#include <QtGlobal>

namespace xbase {

// Version byte values.
namespace Version {
constexpr quint8 Plain = 0x03;          // no memo
constexpr quint8 Smt = 0xE5;            // SMT memo
constexpr quint8 PlainEncrypted = 0x06;
constexpr quint8 SmtEncrypted = 0xE6;
constexpr quint8 DbtEncrypted = 0x86;
constexpr quint8 FptEncrypted = 0xF6;
} // namespace Version

constexpr int kMemoWidth = 10;          // SMT pointer in the record
constexpr int kMaxFields = 1000;

struct DbfHeader {
    quint8 version = Version::Smt;
    quint8 year = 0, month = 0, day = 0; // bytes 1..3 as stored
    quint32 recCount = 0;                // as stored in the header
    quint16 headerLength = 0;
    quint16 recordLength = 0;
    quint8 byte14 = 0, byte15 = 0, byte28 = 0, byte29 = 0;
    QByteArray reserved12to31;           // bytes 12..31 as read (20 bytes)
    QVector<FieldInfo> fields;
    QVector<quint8> fieldFlags;          // descriptor byte 18 per field

    bool encrypted() const;
    bool hasMemoFields() const;
    // Smallest header (descriptors, 0x0D, 0x00) for the fields.
    static int headerLengthFor(int fieldCount) { return 32 * (fieldCount + 1) + 2; }

    // Parses bytes [0, headerLength) of a file of fileSize bytes. Every
    // inconsistency throws EMessageAbort naming fileName and the fault.
    // 'head' may hold more bytes than the header; it must hold at least 32.
    static DbfHeader parse(const QByteArray& head, qint64 fileSize, const QString& fileName);
    // Length of the header from its first 32 bytes (checked against fileSize).
    static int headerLengthOf(const QByteArray& first32, qint64 fileSize, const QString& fileName);

    // The whole header block (headerLength bytes) for writing.
    QByteArray build() const;
    // Bytes 1..7: date of last update and record count.
    static QByteArray dateAndCount(quint32 count);
};

// True for the memo-style types (pointer into the memo file).
bool isMemoType(char type, int width);
// Normalises a field definition for creation: B and P become M of width 10,
// D width 8, L width 1, decimals 0 for C/D/L/M. Throws on an invalid one.
FieldInfo normaliseField(const QString& name, char type, int width, int decimals);

} // namespace xbase
