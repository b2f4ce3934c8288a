#pragma once
// Engine-internal: the decoded pixels of a sprite (an SDL surface in RGBA8888). Only engine .cpp files
// include this header.

#include <SDL.h>

namespace fb {

struct SpriteData {
    SDL_Surface* Surface = nullptr;
    explicit SpriteData(SDL_Surface* s) : Surface(s) {}
    ~SpriteData() {
        if (Surface) {
            SDL_FreeSurface(Surface);
        }
    }
    SpriteData(const SpriteData&) = delete;
    SpriteData& operator=(const SpriteData&) = delete;
};

} // namespace fb
