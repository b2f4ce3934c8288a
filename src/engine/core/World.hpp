#pragma once
// The objects of the loaded scene and of the objects kept across loads, their components, routines and
// scheduled calls, and the scene registry. The Engine drives it through the phases of FrameOrder.hpp.

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/Event.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/core/Scheduler.hpp"

namespace fb {

// Progress of an asynchronous scene load: 0 to 0.9 while loading, 1 once the scene is active.
class AsyncLoad {
public:
    float Progress() const { return _progress; }
    bool IsDone() const { return _done; }

private:
    friend class World;
    std::string _scene;
    float _progress = 0;
    bool _done = false;
};

class Engine;
class EngineCore;
class Physics2D;
class Services;

class World {
public:
    using SceneBuilder = std::function<void(World&)>;

    // A world belongs to an engine; one made without (tests of the object model alone) has no physics
    // and no services.
    explicit World(EngineCore* engine = nullptr, Physics2D* physics = nullptr);
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // The world of the running engine (a programming error with no engine running).
    static World& Current();

    // The physics and services of this world's engine. A world without an engine has neither: asking is
    // a programming error (logged; debug builds stop) and the answer is null.
    Physics2D* Physics() const;
    Services* GetServices() const;

    SceneObject* CreateObject(std::string name, SceneObject* parent = nullptr);
    // Destruction takes effect at the end of the frame (children with their parent).
    void Destroy(SceneObject* object);
    void Destroy(Component* component);
    // The object (a root object; a child is kept with its root) survives scene loads.
    void KeepAcrossLoads(SceneObject* object);

    // Copies original with its children and all their components into a new subtree under parent (a
    // root object when null), with their names, layers, local transforms and active flags. Handles inside
    // the copy that point into original's subtree point at the copies; the others stay as they are.
    // Listeners are not copied: the copy is wired anew. Once every piece exists the copy comes to life as
    // a subtree made fresh would (creation and activation hooks at once where it is active, its first
    // frame next). A subtree holding a component that cannot be copied is not copied at all: that is a
    // programming error (logged; debug builds stop) and the answer is null.
    SceneObject* Instantiate(const SceneObject& original, SceneObject* parent = nullptr);
    // The same from one of the subtree root's components; the answer is that component's copy.
    template <class T> T* Instantiate(const T& component, SceneObject* parent = nullptr) {
        static_assert(std::is_base_of_v<Component, T>);
        return static_cast<T*>(CopySubtree(component.Object(), parent, &component).Wanted);
    }

    // Lookups in the loaded scenes (and kept objects), in creation order.
    SceneObject* FindObject(const std::string& name, bool includeInactive = false) const;
    template <class T> T* FindObjectOfType(bool includeInactive = false) const;
    template <class T> std::vector<T*> FindObjectsOfType(bool includeInactive = false) const;
    std::vector<SceneObject*> RootObjects() const;
    std::size_t ObjectCount() const { return _objects.size(); }

    // Scenes.
    // needs: assets the scene reads as it is built (a file, or a folder ending in '/'). Where some are
    // still to come (AssetPacks), they are asked for and every load of the scene waits for them; the
    // scene that shows stays until then. A pack that fails lets the load go on (its failure is logged).
    void RegisterScene(const std::string& name, SceneBuilder builder, std::vector<std::string> needs = {});
    bool HasScene(const std::string& name) const { return _scenes.count(name) != 0; }
    // Replaces the current scene (except kept objects) at the end of this frame.
    void LoadScene(const std::string& name);
    // The same a frame later, reporting progress (0.9 at the end of the frame it is asked in, so a
    // progress display shows it full for one frame); the scene activates as soon as it has loaded.
    std::shared_ptr<AsyncLoad> LoadSceneAsync(const std::string& name);
    // Loads at once, without waiting for the frame to end (start-up and tests).
    void LoadSceneNow(const std::string& name);
    const std::string& ActiveScene() const { return _activeScene; }
    // Whether the next frame builds a scene (a load asked for, or an asynchronous one shown as ready).
    bool BuildsSceneNextFrame() const;
    Event<const std::string&> SceneUnloaded;
    Event<const std::string&> SceneLoaded;

    // Clocks that routines and scheduled calls wait on; the Engine sets them every frame.
    std::uint64_t FrameCount() const { return _scheduler.FrameCount(); }
    std::uint64_t PhysicsStepCount() const { return _scheduler.PhysicsStepCount(); }
    double GameTime() const { return _scheduler.GameTime(); }
    double RealTime() const { return _scheduler.RealTime(); }
    std::size_t LiveRoutineCount() const { return _scheduler.LiveRoutineCount(); }

private:
    // The engine drives the frame phases; components and objects report their lifecycle; physics
    // delivers contacts. None of it is for game code.
    friend class Engine;
    friend class Component;
    friend class SceneObject;
    friend class Physics2D;

    // Frame phases, called by the Engine in the order of FrameOrder.hpp.
    void RunFirstFrames();
    void RunPhysicsStepHooks();
    void RunFrameHooks();
    void ResumeRoutines();
    void ResumePhysicsStepRoutines();
    void RunAfterFrameHooks();
    void ResumeEndOfFrameRoutines();
    void ProcessDestruction();
    // True when a scene was loaded: its objects exist but have not had their first frame yet.
    bool ProcessSceneLoad();
    void AdvanceAsyncLoads();
    // Whether the scene's needs are there (asking for those that are not).
    bool NeedsMet(const std::string& name);
    void SetClocks(std::uint64_t frame, double gameTime, double realTime) {
        _scheduler.SetClocks(frame, gameTime, realTime);
    }
    void CountPhysicsStep() { _scheduler.CountPhysicsStep(); }

    // Lifecycle of components and objects.
    void Register(Component& component);
    void Activate(Component& component);
    void Deactivate(Component& component);
    void OnHierarchyActivated(SceneObject& object);
    void OnHierarchyDeactivated(SceneObject& object);
    void DeliverTriggerContact(Component& component, Collider2D& other) { component.OnTriggerContact(other); }
    Scheduler& GetScheduler() { return _scheduler; }
    const Scheduler& GetScheduler() const { return _scheduler; }

    // The hook bits: which every-frame hooks visit a component (set while it is active and started, for
    // the hooks it overrides). Each hook keeps one bit a component, in creation order, so its loop
    // skips 64 idle components (a pool of units waiting, say) in one step without reaching into them.
    static constexpr std::uint8_t PhysicsStepHook = 1, FrameHook = 2, AfterFrameHook = 4;
    static constexpr int HookCount = 3;
    void RefreshHooks(Component& component);
    template <class Hook> void ForEachLiveComponent(std::uint8_t hook, Hook call);
    // Deactivates the component, gives it its destruction hook and drops its routines, calls and list
    // entries. Releasing it from its object's list is left to the caller.
    void TearDown(Component& component);
    void DestroyNow(SceneObject* object);
    void DoLoad(const std::string& name);
    struct SubtreeCopy {
        SceneObject* Root = nullptr;
        Component* Wanted = nullptr; // the copy of the component asked for
    };
    SubtreeCopy CopySubtree(const SceneObject& original, SceneObject* parent, const Component* wanted);

    // The components of one type (or implementing one interface), by their place in _components, in
    // creation order, kept from the first search for that type on: a search then visits those and no
    // others, instead of casting every component of the world. A destroyed one's place reads null until
    // the list of components is compacted (which renumbers these lists too).
    struct TypedComponents {
        bool (*Matches)(Component&) = nullptr; // null: no search for the type yet
        std::vector<std::size_t> Places;
    };
    const std::vector<std::size_t>& TypedList(std::size_t slot, bool (*matches)(Component&)) const;
    template <class T> static T* AsType(Component* c) {
        if constexpr (std::is_base_of_v<Component, T>) {
            return static_cast<T*>(c);
        } else {
            return dynamic_cast<T*>(c);
        }
    }
    mutable std::vector<TypedComponents> _typed; // by detail::TypedListSlot
    // For each type of component met, whether it belongs in each typed list (-1: not asked yet).
    mutable std::unordered_map<std::type_index, std::vector<std::int8_t>> _typeMembership;
    void AddToTypedLists(Component& component);

    std::vector<std::shared_ptr<SceneObject>> _objects;
    std::vector<Component*> _components;                         // creation order; null where destroyed
    std::array<std::vector<std::uint64_t>, HookCount> _hookBits; // per hook: bit i for _components[i]
    std::vector<Component*> _pendingFirst;                       // activated, first frame not yet run
    std::vector<SceneObject*> _destroyObjects;
    std::vector<Component*> _destroyComponents;
    Scheduler _scheduler;
    std::map<std::string, SceneBuilder> _scenes;
    std::map<std::string, std::vector<std::string>> _sceneNeeds;
    std::string _activeScene;
    std::string _pendingScene;
    std::vector<std::shared_ptr<AsyncLoad>> _asyncLoads;
    std::uint64_t _nextObjectId = 1;
    // Ticks at every transform change of an object of this world (see SceneObject's kept world values).
    std::uint64_t _transformTick = 1;
    std::uint64_t TransformTick() const { return _transformTick; }
    std::uint64_t NextTransformTick() { return ++_transformTick; }
    int _sceneSerial = 1;
    int _nullComponents = 0;
    EngineCore* _engine = nullptr;
    Physics2D* _physics = nullptr;
};

namespace detail {
// A number of its own for each type a world is asked for the components of.
std::size_t NextTypedListSlot();
template <class T> std::size_t TypedListSlot() {
    static const std::size_t slot = NextTypedListSlot();
    return slot;
}
template <class T> bool IsA(Component& component) {
    return dynamic_cast<T*>(&component) != nullptr;
}
} // namespace detail

template <class T> T* World::FindObjectOfType(bool includeInactive) const {
    for (std::size_t index : TypedList(detail::TypedListSlot<T>(), &detail::IsA<T>)) {
        Component* c = _components[index];
        if (c && !c->IsDestroyed() && (includeInactive || c->Object().ActiveInHierarchy())) {
            return AsType<T>(c);
        }
    }
    return nullptr;
}

template <class T> std::vector<T*> World::FindObjectsOfType(bool includeInactive) const {
    std::vector<T*> out;
    for (std::size_t index : TypedList(detail::TypedListSlot<T>(), &detail::IsA<T>)) {
        Component* c = _components[index];
        if (c && !c->IsDestroyed() && (includeInactive || c->Object().ActiveInHierarchy())) {
            out.push_back(AsType<T>(c));
        }
    }
    return out;
}

} // namespace fb
