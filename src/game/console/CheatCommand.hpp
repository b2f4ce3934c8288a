#pragma once
// Cheat commands of the developer console: "money", "win" and "Gift".

namespace fb {

class CheatCommand {
public:
    // Registers "money", "win" and "Gift", in that order; registering again replaces the same handlers.
    static void Register();
};

} // namespace fb
