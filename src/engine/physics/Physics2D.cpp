#include "engine/physics/Physics2D.hpp"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>
#include <stdexcept>

#include "engine/core/Log.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/core/World.hpp"

namespace fb {

// Every collider is a trigger circle on a body of its own: a moving one when its object has a
// Rigidbody2D, a fixed one otherwise. The step finds the pairs that touch with a grid of the circles
// instead of a general-purpose physics library: that costs no clock reads, no islands and no broad-phase
// upkeep per body, and it reproduces what such a library reports for triggers exactly: the same
// positions (each moving body advances by its velocity times the step, in floats), the same overlap
// test (centre distance less the radii, within ten float epsilons), a pair reported in the
// step it starts touching, and a rebuilt, re-added or re-filtered collider starting its pairs over.
struct Collider2D::BodyRef {
    bool Dynamic = false;
    Handle<Rigidbody2D> Rigidbody; // looked up once: the step reads it for every collider
    Vec2 Position{};               // the body's position, as the step moves it
    Vec2 Velocity{};
    float Radius = 0; // of the built shape
    int Layer = 0;    // the layer pairs are filtered with
};

struct Physics2D::Impl {
    struct Touch {
        std::uint64_t A, B; // A < B
        Collider2D* CA;
        Collider2D* CB;
        bool operator<(const Touch& o) const { return A != o.A ? A < o.A : B < o.B; }
    };
    struct Pair {
        std::uint64_t A, B;
        Handle<Collider2D> CA;
        Handle<Collider2D> CB;
    };
    // Pairs that began touching in the last step, delivered after it.
    std::vector<Pair> Pairs;
    // The pairs (lower id first) touching at the last step, sorted.
    std::vector<Touch> Touching;
    // Colliders removed, rebuilt or re-added since the last step: their pairs start over, as if they
    // had not been touching anything.
    std::vector<std::uint64_t> Forgotten;
    // A collider was added, rebuilt or moved by hand since the last step: pairs are looked for among
    // all colliders at its start (otherwise a re-filtered collider finds its new partners one step on).
    bool NewContacts = false;

    // Per step, one entry a collider, and the grid's scratch.
    struct Entry {
        Collider2D* Collider;
        std::uint64_t Id; // the collider's, read here without reaching into it
        Vec2 Centre;
        float Radius;
        int Layer, OldLayer;
        bool Dynamic, Refiltered, Big;
        std::uint32_t Cell;
    };
    std::vector<Entry> Entries;
    std::vector<std::uint32_t> Cells, Fill, Order, BigOnes;
    std::vector<std::int32_t> CellX, CellY;
    std::vector<Touch> Now;

    void Forget(std::uint64_t id) { Forgotten.push_back(id); }
};

Physics2D::Physics2D() : _impl(std::make_unique<Impl>()) {
    _matrix.fill(0xFFFFFFFFu);
}

Physics2D::~Physics2D() {
    for (Collider2D* c : _colliders) {
        c->_body.reset();
    }
}

Physics2D& Physics2D::Current() {
    // The running engine's world always has physics; with no engine running World::Current throws.
    Physics2D* physics = World::Current().Physics();
    if (!physics) {
        throw std::logic_error("no physics in the running world");
    }
    return *physics;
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
    // The list is in no particular order (removal swaps the last one in); the step, its deliveries and
    // the queries order what they report by collider id.
    collider->_slot = _colliders.size();
    _colliders.push_back(collider);

    auto ref = std::make_unique<Collider2D::BodyRef>();
    if (auto* rigidbody = collider->Object().GetComponent<Rigidbody2D>()) {
        ref->Rigidbody = rigidbody->GetHandle<Rigidbody2D>();
    }
    ref->Dynamic = bool(ref->Rigidbody);
    Vec3 p = collider->Object().Position();
    ref->Position = p.XY();
    collider->_lastPosition = p.XY();
    collider->_body = std::move(ref);
    collider->BuildShape();
}

void Physics2D::Remove(Collider2D* collider) {
    const std::size_t slot = collider->_slot;
    _colliders[slot] = _colliders.back();
    _colliders[slot]->_slot = slot;
    _colliders.pop_back();
    collider->_body.reset();
    _impl->Forget(collider->_id);
    // Pairs wait here only between a step and its delivery (which takes them all at once).
    if (!_impl->Pairs.empty()) {
        std::erase_if(_impl->Pairs, [collider](const Impl::Pair& p) {
            return p.CA.Get() == collider || p.CB.Get() == collider;
        });
    }
}

void Physics2D::Step(float dt) {
    Impl& impl = *_impl;
    auto& entries = impl.Entries;
    entries.clear();
    for (Collider2D* c : _colliders) {
        auto& ref = *c->_body;
        Vec2 pos = c->Object().Position().XY();
        if (pos != c->_lastPosition) {
            ref.Position = pos;
            c->_lastPosition = pos;
            impl.NewContacts = true;
        }
        if (ref.Dynamic) {
            Rigidbody2D* rb = ref.Rigidbody.Get();
            ref.Velocity = rb && rb->IsActive() ? rb->Velocity() : Vec2{};
        }
        int oldLayer = ref.Layer;
        bool refiltered = false;
        if (c->ShapeStale()) {
            c->BuildShape();
            oldLayer = ref.Layer;
        } else if (c->Object().Layer() != c->_builtLayer) {
            // A layer change takes effect for touching pairs now, for new partners from the next search.
            ref.Layer = c->_builtLayer = c->Object().Layer();
            refiltered = true;
        }
        entries.push_back(
            {c, c->_id, ref.Position, ref.Radius, ref.Layer, oldLayer, ref.Dynamic, refiltered, false, 0});
    }
    FindBeginningContacts();
    for (Collider2D* c : _colliders) {
        auto& ref = *c->_body;
        if (!ref.Dynamic) {
            continue;
        }
        // The move of one step, at most two units, as a general solver limits it.
        Vec2 v = ref.Velocity;
        float tx = dt * v.x, ty = dt * v.y;
        float moved2 = tx * tx + ty * ty;
        if (moved2 > 4.0f) {
            float ratio = 2.0f / std::sqrt(moved2);
            v = {v.x * ratio, v.y * ratio};
        }
        ref.Position = {ref.Position.x + dt * v.x, ref.Position.y + dt * v.y};
        Vec3 old = c->Object().Position();
        if (ref.Position != old.XY()) {
            c->Object().SetPosition({ref.Position.x, ref.Position.y, old.z});
        }
        c->_lastPosition = c->Object().Position().XY();
    }
}

void Physics2D::FindBeginningContacts() {
    Impl& impl = *_impl;
    auto& entries = impl.Entries;
    auto& now = impl.Now;
    now.clear();
    const bool searchAll = impl.NewContacts;
    impl.NewContacts = false;
    auto test = [&](const Impl::Entry& x, const Impl::Entry& y) {
        // The radii come off the distance in a fixed order, whatever the order of the entries: a big
        // circle's first, otherwise the lower id's (floats round differently the other way round).
        const bool swap = x.Big == y.Big ? x.Id > y.Id : y.Big;
        const Impl::Entry& a = swap ? y : x;
        const Impl::Entry& b = swap ? x : y;
        if (!(a.Dynamic || b.Dynamic) || !LayersCollide(a.Layer, b.Layer)) {
            return;
        }
        if (!searchAll && (a.Refiltered || b.Refiltered) && !LayersCollide(a.OldLayer, b.OldLayer)) {
            return; // partners the old layers kept apart are found from the next step on
        }
        // The distance of the centres less each radius in turn, rounded as a general solver's distance
        // query rounds it; under ten float epsilons the circles touch.
        float dx = a.Centre.x - b.Centre.x, dy = a.Centre.y - b.Centre.y;
        float distance = std::sqrt(dx * dx + dy * dy);
        constexpr float Epsilon = std::numeric_limits<float>::epsilon();
        bool touching = distance < Epsilon || (distance - a.Radius) - b.Radius < 10.0f * Epsilon;
        if (touching) {
            if (a.Id < b.Id) {
                now.push_back({a.Id, b.Id, a.Collider, b.Collider});
            } else {
                now.push_back({b.Id, a.Id, b.Collider, a.Collider});
            }
        }
    };

    // A grid of cells twice the largest moving radius: two such circles that touch lie in the same or
    // neighbouring cells. Larger circles (fixed nodes, say) are tested against every collider. The grid
    // is hashed: only its occupied cells cost anything, so it keeps its fine cells however far apart the
    // colliders spread, and a collider meets the same few neighbours in a map of any size.
    float largest = 0;
    for (const auto& e : entries) {
        if (e.Dynamic) {
            largest = std::max(largest, e.Radius);
        }
    }
    const float cell = std::max(2 * largest, 1e-3f);
    auto& bigOnes = impl.BigOnes;
    bigOnes.clear();
    float minX = std::numeric_limits<float>::max(), minY = minX;
    for (std::uint32_t i = 0; i < entries.size(); ++i) {
        auto& e = entries[i];
        e.Big = 2 * e.Radius > cell || !std::isfinite(e.Centre.x) || !std::isfinite(e.Centre.y);
        if (e.Big) {
            bigOnes.push_back(i);
            continue;
        }
        minX = std::min(minX, e.Centre.x);
        minY = std::min(minY, e.Centre.y);
    }
    const std::size_t small = entries.size() - bigOnes.size();
    if (small > 0) {
        // Cell coordinates, held to a range where their hash cannot overflow: colliders beyond it (in
        // no map) share the outermost cells, which costs only tests.
        constexpr double Reach = double(1 << 30);
        auto& cellX = impl.CellX;
        auto& cellY = impl.CellY;
        cellX.resize(entries.size());
        cellY.resize(entries.size());
        std::uint32_t buckets = 64;
        while (buckets < 2 * small) {
            buckets *= 2;
        }
        const std::uint32_t mask = buckets - 1;
        auto bucketOf = [mask](std::int32_t cx, std::int32_t cy) {
            return (std::uint32_t(cx) * 73856093u ^ std::uint32_t(cy) * 19349663u) & mask;
        };
        // Counting sort of the small circles by bucket.
        auto& cells = impl.Cells;
        cells.assign(std::size_t(buckets) + 1, 0);
        for (std::uint32_t i = 0; i < entries.size(); ++i) {
            auto& e = entries[i];
            if (!e.Big) {
                cellX[i] =
                    std::int32_t(std::min(std::floor(double(e.Centre.x - minX) / double(cell)), Reach));
                cellY[i] =
                    std::int32_t(std::min(std::floor(double(e.Centre.y - minY) / double(cell)), Reach));
                e.Cell = bucketOf(cellX[i], cellY[i]);
                ++cells[e.Cell + 1];
            }
        }
        for (std::size_t i = 1; i < cells.size(); ++i) {
            cells[i] += cells[i - 1];
        }
        auto& fill = impl.Fill;
        fill.assign(cells.begin(), cells.end() - 1);
        auto& order = impl.Order;
        order.resize(small);
        for (std::uint32_t i = 0; i < entries.size(); ++i) {
            if (!entries[i].Big) {
                order[fill[entries[i].Cell]++] = i;
            }
        }
        for (std::uint32_t i = 0; i < entries.size(); ++i) {
            if (entries[i].Big) {
                continue;
            }
            // Its own cell (the later circles of it) and half of the cells around it: the other half
            // meets this one from theirs, so each pair is tested once.
            constexpr std::int32_t Around[5][2] = {{0, 0}, {1, 0}, {-1, 1}, {0, 1}, {1, 1}};
            for (const auto& [dx, dy] : Around) {
                const std::int32_t x = cellX[i] + dx, y = cellY[i] + dy;
                const bool own = dx == 0 && dy == 0;
                const std::uint32_t c = bucketOf(x, y);
                for (std::uint32_t k = cells[c]; k < cells[c + 1]; ++k) {
                    const std::uint32_t j = order[k];
                    // Other cells share a bucket: only this cell's circles are its neighbours here.
                    if ((!own || j > i) && cellX[j] == x && cellY[j] == y) {
                        test(entries[i], entries[j]);
                    }
                }
            }
        }
    }
    // The layers the moving colliders are on: a fixed big circle whose layer meets none of them (a node
    // among units that never touch it) has no pair to test.
    std::uint32_t movingLayers = 0;
    for (const auto& e : entries) {
        movingLayers |= e.Dynamic ? 1u << e.Layer : 0u;
    }
    for (std::uint32_t b : bigOnes) {
        if (!entries[b].Dynamic && (_matrix[std::size_t(entries[b].Layer)] & movingLayers) == 0) {
            continue;
        }
        for (std::uint32_t j = 0; j < entries.size(); ++j) {
            // A big circle against every small one, and against every other big one once.
            if (j != b && !(entries[j].Big && entries[j].Id < entries[b].Id)) {
                test(entries[b], entries[j]);
            }
        }
    }

    auto& forgotten = impl.Forgotten;
    std::sort(forgotten.begin(), forgotten.end());
    auto startedOver = [&](std::uint64_t id) {
        return std::binary_search(forgotten.begin(), forgotten.end(), id);
    };
    auto& touching = impl.Touching;
    std::sort(now.begin(), now.end());
    // The pairs touching now that were not touching at the last step begin their contact; so do those
    // of a collider whose pairs started over since.
    auto before = touching.begin();
    for (const Impl::Touch& t : now) {
        while (before != touching.end() && *before < t) {
            ++before;
        }
        const bool wasTouching = before != touching.end() && before->A == t.A && before->B == t.B;
        if (!wasTouching || (!forgotten.empty() && (startedOver(t.A) || startedOver(t.B)))) {
            impl.Pairs.push_back({t.A, t.B, t.CA->GetHandle<Collider2D>(), t.CB->GetHandle<Collider2D>()});
        }
    }
    forgotten.clear();
    std::swap(touching, now);
}

void Physics2D::DeliverContacts() {
    // The step's contacts are gathered before any is applied: a handler that switches a collider off
    // stops that collider's own component from hearing of its later contacts, but the other side of each
    // of them still does. So a unit that dies at its first contact still reaches every other collider it
    // touched in the step, whatever the order of the colliders' ids.
    auto pairs = std::move(_impl->Pairs);
    _impl->Pairs.clear();
    std::stable_sort(pairs.begin(), pairs.end(), [](const Impl::Pair& x, const Impl::Pair& y) {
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
    std::sort(hits.begin(), hits.end(), [](Collider2D* x, Collider2D* y) { return x->_id < y->_id; });
    return hits;
}

Collider2D* Physics2D::OverlapPoint(Vec2 point, std::uint32_t layerMask) const {
    auto hits = OverlapPointAll(point, layerMask);
    return hits.empty() ? nullptr : hits.front();
}

// --- colliders ---------------------------------------------------------------------------------------

Collider2D::Collider2D() = default;
Collider2D::~Collider2D() = default;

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
    Vec2 centre = Object().Position().XY();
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
    // A new shape starts its contacts over.
    _builtRadius = WorldRadius();
    _builtLayer = Object().Layer();
    _body->Radius = std::max(_builtRadius, 0.001f);
    _body->Layer = _builtLayer;
    if (Physics2D* physics = GetWorld().Physics()) {
        physics->_impl->Forget(_id);
        physics->_impl->NewContacts = true;
    }
}

} // namespace fb
