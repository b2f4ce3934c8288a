/*
 * Guards each hook, so the battle can call it without knowing whether it is set. The hooks are
 * looked up on every call, and one set later therefore takes effect at once.
 */
#include "game/battle/BattleHooks.hpp"

#include "engine/core/Services.hpp"

namespace fb {

BattleHooks& BattleHooks::Current() {
    return Services::Current().Get<BattleHooks>();
}

void BattleHooks::CallVibration(HapticPattern pattern) {
    if (auto& vibrate = Current().Vibrate) {
        vibrate(pattern);
    }
}

RoutineHandle BattleHooks::Run(Routine routine) {
    auto& run = Current().RunDetached;
    // Without a runner the routine is dropped unrun and the caller gets an empty handle.
    return run ? run(std::move(routine)) : RoutineHandle{};
}

void BattleHooks::Stop(RoutineHandle handle) {
    if (auto& stop = Current().StopDetached) {
        stop(handle);
    }
}

Color BattleHooks::ColorOf(int fraction) {
    auto& color = Current().FractionColor;
    return color ? color(fraction) : Color::White();
}

} // namespace fb
