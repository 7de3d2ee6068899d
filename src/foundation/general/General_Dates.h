#pragma once
// Dates as day counts (TDateTime) and as texts.
#include "foundation/general/General_Types.h"
#include <QString>

class QDate;
class QDateTime;

namespace General {

// Conversions between TDateTime and Qt's types (local time).
TDateTime Date_FromQDate(const QDate& date);
QDate Date_ToQDate(TDateTime date);
TDateTime DateTime_FromQDateTime(const QDateTime& dateTime);
QDateTime DateTime_ToQDateTime(TDateTime dateTime);
// 0 when the date is invalid.
TDateTime Date_Encode(int year, int month, int day);
TDateTime Date_Today();

// 0 when blank or invalid. Strict: exactly "dd/mm/yyyy".
TDateTime Str_ToDate(const QString& text, bool strict);
TDateTime Str_YMDToDate(const QString& text, const QString& nullText = QString());

QString Date_ToStr(TDateTime date);
QString Date_ToStrDMY(TDateTime date);
QString Date_ToStrYMD(TDateTime date);
QString Date_ToStrYMDOr(const QString& nullText, TDateTime date);
int Date_Year(TDateTime date);

} // namespace General
