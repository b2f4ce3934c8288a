#pragma once
// Turns the banner on three seconds of game time after its first frame.

#include "engine/core/Component.hpp"

namespace fb {

class EnableBannerAd : public Component {
public:
    static constexpr double DelaySeconds = 3;

protected:
    void OnFirstFrame() override { StartRoutine(Enable()); }

private:
    Routine Enable();
};

} // namespace fb
