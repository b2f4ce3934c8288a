#include "game/cosmetics/HatSkin.hpp"

#include "engine/core/Log.hpp"
#include "game/cosmetics/SkinBuyElement.hpp"
#include "game/cosmetics/SkinJson.hpp"
#include "game/cosmetics/SkinSaver.hpp"

namespace fb {

HatSkin::HatSkin(std::vector<SpritePtr> hatVariants, bool showIfLocked, std::string assetPath)
    : SkinElement(std::move(assetPath), showIfLocked), _hatVariants(std::move(hatVariants)) {}

std::shared_ptr<HatSkin> HatSkin::Parse(const std::string& assetPath, const std::string& text) {
    auto j = nlohmann::json::parse(text, nullptr, false);
    if (!j.is_object()) {
        Log::Warning("Skin asset could not be read: " + assetPath);
        return std::make_shared<HatSkin>(std::vector<SpritePtr>{}, true, assetPath);
    }
    return std::make_shared<HatSkin>(skinjson::SpriteList(j, "hatVariants"), skinjson::ShowIfLocked(j),
                                     assetPath);
}

SpritePtr HatSkin::Hat() const {
    return SkinVariants::Pick(_hatVariants, SkinSaver::CurrentSkinsVariant());
}

void HatSkin::ProcessUI(SkinBuyElement& element) const {
    if (Image* image = element.HatImage.Get()) {
        image->SetSprite(Hat());
        image->SetNativeSize();
    }
}

} // namespace fb
