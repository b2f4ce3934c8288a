#include "engine/render/Sprite.hpp"

#include <cstring>
#include <map>

#include <SDL_image.h>

#include "engine/core/Log.hpp"
#include "engine/core/Resources.hpp"
#include "engine/core/Services.hpp"
#include "engine/render/SpriteData.hpp"

namespace fb {

namespace {
// The running engine's loaded sprites, failed loads included (as null) so a missing file warns once.
// Keyed by the file itself: the same asset path names another file once the assets folder changes.
struct SpriteCache {
    std::map<std::string, std::shared_ptr<Sprite>> Entries;
};
} // namespace

std::shared_ptr<Sprite> Sprite::Load(const std::string& assetPath) {
    auto& cache = Services::Current().Get<SpriteCache>().Entries;
    std::string file = Resources::PathOf(assetPath).string();
    if (auto it = cache.find(file); it != cache.end()) {
        return it->second;
    }
    SDL_Surface* loaded = IMG_Load(file.c_str());
    if (!loaded) {
        Log::Warning("Sprite not loaded: " + assetPath + " (" + IMG_GetError() + ")");
        cache[file] = nullptr;
        return nullptr;
    }
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (!rgba) {
        Log::Warning("Sprite not converted: " + assetPath);
        cache[file] = nullptr;
        return nullptr;
    }
    auto sprite = std::make_shared<Sprite>(assetPath, rgba->w, rgba->h, std::make_shared<SpriteData>(rgba));
    cache[file] = sprite;
    return sprite;
}

std::shared_ptr<Sprite> Sprite::FromPixels(std::string name, int width, int height,
                                           std::shared_ptr<SpriteData> data) {
    return std::make_shared<Sprite>(std::move(name), width, height, std::move(data));
}

std::shared_ptr<Sprite> Sprite::FromRgba(std::string name, int width, int height,
                                         const std::vector<std::uint8_t>& rgba) {
    if (width <= 0 || height <= 0 || rgba.size() != std::size_t(width) * std::size_t(height) * 4) {
        return nullptr;
    }
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    if (!surface) {
        return nullptr;
    }
    for (int y = 0; y < height; ++y) {
        std::memcpy(static_cast<std::uint8_t*>(surface->pixels) + y * surface->pitch,
                    rgba.data() + std::size_t(y) * std::size_t(width) * 4, std::size_t(width) * 4);
    }
    return FromPixels(std::move(name), width, height, std::make_shared<SpriteData>(surface));
}

} // namespace fb
