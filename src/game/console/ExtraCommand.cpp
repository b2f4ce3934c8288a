#include "game/console/ExtraCommand.hpp"

#include <utility>

#include "engine/core/Commands.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/World.hpp"
#include "engine/storage/Stores.hpp"
#include "game/ads/AdsWork.hpp"
#include "game/frontend/Accessibility.hpp"
#include "game/progress/Level.hpp"
#include "platform/ads/MaxSdk.hpp"

namespace fb {

void ExtraCommand::Register() {
    // The argument counts levels from 1, the stored counter from 0: "Level 1" replays the first stage.
    Commands::Register("Level", "Load some level", CommandArg::Int, [](int level, bool) {
        Settings::SetInt(Level::Key, SaturatingAdd(level, -1));
        World::Current().LoadScene("Gameplay");
    });
    // For this run only: the switches are not stored.
    Commands::Register("UseAds", "Turn On/Off AD", CommandArg::Bool, [](int, bool on) {
        AdsWork* manager = AdsWork::Manager();
        if (!manager) {
            Log::Warning("UseAds: no ad broker is running");
            return;
        }
        manager->UseBanner = on;
        manager->UseInterstitial = on;
        manager->UseRewarded = on;
        if (!on) {
            manager->SetBannerStatus(false);
        }
    });
    Commands::Register("ShowDebugAd", "Show debug window", CommandArg::None, [](int, bool) {
        if (MaxSdk* sdk = MaxSdk::Instance()) {
            sdk->ShowMediationDebugger();
        } else {
            Log::Warning("ShowDebugAd: the ad SDK is not running");
        }
    });
    // The settings panel's accessibility switches, for testers and scenarios that start in a battle:
    // stored, read by the next battle (large text by the next scene).
    const std::pair<const char*, const char*> switches[] = {
        {Accessibility::ReducedMotionKey, "No confetti, shakes, bursts or pops in battle"},
        {Accessibility::PatternsKey, "Owner patterns on the map and the count badges"},
        {Accessibility::ClearColoursKey, "A palette colour for a fraction that looks like another"},
        {Accessibility::LargeTextKey, "Larger texts and count badges"},
    };
    for (const auto& entry : switches) {
        const char* key = entry.first;
        Commands::Register(key, entry.second, CommandArg::Bool,
                           [key](int, bool on) { Settings::SetInt(key, on ? 1 : 0); });
    }
}

} // namespace fb
