/*
 * Keeps one ad unit supplied by answering the SDK's load events: a failure schedules the next load
 * through the owner, and a success clears the failure count and tells the waiting side. A success
 * does not start another load here; whoever uses up the ad has to call Load.
 */
#include "game/ads/AppLovinAdLoader.hpp"

#include <algorithm>
#include <cmath>

namespace fb {

// The exponent stops at 6, so 3 failures give 8 seconds and 9 give 64. The count is raised before
// the call, which makes the first pause 2 seconds, not 1.
double AppLovinAdLoader::RetryDelay(int failedLoads) {
    return std::pow(2.0, std::min(6, failedLoads));
}

void AppLovinAdLoader::Start(Component& owner, Handle<MaxSdk> handle, const std::string& unitId,
                             AdAction& onAdLoad) {
    _sdk = handle;
    MaxSdk* sdk = _sdk.Get();
    if (!sdk) {
        return;
    }
    _owner = &owner;
    _unitId = unitId;
    MaxAdEvents& events = _kind == MaxAdKind::Rewarded ? sdk->Rewarded : sdk->Interstitial;
    // Only the address is kept, so the action must live as long as the subscription.
    AdAction* loaded = &onAdLoad;
    events.Loaded.Subscribe(
        [this, loaded](std::string unit, MaxAdInfo) {
            if (Mine(unit)) {
                _retryAttempt = 0;
                loaded->Run();
            }
        },
        &owner);
    events.LoadFailed.Subscribe(
        [this](std::string unit, MaxErrorInfo) {
            if (Mine(unit)) {
                ++_retryAttempt;
                _owner->ScheduleCall(_kind == MaxAdKind::Rewarded ? "LoadRewardedAd" : "LoadInterstitial",
                                     RetryDelay(_retryAttempt), [this] { Load(); });
            }
        },
        &owner);
    // Comes after the subscriptions, so that the answer to the first load is not missed.
    Load();
}

void AppLovinAdLoader::Load() {
    MaxSdk* sdk = _sdk.Get();
    if (!sdk) {
        return;
    }
    _kind == MaxAdKind::Rewarded ? sdk->LoadRewardedAd(_unitId) : sdk->LoadInterstitial(_unitId);
}

bool AppLovinAdLoader::IsReady() const {
    MaxSdk* sdk = _sdk.Get();
    if (!sdk) {
        return false;
    }
    return _kind == MaxAdKind::Rewarded ? sdk->IsRewardedAdReady(_unitId) : sdk->IsInterstitialReady(_unitId);
}

} // namespace fb
