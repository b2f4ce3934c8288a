/*
 * Pop-ups report being dealt with through one shared event, held by the current Services rather
 * than by a window.
 */
#include "game/ui/PopUpWindow.hpp"

#include "engine/core/SceneObject.hpp"
#include "engine/core/Services.hpp"

namespace fb {

namespace {
struct PopUpEvents {
    Event<> DealtWith;
};
} // namespace

Event<>& PopUpWindow::OnDealtWith() {
    return Services::Current().Get<PopUpEvents>().DealtWith;
}

void PopUpWindow::DoneInteractWithPopUp() {
    OnDealtWith().Raise();
}

// Hides first, so the event's listeners run after the window is switched off.
void PopUpWindow::Dismiss() {
    Object().SetActive(false);
    DoneInteractWithPopUp();
}

} // namespace fb
