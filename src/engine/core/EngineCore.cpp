#include "engine/core/EngineCore.hpp"

#include <algorithm>
#include <mutex>
#include <stdexcept>
#include <vector>

#include "engine/core/Log.hpp"

namespace fb {

namespace {
// Each thread has its own running engine, so a server can step one match's engine on one thread while
// another thread steps another's.
thread_local EngineCore* t_engine = nullptr;
thread_local TimeState t_idleTime;
thread_local ScreenState t_idleScreen;

// Every engine alive, so one that goes out of turn is taken out of the chains of those made after it.
std::mutex g_liveLock;
std::vector<EngineCore*>& Live() {
    static std::vector<EngineCore*> live;
    return live;
}
} // namespace

EngineCore::EngineCore(EngineOptions options) : _options(std::move(options)), _previous(t_engine) {
    t_engine = this;
    const std::lock_guard guard(g_liveLock);
    Live().push_back(this);
}

EngineCore::~EngineCore() {
    const std::lock_guard guard(g_liveLock);
    std::erase(Live(), this);
    for (EngineCore* engine : Live()) {
        if (engine->_previous == this) {
            engine->_previous = _previous;
        }
    }
    // An engine going while another one is current on this thread (one of several a server holds, or
    // one destroyed on another thread) leaves the current one alone.
    if (t_engine == this) {
        t_engine = _previous;
    }
}

EngineCore* EngineCore::MakeCurrent(EngineCore* engine) {
    EngineCore* previous = t_engine;
    t_engine = engine;
    return previous;
}

void EngineCore::RestoreCurrent(EngineCore* engine) {
    const std::lock_guard guard(g_liveLock);
    // The engine a scope replaced may have been destroyed inside it; then no engine runs here.
    t_engine = std::find(Live().begin(), Live().end(), engine) != Live().end() ? engine : nullptr;
}

EngineCore& EngineCore::Current() {
    if (!t_engine) {
        Log::Misuse("Engine::Current() was called with no engine running");
        throw std::logic_error("no engine running");
    }
    return *t_engine;
}

bool EngineCore::Exists() {
    return t_engine != nullptr;
}

void EngineCore::RequestQuit(int exitCode) {
    _quit = true;
    _exitCode = exitCode;
}

// --- facades -----------------------------------------------------------------------------------------

static TimeState& T() {
    return EngineCore::Exists() ? EngineCore::Current().Time() : t_idleTime;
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
    return EngineCore::Exists() ? EngineCore::Current().Screen() : t_idleScreen;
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
    return s.SafeAreaOverridden || s.SafeAreaFromPlatform ? s.SafeArea
                                                          : Rect{0, 0, float(s.Width), float(s.Height)};
}
ScreenState& Screen::State() {
    return SS();
}

} // namespace fb
