#pragma once
// The wallet: one persisted coin balance with a process-wide change event.

#include "engine/core/Event.hpp"

namespace fb {

class Money {
public:
    static constexpr const char* Key = "Money";
    // The balance; 100 on a fresh install. Read from the stored settings on every call.
    static int MoneyCount();
    // Stores the balance, then raises OnMoneyChange with it.
    static void SetMoneyCount(int value);
    static Event<int>& OnMoneyChange();
};

} // namespace fb
