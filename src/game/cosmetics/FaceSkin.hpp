#pragma once
// A face: an eye sprite and a mouth sprite, each with one slot per flag variant.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/DataFile.hpp"
#include "engine/render/Sprite.hpp"
#include "game/cosmetics/SkinElement.hpp"

namespace fb {

class FaceSkin : public SkinElement {
public:
    FaceSkin(std::vector<SpritePtr> eyeVariants, std::vector<SpritePtr> mouthVariants,
             bool showIfLocked = true, std::string assetPath = {});
    // Reads a face asset; an unreadable one becomes a face without sprites.
    static std::shared_ptr<FaceSkin> Read(const DataValue& root, std::string assetPath);

    // The eyes and the mouth for the current skins variant, each by the variant rule over its own slots.
    SpritePtr Eye() const;
    SpritePtr Mouth() const;

    static constexpr SkinKind ElementKind = SkinKind::Face;
    SkinKind Kind() const override { return ElementKind; }

    void ProcessUI(SkinBuyElement& element) const override;

private:
    std::vector<SpritePtr> _eyeVariants;
    std::vector<SpritePtr> _mouthVariants;
};

} // namespace fb
