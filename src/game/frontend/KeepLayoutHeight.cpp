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
    // Laid out wider as well, so that what is anchored to the sides still reaches the screen's sides (up
    // to the maximum width).
    float ownWidth = width / scale;
    if (_maxWidth > 0 && ownWidth > _maxWidth) {
        ownWidth = _maxWidth;
    }
    own->SetAnchors({0, 0}, {1, 1});
    own->SetPivot({0.5f, 0.5f});
    own->SetAnchoredPosition({0, 0});
    own->SetSizeDelta({ownWidth - width, scale < 1 ? _designHeight - height : 0});
    Object().SetLocalScale({scale, scale, 1});
    _scale = scale;
}

} // namespace fb
