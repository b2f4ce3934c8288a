/*
 * Builds a body skin from a data record and hands out its flag sprite by variant number. Read
 * fills the variant list once; Flag, FlagFor and ContainVariantFlag then look into that list
 * through SkinVariants, and ProcessUI puts the current choice on a shop element.
 */
#include "game/cosmetics/BodySkin.hpp"

#include "game/cosmetics/SkinBuyElement.hpp"
#include "game/cosmetics/SkinSaver.hpp"
#include "game/cosmetics/SkinVariants.hpp"

namespace fb {

BodySkin::BodySkin(Color fractionColor, std::vector<SpritePtr> flagVariants, bool showIfLocked,
                   std::string assetPath)
    : SkinElement(std::move(assetPath), showIfLocked), FractionColor(fractionColor),
      _flagVariants(std::move(flagVariants)) {}

std::shared_ptr<BodySkin> BodySkin::Read(const DataValue& root, std::string assetPath) {
    std::vector<SpritePtr> flags = SkinVariants::LoadSprites(root["flagVariants"]);
    // Where a flag style comes on demand (the browser), the body shows its default flag until the
    // style's flags are there.
    for (std::size_t v = 1; v < flags.size(); ++v) {
        if (flags[v] && flags[0]) {
            flags[v]->SetStandIn(flags[0]);
        }
    }
    auto skin = std::make_shared<BodySkin>(root["fractionColor"].ToColor(Color::White()), std::move(flags),
                                           root["showIfLocked"].Bool(true), std::move(assetPath));
    skin->SetDisplayName(root["name"].String(""));
    return skin;
}

// Asks SkinSaver on every call and keeps nothing, so a changed variant shows at the next call.
SpritePtr BodySkin::Flag() const {
    return FlagFor(SkinSaver::CurrentSkinsVariant());
}

SpritePtr BodySkin::FlagFor(int variant) const {
    return SkinVariants::Pick(_flagVariants, variant);
}

bool BodySkin::ContainVariantFlag(int variantID) const {
    return SkinVariants::Contains(_flagVariants, variantID);
}

void BodySkin::ProcessUI(SkinBuyElement& element) const {
    // An element without a flag image is left as it is.
    if (Image* image = element.FlagImage.Get()) {
        image->SetSprite(Flag());
        image->SetNativeSize();
        image->SetColor(Color::White());
    }
}

} // namespace fb
