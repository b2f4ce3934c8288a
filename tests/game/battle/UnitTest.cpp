/*
 * Runs the same three-unit contact twice, each time in a fresh engine and with only the creation
 * order changed, and checks after two frames that no unit still has a target.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/runtime/Engine.hpp"
#include "game/battle/Node.hpp"
#include "game/battle/Unit.hpp"
#include "support/TempDir.hpp"

namespace fb {
namespace {

// One unit overlapping two enemy units in the same step stops both of them, whichever of the three the
// physics met first.
TEST(UnitTest, AUnitTouchingTwoEnemiesStopsBothInEitherOrder) {
    for (bool attackerFirst : {true, false}) {
        SCOPED_TRACE(attackerFirst ? "attacker made first" : "attacker made last");
        test::TempDir dir;
        Engine engine{{.DataDir = dir.Path(), .Seed = 1}};
        World& world = engine.GetWorld();
        Node* left = Node::Create(world, {}, "Left", {-10, 0, 0});
        Node* right = Node::Create(world, {}, "Right", {10, 0, 0});
        // MoveTo has to give each unit a target here, because the checks at the end look for a
        // null one and a unit that never had a target would pass them.
        auto make = [&](int fraction, float x, INode& target) {
            Unit* unit = Unit::Create(world, UnitTemplate{2, 0.2f, 9}, nullptr, {});
            unit->SetFraction(fraction);
            unit->MoveTo(target);
            unit->SetHardPosition({x, 0, 0});
            return unit;
        };
        std::vector<Unit*> enemies;
        Unit* attacker = attackerFirst ? make(0, 0, *right) : nullptr;
        // With the attacker at x = 0, the enemies at 0.15 and -0.15 are each nearer to it than to
        // each other, 0.3 apart.
        enemies.push_back(make(1, 0.15f, *left));
        enemies.push_back(make(1, -0.15f, *left));
        if (!attackerFirst) {
            attacker = make(0, 0, *right);
        }
        engine.RunFrames(2);
        EXPECT_EQ(attacker->Target(), nullptr);
        for (Unit* enemy : enemies) {
            EXPECT_EQ(enemy->Target(), nullptr);
        }
    }
}

} // namespace
} // namespace fb
