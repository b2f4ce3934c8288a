#include "game/frontend/FitInGap.hpp"

#include <algorithm>

#include "engine/core/SceneObject.hpp"
#include "engine/core/Screen.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/RectTransform.hpp"
#include "game/frontend/ScalePanelForBanner.hpp"

namespace fb {

namespace {
// What a grown rectangle keeps clear of at its parent's left and right, in canvas units.
constexpr float SideMargin = 20;
} // namespace

float FitInGap::LandscapeGrowth(const Canvas& canvas) {
    const Vec2 size = canvas.Size();
    const float density = Screen::Density();
    if (size.x < size.y || density <= 0 || canvas.ScaleFactor() <= 0) {
        return 1;
    }
    return std::max(1.0f, PhoneDpPerUnit / (canvas.ScaleFactor() / density));
}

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
    float largest = canvas ? LandscapeGrowth(*canvas) : 1.0f;
    if (largest > 1 && rt->SizeDelta().x > 0) {
        // Grown, it keeps clear of the parent's sides as it does of the rows.
        largest = std::max(1.0f, std::min(largest, (parent->Width() - 2 * SideMargin) / rt->SizeDelta().x));
    }
    _scale = std::clamp(gap / rt->SizeDelta().y, 0.1f, largest);
    Object().SetLocalScale({_scale, _scale, 1});
}

} // namespace fb
