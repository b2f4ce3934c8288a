/*
 * Puts both groups of console commands behind a single call for the game.
 */
#include "game/console/ConsoleCommands.hpp"

#include "game/console/CheatCommand.hpp"
#include "game/console/ExtraCommand.hpp"

namespace fb {

void RegisterConsoleCommands() {
    CheatCommand::Register();
    ExtraCommand::Register();
}

} // namespace fb
