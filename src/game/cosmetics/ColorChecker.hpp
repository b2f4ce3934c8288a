#pragma once
// Whether two bodies' fraction colours are too close to tell apart on the map.

#include "engine/core/Component.hpp"

namespace fb {

class BodySkin;

class ColorChecker : public Component {
public:
    // True when the RGB distance of the two colours is below compareVal (alpha ignored); false for a
    // missing body.
    static bool Compare2ColorsSkin(const BodySkin* skin1, const BodySkin* skin2, float compareVal);
};

} // namespace fb
