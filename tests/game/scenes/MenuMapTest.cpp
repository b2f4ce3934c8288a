// The menu's world map covers the whole screen at every aspect, upright or lying, and no more than it
// must: the box meets the screen's edges on one axis and runs past them on the other, centred.

#include <gtest/gtest.h>

#include <string>

#include "engine/core/Screen.hpp"
#include "engine/core/World.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/RegionRenderer.hpp"
#include "engine/runtime/Engine.hpp"
#include "game/scenes/MenuMap.hpp"
#include "game/scenes/SceneLook.hpp"
#include "support/TempDir.hpp"

namespace fb {
namespace {

// Builds a camera and a map for each screen size, lets the engine run, then projects the corners
// of the shape's box to pixels and compares them with the screen's edges. A second test feeds the
// shape reader bad input.
TEST(MenuMap, CoversTheScreenAtEveryAspect) {
    struct Size {
        int Width, Height;
    };
    // The box is 36 by 16, an aspect of 2.25, so only 2000x400 (aspect 5) is limited by width; the
    // rest are limited by height.
    const Size sizes[] = {{1080, 1920}, {540, 960}, {1920, 1080}, {844, 390}, {2000, 400}, {1536, 2048}};
    MenuMapShape shape;
    // The box's centre is (0, 2) and the camera stands at (0.5, -1), so a map left at the origin
    // would fail the centring checks.
    shape.Min = {-18, -6};
    shape.Max = {18, 10};
    shape.Land = {{{-2, -2}, {2, -2}, {0, 2}}};
    for (const Size& size : sizes) {
        const std::string at = std::to_string(size.Width) + "x" + std::to_string(size.Height);
        test::TempDir dir;
        Engine engine{{.DataDir = dir.Path(), .Seed = 1, .LogToFile = false}};
        engine.Screen().Width = size.Width;
        engine.Screen().Height = size.Height;
        World& w = engine.GetWorld();
        SceneObject* cameraObject = w.CreateObject("Camera");
        cameraObject->SetPosition({0.5f, -1, -10});
        auto* camera = cameraObject->AddComponent<Camera>();
        camera->SetOrthographicSize(6);
        SceneObject* map = AddMenuMap(w, *camera, shape, SceneLook{});
        ASSERT_NE(map, nullptr);
        engine.RunFrames(2);
        // The x scale serves both axes, so the checks hold only for a map scaled uniformly.
        const float s = map->LocalScale().x;
        const Vec3 low = camera->WorldToScreen(map->Position() + Vec3{shape.Min.x * s, shape.Min.y * s, 0});
        const Vec3 high = camera->WorldToScreen(map->Position() + Vec3{shape.Max.x * s, shape.Max.y * s, 0});
        const float w0 = float(size.Width), h0 = float(size.Height);
        EXPECT_LE(low.x, 0.5f) << at;
        EXPECT_LE(low.y, 0.5f) << at;
        EXPECT_GE(high.x, w0 - 0.5f) << at;
        EXPECT_GE(high.y, h0 - 0.5f) << at;
        // Centred, and tight on the limiting axis.
        EXPECT_NEAR(low.x + high.x, w0, 1) << at;
        // The sum is twice the midpoint, so a tolerance of 1 allows half a pixel off centre.
        EXPECT_NEAR(low.y + high.y, h0, 1) << at;
        EXPECT_TRUE(std::abs(high.x - low.x - w0) < 1 || std::abs(high.y - low.y - h0) < 1) << at;
        // Kept under the menu by the renderer.
        for (RegionRenderer* r : w.FindObjectsOfType<RegionRenderer>()) {
            EXPECT_TRUE(r->IsBackdrop());
        }
    }
}

TEST(MenuMap, AMissingOrDamagedFileGivesThePlainSea) {
    MenuMapShape shape;
    std::string error;
    // Min x 1 exceeds max x 0, and the message must mention the box.
    EXPECT_FALSE(MenuMapShape::Read(DataFile::Parse("map", R"({"min": [1, 1], "max": [0, 2], "land": []})"),
                                    shape, &error));
    EXPECT_NE(error.find("box"), std::string::npos) << error;
    // This ring has two points, too few to enclose land; only the refusal is checked, not its
    // message.
    EXPECT_FALSE(MenuMapShape::Read(
        DataFile::Parse("map", R"({"min": [0, 0], "max": [1, 1], "land": [[[0, 0], [1, 0]]], "sea": 1})"),
        shape, &error));
    EXPECT_TRUE(MenuMapShape::Load("no_such_map.json").Land.empty());
}

} // namespace
} // namespace fb
