#pragma once
// The developer console's commands of the game.

namespace fb {
// Registers the cheat commands, then the test commands.
void RegisterConsoleCommands();
} // namespace fb
