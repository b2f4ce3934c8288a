#pragma once
// Keeps a rectangle inside the gap between two rows of its parent: centred in it, and scaled down (never
// up) when the gap is shorter than the rectangle's authored height, so a short screen or a tall banner
// squeezes it instead of pushing it under the rows (or under the banner).

#include "engine/core/Component.hpp"

namespace fb {

class FitInGap : public Component {
public:
    // The gap runs from `bottom` canvas units above the parent's lower edge to `top` below its upper edge.
    void SetGap(float bottom, float top) {
        _bottom = bottom;
        _top = top;
    }
    // The gap's lower edge rides on top of the bottom banner (see ScalePanelForBanner), `bottom` above it.
    void SetAboveBanner(bool above) { _aboveBanner = above; }
    // Only centred, never scaled: for a rectangle whose scale an animation owns (a popping panel).
    void SetMoveOnly(bool moveOnly) { _moveOnly = moveOnly; }

protected:
    void OnFirstFrame() override { Fit(); }
    void OnAfterFrame() override { Fit(); }

private:
    void Fit();
    float _bottom = 0, _top = 0;
    bool _aboveBanner = false;
    bool _moveOnly = false;
    float _scale = 1;
};

} // namespace fb
