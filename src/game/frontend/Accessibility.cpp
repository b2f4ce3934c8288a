/*
 * Reads the stored switches into one snapshot; a missing key counts as off and any nonzero value
 * as on.
 */
#include "game/frontend/Accessibility.hpp"

#include "engine/storage/Stores.hpp"

namespace fb {

Accessibility Accessibility::Read() {
    auto on = [](const char* key) { return Settings::GetInt(key, 0) != 0; };
    // The values are positional, so their order must follow the field declarations.
    return {on(PatternsKey), on(ClearColoursKey), on(LargeTextKey), on(ReducedMotionKey)};
}

} // namespace fb
