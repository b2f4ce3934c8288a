/*
 * Checks the two consent steps of the start: the terms condition, which builds a panel from a
 * template and waits for its accept button, and the ad consent menu, which stores either answer
 * and announces it. Both keep their state in the settings, so the tests write those first to stand
 * for an earlier run. The order of effects on acceptance matters and is observed from inside the
 * callbacks.
 */
#include <gtest/gtest.h>

#include "engine/core/Application.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/World.hpp"
#include "engine/runtime/Engine.hpp"
#include "engine/storage/Stores.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/RectTransform.hpp"
#include "game/frontend/GDPRMenu.hpp"
#include "game/frontend/vantor/TermsAndATT.hpp"
#include "game/frontend/vantor/UITermsPanel.hpp"
#include "support/TempDir.hpp"

namespace fb::VantorAds {
namespace {

// Remembers whether it was told, and what the condition looked like at that moment.
struct Element : Component, ITermsElement {
    bool Told = false;
    bool StoredWhenTold = false;
    void SetStatus(bool status) override {
        Told = status;
        // Read during the call rather than afterwards, so this is true only if the acceptance was
        // stored before the elements were told.
        StoredWhenTold = Settings::GetInt(TermsAndATT::TermsAcceptedKey) == 1;
    }
};

class TermsTest : public ::testing::Test {
protected:
    void SetUp() override {
        Application::SetUrlLauncher([this](const std::string& url) {
            opened.push_back(url);
            return true;
        });
    }
    void TearDown() override { Application::SetUrlLauncher(nullptr); }
    // The condition with a panel template that builds an accept and a privacy button.
    TermsAndATT* Condition(bool withCanvas) {
        World& w = engine.GetWorld();
        if (withCanvas) {
            SceneObject* canvas = w.CreateObject("Canvas");
            RectTransform::Ensure(*canvas);
            canvas->AddComponent<Canvas>();
        }
        SceneObject* o = w.CreateObject("Terms");
        // The element shares the object with the condition and is not linked to it by the test;
        // being told shows that the condition found it.
        element = o->AddComponent<Element>();
        auto* terms = o->AddComponent<TermsAndATT>();
        // Runs when the condition builds its panel, not here. A null panelObject therefore means
        // that no panel was asked for, and the link has to be set before Init.
        terms->SetPanelTemplate([this](World& world, SceneObject* parent) {
            SceneObject* p = world.CreateObject("TermsPanel", parent);
            panelObject = p;
            accept = world.CreateObject("Accept", p)->AddComponent<Button>();
            privacy = world.CreateObject("Privacy", p)->AddComponent<Button>();
            auto* panel = p->AddComponent<UITermsPanel>();
            panel->SetAcceptButton(accept->GetHandle<Button>());
            panel->SetPrivacyButton(privacy->GetHandle<Button>());
            panel->SetPrivacyLink(link);
            return panel;
        });
        return terms;
    }
    test::TempDir dir;
    Engine engine{{.DataDir = dir.Path(), .Seed = 1}};
    Element* element = nullptr;
    SceneObject* panelObject = nullptr;
    Button* accept = nullptr;
    Button* privacy = nullptr;
    std::string link = "https://example.com/privacy";
    std::vector<std::string> opened;
};

TEST_F(TermsTest, AcceptingStoresTellsRaisesAndOnlyThenClosesThePanel) {
    TermsAndATT* terms = Condition(true);
    bool panelAliveWhenRaised = false;
    terms->Init();
    // The listener looks at the panel at the moment of the event: if it were closed first, its
    // object would already be marked for destruction.
    terms->EventOnTermsAccepted.Subscribe(
        [&] { panelAliveWhenRaised = panelObject && !panelObject->IsDestroyPending(); });
    engine.RunFrames(1);
    ASSERT_NE(panelObject, nullptr);
    EXPECT_FALSE(terms->IsDone());
    privacy->Click();
    EXPECT_EQ(opened, (std::vector<std::string>{link}));
    EXPECT_FALSE(panelObject->IsDestroyPending()) << "the privacy link leaves the panel up";
    accept->Click();
    EXPECT_TRUE(terms->IsDone());
    EXPECT_TRUE(element->Told);
    EXPECT_TRUE(element->StoredWhenTold);
    EXPECT_TRUE(panelAliveWhenRaised);
    EXPECT_EQ(Settings::GetInt(TermsAndATT::TermsAcceptedKey), 1);
}

TEST_F(TermsTest, AnEarlierAcceptancePassesAtOnceAndAResetAsksAgain) {
    Settings::SetInt(TermsAndATT::TermsAcceptedKey, 1);
    TermsAndATT* terms = Condition(true);
    terms->Init();
    EXPECT_TRUE(terms->IsDone());
    EXPECT_EQ(panelObject, nullptr);
    // Wipes the stored acceptance, so the second condition starts as on a first run. The first one
    // has already passed and is not consulted again.
    Settings::DeleteAll();
    TermsAndATT* again = Condition(true);
    again->Init();
    EXPECT_FALSE(again->IsDone());
    EXPECT_NE(panelObject, nullptr);
}

TEST_F(TermsTest, NoCanvasLogsAndTheConditionStaysOpen) {
    TermsAndATT* terms = Condition(false);
    LogCapture log;
    terms->Init();
    EXPECT_TRUE(log.Contains(LogLevel::Error, "No suitable canvas for the terms panel"));
    EXPECT_FALSE(terms->IsDone());
}

TEST_F(TermsTest, AnEmptyPrivacyLinkDoesNothing) {
    // Has to come before Init, since the template hands the link to the panel as it is built.
    link.clear();
    Condition(true)->Init();
    engine.RunFrames(1);
    privacy->Click();
    EXPECT_TRUE(opened.empty());
}

// An empty optional means the key is absent. The panel shows unless either key holds 1, so a
// stored 2 or a declined 0 still asks. Ads are personalised only when the stored key is 1 and the
// declined key is not: with 1/1 the refusal wins.
TEST_F(TermsTest, ConsentAsksUntilAnsweredEitherWayAndOnlyAStoredOneIsAnAcceptance) {
    struct Case {
        std::optional<int> Stored;
        std::optional<int> Declined;
        bool Shown;
        bool Personalised;
    };
    for (const Case& c : {Case{{}, {}, true, false}, Case{0, {}, true, false}, Case{2, {}, true, false},
                          Case{1, {}, false, true}, Case{0, 1, false, false}, Case{1, 1, false, false},
                          Case{{}, 0, true, false}}) {
        auto store = [](const char* key, std::optional<int> value) {
            // An empty value deletes the key instead of skipping it, or the previous case's value
            // would remain.
            value ? Settings::SetInt(key, *value) : Settings::DeleteKey(key);
        };
        store(GDPRMenu::Key, c.Stored);
        store(GDPRMenu::DeclinedKey, c.Declined);
        const std::string name =
            std::to_string(c.Stored.value_or(-1)) + "/" + std::to_string(c.Declined.value_or(-1));
        // Asked before this pass creates a menu, so the answer comes from the settings alone.
        EXPECT_EQ(AdConsent::PersonalisedAds(), c.Personalised) << name;
        // Both answers are tried from every starting state, even where the panel stays hidden, so
        // an earlier choice can be reversed: from 0/1, accepting gives 1/0.
        for (bool accept : {true, false}) {
            SceneObject* panel = engine.GetWorld().CreateObject("Consent");
            auto* consent = engine.GetWorld().CreateObject("Menu")->AddComponent<GDPRMenu>();
            consent->SetPanel(panel->GetHandle());
            engine.RunFrames(1);
            EXPECT_EQ(panel->ActiveSelf(), c.Shown) << name;
            std::vector<bool> told;
            // The vector lives for one pass only, so the listener must not outlast it; it is
            // registered with the consent menu, which is destroyed at the end of the pass.
            AdConsent::Changed().Subscribe([&told](bool personalised) { told.push_back(personalised); },
                                           consent);
            accept ? consent->Accept() : consent->Decline();
            EXPECT_FALSE(panel->ActiveSelf());
            // Each answer writes both keys, so a changed mind leaves no contradictory pair behind.
            EXPECT_EQ(Settings::GetInt(GDPRMenu::Key), accept ? 1 : 0);
            EXPECT_EQ(Settings::GetInt(GDPRMenu::DeclinedKey), accept ? 0 : 1);
            // Exactly one notice, carrying the answer just given.
            EXPECT_EQ(told, std::vector<bool>{accept});
            engine.GetWorld().Destroy(&consent->Object());
            engine.GetWorld().Destroy(panel);
            // Answering overwrote both keys; they are put back so that the decline pass starts
            // from the same state as the accept pass.
            store(GDPRMenu::Key, c.Stored);
            store(GDPRMenu::DeclinedKey, c.Declined);
        }
    }
}

} // namespace
} // namespace fb::VantorAds
