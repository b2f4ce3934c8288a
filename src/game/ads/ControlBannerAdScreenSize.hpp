#pragma once
// Keeps the battle map clear of the banner strip: for five seconds after its first frame the battle
// camera zooms out one small step a frame while any region of the stage sits in the strip.

#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Handle.hpp"
#include "game/ads/AdLinks.hpp"

namespace fb {

class Camera;

class ControlBannerAdScreenSize : public Component {
public:
    static constexpr double LifeSeconds = 5;
    static constexpr float ZoomStep = 0.01f;

    // Scene-set: the viewport height (0 at the bottom, 1 at the top) below which a region counts as
    // covered by the banner.
    float ScreenHeightPercent = 0.1f;
    void SetMainCamera(Handle<Camera> camera) { _mainCamera = camera; }
    // Scene-set: the objects of the current stage's regions, in order.
    void SetRegions(std::vector<Handle<SceneObject>> regions) { _regions = std::move(regions); }

    // Scene-set: the broker whose banner switch it follows.
    void SetAds(AdLinks ads) { _ads = std::move(ads); }

protected:
    void OnFirstFrame() override;
    void OnFrame() override;

private:
    Handle<Camera> _mainCamera;
    std::vector<Handle<SceneObject>> _regions;
    std::vector<Handle<SceneObject>> _states;
    AdLinks _ads;
};

} // namespace fb
