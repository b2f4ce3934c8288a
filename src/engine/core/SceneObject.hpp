#pragma once
// An object of a scene: a name, an active flag, a layer, a transform in a hierarchy, and components.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Handle.hpp"
#include "engine/core/Math.hpp"

namespace fb {

class World;

class SceneObject : public std::enable_shared_from_this<SceneObject> {
public:
    SceneObject(World& world, std::string name, std::uint64_t id);
    // Parents, children and handles refer to an object by address, so it is not copied as a value;
    // World::Instantiate makes duplicates.
    SceneObject(const SceneObject&) = delete;
    SceneObject& operator=(const SceneObject&) = delete;

    const std::string& Name() const { return _name; }
    std::uint64_t Id() const { return _id; }
    World& GetWorld() const { return *_world; }
    Handle<SceneObject> GetHandle() { return Handle<SceneObject>(shared_from_this()); }

    bool ActiveSelf() const { return _activeSelf; }
    bool ActiveInHierarchy() const { return _activeInHierarchy; }
    void SetActive(bool active);
    bool IsDestroyed() const { return _destroyed; }
    bool IsDestroyPending() const { return _destroyPending; }

    // Physics layer, 0..31.
    int Layer() const { return _layer; }
    void SetLayer(int layer);

    // Transform. Local values are relative to the parent; world values go through the whole chain. The
    // world position, rotation and scale are kept once worked out, until this object's or an
    // ancestor's transform changes (they are the very values the chain gives).
    Vec3 LocalPosition() const { return _localPosition; }
    void SetLocalPosition(Vec3 p) {
        _localPosition = p;
        TransformChanged();
    }
    Vec3 Position() const;
    void SetPosition(Vec3 world);
    Quat LocalRotation() const { return _localRotation; }
    void SetLocalRotation(Quat q) {
        _localRotation = q;
        TransformChanged();
    }
    Vec3 LocalEulerAngles() const { return _localRotation.ToEuler(); }
    void SetLocalEulerAngles(Vec3 degrees) { SetLocalRotation(Quat::Euler(degrees)); }
    Quat Rotation() const;
    void SetRotation(Quat world);
    Vec3 EulerAngles() const { return Rotation().ToEuler(); }
    void SetEulerAngles(Vec3 degrees) { SetRotation(Quat::Euler(degrees)); }
    Vec3 LocalScale() const { return _localScale; }
    void SetLocalScale(Vec3 s) {
        _localScale = s;
        TransformChanged();
    }
    // The product of the scales up the chain (rotations ignored).
    Vec3 LossyScale() const;
    // Local point of this object to world space, and back.
    Vec3 TransformPoint(Vec3 local) const;
    Vec3 InverseTransformPoint(Vec3 world) const;
    // The world's transform clock, which ticks at every transform change of any of its objects; and
    // whether this object's world transform may have changed since a tick of it (its own or an
    // ancestor's transform changed after it). What was read of the world transform at a tick holds
    // while this is false.
    std::uint64_t TransformClock() const;
    bool MovedSince(std::uint64_t tick) const { return !StillHolds(tick); }

    SceneObject* Parent() const { return _parent; }
    // Re-parents; with keepWorld the world position, rotation and scale stay where they are.
    void SetParent(SceneObject* parent, bool keepWorld = true);
    const std::vector<SceneObject*>& Children() const { return _children; }
    int ChildCount() const { return int(_children.size()); }
    // A negative index turns into a huge unsigned one, so at() throws std::out_of_range for it
    // just as for one past the end.
    SceneObject* Child(int index) const { return _children.at(std::size_t(index)); }
    int SiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsLastSibling();
    void SetAsFirstSibling();
    // Depth-first search of the descendants by name.
    SceneObject* FindChild(const std::string& name) const;
    bool IsChildOf(const SceneObject* ancestor) const;

    template <class T, class... Args> T* AddComponent(Args&&... args);
    template <class T> T* GetComponent() const;
    template <class T> std::vector<T*> GetComponents() const;
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <class T> T* GetComponentInParent() const;
    const std::vector<std::shared_ptr<Component>>& Components() const { return _components; }

private:
    friend class World;
    void Attach(std::shared_ptr<Component> component);
    void UpdateActiveInHierarchy(bool parentActive);

    // What the per-step work reads of every object (the chain's change ticks, the kept world position,
    // the layer, the active flag) comes first, so it shares as few cache lines as it can.
    World* _world;
    SceneObject* _parent = nullptr;
    // The world values kept, each with the tick of its world's transform clock it was worked out at (0:
    // none kept). A kept value holds while no object up the chain has changed since: each object notes
    // the tick of its own last change (of its local transform or its parent).
    std::uint64_t _changedAt = 0;
    mutable std::uint64_t _positionAt = 0;
    mutable Vec3 _worldPosition{};
    int _layer = 0;
    bool _activeSelf = true;
    bool _activeInHierarchy = true;
    bool _destroyPending = false;
    bool _destroyed = false;
    bool _keptAcrossLoads = false;
    Vec3 _localPosition{};
    Quat _localRotation{};
    Vec3 _localScale{1, 1, 1};
    mutable std::uint64_t _rotationAt = 0, _scaleAt = 0;
    mutable Quat _worldRotation{};
    mutable Vec3 _lossyScale{};
    std::string _name;
    std::uint64_t _id;
    int _scene = 0;
    std::vector<SceneObject*> _children;

    void TransformChanged();
    bool StillHolds(std::uint64_t keptAt) const;
    std::vector<std::shared_ptr<Component>> _components;

    // What GetComponent<T> answered, by type, misses included: layouts and views ask the same objects
    // the same questions every frame. Forgotten whenever a component of this object comes or goes.
    struct Lookup {
        const void* Type;
        const void* Found;
    };
    mutable std::vector<Lookup> _lookups;
    void ForgetLookups() { _lookups.clear(); }
    template <class T> static const void* TypeKey() {
        static const char key = 0;
        return &key;
    }
};

template <class T, class... Args> T* SceneObject::AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>);
    auto component = std::make_shared<T>(std::forward<Args>(args)...);
    // A type that cannot be copied keeps an empty _copy, and World::CopySubtree then refuses a
    // subtree with a live one in it.
    if constexpr (std::is_copy_constructible_v<T>) {
        // The size bounds the address range in which a handle's target counts as part of this
        // component during a copy. Going through Component& avoids picking up a member of T with
        // the same name.
        static_cast<Component&>(*component)._size = sizeof(T);
        static_cast<Component&>(*component)._copy =
            [](const Component& original) -> std::shared_ptr<Component> {
            // The downcast holds because this function is stored on an object made as exactly T.
            return std::make_shared<T>(static_cast<const T&>(original));
        };
    }
    T* raw = component.get();
    Attach(std::move(component));
    return raw;
}

template <class T> T* SceneObject::GetComponent() const {
    const void* key = TypeKey<T>();
    for (const Lookup& lookup : _lookups) {
        if (lookup.Type == key) {
            return static_cast<T*>(const_cast<void*>(lookup.Found));
        }
    }
    T* found = nullptr;
    for (const auto& c : _components) {
        if (c->IsDestroyed()) {
            continue;
        }
        if (auto* t = dynamic_cast<T*>(c.get())) {
            found = t;
            break;
        }
    }
    _lookups.push_back({key, static_cast<const void*>(found)});
    return found;
}

template <class T> std::vector<T*> SceneObject::GetComponents() const {
    std::vector<T*> out;
    for (const auto& c : _components) {
        if (auto* t = dynamic_cast<T*>(c.get()); t && !c->IsDestroyed()) {
            out.push_back(t);
        }
    }
    return out;
}

// Own components come before those of the children, depth first. Without includeInactive an
// inactive object ends the search for its whole branch, not just for itself.
template <class T> T* SceneObject::GetComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !_activeInHierarchy) {
        return nullptr;
    }
    if (T* own = GetComponent<T>()) {
        return own;
    }
    for (SceneObject* child : _children) {
        if (T* found = child->GetComponentInChildren<T>(includeInactive)) {
            return found;
        }
    }
    return nullptr;
}

// Collects in the order GetComponentInChildren searches, so that one's result is the first element
// here.
template <class T> std::vector<T*> SceneObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    if (!includeInactive && !_activeInHierarchy) {
        return out;
    }
    for (T* own : GetComponents<T>()) {
        out.push_back(own);
    }
    for (SceneObject* child : _children) {
        for (T* found : child->GetComponentsInChildren<T>(includeInactive)) {
            out.push_back(found);
        }
    }
    return out;
}

// Starts at this object, not at its parent, and takes inactive ancestors too.
template <class T> T* SceneObject::GetComponentInParent() const {
    for (const SceneObject* o = this; o; o = o->_parent) {
        if (T* t = o->GetComponent<T>()) {
            return t;
        }
    }
    return nullptr;
}

} // namespace fb
