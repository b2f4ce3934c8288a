/*
 * Keeps a tree of objects that store only local transforms and derive world values through their
 * parents. A transform change pushes nothing to the children: it stamps the object with a new tick
 * of the world's clock, and the world getters compare stamps up the chain and recompute only when
 * one is newer than their kept value. Active state travels the other way, pushed down from the
 * changed object, with the world told of each object that flips.
 */
#include "engine/core/SceneObject.hpp"

#include <algorithm>

#include "engine/core/Log.hpp"
#include "engine/core/World.hpp"

namespace fb {

SceneObject::SceneObject(World& world, std::string name, std::uint64_t id)
    : _world(&world), _name(std::move(name)), _id(id) {}

void SceneObject::SetActive(bool active) {
    if (_activeSelf == active) {
        return;
    }
    _activeSelf = active;
    // A root counts as having an active parent. Under an inactive parent only the own flag changes
    // here, and the world hears nothing until the parent is activated.
    bool parentActive = !_parent || _parent->_activeInHierarchy;
    UpdateActiveInHierarchy(parentActive);
}

// Stops at the first object whose effective state stays the same, since its descendants depend on
// nothing else above them.
void SceneObject::UpdateActiveInHierarchy(bool parentActive) {
    bool now = parentActive && _activeSelf && !_destroyed;
    if (now == _activeInHierarchy) {
        return;
    }
    // Set before the world is told, so whatever it runs in response reads the new state.
    _activeInHierarchy = now;
    if (now) {
        _world->OnHierarchyActivated(*this);
    } else {
        _world->OnHierarchyDeactivated(*this);
    }
    // Walks a copy, because code run by the world's hooks may add or remove children and
    // invalidate iterators of the real list.
    for (SceneObject* child : std::vector<SceneObject*>(_children)) {
        child->UpdateActiveInHierarchy(now);
    }
}

void SceneObject::SetLayer(int layer) {
    if (layer < 0 || layer > 31) {
        Log::Warning("Layer out of range 0..31 for '" + _name + "'");
        return;
    }
    _layer = layer;
}

static Vec3 InverseScale(Vec3 s) {
    // A zero scale inverts to 0 instead of infinity: (2, 0, 4) gives (0.5, 0, 0.25).
    auto inv = [](float v) { return v == 0 ? 0.0f : 1.0f / v; };
    return {inv(s.x), inv(s.y), inv(s.z)};
}

Vec3 SceneObject::TransformPoint(Vec3 local) const {
    // Scale, then rotation, then translation: with position (10, 0, 0), scale 2 and no rotation,
    // local (1, 0, 0) becomes (12, 0, 0).
    Vec3 inParent = _localPosition + _localRotation.Rotate(Vec3::Scale(_localScale, local));
    return _parent ? _parent->TransformPoint(inParent) : inParent;
}

Vec3 SceneObject::InverseTransformPoint(Vec3 world) const {
    // Undoes the chain from the root down, then this object's own steps in reverse order.
    Vec3 inParent = _parent ? _parent->InverseTransformPoint(world) : world;
    return Vec3::Scale(InverseScale(_localScale), _localRotation.Inverse().Rotate(inParent - _localPosition));
}

std::uint64_t SceneObject::TransformClock() const {
    return _world->TransformTick();
}

void SceneObject::TransformChanged() {
    _changedAt = _world->NextTransformTick();
}

bool SceneObject::StillHolds(std::uint64_t keptAt) const {
    // Needed because a chain that never changed has stamps of 0 and would otherwise pass for a
    // value never worked out.
    if (keptAt == 0) {
        return false;
    }
    for (const SceneObject* o = this; o; o = o->_parent) {
        // Equal ticks still hold: a value kept at tick 7 survives a change stamped 7 but not one
        // stamped 8.
        if (o->_changedAt > keptAt) {
            return false;
        }
    }
    return true;
}

Vec3 SceneObject::Position() const {
    if (!_parent) {
        return _localPosition;
    }
    if (!StillHolds(_positionAt)) {
        _worldPosition = _parent->TransformPoint(_localPosition);
        // Stamped with the world's current tick, not this object's own, so it also covers every
        // ancestor change so far.
        _positionAt = _world->TransformTick();
    }
    return _worldPosition;
}

void SceneObject::SetPosition(Vec3 world) {
    _localPosition = _parent ? _parent->InverseTransformPoint(world) : world;
    TransformChanged();
}

Quat SceneObject::Rotation() const {
    if (!_parent) {
        return _localRotation;
    }
    if (!StillHolds(_rotationAt)) {
        _worldRotation = _parent->Rotation() * _localRotation;
        _rotationAt = _world->TransformTick();
    }
    return _worldRotation;
}

void SceneObject::SetRotation(Quat world) {
    // World rotation is parent times local, so the parent's inverse goes on the left.
    _localRotation = _parent ? _parent->Rotation().Inverse() * world : world;
    TransformChanged();
}

Vec3 SceneObject::LossyScale() const {
    if (!_parent) {
        return _localScale;
    }
    if (!StillHolds(_scaleAt)) {
        _lossyScale = Vec3::Scale(_parent->LossyScale(), _localScale);
        _scaleAt = _world->TransformTick();
    }
    return _lossyScale;
}

void SceneObject::SetParent(SceneObject* parent, bool keepWorld) {
    if (parent == _parent) {
        return;
    }
    // A cycle would make the loops that climb to a null parent run forever.
    if (parent && (parent == this || parent->IsChildOf(this))) {
        Log::Warning("Cannot parent '" + _name + "' under its own descendant");
        return;
    }
    // Read before the links change, while the old chain still gives them.
    Vec3 worldPos = Position();
    Quat worldRot = Rotation();
    Vec3 worldScale = LossyScale();
    if (_parent) {
        auto& siblings = _parent->_children;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    }
    _parent = parent;
    if (parent) {
        parent->_children.push_back(this);
    }
    // Needed even without keepWorld: the local values stay, but kept world values belong to the
    // old chain.
    TransformChanged();
    if (keepWorld) {
        SetPosition(worldPos);
        SetRotation(worldRot);
        // Divides out the new parent's scale: world scale 2 under a parent of scale 4 gives local
        // scale 0.5.
        Vec3 parentScale = parent ? parent->LossyScale() : Vec3::One();
        SetLocalScale(Vec3::Scale(worldScale, InverseScale(parentScale)));
    }
    UpdateActiveInHierarchy(!_parent || _parent->_activeInHierarchy);
}

int SceneObject::SiblingIndex() const {
    if (!_parent) {
        return 0;
    }
    auto& s = _parent->_children;
    return int(std::find(s.begin(), s.end(), this) - s.begin());
}

void SceneObject::SetSiblingIndex(int index) {
    if (!_parent) {
        return;
    }
    auto& s = _parent->_children;
    s.erase(std::remove(s.begin(), s.end(), this), s.end());
    // Clamped after the removal, so the index counts places among the other siblings: moving A to
    // 1 in A, B, C gives B, A, C.
    index = std::clamp(index, 0, int(s.size()));
    s.insert(s.begin() + index, this);
}

void SceneObject::SetAsLastSibling() {
    SetSiblingIndex(1 << 30);
}

void SceneObject::SetAsFirstSibling() {
    SetSiblingIndex(0);
}

SceneObject* SceneObject::FindChild(const std::string& name) const {
    // Direct children are all checked before going deeper, so one of them wins over a match nested
    // under an earlier sibling.
    for (SceneObject* child : _children) {
        if (child->_name == name) {
            return child;
        }
    }
    for (SceneObject* child : _children) {
        if (SceneObject* found = child->FindChild(name)) {
            return found;
        }
    }
    return nullptr;
}

bool SceneObject::IsChildOf(const SceneObject* ancestor) const {
    for (const SceneObject* p = _parent; p; p = p->_parent) {
        if (p == ancestor) {
            return true;
        }
    }
    return false;
}

void SceneObject::Attach(std::shared_ptr<Component> component) {
    component->_object = this;
    _components.push_back(std::move(component));
    // A remembered miss would hide the new component, so lookups are dropped before Register can
    // lead to any query.
    ForgetLookups();
    _world->Register(*_components.back());
}

} // namespace fb
