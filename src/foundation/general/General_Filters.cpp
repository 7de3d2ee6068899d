/*
 * Tests a text against a filter typed by a user. Filtro_Parse turns the filter into a kind and its
 * items, and Filtro_MatchParsed applies them, so one parse can serve many texts; Filtro_Match does
 * both for a single text. An empty filter lets all texts pass, an invalid one none.
 */
#include "foundation/general/General_Filters.h"
#include "foundation/general/General_Compare.h"
#include "foundation/general/General_Text.h"

namespace General {

void Filtro_Parse(const QString& text, TStringArray& items, int& kind, bool upperCase)
{
    items.clear();
    kind = Filtro_Empty;
    QString t = Str_Trim(text);
    if (upperCase)
        t = Str_Upper(t);
    const QString dots = QStringLiteral("..");
    const qsizetype at = t.indexOf(dots);
    if (at >= 0) {
        const QString low = Str_Trim(t.left(at));
        const QString high = Str_Trim(t.mid(at + 2));
        auto clean = [&](const QString& s) { return !s.contains(dots) && !s.contains(QLatin1Char(',')); };
        // "A..F" gives the items A and F, and "..M" a blank and M, the blank meaning no limit;
        // ".." alone, "A..C..F" and "A,B..F" are invalid.
        if (clean(low) && clean(high) && (Str_IsNotBlank(low) || Str_IsNotBlank(high))) {
            kind = Filtro_Range;
            items = {low, high};
        } else {
            kind = Filtro_Invalid;
        }
        return;
    }
    if (Str_IsBlank(t))
        return;
    kind = Filtro_List;
    for (const QString& piece : t.split(QLatin1Char(','))) {
        const QString item = Str_Trim(piece);
        if (Str_IsNotBlank(item))
            items.append(item);
    }
    // Commas alone, as in ", ,", leave no item and are invalid, so they match nothing instead of
    // everything.
    if (items.isEmpty())
        kind = Filtro_Invalid;
}

bool Filtro_MatchParsed(const QString& text, const TStringArray& items, int kind, int width, bool caseInsensitive)
{
    switch (kind) {
    case Filtro_Empty:
        return true;
    case Filtro_Range: {
        if (items.size() != 2)
            return false;
        const QString& low = items[0];
        const QString& high = items[1];
        const bool afterLow = Str_IsBlank(low) || Str_Collate(text, low, width, caseInsensitive) >= 0;
        const bool beforeHigh = Str_IsBlank(high) || Str_Collate(text, high, width, caseInsensitive) <= 0;
        return afterLow && beforeHigh;
    }
    case Filtro_List:
        for (const QString& item : items) {
            if (Str_IsBlank(item))
                continue;
            // List items must equal the text and are compared with 0 as width; the width parameter
            // serves only the range ends, which are themselves included.
            if (caseInsensitive ? Str_EqualNoCase(text, item, 0) : Str_Equal(text, item, 0))
                return true;
        }
        return false;
    default:
        return false;
    }
}

bool Filtro_Match(const QString& text, const QString& filter, int width, bool caseInsensitive)
{
    TStringArray items;
    int kind = Filtro_Empty;
    Filtro_Parse(filter, items, kind, caseInsensitive);
    return Filtro_MatchParsed(text, items, kind, width, caseInsensitive);
}

} // namespace General
