/*
 * Compares the balance with the linked upgrade's cost and raises one of two events, or neither
 * when no upgrade is linked.
 */
#include "game/economy/MoneyCountCheck.hpp"

#include "game/economy/AbstractUpgrade.hpp"
#include "game/progress/Money.hpp"

namespace fb {

void MoneyCountCheck::OnFirstFrame() {
    Check(Money::MoneyCount());
    Money::OnMoneyChange().Subscribe([this](int balance) { Check(balance); }, this);
}

void MoneyCountCheck::Check(int balance) {
    AbstractUpgrade* upgrade = _linkedUpgrade.Get();
    if (!upgrade) {
        return;
    }
    // A balance equal to the cost counts as enough.
    if (balance < upgrade->Cost()) {
        OnNotFullMoney.Raise();
    } else {
        OnFullMoney.Raise();
    }
}

} // namespace fb
