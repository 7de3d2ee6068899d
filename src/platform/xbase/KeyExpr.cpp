/*
 * Makes index keys of one fixed size from records. Construction parses the expression, settles the
 * key's type and size once, and notes whether it is a plain field that can be read straight from
 * the record buffer. Each later key follows those settings: text is cut or padded, while numbers
 * and dates share one encoding whose bytes sort as the values do.
 */
#include "platform/xbase/KeyExpr.h"

#include "platform/base/Exceptions.h"
#include "platform/xbase/Collation.h"
#include "platform/xbase/RecordView.h"

#include <QDate>
#include <cstring>

namespace xbase {
namespace {

// The table's layout with every field blank: what fixes a key's size.
class BlankRecord : public RecordView {
public:
    explicit BlankRecord(const RecordView& layout) : layout_(layout) {}
    int fieldCount() const override { return layout_.fieldCount(); }
    const FieldInfo& fieldInfo(int index) const override { return layout_.fieldInfo(index); }
    int fieldIndex(const QString& name) const override { return layout_.fieldIndex(name); }
    QByteArray rawField(int index) const override
    {
        return QByteArray(layout_.fieldInfo(index).width, ' ');
    }
    quint32 recNo() const override { return 0; }
    bool isDeleted() const override { return false; }

private:
    // Borrowed, so the layout must outlive this object; the constructor needs it only while it
    // measures a key.
    const RecordView& layout_;
};

} // namespace

KeyExpr::KeyExpr(const QString& text, const RecordView& layout)
    : expr_(Expression::parse(text, layout))
{
    switch (expr_->type()) {
    case Expression::Type::Char: {
        const BlankRecord blank(layout);
        QByteArray k;
        expr_->appendChars(blank, k);
        keyType_ = KeyType::Char;
        keySize_ = int(k.size());
        // The size is whatever the blank record yields: 250 passes, while 251, or an expression
        // that yields no text there, throws.
        if (keySize_ <= 0 || keySize_ > kMaxKeySize)
            throw talvex::EMessageAbort(
                QStringLiteral("Expresión de índice incorrecta \"%1\": la clave mide %2 caracteres "
                               "(de 1 a %3)")
                    .arg(text)
                    .arg(keySize_)
                    .arg(kMaxKeySize));
        break;
    }
    case Expression::Type::Numeric:
        keyType_ = KeyType::Numeric;
        keySize_ = 8;
        break;
    case Expression::Type::Date:
        keyType_ = KeyType::Date;
        keySize_ = 8;
        break;
    case Expression::Type::Logical:
        keyType_ = KeyType::Logical;
        keySize_ = 1;
        break;
    }
    // The shortcut for keyFromRaw(), which copies keySize_ bytes from the field, hence the demand
    // that a character field be exactly that wide. Date and logical fields stay at Direct::None
    // and go through key().
    Expression::PlainField f;
    if (expr_->plainField(f)) {
        offset_ = f.offset;
        width_ = f.width;
        if (f.type == Expression::Type::Numeric)
            direct_ = Direct::Number;
        else if (f.type == Expression::Type::Char && f.width == keySize_)
            direct_ = f.upper ? Direct::Upper : Direct::Chars;
    }
}

void KeyExpr::upperInto(const char* field, char* out) const
{
    for (int i = 0; i < keySize_; ++i)
        out[i] = char(Collation::upper(static_cast<unsigned char>(field[i])));
}

KeyExpr::~KeyExpr() = default;

QByteArray KeyExpr::key(const RecordView& record) const
{
    QByteArray out;
    key(record, out);
    return out;
}

void KeyExpr::key(const RecordView& record, QByteArray& out, const char* raw) const
{
    out.resize(0); // keeps the buffer for the next key
    switch (keyType_) {
    case KeyType::Char:
        expr_->appendChars(record, out, raw);
        if (out.size() > keySize_)
            out.truncate(keySize_);
        else if (out.size() < keySize_)
            out.append(keySize_ - out.size(), ' ');
        return;
    case KeyType::Numeric:
        out.resize(8);
        encodeDoubleInto(expr_->evaluate(record).number, out.data());
        return;
    case KeyType::Date:
        out.resize(8);
        encodeDoubleInto(julianDay(expr_->evaluate(record).text), out.data());
        return;
    case KeyType::Logical:
        out = QByteArray(1, expr_->evaluate(record).logical ? 'T' : 'F');
        return;
    }
}

QByteArray KeyExpr::encodeDouble(double value)
{
    QByteArray out(8, '\0');
    encodeDoubleInto(value, out.data());
    return out;
}

void KeyExpr::encodeDoubleInto(double value, char* out)
{
    // -0 equals 0 but has the sign bit set, so without this the two would get different keys.
    if (value == 0)
        value = 0; // -0 is stored as +0
    quint64 bits;
    std::memcpy(&bits, &value, 8);
    // Inverting negatives makes larger magnitudes sort lower, and setting the top bit puts the
    // rest above them: -1 starts 40 0F, 0 starts 80 00 and 1 starts BF F0.
    if (bits & (quint64(1) << 63))
        bits = ~bits;
    else
        bits |= quint64(1) << 63;
    // Highest byte first, whatever the machine's byte order, so that a plain byte comparison gives
    // numeric order.
    for (int i = 0; i < 8; ++i)
        out[i] = char((bits >> (56 - 8 * i)) & 0xFF);
}

double KeyExpr::decodeDouble(const unsigned char* bytes)
{
    quint64 bits = 0;
    for (int i = 0; i < 8; ++i)
        bits = (bits << 8) | bytes[i];
    // A set top bit marks a value that was not negative, the reverse of a double's own sign bit.
    if (bits & (quint64(1) << 63))
        bits &= ~(quint64(1) << 63);
    else
        bits = ~bits;
    double v;
    std::memcpy(&v, &bits, 8);
    return v;
}

double KeyExpr::julianDay(const QByteArray& yyyymmdd)
{
    // Blank, wrongly sized and impossible dates all give 0 and so share one key below real modern
    // dates; "20000101" gives 2451545.
    if (yyyymmdd.size() != 8 || yyyymmdd.trimmed().isEmpty())
        return 0;
    const QDate d = QDate::fromString(QString::fromLatin1(yyyymmdd), QStringLiteral("yyyyMMdd"));
    return d.isValid() ? double(d.toJulianDay()) : 0;
}

} // namespace xbase
