#pragma once
// The rectangle of a UI object inside its parent's rectangle: anchors, pivot, anchored position and size
// delta (or the equivalent offsets of the two corners). Units are canvas units with y up; the sibling
// order of the objects is the draw order. The object's local scale scales the rectangle about its pivot.
//
// In a language read right to left the layout is mirrored: every rectangle is placed as if its anchors,
// pivot and position were reflected across its parent's middle (a button authored at the left edge sits
// at the right edge), while what is authored, and read back, stays as written.

#include "engine/core/Component.hpp"
#include "engine/core/Math.hpp"

namespace fb {

class SceneObject;

class RectTransform : public Component {
public:
    Vec2 AnchorMin() const { return _anchorMin; }
    Vec2 AnchorMax() const { return _anchorMax; }
    void SetAnchors(Vec2 min, Vec2 max) {
        _anchorMin = min;
        _anchorMax = max;
    }
    Vec2 Pivot() const { return _pivot; }
    void SetPivot(Vec2 p) { _pivot = p; }
    Vec2 AnchoredPosition() const { return _anchoredPosition; }
    void SetAnchoredPosition(Vec2 p) { _anchoredPosition = p; }
    Vec2 SizeDelta() const { return _sizeDelta; }
    void SetSizeDelta(Vec2 s) { _sizeDelta = s; }
    // Lower-left corner relative to the lower-left anchor; upper-right corner relative to the upper-right
    // anchor. Setting one keeps the other corner where it is.
    Vec2 OffsetMin() const;
    void SetOffsetMin(Vec2 offset);
    Vec2 OffsetMax() const;
    void SetOffsetMax(Vec2 offset);
    // Stretches over the whole parent with zero offsets.
    void Stretch();

    // The layout rectangle in the parent's space (scales not applied).
    Rect LayoutRect() const;
    float Width() const { return LayoutRect().width; }
    float Height() const { return LayoutRect().height; }
    // Sets the size along the current anchors (the size delta that gives this size).
    void SetSize(Vec2 size);
    // The rectangle on the canvas (every scale up the chain applied) and on the screen in game-area
    // pixels (origin bottom-left).
    Rect CanvasRect() const;
    Rect ScreenRect() const;
    // A point of this rectangle's space (the space of LayoutRect's children) to canvas units, and back.
    Vec2 ToCanvas(Vec2 local) const;
    Vec2 FromCanvas(Vec2 canvas) const;
    // The product of the local scales of this object and every rectangle above it: how much bigger
    // than authored its content is drawn (a popping panel scales its texts with it).
    Vec2 CanvasScale() const;

    // The object's rectangle transform, added when it has none.
    static RectTransform* Ensure(SceneObject& object);
    // The nearest rectangle transform above this one, or nullptr.
    RectTransform* ParentRect() const;
    // Whether the running engine lays the UI out right to left (its language reads that way).
    static bool MirroredLayout();

private:
    Rect LayoutRect(bool mirrored) const;
    // The horizontal pivot as placed: reflected when mirrored.
    float PlacedPivotX(bool mirrored) const { return mirrored ? 1 - _pivot.x : _pivot.x; }
    Vec2 _anchorMin{0.5f, 0.5f};
    Vec2 _anchorMax{0.5f, 0.5f};
    Vec2 _pivot{0.5f, 0.5f};
    Vec2 _anchoredPosition{};
    Vec2 _sizeDelta{100, 100};
};

} // namespace fb
