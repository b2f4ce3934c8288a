/*
 * Zooms the camera out while a region lies too low on the screen, then destroys itself when its
 * time is up.
 */
#include "game/ads/ControlBannerAdScreenSize.hpp"

#include "engine/core/SceneObject.hpp"
#include "engine/core/World.hpp"
#include "engine/render/Camera.hpp"
#include "game/ads/AdsWork.hpp"

namespace fb {

void ControlBannerAdScreenSize::OnFirstFrame() {
    AdsWork* broker = _ads.Broker.Get();
    if (!broker || !broker->UseBanner) {
        GetWorld().Destroy(this);
        return;
    }
    // OnFrame walks this copy, which is empty until now, so no zoom happens before the banner
    // check has passed.
    _states = _regions;
    ScheduleCall("Remove", LifeSeconds, [this] { GetWorld().Destroy(this); });
}

void ControlBannerAdScreenSize::OnFrame() {
    Camera* camera = _mainCamera.Get();
    if (!camera) {
        return;
    }
    // One low region is enough for the frame's step; at 60 frames a second the five seconds allow
    // about 300 steps, or 3 units of size.
    for (const Handle<SceneObject>& state : _states) {
        SceneObject* region = state.Get();
        if (region && camera->WorldToViewport(region->Position()).y < ScreenHeightPercent) {
            // One step a frame, whatever the frame time.
            camera->SetOrthographicSize(camera->OrthographicSize() + ZoomStep);
            return;
        }
    }
}

} // namespace fb
