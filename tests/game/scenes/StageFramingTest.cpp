// The battle camera on the design screen keeps each stage's own framing (so the stage tools and the game
// agree on where the HUD and the banner are), and on other screens still shows every stage whole inside
// the free band.

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/World.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/RegionRenderer.hpp"
#include "engine/runtime/Engine.hpp"
#include "game/battle/BattleFixture.hpp"
#include "game/battle/StageCatalog.hpp"
#include "game/scenes/GameScenes.hpp"
#include "game/scenes/SceneLook.hpp"
#include "game/scenes/StageFraming.hpp"
#include "support/TempDir.hpp"

namespace fb {
namespace {

constexpr float DesignBanner = 50 * 440.0f / 160; // 50 dp at the design screen's 440 dpi

class StageFramingTest : public ::testing::Test {
protected:
    // Every outline point and node of the stage in screen pixels under the pose, with its name.
    template <typename F> void ForEachPoint(const Stage& stage, const CameraPose& pose, Vec2 screen, F f) {
        SceneObject* object = engine.GetWorld().CreateObject("Camera");
        auto* camera = object->AddComponent<Camera>();
        object->SetPosition(pose.Position);
        object->SetEulerAngles(stage.CameraAngle);
        camera->SetOrthographicSize(pose.Size);
        float scale = stage.MapScale.x;
        for (const StageRegion& region : stage.States) {
            for (const auto& ring : region.Outline) {
                for (Vec2 p : ring) {
                    f(camera->WorldToScreen({p.x * scale, p.y * scale, 0}, screen.x, screen.y), region.Name);
                }
            }
        }
        engine.GetWorld().Destroy(object);
    }

    test::TempDir dir;
    Engine engine{{.DataDir = dir.Path(), .Seed = 1, .LogToFile = false}};
    SceneLook look = SceneLook::Load();
    LevelController levels = StageCatalog::LoadStages("stages");
};

TEST_F(StageFramingTest, TheDesignScreenKeepsEveryStagesOwnCamera) {
    Rect band = BattleBand(DesignScreen, {0, 0, DesignScreen.x, DesignScreen.y}, DesignBanner, look);
    // The band the stage files are framed in is the one the HUD and the banner leave.
    EXPECT_NEAR(band.y, look.MapBand.x * DesignScreen.y, 1.0f);
    EXPECT_NEAR(band.y + band.height, look.MapBand.y * DesignScreen.y, 1.0f);
    ASSERT_FALSE(levels.Stages.empty());
    for (const Stage& stage : levels.Stages) {
        CameraPose pose = FrameStage(stage, DesignScreen, band, look.MapNodeExtent, look.LandShadowOffset);
        EXPECT_NEAR(pose.Size, stage.ScreenSize, 2e-3f * stage.ScreenSize) << stage.Name;
        EXPECT_NEAR((pose.Position - stage.CameraPos).Length(), 0, 0.01f) << stage.Name;
    }
}

TEST_F(StageFramingTest, OtherScreensShowEveryStageWholeBetweenTheHudAndTheBanner) {
    struct Case {
        const char* Name;
        Vec2 Screen;
        Rect Safe;
        float Banner;
    };
    const Case cases[] = {
        {"small phone", {540, 960}, {0, 0, 540, 960}, 50 * 1.5f},
        {"tall phone with a notch", {1080, 2340}, {0, 60, 1080, 2190}, DesignBanner},
        {"tablet", {1536, 2048}, {0, 0, 1536, 2048}, 90 * 2},
        {"landscape window", {1920, 1080}, {0, 0, 1920, 1080}, 50},
    };
    for (const Case& c : cases) {
        Rect band = BattleBand(c.Screen, c.Safe, c.Safe.y + c.Banner, look);
        ASSERT_GT(band.height, 0) << c.Name;
        for (const Stage& stage : levels.Stages) {
            CameraPose pose = FrameStage(stage, c.Screen, band, look.MapNodeExtent, look.LandShadowOffset);
            int outside = 0;
            ForEachPoint(stage, pose, c.Screen, [&](Vec3 p, const std::string& region) {
                // The stage files keep their maps off the band's edges; half a pixel is rounding.
                if (!(p.x >= band.x - 0.5f && p.x <= band.x + band.width + 0.5f && p.y >= band.y - 0.5f &&
                      p.y <= band.y + band.height + 0.5f) &&
                    outside++ == 0) {
                    ADD_FAILURE() << c.Name << ", " << stage.Name << ": " << region << " at " << p.x << ", "
                                  << p.y << " is outside the band";
                }
            });
        }
    }
}

// The land around a stage is drawn in the look's muted colour under every region and kept in the
// renderer's backdrop, and a stage without any draws none.
TEST(StageLand, TheLandAroundAStageLiesUnderItsRegionsAsBackdrop) {
    for (bool withLand : {true, false}) {
        test::TempDir dir;
        Engine engine{{.DataDir = dir.Path(), .Seed = 7, .LogToFile = false}};
        BattleData data = test::FixtureData();
        if (withLand) {
            data.Levels.Stages[0].Land = {{{-3, -3}, {3, -3}, {3, 3}, {-3, 3}}};
        }
        SceneLook look;
        World& w = engine.GetWorld();
        RegisterGameScenes(w);
        w.RegisterScene("Battle", [&](World& world) {
            BuildGameplayScene(world, data.Tuning, data.RequestFor(0), look);
        });
        w.LoadSceneNow("Battle");
        engine.RunFrames(2);
        std::vector<RegionRenderer*> land, regions;
        for (RegionRenderer* r : w.FindObjectsOfType<RegionRenderer>()) {
            (r->IsBackdrop() ? land : regions).push_back(r);
        }
        ASSERT_EQ(land.size(), withLand ? 1u : 0u);
        ASSERT_FALSE(regions.empty());
        if (withLand) {
            EXPECT_EQ(land[0]->FillColor(), look.OuterLand);
            for (RegionRenderer* r : regions) {
                EXPECT_LT(land[0]->SortingOrder(), r->SortingOrder());
            }
        }
    }
}

} // namespace
} // namespace fb
