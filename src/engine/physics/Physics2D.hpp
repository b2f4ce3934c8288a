#pragma once
// 2D physics: trigger colliders on rigid bodies whose set velocity is their whole motion (no gravity, no
// pushing), 32 layers with a collision matrix, contacts queued during the step and delivered to the
// components of both objects after it, and a point query with a layer mask.

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Math.hpp"

namespace fb {

class Physics2D;

// Moves its object by a velocity in the physics step. Colliders on the same object ride on it.
class Rigidbody2D : public Component {
public:
    Vec2 Velocity() const { return _velocity; }
    void SetVelocity(Vec2 v) { _velocity = v; }

private:
    Vec2 _velocity{};
};

class Collider2D : public Component {
public:
    Collider2D();
    ~Collider2D() override;
    // True when the world point lies inside the shape.
    virtual bool ContainsPoint(Vec2 world) const = 0;

protected:
    // True when the built shape no longer matches the object's scale.
    virtual bool ShapeStale() const = 0;
    void OnActivate() override;
    void OnDeactivate() override;
    void OnDestroyed() override;
    virtual void BuildShape() = 0;

    friend class Physics2D;
    std::uint64_t _id = 0;
    bool _hasBody = false;
    std::size_t _slot = 0; // position of its body in its physics' lists while it has one
};

class CircleCollider2D : public Collider2D {
public:
    void SetRadius(float radius);
    // World radius: the radius times the largest absolute x/y scale of the object.
    float WorldRadius() const;
    bool ContainsPoint(Vec2 world) const override;

protected:
    void BuildShape() override;
    bool ShapeStale() const override;

private:
    float _radius = 0.5f;
    float _builtRadius = -1;
};

class Physics2D {
public:
    Physics2D();
    ~Physics2D();
    Physics2D(const Physics2D&) = delete;
    Physics2D& operator=(const Physics2D&) = delete;

    // The physics of the running engine (a programming error with no engine running). Components use
    // their own world's physics instead.
    static Physics2D& Current();

    // Whether colliders on these two layers touch (both directions). All pairs touch by default.
    void SetLayerCollision(int layerA, int layerB, bool collide);
    bool LayersCollide(int layerA, int layerB) const;

    // Colliders of active objects on the masked layers that contain the point, in creation order.
    std::vector<Collider2D*> OverlapPointAll(Vec2 point, std::uint32_t layerMask = 0xFFFFFFFFu) const;
    Collider2D* OverlapPoint(Vec2 point, std::uint32_t layerMask = 0xFFFFFFFFu) const;

    std::size_t ColliderCount() const { return _colliders.size(); }

private:
    // The engine steps the physics in its frame (see FrameOrder.hpp).
    friend class Engine;
    // One fixed step: sync moved transforms into bodies, step, write positions back, and queue contacts.
    void Step(float dt);
    // Hands the contacts queued by the last step to the components of both objects, in a stable order.
    void DeliverContacts();

    friend class Collider2D;
    friend class CircleCollider2D;
    struct Impl;
    void FindBeginningContacts();
    void Add(Collider2D* collider);
    void Remove(Collider2D* collider);
    std::unique_ptr<Impl> _impl;
    std::vector<Collider2D*> _colliders;
    std::array<std::uint32_t, 32> _matrix;
    std::uint64_t _nextId = 1;
};

} // namespace fb
