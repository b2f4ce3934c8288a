#include "game/ads/TimeSinceLastAds.hpp"

#include "engine/core/SceneObject.hpp"
#include "engine/core/World.hpp"
#include "engine/runtime/Engine.hpp"

namespace fb {

namespace {
// The counter of one run, with the instance that drives it.
struct AdPacing {
    int Sec = TimeSinceLastAds::StartValue;
    Handle<TimeSinceLastAds> Instance;
};
AdPacing& Pacing() {
    return Engine::Current().GetServices().Get<AdPacing>();
}
} // namespace

int& TimeSinceLastAds::Sec() {
    return Pacing().Sec;
}

TimeSinceLastAds* TimeSinceLastAds::Instance() {
    return Pacing().Instance.Get();
}

void TimeSinceLastAds::OnFirstFrame() {
    if (TimeSinceLastAds* live = Instance(); live && live != this && !live->IsDestroyPending()) {
        GetWorld().Destroy(&Object());
        return;
    }
    Pacing().Instance = GetHandle<TimeSinceLastAds>();
    GetWorld().KeepAcrossLoads(&Object());
    StartRoutine(Count());
}

Routine TimeSinceLastAds::Count() {
    while (true) {
        ++Sec();
        // Real seconds: a paused or slowed game still counts towards the next ad.
        co_await WaitRealSeconds(1);
    }
}

} // namespace fb
