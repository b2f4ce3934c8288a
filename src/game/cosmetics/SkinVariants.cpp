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

} // namespace fb
