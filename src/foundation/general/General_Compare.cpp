/*
 * Compares texts in two ways: equality by code units, and order or caseless equality by Spanish
 * collation. Both first bring the texts to a common form through the same width step, and the
 * ordering tests only look at the sign of one collation result.
 */
#include "foundation/general/General_Compare.h"
#include "foundation/general/General_Text.h"

#include "platform/base/TextCollation.h"

#include <QCollator>

#include <algorithm>

namespace General {

namespace {

// With width 3, "AB" becomes "AB " and "ABCD" becomes "ABC", so characters beyond the field never
// affect the result.
QString applyWidth(const QString& text, int width)
{
    return width == 0 ? Str_TrimRight(text) : Str_PadRight(text, width, QLatin1Char(' '));
}

} // namespace

int Str_Collate(const QString& a, const QString& b, int width, bool caseInsensitive)
{
    return talvex::SpanishCollator(caseInsensitive).compare(applyWidth(a, width), applyWidth(b, width));
}

bool Str_Equal(const QString& a, const QString& b, int width)
{
    return applyWidth(a, width) == applyWidth(b, width);
}

bool Str_NotEqual(const QString& a, const QString& b, int width)
{
    return !Str_Equal(a, b, width);
}

bool Str_EqualNoCase(const QString& a, const QString& b, int width)
{
    return Str_Collate(a, b, width, true) == 0;
}

bool Str_Greater(const QString& a, const QString& b, int width)
{
    return Str_Collate(a, b, width, false) > 0;
}

bool Str_Less(const QString& a, const QString& b, int width)
{
    return Str_Collate(a, b, width, false) < 0;
}

bool Str_GreaterOrEqual(const QString& a, const QString& b, int width)
{
    return Str_Collate(a, b, width, false) >= 0;
}

bool Str_LessOrEqual(const QString& a, const QString& b, int width)
{
    return Str_Collate(a, b, width, false) <= 0;
}

bool Str_GreaterOrEqualNoCase(const QString& a, const QString& b, int width)
{
    return Str_Collate(a, b, width, true) >= 0;
}

bool Str_LessOrEqualNoCase(const QString& a, const QString& b, int width)
{
    return Str_Collate(a, b, width, true) <= 0;
}

void Str_SortCollated(QStringList& list)
{
    // Entries that collate as equal keep their incoming order. The texts are compared whole,
    // without the width step.
    std::stable_sort(list.begin(), list.end(),
                     [](const QString& a, const QString& b) { return talvex::CompareCollated(a, b) < 0; });
}

int Str_Compare(const QString& a, const QString& b)
{
    // Zero is reserved for texts with identical code units after trimming; collation is consulted
    // only once they are known to differ.
    if (Str_Equal(a, b, 0))
        return 0;
    return Str_Less(a, b, 0) ? -1 : 1;
}

} // namespace General
