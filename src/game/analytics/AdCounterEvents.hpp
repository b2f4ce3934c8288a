#pragma once
// Watched-ad counters, reported by the ad layer after every watched interstitial or rewarded ad. Each
// caches its stored count once read; the cache outlives a progress reset until the next program start.

#include "game/analytics/EventSender.hpp"

namespace fb {

// A stored counter read once and then kept in memory.
class CachedCountEvent : public EventSender {
public:
    // The cached value when above 0, otherwise the stored one (default 0), which is then cached.
    int Count();
    // Caches and stores the value.
    void SetCount(int value);

protected:
    explicit CachedCountEvent(const char* key) : _key(key) {}

private:
    const char* _key;
    int _count = 0;
};

// "Interstitial_Video" every time; "IT{0}d0" on even counts up to ten within a day of install;
// "IT{0}" on multiples of five up to fifty.
class InterstitialEvent : public CachedCountEvent {
public:
    static constexpr const char* CountKey = "INTERSTITIAL_EVENT_COUNT";
    InterstitialEvent() : CachedCountEvent(CountKey) {}
    void ReportEvent() override;
};

// "Rewarded_Video" every time; on even counts up to twenty "RV{0}", and "RV{0}d0" within a day of
// install.
class RewardedEvent : public CachedCountEvent {
public:
    static constexpr const char* CountKey = "REWARDED_EVENT_COUNT";
    RewardedEvent() : CachedCountEvent(CountKey) {}
    void ReportEvent() override;
};

} // namespace fb
