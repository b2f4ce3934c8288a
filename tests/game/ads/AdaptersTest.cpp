/*
 * Runs ad requests through a live engine: the broker hands each one to the chosen adapter, the
 * adapter works with MaxSdk, and the tests watch what comes back. Start builds a world on a new
 * temporary directory and runs it for a while; Request makes a request whose continuations write
 * into seen, and Tap presses the on-screen buttons that end an ad. The tests move time with
 * RunSeconds, so what is asserted straight after a call has happened inside that call. Outcomes
 * are read from the order in seen, from the state of the broker and SDK, and from the analytics
 * lines on disk.
 */
#include <gtest/gtest.h>

#include "support/AnalyticsLines.hpp"

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Log.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/core/World.hpp"
#include "engine/runtime/Engine.hpp"
#include "engine/ui/Button.hpp"
#include "game/ads/AdConsent.hpp"
#include "game/ads/AdsPrefab.hpp"
#include "game/ads/AdsWork.hpp"
#include "game/ads/AppLovinAdapter.hpp"
#include "game/ads/AppLovinInterstitialAd.hpp"
#include "game/ads/OrvellRewardedAd.hpp"
#include "game/ads/OrvellSDKAdapter.hpp"
#include "game/analytics/AdCounterEvents.hpp"
#include "platform/AdImpressionService.hpp"
#include "platform/EventsService.hpp"
#include "platform/ads/AdScreens.hpp"
#include "platform/ads/MaxSdk.hpp"
#include "support/TempDir.hpp"

namespace fb {
namespace {

// The real ad layer of a run (broker, adapter, both SDK stand-ins) with one adapter and ad profile.
class AdaptersTest : public ::testing::Test {
protected:
    void Start(const std::string& adapter, const std::string& profile = "", bool crossAd = false) {
        // The old engine has to go before its directory is replaced, because that path is its data
        // directory. Start may run several times in one test; broker and sdk are fetched anew each
        // time, so pointers taken before the call must not be used after it. The seen list is left
        // as it was, so a test that starts twice clears it itself.
        engine.reset();
        dir = std::make_unique<test::TempDir>();
        engine =
            std::make_unique<Engine>(EngineOptions{.DataDir = dir->Path(), .Seed = 5, .AdProfile = profile});
        AdsBrokerSettings settings;
        settings.Adapter = adapter;
        settings.AllowCrossAd = crossAd;
        broker = EnsureAdsManager(engine->GetWorld(), settings);
        engine->RunSeconds(2.5); // the SDK starts and the first ads load
        sdk = MaxSdk::Instance();
    }
    // Each continuation adds one word to seen, so the list gives both what the request was told
    // and in which order. A word appears twice if the adapter reports it twice.
    AdRequestPtr Request(const std::string& placement) {
        auto r = AdRequest::Make(placement);
        r->OnDisplay.Append([this] { seen.push_back("display"); });
        r->OnReward.Append([this] { seen.push_back("reward"); });
        r->OnClose.Append([this] { seen.push_back("close"); });
        r->OnNotWaited.Append([this] { seen.push_back("not waited"); });
        return r;
    }
    // The ASSERT returns from Tap alone, so a missing button is reported but the calling test
    // carries on with its next line.
    void Tap(const char* name) {
        SceneObject* o = engine->GetWorld().FindObject(name);
        ASSERT_TRUE(o) << name << " is not on screen";
        o->GetComponent<Button>()->Click();
    }
    // The events-service lines of one event, written out first.
    std::vector<nlohmann::json> Events(const std::string& name) {
        // Some lines may still be queued, so the buffer is sent before the file is read. The
        // result covers everything since the last Start, not since the last call to Events.
        EventsService::SendEventsBuffer();
        std::vector<nlohmann::json> out;
        for (auto& line : test::AnalyticsLines(dir->Path(), "events")) {
            if (line["event"] == name) {
                out.push_back(line);
            }
        }
        return out;
    }
    // Strings come back without quotes and everything else as JSON text, so a bool compares as
    // "true" and an amount as "0.0042". A wrong type fails the test but still returns the value; a
    // missing name fails it and returns an empty string.
    static std::string Param(const nlohmann::json& line, const std::string& name, const char* type) {
        for (const auto& p : line["params"]) {
            if (p["name"] == name) {
                EXPECT_EQ(p["type"], type) << name;
                return p["value"].is_string() ? p["value"].get<std::string>() : p["value"].dump();
            }
        }
        ADD_FAILURE() << "no parameter " << name;
        return "";
    }

    // Declared before engine, so it is destroyed after it and the directory outlives the engine
    // that uses it.
    std::unique_ptr<test::TempDir> dir;
    std::unique_ptr<Engine> engine;
    AdsWork* broker = nullptr;
    MaxSdk* sdk = nullptr;
    std::vector<std::string> seen;
};

TEST_F(AdaptersTest, AppLovinRetriesFailedLoadsWithADoublingPauseUpToAMinute) {
    Start("applovin", "no-fill");
    std::vector<double> failures;
    const std::string unit = sdk->Settings().InterstitialUnit;
    // Subscribed after the 2.5 seconds in Start, so the first failure recorded is already the
    // second of the run, which is why the message below counts from i + 2. Failures of other units
    // are left out because they would break up the gaps.
    sdk->Interstitial.LoadFailed.Subscribe([&](const std::string& u, MaxErrorInfo) {
        if (u == unit) {
            failures.push_back(engine->Time().GameTime);
        }
    });
    // The six pauses add up to 4 + 8 + 16 + 32 + 64 + 64 = 188 seconds, plus six load times, so
    // 260 seconds leaves room for the seven failures that six gaps need.
    engine->RunSeconds(260);
    ASSERT_GE(failures.size(), 7u);
    const double load = sdk->Settings().LoadSeconds;
    // The second 64 shows that the pause has stopped doubling. Each gap also contains the load
    // attempt itself, so the first one measured should be 4 seconds plus LoadSeconds.
    const double pauses[] = {4, 8, 16, 32, 64, 64};
    for (std::size_t i = 0; i < 6; ++i) {
        EXPECT_NEAR(failures[i + 1] - failures[i], pauses[i] + load, 0.05) << "after failure " << i + 2;
    }
}

TEST_F(AdaptersTest, AppLovinInterstitialShowsClosesAndReportsItsRevenue) {
    Start("applovin");
    ASSERT_TRUE(broker->IsInterstitialLoaded());
    broker->CallInterstitial(Request("end_level_interstitial"));
    EXPECT_EQ(seen, std::vector<std::string>{"display"});
    EXPECT_EQ(sdk->ShowingAd(), MaxAdKind::Interstitial);
    engine->RunSeconds(3.1);
    Tap(AdScreens::CloseButtonName);
    EXPECT_EQ(seen, (std::vector<std::string>{"display", "close"}));
    EXPECT_EQ(broker->CurrentAd(), nullptr);

    // The available line carries the placement as requested, while the watch line adds a suffix
    // for the kind of ad: _i here and _r for a rewarded one. Matching the two lines by placement
    // has to allow for that.
    auto available = Events("video_ads_available");
    ASSERT_EQ(available.size(), 1u);
    EXPECT_EQ(Param(available[0], "ad_type", "string"), "interstitial");
    EXPECT_EQ(Param(available[0], "placement", "string"), "end_level_interstitial");
    EXPECT_EQ(Param(available[0], "result", "string"), "success");
    EXPECT_EQ(Param(available[0], "connection", "bool"), "true");
    auto watch = Events("video_ads_watch");
    ASSERT_FALSE(watch.empty());
    const auto& last = watch.back();
    EXPECT_EQ(Param(last, "placement", "string"), "end_level_interstitial_i");
    EXPECT_EQ(Param(last, "result", "string"), "watched");
    auto revenue = Events("revenue");
    ASSERT_EQ(revenue.size(), 1u);
    EXPECT_EQ(Param(revenue[0], "amount", "double"), "0.0042");
    EXPECT_EQ(Param(revenue[0], "currency", "string"), "USD");
    // A new interstitial loads for the next stage.
    engine->RunSeconds(2);
    EXPECT_TRUE(broker->IsInterstitialLoaded());
}

TEST_F(AdaptersTest, AppLovinRewardedPaysOnlyWhenWatchedAndReportsAClick) {
    struct Case {
        const char* Name;
        bool Click, Skip;
        std::vector<std::string> Expected;
        // The result in the last watch line. It does not tell whether the reward was paid: a
        // skipped ad also reports watched, and a click turns watched into clicked while the reward
        // is still given.
        const char* Result;
    };
    const Case cases[] = {
        {"watched", false, false, {"display", "reward", "close"}, "watched"},
        {"clicked then watched", true, false, {"display", "reward", "close"}, "clicked"},
        {"skipped", false, true, {"display", "close"}, "watched"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        seen.clear();
        Start("applovin");
        broker->CallReward(Request("reward_bonus"));
        if (c.Click) {
            sdk->ClickAd();
        }
        if (c.Skip) {
            Tap(AdScreens::SkipButtonName);
        } else {
            engine->RunSeconds(5.1);
            Tap(AdScreens::CloseButtonName);
        }
        EXPECT_EQ(seen, c.Expected);
        auto started = Events("video_ads_started");
        ASSERT_FALSE(started.empty());
        EXPECT_EQ(Param(started.back(), "result", "string"), "start");
        auto watch = Events("video_ads_watch");
        ASSERT_FALSE(watch.empty());
        EXPECT_EQ(Param(watch.back(), "placement", "string"), "reward_bonus_r");
        EXPECT_EQ(Param(watch.back(), "result", "string"), c.Result);
    }
}

TEST_F(AdaptersTest, AppLovinLetsALoadedInterstitialStandInForARewardedAd) {
    Start("applovin", "", true);
    // Use up the rewarded ad; while the next one loads, the interstitial stands in.
    broker->CallReward(Request("first"));
    // Skipping uses up the loaded ad, and no time runs before the next check, so its replacement
    // has not loaded yet. IsRewardLoaded is still true because with cross ads a loaded
    // interstitial counts too.
    Tap(AdScreens::SkipButtonName);
    seen.clear();
    ASSERT_TRUE(broker->IsRewardLoaded());
    broker->CallReward(Request("ads_reward_getsoftmoney"));
    EXPECT_EQ(sdk->ShowingAd(), MaxAdKind::Interstitial);
    engine->RunSeconds(3.1);
    Tap(AdScreens::CloseButtonName);
    // The reward is paid although the ad shown was an interstitial, and it comes before close, as
    // it does for a rewarded ad.
    EXPECT_EQ(seen, (std::vector<std::string>{"display", "reward", "close"}));
}

TEST_F(AdaptersTest, BannerGoesOnAndOffAndEveryRefreshReportsAWatchedBannerWithoutRevenue) {
    Start("applovin");
    broker->SetBannerStatus(true);
    engine->RunSeconds(2);
    EXPECT_TRUE(sdk->IsBannerShown());
    EXPECT_TRUE(sdk->IsBannerLoaded());
    // One refresh period on top of the first load gives exactly two watch lines, one for the load
    // and one for the refresh.
    engine->RunSeconds(sdk->Settings().BannerRefreshSeconds);
    auto watch = Events("video_ads_watch");
    ASSERT_EQ(watch.size(), 2u);
    for (const auto& line : watch) {
        EXPECT_EQ(Param(line, "ad_type", "string"), "banner");
        EXPECT_EQ(Param(line, "placement", "string"), "banner");
        EXPECT_EQ(Param(line, "result", "string"), "watched");
    }
    EXPECT_TRUE(Events("revenue").empty());
    broker->SetBannerStatus(false);
    EXPECT_FALSE(sdk->IsBannerShown());
}

TEST_F(AdaptersTest, AfterADeclineEveryAdIsAskedForAsANonPersonalisedOne) {
    for (const char* adapter : {"applovin", "orvell"}) {
        SCOPED_TRACE(adapter);
        Start(adapter);
        IAdAdapter* layer = broker->Object().GetComponent<AppLovinAdapter>();
        if (!layer) {
            layer = broker->Object().GetComponent<OrvellSDKAdapter>();
        }
        ASSERT_TRUE(layer);
        std::vector<bool> loads, shown;
        sdk->Rewarded.Loaded.Subscribe(
            [&loads](const std::string&, MaxAdInfo info) { loads.push_back(info.Personalised); });
        sdk->Rewarded.Displayed.Subscribe(
            [&shown](const std::string&, MaxAdInfo info) { shown.push_back(info.Personalised); });
        // Shows the loaded rewarded ad, skips it and waits for the next one to load.
        auto showAndReload = [&] {
            ASSERT_TRUE(broker->IsRewardLoaded());
            broker->CallReward(Request("buy_flag_by_reward"));
            Tap(AdScreens::SkipButtonName);
            engine->RunSeconds(2);
        };
        // Not answered yet: the first ads were asked for without consent.
        EXPECT_FALSE(layer->PersonalisedAds());
        EXPECT_FALSE(sdk->HasUserConsent());
        AdConsent::Record(true);
        EXPECT_TRUE(layer->PersonalisedAds());
        showAndReload();
        // The decline also replaces the personalised ad that was waiting: none is shown after it.
        AdConsent::Record(false);
        EXPECT_FALSE(layer->PersonalisedAds());
        EXPECT_FALSE(sdk->HasUserConsent());
        // The waiting ad must be gone within the decline itself, before any frame runs, or a
        // request made right away would still show it.
        EXPECT_FALSE(broker->IsRewardLoaded());
        engine->RunSeconds(2);
        showAndReload();
        // The lists start after the loads inside Start. The first showAndReload shows the ad from
        // before the consent (shown false) and loads a personalised one (loads true). The decline
        // drops that one and a new one loads (loads false). The second showAndReload shows it
        // (shown false) and loads one more (loads false).
        EXPECT_EQ(loads, (std::vector<bool>{true, false, false}));
        EXPECT_EQ(shown, (std::vector<bool>{false, false}));
    }
}

TEST_F(AdaptersTest, OrvellRewardedWatchedOrSkippedCountsAWatchedAdEitherWay) {
    for (bool skip : {false, true}) {
        SCOPED_TRACE(skip ? "skipped" : "watched");
        seen.clear();
        Start("orvell");
        ASSERT_TRUE(broker->IsRewardLoaded());
        AdRequestPtr request = Request("buy_flag_by_reward");
        broker->CallReward(request);
        EXPECT_EQ(sdk->ShowingAd(), MaxAdKind::Rewarded);
        if (skip) {
            Tap(AdScreens::SkipButtonName);
        } else {
            engine->RunSeconds(5.1);
            Tap(AdScreens::CloseButtonName);
        }
        if (skip) {
            EXPECT_EQ(seen, (std::vector<std::string>{"display", "not waited", "close"}));
            EXPECT_EQ(request->result, AdResult::canceled);
        } else {
            EXPECT_EQ(seen, (std::vector<std::string>{"display", "reward", "close"}));
            EXPECT_EQ(request->result, AdResult::watched);
        }
        // Both ways of ending add one to the counter, and it reads 1 on the second pass too
        // because Start begins a new run each time.
        EXPECT_EQ(RewardedEvent().Count(), 1);
        EXPECT_FALSE(broker->Object().GetComponent<OrvellRewardedAd>()->IsBusy());
        // The impression went to the ad-impression service with its four parameters.
        auto impressions = test::AnalyticsLines(dir->Path(), "ad_impressions");
        ASSERT_FALSE(impressions.empty());
        const auto& params = impressions.back()["params"];
        ASSERT_EQ(params.size(), 4u);
        EXPECT_EQ(params[0]["name"], "adUnitIdentifier");
        EXPECT_EQ(params[1]["value"], "USD");
        EXPECT_EQ(params[2]["name"], "networkName");
        EXPECT_EQ(params[3]["type"], "double");
    }
}

TEST_F(AdaptersTest, OrvellRefusedShowHoldsNothingAndTheInterstitialDisplaysTwice) {
    Start("orvell", "no-fill");
    AdRequestPtr refused = Request("reward_bonus");
    broker->CallReward(refused);
    EXPECT_EQ(seen, std::vector<std::string>{"close"});
    EXPECT_FALSE(broker->Object().GetComponent<OrvellRewardedAd>()->IsBusy());
    // Shut down before seen is cleared, so anything the old engine still reports while it goes
    // cannot mix with the second half.
    engine.reset();

    seen.clear();
    Start("orvell");
    broker->CallInterstitial(Request("end_level_interstitial"));
    // Once right after the show call, once at the SDK's displayed notification.
    EXPECT_EQ(seen, (std::vector<std::string>{"display", "display"}));
    engine->RunSeconds(3.1);
    Tap(AdScreens::CloseButtonName);
    EXPECT_EQ(seen.back(), "close");
}

TEST_F(AdaptersTest, OrvellAsksThePublisherToSubstituteOnlyWhenTheBrokerAllowsCrossAds) {
    // Right after an interstitial the publisher refuses the next one (its cool-down); with cross ads a
    // rewarded ad is shown in its place, without them nothing is.
    for (bool cross : {false, true}) {
        SCOPED_TRACE(cross ? "cross ads" : "no cross ads");
        Start("orvell", "", cross);
        broker->CallInterstitial(Request("end_level_interstitial"));
        ASSERT_EQ(sdk->ShowingAd(), MaxAdKind::Interstitial);
        engine->RunSeconds(3.1);
        Tap(AdScreens::CloseButtonName);
        // Half a second keeps the second request inside the publisher's cool-down. A wait that
        // outlasted it would let an interstitial through, and the test would no longer reach the
        // substitution.
        engine->RunSeconds(0.5);

        seen.clear();
        AdRequestPtr second = Request("end_level_interstitial");
        broker->CallInterstitial(second);
        EXPECT_EQ(second->AllowCrossAd, cross) << "the request carries the broker's switch";
        EXPECT_EQ(sdk->ShowingAd(), cross ? std::optional(MaxAdKind::Rewarded) : std::nullopt);
        EXPECT_EQ(seen, cross ? std::vector<std::string>{"display"} : std::vector<std::string>{"close"});
    }
}

TEST_F(AdaptersTest, OrvellWaitBehindTheOverlayLastsUntilThePlayerLeavesIt) {
    // Built by hand because Start has no way to allow the long wait and would already run 2.5
    // seconds. One second on the slow profile leaves the rewarded ad unloaded when the request
    // comes.
    dir = std::make_unique<test::TempDir>();
    engine = std::make_unique<Engine>(EngineOptions{.DataDir = dir->Path(), .Seed = 5, .AdProfile = "slow"});
    AdsBrokerSettings settings;
    settings.Adapter = "orvell";
    settings.AllowRewardedLongLoad = true;
    broker = EnsureAdsManager(engine->GetWorld(), settings);
    engine->RunSeconds(1);
    broker->CallReward(Request("new_day_bonus_reward"));
    SceneObject* overlay = engine->GetWorld().FindObject("AdLoadingScreen");
    ASSERT_TRUE(overlay);
    engine->RunSeconds(20); // the ad loads meanwhile, but nothing calls again
    EXPECT_TRUE(overlay->ActiveSelf());
    EXPECT_FALSE(MaxSdk::Instance()->ShowingAd());
    Tap("AdLoadingCloseButton");
    EXPECT_FALSE(overlay->ActiveSelf());
    // Leaving the overlay ends the request with not waited alone. No close follows, so a caller
    // that only listens for close would not hear of it.
    EXPECT_EQ(seen, std::vector<std::string>{"not waited"});
}

} // namespace
} // namespace fb

namespace fb {
namespace {

// A rewarded request made before the first rewarded ad has loaded waits behind the overlay: it shows
// once the ad loads, and a load that fails or outlasts the overlay's limit ends the wait with the
// no-video line.
TEST_F(AdaptersTest, RewardedAskedForBeforeItsLoadShowsOnceLoadedOrGivesUpWithTheNoVideoLine) {
    struct Case {
        const char* Profile;
        double Run; // seconds after the request
        bool Shown;
    };
    // The limit set below is 6 seconds. The slow case runs 6.2, so the limit ends its wait; the
    // no-fill case runs only 1.5, so it must be the failed load that ended it; the plain case
    // loads within 2.
    const Case cases[] = {{"", 2, true}, {"slow", 6.2, false}, {"no-fill", 1.5, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Profile);
        seen.clear();
        engine.reset();
        dir = std::make_unique<test::TempDir>();
        engine = std::make_unique<Engine>(
            EngineOptions{.DataDir = dir->Path(), .Seed = 5, .AdProfile = c.Profile});
        AdsBrokerSettings settings;
        settings.AllowRewardedLongLoad = true;
        settings.LoadingGiveUpSeconds = 6;
        broker = EnsureAdsManager(engine->GetWorld(), settings);
        engine->RunSeconds(0.7); // the SDK is up, its first rewarded ad still loading
        ASSERT_FALSE(broker->IsRewardLoaded());
        broker->CallReward(Request("ads_reward_getsoftmoney"));
        SceneObject* overlay = engine->GetWorld().FindObject("AdLoadingScreen", true);
        SceneObject* message = engine->GetWorld().FindObject("AdNoVideoMessage", true);
        ASSERT_TRUE(overlay && message);
        EXPECT_TRUE(overlay->ActiveSelf());
        engine->RunSeconds(c.Run);
        EXPECT_FALSE(overlay->ActiveSelf());
        if (c.Shown) {
            EXPECT_EQ(MaxSdk::Instance()->ShowingAd(), MaxAdKind::Rewarded);
            EXPECT_EQ(seen, std::vector<std::string>{"display"});
            EXPECT_FALSE(message->ActiveSelf());
            continue;
        }
        EXPECT_EQ(seen, std::vector<std::string>{"not waited"});
        EXPECT_EQ(broker->CurrentAd(), nullptr);
        EXPECT_TRUE(message->ActiveSelf());
        // The line goes, and an ad that loads later is not shown to a player who has moved on.
        engine->RunSeconds(4);
        EXPECT_FALSE(message->ActiveSelf());
        EXPECT_FALSE(MaxSdk::Instance()->ShowingAd());
    }
}

} // namespace
} // namespace fb
