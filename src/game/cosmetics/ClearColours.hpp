#pragma once
// Colours players can tell apart: when a fraction's colour looks like one shown for an earlier
// fraction (CIEDE2000 under the clash distance), the later fraction shows a colour from a fixed
// palette instead. Earlier fractions keep theirs, so the player (fraction 0) always keeps its own.

#include <vector>

#include "engine/core/Math.hpp"

namespace fb {

// The colour to show for each of the colours (in fraction order). A clashing colour takes the first
// palette colour at least clash from every colour shown so far, from the later fractions' own colours
// and from each colour to avoid (the water, neutral land); when no palette colour is that far, the one
// farthest from its nearest. With an
// empty palette every colour stays. Alpha is kept from the fraction's own colour.
std::vector<Color> ClearColours(const std::vector<Color>& colours, const std::vector<Color>& palette,
                                const std::vector<Color>& avoid, double clash);
// The same for the colours alike to the first one only (the player's, which no computer may look like
// whatever the player wears); the others stay as they are.
std::vector<Color> ClearOfFirst(const std::vector<Color>& colours, const std::vector<Color>& palette,
                                const std::vector<Color>& avoid, double clash);

} // namespace fb
