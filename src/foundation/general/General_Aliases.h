/*
 * Gives a number of text, number, array and folder routines a second name. Each alias is an inline
 * forwarder that passes its arguments on unchanged and returns the result as it comes, so
 * behaviour is changed in the target routine and both names follow.
 */
#pragma once
// Second entry points kept for callers that use them.
#include "foundation/general/General_Arrays.h"
#include "foundation/general/General_NumberText.h"
#include "foundation/general/General_Paths.h"
#include "foundation/general/General_Text.h"

namespace General {

// A default argument belongs to the declaration that carries it, so the blank fill is stated here
// and then passed on explicitly.
inline QString Str_PadRight_Alias(const QString& t, int c, QChar f = QLatin1Char(' ')) { return Str_PadRight(t, c, f); }
inline QString StrArray_Get_Alias(const TStringArray& a, int i) { return StrArray_Get(a, i); }
inline QString Str_RemoveSpaces_Alias(const QString& t) { return Str_RemoveSpaces(t); }
// The text is a non-const reference, so callers need a modifiable variable, and whatever
// Str_CutToken does to it reaches them.
inline QString Str_CutToken_Alias(QString& t, const QString& s) { return Str_CutToken(t, s); }
inline QString Str_GetToken_Alias(const QString& t, const QString& s, int n) { return Str_GetToken(t, s, n); }
inline QString Str_Upper_Alias(const QString& t) { return Str_Upper(t); }
inline QString Str_Capitalize_Alias(const QString& t) { return Str_Capitalize(t); }
inline QString Int_ToStrGroupedBlank_Alias(std::int64_t v) { return Int_ToStrGroupedBlank(v); }
inline QString Int_ToStrGrouped_Alias(std::int64_t v) { return Int_ToStrGrouped(v); }
inline QString Int_ToStrRight_Alias(std::int64_t v, int w) { return Int_ToStrRight(v, w); }
inline QString Int_ToStrZeros_Alias(std::int64_t v, int w) { return Int_ToStrZeros(v, w); }
// Both integers come before the value and share a type, so the compiler accepts them swapped
// without complaint.
inline QString Float_ToStrShort_Alias(int i, int d, double x) { return Float_ToStrShort(i, d, x); }
inline QString Float_ToStrShort0_Alias(int i, int d, double x) { return Float_ToStrShort0(i, d, x); }
inline QString Float_ToStrFixedBlank_Alias(int i, int d, double x) { return Float_ToStrFixedBlank(i, d, x); }
inline QString Float_ToStrFixed_Alias(int i, int d, double x) { return Float_ToStrFixed(i, d, x); }
inline QString Float_ToStrPoint_Alias(int d, double x) { return Float_ToStrPoint(d, x); }
inline QString Float_ToStrRight_Alias(int w, int d, double x) { return Float_ToStrRight(w, d, x); }
inline bool Folder_Exists_Alias(const QString& p) { return Folder_Exists(p); }
inline QString Folder_AddBackslash_Alias(const QString& p) { return Folder_AddBackslash(p); }
inline int Str_ToInt_Alias(const QString& t) { return Str_ToInt(t); }

} // namespace General
