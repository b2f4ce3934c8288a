/*
 * Starts the conditions on the first frame while a routine polls them and the broker test, then
 * loads the game once.
 */
#include "game/frontend/vantor/MoveToMenu.hpp"

namespace fb::VantorAds {

bool MoveToMenu::ConditionDone() const {
    for (const auto& handle : _gameCondition) {
        if (PreGameCondition* condition = handle.Get(); condition && condition->IsDone()) {
            return true;
        }
    }
    return false;
}

void MoveToMenu::OnFirstFrame() {
    StartRoutine(MenuRoutine());
    for (const auto& handle : _gameCondition) {
        if (PreGameCondition* condition = handle.Get()) {
            condition->Init();
        }
    }
}

Routine MoveToMenu::MenuRoutine() {
    // Both must hold in the same check; an unset broker test counts as no broker.
    co_await WaitUntil([this] { return ConditionDone() && _brokerExists && _brokerExists(); });
    if (GameLoader* loader = _gameLoader.Get()) {
        loader->LoadGame();
    }
}

} // namespace fb::VantorAds
