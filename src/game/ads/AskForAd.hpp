#pragma once
// The one way the game's buttons and screens ask for an ad: a request under a placement, the steps the
// caller sets on it, and the live broker's call. With no broker nothing is asked and the caller's steps
// never run; the warning given, if any, is logged.

#include <functional>
#include <string>

#include "game/ads/AdRequest.hpp"

namespace fb {

using FillRequest = std::function<void(AdRequest&)>;

// A rewarded ad (AdsWork::CallReward); false when there is no broker.
bool AskForRewardedAd(std::string placement, const FillRequest& fill, const char* noBrokerWarning = nullptr);
// An interstitial (AdsWork::CallInterstitial); false when there is no broker.
bool AskForInterstitial(std::string placement, const FillRequest& fill,
                        const char* noBrokerWarning = nullptr);

} // namespace fb
