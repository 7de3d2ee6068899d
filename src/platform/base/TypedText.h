#pragma once
// Numbers and dates as the user types them and as the program shows them:
// the one reader behind every box of every form, the bound fields and the
// grids. Machine texts ("." decimal point, "yyyymmdd") have their own readers.
#include <QString>
#include <QStringView>

namespace talvex::TypedText {

// Blanks dropped, "." a thousands mark between groups of three whole digits
// (dropped too), "," the decimal point, an optional leading sign: "1.234,5"
// is 1234.5, "1.000" is 1000. False for a blank text, for a "." anywhere
// else ("2.5", "1.00", "1.0000", ",5.") and for anything else (letters, an
// exponent, a second ",", a sign inside).
bool ReadNumber(QStringView text, double& value);
// The same without decimals: "1.000" is 1000, "1,5" and "1,0" are refused.
bool ReadInteger(QStringView text, long long& value);

// A number written as the boxes show it, for the lower layers' messages:
// "." every three whole digits, "," before exactly decimals decimals
// (-1234.5 with 1 decimal: "-1.234,5"). The forms format with General's.
QString Write(double value, int decimals);

// Characters the longer of min and max takes written as the boxes show them
// (Write): 0 to 9.999 takes 5, -99,999 to 999,999 with 3 decimals 7.
int GroupedLength(double min, double max, int decimals);

// The numbers an N column of width characters with decimals decimals holds
// (a sign takes one of them, and a fraction is written with its leading
// "0"): N 7.3 holds -99,999 to 999,999, N 5.3 0 to 9,999 (-0,5 is "-0.500",
// six characters).
void ColumnRange(int width, int decimals, double& min, double& max);

// A year typed with one or two digits falls within the hundred years from
// fifty before currentYear to forty-nine after it.
int CenturyYear(int twoDigitYear, int currentYear);
// "d/m/yy" or "d/m/yyyy" (blanks round the numbers allowed), or "d/m" in
// currentYear; one- and two-digit years through CenturyYear. False when
// blank, malformed or no real date.
bool ReadDate(QStringView text, int currentYear, int& year, int& month, int& day);

} // namespace talvex::TypedText
