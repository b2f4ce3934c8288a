#pragma once
// Fills a map region with the colour its owner's painter put on the region layer. A new colour after
// the first one spreads from the node outwards over SpreadSeconds instead of replacing the old at once.

#include <functional>
#include <optional>

#include "engine/core/Handle.hpp"
#include "engine/core/Math.hpp"
#include "engine/render/FillPattern.hpp"
#include "game/scenes/PlainDataView.hpp"

namespace fb {

class RegionRenderer;
class RegionShape;

class RegionView : public PlainDataView {
public:
    explicit RegionView(float spreadSeconds = 0) : _spreadSeconds(spreadSeconds) {}
    void Sync() override;
    // The marks the region shows over a fill colour (its owner's pattern); none when unset. A new
    // owner's marks come with the new colour, once the colour has spread.
    void SetPatternSource(std::function<FillPattern(Color fill)> source) {
        _patternSource = std::move(source);
    }

private:
    // Looked up on the first frame that finds them: a frame's sync must not search the components.
    Handle<RegionShape> _shape;
    Handle<RegionRenderer> _renderer;
    float _spreadSeconds;
    std::optional<Color> _shown;
    float _spreadT = -1;
    float _reach = 0;
    std::function<FillPattern(Color)> _patternSource;
};

} // namespace fb
