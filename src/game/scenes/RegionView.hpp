#pragma once
// Fills a map region with the colour its owner's painter put on the region layer.

#include "engine/Component.hpp"

namespace fb {

class RegionView : public Component {
public:
    void Sync();

protected:
    void OnFirstFrame() override { Sync(); }
    void OnAfterFrame() override { Sync(); }
};

} // namespace fb
