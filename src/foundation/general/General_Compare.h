#pragma once
// Text comparisons with an optional field width.
// Width 0: trailing blanks and control characters are ignored; any other width:
// both texts are cut or padded to exactly that many characters first.
// Ordinal routines compare UTF-16 code units; the others use the Spanish string
// sort (ICU collation for es_ES, punctuation significant).
#include <QString>
#include <QStringList>

namespace General {

bool Str_Equal(const QString& a, const QString& b, int width = 0);
bool Str_NotEqual(const QString& a, const QString& b, int width = 0);
bool Str_EqualNoCase(const QString& a, const QString& b, int width = 0);
bool Str_Greater(const QString& a, const QString& b, int width = 0);
bool Str_Less(const QString& a, const QString& b, int width = 0);
bool Str_GreaterOrEqual(const QString& a, const QString& b, int width = 0);
bool Str_LessOrEqual(const QString& a, const QString& b, int width = 0);
bool Str_GreaterOrEqualNoCase(const QString& a, const QString& b, int width = 0);
bool Str_LessOrEqualNoCase(const QString& a, const QString& b, int width = 0);
int Str_Compare(const QString& a, const QString& b);

// The collation itself: <0, 0 or >0, after applying the width rule.
int Str_Collate(const QString& a, const QString& b, int width, bool caseInsensitive);

// A list of names or codes put in the order the program shows texts sorted
// (the in-memory datasets' order, platform/base/TextCollation.h).
void Str_SortCollated(QStringList& list);

} // namespace General
