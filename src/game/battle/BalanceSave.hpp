#pragma once
// The balance records of the game; record i is the balance of level i.

#include <vector>

#include "game/battle/LevelBalanceSave.hpp"

namespace fb {

struct BalanceSave {
    std::vector<LevelBalanceSave> Levels;
};

} // namespace fb
