#pragma once
// An image asset: a PNG or WebP file under the assets folder, drawn by sprite renderers and UI images.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.hpp"

namespace fb {

struct SpriteData; // decoded pixels, owned by the sprite (filled by the loader)

class Sprite {
public:
    // Loads (once; later calls share the same sprite) the image at this path relative to the assets folder.
    // A missing or unreadable file logs a warning and gives nullptr. Only the size is read here; the
    // pixels are decoded when the sprite is first drawn, so a scene pays for the images it shows.
    static std::shared_ptr<Sprite> Load(const std::string& assetPath);
    // A sprite made in code (tests, generated shapes).
    static std::shared_ptr<Sprite> FromPixels(std::string name, int width, int height,
                                              std::shared_ptr<SpriteData> data);
    // A sprite from RGBA bytes, rows top to bottom (4 bytes a pixel); nullptr when the size does not match.
    static std::shared_ptr<Sprite> FromRgba(std::string name, int width, int height,
                                            const std::vector<std::uint8_t>& rgba);

    const std::string& Name() const { return _name; }
    int Width() const { return _width; }
    int Height() const { return _height; }
    // World units per pixel at scale 1 are 1 / PixelsPerUnit.
    float PixelsPerUnit() const { return _pixelsPerUnit; }
    void SetPixelsPerUnit(float ppu) { _pixelsPerUnit = ppu; }
    Vec2 Pivot() const { return _pivot; }
    void SetPivot(Vec2 pivot) { _pivot = pivot; }
    Vec2 WorldSize() const { return {float(_width) / _pixelsPerUnit, float(_height) / _pixelsPerUnit}; }
    // The pixels, decoded on the first call for a loaded sprite (null when they cannot be). A file of an
    // asset pack that has not come yet (AssetPacks) is asked for, and the stand-in's pixels are given
    // until it is there.
    const std::shared_ptr<SpriteData>& Data() const;
    // What to show while this sprite's file is on its way (a sprite of the same size); nullptr: nothing.
    void SetStandIn(std::shared_ptr<Sprite> standIn) { _standIn = std::move(standIn); }
    // Whether the file is still on its way (its pack asked for or not yet).
    bool IsPending() const;
    // Whether the pixels are in memory (a loaded sprite not drawn yet has none).
    bool IsDecoded() const { return _data != nullptr; }

    Sprite(std::string name, int width, int height, std::shared_ptr<SpriteData> data)
        : _name(std::move(name)), _width(width), _height(height), _data(std::move(data)) {}

private:
    std::string _file; // a loaded sprite's file, decoded on first use
    mutable bool _decodeTried = false;
    mutable bool _asked = false; // its pack asked for
    std::string _name;
    int _width = 0;
    int _height = 0;
    float _pixelsPerUnit = 100;
    Vec2 _pivot{0.5f, 0.5f};
    mutable std::shared_ptr<SpriteData> _data;
    std::shared_ptr<Sprite> _standIn;
};

using SpritePtr = std::shared_ptr<Sprite>;

} // namespace fb
