#include "game/scenes/ProcessObject.hpp"

#include "engine/core/SceneObject.hpp"
#include "engine/core/World.hpp"
#include "game/ads/AdsPrefab.hpp"
#include "game/ads/TimeSinceLastAds.hpp"
#include "game/analytics/TimeEventHelper.hpp"

namespace fb {

namespace {
constexpr const char* ProcessObjectName = "ProcessObject";
}

SceneObject* EnsureProcessObject(World& world) {
    // The ad layer (both SDK stand-ins and the broker on its own kept object) comes with it.
    EnsureAdsManager(world);
    if (SceneObject* existing = world.FindObject(ProcessObjectName, true)) {
        return existing;
    }
    SceneObject* process = world.CreateObject(ProcessObjectName);
    world.KeepAcrossLoads(process);
    process->AddComponent<TimeSinceLastAds>();
    process->AddComponent<TimeEventHelper>();
    return process;
}

} // namespace fb
