#pragma once
// A haptics device that only remembers what it was asked to play.

#include <algorithm>
#include <memory>
#include <vector>

#include "platform/Haptics.hpp"

namespace fb::test {

class RecordingHaptics final : public IHaptics {
public:
    // Puts a fresh recorder in the running engine and returns it.
    static std::shared_ptr<RecordingHaptics> Install() {
        auto device = std::make_shared<RecordingHaptics>();
        Haptics::Install(device);
        return device;
    }
    void Play(HapticPattern pattern) override { Played.push_back(pattern); }
    int Count(HapticPattern pattern) const { return int(std::count(Played.begin(), Played.end(), pattern)); }
    void Clear() { Played.clear(); }

    std::vector<HapticPattern> Played;
};

} // namespace fb::test
