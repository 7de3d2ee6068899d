/*
 * Declares helpers that change the array they are given in place and use zero-based indexes, with
 * -1 for no match. Reading outside the range yields an empty text or 0, so check the index first
 * where a missing entry must be told from an empty one.
 */
#pragma once
// Small string, integer and Boolean arrays. Text matching ignores case and
// trailing blanks and control characters.
#include "foundation/general/General_Types.h"
#include <initializer_list>

namespace General {

TStringArray StrArray_Make(std::initializer_list<QString> texts);
bool StrArray_Contains(const TStringArray& array, const QString& text);
int StrArray_IndexOf(const TStringArray& array, const QString& text);
QString StrArray_Get(const TStringArray& array, int index);
int StrArray_Add(TStringArray& array, const QString& text);
int StrArray_AddIfNew(TStringArray& array, const QString& text);
void StrArray_Delete(TStringArray& array, const QString& text);
void StrArray_Sort(TStringArray& array);
// Pairs stay together only if ints has at least as many entries as strings.
void StrArray_SortWithInts(TStringArray& strings, TIntArray& ints);

bool IntArray_Contains(const TIntArray& array, int value);
int IntArray_IndexOf(const TIntArray& array, int value);
int IntArray_Get(const TIntArray& array, int index);
void IntArray_Add(TIntArray& array, int value);
void IntArray_AddIfNew(TIntArray& array, int value);
void IntArray_Delete(TIntArray& array, int value);

void BoolArray_Add(TBoolArray& array, bool value);

} // namespace General
