#pragma once
// Base of every behaviour attached to a scene object. A component overrides only the hooks it needs;
// the engine calls them (see FrameOrder.hpp for when), nothing else does.
//
// Copies (World::Instantiate) are made with the component's copy constructor, so a component whose
// members copy faithfully is copyable for free. One that holds what a copy must not share (raw pointers
// into its scene, runtime connections) writes its own copy constructor or deletes it; one without a copy
// constructor cannot be copied, and a subtree that holds it is not copied at all.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/Handle.hpp"
#include "engine/core/Routine.hpp"

namespace fb {

class SceneObject;
class World;
class Collider2D;

class Component : public std::enable_shared_from_this<Component> {
public:
    virtual ~Component() = default;
    Component& operator=(const Component&) = delete;

    SceneObject& Object() const { return *_object; }
    World& GetWorld() const;

    bool Enabled() const { return _enabled; }
    // A disabled component gets no hooks; enabling it again activates it (when its object is active).
    void SetEnabled(bool enabled);
    // Active and enabled: its object is active in the hierarchy and the component is enabled.
    bool IsActive() const { return _activated; }
    bool IsDestroyed() const { return _destroyed; }
    bool IsDestroyPending() const { return _destroyPending; }

    // A handle to this component as T: a derived class, or any interface it implements (empty when it
    // implements no T).
    template <class T = Component> Handle<T> GetHandle() {
        if constexpr (std::is_base_of_v<Component, T>) {
            return Handle<T>(std::static_pointer_cast<T>(shared_from_this()));
        } else {
            T* part = dynamic_cast<T*>(this);
            return part ? Handle<T>(shared_from_this(), part) : Handle<T>();
        }
    }

    // Starts a routine on this component; it runs up to its first suspension now. An inactive
    // component cannot run routines: the call logs a warning and returns an empty handle.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(RoutineHandle handle);
    void StopAllRoutines();
    int RunningRoutineCount() const { return int(_routines.size()); }

    // Calls fn once after delaySeconds of game time, under a name that CancelCall takes. Scheduled calls
    // of a destroyed component never run.
    void ScheduleCall(std::string name, double delaySeconds, std::function<void()> fn);
    void CancelCall(std::string_view name);
    bool IsCallScheduled(std::string_view name) const;

protected:
    Component() = default;
    // A copy takes the original's enabled flag and none of its life: it belongs to no object yet, has
    // run no hook, and owns no routine or scheduled call.
    Component(const Component& other)
        : std::enable_shared_from_this<Component>(), _copy(other._copy), _size(other._size),
          _enabled(other._enabled) {}

    virtual void OnCreate() {}
    virtual void OnActivate() {}
    virtual void OnFirstFrame() {}
    // The every-frame hooks. A component that does not override one is visited for it once, then no
    // more: the frame loops skip it (and every inactive component) without touching it.
    virtual void OnFrame();
    virtual void OnAfterFrame();
    virtual void OnPhysicsStep();
    // A trigger collider of this object began touching another trigger collider (after the step).
    virtual void OnTriggerContact(Collider2D& /*other*/) {}
    virtual void OnDeactivate() {}
    virtual void OnDestroyed() {}

private:
    friend class World;
    friend class Scheduler;
    friend class SceneObject;
    friend class Physics2D;

    // Makes a copy of the component's own type; null when that type cannot be copied.
    using CopyFunction = std::shared_ptr<Component> (*)(const Component&);

    SceneObject* _object = nullptr;
    CopyFunction _copy = nullptr;
    std::size_t _size = 0; // of the component's own type
    bool _enabled = true;
    bool _created = false;
    bool _activated = false;
    bool _started = false;
    bool _destroyPending = false;
    bool _destroyed = false;
    // The every-frame hooks this component may override (World's hook bits); a default hook clears its
    // bit the first time it runs.
    std::uint8_t _hooks = 0xFF;
    void DropHook(std::uint8_t bit);
    std::size_t _index = 0; // position in the world's component list
    std::vector<RoutineState*> _routines;
    std::vector<std::uint64_t> _scheduledCalls; // ids of this component's pending calls (Scheduler)
};

// A handle to target, an interface implemented by a component; empty when no component implements it.
template <class T> Handle<T> HandleTo(T& target) {
    auto* component = dynamic_cast<Component*>(&target);
    return component ? component->GetHandle<T>() : Handle<T>();
}

} // namespace fb
