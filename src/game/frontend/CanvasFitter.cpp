/*
 * Chooses the canvas match afresh on creation and on every frame, so a resized window is picked up
 * without any event.
 */
#include "game/frontend/CanvasFitter.hpp"

#include "engine/core/SceneObject.hpp"
#include "engine/core/Screen.hpp"
#include "engine/ui/Canvas.hpp"

namespace fb {

void CanvasFitter::Fit() {
    Canvas* canvas = Object().GetComponent<Canvas>();
    if (!canvas || Screen::Height() <= 0) {
        return;
    }
    Vec2 reference = canvas->ReferenceResolution();
    float screenAspect = float(Screen::Width()) / float(Screen::Height());
    // Against 1080 x 1920 (0.5625), a 1920 x 1080 screen (1.78) gets 1 and a 1080 x 2400 screen
    // (0.45) gets 0.
    canvas->SetMatch(screenAspect > reference.x / reference.y ? 1.0f : 0.0f);
}

} // namespace fb
