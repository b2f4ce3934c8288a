/*
 * Tests what follows a stage: the end screen's way back to the menu or into a replay, with or
 * without an interstitial, and the bar showing each fraction's share of the nodes. The end-screen
 * tests set the static ad timer, call the controller and then run frames, because the scene change
 * shows only after a frame. The bar tests fill the static count table before the bar builds
 * itself, then read the segments back.
 */
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/animation/Animator.hpp"
#include "engine/core/Log.hpp"
#include "engine/runtime/Engine.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Image.hpp"
#include "game/ads/AdsPrefab.hpp"
#include "game/ads/TimeSinceLastAds.hpp"
#include "game/battle/EndStageController.hpp"
#include "game/battle/GameManager.hpp"
#include "game/battle/ProgressBar.hpp"
#include "platform/ads/MaxSdk.hpp"
#include "support/TempDir.hpp"

namespace fb {
namespace {

// Stands on an empty "Win" scene with the menu and gameplay scenes registered as empty targets, so
// the active scene's name alone tells where the controller went. The ad layer is absent until a
// test calls WithBroker, which lets one test cover the case without it.
class EndStageTest : public ::testing::Test {
protected:
    void SetUp() override {
        world.RegisterScene("Menu", [](World&) {});
        world.RegisterScene("Gameplay", [](World&) {});
        world.RegisterScene("Win", [](World&) {});
        world.LoadSceneNow("Win");
        SceneObject* screen = world.CreateObject("End screen");
        fader = screen->AddComponent<Animator>();
        controller = screen->AddComponent<EndStageController>();
        controller->SetFader(fader->GetHandle<Animator>());
        engine.RunFrames(1);
    }
    // The game's ad layer over the simulated SDKs, with its first ads loaded.
    void WithBroker() {
        EnsureAdsManager(world);
        engine.RunSeconds(2.5);
        sdk = MaxSdk::Instance();
    }
    // sdk stays null until WithBroker has run, hence the check before asking it.
    bool InterstitialShown() const { return sdk && sdk->ShowingAd() == MaxAdKind::Interstitial; }

    // Members are destroyed in reverse order, so the engine goes before the directory it was
    // given, and world must follow engine because it is bound to it.
    test::TempDir dir;
    Engine engine{{.DataDir = dir.Path(), .Seed = 3}};
    World& world = engine.GetWorld();
    Animator* fader = nullptr;
    EndStageController* controller = nullptr;
    MaxSdk* sdk = nullptr;
};

TEST_F(EndStageTest, MenuLoadsAtOnceUntilFortySecondsThenAfterTheInterstitial) {
    WithBroker();
    // Sec() returns a reference to shared state, so each test sets its own value instead of
    // relying on what an earlier one left.
    TimeSinceLastAds::Sec() = 30;
    controller->LoadMenu();
    EXPECT_TRUE(fader->IsTriggerSet("Fade"));
    EXPECT_FALSE(InterstitialShown());
    engine.RunFrames(1);
    EXPECT_EQ(world.ActiveScene(), "Menu");
    // With no ad due the timer is not reset; compare the tests at 40 and 1000 s, where it returns
    // to 0.
    EXPECT_EQ(TimeSinceLastAds::Sec(), 30);
}

TEST_F(EndStageTest, FortySecondsAfterTheLastAdTheMenuWaitsForTheInterstitial) {
    WithBroker();
    // Exactly 40 is the lowest value that counts as due.
    TimeSinceLastAds::Sec() = 40;
    LogCapture log;
    controller->LoadMenu();
    EXPECT_TRUE(log.Contains("end_level_interstitial"));
    EXPECT_TRUE(InterstitialShown());
    // Time alone must not load the menu: the scene stays "Win" until the ad is closed.
    engine.RunSeconds(3.1);
    EXPECT_EQ(world.ActiveScene(), "Win");

    world.FindObject("AdCloseButton")->GetComponent<Button>()->Click();
    engine.RunFrames(1);
    EXPECT_EQ(world.ActiveScene(), "Menu");
    EXPECT_EQ(TimeSinceLastAds::Sec(), 0);
}

TEST_F(EndStageTest, OfflineNoAdShowsTheMenuLoadsAtOnceAndThePauseStillRestarts) {
    // Has to come before WithBroker, so that the ad layer starts up offline and has no ad to show.
    engine.SetOffline(true);
    WithBroker();
    TimeSinceLastAds::Sec() = 1000;
    controller->LoadMenu();
    EXPECT_FALSE(InterstitialShown());
    engine.RunFrames(1);
    EXPECT_EQ(world.ActiveScene(), "Menu");
    // The timer restarts even though no ad appeared, because one was due and asked for.
    EXPECT_EQ(TimeSinceLastAds::Sec(), 0);
}

TEST_F(EndStageTest, WithoutBrokerTheMenuStillLoadsWithAWarning) {
    LogCapture log;
    TimeSinceLastAds::Sec() = 1000;
    controller->LoadMenu();
    engine.RunFrames(1);
    EXPECT_EQ(world.ActiveScene(), "Menu");
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "No ad broker, loading the menu without an interstitial"));
}

TEST_F(EndStageTest, ReplayNeverAsksForAnAd) {
    WithBroker();
    TimeSinceLastAds::Sec() = 1000;
    controller->RestartGame();
    EXPECT_TRUE(fader->IsTriggerSet("Fade"));
    engine.RunFrames(1);
    EXPECT_FALSE(InterstitialShown());
    EXPECT_EQ(world.ActiveScene(), "Gameplay");
    // A replay leaves the timer alone, so the ad stays due for the next return to the menu.
    EXPECT_EQ(TimeSinceLastAds::Sec(), 1000);
}

// Gives the bar one filled image as its first slider; the bar makes its segments itself once
// frames run.
class ProgressBarTest : public ::testing::Test {
protected:
    void SetUp() override {
        SceneObject* bar = world.CreateObject("Bar");
        SceneObject* fill = world.CreateObject("Fill", bar);
        first = fill->AddComponent<Image>();
        first->SetFilled(true);
        progress = bar->AddComponent<ProgressBar>();
        progress->SetFirstSlider(first->GetHandle<Image>());
    }

    // Fill amounts in slider order, which follows the count table's keys: neutral (-1) first, then
    // 0, 1 and so on.
    std::vector<float> Fills() const {
        std::vector<float> out;
        for (const auto& slider : progress->Sliders()) {
            out.push_back(slider->FillAmount());
        }
        return out;
    }

    test::TempDir dir;
    Engine engine{{.DataDir = dir.Path(), .Seed = 3}};
    World& world = engine.GetWorld();
    Image* first = nullptr;
    ProgressBar* progress = nullptr;
};

TEST_F(ProgressBarTest, BuiltTwoFramesInAsStackedSharesOfTheCountTable) {
    // Ten nodes in all, and each segment fills up to the running sum: 4/10 = 0.4, (4 + 3)/10 =
    // 0.7, (4 + 3 + 3)/10 = 1. The table is static, so it must be set before the bar reads it.
    GameManager::FractionCount() = {{-1, 4}, {0, 3}, {1, 3}};
    engine.RunFrames(2);
    EXPECT_FALSE(progress->IsBuilt());
    engine.RunFrames(1);
    ASSERT_TRUE(progress->IsBuilt());

    const std::vector<float> fills = Fills();
    ASSERT_EQ(fills.size(), 3u);
    EXPECT_FLOAT_EQ(fills[0], 0.4f);
    EXPECT_FLOAT_EQ(fills[1], 0.7f);
    EXPECT_FLOAT_EQ(fills[2], 1.0f);
    // The image handed in is switched off once the bar is built.
    EXPECT_FALSE(first->Object().ActiveSelf());
    // Neutral is drawn last (in front), the last computer fraction first (behind).
    const auto& sliders = progress->Sliders();
    // Since each fill starts from zero and includes the shares before it, a shorter one must lie
    // in front or the longer ones would cover it.
    EXPECT_GT(sliders[0]->Object().SiblingIndex(), sliders[1]->Object().SiblingIndex());
    EXPECT_GT(sliders[1]->Object().SiblingIndex(), sliders[2]->Object().SiblingIndex());
    // No appearance system runs here, so every body reads white; the bar adds one to its alpha.
    for (const auto& slider : sliders) {
        EXPECT_FLOAT_EQ(slider->GetColor().a, 2.0f);
    }

    // A fraction of the table that holds nothing keeps a zero-width segment.
    progress->UpdateProgress({{-1, 0}, {0, 8}, {1, 2}});
    // Running sums again: 0/10, 8/10 and 10/10.
    EXPECT_EQ(Fills(), (std::vector<float>{0.0f, 0.8f, 1.0f}));
}

} // namespace
} // namespace fb
