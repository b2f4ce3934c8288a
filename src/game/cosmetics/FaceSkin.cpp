/*
 * Builds a face from asset data and hands out its eye and mouth sprites for the variant in force.
 * Read loads both slot lists once; Eye and Mouth choose from them at each call, so a variant
 * change needs no reload. ProcessUI puts the two current sprites into a shop cell.
 */
#include "game/cosmetics/FaceSkin.hpp"

#include "game/cosmetics/SkinBuyElement.hpp"
#include "game/cosmetics/SkinSaver.hpp"
#include "game/cosmetics/SkinVariants.hpp"

namespace fb {

FaceSkin::FaceSkin(std::vector<SpritePtr> eyeVariants, std::vector<SpritePtr> mouthVariants,
                   bool showIfLocked, std::string assetPath)
    : SkinElement(std::move(assetPath), showIfLocked), _eyeVariants(std::move(eyeVariants)),
      _mouthVariants(std::move(mouthVariants)) {}

std::shared_ptr<FaceSkin> FaceSkin::Read(const DataValue& root, std::string assetPath) {
    auto skin = std::make_shared<FaceSkin>(SkinVariants::LoadSprites(root["eyeVariants"]),
                                           SkinVariants::LoadSprites(root["mouthVariants"]),
                                           root["showIfLocked"].Bool(true), std::move(assetPath));
    skin->SetDisplayName(root["name"].String(""));
    return skin;
}

SpritePtr FaceSkin::Eye() const {
    return SkinVariants::Pick(_eyeVariants, SkinSaver::CurrentSkinsVariant());
}

SpritePtr FaceSkin::Mouth() const {
    return SkinVariants::Pick(_mouthVariants, SkinSaver::CurrentSkinsVariant());
}

// Either image may be missing from the cell; the other is still filled. Each sprite is set before
// its image's SetNativeSize, since the size is taken from the sprite.
void FaceSkin::ProcessUI(SkinBuyElement& element) const {
    Image* eye = element.EyeImage.Get();
    Image* mouth = element.MouthImage.Get();
    if (eye) {
        eye->SetSprite(Eye());
    }
    if (mouth) {
        mouth->SetSprite(Mouth());
    }
    if (eye) {
        eye->SetNativeSize();
    }
    if (mouth) {
        mouth->SetNativeSize();
    }
}

} // namespace fb
