#pragma once
// The appearance of one fraction (body, hat, face) and the painter of all its nodes and units.

#include <memory>
#include <optional>

#include "engine/core/Handle.hpp"
#include "game/battle/INode.hpp"
#include "game/battle/IPainter.hpp"
#include "game/cosmetics/BodySkin.hpp"
#include "game/cosmetics/FaceSkin.hpp"
#include "game/cosmetics/HatSkin.hpp"

namespace fb {

class FractionComplect : public IPainter {
public:
    FractionComplect() = default;
    FractionComplect(std::shared_ptr<BodySkin> body, std::shared_ptr<HatSkin> hat,
                     std::shared_ptr<FaceSkin> face);

    const std::shared_ptr<BodySkin>& FractionSkin() const { return _fractionSkin; }
    const std::shared_ptr<HatSkin>& FractionHat() const { return _fractionHat; }
    const std::shared_ptr<FaceSkin>& FractionFace() const { return _fractionFace; }
    // Each setter stores the part, then repaints the node painted last (if it still exists).
    void SetFractionSkin(std::shared_ptr<BodySkin> body);
    void SetFractionHat(std::shared_ptr<HatSkin> hat);
    void SetFractionFace(std::shared_ptr<FaceSkin> face);

    // The colour the fraction shows on the map, its units and its marks: the body's, unless clear
    // colours gave the set another; white without a body. Setting one repaints the node painted last.
    Color ShownColor() const;
    void SetClearColor(std::optional<Color> color);

    // Region colour, flag, hat, eyes and mouth; remembers the node as the one painted last.
    void PaintNode(INode& node) override;
    // The flag only.
    void PaintUnit(IUnit& unit) override;

private:
    void RepaintLast();

    Handle<INode> _lastNode;
    std::shared_ptr<BodySkin> _fractionSkin;
    std::shared_ptr<HatSkin> _fractionHat;
    std::shared_ptr<FaceSkin> _fractionFace;
    std::optional<Color> _clearColor;
};

} // namespace fb
