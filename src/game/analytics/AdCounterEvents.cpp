#include "game/analytics/AdCounterEvents.hpp"

#include "engine/core/Log.hpp"
#include "engine/core/Math.hpp"
#include "engine/storage/Stores.hpp"
#include "game/analytics/DayEventHelper.hpp"

namespace fb {

namespace {
int Cached(int& cache, const char* key) {
    if (cache <= 0) {
        cache = SaveStore::LoadInt(key, 0);
    }
    return cache;
}
} // namespace

int InterstitialEvent::Count() {
    return Cached(_count, CountKey);
}

void InterstitialEvent::SetCount(int value) {
    _count = value;
    SaveStore::SaveInt(CountKey, value);
}

void InterstitialEvent::ReportEvent() {
    SetCount(SaturatingAdd(Count(), 1));
    int n = Count();
    SendEvent("Interstitial_Video", n);
    if (n % 2 == 0 && n <= 10 && DayEventHelper::IsInstallDate()) {
        SendEvent(WithNumber("IT{0}d0", n), n);
    }
    if (n % 5 == 0 && n <= 50) {
        SendEvent(WithNumber("IT{0}", n), n);
    }
}

int RewardedEvent::Count() {
    return Cached(_count, CountKey);
}

void RewardedEvent::SetCount(int value) {
    _count = value;
    SaveStore::SaveInt(CountKey, value);
}

void RewardedEvent::ReportEvent() {
    SetCount(SaturatingAdd(Count(), 1));
    int n = Count();
    Log::Info("RewardedEvent: " + std::to_string(n));
    SendEvent("Rewarded_Video", n);
    if (n % 2 != 0 || n > 20) {
        return;
    }
    SendEvent(WithNumber("RV{0}", n), n);
    if (DayEventHelper::IsInstallDate()) {
        SendEvent(WithNumber("RV{0}d0", n), n);
    }
}

} // namespace fb
