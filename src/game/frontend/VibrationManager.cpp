/*
 * Checks the stored switch before each haptic call, so a changed setting counts from the next call
 * on.
 */
#include "game/frontend/VibrationManager.hpp"

#include <string>

#include "engine/core/Log.hpp"
#include "engine/storage/Stores.hpp"

namespace fb {

bool VibrationManager::VibrationsEnabled() {
    // A missing key counts as on; zero or a negative value is off.
    return Settings::GetInt("Vibro", 1) > 0;
}

void VibrationManager::CallVibration(HapticPattern pattern) {
    if (VibrationsEnabled()) {
        Haptics::Play(pattern);
        return;
    }
    Log::Info(std::string("Vibration typeof [") + ToString(pattern) +
              "] is blocked due to disabled vibration mode.");
}

} // namespace fb
