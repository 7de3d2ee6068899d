#pragma once
// A tag's key expression: parsed once, evaluated per record into the key
// bytes stored in the index.
//
// Character keys are the expression's text padded with blanks (or cut) to
// the key size, the length of the value on a blank record (at most 250).
// Numeric and date keys are 8-byte order-preserving doubles (dates as Julian
// day numbers), logical keys one byte 'T'/'F'.
#include "platform/xbase/QueryExpr.h"

#include <QByteArray>
#include <QString>
#include <cstring>
#include <memory>

namespace xbase {

class RecordView;

class KeyExpr {
public:
    enum class KeyType { Char = 0x0400, Numeric = 0x0008, Date = 0x0020, Logical = 0x0080 };
    static constexpr int kMaxKeySize = 250;

    // Throws talvex::EMessageAbort for a malformed expression or a field the
    // layout lacks.
    KeyExpr(const QString& text, const RecordView& layout);
    ~KeyExpr();

    const QString& text() const { return expr_->text(); }
    KeyType keyType() const { return keyType_; }
    int keySize() const { return keySize_; }
    char fillByte() const { return keyType_ == KeyType::Char || keyType_ == KeyType::Logical ? ' ' : '\0'; }

    // The key of record, exactly keySize() bytes.
    QByteArray key(const RecordView& record) const;
    // raw: the record's buffer (flag byte first), read directly when given.
    void key(const RecordView& record, QByteArray& out, const char* raw = nullptr) const;
    // Keys of one field (character, UPPER of character, numeric) are made
    // straight from the record buffer: writes keySize() bytes to out and
    // returns true; false for other expressions (use key()).
    bool keyFromRaw(const char* raw, char* out) const
    {
        switch (direct_) {
        case Direct::None:
            return false;
        case Direct::Chars:
            std::memcpy(out, raw + offset_, size_t(keySize_));
            return true;
        case Direct::Upper:
            upperInto(raw + offset_, out);
            return true;
        case Direct::Number:
            encodeDoubleInto(fieldTextNumber(raw + offset_, width_), out);
            return true;
        }
        return false;
    }

    // A seek or scope value given as text, as the index compares it: for
    // character keys the bytes themselves (at most keySize()).
    static QByteArray encodeDouble(double value);
    static void encodeDoubleInto(double value, char* out); // 8 bytes
    static double decodeDouble(const unsigned char* bytes);
    static double julianDay(const QByteArray& yyyymmdd);

private:
    enum class Direct { None, Chars, Upper, Number };
    void upperInto(const char* field, char* out) const;

    std::unique_ptr<Expression> expr_;
    KeyType keyType_ = KeyType::Char;
    int keySize_ = 0;
    Direct direct_ = Direct::None;
    int offset_ = 0; // the field of a direct key in the record buffer
    int width_ = 0;
};

} // namespace xbase
