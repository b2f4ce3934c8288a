/*
 * Drives the rate-us window and its prompt in a real engine over a temporary data directory. The
 * window asks for a ticket as it starts, a launch spends it on showing the prompt, and the ticket
 * is gone once the prompt closes, so the next launch has to ask again. When no ticket can be had
 * the store page opens instead, which a recording URL launcher catches. Answers are followed into
 * the settings and the analytics lines.
 */
#include <gtest/gtest.h>

#include "support/AnalyticsLines.hpp"

#include "engine/core/Application.hpp"
#include "engine/core/World.hpp"
#include "engine/runtime/Engine.hpp"
#include "engine/storage/Stores.hpp"
#include "game/frontend/RateUsPrompt.hpp"
#include "game/frontend/RateUsWindow.hpp"
#include "platform/EventsService.hpp"
#include "support/TempDir.hpp"

namespace fb {
namespace {

class RateUsTest : public ::testing::Test {
protected:
    void SetUp() override {
        Application::SetUrlLauncher([this](const std::string& url) {
            opened.push_back(url);
            return true;
        });
        World& w = engine.GetWorld();
        SceneObject* panel = w.CreateObject("RateUsPanel");
        panel->SetActive(false);
        SceneObject* o = w.CreateObject("RateUs");
        window = o->AddComponent<RateUsWindow>();
        prompt = o->AddComponent<RateUsPrompt>();
        prompt->SetPanel(panel->GetHandle());
    }
    // The launcher is set statically and captures the fixture, so it must be cleared before the
    // fixture is gone.
    void TearDown() override { Application::SetUrlLauncher(nullptr); }
    // Half a second is enough for a ticket request to be answered; the single frame after the
    // second launch below is not.
    void Settle() { engine.RunSeconds(0.5); }

    // Declared before the engine, which takes its path: members are destroyed in reverse, so the
    // engine goes before its directory.
    test::TempDir dir;
    Engine engine{{.DataDir = dir.Path(), .Seed = 1}};
    RateUsWindow* window = nullptr;
    RateUsPrompt* prompt = nullptr;
    std::vector<std::string> opened;
};

TEST_F(RateUsTest, EachLaunchUsesOneTicketAndAsksForTheNextFirst) {
    Settle();
    EXPECT_TRUE(window->HasTicket()) << "asked for as the window starts";
    RateUsWindow::ActiveWindow(true);
    engine.RunFrames(1);
    EXPECT_TRUE(prompt->IsShown());
    EXPECT_TRUE(window->HasTicket()) << "held until the flow ends";
    prompt->Close();
    engine.RunFrames(1);
    EXPECT_FALSE(window->HasTicket());
    RateUsWindow::ActiveWindow(true);
    engine.RunFrames(1);
    EXPECT_FALSE(prompt->IsShown()) << "a new ticket is requested first";
    Settle();
    EXPECT_TRUE(prompt->IsShown());
    prompt->Close();
    Settle();
    EXPECT_TRUE(opened.empty());
}

TEST_F(RateUsTest, WithoutInternetTheStorePageOpensInsteadTwice) {
    engine.SetOffline(true);
    Settle();
    EXPECT_FALSE(window->HasTicket());
    EXPECT_TRUE(opened.empty()) << "the first request is not forced";
    RateUsWindow::ActiveWindow(true);
    Settle();
    // The forced request fails and opens the page; the launch without a ticket fails and opens it again.
    EXPECT_EQ(opened.size(), 2u);
    EXPECT_FALSE(prompt->IsShown());
}

TEST_F(RateUsTest, AnswersAreReportedAndRemembered) {
    window->SendRateUsData(4);
    // The setting only marks that an answer was given: a rating of 4 still stores 1, and the 4
    // itself travels in the event.
    EXPECT_EQ(Settings::GetInt(RateUsWindow::RateUsKey), 1);
    window->MoveToStore();
    ASSERT_EQ(opened.size(), 1u);
    EventsService::SendEventsBuffer();
    auto events = test::AnalyticsLines(dir.Path(), "events");
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0]["event"], "rate_us");
    EXPECT_EQ(events[0]["params"][0]["name"], "show_reason");
    EXPECT_EQ(events[0]["params"][0]["value"], "new_player");
    EXPECT_EQ(events[0]["params"][1]["name"], "rate_result");
    EXPECT_EQ(events[0]["params"][1]["value"], 4);
}

} // namespace
} // namespace fb
