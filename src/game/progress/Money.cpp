#include "game/progress/Money.hpp"

#include <string>

#include "engine/core/Log.hpp"
#include "engine/core/Services.hpp"
#include "engine/storage/Stores.hpp"

namespace fb {

int Money::MoneyCount() {
    return Settings::GetInt(Key, 100);
}

void Money::SetMoneyCount(int value) {
    // The logged difference counts an absent key as 0, not as the 100 a reader would see.
    Log::Info("Change money " + std::to_string((long long)value - Settings::GetInt(Key, 0)));
    Settings::SetInt(Key, value);
    OnMoneyChange().Raise(value);
}

namespace {
struct MoneyEvents {
    Event<int> Changed;
};
} // namespace

Event<int>& Money::OnMoneyChange() {
    return Services::Current().Get<MoneyEvents>().Changed;
}

} // namespace fb
