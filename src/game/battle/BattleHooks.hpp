#pragma once
// What the battle asks of the layers above it, which it does not include: the front end's vibration
// switch and shared routine runner, and the cosmetics' fraction colours. Whoever builds a battle fills
// them in (the scenes do, in BuildBattle); they live in the running engine's services. Left unset, the
// battle feels nothing, runs no detached routines and paints every fraction white.

#include <functional>

#include "engine/core/Math.hpp"
#include "engine/core/Routine.hpp"
#include "platform/Haptics.hpp"

namespace fb {

struct BattleHooks {
    // Plays a pattern when the player's vibration switch allows it.
    std::function<void(HapticPattern)> Vibrate;
    // Runs a routine that must outlive a component being deactivated, and stops it again.
    std::function<RoutineHandle(Routine)> RunDetached;
    std::function<void(RoutineHandle)> StopDetached;
    // The colour a fraction wears.
    std::function<Color(int fraction)> FractionColor;

    // The running engine's hooks.
    static BattleHooks& Current();

    static void CallVibration(HapticPattern pattern);
    static RoutineHandle Run(Routine routine);
    static void Stop(RoutineHandle handle);
    static Color ColorOf(int fraction);
};

} // namespace fb
