#pragma once
// A debug display of what the ad layer has loaded: three lights, green for available and red for not,
// repainted at the mediation SDK's load notifications.

#include "engine/core/Component.hpp"
#include "engine/core/Handle.hpp"
#include "engine/core/Math.hpp"
#include "game/ads/AdLinks.hpp"

namespace fb {

class Image;

class AdLoadingStatus : public Component {
public:
    static constexpr Color Available{0, 1, 0, 1};
    static constexpr Color NotAvailable{1, 0, 0, 1};

    // Scene-set: the three lights.
    void SetDisplays(Handle<Image> rewarded, Handle<Image> interstitial, Handle<Image> banner) {
        _rewardedStatusDisplayer = rewarded;
        _interStatusDisplayer = interstitial;
        _bannerStatusDisplayer = banner;
    }

    void SetBanner(bool loaded);
    void CheckInter();
    void CheckReward();

    // Scene-set: the broker asked what is loaded, and the SDK whose loads it follows.
    void SetAds(AdLinks ads) { _ads = std::move(ads); }

protected:
    void OnFirstFrame() override;

private:
    Routine FirstPaint();
    Handle<Image> _rewardedStatusDisplayer;
    Handle<Image> _interStatusDisplayer;
    Handle<Image> _bannerStatusDisplayer;
    AdLinks _ads;
};

} // namespace fb
