// The grid behind the region look-up finds, for any point of a shipped map, the same region as testing
// every outline of the map would, islands and coasts included.

#include <gtest/gtest.h>

#include "engine/core/Random.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/core/World.hpp"
#include "engine/runtime/Engine.hpp"
#include "game/battle/GameManager.hpp"
#include "game/battle/Node.hpp"
#include "game/battle/RegionShape.hpp"
#include "game/battle/TapAreas.hpp"
#include "game/scenes/GameplayScene.hpp"
#include "support/TempDir.hpp"

namespace fb {
namespace {

bool InRing(Vec2 p, const std::vector<Vec2>& ring) {
    bool inside = false;
    for (std::size_t i = 0, j = ring.size() - 1; i < ring.size(); j = i++) {
        if ((ring[i].y > p.y) != (ring[j].y > p.y) &&
            p.x < (ring[j].x - ring[i].x) * (p.y - ring[i].y) / (ring[j].y - ring[i].y) + ring[i].x) {
            inside = !inside;
        }
    }
    return inside;
}

TEST(TapAreas, TheGridFindsWhatTestingEveryOutlineFinds) {
    test::TempDir dir;
    Engine engine{{.DataDir = dir.Path(), .Seed = 3, .LogToFile = false}};
    BattleData data = LoadBattleData();
    ASSERT_GT(data.Levels.Count(), 0);
    // The last stages are the largest maps; the first is a small one.
    for (int level : {0, data.Levels.Count() - 1, data.Levels.Count() - 7}) {
        SCOPED_TRACE(data.Levels.At(level).Name);
        GameManager* gm = nullptr;
        engine.GetWorld().RegisterScene(
            "Battle", [&](World& w) { gm = BuildBattle(w, data.Tuning, data.RequestFor(level)); });
        engine.GetWorld().LoadSceneNow("Battle");
        engine.RunFrames(1);
        ASSERT_NE(gm, nullptr);
        const TapAreas* areas = TapAreas::Current();
        ASSERT_NE(areas, nullptr);
        ASSERT_EQ(areas->RegionCount(), int(gm->Nodes().size()));
        // Every region's outline in world space, the brute-force way.
        struct Region {
            Node* Owner;
            std::vector<std::vector<Vec2>> Rings;
        };
        std::vector<Region> regions;
        Vec2 lo{1e9f, 1e9f}, hi{-1e9f, -1e9f};
        for (Node* node : gm->Nodes()) {
            RegionShape* shape = node->Shape();
            ASSERT_NE(shape, nullptr);
            Region& r = regions.emplace_back(Region{node, {}});
            for (const auto& ring : shape->Outline) {
                auto& world = r.Rings.emplace_back();
                for (Vec2 p : ring) {
                    Vec2 w = shape->Object().Parent()->TransformPoint({p, 0}).XY();
                    world.push_back(w);
                    lo = {std::min(lo.x, w.x), std::min(lo.y, w.y)};
                    hi = {std::max(hi.x, w.x), std::max(hi.y, w.y)};
                }
            }
        }
        int onLand = 0;
        for (int i = 0; i < 20000; ++i) {
            // A little past the map's bounds too, where only the sea is.
            Vec2 p{Lerp(lo.x - 0.5f, hi.x + 0.5f, Random::Value()),
                   Lerp(lo.y - 0.5f, hi.y + 0.5f, Random::Value())};
            Node* expected = nullptr;
            for (const Region& r : regions) {
                for (const auto& ring : r.Rings) {
                    if (!expected && InRing(p, ring)) {
                        expected = r.Owner;
                    }
                }
            }
            onLand += expected != nullptr;
            ASSERT_EQ(areas->RegionAt(p), expected) << "at " << p.x << ", " << p.y;
        }
        EXPECT_GT(onLand, 2000);
    }
}

} // namespace
} // namespace fb
