/*
 * Shows interstitials through the publisher SDK but follows them through the mediation SDK's
 * events. Init must run first, since it stores the unit id that IsLoadAd and Mine compare against
 * and subscribes the handlers. TryCallInterstitial stores the request and picks one of two show
 * calls; the handlers and the finish callback then work on the stored request.
 */
#include "game/ads/OrvellInterstitialAd.hpp"

#include "engine/core/Log.hpp"
#include "game/ads/AdsWork.hpp"
#include "platform/ads/PublisherSdk.hpp"

namespace fb {

bool OrvellInterstitialAd::IsLoadAd() {
    MaxSdk* sdk = _sdk.Max.Get();
    return sdk && sdk->IsInterstitialReady(_settings.InterstitialID);
}

void OrvellInterstitialAd::Init(RevenueHandler onAdRevenuePaid, PublisherSettings settings) {
    // Stored ahead of the subscriptions, because the handlers recognise their unit by these
    // settings.
    _settings = std::move(settings);
    MaxSdk* sdk = _sdk.Max.Get();
    if (!sdk) {
        return;
    }
    MaxAdEvents& events = sdk->Interstitial;
    events.RevenuePaid.Subscribe(std::move(onAdRevenuePaid), this);
    events.Loaded.Subscribe(
        [this](std::string unit, MaxAdInfo) {
            if (Mine(unit)) {
                _onAdLoad.Run();
            }
        },
        this);
    events.LoadFailed.Subscribe(
        [this](std::string unit, MaxErrorInfo error) {
            if (!Mine(unit)) {
                return;
            }
            Log::Warning("Interstitial (" + unit + ") load failed: " + error.Message);
            if (AdRequestPtr request = _request) {
                request->OnNotWaited.Run();
            }
        },
        this);
    events.Displayed.Subscribe(
        [this](std::string unit, MaxAdInfo) {
            if (!Mine(unit)) {
                return;
            }
            // Steps waiting for a load are dropped once an ad is displayed, so later loads do not
            // run them again.
            _onAdLoad.Clear();
            if (AdRequestPtr request = _request) {
                request->OnDisplay.Run();
            }
        },
        this);
    // Shared by a failed display and a hidden ad: the caller's close step runs in both cases, so a
    // screen waiting on it can go on.
    auto close = [this](const std::string& unit) {
        if (!Mine(unit)) {
            return;
        }
        if (AdRequestPtr request = _request) {
            request->OnClose.Run();
        }
    };
    events.DisplayFailed.Subscribe([close](std::string unit, MaxErrorInfo, MaxAdInfo) { close(unit); }, this);
    events.Hidden.Subscribe([close](std::string unit, MaxAdInfo) { close(unit); }, this);
}

bool OrvellInterstitialAd::TryCallInterstitial(const AdRequestPtr& request) {
    // Replaces the former request even when the show is then refused.
    _request = request;
    PublisherSdk* publisher = _sdk.Publisher.Get();
    if (!publisher) {
        return false;
    }
    if (request->AllowCrossAd) {
        // The callback holds a handle and not this, so one that arrives after the component is
        // gone finds nothing and does nothing.
        Handle<OrvellInterstitialAd> self = GetHandle<OrvellInterstitialAd>();
        auto finished = [self](bool success) {
            if (OrvellInterstitialAd* ad = self.Get()) {
                ad->OnADSFinished(success);
            }
        };
        if (!publisher->ShowInterWithSubstitution(&Object(), finished, request->PlacementName)) {
            return false;
        }
    } else if (publisher->ShowInter(request->PlacementName) != PublisherResult::OK) {
        return false;
    }
    request->OnDisplay.Run();
    return true;
}

void OrvellInterstitialAd::OnADSFinished(bool) {
    if (!_request) {
        return;
    }
    if (IAdAnalytic* analytic = _analytic.Get()) {
        // Revenue is zero here, since the paid amount arrives through the revenue handler given to
        // Init.
        analytic->VideoAdsWatch(AdType::interstitial, _request->PlacementName, _request->result,
                                AdRevenue{0, "USD"});
    }
}

} // namespace fb
