#include "engine/render/Sprite.hpp"

#include <cstdint>
#include <cstring>
#include <fstream>
#include <map>

#include <SDL_image.h>

#include "engine/core/AssetPacks.hpp"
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

namespace {
// Decodes an image file into RGBA pixels; null (with a warning) when it cannot.
SDL_Surface* Decode(const std::string& file, const std::string& assetPath) {
    SDL_Surface* loaded = IMG_Load(file.c_str());
    if (!loaded) {
        Log::Warning("Sprite not loaded: " + assetPath + " (" + IMG_GetError() + ")");
        return nullptr;
    }
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (!rgba) {
        Log::Warning("Sprite not converted: " + assetPath);
    }
    return rgba;
}

// The size a PNG or WebP file declares in its header; false when the file is neither or the size is
// not one an image can have.
bool ImageSize(const std::string& file, int& width, int& height) {
    std::ifstream in(file, std::ios::binary);
    unsigned char head[30];
    if (!in.read(reinterpret_cast<char*>(head), sizeof head)) {
        return false;
    }
    auto big = [&](int at) {
        return std::uint32_t(head[at]) << 24 | std::uint32_t(head[at + 1]) << 16 |
               std::uint32_t(head[at + 2]) << 8 | std::uint32_t(head[at + 3]);
    };
    auto little = [&](int at, int bytes) {
        std::uint32_t v = 0;
        for (int k = bytes - 1; k >= 0; --k) {
            v = v << 8 | head[at + k];
        }
        return v;
    };
    static const unsigned char signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::uint32_t w = 0, h = 0;
    if (std::memcmp(head, signature, 8) == 0 && std::memcmp(head + 12, "IHDR", 4) == 0) {
        w = big(16);
        h = big(20);
    } else if (std::memcmp(head, "RIFF", 4) == 0 && std::memcmp(head + 8, "WEBP", 4) == 0) {
        // Three kinds of first chunk: extended (the canvas size), lossless (14-bit sizes after a
        // signature byte) and lossy (the key frame's sizes after its start code).
        if (std::memcmp(head + 12, "VP8X", 4) == 0) {
            w = little(24, 3) + 1;
            h = little(27, 3) + 1;
        } else if (std::memcmp(head + 12, "VP8L", 4) == 0 && head[20] == 0x2F) {
            std::uint32_t bits = little(21, 4);
            w = (bits & 0x3FFF) + 1;
            h = (bits >> 14 & 0x3FFF) + 1;
        } else if (std::memcmp(head + 12, "VP8 ", 4) == 0 && head[23] == 0x9D && head[24] == 0x01 &&
                   head[25] == 0x2A) {
            w = little(26, 2) & 0x3FFF;
            h = little(28, 2) & 0x3FFF;
        }
    }
    if (w == 0 || h == 0 || w > 1u << 15 || h > 1u << 15) {
        return false;
    }
    width = int(w);
    height = int(h);
    return true;
}
} // namespace

std::shared_ptr<Sprite> Sprite::Load(const std::string& assetPath) {
    auto& cache = Services::Current().Get<SpriteCache>().Entries;
    std::string file = Resources::PathOf(assetPath).string();
    if (auto it = cache.find(file); it != cache.end()) {
        return it->second;
    }
    int width = 0, height = 0;
    std::shared_ptr<Sprite> sprite;
    // A file still in its pack takes the size the pack's list gives.
    if ((!AssetPacks::Available(assetPath) && AssetPacks::ImageSize(assetPath, width, height)) ||
        ImageSize(file, width, height)) {
        sprite = std::make_shared<Sprite>(assetPath, width, height, nullptr);
        sprite->_file = file;
    } else if (SDL_Surface* rgba = Decode(file, assetPath)) {
        // Not an image we can size from its header: decoded now.
        sprite = std::make_shared<Sprite>(assetPath, rgba->w, rgba->h, std::make_shared<SpriteData>(rgba));
    }
    cache[file] = sprite;
    return sprite;
}

bool Sprite::IsPending() const {
    return !_data && !_file.empty() && !AssetPacks::Available(_name);
}

const std::shared_ptr<SpriteData>& Sprite::Data() const {
    if (!_data && !_decodeTried && !_file.empty()) {
        if (AssetPacks::State state = AssetPacks::StateOf(_name);
            state != AssetPacks::State::Local && state != AssetPacks::State::Ready) {
            // Asked for once (a pack coming unasked is then waited for); a pack that failed leaves the
            // stand-in (its failure was logged).
            if (state == AssetPacks::State::Absent || (state == AssetPacks::State::Fetching && !_asked)) {
                AssetPacks::Request(_name);
                _asked = true;
            }
            return _standIn ? _standIn->Data() : _data;
        }
        _decodeTried = true;
        if (SDL_Surface* rgba = Decode(_file, _name)) {
            if (rgba->w != _width || rgba->h != _height) {
                Log::Warning("Sprite " + _name + " decodes to another size than its header gives");
            }
            _data = std::make_shared<SpriteData>(rgba);
        }
    }
    return _data;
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
