/*
 * Exercises the broker's own decisions with the SDK side replaced by fakes. A real AdsWork sits on
 * an object with FakeAdapter; when the broker initialises, the adapter adds the ad and analytics
 * fakes to that same object. The fakes and the requests' continuations write into one Trace, so a
 * single list shows in which order the broker asked, fell back and answered. The tests set the
 * trace's flags to decide what is loaded and what is accepted, and mostly run a frame first so
 * that the broker is initialised before they make calls.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/core/World.hpp"
#include "engine/runtime/Engine.hpp"
#include "game/ads/AdsWork.hpp"

namespace fb {
namespace {

// What the fakes saw, in order, shared by every fake of one broker.
struct Trace {
    std::vector<std::string> Calls;
    bool InterLoaded = false, RewardLoaded = false;
    // What the try calls answer, independent of the loaded flags. A test can therefore have a
    // loaded ad refused or, as in the waiting test, have one accepted that was not marked loaded.
    bool InterShows = false, RewardShows = false;
    bool BannerOpen = false;
};

// T is null until FakeAdapter::Init sets it, and the loaded query and the try call read through
// it, so the component is usable only when added there.
struct FakeInter : Component, IAdInterstitial {
    Trace* T = nullptr;
    AdAction Load;
    AnalyticHandle A;
    AnalyticHandle Analytic() const override { return A; }
    void SetAnalytic(AnalyticHandle a) override { A = a; }
    AdAction& OnAdLoad() override { return Load; }
    bool IsLoadAd() override { return T->InterLoaded; }
    bool TryCallInterstitial(const AdRequestPtr& request) override {
        T->Calls.push_back("try inter " + request->PlacementName);
        if (T->InterShows) {
            Shown = request;
        }
        return T->InterShows;
    }
    // The last accepted request. A test runs its OnClose to play the ad being closed, which the
    // fake does not do by itself.
    AdRequestPtr Shown;
};

struct FakeRewarded : Component, IAdRewarded {
    Trace* T = nullptr;
    // The broker hangs its own actions here while a request waits. Running the list by hand plays
    // the part of an ad that has finished loading.
    AdAction Load;
    AnalyticHandle A;
    AnalyticHandle Analytic() const override { return A; }
    void SetAnalytic(AnalyticHandle a) override { A = a; }
    AdAction& OnAdLoad() override { return Load; }
    bool IsLoadAd() override { return T->RewardLoaded; }
    bool TryCallRewarded(const AdRequestPtr& request) override {
        T->Calls.push_back("try reward " + request->PlacementName);
        if (T->RewardShows) {
            Shown = request;
        }
        return T->RewardShows;
    }
    AdRequestPtr Shown;
};

struct FakeBanner : Component, IAdBanner {
    Trace* T = nullptr;
    AnalyticHandle A;
    AnalyticHandle Analytic() const override { return A; }
    void SetAnalytic(AnalyticHandle a) override { A = a; }
    // Show and hide have to keep this flag up to date, because the broker acts only when the
    // wanted status differs from the present one.
    bool IsOpen() const override { return T->BannerOpen; }
    void ShowBanner() override {
        T->Calls.push_back("show banner");
        T->BannerOpen = true;
    }
    void HideBanner() override {
        T->Calls.push_back("hide banner");
        T->BannerOpen = false;
    }
};

struct FakeAnalytic : Component, IAdAnalytic {
    Trace* T = nullptr;
    bool ConnectionStatus() const override { return true; }
    // No fake calls this, so an available line in a trace was sent by the broker itself.
    void VideoAdsAvailable(AdType type, const std::string& placement, AdResult result) override {
        T->Calls.push_back(std::string("available ") + ToString(type) + " " + placement + " " +
                           ToString(result));
    }
    void VideoAdsStarted(AdType, const std::string&, AdResult) override { T->Calls.push_back("started"); }
    void VideoAdsWatch(AdType, const std::string&, AdResult, const AdRevenue&) override {
        T->Calls.push_back("watch");
    }
};

struct FakeAdapter : Component, IAdAdapter {
    Trace* T = nullptr;
    int Inits = 0;
    void Init() override {
        // Counted so that a test can tell a repeated initialisation from a single one. The four
        // fakes exist only after this call, so fetching one of them needs an initialised broker. T
        // must be set on the adapter beforehand, since it is handed on here.
        ++Inits;
        Object().AddComponent<FakeInter>()->T = T;
        Object().AddComponent<FakeRewarded>()->T = T;
        Object().AddComponent<FakeBanner>()->T = T;
        Object().AddComponent<FakeAnalytic>()->T = T;
    }
    void CallDebug() override {}
    bool IsInterstitialLoaded() override { return T->InterLoaded; }
    bool IsRewardedLoaded() override { return T->RewardLoaded; }
    void SetPersonalisedAds(bool personalised) override { Personalised = personalised; }
    bool PersonalisedAds() const override { return Personalised; }
    bool Personalised = true;
};

class AdsWorkTest : public ::testing::Test {
protected:
    // The broker is not initialised yet on return: that happens in a later frame or through Init.
    // Tests rely on this gap to set switches such as LateInit or the automatic start first.
    AdsWork* MakeBroker(const std::string& name = "Ads") {
        SceneObject* o = world.CreateObject(name);
        o->AddComponent<FakeAdapter>()->T = &trace;
        auto* broker = o->AddComponent<AdsWork>();
        broker->UseInterstitial = broker->UseRewarded = broker->UseBanner = true;
        return broker;
    }
    // A request whose continuations write into the trace.
    AdRequestPtr Request(const std::string& placement) {
        auto r = AdRequest::Make(placement);
        r->OnClose.Append([this] { trace.Calls.push_back("close"); });
        r->OnReward.Append([this] { trace.Calls.push_back("reward"); });
        r->OnNotWaited.Append([this] { trace.Calls.push_back("not waited"); });
        return r;
    }
    Engine engine{{.Seed = 1}};
    World& world = engine.GetWorld();
    Trace trace;
};

TEST_F(AdsWorkTest, FirstBrokerBecomesManagerInitialisesOnceAndSurvivesLoads) {
    world.RegisterScene("A", [](World&) {});
    world.RegisterScene("B", [](World&) {});
    world.LoadSceneNow("A");
    AdsWork* first = MakeBroker();
    engine.RunFrames(1);
    ASSERT_EQ(AdsWork::Manager(), first);
    first->Init(); // the consent step calling again
    EXPECT_EQ(first->Object().GetComponent<FakeAdapter>()->Inits, 1);

    world.LoadSceneNow("B");
    ASSERT_EQ(AdsWork::Manager(), first);
    // Held as a handle and not a pointer, because the second broker's object is expected to be
    // destroyed within the next frames; the handle then tests false.
    Handle<SceneObject> second = MakeBroker("Second")->Object().GetHandle();
    engine.RunFrames(2);
    EXPECT_FALSE(second);
    EXPECT_EQ(AdsWork::Manager(), first);
}

TEST_F(AdsWorkTest, WithoutAutoInitTheBrokerWaitsForInit) {
    AdsWork* manual = MakeBroker();
    manual->SetAllowAutoInit(false);
    engine.RunFrames(3);
    // Becoming the manager and being initialised are separate steps: the first happens in these
    // frames, the second waits for the call.
    EXPECT_EQ(AdsWork::Manager(), manual);
    EXPECT_FALSE(manual->IsInit());
    manual->Init();
    EXPECT_TRUE(manual->IsInit());
}

TEST_F(AdsWorkTest, LateInitWaitsTwoThirdsOfASecond) {
    AdsWork* late = MakeBroker();
    late->LateInit = true;
    engine.RunSeconds(0.6);
    EXPECT_FALSE(late->IsInit());
    engine.RunSeconds(0.1);
    EXPECT_TRUE(late->IsInit());
}

// Each row: the switches, what is loaded and what the adapter accepts, then what the broker did.
struct Row {
    const char* Name;
    bool Rewarded; // CallReward, else CallInterstitial
    // Use and LongLoad each set the switch for both kinds of ad at once; Cross lets one kind fill
    // in for the other.
    bool Use, Cross, LongLoad;
    bool InterLoaded, RewardLoaded, InterShows, RewardShows;
    std::vector<std::string> Expected;
    bool Overlay;
    bool Held; // the request is still held afterwards
};

TEST_F(AdsWorkTest, DecisionTable) {
    // Rows are filled by position, in the order of Row's fields. In "inter substituted by
    // rewarded", Use and Cross are on and only RewardLoaded and RewardShows are true: the
    // interstitial is tried and refused, a rewarded ad is loaded and cross ads are allowed, so
    // that one is tried and accepted and the request stays held. Two differences are easy to
    // break: a refused substitute still pays a reward request but only closes an interstitial one,
    // and with rewarded ads switched off the reward comes after close, not before it.
    const std::vector<Row> rows = {
        {"inter off: only close",
         false,
         false,
         false,
         false,
         true,
         true,
         true,
         true,
         {"close"},
         false,
         false},
        {"inter served",
         false,
         true,
         false,
         false,
         true,
         false,
         true,
         false,
         {"try inter p", "available interstitial p success"},
         false,
         true},
        {"inter substituted by rewarded",
         false,
         true,
         true,
         false,
         false,
         true,
         false,
         true,
         {"try inter p", "try reward p"},
         false,
         true},
        {"inter: rewarded loaded but cross off skips",
         false,
         true,
         false,
         false,
         false,
         true,
         false,
         true,
         {"try inter p", "close"},
         false,
         false},
        {"inter: substitute refused skips",
         false,
         true,
         true,
         false,
         false,
         true,
         false,
         false,
         {"try inter p", "try reward p", "close"},
         false,
         false},
        {"inter waits behind the overlay",
         false,
         true,
         false,
         true,
         false,
         false,
         false,
         false,
         {"try inter p"},
         true,
         true},
        {"inter skipped",
         false,
         true,
         true,
         false,
         false,
         false,
         false,
         false,
         {"try inter p", "close"},
         false,
         false},
        {"reward off: close then reward",
         true,
         false,
         false,
         false,
         true,
         true,
         true,
         true,
         {"close", "reward"},
         false,
         false},
        {"reward served",
         true,
         true,
         false,
         false,
         false,
         true,
         false,
         true,
         {"try reward p", "available rewarded p success"},
         false,
         true},
        {"reward substituted by interstitial",
         true,
         true,
         true,
         false,
         true,
         false,
         true,
         false,
         {"try reward p", "try inter p"},
         false,
         true},
        {"reward: failed substitution still pays",
         true,
         true,
         true,
         false,
         true,
         false,
         false,
         false,
         {"try reward p", "try inter p", "reward", "close"},
         false,
         false},
        {"reward waits behind the overlay",
         true,
         true,
         true,
         true,
         false,
         false,
         false,
         false,
         {"try reward p"},
         true,
         true},
        {"reward skipped without reward",
         true,
         true,
         false,
         false,
         true,
         false,
         true,
         false,
         {"try reward p", "close"},
         false,
         false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.Name);
        // Each row gets a world of its own, because a second broker in the same world would be
        // destroyed, as the first test shows.
        Engine fresh{{.Seed = 1}};
        trace = Trace{};
        trace.InterLoaded = row.InterLoaded;
        trace.RewardLoaded = row.RewardLoaded;
        trace.InterShows = row.InterShows;
        trace.RewardShows = row.RewardShows;
        SceneObject* o = fresh.GetWorld().CreateObject("Ads");
        o->AddComponent<FakeAdapter>()->T = &trace;
        SceneObject* overlay = fresh.GetWorld().CreateObject("Loading");
        // Starts hidden, so finding it active afterwards means the broker opened it.
        overlay->SetActive(false);
        auto* broker = o->AddComponent<AdsWork>();
        broker->UseInterstitial = broker->UseRewarded = row.Use;
        broker->AllowCrossAd = row.Cross;
        broker->AllowInterstitialLongLoad = broker->AllowRewardedLongLoad = row.LongLoad;
        broker->SetLoadingScreen(overlay->GetHandle());
        // The broker initialises in this frame; before it the fakes are not there to be asked.
        fresh.RunFrames(1);
        AdRequestPtr request = Request("p");
        row.Rewarded ? broker->CallReward(request) : broker->CallInterstitial(request);
        EXPECT_EQ(trace.Calls, row.Expected);
        EXPECT_EQ(overlay->ActiveSelf(), row.Overlay);
        EXPECT_EQ(broker->CurrentAd() == request, row.Held);
    }
}

TEST_F(AdsWorkTest, ASubstitutedInterstitialPaysTheRewardBeforeTheCallersCloseStep) {
    AdsWork* broker = MakeBroker();
    broker->AllowCrossAd = true;
    trace.InterLoaded = trace.InterShows = true;
    engine.RunFrames(1);
    AdRequestPtr request = Request("reward_bonus");
    broker->CallReward(request);
    auto* inter = broker->Object().GetComponent<FakeInter>();
    ASSERT_EQ(inter->Shown, request);
    trace.Calls.clear();
    request->OnClose.Run(); // the interstitial closes
    // The caller's close step was appended when the request was made, before the broker saw it. A
    // reward step merely appended after it would give close, reward, so the broker has to place it
    // in front. The caller can then count on the reward having run by the time of its close step.
    EXPECT_EQ(trace.Calls, (std::vector<std::string>{"reward", "close"}));
    EXPECT_EQ(broker->CurrentAd(), nullptr);
}

TEST_F(AdsWorkTest, AWaitingRequestIsCalledAgainWhenAnAdLoadsOrDroppedWhenThePlayerLeaves) {
    AdsWork* broker = MakeBroker();
    broker->AllowInterstitialLongLoad = true;
    SceneObject* overlay = world.CreateObject("Loading");
    broker->SetLoadingScreen(overlay->GetHandle());
    engine.RunFrames(1);
    auto* rewarded = broker->Object().GetComponent<FakeRewarded>();

    AdRequestPtr request = Request("end_level_interstitial");
    broker->CallInterstitial(request);
    EXPECT_TRUE(overlay->ActiveSelf());
    // The interstitial request also waits on the rewarded ad's loads, which is why running the
    // rewarded list below is enough to repeat the call.
    EXPECT_EQ(rewarded->Load.Count(), 2);
    trace.InterShows = true;
    trace.Calls.clear();
    rewarded->Load.Run(); // the adapter reports a load
    EXPECT_EQ(trace.Calls,
              (std::vector<std::string>{"try inter end_level_interstitial",
                                        "available interstitial end_level_interstitial success"}));
    EXPECT_FALSE(overlay->ActiveSelf());

    trace.InterShows = false;
    AdRequestPtr second = Request("end_level_interstitial");
    broker->CallInterstitial(second);
    trace.Calls.clear();
    broker->CloseLoading();
    EXPECT_EQ(trace.Calls, (std::vector<std::string>{"not waited"}));
    EXPECT_FALSE(overlay->ActiveSelf());
    EXPECT_EQ(broker->CurrentAd(), nullptr);
    // The wait must take its actions off the list again, or a later load would act for a request
    // that has been dropped.
    EXPECT_TRUE(rewarded->Load.Empty());

    broker->CloseLoading(); // nothing held: only the overlay and the load actions
    EXPECT_EQ(trace.Calls, (std::vector<std::string>{"not waited"}));
}

TEST_F(AdsWorkTest, HeldRequestIsReplacedByANewCallAndAnOldCloseStillReleases) {
    AdsWork* broker = MakeBroker();
    trace.InterShows = true;
    engine.RunFrames(1);
    AdRequestPtr first = Request("a");
    AdRequestPtr second = Request("b");
    broker->CallInterstitial(first);
    // A new call takes the place of the held request without complaint, while SetCurrentAd below
    // keeps the held one and logs an error.
    broker->CallInterstitial(second);
    EXPECT_EQ(broker->CurrentAd(), second);
    // The close step releases whatever is held without comparing requests, so closing the first
    // one also lets go of the second.
    first->OnClose.Run();
    EXPECT_EQ(broker->CurrentAd(), nullptr);

    LogCapture log;
    broker->SetCurrentAd(first);
    broker->SetCurrentAd(second);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Current ad request not null"));
    EXPECT_EQ(broker->CurrentAd(), first);
}

TEST_F(AdsWorkTest, BannerStatusOnlyCallsOnAChange) {
    AdsWork* broker = MakeBroker();
    engine.RunFrames(1);
    broker->SetBannerStatus(false);
    broker->SetBannerStatus(true);
    broker->SetBannerStatus(true);
    // With the switch off a wanted banner counts as unwanted, so the next call with true hides the
    // one that is open. Of the earlier calls, the first false and the second true find the banner
    // as asked and add nothing to the trace.
    broker->UseBanner = false;
    broker->SetBannerStatus(true);
    EXPECT_EQ(trace.Calls, (std::vector<std::string>{"show banner", "hide banner"}));
}

TEST_F(AdsWorkTest, LoadedQueriesAskTheOtherKindOnlyWithCrossAds) {
    AdsWork* broker = MakeBroker();
    engine.RunFrames(1);
    trace.InterLoaded = true;
    EXPECT_TRUE(broker->IsInterstitialLoaded());
    EXPECT_FALSE(broker->IsRewardLoaded());
    broker->AllowCrossAd = true;
    EXPECT_TRUE(broker->IsRewardLoaded());
    trace.InterLoaded = false;
    trace.RewardLoaded = true;
    EXPECT_TRUE(broker->IsInterstitialLoaded());
}

} // namespace
} // namespace fb
