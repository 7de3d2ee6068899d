/*
 * Builds one JSON object for a whole table in a single byte array. dumpTable opens the table
 * read-only, writes the header, field descriptors, memo header and the caller's first sections,
 * then goes through the records twice: one pass settles which memo fields are written as hex, the
 * next writes the records. fieldValue chooses the JSON form by field type, with the stored form
 * beside the decoded value for numbers, dates and logicals. Sections receive the open table and
 * may move its cursor, because each pass starts again with first().
 */
#include "platform/xbase/TableDump.h"

#include "platform/xbase/SmtMemo.h"
#include "platform/xbase/Table.h"

#include <QFileInfo>

namespace xbase {

QByteArray jsonString(const QString& text)
{
    QByteArray out;
    out.reserve(text.size() + 2);
    out.append('"');
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        switch (u) {
        case '"': out.append("\\\""); break;
        case '\\': out.append("\\\\"); break;
        case '\n': out.append("\\n"); break;
        case '\r': out.append("\\r"); break;
        case '\t': out.append("\\t"); break;
        case '\b': out.append("\\b"); break;
        case '\f': out.append("\\f"); break;
        default:
            if (u < 0x20)
                out.append(QStringLiteral("\\u%1").arg(int(u), 4, 16, QLatin1Char('0')).toLatin1());
            else
                out.append(QString(c).toUtf8());
        }
    }
    out.append('"');
    return out;
}

namespace {

QByteArray num(qint64 v)
{
    return QByteArray::number(v);
}

QByteArray hex(const QByteArray& b)
{
    return '"' + b.toHex() + '"';
}

// The cast matters where char is signed: 0xE9 would be negative, hence below 0x20, and accented
// text would count as binary. Empty data is not binary.
bool looksBinary(const QByteArray& b)
{
    for (const char ch : b) {
        const unsigned char c = static_cast<unsigned char>(ch);
        if (c < 0x20 && c != '\r' && c != '\n' && c != '\t')
            return true;
    }
    return false;
}

QByteArray fieldValue(Table& t, int i, bool hexMemo)
{
    const FieldInfo& f = t.fieldInfo(i);
    const QByteArray raw = t.rawField(i);
    switch (f.type) {
    case 'C': {
        QString s = t.getString(i);
        // The spaces that pad the field to its width are dropped, and with them any the text
        // itself ended in.
        while (s.endsWith(QLatin1Char(' ')))
            s.chop(1);
        return jsonString(s);
    }
    // getNumber gives 0 when the field holds no number, so raw is what tells a blank field from a
    // stored zero.
    case 'N': case 'F':
        return "{\"raw\":" + jsonString(t.getString(i)) + ",\"value\":"
            + QByteArray::number(t.getNumber(i), 'f', f.decimals) + '}';
    case 'D': {
        const QDate d = t.getDate(i);
        return "{\"raw\":" + jsonString(t.getString(i)) + ",\"value\":"
            + (d.isNull() ? QByteArray("null") : jsonString(d.toString(Qt::ISODate))) + '}';
    }
    case 'L':
        return "{\"raw\":" + jsonString(t.getString(i)) + ",\"value\":" + (t.getLogical(i) ? "true" : "false") + '}';
    default:
        break;
    }
    // Types with no case above and no memo are written as their stored bytes, undecoded.
    if (!isMemoType(f.type, f.width))
        return "{\"raw\":" + hex(raw) + '}';
    const SmtPointer ptr = SmtPointer::decode(raw.constData());
    QByteArray out = "{\"ptr\":" + hex(raw);
    // No memo is read for a pointer never set; the empty value still uses the key (hex or text) of
    // the rest of its column.
    if (ptr.state == SmtPointer::State::NeverSet) {
        out += ",\"ptr_type\":null,\"len\":0";
        return out + (hexMemo ? ",\"hex\":\"\"}" : ",\"text\":\"\"}");
    }
    const QByteArray data = t.getBlob(i);
    out += ",\"ptr_type\":" + num(ptr.type) + ",\"ptr_len\":" + num(ptr.length) + ",\"ptr_block\":" + num(ptr.block)
        + ",\"len\":" + num(data.size());
    if (hexMemo)
        return out + ",\"hex\":" + hex(data) + '}';
    return out + ",\"text\":" + jsonString(t.getString(i)) + '}';
}

} // namespace

QByteArray dumpTable(const QString& dbfPath, const DumpOptions& options)
{
    Table t;
    OpenOptions o;
    o.readOnly = true;
    o.password = options.password;
    t.open(dbfPath, o);
    const DbfHeader& h = t.header();
    const QByteArray file = [&] {
        QFile f(dbfPath);
        return f.open(QIODevice::ReadOnly) ? f.read(h.headerLength) : QByteArray();
    }();
    const qint64 fileSize = QFileInfo(dbfPath).size();
    // Stays 0 if the file cannot be opened or positioned.
    char lastByte = 0;
    {
        QFile f(dbfPath);
        if (f.open(QIODevice::ReadOnly) && f.seek(fileSize - 1))
            f.getChar(&lastByte);
    }

    QByteArray out = "{\n";
    out += "\"table\":" + jsonString(QFileInfo(dbfPath).completeBaseName()) + ",\n";
    out += "\"text_encoding\":\"windows-1252\",\n";

    // The terminator offset is calculated, not looked up: 32 bytes of header plus 32 for each
    // field, so 192 with 5 fields. last_byte passes through quint8 so that 0xFF prints as 255 and
    // not -1.
    out += "\"dbf\":{\"version\":\"" + QByteArray::number(h.version, 16).rightJustified(2, '0') + "\",\"date_bytes\":["
        + num(h.year) + ',' + num(h.month) + ',' + num(h.day) + "],\"reccount\":" + num(h.recCount)
        + ",\"header_len\":" + num(h.headerLength) + ",\"record_len\":" + num(h.recordLength) + ",\"byte14\":" + num(h.byte14)
        + ",\"byte15\":" + num(h.byte15) + ",\"byte28\":" + num(h.byte28) + ",\"byte29\":" + num(h.byte29)
        + ",\"bytes_12_31_hex\":" + hex(h.reserved12to31) + ",\"field_terminator_offset\":" + num(32 + 32 * h.fields.size())
        + ",\"file_size\":" + num(fileSize) + ",\"last_byte\":" + num(quint8(lastByte)) + ",\"fields\":[";
    for (int i = 0; i < h.fields.size(); ++i) {
        const FieldInfo& f = h.fields[i];
        // Descriptor bytes as stored (C widths above 255 keep their high byte in the decimals).
        const int len = f.type == 'C' ? (f.width & 0xFF) : f.width;
        // A C field 300 wide (0x12C) gives len 44 and dec 1, and 1 * 256 + 44 is 300 again.
        const int dec = f.type == 'C' ? (f.width >> 8) : f.decimals;
        out += (i ? "," : "") + QByteArray("[") + jsonString(f.name) + ",\"" + f.type + "\"," + num(len) + ',' + num(dec)
            + ',' + num(h.fieldFlags.value(i)) + ']';
    }
    out += "]},\n";

    if (const SmtMemo* m = t.memo()) {
        const SmtHeader& s = m->header();
        out += "\"smt\":{\"next_free_block\":" + num(s.nextFree) + ",\"block_size\":" + num(s.blockSize)
            + ",\"signature_hex\":" + hex(s.signature) + ",\"free_count\":" + num(s.freeList.size()) + ",\"free_list_len_start\":[";
        for (int i = 0; i < s.freeList.size(); ++i)
            out += (i ? "," : "") + QByteArray("[") + num(s.freeList[i].blocks) + ',' + num(s.freeList[i].start) + ']';
        out += "],\"file_size\":" + num(QFileInfo(m->path()).size()) + "},\n";
    } else {
        out += "\"smt\":null,\n";
    }
    // Every section here ends in a comma because "encrypted" and "records" follow. Those after the
    // records put the comma in front instead, so the last one leaves none before the closing
    // brace.
    for (const DumpSection& s : options.afterMemoHeader)
        out += jsonString(s.key) + ':' + s.writeJson(t) + ",\n";
    out += QByteArray("\"encrypted\":") + (t.isEncrypted() ? "true" : "false") + ",\n";

    // Memo fields holding control bytes are binary: dumped as hex.
    QVector<bool> hexMemo(t.fieldCount(), false);
    // The choice is made per field, not per value. Memo types other than 'M' are always hex; an
    // 'M' field starts as text unless hexFields names it.
    for (int i = 0; i < t.fieldCount(); ++i) {
        const FieldInfo& f = t.fieldInfo(i);
        hexMemo[i] = options.hexFields.contains(f.name, Qt::CaseInsensitive) || (f.type != 'M' && isMemoType(f.type, f.width));
    }
    // One binary value in any visited record turns the field to hex in all of them, so this pass
    // must end before the first record is written. Once a field is marked, its memos are not read
    // again here.
    for (t.first(); !t.eof(); t.next()) {
        for (int i = 0; i < t.fieldCount(); ++i) {
            if (!hexMemo[i] && isMemoType(t.fieldInfo(i).type, t.fieldInfo(i).width) && looksBinary(t.getBlob(i)))
                hexMemo[i] = true;
        }
    }

    out += "\"records\":[\n";
    bool firstRecord = true;
    for (t.first(); !t.eof(); t.next()) {
        if (!firstRecord)
            out += ",\n";
        firstRecord = false;
        // The flag byte is kept beside the boolean because more than one character can mark a
        // deletion: '*' shows as "2a", 'D' as "44".
        out += "{\"recno\":" + num(t.recNo()) + ",\"deleted\":" + (t.deleted() ? "true" : "false") + ",\"flag_byte\":"
            + hex(t.currentRecord().left(1));
        for (int i = 0; i < t.fieldCount(); ++i)
            out += ',' + jsonString(t.fieldName(i)) + ':' + fieldValue(t, i, hexMemo[i]);
        out += '}';
    }
    out += "\n]";
    for (const DumpSection& s : options.afterRecords)
        out += ",\n" + jsonString(s.key) + ':' + s.writeJson(t);
    out += "\n}\n";
    return out;
}

} // namespace xbase
