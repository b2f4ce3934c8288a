#include "game/cosmetics/SkinVariants.hpp"

namespace fb {

SpritePtr SkinVariants::Pick(const std::vector<SpritePtr>& sprites, int variant) {
    if (Contains(sprites, variant)) {
        return sprites[std::size_t(variant)];
    }
    return sprites.empty() ? nullptr : sprites.front();
}

bool SkinVariants::Contains(const std::vector<SpritePtr>& sprites, int variant) {
    return variant >= 0 && variant < int(sprites.size()) && sprites[std::size_t(variant)] != nullptr;
}

SpritePtr SkinVariants::LoadSprite(const std::string& assetPath) {
    if (SpritePtr sprite = Sprite::Load(assetPath)) {
        return sprite;
    }
    // Missing art is a content fault, not a reason to drop the slot: whether a body exists in a variant
    // decides which computer bodies may be drawn, and that must not shift with a lost file.
    return Sprite::FromRgba(assetPath, 1, 1, {0, 0, 0, 0});
}

std::vector<SpritePtr> SkinVariants::LoadSprites(const DataValue& list) {
    std::vector<SpritePtr> out;
    for (const DataValue& entry : list.Items()) {
        // Anything but a path is reported by the reader and leaves the slot empty, in its place.
        out.push_back(entry.IsNull() ? nullptr : LoadOne(entry));
    }
    return out;
}

SpritePtr SkinVariants::LoadOne(const DataValue& path) {
    std::string assetPath = path.String("");
    return assetPath.empty() ? nullptr : LoadSprite(assetPath);
}

} // namespace fb
