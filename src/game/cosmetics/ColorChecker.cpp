#include "game/cosmetics/ColorChecker.hpp"

#include "game/cosmetics/BodySkin.hpp"

namespace fb {

bool ColorChecker::Compare2ColorsSkin(const BodySkin* skin1, const BodySkin* skin2, float compareVal) {
    if (!skin1 || !skin2) {
        return false;
    }
    // Squared distances in 32-bit floats, so that a pair on the threshold falls the same way everywhere.
    const Color a = skin1->FractionColor;
    const Color b = skin2->FractionColor;
    const float dr = a.r - b.r;
    const float dg = a.g - b.g;
    const float db = a.b - b.b;
    const float distance = dr * dr + dg * dg + db * db;
    return distance < compareVal * compareVal;
}

} // namespace fb
