#pragma once
// A two-point line the player's drag shows, as plain data the presentation draws; free while hidden.

#include <array>

#include "engine/core/Component.hpp"
#include "engine/core/Math.hpp"

namespace fb {

class ArrowLine : public Component {
public:
    std::array<Vec3, 2> Points{};
    bool Shown = false;
};

} // namespace fb
