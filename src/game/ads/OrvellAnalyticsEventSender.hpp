#pragma once
// The ad analytics of the publisher-SDK adapter: only watched ads count, each towards the watched
// interstitial or rewarded counter; the other reports go nowhere.

#include <memory>

#include "engine/core/Component.hpp"
#include "game/ads/AdInterfaces.hpp"

namespace fb {

class InterstitialEvent;
class RewardedEvent;

class OrvellAnalyticsEventSender : public Component, public IAdAnalytic {
public:
    OrvellAnalyticsEventSender();
    ~OrvellAnalyticsEventSender() override;

    bool ConnectionStatus() const override;
    void VideoAdsAvailable(AdType, const std::string&, AdResult) override {}
    void VideoAdsStarted(AdType, const std::string&, AdResult) override {}
    void VideoAdsWatch(AdType type, const std::string& placement, AdResult result,
                       const AdRevenue& revenue) override;

private:
    std::unique_ptr<RewardedEvent> _rewardedEvent;
    std::unique_ptr<InterstitialEvent> _interstitialEvent;
};

} // namespace fb
