/*
 * Writes the coin balance into a text as a plain number, on the first frame and again whenever a
 * change is raised.
 */
#include "game/frontend/MoneyShower.hpp"

#include <string>

#include "engine/ui/Text.hpp"
#include "game/progress/Money.hpp"

namespace fb {

void MoneyShower::OnFirstFrame() {
    Money::OnMoneyChange().Subscribe([this](int balance) { Show(balance); }, this);
    Show(Money::MoneyCount());
}

void MoneyShower::Show(int balance) {
    if (Text* text = _moneyText.Get()) {
        text->SetText(std::to_string(balance));
    }
}

} // namespace fb
