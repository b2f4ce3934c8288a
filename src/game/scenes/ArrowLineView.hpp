#pragma once
// Draws one drag line of the battle (plain data) as a line on the map with an arrow head at the finger.

#include "engine/Component.hpp"

namespace fb {

class ArrowLineView : public Component {
public:
    void Sync();

protected:
    void OnFirstFrame() override { Sync(); }
    void OnAfterFrame() override { Sync(); }
};

} // namespace fb
