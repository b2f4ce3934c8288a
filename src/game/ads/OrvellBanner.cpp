/*
 * Forwards show and hide to the publisher SDK and passes the banner's revenue notifications to the
 * handler given to Init.
 */
#include "game/ads/OrvellBanner.hpp"

#include "platform/ads/PublisherSdk.hpp"

namespace fb {

void OrvellBanner::Init(std::function<void(std::string, MaxAdInfo)> onAdRevenuePaid) {
    if (MaxSdk* sdk = MaxSdk::Instance()) {
        sdk->Banner.RevenuePaid.Subscribe(std::move(onAdRevenuePaid), this);
    }
}

void OrvellBanner::ShowBanner() {
    // The flag follows the request, not the SDK: it is set even when there is no publisher
    // instance.
    _isOpen = true;
    if (PublisherSdk* publisher = PublisherSdk::Instance()) {
        publisher->ToggleBanner(true, MaxBannerPosition::BottomCenter);
    }
}

void OrvellBanner::HideBanner() {
    _isOpen = false;
    if (PublisherSdk* publisher = PublisherSdk::Instance()) {
        publisher->ToggleBanner(false, MaxBannerPosition::BottomCenter);
    }
}

} // namespace fb
