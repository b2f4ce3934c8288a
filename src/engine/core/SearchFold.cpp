/*
 * Matches UTF-8 text by folding both sides to code points and searching for one inside the other.
 * A table gives each listed character two replacements, one for ignoring case and one for search,
 * both stored as spans of a shared pool; other characters stand for themselves.
 */
#include "engine/core/SearchFold.hpp"

#include <algorithm>

#include "engine/core/Utf8.hpp"

namespace fb {

namespace {

struct FoldEntry {
    char32_t Code;
    unsigned short CaseAt;
    unsigned char CaseLength;
    unsigned short SearchAt;
    unsigned char SearchLength;
};

#include "engine/core/SearchFoldTable.inc"

// The binary search relies on FoldTable being sorted by Code. It lands on the first entry not
// below c, hence the equality test.
const FoldEntry* Find(char32_t c) {
    const auto* end = std::end(FoldTable);
    const auto* it = std::lower_bound(std::begin(FoldTable), end, c,
                                      [](const FoldEntry& e, char32_t v) { return e.Code < v; });
    return it != end && it->Code == c ? it : nullptr;
}

// A replacement may be longer than one character, so positions in the result need not match the
// input.
template <bool Search> std::u32string Fold(std::string_view utf8) {
    std::u32string out;
    for (char32_t c : DecodeUtf8(utf8)) {
        if (const FoldEntry* entry = Find(c)) {
            const auto at = Search ? entry->SearchAt : entry->CaseAt;
            const auto length = Search ? entry->SearchLength : entry->CaseLength;
            out.append(FoldPool + at, FoldPool + at + length);
        } else {
            out += c;
        }
    }
    return out;
}

} // namespace

std::u32string FoldCase(std::string_view utf8) {
    return Fold<false>(utf8);
}

std::u32string FoldForSearch(std::string_view utf8) {
    return Fold<true>(utf8);
}

// An empty text is found in any string.
bool ContainsIgnoringCase(std::string_view where, std::string_view text) {
    return FoldCase(where).find(FoldCase(text)) != std::u32string::npos;
}

bool ContainsForSearch(std::string_view where, std::string_view text) {
    return FoldForSearch(where).find(FoldForSearch(text)) != std::u32string::npos;
}

} // namespace fb
