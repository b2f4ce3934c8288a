#include "engine/core/World.hpp"

#include "engine/core/AssetPacks.hpp"

#include <algorithm>
#include <atomic>
#include <bit>
#include <cstdlib>
#include <typeinfo>
#include <unordered_set>
#include <utility>
#if __has_include(<cxxabi.h>)
#include <cxxabi.h>
#endif

#include "engine/core/EngineCore.hpp"
#include "engine/core/Log.hpp"

namespace fb {

World::World(EngineCore* engine, Physics2D* physics) : _engine(engine), _physics(physics) {}

// Queues the roots alone, since Destroy marks their descendants. The routine frames go while the
// world's members still exist, as destructors of their locals may use them.
World::~World() {
    for (auto& object : _objects) {
        if (!object->_parent && !object->_destroyPending) {
            Destroy(object.get());
        }
    }
    ProcessDestruction();
    _scheduler.DestroyAll();
}

World& World::Current() {
    return EngineCore::Current().GetWorld();
}

Physics2D* World::Physics() const {
    if (!_physics) {
        Log::Misuse("A world without an engine has no physics");
        return nullptr;
    }
    return _physics;
}

Services* World::GetServices() const {
    if (!_engine) {
        Log::Misuse("A world without an engine has no services");
        return nullptr;
    }
    return &_engine->GetServices();
}

SceneObject* World::CreateObject(std::string name, SceneObject* parent) {
    auto object = std::make_shared<SceneObject>(*this, std::move(name), _nextObjectId++);
    object->_scene = _sceneSerial;
    SceneObject* raw = object.get();
    _objects.push_back(std::move(object));
    if (parent && parent->_destroyed) {
        // A child of an object already gone would point at freed memory once the parent is released.
        Log::Error("'" + raw->Name() + "' was made under the destroyed '" + parent->Name() +
                   "': it is destroyed at once");
        Destroy(raw);
        return raw;
    }
    if (parent) {
        raw->SetParent(parent, false);
        // The parent's subtree was marked before this child existed, so the mark has to be made up
        // here.
        if (parent->_destroyPending) {
            Destroy(raw); // goes with the parent it was made under
        }
    }
    return raw;
}

void World::KeepAcrossLoads(SceneObject* object) {
    while (object->_parent) {
        object = object->_parent;
    }
    object->_keptAcrossLoads = true;
}

// Marks the whole subtree now but queues the top object alone, because DestroyNow collects the
// descendants again. Destroying a child and later its parent queues both, and ProcessDestruction
// passes over an object already destroyed. The explicit stack keeps a deep hierarchy off the call
// stack.
void World::Destroy(SceneObject* object) {
    if (!object || object->_destroyPending) {
        return;
    }
    std::vector<SceneObject*> stack{object};
    while (!stack.empty()) {
        SceneObject* o = stack.back();
        stack.pop_back();
        o->_destroyPending = true;
        for (SceneObject* c : o->_children) {
            stack.push_back(c);
        }
    }
    _destroyObjects.push_back(object);
}

void World::Destroy(Component* component) {
    if (!component || component->_destroyPending) {
        return;
    }
    component->_destroyPending = true;
    _destroyComponents.push_back(component);
}

// Linear, in the order the objects were made. An object whose destruction is pending is still
// found until ProcessDestruction has run.
SceneObject* World::FindObject(const std::string& name, bool includeInactive) const {
    for (const auto& o : _objects) {
        if (!o->_destroyed && o->_name == name && (includeInactive || o->_activeInHierarchy)) {
            return o.get();
        }
    }
    return nullptr;
}

std::vector<SceneObject*> World::RootObjects() const {
    std::vector<SceneObject*> roots;
    for (const auto& o : _objects) {
        if (!o->_parent && !o->_destroyed) {
            roots.push_back(o.get());
        }
    }
    return roots;
}

// --- copies of subtrees ------------------------------------------------------------------------------

namespace {

// What each original of a subtree was copied to, found by address: a handle points at its target or
// at a part of it (one of its interfaces). Nothing here touches a lifetime count, which is most of what
// a copy costs otherwise.
class SubtreeCopies final : public detail::CopyMap {
public:
    void Reserve(std::size_t count) { _copies.reserve(count); }
    void Add(const SceneObject& original, SceneObject& copy) {
        _copies.push_back({reinterpret_cast<const char*>(&original), sizeof(SceneObject),
                           reinterpret_cast<char*>(&copy), &copy, [](void* owner) -> std::shared_ptr<void> {
                               return static_cast<SceneObject*>(owner)->shared_from_this();
                           }});
    }
    void Add(const Component& original, std::size_t size, Component& copy) {
        // dynamic_cast to a void pointer yields the start of the complete object, which the size
        // is counted from; with several bases the Component part may lie further in.
        _copies.push_back({static_cast<const char*>(dynamic_cast<const void*>(&original)), size,
                           static_cast<char*>(dynamic_cast<void*>(&copy)), &copy,
                           [](void* owner) -> std::shared_ptr<void> {
                               return static_cast<Component*>(owner)->shared_from_this();
                           }});
    }
    // Once every copy is in.
    void Seal() {
        std::sort(_copies.begin(), _copies.end(),
                  [](const detail::CopiedTarget& a, const detail::CopiedTarget& b) {
                      return a.Original < b.Original;
                  });
    }
    // With originals at 1000 (size 200) and 1500 (size 100), part 1040 steps back from 1500 to
    // 1000 and lies below 1200, so it is found; 1300 steps back to 1000 too, but lies past its end
    // and gives null.
    const detail::CopiedTarget* Find(const void* part) const override {
        const char* p = static_cast<const char*>(part);
        // The last original that starts at or before p.
        auto it =
            std::upper_bound(_copies.begin(), _copies.end(), p,
                             [](const char* q, const detail::CopiedTarget& c) { return q < c.Original; });
        if (it == _copies.begin()) {
            return nullptr;
        }
        --it;
        return p < it->Original + it->Size ? &*it : nullptr;
    }

private:
    std::vector<detail::CopiedTarget> _copies;
};

// Notes every handle made on this thread while it lives.
class TrackHandles {
public:
    explicit TrackHandles(detail::HandleTracking& tracking)
        : _outer(std::exchange(detail::HandleTracking::Active(), &tracking)) {}
    ~TrackHandles() { detail::HandleTracking::Active() = _outer; }
    TrackHandles(const TrackHandles&) = delete;
    TrackHandles& operator=(const TrackHandles&) = delete;

private:
    detail::HandleTracking* _outer;
};

std::string TypeName(const Component& component) {
    const char* name = typeid(component).name();
#if __has_include(<cxxabi.h>)
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> readable(abi::__cxa_demangle(name, nullptr, nullptr, &status),
                                                    std::free);
    if (status == 0 && readable) {
        return readable.get();
    }
#endif
    return name;
}

} // namespace

SceneObject* World::Instantiate(const SceneObject& original, SceneObject* parent) {
    return CopySubtree(original, parent, nullptr).Root;
}

World::SubtreeCopy World::CopySubtree(const SceneObject& original, SceneObject* parent,
                                      const Component* wanted) {
    if (original._destroyed || original._world != this) {
        Log::Misuse("Cannot copy '" + original._name + "': it is destroyed or belongs to another world");
        return {};
    }
    // The subtree depth first, each object after its parent, children in their order: the order a
    // subtree built by hand is made in.
    std::vector<const SceneObject*> originals;
    std::vector<std::size_t> parentOf;
    std::vector<std::pair<const SceneObject*, std::size_t>> stack{{&original, 0}};
    while (!stack.empty()) {
        auto [object, parentIndex] = stack.back();
        stack.pop_back();
        const std::size_t index = originals.size();
        originals.push_back(object);
        parentOf.push_back(parentIndex);
        for (auto child = object->_children.rbegin(); child != object->_children.rend(); ++child) {
            stack.emplace_back(*child, index);
        }
    }
    // A partial copy would be worse than none: check every component before making anything.
    std::size_t componentCount = 0;
    for (const SceneObject* object : originals) {
        componentCount += object->_components.size();
        for (const auto& component : object->_components) {
            if (!component->_destroyed && !component->_copy) {
                Log::Misuse("Cannot copy '" + original._name + "': the " + TypeName(*component) + " of '" +
                            object->_name + "' cannot be copied");
                return {};
            }
        }
    }

    SubtreeCopies copies;
    copies.Reserve(originals.size() + componentCount);
    std::vector<SceneObject*> made;
    made.reserve(originals.size());
    for (std::size_t i = 0; i < originals.size(); ++i) {
        const SceneObject& from = *originals[i];
        SceneObject* copy = CreateObject(from._name, i == 0 ? parent : made[parentOf[i]]);
        if (i == 0) {
            // Nothing in the copy comes to life before every piece of it exists.
            copy->SetActive(false);
        } else {
            copy->_activeSelf = from._activeSelf;
        }
        copy->_layer = from._layer;
        copy->SetLocalPosition(from._localPosition);
        copy->SetLocalRotation(from._localRotation);
        copy->SetLocalScale(from._localScale);
        copies.Add(from, *copy);
        made.push_back(copy);
    }

    SubtreeCopy result{made.front(), nullptr};
    std::vector<std::pair<SceneObject*, std::shared_ptr<Component>>> components;
    components.reserve(componentCount);
    detail::HandleTracking tracking;
    {
        TrackHandles scope(tracking);
        for (std::size_t i = 0; i < originals.size(); ++i) {
            for (const auto& component : originals[i]->_components) {
                if (component->_destroyed) {
                    continue;
                }
                std::shared_ptr<Component> copy = component->_copy(*component);
                copies.Add(*component, component->_size, *copy);
                if (component.get() == wanted) {
                    result.Wanted = copy.get();
                }
                components.emplace_back(made[i], std::move(copy));
            }
        }
    }
    copies.Seal();
    tracking.RetargetAll(copies);
    for (auto& [object, component] : components) {
        object->Attach(std::move(component));
    }
    result.Root->SetActive(original._activeSelf);
    return result;
}

// --- lifecycle ---------------------------------------------------------------------------------------

std::size_t detail::NextTypedListSlot() {
    static std::atomic<std::size_t> next{0};
    return next++;
}

const std::vector<std::size_t>& World::TypedList(std::size_t slot, bool (*matches)(Component&)) const {
    if (slot >= _typed.size()) {
        _typed.resize(slot + 1);
    }
    TypedComponents& list = _typed[slot];
    if (!list.Matches) {
        list.Matches = matches;
        for (std::size_t i = 0; i < _components.size(); ++i) {
            if (_components[i] && matches(*_components[i])) {
                list.Places.push_back(i);
            }
        }
    }
    return list.Places;
}

void World::AddToTypedLists(Component& component) {
    if (_typed.empty()) {
        return;
    }
    // Casting a new component once per list would cost a scene of thousands more than its searches
    // save; a type's answers are worked out once.
    std::vector<std::int8_t>& member = _typeMembership[std::type_index(typeid(component))];
    member.resize(_typed.size(), -1);
    for (std::size_t slot = 0; slot < _typed.size(); ++slot) {
        TypedComponents& list = _typed[slot];
        if (!list.Matches) {
            continue;
        }
        if (member[slot] < 0) {
            member[slot] = list.Matches(component) ? 1 : 0;
        }
        if (member[slot]) {
            list.Places.push_back(component._index);
        }
    }
}

void World::Register(Component& component) {
    component._index = _components.size();
    _components.push_back(&component);
    AddToTypedLists(component);
    for (auto& bits : _hookBits) {
        bits.resize((_components.size() + 63) / 64);
    }
    if (component._object->ActiveInHierarchy()) {
        Activate(component);
    }
}

// Runs OnCreate once in a component's life and OnActivate on each activation, and queues the
// component for its first frame until that has been run. The flags are set before the hooks they
// belong to, so a hook that leads back here is not run a second time.
void World::Activate(Component& c) {
    if (c._activated || c._destroyed || !c._object->ActiveInHierarchy()) {
        return;
    }
    if (!c._created) {
        c._created = true;
        c.OnCreate();
        // Creation may have switched the object off or the component itself.
        if (c._destroyed || !c._object->ActiveInHierarchy()) {
            return;
        }
    }
    if (!c._enabled || c._activated) {
        return;
    }
    c._activated = true;
    RefreshHooks(c);
    c.OnActivate();
    // May queue a component twice when it is switched off and on before its first frame;
    // RunFirstFrames skips the second entry because _started is set by then.
    if (!c._started) {
        _pendingFirst.push_back(&c);
    }
}

// Clears the flag before the hook, so a nested call returns at once. Scheduled calls are not
// touched here; TearDown cancels them.
void World::Deactivate(Component& c) {
    if (!c._activated) {
        return;
    }
    c._activated = false;
    RefreshHooks(c);
    c.StopAllRoutines();
    c.OnDeactivate();
}

// Stops when a hook switches the object off; the components not reached yet are activated when it
// is switched on again.
void World::OnHierarchyActivated(SceneObject& object) {
    // By index: hooks may add components (activated as they come, so meeting them here is harmless),
    // and none leaves the list before the end of the frame.
    for (std::size_t i = 0; i < object._components.size() && object.ActiveInHierarchy(); ++i) {
        Component& c = *object._components[i];
        Activate(c);
    }
}

void World::OnHierarchyDeactivated(SceneObject& object) {
    // By index, as above: no component leaves its object's list before the end of the frame, and one
    // added by a hook here joins an object that is already inactive.
    const std::size_t count = object._components.size();
    for (std::size_t i = 0; i < count && i < object._components.size(); ++i) {
        Deactivate(*object._components[i]);
    }
}

// The size is read anew each time, so a component activated by an OnFirstFrame gets its own in the
// same run. One that is switched off is skipped here and queued again by Activate.
void World::RunFirstFrames() {
    for (std::size_t i = 0; i < _pendingFirst.size(); ++i) {
        Component* c = _pendingFirst[i];
        if (c && c->_activated && !c->_started && !c->_destroyed) {
            c->_started = true;
            RefreshHooks(*c);
            c->OnFirstFrame();
        }
    }
    _pendingFirst.clear();
}

// Keeps the bits in step with the flags. Index 70 is bit 6 of word 1, and bit h of _hooks goes to
// set h. A component whose slot is not its own, as after TearDown, is left alone.
void World::RefreshHooks(Component& c) {
    std::size_t i = c._index;
    if (i >= _components.size() || _components[i] != &c) {
        return;
    }
    std::uint8_t hooks = c._activated && c._started && !c._destroyed ? c._hooks : 0;
    for (int h = 0; h < HookCount; ++h) {
        std::uint64_t& word = _hookBits[std::size_t(h)][i / 64];
        std::uint64_t bit = std::uint64_t(1) << (i % 64);
        word = (hooks >> h) & 1 ? word | bit : word & ~bit;
    }
}

template <class Hook> void World::ForEachLiveComponent(std::uint8_t hook, Hook call) {
    // Components made by a hook wait for the next pass; the bits are read as each is reached, so one
    // switched off by an earlier hook of this pass is skipped.
    const auto& bits = _hookBits[std::size_t(std::countr_zero(hook))];
    const std::size_t n = _components.size();
    std::size_t i = 0;
    while (i < n) {
        // Shifting drops the bits below i. With bits 3 and 9 set, the scan calls 3, goes on from
        // 4, finds 5 trailing zeros and calls 9; an empty rest jumps to the next word, say from 70
        // to 128.
        std::uint64_t word = bits[i / 64] >> (i % 64);
        if (word == 0) {
            i = (i / 64 + 1) * 64;
            continue;
        }
        i += std::size_t(std::countr_zero(word));
        if (i >= n) {
            break;
        }
        call(*_components[i]);
        ++i;
    }
}

void World::RunPhysicsStepHooks() {
    ForEachLiveComponent(PhysicsStepHook, [](Component& c) { c.OnPhysicsStep(); });
}

void World::RunFrameHooks() {
    ForEachLiveComponent(FrameHook, [](Component& c) { c.OnFrame(); });
}

void World::RunAfterFrameHooks() {
    ForEachLiveComponent(AfterFrameHook, [](Component& c) { c.OnAfterFrame(); });
}

// --- routines and scheduled calls -------------------------------------------------------------------

void World::ResumeRoutines() {
    _scheduler.Resume(Scheduler::Pass::Frame);
    // Scheduled calls come due in the same phase.
    _scheduler.RunDueCalls();
}

void World::ResumePhysicsStepRoutines() {
    _scheduler.Resume(Scheduler::Pass::PhysicsStep);
}

void World::ResumeEndOfFrameRoutines() {
    _scheduler.Resume(Scheduler::Pass::EndOfFrame);
}

// --- destruction -------------------------------------------------------------------------------------

static void ForgetComponent(std::vector<Component*>& list, Component* c) {
    // Nulled and not erased, since RunFirstFrames may be walking the list by index.
    std::replace(list.begin(), list.end(), c, static_cast<Component*>(nullptr));
}

void World::ProcessDestruction() {
    bool any = false;
    while (!_destroyComponents.empty() || !_destroyObjects.empty()) {
        any = true;
        auto components = std::move(_destroyComponents);
        _destroyComponents.clear();
        for (Component* c : components) {
            if (c->_destroyed) {
                continue;
            }
            TearDown(*c);
            SceneObject* object = c->_object;
            auto& owned = object->_components;
            // Releasing the last reference here is what makes handles read as empty (and frees c).
            owned.erase(std::remove_if(owned.begin(), owned.end(),
                                       [c](const std::shared_ptr<Component>& p) { return p.get() == c; }),
                        owned.end());
            object->ForgetLookups();
        }
        auto objects = std::move(_destroyObjects);
        _destroyObjects.clear();
        for (SceneObject* o : objects) {
            if (!o->_destroyed) {
                DestroyNow(o);
            }
        }
    }
    if (any) {
        std::erase_if(_objects, [](const std::shared_ptr<SceneObject>& o) { return o->_destroyed; });
    }
    if (_nullComponents > 256 && _nullComponents * 2 > int(_components.size())) {
        // Each place's new number, for the typed lists (destroyed ones drop out).
        constexpr std::size_t Gone = ~std::size_t(0);
        std::vector<std::size_t> renumbered(_components.size(), Gone);
        std::size_t kept = 0;
        for (std::size_t i = 0; i < _components.size(); ++i) {
            if (_components[i]) {
                renumbered[i] = kept++;
            }
        }
        for (TypedComponents& list : _typed) {
            std::size_t out = 0;
            for (std::size_t place : list.Places) {
                if (renumbered[place] != Gone) {
                    list.Places[out++] = renumbered[place];
                }
            }
            list.Places.resize(out);
        }
        std::erase(_components, nullptr);
        for (auto& bits : _hookBits) {
            bits.assign((_components.size() + 63) / 64, 0);
        }
        for (std::size_t i = 0; i < _components.size(); ++i) {
            _components[i]->_index = i;
            RefreshHooks(*_components[i]);
        }
        _nullComponents = 0;
    }
    _scheduler.Compact();
}

void World::TearDown(Component& c) {
    Deactivate(c);
    if (c._created) {
        c.OnDestroyed();
    }
    c._destroyed = true;
    if (c._object) {
        c._object->ForgetLookups();
    }
    _scheduler.Cancel(c, {});
    c.StopAllRoutines();
    ForgetComponent(_pendingFirst, &c);
    _components[c._index] = nullptr;
    for (auto& bits : _hookBits) {
        bits[c._index / 64] &= ~(std::uint64_t(1) << (c._index % 64));
    }
    ++_nullComponents;
}

void World::DestroyNow(SceneObject* root) {
    std::vector<SceneObject*> subtree{root};
    // Which objects are in the subtree already: a scene's root holds thousands (the unit pool), and a
    // search of the list for each would take a good part of a second to tear a battle down.
    std::unordered_set<SceneObject*> collected{root};
    // The deactivation and destruction hooks may add children to the objects going away (a list that
    // builds a cell as it closes): those are collected and torn down too, until nothing new appears, so
    // no object outlives its parent.
    std::size_t done = 0;
    while (done < subtree.size()) {
        const std::size_t from = done;
        for (std::size_t i = 0; i < subtree.size(); ++i) {
            for (SceneObject* c : subtree[i]->_children) {
                if (collected.insert(c).second) {
                    subtree.push_back(c);
                }
            }
        }
        done = subtree.size();
        for (std::size_t i = from; i < done; ++i) {
            for (auto& c : std::vector<std::shared_ptr<Component>>(subtree[i]->_components)) {
                Deactivate(*c);
            }
        }
        for (std::size_t i = from; i < done; ++i) {
            for (auto& c : std::vector<std::shared_ptr<Component>>(subtree[i]->_components)) {
                if (!c->_destroyed) {
                    TearDown(*c);
                }
            }
        }
    }
    if (root->_parent) {
        auto& siblings = root->_parent->_children;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), root), siblings.end());
        root->_parent = nullptr;
        root->TransformChanged();
    }
    for (SceneObject* o : subtree) {
        o->_destroyed = true;
        o->_activeInHierarchy = false;
        o->_components.clear();
        o->ForgetLookups();
    }
}

// --- scenes ------------------------------------------------------------------------------------------

void World::RegisterScene(const std::string& name, SceneBuilder builder, std::vector<std::string> needs) {
    _scenes[name] = std::move(builder);
    _sceneNeeds[name] = std::move(needs);
}

bool World::NeedsMet(const std::string& name) {
    auto it = _sceneNeeds.find(name);
    if (it == _sceneNeeds.end()) {
        return true;
    }
    bool met = true;
    for (const std::string& need : it->second) {
        const AssetPacks::State state = AssetPacks::StateOf(need);
        if (state == AssetPacks::State::Absent || state == AssetPacks::State::Fetching) {
            AssetPacks::Request(need);
            met = false;
        }
    }
    return met;
}

void World::LoadScene(const std::string& name) {
    if (!HasScene(name)) {
        Log::Error("Scene '" + name + "' is not registered");
        return;
    }
    // Just noted for ProcessSceneLoad, so the caller's objects live on until then; a second
    // request before that replaces the first.
    _pendingScene = name;
}

std::shared_ptr<AsyncLoad> World::LoadSceneAsync(const std::string& name) {
    auto load = std::make_shared<AsyncLoad>();
    load->_scene = name;
    if (!HasScene(name)) {
        Log::Error("Scene '" + name + "' is not registered");
        return load;
    }
    _asyncLoads.push_back(load);
    return load;
}

void World::LoadSceneNow(const std::string& name) {
    if (!HasScene(name)) {
        Log::Error("Scene '" + name + "' is not registered");
        return;
    }
    if (!NeedsMet(name)) {
        Log::Info("Scene waits for its assets: " + name);
        _pendingScene = name;
        return;
    }
    DoLoad(name);
}

void World::AdvanceAsyncLoads() {
    if (_asyncLoads.empty()) {
        return;
    }
    auto load = _asyncLoads.front();
    if (load->_progress >= 0.6f && !NeedsMet(load->_scene)) {
        return;
    }
    if (load->_progress >= 0.9f) {
        _asyncLoads.erase(_asyncLoads.begin());
        DoLoad(load->_scene);
        load->_progress = 1.0f;
        load->_done = true;
    } else {
        // A scene is built in one go when it activates; before that the load is shown as ready for one
        // frame, so a progress display has something to show without holding the player back.
        load->_progress = 0.9f;
    }
}

bool World::BuildsSceneNextFrame() const {
    return !_pendingScene.empty() || (!_asyncLoads.empty() && _asyncLoads.front()->_progress >= 0.9f);
}

bool World::ProcessSceneLoad() {
    const int serial = _sceneSerial;
    if (!_pendingScene.empty() && NeedsMet(_pendingScene)) {
        std::string name = std::exchange(_pendingScene, {});
        DoLoad(name);
    }
    AdvanceAsyncLoads();
    return _sceneSerial != serial;
}

void World::DoLoad(const std::string& name) {
    ProcessDestruction();
    for (auto& object : std::vector<std::shared_ptr<SceneObject>>(_objects)) {
        if (!object->_parent && !object->_keptAcrossLoads) {
            Destroy(object.get());
        }
    }
    ProcessDestruction();
    std::string old = std::exchange(_activeScene, name);
    if (!old.empty()) {
        SceneUnloaded.Raise(old);
    }
    // Raised before the builder runs, so that CreateObject stamps the new objects with the new
    // serial; ProcessSceneLoad also tells by it whether a load took place.
    ++_sceneSerial;
    Log::Info("Scene loaded: " + name);
    _scenes.at(name)(*this);
    SceneLoaded.Raise(name);
}

} // namespace fb
