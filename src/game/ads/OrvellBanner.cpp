/*
 * Passes show and hide to the publisher SDK, while revenue notifications come from the mediation
 * SDK beneath it.
 */
#include "game/ads/OrvellBanner.hpp"

#include "platform/ads/PublisherSdk.hpp"

namespace fb {

void OrvellBanner::Init(std::function<void(std::string, MaxAdInfo)> onAdRevenuePaid) {
    if (MaxSdk* sdk = _sdk.Max.Get()) {
        sdk->Banner.RevenuePaid.Subscribe(std::move(onAdRevenuePaid), this);
    }
}

void OrvellBanner::ShowBanner() {
    // Records what was asked for, so IsOpen answers true even when there is no publisher SDK to
    // show the banner.
    _isOpen = true;
    if (PublisherSdk* publisher = _sdk.Publisher.Get()) {
        publisher->ToggleBanner(true, MaxBannerPosition::BottomCenter);
    }
}

void OrvellBanner::HideBanner() {
    _isOpen = false;
    if (PublisherSdk* publisher = _sdk.Publisher.Get()) {
        publisher->ToggleBanner(false, MaxBannerPosition::BottomCenter);
    }
}

} // namespace fb
