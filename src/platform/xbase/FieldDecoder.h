#pragma once
// The one decoder of field bytes.  The engine's typed getters (Table) and the
// dataset over a table (TApolloTable) both read C, N, F, D, L, I and B fields
// through it, so a value reads the same whichever way it is asked for; each
// caller only chooses what "no value" becomes (0, false, an invalid date in
// the engine; null in the dataset).
#include <QDate>
#include <QString>
#include <QVariant>
#include <QtGlobal>
#include <optional>

namespace xbase {

struct FieldInfo;

namespace FieldDecoder {

// Only spaces and NULs: the field holds no value.
bool isEmpty(const char* p, int width);

// Windows-1252 text; trailing spaces removed when trimRight.
QString text(const char* p, int width, bool trimRight);

// A number written in the field (whitespace around it allowed); none when the
// field is empty or does not hold a finite number.
std::optional<double> number(const char* p, int width);

// A number without a fraction; none when empty or not such a number.
std::optional<qint64> wholeNumber(const char* p, int width);

// yyyymmdd; invalid when empty, not eight digits or not a calendar date.
QDate date(const char* p, int width);

// T, t, Y, y: true; none for an empty or unknown mark (space, "?", NUL);
// anything else: false.
std::optional<bool> logical(char c);

// The binary fields: I (4-byte little-endian integer) and B of width 8
// (little-endian IEEE double).
qint64 binaryInteger(const char* p);
double binaryDouble(const char* p);

// The value of a field that is not a memo, typed as the dataset holds it:
// C text without trailing spaces; N/F a whole number (qint64) when
// wholeNumbers, else a double; D a QDate; L a bool; I qint64; B double; other
// types their text.  Null when the field holds no (readable) value.
QVariant value(const FieldInfo& f, const char* p, bool wholeNumbers);

} // namespace FieldDecoder

} // namespace xbase
