#pragma once
// A region of the map: its outline (map-local) and the layer its owner's colour is painted on.

#include <string>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Math.hpp"
#include "game/battle/SpriteLayer.hpp"

namespace fb {

class RegionShape : public Component {
public:
    std::string RegionName;
    SpriteLayer Layer;
    std::vector<std::vector<Vec2>> Outline;
    // What the region's node holds while neutral (StageRegion::NeutralUnits).
    int NeutralUnits = 10;
};

} // namespace fb
