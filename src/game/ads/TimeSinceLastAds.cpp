#include "game/ads/TimeSinceLastAds.hpp"

#include "engine/core/SceneObject.hpp"
#include "engine/core/World.hpp"

namespace fb {

void TimeSinceLastAds::OnFirstFrame() {
    if (TimeSinceLastAds* live = _instance.Get(); live && live != this && !live->IsDestroyPending()) {
        GetWorld().Destroy(&Object());
        return;
    }
    _instance = GetHandle<TimeSinceLastAds>();
    GetWorld().KeepAcrossLoads(&Object());
    StartRoutine(Count());
}

Routine TimeSinceLastAds::Count() {
    while (true) {
        ++Sec;
        // Real seconds: a paused or slowed game still counts towards the next ad.
        co_await WaitRealSeconds(1);
    }
}

} // namespace fb
