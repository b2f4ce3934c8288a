#pragma once
// Keeps a layout made for a given height whole on a shorter panel (a small phone whose banner takes a
// larger share of the screen): below that height the object is laid out at the design height and
// scaled down to fit, centred, so rows anchored to the top, the middle and the bottom never run into
// each other. At the design height or above it stretches over its parent unscaled. On a screen wider
// than the maximum width it keeps that width, centred, so what is anchored to its sides stays grouped
// around the middle instead of going to the screen's far edges.

#include "engine/core/Component.hpp"

namespace fb {

class KeepLayoutHeight : public Component {
public:
    // Scene-set.
    void SetDesignHeight(float height) { _designHeight = height; }
    // Scene-set, canvas units before the scale; 0: as wide as the parent.
    void SetMaxWidth(float width) { _maxWidth = width; }
    // The scale the last fit applied (1 when the parent was tall enough).
    float AppliedScale() const { return _scale; }

protected:
    void OnFirstFrame() override { Fit(); }
    // The parent changes with the banner and the safe area.
    void OnFrame() override { Fit(); }

private:
    void Fit();

    float _designHeight = 0;
    float _maxWidth = 0;
    float _scale = 1;
};

} // namespace fb
