/*
 * Runs one rewarded show at a time through the publisher SDK. A non-null _request is the busy
 * mark: TryCallRewarded sets it, and a refused show or OnADSFinished clears it.
 */
#include "game/ads/OrvellRewardedAd.hpp"

#include "engine/core/Log.hpp"
#include "game/ads/AdsWork.hpp"
#include "platform/ads/MaxSdk.hpp"
#include "platform/ads/PublisherSdk.hpp"

namespace fb {

bool OrvellRewardedAd::IsLoadAd() {
    MaxSdk* sdk = _sdk.Max.Get();
    return sdk && sdk->IsRewardedAdReady(_settings.RewardedID);
}

bool OrvellRewardedAd::TryCallRewarded(const AdRequestPtr& request) {
    if (_request) {
        return false; // a show is in progress
    }
    // Set before the show, so the finish callback has a request to settle.
    _request = request;
    PublisherSdk* publisher = _sdk.Publisher.Get();
    Handle<OrvellRewardedAd> self = GetHandle<OrvellRewardedAd>();
    auto finished = [self](bool success) {
        if (OrvellRewardedAd* ad = self.Get()) {
            ad->OnADSFinished(success);
        }
    };
    bool shown = false;
    if (publisher) {
        shown =
            request->AllowCrossAd
                ? publisher->ShowRewardedWithSubstitution(&Object(), finished, request->PlacementName)
                : publisher->ShowRewarded(&Object(), finished, request->PlacementName) == PublisherResult::OK;
    }
    if (!shown) {
        // Frees the component again, or later calls would all be refused as busy.
        _request = nullptr;
        return false;
    }
    request->OnDisplay.Run();
    return true;
}

void OrvellRewardedAd::OnADSFinished(bool success) {
    Log::Info("Reward");
    // Taken out before any action runs, so a reward or close step can already start the next show.
    // A repeated callback finds null and stops below.
    AdRequestPtr request = std::move(_request);
    _request = nullptr;
    if (!request) {
        return;
    }
    // Success pays the reward and reports watched; otherwise OnNotWaited runs and canceled is
    // reported. Both ways end in the close step.
    AdResult r = AdResult::canceled;
    if (success) {
        request->OnReward.Run();
        r = AdResult::watched;
    } else {
        request->OnNotWaited.Run();
    }
    request->result = r;
    if (IAdAnalytic* analytic = _analytic.Get()) {
        analytic->VideoAdsWatch(AdType::rewarded, request->PlacementName, r, AdRevenue{0, "USD"});
    }
    request->OnClose.Run();
}

} // namespace fb
