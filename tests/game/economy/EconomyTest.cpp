/*
 * Checks how a stored purchase count and the level turn into an upgrade's price, effect and label,
 * when that count is read and written, and how the production and skin upgrades answer other code.
 * Each test has its own engine and temp folder. Settings have to be written before an upgrade
 * first reads its count, since the count is cached from then on and a later write from outside
 * goes unnoticed. Expected numbers are literals, so changing a price or effect formula means
 * changing them here too.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/SceneObject.hpp"
#include "engine/runtime/Engine.hpp"
#include "engine/storage/Stores.hpp"
#include "game/economy/IncomeUpgrade.hpp"
#include "game/economy/ProductionUpgrade.hpp"
#include "game/economy/SkinUpgrade.hpp"
#include "game/economy/StartUnitUpgrade.hpp"
#include "game/progress/Level.hpp"
#include "support/TempDir.hpp"

namespace fb {
namespace {

class EconomyTest : public ::testing::Test {
protected:
    // Declared before the engine, so it is destroyed after it and the data folder outlives the
    // engine that uses it.
    test::TempDir dir;
    Engine engine{{.DataDir = dir.Path(), .Seed = 1}};
    World& world = engine.GetWorld();
};

// Price, effect and text of every upgrade at a purchase count and a level.
TEST_F(EconomyTest, UpgradesFollowTheirFormulasFromTheirOwnStoredKeys) {
    struct Case {
        const char* Key;
        int Count, Level;
        int Cost;
        float Value;
        const char* Text;
    };
    // Prices rise in even steps: 100 + 240n for start units and 100 + 90n for the rest, so a count
    // of 3 gives 370. Income also depends on the level: 300 + 100 x 5 + 30 x 2 = 860, and its text
    // shows 100 more than the value.
    const Case cases[] = {
        {"StartUnit_Upgrade", 0, 0, 100, 10, "10 Units"},
        {"StartUnit_Upgrade", 1, 3, 340, 11, "11 Units"},
        {"StartUnit_Upgrade", 2, 0, 580, 12, "12 Units"},
        {"Production_Upgrade", 0, 0, 100, 1, "1 Unit/sec"},
        {"Production_Upgrade", 1, 0, 190, 1.05f, "1.05 Unit/sec"},
        {"Production_Upgrade", 2, 0, 280, 1.1f, "1.1 Unit/sec"},
        {"Production_Upgrade", 4, 0, 460, 1.2f, "1.2 Unit/sec"},
        {"Income_Upgrade", 0, 0, 100, 300, "400 Coins/lvl"},
        {"Income_Upgrade", 2, 5, 280, 860, "960 Coins/lvl"},
        {"SkinUnlock_Upgrade", 3, 2, 370, 1, "1 New Skin"},
    };
    for (const Case& c : cases) {
        Settings::DeleteAll();
        Settings::SetInt(c.Key, c.Count);
        Settings::SetInt(Level::Key, c.Level);
        SceneObject* object = world.CreateObject("Upgrades");
        std::vector<AbstractUpgrade*> all = {
            object->AddComponent<StartUnitUpgrade>(), object->AddComponent<ProductionUpgrade>(),
            object->AddComponent<IncomeUpgrade>(), object->AddComponent<SkinUpgrade>()};
        // Exactly one upgrade has to own the case's key. Without this count, a renamed key would
        // skip the checks further down and the case would still pass.
        int matched = 0;
        for (AbstractUpgrade* u : all) {
            if (u->StoredKey() != c.Key) {
                EXPECT_EQ(u->Count(), 0) << u->StoredKey() << " must not read " << c.Key;
                continue;
            }
            ++matched;
            EXPECT_EQ(u->Count(), c.Count) << c.Key;
            EXPECT_EQ(u->Cost(), c.Cost) << c.Key << " n=" << c.Count;
            EXPECT_FLOAT_EQ(u->Value(), c.Value) << c.Key << " n=" << c.Count;
            EXPECT_EQ(u->UpgradeText(), c.Text) << c.Key << " n=" << c.Count;
        }
        EXPECT_EQ(matched, 1) << c.Key;
        world.Destroy(object);
        engine.RunFrames(1);
    }
}

TEST_F(EconomyTest, CountIsLoadedOnceAndEverySetIsStoredAtOnce) {
    auto* upgrade = world.CreateObject("U")->AddComponent<StartUnitUpgrade>();
    EXPECT_EQ(upgrade->Count(), 0);
    // A write from elsewhere is not seen once the count is cached.
    Settings::SetInt("StartUnit_Upgrade", 7);
    EXPECT_EQ(upgrade->Count(), 0);
    // SetCount replaces the 7 in the store as well as the cached count, with no frame run in
    // between.
    upgrade->SetCount(2);
    EXPECT_EQ(Settings::GetInt("StartUnit_Upgrade", 0), 2);
    EXPECT_EQ(upgrade->Count(), 2);
    EXPECT_EQ(upgrade->Cost(), 580);
}

TEST_F(EconomyTest, ProductionValueComesFromAFreshInstanceWhenTheSceneHasNone) {
    Settings::SetInt("Production_Upgrade", 4);
    // The static read works without any upgrade in the scene: it makes one, which loads the stored
    // 4 and gives 1 + 4 x 0.05 = 1.2.
    EXPECT_FLOAT_EQ(ProductionUpgrade::GetValue(), 1.2f);
    SceneObject* made = world.FindObject("ProductionUpgradeInstance");
    ASSERT_NE(made, nullptr);
    EXPECT_NE(made->GetComponent<ProductionUpgrade>(), nullptr);
    // A second read reuses it.
    ProductionUpgrade::GetValue();
    EXPECT_EQ(world.FindObjectsOfType<ProductionUpgrade>().size(), 1u);
}

TEST_F(EconomyTest, SkinUpgradeRaisesItsBuyEventAndFollowsTheSkinsLeft) {
    auto* upgrade = world.CreateObject("Skin")->AddComponent<SkinUpgrade>();
    int bought = 0;
    upgrade->OnUpgradeBuy.Subscribe([&] { ++bought; });
    upgrade->OnUpgrade();
    EXPECT_EQ(bought, 1);
    bool left = true;
    // SkinsLeft returns a reference to a replaceable callable. Condition asks it again on each
    // call, so flipping the captured flag is enough to change the answer.
    SkinUpgrade::SkinsLeft() = [&] { return left; };
    EXPECT_TRUE(upgrade->Condition());
    left = false;
    EXPECT_FALSE(upgrade->Condition());

    // The check belongs to the running game: a new one starts without it (the upgrade is offered).
    test::TempDir otherDir;
    Engine other{{.DataDir = otherDir.Path(), .Seed = 1}};
    auto* fresh = other.GetWorld().CreateObject("Skin")->AddComponent<SkinUpgrade>();
    EXPECT_FALSE(SkinUpgrade::SkinsLeft());
    EXPECT_TRUE(fresh->Condition());
}

} // namespace
} // namespace fb
