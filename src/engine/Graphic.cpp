/*
 * Finds a graphic's rectangle through its scene object and tests canvas points against it.
 */
#include "engine/Graphic.hpp"

#include "engine/RectTransform.hpp"
#include "engine/SceneObject.hpp"

namespace fb {

RectTransform* Graphic::GetRectTransform() const {
    return Object().GetComponent<RectTransform>();
}

// Without a RectTransform, nothing is hit.
bool Graphic::Hit(Vec2 canvasPoint) const {
    RectTransform* rt = GetRectTransform();
    return rt && rt->CanvasRect().Contains(canvasPoint);
}

} // namespace fb
