#pragma once
// The pointer's way into the UI: hit-tests the canvases (topmost first), presses and clicks buttons
// (a click needs the release on the same button) and drags scroll views. Canvases drive it once a frame.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Math.hpp"

namespace fb {

class Graphic;

// Where a press landed in the UI, kept for tools that check where a tap went (the scenario runner).
struct UiPress {
    std::uint64_t Count = 0;             // presses handled so far, this one included
    Vec2 Position{};                     // screen pixels, origin bottom-left
    std::vector<std::uint64_t> TakerIds; // ids of the object whose graphic took it, then of its parents
    std::string TakerPath;               // that object's path ("Canvas/Panel/Button"); empty: none
};

class UiPointer {
public:
    // The topmost graphic under a screen point (game-area pixels, origin bottom-left) that takes taps.
    static Graphic* Raycast(Vec2 screen);
    // Handles this frame's pointer events; later calls in the same frame do nothing.
    static void Process();
    // Forgets a press or drag in progress (scene changes, tests).
    static void Reset();
    // The last press handled; TakerIds is empty when no graphic took it.
    static const UiPress& LastPress();
};

} // namespace fb
