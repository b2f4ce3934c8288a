/*
 * Holds the parts of one fraction's look and paints them on nodes and units. Each setter stores
 * its part and then repaints the node painted last; other nodes and units keep what they have
 * until they are painted again. Hat and face sprites are fetched at paint time, so a repaint uses
 * the skins variant then in force.
 */
#include "game/cosmetics/FractionComplect.hpp"

#include "engine/core/Component.hpp"
#include "game/battle/IUnit.hpp"

namespace fb {

FractionComplect::FractionComplect(std::shared_ptr<BodySkin> body, std::shared_ptr<HatSkin> hat,
                                   std::shared_ptr<FaceSkin> face)
    : _fractionSkin(std::move(body)), _fractionHat(std::move(hat)), _fractionFace(std::move(face)) {}

void FractionComplect::SetFractionSkin(std::shared_ptr<BodySkin> body) {
    _fractionSkin = std::move(body);
    RepaintLast();
}

void FractionComplect::SetFractionHat(std::shared_ptr<HatSkin> hat) {
    _fractionHat = std::move(hat);
    RepaintLast();
}

void FractionComplect::SetFractionFace(std::shared_ptr<FaceSkin> face) {
    _fractionFace = std::move(face);
    RepaintLast();
}

// A clear colour goes first, even when there is no body; setting an empty one later brings the
// body's colour back.
Color FractionComplect::ShownColor() const {
    if (_clearColor) {
        return *_clearColor;
    }
    return _fractionSkin ? _fractionSkin->FractionColor : Color::White();
}

void FractionComplect::SetClearColor(std::optional<Color> color) {
    _clearColor = color;
    RepaintLast();
}

void FractionComplect::RepaintLast() {
    // Null before the first paint and after the node is gone; nothing is painted then.
    if (INode* node = _lastNode.Get()) {
        PaintNode(*node);
    }
}

void FractionComplect::PaintNode(INode& node) {
    _lastNode = HandleTo(node);
    // A set missing a part (an empty catalogue kind) clears that layer instead of leaving the previous
    // owner's sprite on the node.
    if (_fractionSkin) {
        if (SpriteLayer* region = node.Region()) {
            region->Tint = ShownColor();
        }
    }
    node.SkinSprite().Sprite = _fractionSkin ? _fractionSkin->Flag() : nullptr;
    node.SetHat(_fractionHat ? _fractionHat->Hat() : nullptr);
    node.SetEye(_fractionFace ? _fractionFace->Eye() : nullptr);
    node.SetMouth(_fractionFace ? _fractionFace->Mouth() : nullptr);
}

void FractionComplect::PaintUnit(IUnit& unit) {
    unit.SkinSprite().Sprite = _fractionSkin ? _fractionSkin->Flag() : nullptr;
}

} // namespace fb
