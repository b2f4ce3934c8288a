#include "game/progress/Level.hpp"

#include <algorithm>

#include "engine/core/Math.hpp"
#include "engine/storage/Stores.hpp"

namespace fb {

int Level::Current() {
    // The console stores -1 for "Level 0", and a store can hold any number: every reader (the stage
    // choice, the tutorial, the computers, the win and the analytics) plays a negative counter as level 0.
    return std::max(Settings::GetInt(Key, 0), 0);
}

int Level::Next() {
    return SaturatingAdd(Current(), 1);
}

} // namespace fb
