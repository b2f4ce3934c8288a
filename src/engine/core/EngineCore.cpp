#include "engine/core/EngineCore.hpp"

#include <stdexcept>

#include "engine/core/Log.hpp"

namespace fb {

namespace {
EngineCore* g_engine = nullptr;
TimeState g_idleTime;
ScreenState g_idleScreen;
} // namespace

EngineCore::EngineCore(EngineOptions options) : _options(std::move(options)), _previous(g_engine) {
    g_engine = this;
}

EngineCore::~EngineCore() {
    g_engine = _previous;
}

EngineCore& EngineCore::Current() {
    if (!g_engine) {
        Log::Misuse("Engine::Current() was called with no engine running");
        throw std::logic_error("no engine running");
    }
    return *g_engine;
}

bool EngineCore::Exists() {
    return g_engine != nullptr;
}

void EngineCore::RequestQuit(int exitCode) {
    _quit = true;
    _exitCode = exitCode;
}

// --- facades -----------------------------------------------------------------------------------------

static TimeState& T() {
    return EngineCore::Exists() ? EngineCore::Current().Time() : g_idleTime;
}

float Time::DeltaTime() {
    return float(T().InPhysicsStep ? T().FixedDelta : T().Delta);
}
double Time::GameTime() {
    return T().GameTime;
}
double Time::RealTimeSinceStartup() {
    return T().RealTime;
}
double Time::TimeSinceSceneLoad() {
    return T().GameTime - T().SceneLoadTime;
}
float Time::TimeScale() {
    return float(T().Scale);
}
void Time::SetTimeScale(float scale) {
    T().Scale = scale < 0 ? 0 : scale;
}
std::uint64_t Time::FrameCount() {
    return T().Frame;
}
int Time::TargetFrameRate() {
    return T().TargetFrameRate;
}
void Time::SetTargetFrameRate(int fps) {
    T().TargetFrameRate = fps;
}

static ScreenState& SS() {
    return EngineCore::Exists() ? EngineCore::Current().Screen() : g_idleScreen;
}

int Screen::Width() {
    return SS().Width;
}
int Screen::Height() {
    return SS().Height;
}
float Screen::Dpi() {
    return SS().Dpi;
}
float Screen::Density() {
    return SS().Dpi / 160.0f;
}
Rect Screen::SafeArea() {
    auto& s = SS();
    return s.SafeAreaOverridden ? s.SafeArea : Rect{0, 0, float(s.Width), float(s.Height)};
}
ScreenState& Screen::State() {
    return SS();
}

} // namespace fb
