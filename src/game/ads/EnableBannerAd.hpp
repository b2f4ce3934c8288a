#pragma once
// Turns the banner on three seconds of game time after its first frame.

#include "engine/core/Component.hpp"
#include "game/ads/AdLinks.hpp"

namespace fb {

class EnableBannerAd : public Component {
public:
    static constexpr double DelaySeconds = 3;

    // Scene-set: the broker that shows the banner.
    void SetAds(AdLinks ads) { _ads = std::move(ads); }

protected:
    void OnFirstFrame() override { StartRoutine(Enable()); }

private:
    Routine Enable();
    AdLinks _ads;
};

} // namespace fb
