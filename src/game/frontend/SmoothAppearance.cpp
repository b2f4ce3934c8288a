/*
 * Each activation blanks the graphic and starts a routine that waits, then raises the opacity
 * frame by frame.
 */
#include "game/frontend/SmoothAppearance.hpp"

#include "engine/core/Time.hpp"
#include "engine/ui/Graphic.hpp"

namespace fb {

void SmoothAppearance::OnActivate() {
    if (Graphic* graphic = _graphic.Get()) {
        graphic->SetColor({1, 1, 1, 0});
    }
    StartRoutine(FadeIn());
}

Routine SmoothAppearance::FadeIn() {
    Graphic* graphic = _graphic.Get();
    if (!graphic) {
        co_return;
    }
    graphic->SetIgnoreTaps(true);
    // OnActivate has just written white here, so the fade ends in white.
    Color remembered = graphic->GetColor();
    graphic->SetColor({0, 0, 0, 0});
    co_await WaitSeconds(_timer);
    float t = 0;
    while (t < 1) {
        t += Time::DeltaTime();
        // Resolved again on each frame, since the graphic may go away between waits.
        if (Graphic* g = _graphic.Get()) {
            g->SetColor({remembered.r, remembered.g, remembered.b, t});
        }
        co_await NextFrame();
    }
    co_await NextFrame();
    if (Graphic* g = _graphic.Get()) {
        g->SetIgnoreTaps(false);
    }
}

} // namespace fb
