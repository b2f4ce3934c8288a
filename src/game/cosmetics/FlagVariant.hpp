#pragma once
// A flag variant: an alternative set of flags, shown in the shop by its icon. Its position in the
// catalogue is the slot index v of every item's sprite arrays and the value of the skins variant.

#include <memory>
#include <string>

#include "engine/core/DataFile.hpp"
#include "engine/render/Sprite.hpp"
#include "game/cosmetics/SkinElement.hpp"

namespace fb {

class FlagVariant : public SkinElement {
public:
    explicit FlagVariant(SpritePtr icon, bool showIfLocked = true, std::string assetPath = {});
    // Reads a flag-variant asset; an unreadable one becomes a variant without an icon.
    static std::shared_ptr<FlagVariant> Read(const DataValue& root, std::string assetPath);

    // Shows the icon in the cell's flag image at the image's present size.
    static constexpr SkinKind ElementKind = SkinKind::FlagVariant;
    SkinKind Kind() const override { return ElementKind; }

    void ProcessUI(SkinBuyElement& element) const override;

private:
    SpritePtr _icon;
};

} // namespace fb
