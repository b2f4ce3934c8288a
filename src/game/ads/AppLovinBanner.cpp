/*
 * Drives the one banner at the bottom of the screen. _isOpen records what was last asked for, not
 * what the SDK shows, so a request made before set-up is remembered and carried out once the
 * banner has been created.
 */
#include "game/ads/AppLovinBanner.hpp"

#include "engine/core/Log.hpp"
#include "platform/ads/MaxSdk.hpp"

namespace fb {

void AppLovinBanner::InitializeBannerAds(const std::string& bannerId) {
    MaxSdk* sdk = _sdk.Max.Get();
    if (!sdk) {
        return;
    }
    _bannerAdUnitId = bannerId;
    sdk->Banner.Loaded.Subscribe(
        [this](const std::string& unit, MaxAdInfo) {
            // The event covers every banner unit, so loads of other units are ignored.
            if (unit != _bannerAdUnitId) {
                return;
            }
            Log::Info("Banner ad loaded");
            if (IAdAnalytic* analytic = _analytic.Get()) {
                // Each load of this banner is reported as watched, with an amount of zero.
                analytic->VideoAdsWatch(AdType::banner, "banner", AdResult::watched, AdRevenue{0, "USD"});
            }
        },
        this);
    // The banner is created first, because the colour and the show call below refer to it by its
    // id.
    sdk->CreateBanner(bannerId, MaxBannerPosition::BottomCenter);
    sdk->SetBannerBackgroundColor(bannerId, {0, 0, 0, 1});
    // A banner asked for before the SDK was ready shows now that it exists.
    if (_isOpen) {
        sdk->ShowBanner(bannerId);
    }
}

void AppLovinBanner::ShowBanner() {
    _isOpen = true;
    if (MaxSdk* sdk = _sdk.Max.Get()) {
        sdk->ShowBanner(_bannerAdUnitId);
    }
}

void AppLovinBanner::HideBanner() {
    _isOpen = false;
    if (MaxSdk* sdk = _sdk.Max.Get()) {
        sdk->HideBanner(_bannerAdUnitId);
    }
}

} // namespace fb
