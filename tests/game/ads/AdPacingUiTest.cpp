/*
 * Runs the scene components that depend on ads inside a whole engine: the reward button's status,
 * the delayed banner and the camera that makes room for it. An ad profile decides how the ad SDK
 * behaves, EnsureAdsManager puts the broker into the world, and components are given it through
 * AdLinks::Current(), so the engine and broker must exist before a component is set up. Time
 * passes only through RunSeconds and RunFrames.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/Log.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/core/World.hpp"
#include "engine/render/Camera.hpp"
#include "engine/runtime/Engine.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Text.hpp"
#include "game/ads/AdLinks.hpp"
#include "game/ads/AdsPrefab.hpp"
#include "game/ads/AdsWork.hpp"
#include "game/ads/ControlBannerAdScreenSize.hpp"
#include "game/ads/EnableBannerAd.hpp"
#include "game/ads/RewardButtonStatus.hpp"
#include "platform/ads/MaxSdk.hpp"
#include "support/TempDir.hpp"

namespace fb {
namespace {

class AdPacingUiTest : public ::testing::Test {
protected:
    void Start(const std::string& profile) {
        engine = std::make_unique<Engine>(EngineOptions{.Seed = 4, .AdProfile = profile});
        broker = EnsureAdsManager(engine->GetWorld());
    }
    std::unique_ptr<Engine> engine;
    // Belongs to the current engine's world, so it must not be used once that engine is reset.
    AdsWork* broker = nullptr;
};

TEST_F(AdPacingUiTest, RewardButtonFollowsTheLoadNotificationsUnlessForced) {
    Start("slow");
    World& world = engine->GetWorld();
    auto* button = world.CreateObject("Reward")->AddComponent<Button>();
    button->Object().AddComponent<RewardButtonStatus>()->SetAds(AdLinks::Current());
    auto* forced = world.CreateObject("Forced")->AddComponent<Button>();
    // This one is given no ads at all: forcing skips the check that would need them.
    forced->Object().AddComponent<RewardButtonStatus>()->ForceSkipADCheck = true;
    engine->RunSeconds(0.2);
    EXPECT_FALSE(button->Interactable());
    EXPECT_TRUE(forced->Interactable());
    // The wait comes from the SDK's own settings, so the test follows a change of the slow load
    // time.
    engine->RunSeconds(MaxSdk::Instance()->Settings().SlowLoadSeconds + 1);
    EXPECT_TRUE(button->Interactable()) << "enabled at the rewarded load";

    // Using the ad up does not disable the button; the next check does.
    auto request = AdRequest::Make("reward");
    broker->CallReward(request);
    ASSERT_TRUE(MaxSdk::Instance()->ShowingAd());
    EXPECT_TRUE(button->Interactable());
    // The only loaded ad is being shown, so a fresh check finds none ready and disables the
    // button.
    button->Object().GetComponent<RewardButtonStatus>()->CheckButton();
    EXPECT_FALSE(button->Interactable());
}

// A reward button that cannot be used says why on its caption, and its own words once it can.
TEST_F(AdPacingUiTest, AnUnusableRewardButtonSaysWhy) {
    using Why = RewardButtonStatus::Unavailable;
    struct Case {
        const char* Profile;
        bool Offline;
        // The reason expected after 3 seconds, and the one after a further SlowSeconds. Only a
        // load that is still pending changes its reason with time, while no-fill and offline keep
        // theirs.
        Why First, AfterSlowSeconds;
        bool LoadsLater;
    };
    for (const Case& c : {Case{"slow", false, Why::Loading, Why::SlowNetwork, true},
                          Case{"no-fill", false, Why::NoVideo, Why::NoVideo, false},
                          Case{"", true, Why::Offline, Why::Offline, false}}) {
        SCOPED_TRACE(c.Profile);
        test::TempDir dir;
        // Builds the engine here and not through Start, which cannot set the offline switch or the
        // data folder.
        engine = std::make_unique<Engine>(
            EngineOptions{.DataDir = dir.Path(), .Seed = 4, .Offline = c.Offline, .AdProfile = c.Profile});
        broker = EnsureAdsManager(engine->GetWorld());
        World& world = engine->GetWorld();
        auto* button = world.CreateObject("Reward")->AddComponent<Button>();
        auto* caption = world.CreateObject("Caption", &button->Object())->AddComponent<Text>();
        // The caption gets its own words before the status takes it over, as these are what must
        // return once the button can be used.
        caption->SetText("GET ALL");
        auto* count = world.CreateObject("Count", &button->Object());
        auto* status = button->Object().AddComponent<RewardButtonStatus>();
        status->SetAds(AdLinks::Current());
        status->SetCaption(caption->GetHandle<Text>());
        // The count is hidden together with the button's use and must come back with it.
        status->SetHiddenWhileUnavailable({count->GetHandle()});
        engine->RunSeconds(3);
        EXPECT_FALSE(button->Interactable());
        EXPECT_EQ(status->Reason(), c.First);
        EXPECT_EQ(caption->GetText(), RewardButtonStatus::ReasonText(c.First));
        EXPECT_FALSE(count->ActiveSelf());
        engine->RunSeconds(RewardButtonStatus::SlowSeconds);
        EXPECT_EQ(status->Reason(), c.AfterSlowSeconds);
        engine->RunSeconds(MaxSdk::Instance()->Settings().SlowLoadSeconds);
        // By now 3 + SlowSeconds + SlowLoadSeconds have passed, enough for the slow profile to
        // load. The other two cases must still be disabled.
        EXPECT_EQ(button->Interactable(), c.LoadsLater);
        if (c.LoadsLater) {
            EXPECT_EQ(caption->GetText(), "GET ALL");
            EXPECT_TRUE(count->ActiveSelf());
        }
        // The engine is a fixture member and the folder is local to the loop, so the engine has to
        // go first. It also keeps two engines from overlapping, since assigning a new one would
        // build it before destroying the old.
        engine.reset();
    }
}

TEST_F(AdPacingUiTest, DelayedBannerComesThreeSecondsInOrWarnsWithoutABroker) {
    {
        // Has no broker in its world. The braces end this engine before Start makes the next.
        Engine bare{{.Seed = 1}};
        LogCapture log;
        bare.GetWorld().CreateObject("Banner")->AddComponent<EnableBannerAd>();
        bare.RunSeconds(3.1);
        EXPECT_TRUE(log.Contains(LogLevel::Warning, "Cant show banner, no adswork in scene!"));
    }
    Start("");
    engine->GetWorld().CreateObject("Banner")->AddComponent<EnableBannerAd>()->SetAds(AdLinks::Current());
    engine->RunSeconds(2.9);
    // Checked at 2.9 and then 3.1 seconds, which brackets the delay of three seconds.
    EXPECT_FALSE(MaxSdk::Instance()->IsBannerShown());
    engine->RunSeconds(0.2);
    EXPECT_TRUE(MaxSdk::Instance()->IsBannerShown());
}

// A camera over two regions; the fit runs with the banner switch as given.
TEST_F(AdPacingUiTest, CameraZoomsOutUntilNoRegionSitsInTheBannerStripThenLeaves) {
    struct Case {
        const char* Name;
        bool UseBanner;
        // At size 5 the camera sees y from -5 to 5. A region at -4.8 is 0.02 of the way up, inside
        // the strip of 0.1, and one at -2 is at 0.3, clear of it.
        float LowRegionY;
        bool Zooms;
    };
    for (const Case c : {Case{"banner off", false, -4.8f, false}, Case{"all clear", true, -2, false},
                         Case{"covered", true, -4.8f, true}}) {
        SCOPED_TRACE(c.Name);
        Start("");
        // Set before the fit exists, so the fit sees the intended value from its first frame.
        broker->UseBanner = c.UseBanner;
        World& world = engine->GetWorld();
        engine->RunFrames(1);
        auto* camera = world.CreateObject("Main Camera")->AddComponent<Camera>();
        camera->Object().SetPosition({0, 0, -10});
        camera->SetOrthographicSize(5);
        SceneObject* high = world.CreateObject("High");
        high->SetPosition({0, 3, 0});
        SceneObject* low = world.CreateObject("Low");
        low->SetPosition({0, c.LowRegionY, 0});
        auto* fit = world.CreateObject("Fit")->AddComponent<ControlBannerAdScreenSize>();
        fit->SetAds(AdLinks::Current());
        fit->ScreenHeightPercent = 0.1f;
        fit->SetMainCamera(camera->GetHandle<Camera>());
        fit->SetRegions({high->GetHandle(), low->GetHandle()});
        // The fit removes itself when done, which would leave the raw pointer dangling. The handle
        // can still be asked and turns false.
        Handle<ControlBannerAdScreenSize> handle = fit->GetHandle<ControlBannerAdScreenSize>();
        engine->RunSeconds(5.2);
        EXPECT_FALSE(handle);
        if (c.Zooms) {
            EXPECT_GT(camera->OrthographicSize(), 5.0f);
            // The region clears the strip at size 6, where (6 - 4.8) / 12 = 0.1. That takes about
            // 100 steps of 0.01, well within the 5.2 seconds. The small tolerance covers float
            // rounding.
            EXPECT_GE(camera->WorldToViewport(low->Position()).y, 0.1f - 1e-3f);
            // One 0.01 step a frame, and no more once the region is clear.
            EXPECT_LT(camera->OrthographicSize(), 5.0f + 0.01f * 5.2f * 60);
        } else {
            EXPECT_FLOAT_EQ(camera->OrthographicSize(), 5.0f);
        }
        // Destroys this engine before the next Start, which would otherwise build the new one
        // while the old still lives.
        engine.reset();
    }
}

} // namespace
} // namespace fb
