/*
 * Sends a rumble request to the first connected game controller that can be opened and returns
 * that controller's answer.
 */
#include "engine/core/Rumble.hpp"

#include <SDL.h>

namespace fb {

bool RumbleGamepad(float low, float high, int milliseconds) {
    // Only when the video/game-controller subsystem is up (never in headless runs).
    if (SDL_WasInit(SDL_INIT_GAMECONTROLLER) == 0) {
        return false;
    }
    for (int i = 0; i < SDL_NumJoysticks(); ++i) {
        if (!SDL_IsGameController(i)) {
            continue;
        }
        SDL_GameController* pad = SDL_GameControllerOpen(i);
        if (!pad) {
            continue;
        }
        // Scales 0..1 to the 16-bit motor range, so 0.5 becomes 32767; strengths outside 0..1 do
        // not fit.
        auto lo = Uint16(low * 65535.0f);
        auto hi = Uint16(high * 65535.0f);
        bool ok = SDL_GameControllerRumble(pad, lo, hi, Uint32(milliseconds)) == 0;
        SDL_GameControllerClose(pad);
        return ok;
    }
    return false;
}

} // namespace fb
