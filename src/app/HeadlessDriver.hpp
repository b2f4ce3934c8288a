#pragma once
// The driver of headless runs (tests, tools, bots): no window, no events but injected ones, fixed 1/60 s
// frames as fast as the machine runs them.

#include "app/FrameDriver.hpp"
#include "engine/runtime/Engine.hpp"

namespace fb {

class HeadlessDriver : public FrameDriver {
public:
    double FrameDelta() override { return Engine::HeadlessDelta; }
};

} // namespace fb
