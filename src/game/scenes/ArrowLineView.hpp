#pragma once
// Draws one drag line of the battle (plain data) as a line on the map with an arrow head at the finger.

#include "game/scenes/PlainDataView.hpp"

namespace fb {

class ArrowLineView : public PlainDataView {
public:
    void Sync() override;
};

} // namespace fb
