#pragma once
// The part of the ad broker the cosmetics use: a rewarded ad for a placement, and the broker of the run.

#include <functional>
#include <memory>
#include <string>

namespace fb {

class IRewardedAdBroker {
public:
    virtual ~IRewardedAdBroker() = default;
    // Shows a rewarded ad; onReward runs only when the player earned the reward.
    virtual void RequestRewarded(const std::string& placement, std::function<void()> onReward) = 0;

    // The broker of the run, or nullptr while there is none.
    static IRewardedAdBroker* Current() { return Slot().lock().get(); }
    static void SetCurrent(std::weak_ptr<IRewardedAdBroker> broker) { Slot() = std::move(broker); }

private:
    static std::weak_ptr<IRewardedAdBroker>& Slot() {
        static std::weak_ptr<IRewardedAdBroker> slot;
        return slot;
    }
};

} // namespace fb
