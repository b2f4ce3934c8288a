/*
 * Checks the orthographic camera's mapping between world and screen for a portrait view of 1080 by
 * 1920. One test sends points to the screen and back under several positions and tilts; the other
 * pins the absolute scale and direction, which a round trip alone would not reveal.
 */
#include <gtest/gtest.h>

#include "engine/render/Camera.hpp"
#include "engine/runtime/Engine.hpp"

namespace fb {
namespace {

struct CameraCase {
    const char* Name;
    Vec3 Position;
    Vec3 Euler;
    float Size;
};

TEST(Projection, WorldToScreenAndBackLandsOnTheSamePoint) {
    const CameraCase cases[] = {
        {"straight", {0, 0, -10}, {0, 0, 0}, 5},
        {"offset", {3, -2, -10}, {0, 0, 0}, 8},
        {"tilted", {0, -4, -10}, {-25, 0, 0}, 6},
        {"tilted and turned", {1, 1, -10}, {-30, 10, 15}, 7},
    };
    // All lie at z 0, the plane handed to ScreenToWorld below. A screen position stands for a
    // whole line through the world, so a point off that plane would not come back.
    const Vec3 points[] = {{0, 0, 0}, {2.5f, -1, 0}, {-4, 3.5f, 0}};
    for (const auto& c : cases) {
        Engine engine;
        SceneObject* o = engine.GetWorld().CreateObject("Camera");
        o->SetPosition(c.Position);
        o->SetEulerAngles(c.Euler);
        auto* camera = o->AddComponent<Camera>();
        camera->SetOrthographicSize(c.Size);
        for (Vec3 p : points) {
            Vec3 s = camera->WorldToScreen(p, 1080, 1920);
            Vec3 back = camera->ScreenToWorld(s.XY(), 1080, 1920, 0);
            EXPECT_NEAR(back.x, p.x, 1e-3f) << c.Name;
            EXPECT_NEAR(back.y, p.y, 1e-3f) << c.Name;
        }
    }
}

TEST(Projection, StraightCameraMapsItsCentreAndHalfHeight) {
    Engine engine;
    SceneObject* o = engine.GetWorld().CreateObject("Camera");
    o->SetPosition({1, 2, -10});
    auto* camera = o->AddComponent<Camera>();
    camera->SetOrthographicSize(5);
    Vec3 centre = camera->WorldToScreen({1, 2, 0}, 1080, 1920);
    EXPECT_NEAR(centre.x, 540, 1e-3f);
    EXPECT_NEAR(centre.y, 960, 1e-3f);
    // The orthographic size is half the visible height, and screen y grows upwards.
    Vec3 top = camera->WorldToScreen({1, 7, 0}, 1080, 1920);
    // Ten units fill 1920 pixels, 192 to a unit, so 5 units above the centre is 960 + 960.
    EXPECT_NEAR(top.y, 1920, 1e-3f);
    // Half the visible width is 5 * 1080 / 1920 = 2.8125 units, or 540 pixels, which added to the
    // centre's 540 reaches the right edge.
    Vec3 right = camera->WorldToScreen({1 + 5 * 1080.0f / 1920.0f, 2, 0}, 1080, 1920);
    EXPECT_NEAR(right.x, 1080, 1e-2f);
}

} // namespace
} // namespace fb
