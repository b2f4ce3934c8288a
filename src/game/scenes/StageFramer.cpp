#include "game/scenes/StageFramer.hpp"

#include <algorithm>
#include <cstdio>
#include <string>

#include "engine/core/Log.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/core/Screen.hpp"
#include "engine/render/Camera.hpp"
#include "game/battle/CamIn.hpp"
#include "game/battle/GameManager.hpp"
#include "game/scenes/BattleZoom.hpp"
#include "game/scenes/StageFraming.hpp"
#include "platform/ads/MaxSdk.hpp"

namespace fb {

namespace {
std::string Rounded(float v) {
    char text[32];
    std::snprintf(text, sizeof text, "%.3f", double(v));
    return text;
}
} // namespace

bool StageFramer::ScreenKey::Same(const ScreenKey& o) const {
    return Size.x == o.Size.x && Size.y == o.Size.y && SafeArea.x == o.SafeArea.x &&
           SafeArea.y == o.SafeArea.y && SafeArea.width == o.SafeArea.width &&
           SafeArea.height == o.SafeArea.height && BannerTop == o.BannerTop;
}

StageFramer::ScreenKey StageFramer::Current() {
    const Vec2 screen{float(Screen::Width()), float(Screen::Height())};
    const MaxSdk* sdk = MaxSdk::Instance();
    return {screen, Screen::SafeArea(), sdk ? sdk->BannerTopFraction() * screen.y : 0.0f};
}

float StageFramer::Frame() {
    Camera* camera = Object().GetComponent<Camera>();
    if (!camera) {
        return 0;
    }
    _framedFor = Current();
    const Rect band = BattleBand(_framedFor.Size, _framedFor.SafeArea, _framedFor.BannerTop, _look);
    CameraPose pose = FrameStage(GameManager::CurrentStage(), _framedFor.Size, band, _look.MapNodeExtent,
                                 _look.LandShadowOffset);
    // Where the whole map would leave counts or tap areas too small, the zoom picks a closer view.
    if (BattleZoom* zoom = Object().GetComponent<BattleZoom>()) {
        pose = zoom->Fit(pose, band);
    }
    Object().SetPosition(pose.Position);
    // The opening zoom owns the camera's size until it ends: it is told the new one instead.
    if (CamIn* zoom = Object().GetComponent<CamIn>()) {
        zoom->SetSize(pose.Size);
        // Zooming in from further out than the land around the stage reaches would show its straight cut.
        const Stage& stage = GameManager::CurrentStage();
        zoom->SetLargestSize(std::max(pose.Size, LargestSizeOnLand(stage, pose, stage.CameraAngle,
                                                                   _framedFor.Size.x / _framedFor.Size.y)));
    } else {
        camera->SetOrthographicSize(pose.Size);
    }
    // Tests that touch the map find its points from this line.
    Log::Info("Battle framed for " + std::to_string(int(_framedFor.Size.x)) + "x" +
              std::to_string(int(_framedFor.Size.y)) + ": camera at " + Rounded(pose.Position.x) + " " +
              Rounded(pose.Position.y) + ", size " + Rounded(pose.Size));
    return pose.Size;
}

void StageFramer::OnFrame() {
    if (!Current().Same(_framedFor)) {
        Frame();
    }
}

} // namespace fb
