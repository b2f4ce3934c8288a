/*
 * Takes ads through loading, showing, countdown and closing on the engine's simulated time. Start
 * builds an engine and its SDK and subscribes to the ad events, whose handlers append short texts
 * to a shared list that the tests compare in order. Initialisation and loading both take time, so
 * a test lets the engine run after Start before it asks for an ad, and again before it shows one.
 * The last test goes through the publisher layer, which decides whether an ad may be shown at all.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/core/World.hpp"
#include "engine/runtime/Engine.hpp"
#include "engine/ui/Button.hpp"
#include "platform/ads/AdScreens.hpp"
#include "platform/ads/MaxSdk.hpp"
#include "platform/ads/PublisherSdk.hpp"

namespace fb {
namespace {

// A run of the SDK stand-ins under one ad profile, with every notification written down.
class MaxSdkTest : public ::testing::Test {
protected:
    // Leaves the list of seen events as it is, so a test that starts several runs clears it
    // itself.
    void Start(const std::string& profile = "", bool offline = false, std::uint64_t seed = 1) {
        // The assignment builds the new engine before it destroys the old one. A test that starts
        // again therefore resets the pointer first, so that two engines never exist together.
        engine =
            std::make_unique<Engine>(EngineOptions{.Seed = seed, .Offline = offline, .AdProfile = profile});
        sdk = MaxSdk::Start(engine->GetWorld());
        for (auto [events, kind] : {std::pair{&sdk->Interstitial, "inter"},
                                    std::pair{&sdk->Rewarded, "reward"}, std::pair{&sdk->Banner, "banner"}}) {
            // The handlers outlive this loop, so they capture their own copy of the kind.
            std::string k = kind;
            // The publisher SDK keeps its own units loaded; only the test's units are written down.
            auto mine = [this](const std::string& unit) {
                const PublisherSettings& p = sdk->Settings().Publisher;
                return unit != p.InterstitialID && unit != p.RewardedID && unit != p.BannerID;
            };
            events->Loaded.Subscribe([this, k, mine](const std::string& u, MaxAdInfo) {
                if (mine(u))
                    seen.push_back(k + " loaded");
            });
            events->LoadFailed.Subscribe([this, k, mine](const std::string& u, MaxErrorInfo e) {
                if (mine(u))
                    seen.push_back(k + " failed: " + e.Message);
            });
            events->Displayed.Subscribe([this, k, mine](const std::string& u, MaxAdInfo) {
                if (mine(u))
                    seen.push_back(k + " displayed");
            });
            // Revenue is written in whole millionths to keep decimals out of the compared text:
            // 0.0042 becomes "paid 4200".
            events->RevenuePaid.Subscribe([this, k, mine](const std::string& u, MaxAdInfo info) {
                if (mine(u))
                    seen.push_back(k + " paid " + std::to_string(int(info.Revenue * 1e6)));
            });
            events->Hidden.Subscribe([this, k, mine](const std::string& u, MaxAdInfo) {
                if (mine(u))
                    seen.push_back(k + " hidden");
            });
            events->DisplayFailed.Subscribe([this, k, mine](const std::string& u, MaxErrorInfo, MaxAdInfo) {
                if (mine(u))
                    seen.push_back(k + " display failed");
            });
            events->RewardReceived.Subscribe([this, k, mine](const std::string& u, MaxAdInfo) {
                if (mine(u))
                    seen.push_back(k + " reward");
            });
        }
    }
    // An object that does not exist counts as inactive, so a false result does not tell a hidden
    // screen from one never built.
    bool Active(const char* name) {
        SceneObject* o = engine->GetWorld().FindObject(name);
        return o && o->ActiveInHierarchy();
    }
    // Clicks the button directly, without any pointer input. The assertion leaves just this helper
    // when the object is missing; the calling test carries on.
    void Tap(const char* name) {
        SceneObject* o = engine->GetWorld().FindObject(name);
        ASSERT_TRUE(o) << name;
        o->GetComponent<Button>()->Click();
    }
    std::unique_ptr<Engine> engine;
    // Belongs to the engine's world, so it is invalid after the engine is reset until Start sets
    // it again.
    MaxSdk* sdk = nullptr;
    std::vector<std::string> seen;
};

TEST_F(MaxSdkTest, InitialisesOnceWithoutWritingItsKey) {
    // Capturing begins before Start so that lines logged during start-up are searched for the key
    // as well.
    LogCapture log;
    Start();
    int raised = 0;
    sdk->OnSdkInitialized.Subscribe([&] { ++raised; });
    EXPECT_EQ(MaxSdk::Start(engine->GetWorld()), sdk);
    EXPECT_FALSE(sdk->IsInitialized());
    engine->RunSeconds(1);
    EXPECT_TRUE(sdk->IsInitialized());
    // The second Start returned the same SDK and must not cause a second notification.
    EXPECT_EQ(raised, 1);
    ASSERT_FALSE(sdk->Settings().SdkKey.empty());
    for (const auto& [level, line] : log.Lines()) {
        EXPECT_EQ(line.find(sdk->Settings().SdkKey), std::string::npos) << line;
    }
}

TEST_F(MaxSdkTest, ProfilesDecideWhatFills) {
    struct Case {
        const char* Profile;
        bool Offline;
        double Seconds;
        // Null means that no answer of either kind has come by then, as with "slow" after 2 s; the
        // same profile has loaded by 12 s.
        const char* Expected;
    };
    const Case cases[] = {
        {"", false, 2, "inter loaded"},
        {"no-fill", false, 2, "inter failed: No fill"},
        {"fill", true, 2, "inter failed: No internet connection"},
        {"slow", false, 2, nullptr},
        {"slow", false, 12, "inter loaded"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.Profile) + (c.Offline ? " offline" : ""));
        seen.clear();
        Start(c.Profile, c.Offline);
        engine->RunSeconds(1);
        sdk->LoadInterstitial("unit");
        engine->RunSeconds(c.Seconds);
        if (c.Expected) {
            EXPECT_EQ(seen, std::vector<std::string>{c.Expected});
        } else {
            EXPECT_TRUE(seen.empty());
        }
        // The null test comes first, so no string is ever built from a null pointer.
        EXPECT_EQ(sdk->IsInterstitialReady("unit"), c.Expected && std::string(c.Expected) == "inter loaded");
        engine.reset();
    }
}

TEST_F(MaxSdkTest, FlakyFillsRepeatForTheSameSeed) {
    auto run = [this](std::uint64_t seed) {
        seen.clear();
        Start("flaky", false, seed);
        engine->RunSeconds(1);
        for (int i = 0; i < 12; ++i) {
            sdk->LoadRewardedAd("unit" + std::to_string(i));
        }
        engine->RunSeconds(2);
        // Copied out because the next run clears the shared list.
        std::vector<std::string> out = seen;
        engine.reset();
        return out;
    };
    std::vector<std::string> first = run(7);
    EXPECT_EQ(first, run(7));
    int fills = int(std::count(first.begin(), first.end(), "reward loaded"));
    // Between 1 and 11 of the 12 units must fill. With none or all of them filled, two equal runs
    // would say nothing about the seed.
    EXPECT_GT(fills, 0);
    EXPECT_LT(fills, 12);
}

TEST_F(MaxSdkTest, InterstitialCoversTheScreenAndClosesOnlyAfterItsCountdown) {
    Start();
    engine->RunSeconds(1);
    sdk->LoadInterstitial("unit");
    engine->RunSeconds(2);
    // Drops the load message, so that the next check sees just what the show call raises.
    seen.clear();
    sdk->ShowInterstitial("unit");
    // No frame has run since the call, so both notifications are raised inside it, the display
    // before the payment.
    EXPECT_EQ(seen, (std::vector<std::string>{"inter displayed", "inter paid 4200"}));
    EXPECT_TRUE(Active("AdFullScreen"));
    EXPECT_FALSE(Active(AdScreens::CloseButtonName));
    // Closing during the countdown is ignored, whether or not the button is on screen.
    sdk->CloseAd();
    EXPECT_TRUE(sdk->ShowingAd());
    engine->RunSeconds(3.1);
    ASSERT_TRUE(Active(AdScreens::CloseButtonName));
    Tap(AdScreens::CloseButtonName);
    EXPECT_EQ(seen.back(), "inter hidden");
    EXPECT_FALSE(Active("AdFullScreen"));
    EXPECT_FALSE(sdk->IsInterstitialReady("unit"));
    // Showing used up the loaded ad. Without a new load the second show reports its failure as an
    // event.
    sdk->ShowInterstitial("unit");
    EXPECT_EQ(seen.back(), "inter display failed");
}

TEST_F(MaxSdkTest, RewardedPaysAfterItsCountdownUnlessSkippedOrTheViewerLeaves) {
    struct Case {
        const char* Profile;
        bool Skip;
        bool Rewarded;
    };
    for (const Case c : {Case{"", false, true}, Case{"", true, false}, Case{"cancel", false, false}}) {
        SCOPED_TRACE(std::string(c.Profile) + (c.Skip ? " skipped" : ""));
        seen.clear();
        Start(c.Profile);
        engine->RunSeconds(1);
        sdk->LoadRewardedAd("unit");
        engine->RunSeconds(2);
        sdk->ShowRewardedAd("unit");
        EXPECT_TRUE(Active(AdScreens::SkipButtonName));
        engine->RunSeconds(1);
        if (c.Skip) {
            Tap(AdScreens::SkipButtonName);
        }
        engine->RunSeconds(5);
        // A skipped ad may already be gone, so the close button is tapped only while an ad still
        // shows.
        if (sdk->ShowingAd()) {
            Tap(AdScreens::CloseButtonName);
        }
        // Counting, rather than searching, also catches a reward paid twice; the hidden event must
        // still come last.
        EXPECT_EQ(std::count(seen.begin(), seen.end(), "reward reward"), c.Rewarded ? 1 : 0);
        EXPECT_EQ(seen.back(), "reward hidden");
        engine.reset();
    }
}

TEST_F(MaxSdkTest, BannerStripSitsOnTheSafeAreaAndRefreshes) {
    Start();
    // The inset of 60 px lifts the strip: its top lies at 60 + 137.5 = 197.5 px, about 0.103 of a
    // height of 1920.
    engine->Screen().SafeArea = {0, 60, 1080, 1800};
    engine->Screen().SafeAreaOverridden = true;
    engine->RunSeconds(1);
    sdk->CreateBanner("banner", MaxBannerPosition::BottomCenter);
    sdk->ShowBanner("banner");
    engine->RunSeconds(2);
    EXPECT_TRUE(Active(AdScreens::BannerName));
    EXPECT_TRUE(sdk->IsBannerLoaded());
    // 50 density-independent units over the safe area's bottom inset, on a 440 dpi screen.
    EXPECT_NEAR(sdk->BannerTopFraction(), (60.0f + 50.0f * 440 / 160) / 1920.0f, 1e-4);
    // One refresh interval plus one load time leaves room for exactly one more fill, which makes
    // two with the first.
    engine->RunSeconds(sdk->Settings().BannerRefreshSeconds + sdk->Settings().LoadSeconds);
    EXPECT_EQ(std::count(seen.begin(), seen.end(), "banner loaded"), 2);
    sdk->HideBanner("banner");
    engine->RunFrames(1);
    EXPECT_FALSE(Active(AdScreens::BannerName));
}

// Shown before its first fill, or under a profile that never fills, the strip is the reserved banner
// place marked as such; a creative covers the marking once one loads.
TEST_F(MaxSdkTest, BannerStripWithoutACreativeIsMarkedAsTheAdPlace) {
    for (const char* profile : {"", "no-fill"}) {
        SCOPED_TRACE(*profile ? profile : "fill");
        engine.reset();
        Start(profile);
        engine->RunSeconds(1);
        sdk->CreateBanner("banner", MaxBannerPosition::BottomCenter);
        sdk->ShowBanner("banner");
        // A single frame is too short for a load to finish, so the marking shows under both
        // profiles at this point.
        engine->RunFrames(1);
        EXPECT_TRUE(Active(AdScreens::BannerEmptyName));
        EXPECT_FALSE(Active(AdScreens::CreativeName));
        engine->RunSeconds(2);
        const bool filled = !*profile;
        EXPECT_EQ(sdk->IsBannerLoaded(), filled);
        EXPECT_EQ(Active(AdScreens::BannerEmptyName), !filled);
    }
}

TEST_F(MaxSdkTest, PublisherKeepsItsUnitsLoadedAndRefusesInterstitialsTooCloseTogether) {
    Start();
    PublisherSdk* publisher = PublisherSdk::Instance();
    ASSERT_TRUE(publisher);
    // No time has passed since Start, so the SDK is not initialised yet; the 3 s that follow cover
    // that and the publisher's own loads.
    EXPECT_EQ(publisher->ShowInter("early"), PublisherResult::NotInitialized);
    engine->RunSeconds(3);
    EXPECT_EQ(publisher->ShowInter("first"), PublisherResult::OK);
    engine->RunSeconds(3.1);
    Tap(AdScreens::CloseButtonName);
    // Time for the interstitial to load again, so that the refusal is about the spacing and not
    // about a missing ad.
    engine->RunSeconds(2);
    EXPECT_EQ(publisher->ShowInter("second"), PublisherResult::TooFrequent);
    // The rewarded unit stands in for the refused interstitial.
    std::vector<bool> finished;
    SceneObject* asker = engine->GetWorld().CreateObject("Asker");
    EXPECT_TRUE(publisher->ShowInterWithSubstitution(
        asker, [&](bool ok) { finished.push_back(ok); }, "sub"));
    EXPECT_EQ(sdk->ShowingAd(), MaxAdKind::Rewarded);
    engine->RunSeconds(6);
    Tap(AdScreens::CloseButtonName);
    EXPECT_EQ(finished, std::vector<bool>{true});
    // The rewarded ad was used up a moment ago and its replacement is still loading. A refused
    // request does not call back: the final list holds just the results of the two ads shown.
    EXPECT_EQ(publisher->ShowRewarded(
                  asker, [&](bool ok) { finished.push_back(ok); }, "again"),
              PublisherResult::NotReady);
    engine->RunSeconds(2);
    EXPECT_EQ(publisher->ShowRewarded(
                  asker, [&](bool ok) { finished.push_back(ok); }, "again"),
              PublisherResult::OK);
    // Skipping before the countdown ends still calls back, with false, so the asker is not left
    // waiting.
    Tap(AdScreens::SkipButtonName);
    EXPECT_EQ(finished, (std::vector<bool>{true, false}));
}

} // namespace
} // namespace fb
