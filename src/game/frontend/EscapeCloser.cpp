/*
 * Turns an Escape press into closing one panel, searching the registered panels from the last
 * added to the first.
 */
#include "game/frontend/EscapeCloser.hpp"

#include "engine/core/Input.hpp"
#include "engine/core/SceneObject.hpp"

namespace fb {

void EscapeCloser::AddPanel(Handle<SceneObject> panel, std::function<void()> close) {
    _panels.push_back({panel, std::move(close)});
}

bool EscapeCloser::CloseTop() {
    for (auto it = _panels.rbegin(); it != _panels.rend(); ++it) {
        SceneObject* panel = it->Panel.Get();
        // Hidden or destroyed panels stay in the list and are merely passed over, so a panel shown
        // again needs no second AddPanel.
        if (!panel || !panel->ActiveInHierarchy()) {
            continue;
        }
        if (it->Close) {
            // A given handler replaces the default hiding, so it must hide the panel itself;
            // otherwise the next press finds the same panel again.
            it->Close();
        } else {
            panel->SetActive(false);
        }
        return true;
    }
    return false;
}

void EscapeCloser::OnFrame() {
    if (Input::KeyDown(Key::Escape)) {
        CloseTop();
    }
}

} // namespace fb
