/*
 * Gives typed access to one column of the dataset's current record. Getters fetch a QVariant
 * through value() and convert it by the storage class of FDataType, going through the field's text
 * form where that storage has no direct conversion. Setters end in setValue(), which hands the
 * value to the dataset; the field keeps no copy. ConvertValue is the strict conversion to the
 * storage type and stores nothing. A null reads as 0, false, empty text or an invalid date, so
 * code that must tell null from zero needs IsNull or AsVariant.
 */
#include "platform/db/Field.h"

#include "platform/db/DataSet.h"
#include "platform/db/DbErrors.h"
#include "platform/base/Rounding.h"
#include "platform/base/TypedText.h"
#include "platform/base/WholeFile.h"

#include <QDateTime>
#include <QFile>
#include <QIODevice>
#include <cfenv>
#include <cmath>
#include <limits>

namespace db {

namespace {

using S = TFieldStorage;

S storageOf(TFieldType t) { return FieldTypeFacts(t).storage; }
bool isInteger(TFieldType t) { return storageOf(t) == S::Integer; }
bool isNumber(TFieldType t) { return storageOf(t) == S::Integer || storageOf(t) == S::Float; }

const QString kDateFormat = QStringLiteral("dd/MM/yyyy");
const QString kTimeFormat = QStringLiteral("hh:mm:ss");

// Spanish general number text: up to 15 significant digits, "," as decimal.
QString floatText(double v)
{
    // Fifteen digits drop binary noise: 0.1 + 0.2 gives "0,3". Large values switch to an exponent,
    // so 1e20 gives "1e+20", which parseFloat reads back.
    QString s = QString::number(v, 'g', 15);
    s.replace(QLatin1Char('.'), QLatin1Char(','));
    return s;
}

// Accepts "," or "." as the decimal separator (not both); no grouping.
bool parseFloat(QString s, double& out)
{
    s = s.trimmed();
    // "1.234,5" is refused here; SetText reads that form through TypedText instead. A lone point
    // is a decimal one, so "1.234" means 1.234 and not 1234.
    if (s.contains(QLatin1Char(',')) && s.contains(QLatin1Char('.')))
        return false;
    s.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    out = s.toDouble(&ok);
    return ok && std::isfinite(out);
}

// Matches whole words, ignoring case and outer blanks, and leaves out untouched when nothing
// matches. The words are read as UTF-8 because of "sí".
bool parseBool(const QString& text, bool& out)
{
    const QString s = text.trimmed().toLower();
    static const char* const yes[] = {"true", "t", "s", "si", "sí", "y", "yes", "1"};
    static const char* const no[] = {"false", "f", "n", "no", "0"};
    for (const char* y : yes)
        if (s == QString::fromUtf8(y)) { out = true; return true; }
    for (const char* n : no)
        if (s == QString::fromUtf8(n)) { out = false; return true; }
    return false;
}

// Tries the day-first forms before the year-first ones and returns an invalid date when none fits.
// The form without separators lets an integer column holding 19990615 be read as 15 June 1999
// through its text.
QDate parseDate(const QString& text)
{
    const QString s = text.trimmed();
    for (const char* f : {"dd/MM/yyyy", "d/M/yyyy", "yyyy-MM-dd", "yyyyMMdd"}) {
        const QDate d = QDate::fromString(s, QString::fromLatin1(f));
        if (d.isValid())
            return d;
    }
    return {};
}

// Seconds are optional and read as zero: "9:30" gives 09:30:00.
QTime parseTime(const QString& text)
{
    const QString s = text.trimmed();
    for (const char* f : {"hh:mm:ss", "h:mm:ss", "hh:mm", "h:mm"}) {
        const QTime t = QTime::fromString(s, QString::fromLatin1(f));
        if (t.isValid())
            return t;
    }
    return {};
}

// Splits at the first blank, so "15/06/1999 10:30" is a date and a time, while a date alone means
// midnight. A bad time invalidates the whole text instead of falling back to midnight, and a time
// without a date is refused.
QDateTime parseDateTime(const QString& text)
{
    const QString s = text.trimmed();
    const int blank = s.indexOf(QLatin1Char(' '));
    const QDate d = parseDate(blank < 0 ? s : s.left(blank));
    if (!d.isValid())
        return {};
    if (blank < 0)
        return QDateTime(d, QTime(0, 0));
    const QTime t = parseTime(s.mid(blank + 1));
    return t.isValid() ? QDateTime(d, t) : QDateTime();
}

QString dateTimeText(const QDateTime& dt)
{
    // Midnight is left out; parseDateTime puts it back, so the text still reads as the same
    // moment. Milliseconds are not written.
    if (dt.time() == QTime(0, 0))
        return dt.date().toString(kDateFormat);
    return dt.date().toString(kDateFormat) + QLatin1Char(' ') + dt.time().toString(kTimeFormat);
}

bool isNullValue(const QVariant& v)
{
    // A variant holding an empty text is not null by this test; only the absence of a value is.
    return !v.isValid() || v.isNull();
}

} // namespace

// The size is dropped for types that have none, so a Word field created with size 5 reports 0.
// FNaturalType keeps the type given here even after SetBlobType changes FDataType.
TField::TField(TDataSet* dataSet, const QString& name, TFieldType type, int size, TFieldKind kind)
    : FDataSet(dataSet), FFieldName(name), FDataType(type), FNaturalType(type),
      FSize(IsSizedFieldType(type) ? size : 0), FFieldKind(kind)
{
}

// Affects later calls of SetAsTypedFloat and DisplayWidth; the value already in the record is not
// rounded again.
void TField::SetNumericFormat(int width, int decimals)
{
    FWidth = width;
    FDecimals = decimals;
}

bool TField::IsBlob() const
{
    return IsBlobFieldType(FDataType);
}

void TField::SetBlobType(TFieldType type)
{
    // Switching works between blob types alone. For other fields or other target types the call is
    // ignored without an error.
    if (IsBlob() && IsBlobFieldType(type))
        FDataType = type;
}

// The first positive setting wins: the explicit width, then the text or bytes size, then the
// numeric width. The fallbacks fit the texts written by defaultText: 10 for "dd/MM/yyyy", 8 for
// "hh:mm:ss", 19 for both with a blank between, 5 for "False".
int TField::DisplayWidth() const
{
    if (FDisplayWidth > 0)
        return FDisplayWidth;
    if (FSize > 0)
        return FSize;
    if (FWidth > 0)
        return FWidth;
    switch (storageOf(FDataType)) {
    case S::Date: return 10;
    case S::Time: return 8;
    case S::DateTime: return 19;
    case S::Boolean: return 5;
    default: return 10;
    }
}

bool TField::CanModify() const
{
    if (FReadOnly || !FDataSet)
        return false;
    // Decided before asking the dataset's CanModify: a calculated field depends on the calculation
    // state, whatever the dataset says about editing.
    if (Calculated())
        return FDataSet->State() == dsCalcFields;
    return FDataSet->CanModify();
}

// Needs a dataset, unlike CanModify, which accepts a field without one.
QVariant TField::value() const
{
    return FDataSet->GetFieldValue(*this);
}

void TField::setValue(const QVariant& v)
{
    FDataSet->SetFieldValue(*this, v);
}

bool TField::IsNull() const
{
    const QVariant v = value();
    if (isNullValue(v))
        return true;
    // A blob or memo of zero bytes counts as null, so Assign clears the target when given one.
    return IsBlob() && v.toByteArray().isEmpty();
}

void TField::Clear()
{
    setValue(QVariant());
}

QString TField::defaultText(const QVariant& v) const
{
    if (isNullValue(v))
        return {};
    switch (storageOf(FDataType)) {
    case S::Float: return floatText(v.toDouble());
    case S::Boolean: return v.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case S::Date: return v.toDate().toString(kDateFormat);
    case S::Time: return v.toTime().toString(kTimeFormat);
    case S::DateTime: return dateTimeText(v.toDateTime());
    // The stored bytes of a memo depend on the dataset's encoding, so the dataset turns them into
    // text.
    case S::Memo: return FDataSet->DecodeMemo(*this, v.toByteArray());
    case S::Blob:
    // Latin-1 maps one byte to one character, so ConvertValue can turn this text back into the
    // same bytes.
    case S::Bytes: return QString::fromLatin1(v.toByteArray());
    default: return v.toString();
    }
}

QString TField::AsString() const
{
    return defaultText(value());
}

void TField::SetAsString(const QString& v)
{
    setValue(v);
}

// Null and blank text give 0. Fractions round with ties to even (2.5 gives 2, 3.5 gives 4), but
// only for float storage: the text "2,5" in a text field raises, as does a date.
qint64 TField::AsLargeInt() const
{
    const QVariant v = value();
    if (isNullValue(v))
        return 0;
    if (isInteger(FDataType))
        return v.toLongLong();
    if (storageOf(FDataType) == S::Float)
        return qint64(talvex::Rounding::HalfEven(v.toDouble()));
    if (storageOf(FDataType) == S::Boolean)
        return v.toBool() ? 1 : 0;
    const QString s = AsString().trimmed();
    if (s.isEmpty())
        return 0;
    bool ok = false;
    const qint64 n = s.toLongLong(&ok);
    if (!ok)
        throw Errors::Invalid(FFieldName, s, QStringLiteral("un número entero"));
    return n;
}

// Narrows AsLargeInt with a range check, so 3000000000 raises instead of wrapping to a negative
// number.
qint32 TField::AsInteger() const
{
    const qint64 n = AsLargeInt();
    if (n < std::numeric_limits<qint32>::min() || n > std::numeric_limits<qint32>::max())
        throw Errors::OutOfRange(FFieldName, QString::number(n));
    return qint32(n);
}

// Widened to qint64 because integer storage uses that one type, whatever the column's own range.
void TField::SetAsInteger(qint32 v) { setValue(qint64(v)); }
void TField::SetAsLargeInt(qint64 v) { setValue(v); }

double TField::AsFloat() const
{
    const QVariant v = value();
    if (isNullValue(v))
        return 0;
    if (isNumber(FDataType))
        return v.toDouble();
    if (storageOf(FDataType) == S::Boolean)
        return v.toBool() ? 1 : 0;
    // Text fields accept either decimal separator: "1,5" and "1.5" both give 1.5.
    const QString s = AsString().trimmed();
    if (s.isEmpty())
        return 0;
    double d = 0;
    if (!parseFloat(s, d))
        throw Errors::Invalid(FFieldName, s, QStringLiteral("un número"));
    return d;
}

void TField::SetAsFloat(double v) { setValue(v); }

void TField::SetAsTypedFloat(double v)
{
    // Ties to even, as every rounding of the program.
    if (FWidth > 0 && std::isfinite(v))
        v = static_cast<double>(talvex::Rounding::HalfEven(v, FDecimals));
    setValue(v);
}

// Numbers are true when not zero. Blank text is false, but a text outside the parseBool lists
// raises instead of being taken as false.
bool TField::AsBoolean() const
{
    const QVariant v = value();
    if (isNullValue(v))
        return false;
    if (storageOf(FDataType) == S::Boolean)
        return v.toBool();
    if (isNumber(FDataType))
        return v.toDouble() != 0;
    bool b = false;
    const QString s = AsString();
    if (s.trimmed().isEmpty())
        return false;
    if (!parseBool(s, b))
        throw Errors::Invalid(FFieldName, s, QStringLiteral("un valor lógico"));
    return b;
}

void TField::SetAsBoolean(bool v) { setValue(v); }

QDateTime TField::AsDateTime() const
{
    const QVariant v = value();
    if (isNullValue(v))
        return {};
    switch (storageOf(FDataType)) {
    case S::Date: return QDateTime(v.toDate(), QTime(0, 0));
    // A bare time needs some date to fit in a QDateTime. ConvertValue uses the same day in the
    // other direction, so the two must change together.
    case S::Time: return QDateTime(QDate(1899, 12, 30), v.toTime());
    case S::DateTime: return v.toDateTime();
    default: break;
    }
    const QString s = AsString();
    if (s.trimmed().isEmpty())
        return {};
    const QDateTime dt = parseDateTime(s);
    if (!dt.isValid())
        throw Errors::Invalid(FFieldName, s, QStringLiteral("una fecha"));
    return dt;
}

void TField::SetAsDateTime(const QDateTime& v)
{
    // An invalid date and time clears the field instead of storing an invalid value.
    setValue(v.isValid() ? QVariant(v) : QVariant());
}

QDate TField::AsDate() const
{
    if (storageOf(FDataType) == S::Date) {
        const QVariant v = value();
        return isNullValue(v) ? QDate() : v.toDate();
    }
    // A time field therefore gives 30/12/1899, the day AsDateTime attaches to it.
    return AsDateTime().date();
}

void TField::SetAsDate(const QDate& v)
{
    if (storageOf(FDataType) == S::Date)
        setValue(v.isValid() ? QVariant(v) : QVariant());
    else
        SetAsDateTime(v.isValid() ? QDateTime(v, QTime(0, 0)) : QDateTime());
}

QVariant TField::AsVariant() const
{
    QVariant v = value();
    // Returns an invalid variant for a null of whatever type, so callers need a single test.
    if (isNullValue(v))
        return {};
    if (storageOf(FDataType) == S::Memo)
        return FDataSet->DecodeMemo(*this, v.toByteArray());
    return v;
}

void TField::SetAsVariant(const QVariant& v) { setValue(v); }

QByteArray TField::AsBytes() const
{
    const QVariant v = value();
    if (isNullValue(v))
        return {};
    // Memos come out here as stored, without decoding, unlike in AsString and AsVariant.
    if (IsBlob() || storageOf(FDataType) == S::Bytes)
        return v.toByteArray();
    // Other fields give the UTF-8 of their text. SetAsBytes has no matching path back and raises
    // for them.
    return AsString().toUtf8();
}

void TField::SetAsBytes(const QByteArray& v)
{
    if (!IsBlob() && storageOf(FDataType) != S::Bytes)
        throw Errors::NotBlob(FFieldName);
    setValue(v);
}

// The handler receives the default text and may replace it; false asks for the editing form, true
// in DisplayText for the one shown.
QString TField::Text() const
{
    QString text = AsString();
    if (FOnGetText)
        FOnGetText(const_cast<TField*>(this), text, false);
    return text;
}

QString TField::DisplayText() const
{
    QString text = AsString();
    if (FOnGetText)
        FOnGetText(const_cast<TField*>(this), text, true);
    return text;
}

void TField::SetText(const QString& v)
{
    // An assigned handler takes over completely: the text is neither parsed nor stored here
    // afterwards.
    if (FOnSetText) {
        FOnSetText(this, v);
        return;
    }
    // Typed text: numbers and dates as the program shows them ("1.234,5",
    // "15/06/99"); a blank text empties the field.
    const S storage = storageOf(FDataType);
    // Blank text and the remaining storage types go to the dataset as plain text, without the
    // TypedText readers.
    if (v.trimmed().isEmpty() || (storage != S::Integer && storage != S::Float && storage != S::Date)) {
        SetAsString(v);
        return;
    }
    if (storage == S::Integer) {
        long long n = 0;
        if (!talvex::TypedText::ReadInteger(v, n))
            throw Errors::Invalid(DisplayLabel(), v.trimmed(), QStringLiteral("un número entero"));
        SetAsLargeInt(n);
    } else if (storage == S::Float) {
        double d = 0;
        if (!talvex::TypedText::ReadNumber(v, d))
            throw Errors::Invalid(DisplayLabel(), v.trimmed(), QStringLiteral("un número"));
        SetAsTypedFloat(d);
    } else {
        int y = 0, m = 0, d = 0;
        if (!talvex::TypedText::ReadDate(v, QDate::currentDate().year(), y, m, d))
            throw Errors::Invalid(DisplayLabel(), v.trimmed(), QStringLiteral("una fecha"));
        SetAsDate(QDate(y, m, d));
    }
}

qint64 TField::BlobSize() const
{
    if (!IsBlob())
        throw Errors::NotBlob(FFieldName);
    // Asks the dataset for the size instead of fetching the value and measuring it.
    return FDataSet->InternalBlobSizeOf(*this);
}

void TField::SaveToStream(QIODevice& stream) const
{
    const QByteArray bytes = AsBytes();
    if (!IsBlob())
        throw Errors::NotBlob(FFieldName);
    // A short write counts as a failure, though the part already written stays in the stream.
    // SaveToFile avoids that for files.
    if (!bytes.isEmpty() && stream.write(bytes) != bytes.size())
        throw talvex::EMessageAbort(QStringLiteral("No se ha podido escribir el campo \"%1\"").arg(FFieldName));
}

void TField::LoadFromStream(QIODevice& stream)
{
    if (!IsBlob())
        throw Errors::NotBlob(FFieldName);
    // Reads from the stream's current position to its end. An exhausted stream gives zero bytes,
    // which IsNull reports as null.
    setValue(stream.readAll());
}

void TField::SaveToFile(const QString& fileName) const
{
    // Checked before SaveWhole so that a call on the wrong kind of field does not touch the file.
    if (!IsBlob())
        throw Errors::NotBlob(FFieldName);
    // All or nothing: a failure (a full disk) leaves the file as it was.
    if (const QString reason = talvex::SaveWhole(fileName, AsBytes()); !reason.isEmpty())
        throw talvex::EMessageAbort(
            QStringLiteral("No se ha podido escribir el fichero \"%1\" (%2)").arg(fileName, reason));
}

void TField::LoadFromFile(const QString& fileName)
{
    QFile f(fileName);
    if (!f.open(QIODevice::ReadOnly))
        throw talvex::EMessageAbort(QStringLiteral("No se ha podido abrir el fichero \"%1\"").arg(fileName));
    // The blob check happens in there, after opening, so a missing file is reported before a wrong
    // field type. The file closes on leaving the method, also after a raise.
    LoadFromStream(f);
}

void TField::Assign(const TField& source)
{
    if (source.IsNull()) {
        Clear();
        return;
    }
    // Equal blob types copy the raw bytes, with no decoding. A memo going to another memo type
    // takes the path below instead, as decoded text.
    if (IsBlob() && source.IsBlob() && FDataType == source.DataType()) {
        setValue(source.AsBytes());
        return;
    }
    setValue(source.AsVariant());
}

// Null gives an invalid variant, and blank text does the same for numbers, booleans and dates. The
// field's Size is not enforced here. The dataset is needed for memos alone, to encode the text.
QVariant TField::ConvertValue(const QVariant& v) const
{
    if (isNullValue(v))
        return {};
    const int src = v.metaType().id();
    const bool srcText = src == QMetaType::QString;
    if (srcText && storageOf(FDataType) == S::Text)
        return v;
    const QString text = srcText ? v.toString() : QString();
    // Builds the error without raising it; the callers throw it. The message names the field by
    // its display label.
    auto invalid = [&](const char* kind) {
        return Errors::Invalid(DisplayLabel(), srcText ? text : v.toString(), QString::fromUtf8(kind));
    };
    switch (storageOf(FDataType)) {
    case S::Text:
        switch (src) {
        case QMetaType::Double: case QMetaType::Float: return floatText(v.toDouble());
        case QMetaType::Bool: return v.toBool() ? QStringLiteral("True") : QStringLiteral("False");
        case QMetaType::QDate: return v.toDate().toString(kDateFormat);
        case QMetaType::QTime: return v.toTime().toString(kTimeFormat);
        case QMetaType::QDateTime: return dateTimeText(v.toDateTime());
        case QMetaType::QByteArray: return QString::fromLatin1(v.toByteArray());
        default: return v.toString();
        }
    case S::Integer: {
        qint64 n = 0;
        if (srcText) {
            if (text.trimmed().isEmpty())
                return {};
            bool ok = false;
            n = text.trimmed().toLongLong(&ok);
            if (!ok)
                throw invalid("un número entero");
        } else if (src == QMetaType::Double || src == QMetaType::Float) {
            const double d = v.toDouble();
            // The limit lies just under 2^63 (about 9.223e18), so the cast to qint64 below cannot
            // overflow. NaN fails the first test.
            if (!std::isfinite(d) || std::fabs(d) > 9.2e18)
                throw Errors::OutOfRange(DisplayLabel(), floatText(d));
            n = qint64(talvex::Rounding::HalfEven(d));   // ties to even
        } else if (src == QMetaType::Bool) {
            n = v.toBool() ? 1 : 0;
        } else {
            bool ok = false;
            n = v.toLongLong(&ok);
            if (!ok)
                throw invalid("un número entero");
        }
        const TFieldTypeFacts& facts = FieldTypeFacts(FDataType);
        // Narrows to the column's own range: 70000 into a Word field raises, since its maximum is
        // 65535.
        if (n < facts.min || n > facts.max)
            throw Errors::OutOfRange(DisplayLabel(), QString::number(n));
        return n;
    }
    case S::Float: {
        double d = 0;
        if (srcText) {
            if (text.trimmed().isEmpty())
                return {};
            if (!parseFloat(text, d))
                throw invalid("un número");
        } else if (src == QMetaType::Bool) {
            d = v.toBool() ? 1 : 0;
        } else {
            bool ok = false;
            d = v.toDouble(&ok);
            if (!ok)
                throw invalid("un número");
        }
        return d;
    }
    case S::Boolean: {
        if (srcText) {
            if (text.trimmed().isEmpty())
                return {};
            bool b = false;
            if (!parseBool(text, b))
                throw invalid("un valor lógico");
            return b;
        }
        if (src == QMetaType::Bool)
            return v.toBool();
        bool ok = false;
        const double d = v.toDouble(&ok);
        if (!ok)
            throw invalid("un valor lógico");
        // Numbers convert by being zero or not, so 0.5 is true, whereas the text "0.5" raises
        // above.
        return d != 0;
    }
    case S::Date:
    case S::Time:
    case S::DateTime: {
        QDateTime dt;
        if (srcText) {
            if (text.trimmed().isEmpty())
                return {};
            // Time fields read text as a time alone; "15/06/1999 10:30" raises, while a QDateTime
            // value is accepted and loses its date below.
            if (storageOf(FDataType) == S::Time) {
                const QTime t = parseTime(text);
                if (!t.isValid())
                    throw invalid("una hora");
                return t;
            }
            dt = parseDateTime(text);
            if (!dt.isValid())
                throw invalid("una fecha");
        } else if (src == QMetaType::QDate) {
            // A date into a date field: no QDateTime needed.
            if (storageOf(FDataType) == S::Date)
                return v.toDate().isValid() ? QVariant(v.toDate()) : QVariant();
            dt = QDateTime(v.toDate(), QTime(0, 0));
        } else if (src == QMetaType::QTime) {
            dt = QDateTime(QDate(1899, 12, 30), v.toTime());
        } else if (src == QMetaType::QDateTime) {
            dt = v.toDateTime();
        } else {
            throw invalid("una fecha");
        }
        // An invalid date held in a valid variant becomes null instead of an error.
        if (!dt.isValid())
            return {};
        if (storageOf(FDataType) == S::Date)
            return dt.date();
        if (storageOf(FDataType) == S::Time)
            return dt.time();
        return dt;
    }
    case S::Memo:
        // Bytes are taken as already encoded and stored unchanged; text goes through the dataset's
        // encoding.
        if (src == QMetaType::QByteArray)
            return v.toByteArray();
        return FDataSet->EncodeMemo(*this, srcText ? text : v.toString());
    case S::Blob:
    case S::Bytes: {
        if (src == QMetaType::QByteArray)
            return v.toByteArray();
        const QString s = srcText ? text : v.toString();
        for (QChar c : s)
            if (c.unicode() > 0xFF)
                throw invalid("un contenido binario");
        return s.toLatin1();
    }
    case S::Variant:
        return v;
    case S::None:
        break;
    }
    return v;
}

} // namespace db
