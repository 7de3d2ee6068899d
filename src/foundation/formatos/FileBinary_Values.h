#pragma once
// Value texts shared by the INI store and the XML documents: each store fixes
// its own separators; these helpers never consult the user's settings.
#include "foundation/formatos/FileBinary_Formats.h"

#include <QString>

namespace talvex::FileValues {

// Shortest general form with up to 15 significant digits; the exponent form
// ("1E20", "1,5E-7") below 0.00001 and from 10^15 up.
QString FloatToGeneral(double value, QChar decimal);
// Fixed form with exactly decs decimals.
QString FloatToFixed(double value, int decs, QChar decimal);
// Optional sign, digits with one optional decimal mark, optional exponent.
bool TextToFloat(const QString& text, QChar decimal, double& value);
// Optional sign, decimal digits; or hexadecimal after one of hexPrefixes.
bool TextToInt32(const QString& text, bool allowBareX, qint32& value);

// Day counts since 30 December 1899 (the time of day as fraction).
bool EncodeDate(int year, int month, int day, TDateTime& value);
void DecodeDate(TDateTime value, int& year, int& month, int& day);
bool EncodeTime(int hour, int minute, int second, TDateTime& value);
void DecodeTime(TDateTime value, int& hour, int& minute, int& second);

} // namespace talvex::FileValues
