/*
 * Works out rectangles on demand from anchors, pivot, position and size delta, recursing up
 * through the parent rectangles. LayoutRect leaves scales out; ToCanvas applies them from this
 * rectangle outward, and FromCanvas undoes them from the outermost inward. Mirroring is applied
 * during these calculations and never written to the fields.
 */
#include "engine/ui/RectTransform.hpp"

#include "engine/core/SceneObject.hpp"
#include "engine/core/Translation.hpp"
#include "engine/ui/Canvas.hpp"

namespace fb {

Vec2 RectTransform::OffsetMin() const {
    return {_anchoredPosition.x - _sizeDelta.x * _pivot.x, _anchoredPosition.y - _sizeDelta.y * _pivot.y};
}

Vec2 RectTransform::OffsetMax() const {
    return {_anchoredPosition.x + _sizeDelta.x * (1 - _pivot.x),
            _anchoredPosition.y + _sizeDelta.y * (1 - _pivot.y)};
}

void RectTransform::SetOffsetMin(Vec2 offset) {
    // Moving the left offset from -50 to -70 with size 100 and pivot 0.5 gives d = -20, size 120
    // and position -10, so the right offset stays 50.
    Vec2 d = offset - OffsetMin();
    _sizeDelta -= d;
    _anchoredPosition += Vec2{d.x * (1 - _pivot.x), d.y * (1 - _pivot.y)};
}

void RectTransform::SetOffsetMax(Vec2 offset) {
    Vec2 d = offset - OffsetMax();
    _sizeDelta += d;
    // The position takes the pivot's share of the growth, which holds the lower-left corner still.
    _anchoredPosition += Vec2{d.x * _pivot.x, d.y * _pivot.y};
}

void RectTransform::Stretch() {
    _anchorMin = {0, 0};
    _anchorMax = {1, 1};
    _anchoredPosition = {};
    _sizeDelta = {};
}

RectTransform* RectTransform::Ensure(SceneObject& object) {
    if (auto* rt = object.GetComponent<RectTransform>()) {
        return rt;
    }
    return object.AddComponent<RectTransform>();
}

RectTransform* RectTransform::ParentRect() const {
    SceneObject* parent = Object().Parent();
    return parent ? parent->GetComponentInParent<RectTransform>() : nullptr;
}

bool RectTransform::MirroredLayout() {
    const Translations* translations = Translations::Current();
    return translations && translations->RightToLeft();
}

Rect RectTransform::LayoutRect() const {
    return LayoutRect(MirroredLayout());
}

Rect RectTransform::LayoutRect(bool mirrored) const {
    // A canvas root covers the whole canvas whatever its own values say.
    if (const Canvas* canvas = Object().GetComponent<Canvas>(); canvas && !ParentRect()) {
        Vec2 size = canvas->Size();
        return {0, 0, size.x, size.y};
    }
    RectTransform* parent = ParentRect();
    // Without a parent the anchors span nothing, so size delta alone gives the size.
    Rect p = parent ? parent->LayoutRect(mirrored) : Rect{};
    // Mirrored, the anchors, the pivot and the position reflect across the parent's middle.
    const float anchorMinX = mirrored ? 1 - _anchorMax.x : _anchorMin.x;
    // Min and max trade places to stay in order: anchors 0 to 0.25 become 0.75 to 1.
    const float anchorMaxX = mirrored ? 1 - _anchorMin.x : _anchorMax.x;
    const float pivotX = PlacedPivotX(mirrored);
    const float positionX = mirrored ? -_anchoredPosition.x : _anchoredPosition.x;
    Vec2 aMin{p.x + p.width * anchorMinX, p.y + p.height * _anchorMin.y};
    Vec2 aMax{p.x + p.width * anchorMaxX, p.y + p.height * _anchorMax.y};
    // In a parent 1000 wide, anchors 0 to 1 with a size delta of -40 give a width of 960.
    Vec2 size = aMax - aMin + _sizeDelta;
    Vec2 pivot{aMin.x + (aMax.x - aMin.x) * pivotX + positionX,
               aMin.y + (aMax.y - aMin.y) * _pivot.y + _anchoredPosition.y};
    return {pivot.x - size.x * pivotX, pivot.y - size.y * _pivot.y, size.x, size.y};
}

void RectTransform::SetSize(Vec2 size) {
    Rect current = LayoutRect(false); // the size is the same either way
    // Size is anchor span plus delta, so adding the difference reaches the target: going from 960
    // to 900 turns a delta of -40 into -100.
    _sizeDelta += size - Vec2{current.width, current.height};
}

Vec2 RectTransform::ToCanvas(Vec2 local) const {
    const bool mirrored = MirroredLayout();
    const RectTransform* rt = this;
    Vec2 p = local;
    while (rt) {
        Rect r = rt->LayoutRect(mirrored);
        Vec2 pivot{r.x + r.width * rt->PlacedPivotX(mirrored), r.y + r.height * rt->_pivot.y};
        Vec3 s = rt->Object().LocalScale();
        // Layout rectangles are unscaled, so each level's scale is applied here about its own
        // pivot: with pivot 500 and scale 2, x 510 becomes 520.
        p = {pivot.x + (p.x - pivot.x) * s.x, pivot.y + (p.y - pivot.y) * s.y};
        rt = rt->ParentRect();
    }
    return p;
}

Vec2 RectTransform::FromCanvas(Vec2 canvas) const {
    RectTransform* parent = ParentRect();
    // The parents' scales are undone first, the reverse of the order in ToCanvas.
    Vec2 p = parent ? parent->FromCanvas(canvas) : canvas;
    const bool mirrored = MirroredLayout();
    Rect r = LayoutRect(mirrored);
    Vec2 pivot{r.x + r.width * PlacedPivotX(mirrored), r.y + r.height * _pivot.y};
    Vec3 s = Object().LocalScale();
    // A zero scale cannot be inverted; the point falls on the pivot instead of dividing by zero.
    return {s.x != 0 ? pivot.x + (p.x - pivot.x) / s.x : pivot.x,
            s.y != 0 ? pivot.y + (p.y - pivot.y) / s.y : pivot.y};
}

Vec2 RectTransform::CanvasScale() const {
    Vec2 k{1, 1};
    for (const RectTransform* rt = this; rt; rt = rt->ParentRect()) {
        Vec3 s = rt->Object().LocalScale();
        k = {k.x * s.x, k.y * s.y};
    }
    return k;
}

Rect RectTransform::CanvasRect() const {
    Rect r = LayoutRect();
    Vec2 a = ToCanvas({r.x, r.y});
    Vec2 b = ToCanvas({r.x + r.width, r.y + r.height});
    // A negative scale swaps the corners, so the minimum and the absolute difference keep the size
    // from going negative.
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::fabs(b.x - a.x), std::fabs(b.y - a.y)};
}

Rect RectTransform::ScreenRect() const {
    Rect r = CanvasRect();
    const Canvas* canvas = Object().GetComponentInParent<Canvas>();
    // Without a canvas above, one unit counts as one pixel.
    float k = canvas ? canvas->ScaleFactor() : 1.0f;
    return {r.x * k, r.y * k, r.width * k, r.height * k};
}

} // namespace fb
