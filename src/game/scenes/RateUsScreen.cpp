/*
 * Builds the review prompt on a canvas of its own and decides whether it may open. The window
 * component sends the score or goes to the store, while the prompt component closes the panel, and
 * the buttons tie the two together. The panel starts hidden, so AddRateUsScreen only prepares it,
 * and OpenRateUs later makes the request through a static call that needs no pointer to the
 * canvas.
 */
#include "game/scenes/RateUsScreen.hpp"

#include <string>

#include "engine/core/SceneObject.hpp"
#include "engine/core/World.hpp"
#include "engine/storage/Stores.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"
#include "game/frontend/CanvasFitter.hpp"
#include "game/frontend/PinToSafeArea.hpp"
#include "game/frontend/RateUsPrompt.hpp"
#include "game/frontend/RateUsWindow.hpp"
#include "game/scenes/PopUpFrame.hpp"
#include "game/scenes/SceneLook.hpp"
#include "game/scenes/UiKit.hpp"

namespace fb {

namespace {
// Above the end-of-stage screens.
constexpr int RateUsOrder = 40;
} // namespace

void AddRateUsScreen(World& world, const SceneLook& look) {
    SceneObject* canvas = ui::Canvas(world, "RateUsCanvas", RateUsOrder);
    canvas->AddComponent<CanvasFitter>();
    SceneObject* safe = ui::Object(world, "RateUsSafeArea", canvas);
    ui::Rect(safe)->Stretch();
    safe->AddComponent<PinToSafeArea>();
    PopUpFrame frame = BuildPopUpFrame(world, safe, "RateUsPanel", "ENJOYING IT?", look, 860);
    // Both components sit on the canvas, not on the panel, because the panel's root is inactive
    // until the prompt is shown.
    auto* window = canvas->AddComponent<RateUsWindow>();
    auto* prompt = canvas->AddComponent<RateUsPrompt>();
    prompt->SetPanel(frame.Root->GetHandle());
    // The button callbacks keep handles and check them at each tap, so a callback never uses a
    // destroyed component.
    Handle<RateUsWindow> windowHandle = window->GetHandle<RateUsWindow>();
    Handle<RateUsPrompt> promptHandle = prompt->GetHandle<RateUsPrompt>();

    SceneObject* note = ui::Anchored(world, "RateUsNote", frame.Content, {0.5f, 1}, {0, -60}, {760, 110});
    ui::Label(world, "Text", note, "Tap a star to rate Flagball", 48, look.TextColor, false);
    for (int score = 1; score <= 5; ++score) {
        // Centres are 150 apart and stars 130 wide, leaving gaps of 20: star 1 sits at -300, star
        // 3 at 0 and star 5 at 300.
        Button* star =
            ui::MakeButton(world, "RateStar" + std::to_string(score), frame.Content, "\u2605", look.WinColor,
                           {0.5f, 1}, {-300.0f + 150.0f * float(score - 1), -190}, {130, 130}, 84);
        // The score is captured by value, so each star keeps its own number after the loop moves
        // on.
        star->AddSceneListener(
            [windowHandle, promptHandle, score] {
                if (RateUsWindow* w = windowHandle.Get()) {
                    w->SendRateUsData(score);
                }
                if (RateUsPrompt* p = promptHandle.Get()) {
                    p->Close();
                }
            },
            window);
    }
    Button* store = ui::MakeButton(world, "RateStoreButton", frame.Content, "RATE IN STORE", look.ButtonGreen,
                                   {0.5f, 0}, {0, 225}, {600, 140}, 60);
    store->AddSceneListener(
        [windowHandle, promptHandle] {
            if (RateUsWindow* w = windowHandle.Get()) {
                w->MoveToStore();
            }
            if (RateUsPrompt* p = promptHandle.Get()) {
                p->Close();
            }
        },
        window);
    Button* later = ui::MakeButton(world, "RateLaterButton", frame.Content, "LATER", look.ButtonGrey,
                                   {0.5f, 0}, {0, 70}, {400, 110}, 52);
    auto close = [promptHandle] {
        if (RateUsPrompt* p = promptHandle.Get()) {
            p->Close();
        }
    };
    // "Later" and the close button share one action: they close the prompt without sending a score
    // or opening the store.
    later->AddSceneListener(close, window);
    frame.Close->AddSceneListener(close, window);
}

void OpenRateUs() {
    // Only the key's presence counts, whatever value is stored under it.
    if (!Settings::HasKey(RateUsWindow::RateUsKey)) {
        RateUsWindow::ActiveWindow(true);
    }
}

} // namespace fb
