/*
 * Builds the battle's rating card once, hidden, and wires its buttons; a separate check decides
 * whether to ask for it. A star tap paints the row, hands the score to the window component and
 * closes the card through the prompt component after a short delay. The store button, "later" and
 * the cross close it at once. Listeners run long after the builder has returned, so they hold
 * handles and look each object up again when tapped.
 */
#include "game/scenes/RateUsScreen.hpp"

#include <memory>
#include <string>
#include <vector>

#include "engine/core/SceneObject.hpp"
#include "engine/core/World.hpp"
#include "engine/storage/Stores.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Text.hpp"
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
// An unlit star's glyph on its grey face.
constexpr Color UnlitStar{1, 1, 1, 0.45f};
// How long the lit stars show before the card closes.
constexpr double LitSeconds = 0.25;
} // namespace

void AddRateUsScreen(World& world, const SceneLook& look) {
    SceneObject* canvas = ui::Canvas(world, "RateUsCanvas", RateUsOrder);
    canvas->AddComponent<CanvasFitter>();
    SceneObject* safe = ui::Object(world, "RateUsSafeArea", canvas);
    ui::Rect(safe)->Stretch();
    safe->AddComponent<PinToSafeArea>();
    PopUpFrame frame = BuildPopUpFrame(world, safe, "RateUsPanel", "ENJOYING IT?", look, 860);
    // Both components sit on the canvas rather than on the frame's root, which is built inactive;
    // the prompt gets that root as its panel.
    auto* window = canvas->AddComponent<RateUsWindow>();
    auto* prompt = canvas->AddComponent<RateUsPrompt>();
    prompt->SetPanel(frame.Root->GetHandle());
    Handle<RateUsWindow> windowHandle = window->GetHandle<RateUsWindow>();
    Handle<RateUsPrompt> promptHandle = prompt->GetHandle<RateUsPrompt>();

    SceneObject* note = ui::Anchored(world, "RateUsNote", frame.Content, {0.5f, 1}, {0, -60}, {760, 110});
    ui::Label(world, "Text", note, "Tap a star to rate Flagball", 48, look.TextColor, false);
    // The stars start unlit; a tap lights the stars up to the one tapped, the answer goes at once and
    // the card closes a moment later, so the player sees the score given.
    std::vector<Button*> stars;
    for (int score = 1; score <= 5; ++score) {
        // Centres run from -300 to 300 in steps of 150, so score 3 sits at 0 and stars 130 wide
        // keep a gap of 20.
        Button* star = ui::MakeButton(world, "RateStar" + std::to_string(score), frame.Content, "\u2605",
                                      look.ButtonGrey, {0.5f, 1}, {-300.0f + 150.0f * float(score - 1), -190},
                                      {130, 130}, 84);
        // Relies on the button having a "Face" child with a "Caption" under it; the tap listener
        // walks the same path, so a rename must reach both.
        star->Object().FindChild("Face")->FindChild("Caption")->GetComponent<Text>()->SetColor(UnlitStar);
        stars.push_back(star);
    }
    // Each listener repaints the whole row, so all five stars must exist before the first listener
    // is added; hence the second loop.
    std::vector<Handle<Button>> starHandles;
    for (Button* star : stars) {
        starHandles.push_back(star->GetHandle<Button>());
    }
    // One answer per card: a second tap while it closes changes nothing.
    auto answered = std::make_shared<bool>(false);
    for (int score = 1; score <= 5; ++score) {
        // Copied out because the listener outlives this call, and the look is only borrowed by
        // reference.
        const Color lit = look.WinColor, unlit = look.ButtonGrey;
        stars[std::size_t(score - 1)]->AddSceneListener(
            [windowHandle, promptHandle, starHandles, score, lit, unlit, answered] {
                RateUsWindow* w = windowHandle.Get();
                if (!w || *answered) {
                    return;
                }
                *answered = true;
                // The index starts at 0 and the score at 1: a tap on score 3 lights indexes 0 to 2
                // and greys 3 and 4.
                for (int i = 0; i < int(starHandles.size()); ++i) {
                    if (Button* b = starHandles[std::size_t(i)].Get()) {
                        ui::PaintButton(b, i < score ? lit : unlit);
                        b->Object().FindChild("Face")->FindChild("Caption")->GetComponent<Text>()->SetColor(
                            i < score ? Color::White() : UnlitStar);
                    }
                }
                w->SendRateUsData(score);
                w->ScheduleCall("CloseRateUs", LitSeconds, [promptHandle] {
                    if (RateUsPrompt* p = promptHandle.Get()) {
                        p->Close();
                    }
                });
            },
            window);
    }
    Button* store = ui::MakeButton(world, "RateStoreButton", frame.Content, "RATE IN STORE", look.ButtonGreen,
                                   {0.5f, 0}, {0, 225}, {600, 140}, 60);
    store->AddSceneListener(
        [windowHandle, promptHandle] {
            // Checked apart from the prompt, so the card still closes if the window is gone.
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
    later->AddSceneListener(close, window);
    frame.Close->AddSceneListener(close, window);
}

void OpenRateUs() {
    // The key's presence alone decides; its stored value is not read.
    if (!Settings::HasKey(RateUsWindow::RateUsKey)) {
        RateUsWindow::ActiveWindow(true);
    }
}

} // namespace fb
