/*
 * Polls a key to toggle the panel and passes the button's call on to the mediation SDK.
 */
#include "game/ads/DebugMenu.hpp"

#include "engine/core/Input.hpp"
#include "engine/core/SceneObject.hpp"
#include "platform/ads/MaxSdk.hpp"

namespace fb {

void DebugMenu::OpenDebug() {
    if (MaxSdk* sdk = _ads.Sdk.Get()) {
        sdk->ShowMediationDebugger();
    }
}

void DebugMenu::OnFrame() {
    SceneObject* panel = _panel.Get();
    // With no panel set the key does nothing here.
    if (panel && Input::KeyDown(Key::F2)) {
        panel->SetActive(!panel->ActiveSelf());
    }
}

} // namespace fb
