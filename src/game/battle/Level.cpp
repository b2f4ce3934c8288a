/*
 * Fetches the level counter from settings.
 */
#include "game/battle/Level.hpp"

#include "engine/storage/Stores.hpp"

namespace fb {

// With nothing stored, 0 gives the first level.
int Level::Current() {
    return Settings::GetInt(Key, 0);
}

} // namespace fb
