// The opening zoom never shows past the land drawn around a stage: the stage files cut that land
// straight where the widest screen they are made for stops, and a zoom that started further out showed
// the cut, with sea beyond, for its first frames. On every shipped stage at wide and narrow landscape
// screens, each frame of the zoom either shows land and sea inside that box or shows no more than the
// battle's own framing does at the end.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/core/Screen.hpp"
#include "engine/core/World.hpp"
#include "engine/render/Camera.hpp"
#include "engine/runtime/Engine.hpp"
#include "game/battle/CamIn.hpp"
#include "game/battle/GameManager.hpp"
#include "game/scenes/GameScenes.hpp"
#include "game/scenes/GameplayScene.hpp"
#include "game/scenes/SceneLook.hpp"
#include "support/TempDir.hpp"

namespace fb {
namespace {

// The box around a stage's regions and land, world units.
Rect LandBox(const Stage& stage) {
    float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
    auto cover = [&](Vec2 p) {
        x0 = std::min(x0, p.x * stage.MapScale.x);
        y0 = std::min(y0, p.y * stage.MapScale.x);
        x1 = std::max(x1, p.x * stage.MapScale.x);
        y1 = std::max(y1, p.y * stage.MapScale.x);
    };
    for (const StageRegion& region : stage.States) {
        for (const auto& ring : region.Outline) {
            std::for_each(ring.begin(), ring.end(), cover);
        }
    }
    for (const auto& ring : stage.Land) {
        std::for_each(ring.begin(), ring.end(), cover);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

TEST(OpeningZoom, NeverShowsPastTheLandAroundTheStage) {
    struct Size {
        int Width, Height;
    };
    const Size sizes[] = {{2000, 400}, {2560, 1080}, {3440, 1440}, {844, 390}};
    const BattleData data = LoadBattleData();
    ASSERT_GT(data.Levels.Count(), 0);
    for (const Size& size : sizes) {
        const std::string at = std::to_string(size.Width) + "x" + std::to_string(size.Height);
        const Vec2 screen{float(size.Width), float(size.Height)};
        // One engine per screen, the battle loaded afresh for each stage.
        test::TempDir dir;
        Engine engine{{.DataDir = dir.Path(), .Seed = 5, .LogToFile = false}};
        engine.Screen().Width = size.Width;
        engine.Screen().Height = size.Height;
        engine.Screen().Dpi = 160;
        engine.Screen().SafeArea = {0, 0, screen.x, screen.y};
        World& world = engine.GetWorld();
        RegisterGameScenes(world);
        for (int level = 0; level < data.Levels.Count(); ++level) {
            world.RegisterScene("Battle", [&](World& w) {
                BuildGameplayScene(w, data.Tuning, data.RequestFor(level), SceneLook::Load());
            });
            world.LoadSceneNow("Battle");
            const Stage& stage = GameManager::CurrentStage();
            const Rect box = LandBox(stage);
            Camera* camera = Camera::Main();
            ASSERT_NE(camera, nullptr);
            CamIn* zoom = camera->Object().GetComponent<CamIn>();
            ASSERT_NE(zoom, nullptr) << at << " level " << level;
            int shown = 0;
            // The zoom every four frames' time (it eases, so no frame between jumps out), stepped as one
            // frame of that length: the zoom follows the clock, not the frame count.
            for (int frame = 0; frame < 100 && camera->Object().GetComponent<CamIn>(); frame += 4) {
                engine.Frame(4 * Engine::HeadlessDelta);
                if (!camera->Object().GetComponent<CamIn>()) {
                    break;
                }
                const Vec3 low = camera->WorldToScreen({box.x, box.y, 0}, screen.x, screen.y);
                const Vec3 high =
                    camera->WorldToScreen({box.x + box.width, box.y + box.height, 0}, screen.x, screen.y);
                const bool covered =
                    low.x <= 0.5f && low.y <= 0.5f && high.x >= screen.x - 0.5f && high.y >= screen.y - 0.5f;
                const bool noWiderThanTheEnd = camera->OrthographicSize() <= zoom->Size() * 1.001f;
                if (!covered && !noWiderThanTheEnd && shown++ == 0) {
                    ADD_FAILURE() << at << ", " << stage.Name << ": at size " << camera->OrthographicSize()
                                  << " (ending at " << zoom->Size() << ") the view runs past the land ("
                                  << low.x << ", " << low.y << " to " << high.x << ", " << high.y << ")";
                }
            }
        }
    }
}

} // namespace
} // namespace fb
