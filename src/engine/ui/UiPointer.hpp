#pragma once
// The pointer's way into the UI: hit-tests the canvases (topmost first), presses and clicks buttons
// (a click needs the release on the same button) and drags scroll views. Canvases drive it once a frame.

#include "engine/core/Math.hpp"

namespace fb {

class Graphic;

class UiPointer {
public:
    // The topmost graphic under a screen point (game-area pixels, origin bottom-left) that takes taps.
    static Graphic* Raycast(Vec2 screen);
    // True while the pointer is over a graphic that takes taps (world input can ignore such taps).
    static bool PointerOverUi();
    // Handles this frame's pointer events; later calls in the same frame do nothing.
    static void Process();
    // Forgets a press or drag in progress (scene changes, tests).
    static void Reset();
};

} // namespace fb
