#pragma once
// The haptics service: plays named feedback patterns on the running engine's haptics device. On the
// desktop that is a connected gamepad, which rumbles (otherwise nothing is felt); tests install a
// device that records what was played.

#include <memory>

namespace fb {

enum class HapticPattern { Success, Warning, LightImpact, RigidImpact };

const char* ToString(HapticPattern pattern);

class IHaptics {
public:
    virtual ~IHaptics() = default;
    virtual void Play(HapticPattern pattern) = 0;
};

// Rumbles a connected gamepad with a feel per pattern.
class GamepadHaptics final : public IHaptics {
public:
    void Play(HapticPattern pattern) override;
};

class Haptics {
public:
    // Plays through the running engine's device (the gamepad unless another one was installed).
    static void Play(HapticPattern pattern);
    // Replaces the running engine's device; it goes away with the engine.
    static void Install(std::shared_ptr<IHaptics> device);
};

} // namespace fb
