/*
 * Forwards a call from code to the Button found on the same object at creation, doing nothing if
 * there was none. A second, unrelated component deactivates its observed object each time it is
 * itself activated.
 */
#include "game/frontend/ButtonCaller.hpp"

#include "engine/core/SceneObject.hpp"
#include "engine/ui/Button.hpp"

namespace fb {

void ButtonCaller::OnCreate() {
    if (Button* button = Object().GetComponent<Button>()) {
        _button = button->GetHandle<Button>();
    }
}

void ButtonCaller::CallButton() {
    if (Button* button = _button.Get()) {
        button->Click();
    }
}

void ShowOnlyInDebugMode::OnActivate() {
    if (SceneObject* observed = _observedGO.Get()) {
        observed->SetActive(false);
    }
}

} // namespace fb
