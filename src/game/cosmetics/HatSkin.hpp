#pragma once
// A hat, with one sprite slot per flag variant.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/DataFile.hpp"
#include "engine/render/Sprite.hpp"
#include "game/cosmetics/SkinElement.hpp"

namespace fb {

class HatSkin : public SkinElement {
public:
    explicit HatSkin(std::vector<SpritePtr> hatVariants, bool showIfLocked = true,
                     std::string assetPath = {});
    // Reads a hat asset; an unreadable one becomes a hat without sprites.
    static std::shared_ptr<HatSkin> Read(const DataValue& root, std::string assetPath);

    // The hat for the current skins variant, by the variant rule.
    SpritePtr Hat() const;

    static constexpr SkinKind ElementKind = SkinKind::Hat;
    SkinKind Kind() const override { return ElementKind; }

    void ProcessUI(SkinBuyElement& element) const override;

private:
    std::vector<SpritePtr> _hatVariants;
};

} // namespace fb
