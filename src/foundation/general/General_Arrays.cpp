/*
 * Keeps small lists in plain arrays and searches them linearly. Text lookups all go through one
 * comparison key, so containment, adding without duplicates and deletion agree on what counts as
 * the same text. Sorting uses collation instead of that key and can carry a parallel integer array
 * along.
 */
#include "foundation/general/General_Arrays.h"
#include "foundation/general/General_Compare.h"
#include "foundation/general/General_Text.h"

namespace General {

namespace {
// Both sides of a match must pass through this, or texts that differ only in case or trailing
// blanks would stop matching.
QString key(const QString& text)
{
    return Str_Upper(Str_TrimRight(text));
}
} // namespace

TStringArray StrArray_Make(std::initializer_list<QString> texts)
{
    return TStringArray(texts);
}

bool StrArray_Contains(const TStringArray& array, const QString& text)
{
    return StrArray_IndexOf(array, text) >= 0;
}

int StrArray_IndexOf(const TStringArray& array, const QString& text)
{
    const QString k = key(text);
    for (int i = 0; i < array.size(); ++i)
        if (key(array[i]) == k)
            return i;
    return -1;
}

QString StrArray_Get(const TStringArray& array, int index)
{
    return index >= 0 && index < array.size() ? array[index] : QString();
}

int StrArray_Add(TStringArray& array, const QString& text)
{
    // The stored text loses its trailing blanks but keeps its case.
    array.append(Str_TrimRight(text));
    return int(array.size() - 1);
}

int StrArray_AddIfNew(TStringArray& array, const QString& text)
{
    const int i = StrArray_IndexOf(array, text);
    // With "Alpha" at index 0, adding "ALPHA " returns 0 and leaves the stored spelling alone.
    return i >= 0 ? i : StrArray_Add(array, text);
}

void StrArray_Delete(TStringArray& array, const QString& text)
{
    // Removes the first match only; later duplicates stay.
    const int i = StrArray_IndexOf(array, text);
    if (i >= 0)
        array.removeAt(i);
}

namespace {
// Each exchange is reported to extraSwap right after it is made, so a second array can repeat the
// same moves. Equal texts may change their relative order.
template <typename Swap>
void selectionSort(TStringArray& a, Swap extraSwap)
{
    for (qsizetype i = 0; i + 1 < a.size(); ++i) {
        qsizetype smallest = i;
        for (qsizetype j = i + 1; j < a.size(); ++j)
            if (Str_Less(a[j], a[smallest], 0))
                smallest = j;
        if (smallest != i) {
            a.swapItemsAt(i, smallest);
            extraSwap(i, smallest);
        }
    }
}
} // namespace

void StrArray_Sort(TStringArray& array)
{
    selectionSort(array, [](qsizetype, qsizetype) {});
}

void StrArray_SortWithInts(TStringArray& strings, TIntArray& ints)
{
    // With C, A, B and 3, 1, 2, the swaps (0,1) and (1,2) give A, B, C and 1, 2, 3. The bounds
    // test skips swaps that reach past the end of ints.
    selectionSort(strings, [&ints](qsizetype i, qsizetype j) {
        if (i < ints.size() && j < ints.size())
            ints.swapItemsAt(i, j);
    });
}

bool IntArray_Contains(const TIntArray& array, int value)
{
    return array.contains(value);
}

int IntArray_IndexOf(const TIntArray& array, int value)
{
    return int(array.indexOf(value));
}

int IntArray_Get(const TIntArray& array, int index)
{
    return index >= 0 && index < array.size() ? array[index] : 0;
}

void IntArray_Add(TIntArray& array, int value)
{
    array.append(value);
}

void IntArray_AddIfNew(TIntArray& array, int value)
{
    if (!array.contains(value))
        array.append(value);
}

void IntArray_Delete(TIntArray& array, int value)
{
    const qsizetype i = array.indexOf(value);
    if (i >= 0)
        array.removeAt(i);
}

void BoolArray_Add(TBoolArray& array, bool value)
{
    array.append(value);
}

} // namespace General
