#include "game/ads/ControlBannerAdScreenSize.hpp"

#include "engine/core/SceneObject.hpp"
#include "engine/core/World.hpp"
#include "engine/render/Camera.hpp"
#include "game/ads/AdsWork.hpp"
#include "game/battle/GameManager.hpp"

namespace fb {

void ControlBannerAdScreenSize::OnFirstFrame() {
    AdsWork* broker = AdsWork::Manager();
    if (!broker || !broker->UseBanner) {
        GetWorld().Destroy(this);
        return;
    }
    // Each region carries its node at its centre: the node objects stand for the regions.
    if (GameManager* stage = _stage.Get()) {
        for (Node* node : stage->Nodes()) {
            _states.push_back(node->Object().GetHandle());
        }
    }
    ScheduleCall("Remove", LifeSeconds, [this] { GetWorld().Destroy(this); });
}

void ControlBannerAdScreenSize::OnFrame() {
    Camera* camera = _mainCamera.Get();
    if (!camera) {
        return;
    }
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
