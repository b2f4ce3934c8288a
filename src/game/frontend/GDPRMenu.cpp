/*
 * Stores the consent answer through AdConsent and shows the panel while IsAnswered is false.
 */
#include "game/frontend/GDPRMenu.hpp"

#include "engine/core/SceneObject.hpp"
#include "engine/storage/Stores.hpp"

namespace fb {

bool GDPRMenu::IsAcceptedGDPR() {
    return Settings::GetInt(Key, 0) == 1;
}

void GDPRMenu::SetAcceptedGDPR(bool accepted) {
    Settings::SetInt(Key, accepted ? 1 : 0);
}

void GDPRMenu::Accept() {
    AdConsent::Record(true);
    // Reads the answer back after recording it, which is what hides the panel.
    ShowIfNeeded();
}

void GDPRMenu::Decline() {
    AdConsent::Record(false);
    ShowIfNeeded();
}

void GDPRMenu::ShowIfNeeded() {
    if (SceneObject* panel = _panel.Get()) {
        panel->SetActive(!IsAnswered());
    }
}

} // namespace fb
