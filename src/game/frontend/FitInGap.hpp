#pragma once
// Keeps a rectangle inside the gap between two rows of its parent: centred in it, and scaled down when the
// gap is shorter than the rectangle's authored height, so a short screen or a tall banner squeezes it
// instead of pushing it under the rows (or under the banner). On a landscape screen, whose canvas units
// are smaller (the canvas matches its height), it grows as far as the gap and the width allow, up to the
// size it has on a portrait phone, so its texts read at the sizes they were written for.

#include "engine/core/Component.hpp"

namespace fb {

class Canvas;

class FitInGap : public Component {
public:
    // What a canvas unit measures on a portrait phone, in dp: the 1080 units of its width over 1080
    // pixels at 440 dpi.
    static constexpr float PhoneDpPerUnit = 160.0f / 440.0f;
    // How much larger than authored a card may be drawn on this canvas: what brings a canvas unit to a
    // portrait phone's dp on a landscape canvas (at least as wide as tall), else 1.
    static float LandscapeGrowth(const Canvas& canvas);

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
