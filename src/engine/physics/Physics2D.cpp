#include "engine/physics/Physics2D.hpp"

#include <algorithm>
#include <cmath>

#include <box2d/box2d.h>

#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/core/World.hpp"

namespace fb {

namespace {

Collider2D* ColliderOf(b2Fixture* f) {
    return reinterpret_cast<Collider2D*>(f->GetUserData().pointer);
}
} // namespace

struct Collider2D::BodyRef {
    b2Body* Body = nullptr;
    b2Fixture* Fixture = nullptr;
    bool Dynamic = false;
    Handle<Rigidbody2D> Rigidbody; // looked up once: the step reads it for every collider
};

// Box2D calls back inside the step; we only queue the pairs and deliver them after it.
class ContactQueue : public b2ContactListener, public b2ContactFilter {
public:
    explicit ContactQueue(const Physics2D& physics) : _physics(physics) {}
    struct Pair {
        std::uint64_t A, B;
        Handle<Collider2D> CA;
        Handle<Collider2D> CB;
    };
    std::vector<Pair> Pairs;

    void BeginContact(b2Contact* contact) override {
        Collider2D* a = ColliderOf(contact->GetFixtureA());
        Collider2D* b = ColliderOf(contact->GetFixtureB());
        if (!a || !b) {
            return;
        }
        if (a->ColliderId() > b->ColliderId()) {
            std::swap(a, b);
        }
        Pairs.push_back(
            {a->ColliderId(), b->ColliderId(), a->GetHandle<Collider2D>(), b->GetHandle<Collider2D>()});
    }
    bool ShouldCollide(b2Fixture* fa, b2Fixture* fb) override {
        Collider2D* a = ColliderOf(fa);
        Collider2D* b = ColliderOf(fb);
        return a && b && _physics.LayersCollide(a->Object().Layer(), b->Object().Layer());
    }

private:
    const Physics2D& _physics;
};

struct Physics2D::Impl {
    explicit Impl(const Physics2D& p) : World(b2Vec2(0, 0)), Queue(p) {
        World.SetContactListener(&Queue);
        World.SetContactFilter(&Queue);
        World.SetAllowSleeping(false);
        // Every fixture is a trigger, so there is nothing for time-of-impact solving to stop.
        World.SetContinuousPhysics(false);
    }
    b2World World;
    ContactQueue Queue;
};

Physics2D::Physics2D() : _impl(std::make_unique<Impl>(*this)) {
    _matrix.fill(0xFFFFFFFFu);
}

Physics2D::~Physics2D() {
    for (Collider2D* c : _colliders) {
        c->_body.reset();
    }
}

Physics2D& Physics2D::Current() {
    return Engine::Current().Physics();
}

void Physics2D::SetLayerCollision(int a, int b, bool collide) {
    if (a < 0 || a > 31 || b < 0 || b > 31) {
        return;
    }
    auto set = [&](int x, int y) {
        _matrix[std::size_t(x)] =
            collide ? (_matrix[std::size_t(x)] | (1u << y)) : (_matrix[std::size_t(x)] & ~(1u << y));
    };
    set(a, b);
    set(b, a);
}

bool Physics2D::LayersCollide(int a, int b) const {
    return (_matrix[std::size_t(a)] >> b) & 1u;
}

void Physics2D::Add(Collider2D* collider) {
    if (!collider->_id) {
        collider->_id = _nextId++;
    }
    // Keep creation order so queries and deliveries are stable.
    auto it = std::lower_bound(_colliders.begin(), _colliders.end(), collider,
                               [](Collider2D* x, Collider2D* y) { return x->_id < y->_id; });
    _colliders.insert(it, collider);

    auto ref = std::make_unique<Collider2D::BodyRef>();
    b2BodyDef def;
    if (auto* rigidbody = collider->Object().GetComponent<Rigidbody2D>()) {
        ref->Rigidbody = rigidbody->GetHandle<Rigidbody2D>();
    }
    ref->Dynamic = bool(ref->Rigidbody);
    def.type = ref->Dynamic ? b2_dynamicBody : b2_staticBody;
    def.gravityScale = 0;
    def.fixedRotation = true;
    def.allowSleep = false;
    Vec3 p = collider->Object().Position();
    def.position.Set(p.x, p.y);
    ref->Body = _impl->World.CreateBody(&def);
    collider->_lastPosition = p.XY();
    collider->_body = std::move(ref);
    collider->BuildShape();
}

void Physics2D::Remove(Collider2D* collider) {
    std::erase(_colliders, collider);
    if (collider->_body) {
        _impl->World.DestroyBody(collider->_body->Body);
        collider->_body.reset();
    }
    std::erase_if(_impl->Queue.Pairs, [collider](const ContactQueue::Pair& p) {
        return p.CA.Get() == collider || p.CB.Get() == collider;
    });
}

void Physics2D::Step(float dt) {
    for (Collider2D* c : _colliders) {
        auto& ref = *c->_body;
        Vec2 pos = c->Object().Position().XY();
        if (pos != c->_lastPosition) {
            ref.Body->SetTransform(b2Vec2(pos.x, pos.y), 0);
            c->_lastPosition = pos;
        }
        if (ref.Dynamic) {
            Rigidbody2D* rb = ref.Rigidbody.Get();
            Vec2 v = rb && rb->IsActive() ? rb->Velocity() : Vec2{};
            ref.Body->SetLinearVelocity(b2Vec2(v.x, v.y));
        }
        if (c->ShapeStale()) {
            c->BuildShape();
        } else if (c->Object().Layer() != c->_builtLayer && ref.Fixture) {
            // A layer change takes effect for pairs found from now on; touching ones are re-filtered.
            ref.Fixture->Refilter();
            c->_builtLayer = c->Object().Layer();
        }
    }
    _impl->World.Step(dt, 4, 2);
    for (Collider2D* c : _colliders) {
        auto& ref = *c->_body;
        if (!ref.Dynamic) {
            continue;
        }
        b2Vec2 bp = ref.Body->GetPosition();
        Vec3 old = c->Object().Position();
        Vec2 moved{bp.x, bp.y};
        if (moved != old.XY()) {
            c->Object().SetPosition({moved.x, moved.y, old.z});
        }
        c->_lastPosition = c->Object().Position().XY();
    }
}

void Physics2D::DeliverContacts() {
    // The step's contacts are gathered before any is applied: a handler that switches a collider off
    // stops that collider's own component from hearing of its later contacts, but the other side of each
    // of them still does. So a unit that dies at its first contact still reaches every other collider it
    // touched in the step, whatever the order of the colliders' ids.
    auto pairs = std::move(_impl->Queue.Pairs);
    _impl->Queue.Pairs.clear();
    std::stable_sort(pairs.begin(), pairs.end(),
                     [](const ContactQueue::Pair& x, const ContactQueue::Pair& y) {
                         return x.A != y.A ? x.A < y.A : x.B < y.B;
                     });
    auto deliver = [](Collider2D* to, Collider2D* other) {
        if (!to->IsActive()) {
            return;
        }
        World& world = to->GetWorld();
        for (auto& component : std::vector<std::shared_ptr<Component>>(to->Object().Components())) {
            if (component->IsActive()) {
                world.DeliverTriggerContact(*component, *other);
            }
        }
    };
    for (const auto& pair : pairs) {
        Collider2D* a = pair.CA.Get();
        Collider2D* b = pair.CB.Get();
        // A collider destroyed since the step is skipped with all its pairs.
        if (a == nullptr || b == nullptr || a->IsDestroyed() || b->IsDestroyed()) {
            continue;
        }
        deliver(a, b);
        deliver(b, a);
    }
}

std::vector<Collider2D*> Physics2D::OverlapPointAll(Vec2 point, std::uint32_t layerMask) const {
    std::vector<Collider2D*> hits;
    for (Collider2D* c : _colliders) {
        if (((layerMask >> c->Object().Layer()) & 1u) && c->ContainsPoint(point)) {
            hits.push_back(c);
        }
    }
    return hits;
}

Collider2D* Physics2D::OverlapPoint(Vec2 point, std::uint32_t layerMask) const {
    auto hits = OverlapPointAll(point, layerMask);
    return hits.empty() ? nullptr : hits.front();
}

// --- colliders ---------------------------------------------------------------------------------------

Collider2D::Collider2D() = default;
Collider2D::~Collider2D() = default;

void Collider2D::SetOffset(Vec2 offset) {
    _offset = offset;
    if (_body) {
        BuildShape();
    }
}

// A collider belongs to the physics of its own world; while it has a body, that physics exists.
void Collider2D::OnActivate() {
    if (Physics2D* physics = GetWorld().Physics()) {
        physics->Add(this);
    }
}

void Collider2D::OnDeactivate() {
    if (_body) {
        GetWorld().Physics()->Remove(this);
    }
}

void Collider2D::OnDestroyed() {
    if (_body) {
        GetWorld().Physics()->Remove(this);
    }
}

void CircleCollider2D::SetRadius(float radius) {
    _radius = radius;
    if (_body) {
        BuildShape();
    }
}

float CircleCollider2D::WorldRadius() const {
    Vec3 s = Object().LossyScale();
    return _radius * std::max(std::fabs(s.x), std::fabs(s.y));
}

bool CircleCollider2D::ContainsPoint(Vec2 world) const {
    Vec2 centre = Object().Position().XY() + _offset;
    float r = WorldRadius();
    return (world - centre).SqrLength() <= r * r;
}

bool CircleCollider2D::ShapeStale() const {
    return std::fabs(WorldRadius() - _builtRadius) > 1e-5f;
}

void CircleCollider2D::BuildShape() {
    if (!_body) {
        return;
    }
    if (_body->Fixture) {
        _body->Body->DestroyFixture(_body->Fixture);
        _body->Fixture = nullptr;
    }
    b2CircleShape shape;
    _builtRadius = WorldRadius();
    _builtLayer = Object().Layer();
    shape.m_radius = std::max(_builtRadius, 0.001f);
    shape.m_p.Set(_offset.x, _offset.y);
    b2FixtureDef def;
    def.shape = &shape;
    def.isSensor = true;
    def.density = 1;
    def.userData.pointer = reinterpret_cast<uintptr_t>(static_cast<Collider2D*>(this));
    _body->Fixture = _body->Body->CreateFixture(&def);
}

} // namespace fb
