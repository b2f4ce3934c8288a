#pragma once
// Inline sprite tags in UI texts: "12 <sprite name=coin>" is the run "12 " followed by the icon "coin".
// Accepted forms: <sprite name=coin>, <sprite name="coin">, <sprite=coin>. Any other tag stays text.

#include <string>
#include <string_view>
#include <vector>

namespace fb {

struct TextRun {
    bool IsSprite = false;
    std::string Text; // the text, or the sprite's name
    bool operator==(const TextRun&) const = default;
};

// Splits a text into runs of plain text and sprite names, in order; adjacent text is merged.
std::vector<TextRun> ParseTextMarkup(std::string_view text);

} // namespace fb
