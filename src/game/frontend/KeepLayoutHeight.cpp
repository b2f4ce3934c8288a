#include "game/frontend/KeepLayoutHeight.hpp"

#include "engine/core/SceneObject.hpp"
#include "engine/ui/RectTransform.hpp"

namespace fb {

void KeepLayoutHeight::Fit() {
    RectTransform* own = Object().GetComponent<RectTransform>();
    RectTransform* parent = own ? own->ParentRect() : nullptr;
    if (!parent) {
        return;
    }
    const float height = parent->Height();
    const float width = parent->Width();
    const float scale = height > 0 && height < _designHeight ? height / _designHeight : 1;
    // Laid out wider as well, so that what is anchored to the sides still reaches the screen's sides.
    own->SetAnchors({0, 0}, {1, 1});
    own->SetPivot({0.5f, 0.5f});
    own->SetAnchoredPosition({0, 0});
    own->SetSizeDelta(scale < 1 ? Vec2{width / scale - width, _designHeight - height} : Vec2{0, 0});
    Object().SetLocalScale({scale, scale, 1});
    _scale = scale;
}

} // namespace fb
