#pragma once
// Lifts the bottom edge of its panel above the bottom banner ad: the panel, stretched over its parent,
// is moved up by half the banner's height and shrunk by all of it, so its top edge stays in place.
// Applied on the first frame, whenever a banner has loaded, and whenever the banner's height changes.

#include <functional>

#include "engine/core/Component.hpp"
#include "engine/core/Event.hpp"
#include "engine/core/Handle.hpp"

namespace fb {

class RectTransform;

class ScalePanelForBanner : public Component {
public:
    // It listens through a pointer to an event of its scene, which a copy must not share.
    ScalePanelForBanner() = default;
    ScalePanelForBanner(const ScalePanelForBanner&) = delete;
    // The standard phone banner, in density-independent units, while no ad layer tells another.
    static constexpr float DefaultBannerHeight = 50;
    static constexpr float ReferenceCanvasHeight = 1920;

    // Raised with the height of an extra panel (ScalePanelForCall); process-wide.
    static Event<float>& OnBannerHeightChanged();

    // The ad layer's banner: its loaded notice and its adaptive height for the full screen width, in
    // density-independent units. Left empty, the standard banner height is reserved.
    struct BannerSource {
        Event<>* Loaded = nullptr;
        std::function<float()> AdaptiveHeight;
    };
    static void SetBannerSource(BannerSource source);

    // Scene-set: the root canvas, whose height converts pixels to canvas units; may be left empty (a
    // 1920-unit canvas is assumed then).
    void SetCanvasTransform(Handle<RectTransform> canvas) { _canvasTransform = canvas; }
    // The banner height in canvas units; an override above 0 replaces the ad layer's height.
    float BannerHeight(float overrideHeight = 0) const;
    // The same on a canvas this many units tall.
    static float BannerHeightOn(float canvasHeight, float overrideHeight = 0);

protected:
    void OnFirstFrame() override;
    void OnActivate() override;
    void OnDeactivate() override;
    void OnFrame() override;

private:
    void ApplyInset();
    Handle<RectTransform> _canvasTransform;
    Subscription _loaded;
    Event<>* _loadedEvent = nullptr;
    float _applied = -1;
};

} // namespace fb
