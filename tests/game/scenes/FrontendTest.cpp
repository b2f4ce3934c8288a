#include <gtest/gtest.h>

#include "engine/animation/Animator.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/World.hpp"
#include "engine/storage/Stores.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Text.hpp"
#include "engine/ui/UiPointer.hpp"
#include "game/battle/Level.hpp"
#include "game/cosmetics/SkinBuyElement.hpp"
#include "game/cosmetics/SkinSaver.hpp"
#include "game/cosmetics/SkinsListLoader.hpp"
#include "game/economy/Money.hpp"
#include "game/scenes/GameScenes.hpp"
#include "support/TempDir.hpp"

namespace fb {
namespace {

class MenuTest : public ::testing::Test {
protected:
    void Open() {
        RegisterGameScenes(engine.GetWorld());
        engine.GetWorld().LoadSceneNow("Menu");
        engine.RunFrames(1);
    }
    static std::string TextUnder(const std::string& name) {
        SceneObject* o = World::Current().FindObject(name);
        return o ? o->GetComponentInChildren<Text>()->GetText() : "";
    }
    test::TempDir dir;
    Engine engine{{.DataDir = dir.Path(), .Seed = 3}};
};

TEST_F(MenuTest, ShowsTheNextLevelAndFollowsTheBalance) {
    Settings::SetInt(Level::Key, 2);
    Open();
    EXPECT_EQ(TextUnder("LevelLabel"), "LEVEL 3");
    EXPECT_EQ(TextUnder("CoinAmount"), "100");
    Money::SetMoneyCount(340);
    EXPECT_EQ(TextUnder("CoinAmount"), "340");
}

TEST_F(MenuTest, PlayFadesOutAndLoadsTheBattleHalfASecondLater) {
    Open();
    World& w = engine.GetWorld();
    EXPECT_EQ(w.FindObject("Fader"), nullptr);
    w.FindObject("PlayButton")->GetComponent<Button>()->Click();
    engine.RunFrames(1);
    SceneObject* fader = w.FindObject("Fader");
    ASSERT_NE(fader, nullptr);
    EXPECT_EQ(fader->GetComponent<Animator>()->CurrentState(), "Fade");
    engine.RunSeconds(0.4);
    EXPECT_EQ(w.ActiveScene(), "Menu");
    engine.RunSeconds(0.2);
    EXPECT_EQ(w.ActiveScene(), "Gameplay");
}

// A shop cell offers the use button for an owned hat and only says WORN for the worn one: a tap where
// the use button sits reaches the button on the first and not on the second.
TEST_F(MenuTest, TheWornShopCellOffersNoUseButton) {
    Open();
    World& w = engine.GetWorld();
    w.FindObject("ConsentAcceptButton")->GetComponent<Button>()->Click();
    Money::SetMoneyCount(5000);
    w.FindObject("ShopButton")->GetComponent<Button>()->Click();
    engine.RunSeconds(1);
    auto* list = w.FindObject("HatList")->GetComponent<SkinsListLoader>();
    ASSERT_GE(list->Items().size(), 2u);
    SkinBuyElement* bare = list->Items()[0].Get();
    SkinBuyElement* crown = list->Items()[1].Get();
    crown->UnlockButton()->Click();
    engine.RunFrames(1);
    ASSERT_EQ(SkinSaver::SavedHatId(), 1);
    // Laid out as the next drawn frame will be (a headless run lays out only when it draws).
    w.FindObject("PopUpCanvas")->GetComponent<Canvas>()->UpdateLayout();
    auto tapReaches = [](SkinBuyElement* cell) {
        SceneObject* use = cell->Object().FindChild("UseButton");
        Graphic* hit = UiPointer::Raycast(use->GetComponent<RectTransform>()->ScreenRect().Center());
        for (SceneObject* o = hit ? &hit->Object() : nullptr; o; o = o->Parent()) {
            if (o == use) {
                return true;
            }
        }
        return false;
    };
    EXPECT_TRUE(bare->IsPurchased() && !bare->IsInUseByPlayer());
    EXPECT_TRUE(tapReaches(bare));
    EXPECT_TRUE(crown->IsInUseByPlayer());
    EXPECT_FALSE(tapReaches(crown));
    EXPECT_EQ(TextUnder("WornMarker"), "\u2713 WORN");
}

TEST_F(MenuTest, FirstMenuMovesTheOlderReleasesOwnershipOnce) {
    Settings::SetInt("HatsCount", 2);
    Settings::SetInt("UnlockedBodes_0", 0);
    Settings::SetInt("UnlockedBodes_1", 5);
    SkinSaver::Unload();
    Open();
    EXPECT_TRUE(Settings::HasKey("CONVERT_SKIN"));
    EXPECT_EQ(SaveStore::LoadIntList(SkinSaver::BodiesKey, {}), (std::vector<int>{0, 5}));
    EXPECT_EQ(SaveStore::LoadIntList(SkinSaver::HatsKey, {}), (std::vector<int>{0, 1}));
    // A later visit to the menu converts nothing again.
    engine.GetWorld().LoadSceneNow("Menu");
    engine.RunFrames(2);
    EXPECT_EQ(SaveStore::LoadIntList(SkinSaver::BodiesKey, {}), (std::vector<int>{0, 5}));
}

} // namespace
} // namespace fb
