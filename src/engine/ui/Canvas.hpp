#pragma once
// The root of a UI tree, drawn after the world. Lays out a 1080 x 1920 reference canvas over the game
// area: by default the width matches (one canvas unit = screen width / 1080 pixels) and the canvas height
// follows the screen's aspect; Match 1 matches the height instead, values between blend the two.

#include <vector>

#include "engine/core/Math.hpp"
#include "engine/render/ScreenDrawable.hpp"

namespace fb {

class World;

class Canvas : public ScreenDrawable {
public:
    Vec2 ReferenceResolution() const { return _reference; }
    void SetMatch(float match) { _match = Clamp01(match); }
    // Canvases draw in the order of SortingOrder (higher on top) and take taps in the reverse order.

    // Screen pixels per canvas unit.
    float ScaleFactor() const;
    // The canvas in canvas units (the game area divided by the scale factor).
    Vec2 Size() const;
    // Screen pixel (origin bottom-left) to canvas units.
    Vec2 ScreenToCanvas(Vec2 screen) const { return screen / ScaleFactor(); }

    // The active canvases that are not inside another, in the order they are drawn (by sorting order,
    // then as made).
    static std::vector<Canvas*> RootsInDrawOrder(const World& world);

    // Applies the grid layouts of this tree (the renderer calls it before drawing).
    void UpdateLayout();
    // A canvas inside another is drawn with the outer one.
    bool DrawsOnItsOwn() const override;
    void Draw(RenderContext& context) override;

protected:
    void OnCreate() override;
    void OnFrame() override;

private:
    Vec2 _reference{1080, 1920};
    float _match = 0;
};

} // namespace fb
