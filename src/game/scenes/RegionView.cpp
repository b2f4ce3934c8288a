#include "game/scenes/RegionView.hpp"

#include <algorithm>

#include "engine/core/SceneObject.hpp"
#include "engine/core/Time.hpp"
#include "engine/render/RegionRenderer.hpp"
#include "game/battle/RegionShape.hpp"

namespace fb {

void RegionView::Sync() {
    if (!_shape || !_renderer) {
        auto* shape = Object().GetComponent<RegionShape>();
        auto* renderer = Object().GetComponent<RegionRenderer>();
        _shape = shape ? shape->GetHandle<RegionShape>() : Handle<RegionShape>();
        _renderer = renderer ? renderer->GetHandle<RegionRenderer>() : Handle<RegionRenderer>();
    }
    RegionShape* shape = _shape.Get();
    RegionRenderer* renderer = _renderer.Get();
    if (!shape || !renderer) {
        return;
    }
    renderer->SetEnabled(shape->Layer.Enabled);
    const Color tint = shape->Layer.Tint;
    // The owner's marks follow the owner even when its colour does not change (two owners of one
    // colour are what the marks are for), but wait while a new colour spreads.
    auto mark = [&] {
        if (_patternSource) {
            renderer->SetPattern(_patternSource(tint));
        }
    };
    if (!_shown || _spreadSeconds <= 0) {
        _shown = tint;
        renderer->SetFillColor(tint);
        mark();
        return;
    }
    if (!(tint == *_shown)) {
        // A capture during a spread starts a new one from what is on screen now.
        if (_spreadT >= 0) {
            renderer->SetFillColor(*_shown);
        }
        _shown = tint;
        _spreadT = 0;
        // The region object stands at its node's point.
        _reach = renderer->ReachFrom({0, 0});
    } else if (_spreadT >= 0) {
        _spreadT += Time::DeltaTime();
    }
    if (_spreadT < 0) {
        mark();
        return;
    }
    float t = std::clamp(_spreadT / _spreadSeconds, 0.0f, 1.0f);
    if (t >= 1) {
        _spreadT = -1;
        renderer->SetFillColor(tint);
        renderer->SetSpread(std::nullopt);
        mark();
        return;
    }
    float eased = 1 - (1 - t) * (1 - t);
    renderer->SetSpread(RegionRenderer::Spread{{0, 0}, _reach * eased, tint});
}

} // namespace fb
