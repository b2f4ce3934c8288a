/*
 * Tests nodes, the units they send and the pool those units come from, over simulated time. A send
 * takes units from the pool one after another and lowers the sender's count; on arrival a unit
 * reinforces its own side or wears down the other until the node changes hands. The fixture
 * therefore creates the pool before the nodes. Timings rest on a flight of about 2 / 1.2 = 1.7 s
 * between the two nodes, and tests set MaxUnit to 0 where growth would blur a count.
 */
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "engine/runtime/Engine.hpp"
#include "engine/storage/Stores.hpp"
#include "game/battle/Node.hpp"
#include "game/battle/PoolUnits.hpp"
#include "game/battle/Unit.hpp"
#include "game/economy/ProductionUpgrade.hpp"
#include "game/scenes/GameplayScene.hpp"
#include "support/RecordingHaptics.hpp"
#include "support/TempDir.hpp"

namespace fb {
namespace {

// Two nodes 2 world units apart and a pool of 60 units. The first frame runs before any test body,
// so the nodes have started by then.
class NodeTest : public ::testing::Test {
protected:
    void SetUp() override {
        ConnectBattleHooks();
        world.CreateObject("Pool")->AddComponent<PoolUnits>(UnitTemplate{2, 0.2f, 9}, 60);
        a = Node::Create(world, {}, "A", {0, 0, 0});
        b = Node::Create(world, {}, "B", {2, 0, 0});
        engine.RunFrames(1);
        haptics = test::RecordingHaptics::Install();
    }
    // Counts the units of every fraction that are still switched on, by walking the whole pool.
    int ActiveUnits() const {
        int n = 0;
        for (int i = 0; i < PoolUnits::Instance()->Size(); ++i) {
            n += PoolUnits::Instance()->UnitAt(i)->IsActive() ? 1 : 0;
        }
        return n;
    }
    test::TempDir dir;
    Engine engine{{.DataDir = dir.Path(), .Seed = 1}};
    World& world = engine.GetWorld();
    Node* a = nullptr;
    Node* b = nullptr;
    std::shared_ptr<test::RecordingHaptics> haptics;
};

TEST_F(NodeTest, CountSetterScalesTheBallAndSwitchesMarkersAtFifty) {
    struct Case {
        int Set, Stored;
        float Scale;
        bool Pause;
    };
    // Negative counts are stored as 0. The ball goes from 0.015 when empty to 0.03 when full and
    // grows no further; with the maximum of 10 set below, 25 already gives the full size. The
    // markers switch at a count of 50, whatever the node's maximum.
    const Case cases[] = {{-3, 0, 0.015f, false}, {0, 0, 0.015f, false}, {25, 25, 0.03f, false},
                          {49, 49, 0.03f, false}, {50, 50, 0.03f, true}, {80, 80, 0.03f, true}};
    a->SetMaxUnit(10);
    std::vector<int> raised;
    a->OnUnitCountChange.Subscribe([&](int v) { raised.push_back(v); });
    for (const Case& c : cases) {
        a->SetUnitCount(c.Set);
        EXPECT_EQ(a->UnitCount(), c.Stored);
        EXPECT_FLOAT_EQ(a->MainBall()->LocalScale().x, c.Scale) << c.Set;
        EXPECT_EQ(a->PauseStatus()->ActiveSelf(), c.Pause) << c.Set;
        EXPECT_EQ(a->AddStatus()->ActiveSelf(), !c.Pause) << c.Set;
        EXPECT_EQ(raised.back(), c.Stored);
    }
}

TEST_F(NodeTest, SendsAllButOneUnitAboutSeventyMillisecondsApart) {
    a->SetFraction(0);
    a->SetUnitCount(5);
    a->SetMaxUnit(5);
    std::vector<double> times;
    // Subscribed after the setters, so only the send's own changes are timed: 5 down to 1 makes
    // four.
    a->OnUnitCountChange.Subscribe([&](int) { times.push_back(engine.Time().GameTime); });
    a->SendUnitsTo(*b);
    engine.RunSeconds(1.0);
    ASSERT_EQ(times.size(), 4u);
    EXPECT_EQ(a->UnitCount(), 1);
    for (std::size_t i = 1; i < times.size(); ++i) {
        EXPECT_GE(times[i] - times[i - 1], 0.07 - 1e-9);
        // The wait is noticed only on a frame, so a gap can run over by up to one frame. The 1e-9
        // absorbs rounding in the summed times.
        EXPECT_LE(times[i] - times[i - 1], 0.07 + Engine::HeadlessDelta + 1e-9);
    }
    // One unit always stays behind, so a node holding a single unit sends nothing.
    a->SetUnitCount(1);
    a->SendUnitsTo(*b);
    engine.RunFrames(10);
    EXPECT_EQ(a->UnitCount(), 1);
}

TEST_F(NodeTest, UnitsCaptureAtZeroThenTheNodeGrowsAtTheOwnersRate) {
    a->SetFraction(0);
    a->SetUnitCount(6);
    b->SetFraction(-1);
    b->SetUnitCount(3);
    std::vector<int> changes;
    // Subscribed after b was made neutral, so the capture is the only change recorded.
    b->OnFractionChange.Subscribe([&](int f) { changes.push_back(f); });
    b->SetPlayerProduction(ProductionUpgrade::ValueFor(4));
    // Five of the six units leave. Three wear b down from 3 to 0, which leaves at most two to
    // reinforce it.
    a->SendUnitsTo(*b);
    // Flight of 2 world units at (2 + 1) * 0.4 per second.
    engine.RunSeconds(2.5);
    ASSERT_EQ(changes, std::vector<int>{0});
    EXPECT_EQ(b->MaxUnit(), 50);
    int afterCapture = b->UnitCount();
    EXPECT_LE(afterCapture, 2) << "captured with 0, then the last units reinforce it";
    EXPECT_GE(haptics->Count(HapticPattern::Success), 1);
    // Growth starts 2 s after the capture at 1.2 units per second.
    engine.RunSeconds(1.0);
    int before = b->UnitCount();
    engine.RunSeconds(5.0);
    // 5 s at 1.2 per second is 6. The tolerance of 1 covers whole-number counts and the moment
    // growth sets in.
    EXPECT_NEAR(b->UnitCount() - before, 6, 1);
}

TEST_F(NodeTest, ReinforcementsPassTheCapButGrowthDoesNot) {
    a->SetFraction(1);
    b->SetFraction(1);
    b->SetMaxUnit(50);
    b->SetUnitCount(50);
    a->SetUnitCount(2);
    a->SendUnitsTo(*b);
    // Long enough for the one unit sent to arrive and for growth to show, if a node at or above
    // its cap still grew: 50 + 1 stays 51.
    engine.RunSeconds(8);
    EXPECT_EQ(b->UnitCount(), 51);
}

TEST_F(NodeTest, EnemyUnitsMeetingInFlightBothDieAndNoCountChanges) {
    a->SetFraction(0);
    b->SetFraction(1);
    // A maximum of 0 keeps both nodes from growing, so any change in the counts would come from a
    // unit that got through.
    a->SetMaxUnit(0);
    b->SetMaxUnit(0);
    a->SetUnitCount(2);
    b->SetUnitCount(2);
    a->SendUnitsTo(*b);
    b->SendUnitsTo(*a);
    engine.RunSeconds(2.0);
    EXPECT_EQ(a->UnitCount(), 1);
    EXPECT_EQ(b->UnitCount(), 1);
    // Units that died stay switched on for a while before they return to the pool, hence the
    // further wait before counting them.
    engine.RunSeconds(2.5);
    EXPECT_EQ(ActiveUnits(), 0);
    EXPECT_FALSE(PoolUnits::IsAnyActiveUnit(0));
}

TEST_F(NodeTest, TargetDestroyedMidFlightLeavesItsUnitsWithoutATarget) {
    a->SetFraction(0);
    a->SetUnitCount(4);
    a->SetMaxUnit(0);
    Handle<INode> target = HandleTo<INode>(*b);
    a->SendUnitsTo(*b);
    // Well short of the 1.7 s flight, so the units sent are still on their way to b.
    engine.RunSeconds(0.5);
    std::vector<Unit*> flying;
    for (int i = 0; i < PoolUnits::Instance()->Size(); ++i) {
        Unit* unit = PoolUnits::Instance()->UnitAt(i);
        if (unit->IsActive() && unit->Target() == target.Get()) {
            flying.push_back(unit);
        }
    }
    ASSERT_FALSE(flying.empty());
    ASSERT_TRUE(target);

    world.Destroy(b);
    engine.RunFrames(1);
    // The handle notices that its node is gone, which a raw pointer could not; the units' Target()
    // must turn null in the same way.
    EXPECT_FALSE(target);
    for (Unit* unit : flying) {
        EXPECT_EQ(unit->Target(), nullptr);
    }
    // The units left in flight and the rest of the send carry on without touching the freed node.
    engine.RunSeconds(3.0);
    // The send ran to its end without its target, leaving one unit behind as usual.
    EXPECT_EQ(a->UnitCount(), 1);
}

TEST_F(NodeTest, PoolGrowsWhenTheCycleIsBusyAndReusedUnitsSurviveTheOldSchedule) {
    PoolUnits* pool = PoolUnits::Instance();
    ASSERT_EQ(pool->Size(), 60);
    std::vector<IUnit*> handed;
    // The first 60 calls use up the pool; the 61st finds every unit busy and adds one.
    for (int i = 0; i < 61; ++i) {
        IUnit* u = PoolUnits::GetUnit();
        u->SetFraction(0);
        u->Activate();
        handed.push_back(u);
    }
    EXPECT_EQ(pool->Size(), 61);
    // The argument is the fraction to leave out: 61 active units of fraction 0 give false, and a
    // single one of fraction 2 gives true.
    EXPECT_FALSE(PoolUnits::IsAnyActiveUnit(0));
    handed[3]->SetFraction(2);
    EXPECT_TRUE(PoolUnits::IsAnyActiveUnit(0));

    // Stop one (its 2 s switch-off is scheduled), hand it out again 1 s later: it must still fly at 2.5 s.
    IUnit* unit = handed[5];
    unit->Disable();
    engine.RunSeconds(1.0);
    unit->Object().SetActive(false);
    unit->Activate();
    engine.RunSeconds(1.5);
    EXPECT_TRUE(unit->IsActive());
}

TEST_F(NodeTest, UnitsAddedWhileTheCycleWasBusyAreHandedOutAgain) {
    PoolUnits* pool = PoolUnits::Instance();
    std::vector<IUnit*> handed;
    for (int i = 0; i < 61; ++i) {
        handed.push_back(PoolUnits::GetUnit());
        handed.back()->Activate();
    }
    ASSERT_EQ(pool->Size(), 61);
    // Every unit comes back; a second wave as big as the first needs no new unit, and then the cycle
    // goes round all 61 before it grows again.
    for (int round = 0; round < 3; ++round) {
        // Switching the object off directly frees the unit at once, without the delayed switch-off
        // that Disable schedules.
        for (IUnit* u : handed) {
            u->Object().SetActive(false);
        }
        handed.clear();
        for (int i = 0; i < 61; ++i) {
            handed.push_back(PoolUnits::GetUnit());
            handed.back()->Activate();
        }
        EXPECT_EQ(pool->Size(), 61) << "round " << round;
    }
    // A set drops duplicates, so 61 entries prove that no unit was handed out twice in the last
    // round.
    EXPECT_EQ(std::set<IUnit*>(handed.begin(), handed.end()).size(), 61u);
    // All 61 are active again at this point, so this request has to add a unit.
    PoolUnits::GetUnit()->Activate();
    EXPECT_EQ(pool->Size(), 62);
}

TEST_F(NodeTest, AFullPoolStillHandsOutAFreeUnit) {
    PoolUnits* pool = PoolUnits::Instance();
    std::vector<IUnit*> handed;
    // Runs until the pool has reached its limit and every unit in it has been handed out; the size
    // alone could hit the limit with units still free.
    while (pool->Size() < PoolUnits::MostUnits || handed.size() < std::size_t(pool->Size())) {
        IUnit* u = PoolUnits::GetUnit();
        ASSERT_NE(u, nullptr);
        u->Activate();
        handed.push_back(u);
    }
    EXPECT_EQ(PoolUnits::GetUnit(), nullptr) << "every unit busy";
    // One unit far behind the cycle comes back: it is the one handed out, and the pool does not grow.
    IUnit* back = handed[7];
    back->Object().SetActive(false);
    // The search has to go round the whole cycle to find the one free unit, and returns null only
    // when there is none.
    EXPECT_EQ(PoolUnits::GetUnit(), back);
    EXPECT_EQ(pool->Size(), PoolUnits::MostUnits);
}

} // namespace
} // namespace fb
