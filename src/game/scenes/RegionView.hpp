#pragma once
// Fills a map region with the colour its owner's painter put on the region layer.

#include "game/scenes/PlainDataView.hpp"

namespace fb {

class RegionView : public PlainDataView {
public:
    void Sync() override;
};

} // namespace fb
