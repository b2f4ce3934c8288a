#include "platform/Haptics.hpp"

#include "engine/core/Rumble.hpp"

namespace fb {

namespace {
std::vector<HapticPattern>& Record() {
    static std::vector<HapticPattern> record;
    return record;
}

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

void Haptics::Play(HapticPattern pattern) {
    Record().push_back(pattern);
    Feel f = FeelOf(pattern);
    RumbleGamepad(f.Low, f.High, f.Ms);
}

const std::vector<HapticPattern>& Haptics::Played() {
    return Record();
}

void Haptics::ClearRecord() {
    Record().clear();
}

} // namespace fb
