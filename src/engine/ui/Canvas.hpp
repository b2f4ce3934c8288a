#pragma once
// The root of a UI tree, drawn after the world. Lays out a 1080 x 1920 reference canvas over the game
// area: by default the width matches (one canvas unit = screen width / 1080 pixels) and the canvas height
// follows the screen's aspect; Match 1 matches the height instead, values between blend the two.

#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Math.hpp"

namespace fb {

class RenderContext;
class World;

class Canvas : public Component {
public:
    Vec2 ReferenceResolution() const { return _reference; }
    void SetReferenceResolution(Vec2 size) { _reference = size; }
    float Match() const { return _match; }
    void SetMatch(float match) { _match = Clamp01(match); }
    // Canvases draw in this order (higher on top) and take taps in the reverse order.
    int SortingOrder() const { return _sortingOrder; }
    void SetSortingOrder(int order) { _sortingOrder = order; }

    // Screen pixels per canvas unit.
    float ScaleFactor() const;
    // The canvas in canvas units (the game area divided by the scale factor).
    Vec2 Size() const;
    // Screen pixel (origin bottom-left) to canvas units, and back.
    Vec2 ScreenToCanvas(Vec2 screen) const { return screen / ScaleFactor(); }
    Vec2 CanvasToScreen(Vec2 canvas) const { return canvas * ScaleFactor(); }

    // The active canvases that are not inside another, in the order they are drawn (by sorting order,
    // then as made).
    static std::vector<Canvas*> RootsInDrawOrder(const World& world);

    // Applies the grid layouts of this tree (the renderer calls it before drawing).
    void UpdateLayout();
    // Called by the renderer only.
    void Draw(RenderContext& context);

protected:
    void OnCreate() override;
    void OnFrame() override;

private:
    Vec2 _reference{1080, 1920};
    float _match = 0;
    int _sortingOrder = 0;
};

} // namespace fb
