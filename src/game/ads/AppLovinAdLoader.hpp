#pragma once
// What the two full-screen kinds of the direct adapter share: their unit, its loads, and the retries
// after failed ones with a pause of 2, 4, 8, 16, 32 seconds and then 64 for good. A loaded ad resets
// the count and runs the kind's load action.

#include <string>

#include "engine/core/Component.hpp"
#include "game/ads/AdAction.hpp"
#include "platform/ads/MaxSdk.hpp"

namespace fb {

class AppLovinAdLoader {
public:
    static constexpr const char* Placeholder = "YOUR_AD_UNIT_ID";
    static double RetryDelay(int failedLoads);

    explicit AppLovinAdLoader(MaxAdKind kind) : _kind(kind) {}

    // Keeps the SDK and the unit, listens to its loads on behalf of owner (whose scheduled calls run the
    // retries) and starts the first load.
    void Start(Component& owner, Handle<MaxSdk> sdk, const std::string& unitId, AdAction& onAdLoad);
    void Load();
    bool IsReady() const;
    // The notifications come for every ad of the kind; these are the ones of this unit.
    bool Mine(const std::string& unit) const { return unit.compare(_unitId) == 0; }
    const std::string& UnitId() const { return _unitId; }

private:
    MaxAdKind _kind;
    Component* _owner = nullptr;
    Handle<MaxSdk> _sdk;
    std::string _unitId = Placeholder;
    int _retryAttempt = 0;
};

} // namespace fb
