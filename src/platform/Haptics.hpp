#pragma once
// The haptics service: plays named feedback patterns. On the desktop a connected gamepad rumbles;
// otherwise nothing is felt. Every call is recorded so tests can see what was played.

#include <string>
#include <vector>

namespace fb {

enum class HapticPattern { Success, Warning, LightImpact, RigidImpact };

const char* ToString(HapticPattern pattern);

class Haptics {
public:
    static void Play(HapticPattern pattern);
    static const std::vector<HapticPattern>& Played();
    static void ClearRecord();
};

} // namespace fb
