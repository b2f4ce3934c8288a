/*
 * Finds the live broker, builds the request and hands it over, in that order, so the caller's fill
 * step does not run when there is no broker.
 */
#include "game/ads/AskForAd.hpp"

#include "engine/core/Log.hpp"
#include "game/ads/AdsWork.hpp"

namespace fb {

namespace {
AdsWork* Broker(const char* noBrokerWarning) {
    AdsWork* broker = AdsWork::Manager();
    // A null warning keeps a missing broker silent.
    if (!broker && noBrokerWarning) {
        Log::Warning(noBrokerWarning);
    }
    return broker;
}

AdRequestPtr Filled(std::string placement, const FillRequest& fill) {
    AdRequestPtr request = AdRequest::Make(std::move(placement));
    // An empty function is allowed and leaves the request as made.
    if (fill) {
        fill(*request);
    }
    return request;
}
} // namespace

bool AskForRewardedAd(std::string placement, const FillRequest& fill, const char* noBrokerWarning) {
    AdsWork* broker = Broker(noBrokerWarning);
    if (!broker) {
        return false;
    }
    broker->CallReward(Filled(std::move(placement), fill));
    // True says the broker got the request, not that an ad was shown.
    return true;
}

bool AskForInterstitial(std::string placement, const FillRequest& fill, const char* noBrokerWarning) {
    AdsWork* broker = Broker(noBrokerWarning);
    if (!broker) {
        return false;
    }
    broker->CallInterstitial(Filled(std::move(placement), fill));
    return true;
}

} // namespace fb
