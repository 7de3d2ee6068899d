#pragma once
// Filter texts typed by users: empty (all pass), a range "low..high" with
// either end optional, or a comma-separated list.
#include "foundation/general/General_Types.h"

namespace General {

enum : int { Filtro_Invalid = -1, Filtro_Empty = 0, Filtro_Range = 1, Filtro_List = 2 };

void Filtro_Parse(const QString& text, TStringArray& items, int& kind, bool upperCase);
bool Filtro_MatchParsed(const QString& text, const TStringArray& items, int kind, int width, bool caseInsensitive);
bool Filtro_Match(const QString& text, const QString& filter, int width, bool caseInsensitive);

} // namespace General
