/*
 * Finds a graphic's rectangle on its own object and tests canvas points against it; without one,
 * nothing is hit.
 */
#include "engine/ui/Graphic.hpp"

#include "engine/core/SceneObject.hpp"
#include "engine/ui/RectTransform.hpp"

namespace fb {

RectTransform* Graphic::GetRectTransform() const {
    return Object().GetComponent<RectTransform>();
}

bool Graphic::Hit(Vec2 canvasPoint) const {
    RectTransform* rt = GetRectTransform();
    return rt && rt->CanvasRect().Contains(canvasPoint);
}

} // namespace fb
