/*
 * Connects a component to its world: activation, routines and delayed calls are handed to the
 * World and its Scheduler with this component as the owner. The world is reached through _object,
 * so a component must belong to a scene object before it uses them. The default frame hooks run
 * only to take themselves out of the world's loops.
 */
#include "engine/core/Component.hpp"

#include "engine/core/Event.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/core/World.hpp"

namespace fb {

namespace detail {
// Throws when no shared_ptr owns the component. The weak pointer lets its holder notice the
// component's end without prolonging its life.
std::weak_ptr<const void> OwnerToken(const Component* owner) {
    return std::weak_ptr<const void>(std::const_pointer_cast<Component>(owner->shared_from_this()));
}
} // namespace detail

World& Component::GetWorld() const {
    return _object->GetWorld();
}

// An override that calls this base version clears its own hook bit as well.
void Component::OnFrame() {
    DropHook(World::FrameHook);
}

void Component::OnAfterFrame() {
    DropHook(World::AfterFrameHook);
}

void Component::OnPhysicsStep() {
    DropHook(World::PhysicsStepHook);
}

void Component::DropHook(std::uint8_t bit) {
    _hooks &= std::uint8_t(~bit);
    GetWorld().RefreshHooks(*this);
}

void Component::SetEnabled(bool enabled) {
    if (_enabled == enabled || _destroyed) {
        return;
    }
    _enabled = enabled;
    if (enabled) {
        // Under an inactive object only the flag changes.
        if (_object->ActiveInHierarchy()) {
            GetWorld().Activate(*this);
        }
    } else {
        GetWorld().Deactivate(*this);
    }
}

RoutineHandle Component::StartRoutine(Routine routine) {
    if (!_activated || _destroyed) {
        Log::Warning("Routine not started: the component '" + _object->Name() + "' is not active");
        return {};
    }
    return GetWorld().GetScheduler().Start(*this, std::move(routine));
}

void Component::StopRoutine(RoutineHandle handle) {
    for (RoutineState* state : _routines) {
        if (state->Id == handle.Id) {
            GetWorld().GetScheduler().Stop(state);
            // Leave the loop at once: Stop() has changed the vector being walked.
            return;
        }
    }
}

void Component::StopAllRoutines() {
    // Stop() removes the entry from _routines.
    while (!_routines.empty()) {
        GetWorld().GetScheduler().Stop(_routines.back());
    }
}

void Component::ScheduleCall(std::string name, double delaySeconds, std::function<void()> fn) {
    GetWorld().GetScheduler().Schedule(*this, std::move(name), delaySeconds, std::move(fn));
}

void Component::CancelCall(std::string_view name) {
    GetWorld().GetScheduler().Cancel(*this, name);
}

bool Component::IsCallScheduled(std::string_view name) const {
    return GetWorld().GetScheduler().IsScheduled(*this, name);
}

} // namespace fb
