#pragma once
// Cheat commands of the developer console: "money" and "win".

namespace fb {

class CheatCommand {
public:
    // Registers "money" and "win", in that order; registering again replaces the same handlers.
    static void Register();
};

} // namespace fb
