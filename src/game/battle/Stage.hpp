#pragma once
// One authored map layout: camera, map scale, regions in a fixed order and the start regions.

#include <string>
#include <vector>

#include "engine/core/Math.hpp"

namespace fb {

// One region of a map: its name, where its node stands and its outline, both map-local.
struct StageRegion {
    std::string Name;
    Vec2 Node;
    std::vector<std::vector<Vec2>> Outline;
    // What its node holds while neutral, at the start and at most: 10, but in a map's strongholds.
    int NeutralUnits = 10;
};

struct Stage {
    Stage() = default;
    Stage(Vec3 cameraPos, float screenSize) : ScreenSize(screenSize), CameraPos(cameraPos) {}

    std::string Name;
    float ScreenSize = 5;
    Vec3 CameraPos{};
    Vec3 CameraAngle{};
    Vec3 MapScale{3, 3, 3};
    std::vector<StageRegion> States;
    // Entry 0: the player's start region; entry k: computer fraction k's.
    std::vector<int> FractionPosition;
    // Land around the map that is not part of it (neighbouring countries or states, left-out islands):
    // map-local rings the scene draws muted behind the regions. Nothing in the battle reads it.
    std::vector<std::vector<Vec2>> Land;
    // Its file could not be read: the level of this slot plays a stage drawn at random instead.
    bool Damaged = false;
};

} // namespace fb
