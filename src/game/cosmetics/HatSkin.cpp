/*
 * Builds a hat from asset data and picks its sprite for the variant in force. The slots are loaded
 * once in Read and Hat chooses among them at each call, so a cell filled by ProcessUI shows the
 * variant current at that moment.
 */
#include "game/cosmetics/HatSkin.hpp"

#include "game/cosmetics/SkinBuyElement.hpp"
#include "game/cosmetics/SkinSaver.hpp"
#include "game/cosmetics/SkinVariants.hpp"

namespace fb {

HatSkin::HatSkin(std::vector<SpritePtr> hatVariants, bool showIfLocked, std::string assetPath)
    : SkinElement(std::move(assetPath), showIfLocked), _hatVariants(std::move(hatVariants)) {}

std::shared_ptr<HatSkin> HatSkin::Read(const DataValue& root, std::string assetPath) {
    auto skin = std::make_shared<HatSkin>(SkinVariants::LoadSprites(root["hatVariants"]),
                                          root["showIfLocked"].Bool(true), std::move(assetPath));
    skin->SetDisplayName(root["name"].String(""));
    return skin;
}

SpritePtr HatSkin::Hat() const {
    return SkinVariants::Pick(_hatVariants, SkinSaver::CurrentSkinsVariant());
}

void HatSkin::ProcessUI(SkinBuyElement& element) const {
    if (Image* image = element.HatImage.Get()) {
        image->SetSprite(Hat());
        // Comes after SetSprite because it sizes the image to the sprite just set.
        image->SetNativeSize();
    }
}

} // namespace fb
