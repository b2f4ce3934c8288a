#pragma once
// Whether the fonts the game ships draw a character: some face of any language's chain has a glyph for
// it. The faces are cut down to the characters the game shows, so a letter a player types may be
// missing from all of them; a text made of such letters would show as boxes.

namespace fb {

// Asked of the faces at hand (in the browser a face not yet fetched draws nothing); answers are kept.
bool ShippedFontsDraw(char32_t c);

} // namespace fb
