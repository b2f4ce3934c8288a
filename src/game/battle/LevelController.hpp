#pragma once
// The stage records of the game; stage i is the map of level i.

#include <vector>

#include "game/battle/Stage.hpp"

namespace fb {

struct LevelController {
    std::vector<Stage> Stages;
};

} // namespace fb
