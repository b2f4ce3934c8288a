/*
 * Runs a rewarded request through the mediation SDK's notifications, with display, click, reward
 * and hide each handled apart. The request's result field carries the click from one handler to
 * the next, and the hide handler turns it into the final result. The loader filters notifications
 * by unit and is started last, once the handlers are in place. TryCallRewarded only asks for the
 * show; the outcome arrives later through the handlers.
 */
#include "game/ads/AppLovinRewardAd.hpp"

#include "engine/core/Log.hpp"
#include "platform/ads/MaxSdk.hpp"

namespace fb {

bool AppLovinRewardAd::IsLoadAd() {
    return _loader.IsReady();
}

void AppLovinRewardAd::InitializeRewardedAds(const std::string& unitId) {
    MaxSdk* sdk = _sdk.Max.Get();
    if (!sdk) {
        return;
    }
    MaxAdEvents& events = sdk->Rewarded;
    events.Displayed.Subscribe(
        [this](std::string unit, MaxAdInfo) {
            if (!_loader.Mine(unit)) {
                return;
            }
            // Whatever was still waiting for a load is dropped once an ad is on screen.
            _onAdLoad.Clear();
            if (AdRequestPtr request = _request) {
                request->OnDisplay.Run();
                if (IAdAnalytic* analytic = _analytic.Get()) {
                    analytic->VideoAdsStarted(AdType::rewarded, request->PlacementName, AdResult::start);
                }
            }
        },
        this);
    // A show that failed only reloads; the caller's close step does not run.
    events.DisplayFailed.Subscribe(
        [this](std::string unit, MaxErrorInfo, MaxAdInfo) {
            if (_loader.Mine(unit)) {
                LoadRewardedAd();
            }
        },
        this);
    events.Clicked.Subscribe(
        [this](std::string unit, MaxAdInfo) {
            if (_loader.Mine(unit) && _request) {
                // Only noted here; the hide handler reads it when it reports the show.
                _request->result = AdResult::clicked;
            }
        },
        this);
    events.RewardReceived.Subscribe(
        [this](std::string unit, MaxAdInfo) {
            if (_loader.Mine(unit) && _request) {
                // A copy, so that a reward step which asks for a new ad cannot switch the request
                // under the running action.
                AdRequestPtr request = _request;
                request->OnReward.Run();
            }
        },
        this);
    events.Hidden.Subscribe(
        [this](std::string unit, MaxAdInfo info) {
            if (!_loader.Mine(unit)) {
                return;
            }
            // Comes before the request check, so a hidden ad is followed by a new load even with
            // no request held.
            LoadRewardedAd();
            AdRequestPtr request = _request;
            if (!request) {
                return;
            }
            // A clicked or canceled result is kept and any other becomes watched: a request
            // clicked during the show reports clicked, an untouched one reports watched.
            AdResult r = request->result == AdResult::clicked || request->result == AdResult::canceled
                             ? request->result
                             : AdResult::watched;
            if (IAdAnalytic* analytic = _analytic.Get()) {
                analytic->VideoAdsWatch(AdType::rewarded, request->PlacementName, r,
                                        AdRevenue::FromDouble(info.Revenue, "USD"));
            }
            // Last, so the report above is already sent when the caller's step runs and perhaps
            // asks for the next ad.
            request->OnClose.Run();
        },
        this);
    _loader.Start(*this, _sdk.Max, unitId, _onAdLoad);
}

void AppLovinRewardAd::LoadRewardedAd() {
    _loader.Load();
}

bool AppLovinRewardAd::TryCallRewarded(const AdRequestPtr& request) {
    _request = request;
    Log::Info(request->PlacementName);
    MaxSdk* sdk = _sdk.Max.Get();
    // False means no show was asked for; true means only that it was, not that the reward is
    // earned.
    if (!sdk || !sdk->IsRewardedAdReady(_loader.UnitId())) {
        return false;
    }
    sdk->ShowRewardedAd(_loader.UnitId());
    return true;
}

} // namespace fb
