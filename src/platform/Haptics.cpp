/*
 * Turns a feedback pattern into two rumble strengths and a duration in milliseconds, and sends
 * them to a replaceable device. The device lives in the current Services, which starts with the
 * gamepad one. Play looks it up on each call, so a device given to Install is used from the next
 * Play on.
 */
#include "platform/Haptics.hpp"

#include "engine/core/Rumble.hpp"
#include "engine/core/Services.hpp"

namespace fb {

namespace {

struct HapticsDevice {
    // Play calls through this pointer without a check, so Install needs a non-null device.
    std::shared_ptr<IHaptics> Device = std::make_shared<GamepadHaptics>();
};

struct Feel {
    float Low, High;
    int Ms;
};

Feel FeelOf(HapticPattern p) {
    switch (p) {
    case HapticPattern::Success:
        return {0.3f, 0.6f, 120};
    case HapticPattern::Warning:
        return {0.6f, 0.3f, 200};
    case HapticPattern::LightImpact:
        return {0.0f, 0.25f, 40};
    case HapticPattern::RigidImpact:
        return {0.5f, 0.5f, 60};
    }
    // Reached only by a value outside the four patterns: zero strength for zero time.
    return {0, 0, 0};
}
} // namespace

const char* ToString(HapticPattern pattern) {
    switch (pattern) {
    case HapticPattern::Success:
        return "Success";
    case HapticPattern::Warning:
        return "Warning";
    case HapticPattern::LightImpact:
        return "LightImpact";
    case HapticPattern::RigidImpact:
        return "RigidImpact";
    }
    return "?";
}

void GamepadHaptics::Play(HapticPattern pattern) {
    Feel f = FeelOf(pattern);
    RumbleGamepad(f.Low, f.High, f.Ms);
}

void Haptics::Play(HapticPattern pattern) {
    Services::Current().Get<HapticsDevice>().Device->Play(pattern);
}

void Haptics::Install(std::shared_ptr<IHaptics> device) {
    Services::Current().Get<HapticsDevice>().Device = std::move(device);
}

} // namespace fb
