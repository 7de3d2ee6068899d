// Typed access to the fields of the current record.
#include "platform/base/Cp1252.h"
#include "platform/base/Exceptions.h"
#include "platform/xbase/FieldDecoder.h"
#include "platform/xbase/SmtMemo.h"
#include "platform/xbase/Table.h"

#include <charconv>
#include <cmath>
#include <cstring>

namespace xbase {

namespace {

// Only the space counts as blank: a zero byte or a tab does not. A length of 0 is blank.
bool allBlank(const char* p, int n)
{
    for (int i = 0; i < n; ++i) {
        if (p[i] != ' ')
            return false;
    }
    return true;
}

} // namespace

// Returns a copy, so later changes to the record buffer do not reach the caller. Offsets count
// from the start of the record, whose byte 0 is the deletion flag.
QByteArray Table::rawField(int index) const
{
    checkField(index, "Table::rawField");
    const FieldInfo& f = header_.fields[index];
    return record_.mid(f.offset, f.width);
}

// Both '*' and 'D' count as deleted. At the end of the table, or with no record loaded, the answer
// is false and the flag byte is not touched.
bool Table::isDeleted() const
{
    return !eof_ && !record_.isEmpty() && (record_[0] == '*' || record_[0] == 'D');
}

// Looks at the stored bytes, whatever the type: a character field set to spaces cannot be told
// from one never filled, while a number stored as 0 is not blank.
bool Table::isBlank(int field) const
{
    checkField(field, "Table::isBlank");
    const FieldInfo& f = header_.fields[field];
    return allBlank(record_.constData() + f.offset, f.width);
}

// Memo text is fetched through getBlob, and the binary types are formatted from their number. The
// rest, N and F included, come from the characters in the record, so a number is shown as stored
// and not as a double would print it.
QString Table::getString(int field) const
{
    checkField(field, "Table::getString");
    const FieldInfo& f = header_.fields[field];
    if (isMemoType(f.type, f.width))
        return talvex::Cp1252::decode(getBlob(field));
    if (f.type == 'I' || (f.type == 'B' && f.width == 8))
        return QString::number(getNumber(field), 'f', f.decimals);
    return FieldDecoder::text(record_.constData() + f.offset, f.width, false);
}

// The binary types must be tested first, because their bytes are not digits that
// FieldDecoder::number could read. A memo, or text that gives no number, yields 0; use isBlank to
// tell an empty field from a zero.
double Table::getNumber(int field) const
{
    checkField(field, "Table::getNumber");
    const FieldInfo& f = header_.fields[field];
    const char* p = record_.constData() + f.offset;
    if (f.type == 'I')
        return double(FieldDecoder::binaryInteger(p));
    if (f.type == 'B' && f.width == 8)
        return FieldDecoder::binaryDouble(p);
    if (isMemoType(f.type, f.width))
        return 0;
    return FieldDecoder::number(p, f.width).value_or(0.0);
}

// Whole-number N and F fields are read without passing through a double, which cannot hold every
// integer above 2^53: 9007199254740993 would come back as 9007199254740992. Other fields, and
// digits wholeNumber does not accept, take the path through getNumber.
qint64 Table::getInteger(int field) const
{
    checkField(field, "Table::getInteger");
    const FieldInfo& f = header_.fields[field];
    if ((f.type == 'N' || f.type == 'F') && f.decimals == 0) {
        if (const std::optional<qint64> v = FieldDecoder::wholeNumber(record_.constData() + f.offset, f.width))
            return *v;
    }
    // std::round takes halves away from zero: 2.5 gives 3 and -2.5 gives -3. setNumber differs,
    // sending ties to the even figure.
    const double d = std::round(getNumber(field));
    // Converting a double outside the qint64 range is undefined behaviour, so the limit sits a
    // little under 2^63 (about 9.22e18). Written as a negation, the test also catches NaN, which
    // fails both comparisons.
    if (!(d > -9.2e18 && d < 9.2e18))
        return 0;
    return qint64(d);
}

// A field of another type gives a null date, with no attempt to read its bytes and no exception.
QDate Table::getDate(int field) const
{
    checkField(field, "Table::getDate");
    const FieldInfo& f = header_.fields[field];
    if (f.type != 'D')
        return {};
    return FieldDecoder::date(record_.constData() + f.offset, f.width);
}

// Reads just the first byte of the field and does not check the type. A byte that decodes to
// neither value counts as false.
bool Table::getLogical(int field) const
{
    checkField(field, "Table::getLogical");
    const FieldInfo& f = header_.fields[field];
    return FieldDecoder::logical(record_[f.offset]).value_or(false);
}

// Tells a memo never set from one set to an empty value, which getBlob returns alike as empty
// bytes. Fields that are not memos are never null.
bool Table::isBlobNull(int field) const
{
    checkField(field, "Table::isBlobNull");
    const FieldInfo& f = header_.fields[field];
    if (!isMemoType(f.type, f.width))
        return false;
    return pointerAt(record_, field).state == SmtPointer::State::NeverSet;
}

// Takes the length from the pointer in the record buffer, without reading the memo file. A field
// that is not a memo reports its full width, padding included.
qint64 Table::getBlobLength(int field) const
{
    checkField(field, "Table::getBlobLength");
    const FieldInfo& f = header_.fields[field];
    if (!isMemoType(f.type, f.width))
        return f.width;
    const SmtPointer ptr = pointerAt(record_, field);
    return ptr.state == SmtPointer::State::NeverSet ? 0 : qint64(ptr.length);
}

// Although const, this can replace the buffered record while browsing: memoOf receives record_ by
// reference and updates it when the field has changed on disk.
QByteArray Table::getBlob(int field) const
{
    checkField(field, "Table::getBlob");
    const FieldInfo& f = header_.fields[field];
    if (!isMemoType(f.type, f.width))
        return rawField(field);
    // The record browsed may have been changed since by another open; the
    // edit buffer is this open's (its record locked, or not in the file).
    if (state_ == State::Browse && !eof_)
        return memoOf(recNo_, record_, field);
    // While editing, the pointer in the buffer is followed as it stands, so a memo written earlier
    // in the same edit is the one returned.
    const SmtPointer ptr = pointerAt(record_, field);
    if (ptr.state == SmtPointer::State::NeverSet || ptr.length == 0)
        return {};
    if (!memo_)
        damaged(QStringLiteral("el campo %1 apunta a un memo pero la tabla no tiene fichero de memos").arg(f.name));
    return memo_->read(ptr);
}

// record is both input and output: if the field has changed on disk, the caller's copy is replaced
// by the newer record. Its size must equal the record length, since the field is reached by offset
// without further checks.
QByteArray Table::memoOf(quint32 recNo, QByteArray& record, int field) const
{
    checkField(field, "Table::memoOf");
    const FieldInfo& f = header_.fields[field];
    if (!isMemoType(f.type, f.width) || record.size() != header_.recordLength)
        throw talvex::EParamError(QStringLiteral("Table::memoOf"), QStringLiteral("Campo=\"%1\"").arg(f.name));
    // A pointer unset or of length 0 in the caller's copy is answered at once, without rereading
    // the record.
    const SmtPointer ptr = pointerAt(record, field);
    if (ptr.state == SmtPointer::State::NeverSet || ptr.length == 0)
        return {};
    if (!memo_)
        damaged(QStringLiteral("el campo %1 apunta a un memo pero la tabla no tiene fichero de memos").arg(f.name));
    // With the table open exclusively no other open can move the memo, so the buffered pointer is
    // still good and the reread is skipped.
    if (options_.exclusive)
        return memo_->read(ptr);
    // Compares this field alone; a change elsewhere in the record does not replace the caller's
    // copy.
    auto sameField = [&f](const QByteArray& a, const QByteArray& b) {
        return std::memcmp(a.constData() + f.offset, b.constData() + f.offset, size_t(f.width)) == 0;
    };
    // The callback rereads the record and gives the pointer it holds at that moment, or an empty
    // one if the record cannot be read.
    return memo_->readCurrent([&]() -> SmtPointer {
        QByteArray now;
        if (!readRecordNow(recNo, now))
            return {};
        if (!sameField(now, record)) {
            // Changed since: read until two reads agree (a read that meets
            // a write in flight may see part of it).
            for (int i = 0; i < 4; ++i) {
                QByteArray again;
                if (!readRecordNow(recNo, again))
                    return {};
                // Compared before again is moved into now. If the reads give A, B, B, the first
                // comparison fails, now becomes B, and the second agrees and ends the loop. After
                // four rereads without agreement the last one is used.
                const bool agree = sameField(again, now);
                now = std::move(again);
                if (agree)
                    break;
            }
            // The whole record is taken, not just the field, so the fields in the caller's copy
            // all come from the same read.
            record = std::move(now);
        }
        return pointerAt(record, field);
    });
}

// --- writing ----------------------------------------------------------------

void Table::putField(int field, const QByteArray& bytes)
{
    // Makes no checks of its own: callers verify the index and the edit state first. Longer bytes
    // are cut at the width and shorter ones padded on the right, so "AB" in a width of 5 becomes
    // "AB" and three spaces, and an empty array blanks the field.
    const FieldInfo& f = header_.fields[field];
    // data() detaches the buffer from any copy that shares it, so those copies keep their old
    // bytes.
    char* p = record_.data() + f.offset;
    const int n = std::min<int>(int(bytes.size()), f.width);
    std::memcpy(p, bytes.constData(), size_t(n));
    std::memset(p + n, ' ', size_t(f.width - n));
}

// Text is parsed or encoded before anything is stored, so text refused here leaves the field as it
// was.
void Table::setString(int field, const QString& value)
{
    requireEditing("Table::setString");
    checkField(field, "Table::setString");
    const FieldInfo& f = header_.fields[field];
    if (isMemoType(f.type, f.width)) {
        setMemo(field, value);
        return;
    }
    switch (f.type) {
    case 'N': case 'F': case 'I': {
        const QString t = value.trimmed();
        // Empty text blanks the field; it does not store a zero.
        if (t.isEmpty()) {
            clearField(field);
            return;
        }
        bool ok = false;
        const double v = t.toDouble(&ok);
        if (!ok)
            throw talvex::EMessageAbort(QStringLiteral("%1: \"%2\" no es un número válido para el campo %3").arg(path_, value, f.name));
        setNumber(field, v);
        return;
    }
    case 'D': {
        const QString t = value.trimmed();
        if (t.isEmpty()) {
            setDate(field, QDate());
            return;
        }
        // Needs a real calendar date: "20240229" passes and "20230229" is refused.
        const QDate d = QDate::fromString(t, QStringLiteral("yyyyMMdd"));
        if (!d.isValid())
            throw talvex::EMessageAbort(QStringLiteral("%1: \"%2\" no es una fecha válida para el campo %3").arg(path_, value, f.name));
        setDate(field, d);
        return;
    }
    case 'L':
        // Only the first character counts, in either case: "yes" stores T, while "1" or a leading
        // space stores F. Empty text stores a space, leaving the field blank.
        putField(field, value.isEmpty() ? QByteArray(" ") : QByteArray(1, value.at(0).toUpper() == QLatin1Char('T') || value.at(0).toUpper() == QLatin1Char('Y') ? 'T' : 'F'));
        return;
    default: {
        bool ok = true;
        // A character outside the code page is refused, but text longer than the field is cut by
        // putField without an error.
        const QByteArray bytes = talvex::Cp1252::encode(value, &ok);
        if (!ok)
            throw talvex::EMessageAbort(QStringLiteral("%1: el texto del campo %2 tiene caracteres que no se pueden guardar").arg(path_, f.name));
        putField(field, bytes);
    }
    }
}

// Stores the value as right-aligned text. One that does not fit is refused, because putField would
// otherwise cut off its last digits and leave a different number.
void Table::setNumber(int field, double value)
{
    requireEditing("Table::setNumber");
    checkField(field, "Table::setNumber");
    const FieldInfo& f = header_.fields[field];
    if (f.type != 'N' && f.type != 'F') {
        throw talvex::EParamError(QStringLiteral("Table::setNumber"),
                                  QStringLiteral("Campo=\"%1\" tipo %2").arg(f.name).arg(QChar::fromLatin1(f.type)));
    }
    if (!std::isfinite(value))
        throw talvex::EMessageAbort(QStringLiteral("%1: valor no numérico para el campo %2").arg(path_, f.name));
    // The digits of the value as held, rounded at the field's decimals to the
    // nearest, ties to the even figure: the figure talvex::Rounding::HalfEven
    // gives, written exactly (rounded to a double and printed again, a figure
    // of more digits than a double holds went away from zero: 1e15 + 0.125
    // was stored as ...0.13).
    char digits[576]; // the widest double with 255 decimals
    // With 2 decimals, 0.125 is an exact tie and gives 0.12, while 2.675 is held slightly below
    // its written value and gives 2.67. The longest result is a sign, 309 digits, the point and
    // 255 decimals: 566 characters, within the buffer.
    const std::to_chars_result written =
        std::to_chars(digits, digits + sizeof digits, value, std::chars_format::fixed, f.decimals);
    if (written.ec != std::errc())
        throw talvex::EMessageAbort(QStringLiteral("%1: el valor no cabe en el campo %2 (N %3,%4)")
                                        .arg(path_, f.name)
                                        .arg(f.width)
                                        .arg(f.decimals));
    // For -0.004 with 2 decimals the text is "-0.00": its 3 zeros equal the size 5 less the sign
    // and the point, so the sign goes. This comes before the width check, so "0.00" still fits a
    // width of 4.
    QByteArray text(digits, int(written.ptr - digits));
    // No "-0.00": a value that rounds to zero is stored as zero.
    if (text.startsWith('-') && text.count('0') == text.size() - 1 - (f.decimals ? 1 : 0))
        text.remove(0, 1);
    // The sign and the point use up width too: a 6,2 field takes 999.99 and -99.99, but not
    // 1000.00.
    if (text.size() > f.width) {
        throw talvex::EMessageAbort(QStringLiteral("%1: el valor %2 no cabe en el campo %3 (N %4,%5)")
                                        .arg(path_, QString::fromLatin1(text), f.name)
                                        .arg(f.width)
                                        .arg(f.decimals));
    }
    // Padding on the left fills the exact width, so putField neither cuts nor pads: 12.5 in an 8,2
    // field is three spaces and "12.50".
    putField(field, QByteArray(f.width - text.size(), ' ') + text);
}

// Without decimals the digits are written directly, so values above 2^53 keep every digit. Other
// fields go through setNumber, which refuses types other than N and F.
void Table::setInteger(int field, qint64 value)
{
    requireEditing("Table::setInteger");
    checkField(field, "Table::setInteger");
    const FieldInfo& f = header_.fields[field];
    if ((f.type == 'N' || f.type == 'F') && f.decimals == 0) {
        const QByteArray text = QByteArray::number(value);
        if (text.size() > f.width) {
            throw talvex::EMessageAbort(QStringLiteral("%1: el valor %2 no cabe en el campo %3 (N %4)")
                                            .arg(path_, QString::fromLatin1(text), f.name)
                                            .arg(f.width));
        }
        putField(field, QByteArray(f.width - text.size(), ' ') + text);
        return;
    }
    setNumber(field, double(value));
}

void Table::setDate(int field, const QDate& value)
{
    requireEditing("Table::setDate");
    checkField(field, "Table::setDate");
    const FieldInfo& f = header_.fields[field];
    if (f.type != 'D')
        throw talvex::EParamError(QStringLiteral("Table::setDate"), QStringLiteral("Campo=\"%1\" no es una fecha").arg(f.name));
    // An invalid or null date is how a date field is emptied; it is not an error.
    if (!value.isValid()) {
        putField(field, QByteArray());
        return;
    }
    // Outside these years the text would not be eight characters: year 10000 gives nine, and
    // putField would cut it in a field of 8.
    if (value.year() < 1 || value.year() > 9999)
        throw talvex::EMessageAbort(QStringLiteral("%1: fecha fuera de rango en el campo %2").arg(path_, f.name));
    putField(field, value.toString(QStringLiteral("yyyyMMdd")).toLatin1());
}

// Can store only T or F; clearField is what returns the field to blank.
void Table::setLogical(int field, bool value)
{
    requireEditing("Table::setLogical");
    checkField(field, "Table::setLogical");
    const FieldInfo& f = header_.fields[field];
    if (f.type != 'L')
        throw talvex::EParamError(QStringLiteral("Table::setLogical"), QStringLiteral("Campo=\"%1\" no es lógico").arg(f.name));
    putField(field, QByteArray(1, value ? 'T' : 'F'));
}

void Table::setMemo(int field, const QString& text)
{
    bool ok = true;
    // Encoding comes first, so text that cannot be stored fails before putBlob touches the memo
    // file. The edit state and field type are checked there.
    const QByteArray bytes = talvex::Cp1252::encode(text, &ok);
    if (!ok) {
        throw talvex::EMessageAbort(QStringLiteral("%1: el texto del campo %2 tiene caracteres que no se pueden guardar")
                                        .arg(path_, fieldInfo(field).name));
    }
    putBlob(field, bytes);
}

// A pointer that differs from the one in original_ belongs to a value written during this edit, so
// its space can be released. One that is the same is still referenced by the record on disk and
// must be left alone.
void Table::putBlob(int field, const QByteArray& bytes)
{
    requireEditing("Table::putBlob");
    checkField(field, "Table::putBlob");
    const FieldInfo& f = header_.fields[field];
    if (!isMemoType(f.type, f.width))
        throw talvex::EParamError(QStringLiteral("Table::putBlob"), QStringLiteral("Campo=\"%1\" no es memo").arg(f.name));
    if (!memo_)
        damaged(QStringLiteral("la tabla no tiene fichero de memos"));
    // A value written earlier in this edit was never referenced on disk.
    if (std::memcmp(record_.constData() + f.offset, original_.constData() + f.offset, size_t(f.width)) != 0)
        memo_->release(pointerAt(record_, field));
    // Only the buffer receives the new pointer; the record on disk keeps the old one until the
    // edit is saved.
    const SmtPointer ptr = memo_->write(bytes);
    setPointer(field, ptr);
}

void Table::clearField(int field)
{
    requireEditing("Table::clearField");
    checkField(field, "Table::clearField");
    const FieldInfo& f = header_.fields[field];
    // As in putBlob, only a memo written during this edit is released; the original stays because
    // the record on disk still points to it. memo_ is tested so that the field can be blanked even
    // in a table without a memo file.
    if (isMemoType(f.type, f.width) && memo_
        && std::memcmp(record_.constData() + f.offset, original_.constData() + f.offset, size_t(f.width)) != 0)
        memo_->release(pointerAt(record_, field));
    putField(field, QByteArray());
}

// Stores the bytes without checking that they suit the type. The length must match exactly, so
// nothing is cut or padded, and memo fields are refused because overwriting a pointer here would
// bypass the release done in putBlob and clearField.
void Table::setRawField(int field, const QByteArray& bytes)
{
    requireEditing("Table::setRawField");
    checkField(field, "Table::setRawField");
    const FieldInfo& f = header_.fields[field];
    if (isMemoType(f.type, f.width) || bytes.size() != f.width)
        throw talvex::EParamError(QStringLiteral("Table::setRawField"), QStringLiteral("Campo=\"%1\"").arg(f.name));
    putField(field, bytes);
}

} // namespace xbase
