#include "game/console/CheatCommand.hpp"

#include "engine/core/Commands.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/World.hpp"
#include "game/battle/GameManager.hpp"
#include "game/frontend/GiftMenu.hpp"
#include "game/progress/Money.hpp"

namespace fb {

void CheatCommand::Register() {
    // The wallet does not clamp, so a negative argument may take the balance below zero.
    Commands::Register("money", "Add some money", CommandArg::Int, [](int amount, bool) {
        Money::SetMoneyCount(SaturatingAdd(Money::MoneyCount(), amount));
    });
    Commands::Register("win", "Win current battle", CommandArg::None, [](int, bool) {
        if (GameManager* manager = World::Current().FindObjectOfType<GameManager>()) {
            manager->StartWin();
        }
    });
    // Without a gift menu in the loaded scene this logs a warning and does nothing.
    Commands::Register("Gift", "Show gift menu", CommandArg::None,
                       [](int, bool) { GiftMenu::Debug_OpenGift(); });
}

} // namespace fb
