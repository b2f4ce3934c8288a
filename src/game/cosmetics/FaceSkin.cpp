#include "game/cosmetics/FaceSkin.hpp"

#include "engine/core/Log.hpp"
#include "game/cosmetics/SkinBuyElement.hpp"
#include "game/cosmetics/SkinJson.hpp"
#include "game/cosmetics/SkinSaver.hpp"

namespace fb {

FaceSkin::FaceSkin(std::vector<SpritePtr> eyeVariants, std::vector<SpritePtr> mouthVariants,
                   bool showIfLocked, std::string assetPath)
    : SkinElement(std::move(assetPath), showIfLocked), _eyeVariants(std::move(eyeVariants)),
      _mouthVariants(std::move(mouthVariants)) {}

std::shared_ptr<FaceSkin> FaceSkin::Parse(const std::string& assetPath, const std::string& text) {
    auto j = nlohmann::json::parse(text, nullptr, false);
    if (!j.is_object()) {
        Log::Warning("Skin asset could not be read: " + assetPath);
        return std::make_shared<FaceSkin>(std::vector<SpritePtr>{}, std::vector<SpritePtr>{}, true,
                                          assetPath);
    }
    return std::make_shared<FaceSkin>(skinjson::SpriteList(j, "eyeVariants"),
                                      skinjson::SpriteList(j, "mouthVariants"), skinjson::ShowIfLocked(j),
                                      assetPath);
}

SpritePtr FaceSkin::Eye() const {
    return SkinVariants::Pick(_eyeVariants, SkinSaver::CurrentSkinsVariant());
}

SpritePtr FaceSkin::Mouth() const {
    return SkinVariants::Pick(_mouthVariants, SkinSaver::CurrentSkinsVariant());
}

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
