#pragma once
// Folding text for comparison. FoldCase gives the case-folded form (Unicode's full folding: "Straße"
// and "STRASSE" fold alike, so do "ПРИВЕТ" and "привет"); FoldForSearch also drops accents and
// compatibility forms, so a player who types "cote" finds "Côte d'Ivoire", "turkiye" finds "Türkiye",
// "irak" finds "Irak" and "ırak", and "مصر" finds "مِصر". Scripts whose marks change a word (Devanagari's
// vowel signs, the kana voicing marks) keep them.

#include <string>
#include <string_view>

namespace fb {

std::u32string FoldCase(std::string_view utf8);
std::u32string FoldForSearch(std::string_view utf8);

// Whether text occurs in where, ignoring case (ContainsIgnoringCase) or case and accents (ContainsForSearch).
bool ContainsIgnoringCase(std::string_view where, std::string_view text);
bool ContainsForSearch(std::string_view where, std::string_view text);

} // namespace fb
