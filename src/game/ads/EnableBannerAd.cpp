/*
 * Waits out the delay in a routine, then switches the banner on through the broker.
 */
#include "game/ads/EnableBannerAd.hpp"

#include "engine/core/Log.hpp"
#include "game/ads/AdsWork.hpp"

namespace fb {

Routine EnableBannerAd::Enable() {
    co_await WaitSeconds(DelaySeconds);
    // Looked up after the wait, so a broker that went away meanwhile is noticed.
    if (AdsWork* broker = _ads.Broker.Get()) {
        broker->SetBannerStatus(true);
    } else {
        Log::Warning("Cant show banner, no adswork in scene!");
    }
}

} // namespace fb
