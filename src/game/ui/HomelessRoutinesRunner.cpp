#include "game/ui/HomelessRoutinesRunner.hpp"

#include "engine/core/SceneObject.hpp"
#include "engine/core/Services.hpp"
#include "engine/core/World.hpp"
#include "engine/runtime/Engine.hpp"

namespace fb {

namespace {

struct RunnerState {
    Handle<HomelessRoutinesRunner> Runner;
    bool Quitting = false;
};

RunnerState& State() {
    return Services::Current().Get<RunnerState>();
}

} // namespace

bool HomelessRoutinesRunner::ApplicationIsQuitting() {
    return State().Quitting;
}

HomelessRoutinesRunner& HomelessRoutinesRunner::Instance() {
    HomelessRoutinesRunner* runner = State().Runner.Get();
    if (!runner || runner->IsDestroyPending()) {
        SceneObject* object = World::Current().CreateObject("HomelessRoutinesRunner");
        runner = object->AddComponent<HomelessRoutinesRunner>();
        object->SetAsFirstSibling();
        State().Runner = runner->GetHandle<HomelessRoutinesRunner>();
    }
    return *runner;
}

RoutineHandle HomelessRoutinesRunner::Run(Routine routine) {
    if (ApplicationIsQuitting()) {
        return {};
    }
    return Instance().StartRoutine(std::move(routine));
}

void HomelessRoutinesRunner::Stop(RoutineHandle handle) {
    if (ApplicationIsQuitting()) {
        return;
    }
    Instance().StopRoutine(handle);
}

void HomelessRoutinesRunner::ApplicationQuit() {
    if (HomelessRoutinesRunner* runner = State().Runner.Get()) {
        State().Quitting = true;
        runner->StopAllRoutines();
    }
}

void HomelessRoutinesRunner::OnAfterFrame() {
    // The engine has no quit notification of its own; the frame that asks to quit still ends, so the
    // runner sees the request here and shuts down before the world goes.
    if (Engine::Exists() && Engine::Current().QuitRequested()) {
        ApplicationQuit();
    }
}

} // namespace fb
