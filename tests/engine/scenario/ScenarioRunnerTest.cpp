#include <gtest/gtest.h>

#include <string>

#include "engine/render/Renderer.hpp"
#include "engine/render/WorldText.hpp"
#include "engine/runtime/Engine.hpp"
#include "engine/scenario/LayoutCheck.hpp"
#include "engine/scenario/Scenario.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/CanvasGroup.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Text.hpp"
#include "support/TempDir.hpp"

namespace fb {
namespace {

// A small screen with a red button, its label, a card that can cover it and a world object with a text.
class RunnerScene : public ::testing::Test {
protected:
    void SetUp() override {
        LayoutCheck::InstallScenarioChecks(); // taps find UI objects as the game's runs do
        engine.Screen().Width = 108;
        engine.Screen().Height = 192;
        World& w = engine.GetWorld();
        SceneObject* canvas = w.CreateObject("Canvas");
        canvas->AddComponent<Canvas>();
        SceneObject* panel = w.CreateObject("Panel", canvas);
        RectTransform::Ensure(*panel)->Stretch();
        SceneObject* b = w.CreateObject("Play", panel);
        RectTransform::Ensure(*b)->SetSizeDelta({400, 200}); // the middle of the screen
        b->AddComponent<Image>()->SetColor({1, 0, 0, 1});
        b->AddComponent<Button>()->AddListener([this] { ++clicks; });
        SceneObject* label = w.CreateObject("Label", b);
        RectTransform::Ensure(*label)->Stretch();
        label->AddComponent<Text>()->SetText("PLAY");
        label->GetComponent<Text>()->SetIgnoreTaps(true);
        card = w.CreateObject("Card", canvas);
        RectTransform::Ensure(*card)->SetSizeDelta({600, 600});
        card->AddComponent<Image>()->SetColor({0, 0, 1, 1});
        card->SetActive(false);
        SceneObject* badge = w.CreateObject("Badge");
        badge->AddComponent<WorldText>()->SetText("12");
    }
    // Plays the steps; the failure message, or "" when the run passed.
    std::string Play(const std::string& text) {
        ScenarioError error;
        auto scenario = ParseScenario(text, "t.scn", &error);
        EXPECT_TRUE(scenario) << error.Line << ": " << error.Message;
        if (!scenario) {
            return "unparsed";
        }
        scenario->OutputDir = output.Path() / "shots";
        ScenarioRunner runner(std::move(*scenario));
        for (int frame = 0; frame < 600 && runner.Update(); ++frame) {
            engine.RunFrames(1);
        }
        EXPECT_TRUE(runner.Finished());
        return runner.ExitCode() == 0 ? "" : runner.FailureMessage();
    }
    test::TempDir output;
    Engine engine;
    SceneObject* card = nullptr;
    int clicks = 0;
};

TEST_F(RunnerScene, TapsReachTheObjectOrNameWhatCoversIt) {
    EXPECT_EQ(Play("tap Play\ntap Label\nwait 0.1\n"), "");
    EXPECT_EQ(clicks, 2);
    card->SetActive(true);
    std::string failure = Play("tap Play\nwait 0.1\n");
    EXPECT_NE(failure.find("t.scn:1: "), std::string::npos) << failure;
    EXPECT_NE(failure.find("covered by 'Canvas/Card'"), std::string::npos) << failure;
    EXPECT_EQ(clicks, 2);
    // A cover that lets taps through hides nothing; taps on consecutive frames are matched in order.
    card->GetComponent<Image>()->SetIgnoreTaps(true);
    EXPECT_EQ(Play("tap Play\ntap Play\ntap Panel/Play\nwait 0.1\n"), "");
    EXPECT_EQ(clicks, 5);
    // A UI object where nothing takes taps, and a world object under the UI.
    failure = Play("tap Label\nwait 0.1\n");
    EXPECT_EQ(failure, "");
    card->GetComponent<Image>()->SetIgnoreTaps(false);
    engine.GetWorld().FindObject("Play")->GetComponent<Image>()->SetIgnoreTaps(true);
    failure = Play("tap Label\nwait 0.1\n");
    EXPECT_NE(failure.find("covered by 'Canvas/Card'"), std::string::npos) << failure;
    card->SetActive(false);
    failure = Play("tap Label\nwait 0.1\n");
    EXPECT_NE(failure.find("nothing takes a tap"), std::string::npos) << failure;
}

TEST_F(RunnerScene, VisibleHiddenAndShownText) {
    struct Case {
        const char* Steps;
        const char* Failure; // "" when the steps pass
    };
    const Case cases[] = {
        {"expect-visible Play\nexpect-visible Canvas/Panel/Play\nexpect-hidden Card\nexpect-hidden Nobody\n",
         ""},
        {"expect-visible Card\n", "'Canvas/Card' is not shown (inactive)"},
        {"expect-visible Nobody\n", "no object named 'Nobody'"},
        {"expect-hidden Play\n", "'Canvas/Panel/Play' is shown"},
        {"expect-text Label \"PLAY\"\nexpect-text Play \"PLAY\"\nexpect-text Badge \"12\"\n", ""},
        {"expect-text Badge \"13\"\n", "'Badge' shows \"12\", expected \"13\""},
        {"expect-text Panel \"GO\"\n", "shows \"PLAY\", expected \"GO\""},
    };
    for (const Case& c : cases) {
        std::string failure = Play(c.Steps);
        if (*c.Failure) {
            EXPECT_NE(failure.find(c.Failure), std::string::npos) << c.Steps << " -> " << failure;
        } else {
            EXPECT_EQ(failure, "") << c.Steps;
        }
    }
    // Faded out by a canvas group, or moved off the screen: not shown.
    engine.GetWorld().FindObject("Panel")->AddComponent<CanvasGroup>()->SetAlpha(0);
    EXPECT_NE(Play("expect-visible Play\n").find("faded out or off screen"), std::string::npos);
    EXPECT_EQ(Play("expect-hidden Label\n"), "");
}

TEST_F(RunnerScene, PixelProbesCompareWithinTheTolerance) {
    // The button spans 34-74 by 86-106 px, its label in the middle.
    EXPECT_EQ(
        Play("expect-pixel 36 88 #FF0000\nexpect-pixel 35% 47% #F80404 8\nexpect-pixel 2 2 #000000 0\n"), "");
    std::string failure = Play("expect-pixel 36 88 #00FF00 40\n");
    EXPECT_NE(failure.find("t.scn:1: pixel at (36, 88) is #FF0000, expected #00FF00 within 40"),
              std::string::npos)
        << failure;
    // The frame it read is kept for a look.
    EXPECT_TRUE(std::filesystem::exists(output.Path() / "shots" / "t_line1.png"));
    card->SetActive(true);
    EXPECT_EQ(Play("expect-pixel Play #0000FF\n"), "");
    EXPECT_NE(Play("expect-pixel 200 10 #000000\n").find("off the 108x192 screen"), std::string::npos);
}

TEST_F(RunnerScene, RelativeScreenshotsGoIntoTheOutputFolder) {
    ScenarioRunner::SetScreenshotHandler(&Renderer::Screenshot);
    // The folder is made on first use, whatever the working directory is.
    EXPECT_EQ(Play("screenshot a.png\nscreenshot more/b.png\n"), "");
    EXPECT_TRUE(std::filesystem::is_regular_file(output.Path() / "shots" / "a.png"));
    EXPECT_TRUE(std::filesystem::is_regular_file(output.Path() / "shots" / "more" / "b.png"));
    ScenarioRunner::SetScreenshotHandler(nullptr);
}

} // namespace
} // namespace fb
