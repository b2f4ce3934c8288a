/*
 * Counts watched ads and sends milestone events based on the count. Each ReportEvent stores the
 * raised counter first, then sends the plain event and whichever milestones match the new number.
 */
#include "game/analytics/AdCounterEvents.hpp"

#include "engine/core/Log.hpp"
#include "engine/core/Math.hpp"
#include "engine/storage/Stores.hpp"
#include "game/analytics/DayEventHelper.hpp"

namespace fb {

int CachedCountEvent::Count() {
    // Zero doubles as the not-yet-read mark, so a stored 0 is loaded again on each call until the
    // count rises.
    if (_count <= 0) {
        _count = SaveStore::LoadInt(_key, 0);
    }
    return _count;
}

void CachedCountEvent::SetCount(int value) {
    _count = value;
    SaveStore::SaveInt(_key, value);
}

void InterstitialEvent::ReportEvent() {
    SetCount(SaturatingAdd(Count(), 1));
    int n = Count();
    SendEvent("Interstitial_Video", n);
    // On the install day n = 10 sends both this event and the one below, while n = 4 sends only
    // this one.
    if (n % 2 == 0 && n <= 10 && DayEventHelper::IsInstallDate()) {
        SendEvent(WithNumber("IT{0}d0", n), n);
    }
    if (n % 5 == 0 && n <= 50) {
        SendEvent(WithNumber("IT{0}", n), n);
    }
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
