#pragma once
// Haptic feedback that respects the vibration switch of the settings.

#include "platform/Haptics.hpp"

namespace fb {

class VibrationManager {
public:
    // The stored "Vibro" switch (default on); read on every call.
    static bool VibrationsEnabled();
    // Plays the pattern when vibration is on; otherwise logs that it was blocked.
    static void CallVibration(HapticPattern pattern);
};

} // namespace fb
