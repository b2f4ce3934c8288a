/*
 * Adds the set amount to the balance, which saturates instead of overflowing.
 */
#include "game/economy/MoneyAdder.hpp"

#include "engine/core/Math.hpp"
#include "game/progress/Money.hpp"

namespace fb {

void MoneyAdder::AddMoney() {
    Money::SetMoneyCount(SaturatingAdd(Money::MoneyCount(), _amount));
}

} // namespace fb
