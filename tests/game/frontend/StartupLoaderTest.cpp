/*
 * Checks what has to happen before the menu scene starts loading, using loaders wired to events,
 * flags and counters that the test controls. The start-up loader polls once a frame and needs all
 * of three conditions: the day report, the SDK's notice and an existing broker. The ad layer's own
 * loader is satisfied by any one of its conditions. Scene loading itself is followed through the
 * percentage shown to the player.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>

#include "engine/core/Log.hpp"
#include "engine/core/World.hpp"
#include "engine/runtime/Engine.hpp"
#include "game/analytics/DayEventHelper.hpp"
#include "game/frontend/FancyLoad.hpp"
#include "game/frontend/LoadScreenDisplayer.hpp"
#include "game/frontend/MoveToMenu.hpp"
#include "game/frontend/vantor/MoveToMenu.hpp"
#include "support/TempDir.hpp"

namespace fb {
namespace {

// The enumerator order matters: sorting and permuting the conditions below go by it.
enum class Cond { Day, Sdk, Broker };

// A start-up scene in code: the day reporter, an SDK notice and a broker flag the test controls.
class StartupTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine.GetWorld().RegisterScene("Menu", [](World& w) { w.CreateObject("MenuRoot"); });
    }
    // Builds in the current world rather than the fixture engine's, so a test that makes a second
    // engine gets its loader there. The links point at the fixture's events and flags, which must
    // therefore outlive the loader.
    MoveToMenu* Build() {
        World& w = World::Current();
        day = w.CreateObject("DayEvent")->AddComponent<DayEventHelper>();
        auto* loader = w.CreateObject("Loader")->AddComponent<MoveToMenu>();
        AdLayerLinks links;
        links.SdkInitialised = &sdkInitialised;
        links.TermsAccepted = &termsAccepted;
        links.BrokerExists = [this] { return broker; };
        links.InitBroker = [this] { ++brokerInits; };
        loader->SetAdLayer(links);
        loader->SetDayEvent(day->GetHandle<DayEventHelper>());
        loader->SetScene("Menu");
        return loader;
    }
    void Apply(Cond c) {
        switch (c) {
        case Cond::Day:
            day->DayReportDone = true;
            break;
        case Cond::Sdk:
            sdkInitialised.Raise();
            break;
        case Cond::Broker:
            broker = true;
            break;
        }
    }
    bool MenuLoadStarted() const { return FancyLoad::SceneToLoad() == "Menu"; }

    test::TempDir dir;
    Engine engine{{.DataDir = dir.Path(), .Seed = 1}};
    Event<> sdkInitialised;
    Event<> termsAccepted;
    DayEventHelper* day = nullptr;
    bool broker = false;
    int brokerInits = 0;
};

TEST_F(StartupTest, MenuLoadStartsAtTheFirstCheckAfterTheLastOfTheThreeConditionsInAnyOrder) {
    std::array<Cond, 3> order = {Cond::Broker, Cond::Day, Cond::Sdk};
    // next_permutation stops at the last sorted order, so the walk must begin at the first one
    // (Day, Sdk, Broker) to cover all 3! = 6.
    std::sort(order.begin(), order.end());
    do {
        // Each round gets its own engine, so no loader, day report or started load is carried
        // over. The Menu scene must be registered again, as SetUp did that for the fixture's
        // engine only.
        Engine fresh{{.DataDir = dir.Path(), .Seed = 1}};
        fresh.GetWorld().RegisterScene("Menu", [](World& w) { w.CreateObject("MenuRoot"); });
        broker = false;
        // The event belongs to the fixture and outlives each round's engine, so the listener of
        // the previous round's loader has to be dropped before a new one is built.
        sdkInitialised.Clear();
        Build();
        fresh.RunFrames(2);
        ASSERT_TRUE(day->DayReportDone) << "the day report goes out at the first check";
        day->DayReportDone = false; // replayed below at its place in the order
        for (std::size_t i = 0; i < order.size(); ++i) {
            EXPECT_FALSE(MenuLoadStarted()) << "before condition " << i;
            // Several checks pass with a condition still missing, so a loader that accepted one or
            // two of the three would be caught at the next expectation.
            fresh.RunFrames(3);
            Apply(order[i]);
        }
        EXPECT_FALSE(MenuLoadStarted()) << "a condition is seen at the next frame's check";
        fresh.RunFrames(1);
        EXPECT_TRUE(MenuLoadStarted());
        fresh.RunFrames(5);
        EXPECT_EQ(fresh.GetWorld().ActiveScene(), "Menu");
    } while (std::next_permutation(order.begin(), order.end()));
}

TEST_F(StartupTest, TermsInitialiseTheBrokerButDoNotLoadTheMenuAndTheDayReportGoesOutOnce) {
    // Capturing starts before the first frame, because that is when the day report is logged.
    LogCapture log;
    MoveToMenu* loader = Build();
    engine.RunFrames(1);
    termsAccepted.Raise();
    termsAccepted.Raise();
    EXPECT_TRUE(loader->TermsAccepted());
    EXPECT_EQ(brokerInits, 2) << "the broker itself makes a second initialisation do nothing";
    broker = true;
    // The day report and the broker are now both in place, so the SDK's notice is all that holds
    // the menu back. Thirty checks also show that the report is not logged again.
    engine.RunFrames(30);
    EXPECT_FALSE(MenuLoadStarted()) << "without the SDK's notice the menu never loads";
    EXPECT_EQ(log.Count("Last startup day:"), 1);
    sdkInitialised.Raise();
    engine.RunFrames(1);
    EXPECT_TRUE(MenuLoadStarted());
}

TEST_F(StartupTest, AnSdkThatInitialisedBeforeTheLoaderListenedStillCounts) {
    bool already = true;
    MoveToMenu* loader = Build();
    AdLayerLinks links;
    links.SdkAlreadyInitialised = [&already] { return already; };
    links.BrokerExists = [] { return true; };
    // Replaces the links from Build before the first frame. The new ones carry no SDK event, so
    // the loader can learn of the SDK only by asking whether it is already initialised.
    loader->SetAdLayer(links);
    engine.RunFrames(3);
    EXPECT_TRUE(loader->SdkInitialised());
    EXPECT_TRUE(MenuLoadStarted());
}

// The percentage divides progress by 0.9: a ready load gives 0.9 / 0.9 = 100%, a finished one 1 /
// 0.9 = 111%, with no clamp to 100.
TEST_F(StartupTest, LoadPercentIsProgressOverNineTenthsAndKeepsTheFinishedValue) {
    EXPECT_EQ(FancyLoad::LoadPercent(), 0.0f);
    EXPECT_EQ(LoadScreenDisplayer::PercentText(FancyLoad::LoadPercent()), "0%");
    FancyLoad::LoadScene("Menu");
    std::vector<std::string> shown;
    for (int i = 0; i < 6; ++i) {
        engine.RunFrames(1);
        shown.push_back(LoadScreenDisplayer::PercentText(FancyLoad::LoadPercent()));
    }
    // The engine shows a load as ready (0.9) for one frame, then the finished load at 1.
    EXPECT_EQ(shown, (std::vector<std::string>{"100%", "111%", "111%", "111%", "111%", "111%"}));
    EXPECT_EQ(engine.GetWorld().ActiveScene(), "Menu");
    EXPECT_EQ(LoadScreenDisplayer::PercentText(0.5f), "50%");
}

// A condition the test switches.
struct Flag : VantorAds::PreGameCondition {
    bool Done = false;
    int Inits = 0;
    void Init() override { ++Inits; }
    bool IsDone() override { return Done; }
};
struct CountingLoader : VantorAds::GameLoader {
    int Loads = 0;
    void LoadGame() override { ++Loads; }
};

TEST_F(StartupTest, AdLayerLoaderProceedsOnAnyOneConditionAndNeverWithNone) {
    World& w = engine.GetWorld();
    auto* gameLoader = w.CreateObject("GameLoader")->AddComponent<CountingLoader>();
    auto* a = w.CreateObject("A")->AddComponent<Flag>();
    auto* b = w.CreateObject("B")->AddComponent<Flag>();
    auto* withTwo = w.CreateObject("WithTwo")->AddComponent<VantorAds::MoveToMenu>();
    withTwo->SetConditions(
        {a->GetHandle<VantorAds::PreGameCondition>(), b->GetHandle<VantorAds::PreGameCondition>()});
    withTwo->SetGameLoader(gameLoader->GetHandle<VantorAds::GameLoader>());
    withTwo->SetBrokerExists([] { return true; });
    auto* withNone = w.CreateObject("WithNone")->AddComponent<VantorAds::MoveToMenu>();
    withNone->SetGameLoader(gameLoader->GetHandle<VantorAds::GameLoader>());
    // Both loaders have a broker and share one counter. A total of 1 at the end therefore means
    // that the first loaded once without repeating and that the second did not load.
    withNone->SetBrokerExists([] { return true; });
    engine.RunFrames(5);
    EXPECT_EQ(a->Inits, 1);
    EXPECT_EQ(b->Inits, 1);
    EXPECT_EQ(gameLoader->Loads, 0);
    b->Done = true;
    engine.RunFrames(1);
    EXPECT_EQ(gameLoader->Loads, 1) << "the second condition alone is enough";
    engine.RunFrames(30);
    EXPECT_EQ(gameLoader->Loads, 1) << "the loader with no conditions never loads";
}

} // namespace
} // namespace fb
