#pragma once
// A body: the ball painted as a flag, in one sprite per flag variant, and the colour of its fraction.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/DataFile.hpp"
#include "engine/core/Math.hpp"
#include "engine/render/Sprite.hpp"
#include "game/cosmetics/SkinElement.hpp"

namespace fb {

class BodySkin : public SkinElement {
public:
    // Slot 0 is the default flag; slot v the flag in variant v, or nullptr when the body lacks it.
    BodySkin(Color fractionColor, std::vector<SpritePtr> flagVariants, bool showIfLocked = true,
             std::string assetPath = {});
    // Reads a body asset; an unreadable one (missing root) becomes a body without flags, so later
    // positions stay put.
    static std::shared_ptr<BodySkin> Read(const DataValue& root, std::string assetPath);

    Color FractionColor;

    // The flag for the current skins variant, by the variant rule.
    SpritePtr Flag() const;
    // The same for a given variant.
    SpritePtr FlagFor(int variant) const;
    // Whether the body has its own flag in that variant.
    bool ContainVariantFlag(int variantID) const;
    const std::vector<SpritePtr>& FlagVariants() const { return _flagVariants; }

    static constexpr SkinKind ElementKind = SkinKind::Body;
    SkinKind Kind() const override { return ElementKind; }

    void ProcessUI(SkinBuyElement& element) const override;

private:
    std::vector<SpritePtr> _flagVariants;
};

} // namespace fb
