#include "game/frontend/FitInGap.hpp"

#include <algorithm>

#include "engine/core/SceneObject.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/RectTransform.hpp"
#include "game/frontend/ScalePanelForBanner.hpp"

namespace fb {

void FitInGap::Fit() {
    RectTransform* rt = Object().GetComponent<RectTransform>();
    RectTransform* parent = rt ? rt->ParentRect() : nullptr;
    if (!parent || rt->SizeDelta().y <= 0) {
        return;
    }
    // Anchored at the parent's centre: the anchored position is measured from its middle.
    float height = parent->Height();
    const Canvas* canvas = Object().GetComponentInParent<Canvas>();
    float bottom = _bottom;
    if (_aboveBanner && canvas) {
        // The banner is measured on the whole canvas and from its bottom edge; the parent may stop short
        // of the screen's edges (the safe area).
        const RectTransform* root = canvas->Object().GetComponent<RectTransform>();
        float canvasHeight = root ? root->Height() : height;
        float parentBottom = parent->CanvasRect().y - (root ? root->CanvasRect().y : 0);
        bottom += std::max(0.0f, ScalePanelForBanner::BannerHeightOn(canvasHeight) - parentBottom);
    }
    float gap = height - bottom - _top;
    rt->SetAnchoredPosition({rt->AnchoredPosition().x, bottom + gap * 0.5f - height * 0.5f});
    if (_moveOnly) {
        return;
    }
    _scale = std::clamp(gap / rt->SizeDelta().y, 0.1f, 1.0f);
    Object().SetLocalScale({_scale, _scale, 1});
}

} // namespace fb
