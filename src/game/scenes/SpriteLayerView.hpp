#pragma once
// Shows a battle sprite layer (plain data kept by a node, a unit or a highlight) through the sprite
// renderer on the same object, copied after every frame so the picture never lags the battle.

#include <functional>

#include "game/battle/SpriteLayer.hpp"
#include "game/scenes/PlainDataView.hpp"

namespace fb {

class SpriteRenderer;

class SpriteLayerView : public PlainDataView {
public:
    // Finds the layer each time; nullptr once its owner is gone (the renderer is then switched off).
    using Source = std::function<const SpriteLayer*()>;
    explicit SpriteLayerView(Source source) : _source(std::move(source)) {}
    // Multiplied into the layer's tint (a neutral ball's grey, a shade's strength).
    Color TintScale = Color::White();
    void Sync() override;

private:
    Source _source;
    Handle<SpriteRenderer> _renderer;
};

} // namespace fb
