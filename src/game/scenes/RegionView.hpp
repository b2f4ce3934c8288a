#pragma once
// Fills a map region with the colour its owner's painter put on the region layer. A new colour after
// the first one spreads from the node outwards over SpreadSeconds instead of replacing the old at once.

#include <optional>

#include "engine/core/Math.hpp"
#include "game/scenes/PlainDataView.hpp"

namespace fb {

class RegionView : public PlainDataView {
public:
    explicit RegionView(float spreadSeconds = 0) : _spreadSeconds(spreadSeconds) {}
    void Sync() override;
    bool IsSpreading() const { return _spreadT >= 0; }

private:
    float _spreadSeconds;
    std::optional<Color> _shown;
    float _spreadT = -1;
    float _reach = 0;
};

} // namespace fb
