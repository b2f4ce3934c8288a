#pragma once
// Asks the engine for 60 frames a second.

#include "engine/core/Component.hpp"

namespace fb {

class FPSUnlock : public Component {
public:
    static constexpr int TargetFrameRate = 60;

protected:
    void OnFirstFrame() override;
};

} // namespace fb
