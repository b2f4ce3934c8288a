#pragma once
// Test commands of the developer console: "Level".

namespace fb {

class ExtraCommand {
public:
    // Registers "Level"; registering again replaces the same handler.
    static void Register();
};

} // namespace fb
