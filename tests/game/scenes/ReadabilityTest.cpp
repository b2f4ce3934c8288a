// Every shipped stage, built as the battle builds it, on a 1080x1920 and a 540x960 phone: in the view the
// battle opens at, every count is at least ReadabilityMinimums::CountTextDp high, every node has a tap
// area holding a disc of ReadabilityMinimums::TapAreaDp, and no node's ball, hat or count badge meets
// another node's, with every ball at its largest and wearing a hat. Measured on the scene's own objects,
// nothing drawn.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iostream>

#include "engine/core/SceneObject.hpp"
#include "engine/core/Screen.hpp"
#include "engine/core/World.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/SpriteRenderer.hpp"
#include "engine/runtime/Engine.hpp"
#include "game/battle/GameManager.hpp"
#include "game/battle/Node.hpp"
#include "game/battle/TapAreas.hpp"
#include "game/scenes/BallCharacter.hpp"
#include "game/scenes/BattleZoom.hpp"
#include "game/scenes/GameScenes.hpp"
#include "game/scenes/GameplayScene.hpp"
#include "game/scenes/SceneLook.hpp"
#include "game/scenes/StageFramer.hpp"
#include "support/TempDir.hpp"

namespace fb {
namespace {

struct Box {
    float x0, y0, x1, y1;
};
struct Drawn {
    Vec2 Centre;
    float Radius;
    Box Hat, Badge;
};

Box ScreenBox(const Camera& camera, const SceneObject& object, Vec2 from, Vec2 to) {
    Box b{INFINITY, INFINITY, -INFINITY, -INFINITY};
    for (Vec2 corner : {from, to, Vec2{from.x, to.y}, Vec2{to.x, from.y}}) {
        Vec3 p = camera.WorldToScreen(object.TransformPoint({corner, 0}));
        b = {std::min(b.x0, p.x), std::min(b.y0, p.y), std::max(b.x1, p.x), std::max(b.y1, p.y)};
    }
    return b;
}

bool Meet(const Box& a, const Box& b) {
    return a.x0 < b.x1 && b.x0 < a.x1 && a.y0 < b.y1 && b.y0 < a.y1;
}
bool Meet(Vec2 c, float r, const Box& b) {
    float dx = std::max({b.x0 - c.x, 0.0f, c.x - b.x1}), dy = std::max({b.y0 - c.y, 0.0f, c.y - b.y1});
    return dx * dx + dy * dy < r * r;
}

TEST(Readability, EveryStageMeetsTheMinimumsOnBothPhoneSizes) {
    const SceneLook look = SceneLook::Load();
    const Vec2 sizes[] = {{1080, 1920}, {540, 960}};
    test::TempDir dir;
    Engine engine{{.DataDir = dir.Path(), .Seed = 5, .LogToFile = false}};
    BattleData data = LoadBattleData();
    World& world = engine.GetWorld();
    RegisterGameScenes(world);
    float worstText[2] = {INFINITY, INFINITY}, worstTap[2] = {INFINITY, INFINITY};
    int closer[2] = {0, 0};
    // As the headless game sets a phone of this size: the design phone's 440 dpi at 1080 wide.
    auto phone = [&](Vec2 size) {
        ScreenState& screen = engine.Screen();
        screen.Width = int(size.x);
        screen.Height = int(size.y);
        screen.Dpi = 440 * size.x / 1080;
        screen.SafeArea = {0, 0, size.x, size.y};
    };
    for (int level = 0; level < data.Levels.Count(); ++level) {
        const std::string stage = data.Levels.At(level).Name;
        phone(sizes[0]);
        GameManager* gm = nullptr;
        world.RegisterScene("Battle", [&](World& w) {
            gm = BuildGameplayScene(w, data.Tuning, data.RequestFor(level), look);
        });
        world.LoadSceneNow("Battle");
        engine.RunFrames(1);
        ASSERT_NE(gm, nullptr);
        for (Node* node : gm->Nodes()) {
            node->SetUnitCount(50); // the largest ball
        }
        // The same battle on each phone: the framer frames it again as it does when the screen changes.
        for (int k = 0; k < 2; ++k) {
            const Vec2 size = sizes[k];
            SCOPED_TRACE(std::to_string(int(size.x)) + "x" + std::to_string(int(size.y)) + ", " + stage);
            phone(size);
            const float density = Screen::Density();
            Camera::Main()->Object().GetComponent<StageFramer>()->Frame();
            Camera* camera = Camera::Main();
            auto* zoom = camera->Object().GetComponent<BattleZoom>();
            ASSERT_NE(zoom, nullptr);
            // Where the opening zoom ends.
            camera->SetOrthographicSize(zoom->StartPose().Size);
            camera->Object().SetPosition(zoom->StartPose().Position);
            closer[k] += zoom->StartsCloser();
            const float pixels = camera->PixelsPerUnit();
            const TapAreas* areas = TapAreas::Current();
            ASSERT_NE(areas, nullptr);
            std::vector<Drawn> drawn;
            for (Node* node : gm->Nodes()) {
                SceneObject& o = node->Object();
                SceneObject* label = o.FindChild("Count");
                SceneObject* badge = o.FindChild("CountBadge");
                SceneObject* character = node->MainBall()->FindChild("Character");
                SceneObject* hat = character ? character->FindChild("Rig")->FindChild("Hat") : nullptr;
                ASSERT_TRUE(label && badge && hat) << node->Object().Name();
                const float textWorld =
                    (label->TransformPoint({0, 1, 0}) - label->TransformPoint({0, 0, 0})).Length() *
                    look.LabelFontSize;
                const float textDp = textWorld * pixels / density;
                const float tapDp = areas->TapDiameter(*node) * pixels / density;
                worstText[k] = std::min(worstText[k], textDp);
                worstTap[k] = std::min(worstTap[k], tapDp);
                EXPECT_GE(textDp, ReadabilityMinimums::CountTextDp - 0.01f) << o.Name();
                EXPECT_GE(tapDp, ReadabilityMinimums::TapAreaDp - 0.01f) << o.Name();
                Vec3 centre = camera->WorldToScreen({node->WorldPosition(), 0});
                // The badge sprite's quad; the hats' drawn part (the shipped hats' opaque pixels, 11 to 244
                // of 256 across and 10 to 183 of 384 down, on a canvas centred on the hat object).
                Vec3 corners[4];
                badge->GetComponent<SpriteRenderer>()->WorldCorners(corners);
                Box badgeBox{INFINITY, INFINITY, -INFINITY, -INFINITY};
                for (Vec3 c : corners) {
                    Vec3 p = camera->WorldToScreen(c);
                    badgeBox = {std::min(badgeBox.x0, p.x), std::min(badgeBox.y0, p.y),
                                std::max(badgeBox.x1, p.x), std::max(badgeBox.y1, p.y)};
                }
                drawn.push_back({{centre.x, centre.y},
                                 BallRadius(*node, look.CharacterScale) * pixels,
                                 ScreenBox(*camera, *hat, {-1.17f, 0.09f}, {1.16f, 1.82f}),
                                 badgeBox});
            }
            const std::vector<Node*> nodes = gm->Nodes();
            for (std::size_t a = 0; a < drawn.size(); ++a) {
                for (std::size_t b = a + 1; b < drawn.size(); ++b) {
                    const Drawn &A = drawn[a], &B = drawn[b];
                    const bool balls = (A.Centre - B.Centre).Length() < A.Radius + B.Radius;
                    const bool meet = balls || Meet(A.Hat, B.Hat) || Meet(A.Hat, B.Badge) ||
                                      Meet(A.Badge, B.Hat) || Meet(A.Badge, B.Badge) ||
                                      Meet(A.Centre, A.Radius, B.Hat) || Meet(A.Centre, A.Radius, B.Badge) ||
                                      Meet(B.Centre, B.Radius, A.Hat) || Meet(B.Centre, B.Radius, A.Badge);
                    EXPECT_FALSE(meet) << nodes[a]->Object().Name() << " and " << nodes[b]->Object().Name();
                }
            }
        }
    }
    // The figures for the record: the smallest count and tap area over every stage at each size.
    for (int k = 0; k < 2; ++k) {
        std::cout << int(sizes[k].x) << "x" << int(sizes[k].y) << ": smallest count " << worstText[k]
                  << " dp, smallest tap area " << worstTap[k] << " dp, " << closer[k] << " of "
                  << data.Levels.Count() << " stages open closer in than the whole map\n";
    }
}

} // namespace
} // namespace fb
