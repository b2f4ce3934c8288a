#pragma once
// One ad show: the placement it is asked under and the caller's continuations. The caller, the broker
// and the adapter that shows it share the one object, so they all run the very steps the caller set.

#include <memory>
#include <string>

#include "game/ads/AdAction.hpp"
#include "game/ads/AdTypes.hpp"

namespace fb {

class AdRequest {
public:
    explicit AdRequest(std::string placementName) : PlacementName(std::move(placementName)) {}

    static std::shared_ptr<AdRequest> Make(std::string placementName) {
        return std::make_shared<AdRequest>(std::move(placementName));
    }

    std::string PlacementName;
    // Carried along; nothing reads or writes it.
    std::string Status;
    // The caller's continuation: when the ad is over, or at once when none is shown.
    AdAction OnClose;
    AdAction OnDisplay;
    // When a rewarded show earns its reward (and where the broker grants it without one).
    AdAction OnReward;
    // When the player leaves the loading overlay, or an adapter gives up on the request.
    AdAction OnNotWaited;
    AdResult result = AdResult::empty;
    // Whether a loaded ad of the other kind may stand in for this one: the broker's switch, written when
    // it takes the request, so an adapter asks the request and not the broker.
    bool AllowCrossAd = false;
};

using AdRequestPtr = std::shared_ptr<AdRequest>;

} // namespace fb
