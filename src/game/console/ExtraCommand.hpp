#pragma once
// Test commands of the developer console: "Level", "UseAds" and "ShowDebugAd".

namespace fb {

class ExtraCommand {
public:
    // Registers "Level", "UseAds" and "ShowDebugAd", in that order; registering again replaces them.
    static void Register();
};

} // namespace fb
