#pragma once
// The five seams between the broker and a mediation adapter. The adapter's components implement them
// on the broker's own object, where the broker finds them after initialising the adapter.

#include <memory>
#include <string>

#include "engine/core/Component.hpp"
#include "engine/core/Handle.hpp"
#include "game/ads/AdAction.hpp"
#include "game/ads/AdRequest.hpp"
#include "game/ads/AdTypes.hpp"

namespace fb {

class IAdAdapter {
public:
    virtual ~IAdAdapter() = default;
    // Adds the ad-kind and analytics components to the broker's object.
    virtual void Init() = 0;
    // Opens the mediation SDK's diagnostics screen.
    virtual void CallDebug() = 0;
    virtual bool IsInterstitialLoaded() = 0;
    virtual bool IsRewardedLoaded() = 0;
    // Whether the ads it asks for from now on may be personalised (the player's data consent).
    virtual void SetPersonalisedAds(bool personalised) = 0;
    virtual bool PersonalisedAds() const = 0;
};

class IAdAnalytic;
using AnalyticHandle = Handle<IAdAnalytic>;

// A weak handle to a component through one of the interfaces it implements; empty for null or for an
// implementation that is not a component.
template <class I> Handle<I> InterfaceHandle(I* implementation) {
    auto* component = dynamic_cast<Component*>(implementation);
    if (!component) {
        return {};
    }
    return Handle<I>(std::dynamic_pointer_cast<I>(component->shared_from_this()));
}

class IAdAnalytic {
public:
    virtual ~IAdAnalytic() = default;
    // True when the device has any network reachability.
    virtual bool ConnectionStatus() const = 0;
    virtual void VideoAdsAvailable(AdType type, const std::string& placement, AdResult result) = 0;
    virtual void VideoAdsStarted(AdType type, const std::string& placement, AdResult result) = 0;
    virtual void VideoAdsWatch(AdType type, const std::string& placement, AdResult result,
                               const AdRevenue& revenue) = 0;
};

class IAdBanner {
public:
    virtual ~IAdBanner() = default;
    virtual AnalyticHandle Analytic() const = 0;
    virtual void SetAnalytic(AnalyticHandle analytic) = 0;
    // True between ShowBanner and HideBanner.
    virtual bool IsOpen() const = 0;
    virtual void ShowBanner() = 0;
    virtual void HideBanner() = 0;
};

// What both full-screen kinds share: the analytics they report to and the action run when an ad of
// their kind finishes loading (emptied when one is displayed).
class IAdFullScreen {
public:
    virtual ~IAdFullScreen() = default;
    virtual AnalyticHandle Analytic() const = 0;
    virtual void SetAnalytic(AnalyticHandle analytic) = 0;
    virtual AdAction& OnAdLoad() = 0;
    virtual bool IsLoadAd() = 0;
};

class IAdInterstitial : public IAdFullScreen {
public:
    // True only when a show has begun; the adapter then runs the request's actions.
    virtual bool TryCallInterstitial(const AdRequestPtr& request) = 0;
};

class IAdRewarded : public IAdFullScreen {
public:
    // True only when a show has begun; the adapter then runs the request's actions.
    virtual bool TryCallRewarded(const AdRequestPtr& request) = 0;
};

} // namespace fb
