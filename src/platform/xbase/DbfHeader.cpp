/*
 * Turns the leading bytes of a table file into a DbfHeader and builds such bytes for a new one.
 * Reading takes two steps: headerLengthOf needs just the first 32 bytes and tells how long the
 * whole header is, then parse wants at least that many bytes and repeats the same checks. A header
 * that contradicts itself is refused with an exception, so no half-filled DbfHeader reaches the
 * caller. For writing, normaliseField vets a column before it goes into the field list that build
 * lays out, and dateAndCount gives the few bytes that change as records are added.
 */
#include "platform/xbase/DbfHeader.h"

#include "platform/base/Exceptions.h"
#include "platform/xbase/ByteOrder.h"

#include <QDate>
#include <QSet>
#include <atomic>
#include <ctime>

namespace xbase {

namespace {

// Being noreturn, it lets the checks below read on as if their condition held, and the default
// case in parse go without a break.
[[noreturn]] void damaged(const QString& fileName, const QString& what)
{
    throw talvex::EMessageAbort(QStringLiteral("%1: cabecera de tabla dañada: %2").arg(fileName, what));
}

bool knownVersion(quint8 v)
{
    switch (v) {
    case 0x03: case 0x83: case 0xE5: case 0xF5:
    case 0x06: case 0x86: case 0xE6: case 0xF6:
        return true;
    default:
        return false;
    }
}

} // namespace

bool DbfHeader::encrypted() const
{
    // Of the versions that knownVersion accepts, this picks 0x06, 0x86, 0xE6 and 0xF6: the low
    // four bits decide and the high ones are ignored.
    return (version & 0x0F) == 0x06;
}

bool DbfHeader::hasMemoFields() const
{
    // The columns decide, not the version byte.
    for (const FieldInfo& f : fields) {
        if (isMemoType(f.type, f.width))
            return true;
    }
    return false;
}

bool isMemoType(char type, int width)
{
    switch (type) {
    case 'M': case 'G': case 'P':
        return true;
    // The letter alone does not tell here: parse also accepts a B column 8 bytes wide, so callers
    // have to pass the width too.
    case 'B':
        return width == kMemoWidth;
    default:
        return false;
    }
}

int DbfHeader::headerLengthOf(const QByteArray& first32, qint64 fileSize, const QString& fileName)
{
    if (first32.size() < 32 || fileSize < 32)
        damaged(fileName, QStringLiteral("el fichero tiene menos de 32 bytes"));
    const quint8 version = quint8(first32[0]);
    if (!knownVersion(version))
        damaged(fileName, QStringLiteral("tipo de tabla desconocido (0x%1)").arg(version, 2, 16, QLatin1Char('0')));
    const int headerLength = le16(first32.constData() + 8);
    // The least possible is 65 bytes: the fixed part, one field descriptor and the end mark.
    if (headerLength < 32 + 32 + 1)
        damaged(fileName, QStringLiteral("longitud de cabecera imposible (%1)").arg(headerLength));
    // Equal lengths pass: that is a table without records.
    if (headerLength > fileSize)
        damaged(fileName, QStringLiteral("la cabecera (%1 bytes) es mayor que el fichero (%2 bytes)")
                              .arg(headerLength)
                              .arg(fileSize));
    return headerLength;
}

DbfHeader DbfHeader::parse(const QByteArray& head, qint64 fileSize, const QString& fileName)
{
    // head may run past the header; nothing beyond headerLength is looked at.
    const int headerLength = headerLengthOf(head, fileSize, fileName);
    if (head.size() < headerLength)
        damaged(fileName, QStringLiteral("cabecera truncada"));
    const char* p = head.constData();
    DbfHeader h;
    h.version = quint8(p[0]);
    h.year = quint8(p[1]);
    h.month = quint8(p[2]);
    h.day = quint8(p[3]);
    h.recCount = le32(p + 4);
    h.headerLength = quint16(headerLength);
    h.recordLength = le16(p + 10);
    h.byte14 = quint8(p[14]);
    h.byte15 = quint8(p[15]);
    h.byte28 = quint8(p[28]);
    h.byte29 = quint8(p[29]);
    h.reserved12to31 = QByteArray(p + 12, 20);

    // One byte for the deletion flag and at least one of data.
    if (h.recordLength < 2)
        damaged(fileName, QStringLiteral("longitud de registro imposible (%1)").arg(h.recordLength));

    // Byte 0 of a record is its deletion flag, so fields start at 1. A C of 10 and an N of 5 get
    // offsets 1 and 11, and the record length must then be 16.
    int offset = 1;
    int pos = 32;
    bool terminated = false;
    QSet<QString> names;
    while (pos < headerLength) {
        // Tested before the room for a descriptor, because the end mark may be the last byte of
        // the header. Bytes between it and headerLength are ignored.
        if (p[pos] == 0x0D) {
            terminated = true;
            break;
        }
        if (pos + 32 > headerLength)
            damaged(fileName, QStringLiteral("descriptor de campo truncado"));
        if (h.fields.size() >= kMaxFields)
            damaged(fileName, QStringLiteral("demasiados campos"));
        const char* d = p + pos;
        int nameLen = 0;
        // The name ends at its first zero byte. One that fills all 11 bytes has no zero and is
        // refused below as too long.
        while (nameLen < 11 && d[nameLen] != 0)
            ++nameLen;
        const int fieldNo = int(h.fields.size()) + 1;
        if (nameLen == 0 || nameLen > 10)
            damaged(fileName, QStringLiteral("nombre del campo %1 vacío o demasiado largo").arg(fieldNo));
        FieldInfo f;
        for (int i = 0; i < nameLen; ++i) {
            const unsigned char c = static_cast<unsigned char>(d[i]);
            if (c < 0x20 || c >= 0x7F)
                damaged(fileName, QStringLiteral("nombre del campo %1 con caracteres no válidos").arg(fieldNo));
        }
        // Put in upper case before the lookup, so names differing only in case count as repeated.
        f.name = QString::fromLatin1(d, nameLen).toUpper();
        if (names.contains(f.name))
            damaged(fileName, QStringLiteral("campo '%1' repetido").arg(f.name));
        names.insert(f.name);
        f.type = char(QChar::fromLatin1(d[11]).toUpper().toLatin1());
        const int len = quint8(d[16]);
        const int dec = quint8(d[17]);
        f.width = len;
        f.decimals = dec;
        bool ok = true;
        switch (f.type) {
        case 'C':
            // Length byte 44 with decimals byte 1 gives 44 + 256 = 300.
            f.width = len + dec * 256; // Clipper: decimals are the high byte of the width
            f.decimals = 0;
            ok = f.width >= 1;
            break;
        case 'N': case 'F':
            // Decimals need room for the point and a digit before it: width 5 takes 3 decimals (4
            // < 5) but not 4.
            ok = len >= 1 && len <= 20 && (dec == 0 || dec + 1 < len);
            break;
        case 'D':
            ok = len == 8;
            break;
        case 'L':
            ok = len == 1;
            break;
        case 'M': case 'G': case 'P':
            ok = len == kMemoWidth;
            break;
        case 'B':
            ok = len == kMemoWidth || len == 8;
            break;
        case 'I':
            ok = len == 4;
            break;
        default:
            damaged(fileName, QStringLiteral("tipo de campo desconocido '%1' en el campo '%2'")
                                  .arg(QChar::fromLatin1(d[11]))
                                  .arg(f.name));
        }
        if (!ok) {
            damaged(fileName, QStringLiteral("ancho imposible en el campo '%1' (tipo %2, ancho %3, decimales %4)")
                                  .arg(f.name)
                                  .arg(QChar::fromLatin1(f.type))
                                  .arg(len)
                                  .arg(dec));
        }
        f.offset = offset;
        offset += f.width;
        // Checked at each field, while the sum is still an int: the stored record length has 16
        // bits.
        if (offset > 0xFFFF)
            damaged(fileName, QStringLiteral("registro demasiado largo"));
        h.fields.push_back(f);
        // Kept in step with fields: same index, same column.
        h.fieldFlags.push_back(quint8(d[18]));
        pos += 32;
    }
    if (!terminated)
        damaged(fileName, QStringLiteral("falta el final de los descriptores de campo"));
    if (h.fields.isEmpty())
        damaged(fileName, QStringLiteral("la tabla no tiene campos"));
    // After the last field, offset is the flag byte plus all widths, which is the full record
    // length.
    if (offset != h.recordLength) {
        damaged(fileName, QStringLiteral("la longitud de registro (%1) no coincide con los campos (%2)")
                              .arg(h.recordLength)
                              .arg(offset));
    }
    return h;
}

QByteArray DbfHeader::dateAndCount(quint32 count)
{
    // The local date, asked again at most once a minute (it costs a time
    // zone check, and this runs on every append).
    static std::atomic<qint64> checkedAt { -1 };
    static std::atomic<int> packedDate { 0 };
    const qint64 now = std::time(nullptr);
    // The initial -1 makes the first call ask. Midnight begins a new minute, so a change of day is
    // picked up by the first call after it.
    if (now / 60 != checkedAt.load(std::memory_order_relaxed)) {
        const QDate today = QDate::currentDate();
        // One byte each for year, month and day: 15 March 2025 packs as 125, 3, 15.
        packedDate.store(((today.year() - 1900) & 0xFF) << 16 | today.month() << 8 | today.day(), std::memory_order_relaxed);
        checkedAt.store(now / 60, std::memory_order_relaxed);
    }
    const int packed = packedDate.load(std::memory_order_relaxed);
    // Laid out like header bytes 1 to 7, so the block fits at offset 1 in one write.
    QByteArray b(7, '\0');
    b[0] = char((packed >> 16) & 0xFF);
    b[1] = char((packed >> 8) & 0xFF);
    b[2] = char(packed & 0xFF);
    put32(b.data() + 3, count);
    return b;
}

QByteArray DbfHeader::build() const
{
    // The length comes from the number of fields; the headerLength member is not used.
    // recordLength is written as it stands, so the caller must have set it to 1 plus the widths,
    // or parse will refuse the result.
    const int length = headerLengthFor(int(fields.size()));
    QByteArray b(length, '\0');
    char* p = b.data();
    p[0] = char(version);
    p[1] = char(year);
    p[2] = char(month);
    p[3] = char(day);
    put32(p + 4, recCount);
    put16(p + 8, quint16(length));
    put16(p + 10, recordLength);
    p[28] = char(byte28);
    p[29] = char(byte29);
    for (int i = 0; i < fields.size(); ++i) {
        const FieldInfo& f = fields[i];
        char* d = p + 32 + 32 * i;
        // Ten characters at most leave the eleventh byte zero, which parse needs to find the end
        // of the name.
        const QByteArray name = f.name.toLatin1().left(10);
        std::copy(name.begin(), name.end(), d);
        d[11] = f.type;
        // The reverse of what parse does: 300 is stored as 44 and 1.
        if (f.type == 'C') {
            d[16] = char(f.width & 0xFF);
            d[17] = char(f.width >> 8);
        } else {
            d[16] = char(f.width);
            d[17] = char(f.decimals);
        }
    }
    p[32 + 32 * fields.size()] = 0x0D;
    return b;
}

FieldInfo normaliseField(const QString& rawName, char type, int width, int decimals)
{
    FieldInfo f;
    f.name = rawName.trimmed().toUpper();
    f.type = char(QChar::fromLatin1(type).toUpper().toLatin1());
    f.width = width;
    f.decimals = decimals;
    // B and P become M whatever width was asked for. Types G, F and I, which parse reads, end in
    // the default case below and are refused for a new table.
    if (f.type == 'B' || f.type == 'P')
        f.type = 'M';
    switch (f.type) {
    case 'M': f.width = kMemoWidth; break;
    case 'D': f.width = 8; break;
    case 'L': f.width = 1; break;
    default: break;
    }
    if (f.type == 'C' || f.type == 'D' || f.type == 'M' || f.type == 'L')
        f.decimals = 0;
    bool nameOk = !f.name.isEmpty() && f.name.size() <= 10;
    // Stricter than parse, which takes any printable ASCII: only letters, digits and the
    // underscore pass.
    for (QChar c : f.name) {
        if (!(c.isLetterOrNumber() || c == QLatin1Char('_')) || c.unicode() > 0x7F)
            nameOk = false;
    }
    bool ok = nameOk;
    switch (f.type) {
    // One less than 0xFFFF leaves room for the deletion flag. This bounds a single field; the sum
    // over a table is not known here.
    case 'C': ok = ok && f.width >= 1 && f.width <= 0xFFFF - 1; break;
    case 'N': ok = ok && f.width >= 1 && f.width <= 20 && f.decimals >= 0 && (f.decimals == 0 || f.decimals + 1 < f.width); break;
    case 'D': case 'L': case 'M': break;
    default: ok = false;
    }
    if (!ok) {
        // The message quotes the arguments as given, not the adjusted values.
        throw talvex::EParamError(QStringLiteral("Table::create"),
                                  QStringLiteral("campo \"%1\" tipo %2 ancho %3 decimales %4")
                                      .arg(rawName)
                                      .arg(QChar::fromLatin1(type))
                                      .arg(width)
                                      .arg(decimals));
    }
    return f;
}

} // namespace xbase
