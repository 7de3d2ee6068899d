#pragma once
// The xBase expression language of key expressions, for-conditions and
// record filters, parsed once into a typed tree and evaluated against a
// RecordView.  Nothing is ever run as code: only field names, literals, the
// operators below and a fixed list of functions are understood.
//
//   operators  .OR.  .AND.  .NOT. / !  = == != <> # < <= > >= $  + -  * /
//   literals   "text" 'text'  numbers  .T. .F.
//   functions  UPPER STR DTOS EMPTY PADR PADL CHR TRIM RTRIM LTRIM ALLTRIM
//              LEFT RIGHT SUBSTR VAL DELETED
//
// Text comparisons use the key collation; with "=" and the order operators
// the left text is cut to the length of the right one first (exact off);
// "==" compares whole texts.
#include <QByteArray>
#include <QString>
#include <memory>
#include <vector>

namespace xbase {

class RecordView;

class Expression {
public:
    enum class Type { Char, Numeric, Date, Logical };

    struct Value {
        Type type = Type::Logical;
        QByteArray text;     // Char; Date as "yyyymmdd" or 8 blanks
        double number = 0;   // Numeric
        bool logical = false;
    };

    struct Node;

    // Throws talvex::EMessageAbort naming the problem (unknown field or
    // function, wrong argument types, malformed text).
    static std::unique_ptr<Expression> parse(const QString& text, const RecordView& layout);
    ~Expression();

    const QString& text() const { return text_; }
    Type type() const;
    Value evaluate(const RecordView& record) const;
    // Char expressions: appends the value to out without an intermediate Value.
    // raw, when given, is record's buffer (flag byte first): fields are then
    // read from it directly.
    void appendChars(const RecordView& record, QByteArray& out, const char* raw = nullptr) const;

    // The expression is one field, or UPPER of one character field: where
    // its bytes lie in the record buffer (flag byte first).
    struct PlainField {
        int offset = 0;
        int width = 0;
        Type type = Type::Char;
        bool upper = false;
    };
    bool plainField(PlainField& out) const;

private:
    Expression() = default;
    QString text_;
    std::unique_ptr<Node> root_;
};

// The value of a numeric field's text as expressions read it: blanks
// anywhere ignored, ',' as the decimal point; 0 when it holds no number.
double fieldTextNumber(const char* text, int width);

// A record filter or for-condition: a logical expression.
class Query {
public:
    // Throws talvex::EMessageAbort for a malformed text, an unknown field or a
    // result that is not logical.
    Query(const QString& text, const RecordView& layout);
    ~Query();
    const QString& text() const;
    bool matches(const RecordView& record) const;

private:
    std::unique_ptr<Expression> expr_;
};

} // namespace xbase
