#pragma once
// The variant rule shared by every item with per-variant sprites, and the sprite loading of item assets.

#include <string>
#include <vector>

#include "engine/core/DataFile.hpp"
#include "engine/render/Sprite.hpp"

namespace fb {

class SkinVariants {
public:
    // Slot variant when it lies in the array and is set, otherwise slot 0 (nullptr for an empty array).
    static SpritePtr Pick(const std::vector<SpritePtr>& sprites, int variant);
    // Whether slot variant lies in the array and is set.
    static bool Contains(const std::vector<SpritePtr>& sprites, int variant);
    // The sprite at assetPath; a missing file gives a blank sprite (the loader has warned), so that an
    // authored slot stays set.
    static SpritePtr LoadSprite(const std::string& assetPath);
    // A list of sprite paths of an item asset; null is an authored empty slot.
    static std::vector<SpritePtr> LoadSprites(const DataValue& list);
    // One sprite path; nullptr when absent.
    static SpritePtr LoadOne(const DataValue& path);
};

} // namespace fb
