#include "game/cosmetics/BodySkin.hpp"

#include "engine/core/Log.hpp"
#include "game/cosmetics/SkinBuyElement.hpp"
#include "game/cosmetics/SkinJson.hpp"
#include "game/cosmetics/SkinSaver.hpp"

namespace fb {

BodySkin::BodySkin(Color fractionColor, std::vector<SpritePtr> flagVariants, bool showIfLocked,
                   std::string assetPath)
    : SkinElement(std::move(assetPath), showIfLocked), FractionColor(fractionColor),
      _flagVariants(std::move(flagVariants)) {}

std::shared_ptr<BodySkin> BodySkin::Parse(const std::string& assetPath, const std::string& text) {
    auto j = nlohmann::json::parse(text, nullptr, false);
    if (!j.is_object()) {
        Log::Warning("Skin asset could not be read: " + assetPath);
        return std::make_shared<BodySkin>(Color::White(), std::vector<SpritePtr>{}, true, assetPath);
    }
    Color color = Color::White();
    if (auto it = j.find("fractionColor"); it != j.end() && it->is_array()) {
        float* channels[] = {&color.r, &color.g, &color.b, &color.a};
        for (std::size_t i = 0; i < 4 && i < it->size(); ++i) {
            if ((*it)[i].is_number()) {
                *channels[i] = (*it)[i].get<float>();
            }
        }
    }
    return std::make_shared<BodySkin>(color, skinjson::SpriteList(j, "flagVariants"),
                                      skinjson::ShowIfLocked(j), assetPath);
}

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
    if (Image* image = element.FlagImage.Get()) {
        image->SetSprite(Flag());
        image->SetNativeSize();
        image->SetColor(Color::White());
    }
}

} // namespace fb
