#pragma once
// The order in which the program shows texts sorted: the Spanish collation
// (QCollator for es_ES, punctuation not ignored), as the browse forms and
// the text comparisons of the common routines use it.  "acero lacado",
// "Ángulo", "escuadra", "Ñandú", "Zócalo", not the code-unit order that puts
// capitals before small letters and accented letters after them all.
#include <QString>
#include <QStringView>

class QCollator;

namespace talvex {

// The collator of that order, one per thread (building one is costly);
// case-sensitive (small letters before capitals of the same letter) or not.
const QCollator& SpanishCollator(bool caseInsensitive = false);

// -1, 0 or 1.  Texts the collation holds equal (ignorable characters,
// canonically equivalent forms) are ordered by their code units, so that
// only identical texts compare equal: a key sought is the key found.  Codes
// of capitals, digits and punctuation are compared by their ranks, the
// collation's own order, without going to the collator.
int CompareCollated(QStringView a, QStringView b);
// The same of texts held as bytes below 256 (Latin-1).
int CompareCollatedLatin1(const char* a, qsizetype na, const char* b, qsizetype nb);

// An order-preserving image of the start of a text under CompareCollated:
// the ranks of the primary weights (the letter, whatever its accent or
// case) of its first CollatedPrefixChars characters, 8 bits each, the first
// in the highest byte, 0 past the text's end.  Of two texts with images, a
// smaller image means a smaller text; equal images decide nothing unless
// both are exact.  False (no image) when one of those characters, or the
// one after them, is outside the ranked set: the unaccented and Spanish
// letters, digits, blanks and common punctuation.  Exact: the image holds
// the whole text, each of its characters the one that stands for its rank
// (capitals without accents, Ñ, digits, blanks, punctuation), so that two
// texts with the same exact image are the same text.
constexpr int CollatedPrefixChars = 8;
bool CollatedPrefix(QStringView text, quint64& word, bool* exact = nullptr);
bool CollatedPrefixLatin1(const char* text, qsizetype size, quint64& word, bool* exact = nullptr);

} // namespace talvex
