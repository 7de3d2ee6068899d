#pragma once
// Numbers as texts and back. Display texts use the program's fixed Spanish
// conventions (thousands ".", decimals ","), formatted here, not by QLocale.
// A value too wide for its field is shown as asterisks.
// A number is first cut to its significant digits (15 or 18, correctly rounded
// from the binary value), then to its decimals with ties to the even digit, so
// a shown value agrees with Float_Round.
#include <QString>
#include <cstdint>

namespace General {

QString Int_ToStrGrouped(std::int64_t value);
QString Int_ToStrGroupedBlank(std::int64_t value);
QString Int_ToStrRight(std::int64_t value, int width);
QString Int_ToStrZeros(std::int64_t value, int width);
QString Int_ToStrW5(std::int64_t value);
QString Int_ToStrW9(std::int64_t value);

// Common core: intDigits <= 0 means unlimited; decimals -1 the general format.
QString Float_ToStrFmt(int intDigits, int decimals, bool blankIfZero, double x, bool wholeWithoutDecimals);
QString Float_ToStrShort(int intDigits, int decimals, double x);
QString Float_ToStrShort0(int intDigits, int decimals, double x);
QString Float_ToStrFixedBlank(int intDigits, int decimals, double x);
QString Float_ToStrFixed(int intDigits, int decimals, double x);
QString Float_ToStrPoint(int decimals, double x);
QString Float_ToStrRight(int width, int decimals, double x);
QString Float_ToStr2(double x);
QString Float_ToStr2Aligned(bool narrow, double x);
QString Float_ToStrW5D2(double x);
QString Float_ToStrW5D0(double x);
QString Float_ToStrW11D3(double x);
QString Float_ToStrW12D2(double x);

void Discounts_AddTerm(QString& text, double x);
QString Discounts_ToStr(double d1, double d2, double d3, double d4);

// Every "." is a thousands mark: "1.5" reads 15, "1,5" reads 0.
int Str_ToInt(const QString& text);
// Machine text: "," ignored, "." is the decimal mark.
double Str_ToFloatPoint(const QString& text);

// Significant digits of a figure shown to the user, in a box or a printout:
// its decimals are then rounded from the value itself, as Float_Round rounds
// it (at 15, 12,555 would show 12,56 beside a rounded 12,55).
constexpr int kCifrasMostradas = 18;

// Building blocks of the formatters, for other modules that format numbers.
// precision significant digits kept first, then rounded to decimals; grouped
// uses the thousands separator.
QString Float_FormatNumber(long double x, int precision, int decimals, bool grouped);
// General format: up to precision significant digits, no grouping, no trailing zeros.
QString Float_FormatGeneral(long double x, int precision = 15);
// A number's text without the zeros that end its decimals, nor its decimal
// separator when no decimal is left ("2,50" 2,5; "3,00" 3); a text without
// the separator is left whole ("300").
QString Float_TrimDecimalZeros(QString text, QChar decimalSeparator);

// While alive, this thread's numbers are cut to their significant digits by
// the C library's long double printing instead of the faster std::to_chars
// path, which must give the same texts (for the tests that compare both).
class FloatTextReferenceScope {
public:
    FloatTextReferenceScope();
    ~FloatTextReferenceScope();
    FloatTextReferenceScope(const FloatTextReferenceScope&) = delete;
    FloatTextReferenceScope& operator=(const FloatTextReferenceScope&) = delete;

private:
    bool previous_;
};

} // namespace General
