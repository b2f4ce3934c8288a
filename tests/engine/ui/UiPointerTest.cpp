/*
 * Sends pointer presses and releases through Input and counts the clicks that reach a Button. The
 * screen is 1080 wide like the canvas reference, so pointer positions are canvas units too. The
 * button carries one scene listener and one code listener with separate counters, and a full-size
 * cover, created later as a sibling and so on top, stays inactive until a test wants it.
 */
#include <gtest/gtest.h>

#include "engine/core/Input.hpp"
#include "engine/runtime/Engine.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"

namespace fb {
namespace {

class Tapping : public ::testing::Test {
protected:
    void SetUp() override {
        engine.Screen().Width = 1080;
        engine.Screen().Height = 1920;
        World& w = engine.GetWorld();
        SceneObject* canvas = w.CreateObject("Canvas");
        canvas->AddComponent<Canvas>();
        SceneObject* b = w.CreateObject("Play", canvas);
        RectTransform::Ensure(*b)->SetSizeDelta({400, 200}); // x 340..740, y 860..1060
        b->AddComponent<Image>();
        button = b->AddComponent<Button>();
        button->AddSceneListener([this] { ++sceneClicks; });
        button->AddListener([this] { ++codeClicks; });
        cover = w.CreateObject("Cover", canvas);
        RectTransform::Ensure(*cover)->Stretch();
        // Fully transparent, yet still a graphic: what can be seen has no say in what takes a tap.
        cover->AddComponent<Image>()->SetColor(Color::Clear());
        cover->SetActive(false);
    }
    // Press and release each get a frame of their own, as in a real tap.
    void Tap(Vec2 down, Vec2 up) {
        Input::InjectPointerDown(down);
        engine.RunFrames(1);
        Input::InjectPointerUp(up);
        engine.RunFrames(1);
    }
    Engine engine;
    Button* button = nullptr;
    SceneObject* cover = nullptr;
    int sceneClicks = 0, codeClicks = 0;
};

TEST_F(Tapping, ClickNeedsPressAndReleaseOnTheButton) {
    struct Case {
        Vec2 Down, Up;
        int Clicks;
    };
    const Case cases[] = {
        {{540, 960}, {540, 960}, 1},
        {{540, 960}, {700, 1000}, 1}, // moved but still on it
        {{540, 960}, {540, 1500}, 0}, // slid off before release
        {{540, 1500}, {540, 960}, 0}, // pressed elsewhere
    };
    for (const auto& c : cases) {
        // Listeners keep counting across cases, so the counter starts again for each.
        sceneClicks = 0;
        Tap(c.Down, c.Up);
        EXPECT_EQ(sceneClicks, c.Clicks);
    }
}

// The count tells the steps apart: the cover swallows the first tap, the second passes through it
// and makes 1, and the third hits a disabled button, so it stays 1.
TEST_F(Tapping, TopmostGraphicTakesTheTapUnlessItIgnoresTaps) {
    cover->SetActive(true);
    Tap({540, 960}, {540, 960});
    EXPECT_EQ(sceneClicks, 0);
    cover->GetComponent<Image>()->SetIgnoreTaps(true);
    Tap({540, 960}, {540, 960});
    EXPECT_EQ(sceneClicks, 1);
    button->SetInteractable(false);
    Tap({540, 960}, {540, 960});
    EXPECT_EQ(sceneClicks, 1);
}

TEST_F(Tapping, CodeListenersAreRemovedWithoutTouchingTheScenesOnes) {
    button->RemoveAllCodeListeners();
    button->AddListener([this] { codeClicks += 10; });
    Tap({540, 960}, {540, 960});
    // Had the listener from SetUp survived the removal, this would be 11.
    EXPECT_EQ(codeClicks, 10);
    EXPECT_EQ(sceneClicks, 1);
    EXPECT_EQ(button->SceneListenerCount(), 1);
    EXPECT_EQ(button->CodeListenerCount(), 1);
}

} // namespace
} // namespace fb
