#pragma once
// Frame time as the running engine reports it.

#include <cstdint>

namespace fb {

struct TimeState {
    double Delta = 0;         // scaled seconds of this frame (the fixed step inside physics steps)
    double GameTime = 0;      // scaled seconds since start
    double RealTime = 0;      // real seconds since start, unaffected by the time scale
    double SceneLoadTime = 0; // game time at which the current scene was loaded
    double Scale = 1;
    double FixedDelta = 0.02;
    double FixedTime = 0;
    std::uint64_t Frame = 0;
    int TargetFrameRate = 60;
    bool InPhysicsStep = false;
};

class Time {
public:
    static float DeltaTime();
    static double GameTime();
    static double RealTimeSinceStartup();
    static double TimeSinceSceneLoad();
    static float TimeScale();
    static void SetTimeScale(float scale);
    static std::uint64_t FrameCount();
    static int TargetFrameRate();
    static void SetTargetFrameRate(int fps);
};

} // namespace fb
