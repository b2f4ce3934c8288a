/*
 * Builds the version text in one static method that both components use, so the two displays
 * cannot differ.
 */
#include "game/frontend/VersionDisplayer.hpp"

#include "engine/core/Application.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/ui/Text.hpp"

namespace fb {

std::string VersionDisplayer::VersionText() {
    return std::string("v") + Application::Version();
}

void VersionDisplayer::OnFirstFrame() {
    if (Text* text = _versionText.Get()) {
        text->SetText(VersionText());
    }
}

void VersionToText::OnCreate() {
    // Without a text on the same object, nothing is shown.
    if (Text* text = Object().GetComponent<Text>()) {
        text->SetText(VersionDisplayer::VersionText());
    }
}

} // namespace fb
