#include "game/cosmetics/FlagVariant.hpp"

#include "engine/core/Log.hpp"
#include "game/cosmetics/SkinBuyElement.hpp"
#include "game/cosmetics/SkinJson.hpp"

namespace fb {

FlagVariant::FlagVariant(SpritePtr icon, bool showIfLocked, std::string assetPath)
    : SkinElement(std::move(assetPath), showIfLocked), _icon(std::move(icon)) {}

std::shared_ptr<FlagVariant> FlagVariant::Parse(const std::string& assetPath, const std::string& text) {
    auto j = nlohmann::json::parse(text, nullptr, false);
    if (!j.is_object()) {
        Log::Warning("Skin asset could not be read: " + assetPath);
        return std::make_shared<FlagVariant>(nullptr, true, assetPath);
    }
    return std::make_shared<FlagVariant>(skinjson::OneSprite(j, "icon"), skinjson::ShowIfLocked(j),
                                         assetPath);
}

void FlagVariant::ProcessUI(SkinBuyElement& element) const {
    if (Image* image = element.FlagImage.Get()) {
        image->SetSprite(_icon);
        image->SetColor(Color::White());
    }
}

} // namespace fb
