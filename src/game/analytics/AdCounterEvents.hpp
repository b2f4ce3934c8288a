#pragma once
// Watched-ad counters, reported by the ad layer after every watched interstitial or rewarded ad. Each
// caches its stored count once read; the cache outlives a progress reset until the next program start.

#include "game/analytics/EventSender.hpp"

namespace fb {

// "Interstitial_Video" every time; "IT{0}d0" on even counts up to ten within a day of install;
// "IT{0}" on multiples of five up to fifty.
class InterstitialEvent : public EventSender {
public:
    static constexpr const char* CountKey = "INTERSTITIAL_EVENT_COUNT";
    int Count();
    void SetCount(int value);
    void ReportEvent() override;

private:
    int _count = 0;
};

// "Rewarded_Video" every time; on even counts up to twenty "RV{0}", and "RV{0}d0" within a day of
// install.
class RewardedEvent : public EventSender {
public:
    static constexpr const char* CountKey = "REWARDED_EVENT_COUNT";
    int Count();
    void SetCount(int value);
    void ReportEvent() override;

private:
    int _count = 0;
};

} // namespace fb
