/*
 * Wraps one icon as a catalogue item: Read loads it from asset data and ProcessUI draws it in a
 * shop cell.
 */
#include "game/cosmetics/FlagVariant.hpp"

#include "game/cosmetics/SkinBuyElement.hpp"
#include "game/cosmetics/SkinVariants.hpp"

namespace fb {

FlagVariant::FlagVariant(SpritePtr icon, bool showIfLocked, std::string assetPath)
    : SkinElement(std::move(assetPath), showIfLocked), _icon(std::move(icon)) {}

std::shared_ptr<FlagVariant> FlagVariant::Read(const DataValue& root, std::string assetPath) {
    return std::make_shared<FlagVariant>(SkinVariants::LoadOne(root["icon"]), root["showIfLocked"].Bool(true),
                                         std::move(assetPath));
}

void FlagVariant::ProcessUI(SkinBuyElement& element) const {
    if (Image* image = element.FlagImage.Get()) {
        image->SetSprite(_icon);
        // White leaves the icon's own colours unchanged, whatever tint the image had before.
        image->SetColor(Color::White());
    }
}

} // namespace fb
