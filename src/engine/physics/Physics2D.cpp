#include "engine/physics/Physics2D.hpp"

#include <algorithm>
#include <bit>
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
struct Physics2D::Impl {
    // What the step keeps of one collider, at the collider's slot: the step reads and writes these in
    // one list instead of reaching into each collider, and reads an object only when its transform or
    // layer may have changed.
    struct Body {
        Collider2D* Collider = nullptr;
        SceneObject* Object = nullptr;
        std::uint64_t Id = 0;
        bool Dynamic = false;
        Handle<Rigidbody2D> Rigidbody; // looked up once: the step reads it for every moving collider
        Vec2 Position{};               // the body's position, as the step moves it
        Vec2 Velocity{};
        float Radius = 0; // of the built shape
        int Layer = 0;    // the layer pairs are filtered with
        int BuiltLayer = -1;
        // The object's world position as last read or written, and the tick of its world's transform
        // clock then: while nothing up its chain has changed since, neither has its position or scale.
        Vec2 LastPosition{1e30f, 1e30f};
        std::uint64_t SyncedAt = 0;
    };
    std::vector<Body> Bodies; // at the colliders' slots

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
    };
    // A small circle in the grid: its cell, its layer and its entry, kept in bucket order so that a
    // bucket's circles lie side by side.
    struct InCell {
        std::int32_t X, Y;
        std::uint32_t Layer;
        std::uint32_t Entry;
    };
    std::vector<Entry> Entries;
    std::vector<std::uint32_t> Cells, Fill, BigOnes, Bucket, LayersNear;
    std::vector<InCell> Unsorted, Grid;
    std::vector<Touch> Now;

    void Forget(std::uint64_t id) { Forgotten.push_back(id); }
};

Physics2D::Physics2D() : _impl(std::make_unique<Impl>()) {
    _matrix.fill(0xFFFFFFFFu);
}

Physics2D::~Physics2D() {
    for (Collider2D* c : _colliders) {
        c->_hasBody = false;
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

    SceneObject& object = collider->Object();
    Impl::Body& body = _impl->Bodies.emplace_back();
    body.Collider = collider;
    body.Object = &object;
    body.Id = collider->_id;
    if (auto* rigidbody = object.GetComponent<Rigidbody2D>()) {
        body.Rigidbody = rigidbody->GetHandle<Rigidbody2D>();
    }
    body.Dynamic = bool(body.Rigidbody);
    Vec3 p = object.Position();
    body.Position = p.XY();
    body.LastPosition = p.XY();
    body.SyncedAt = object.TransformClock();
    collider->_hasBody = true;
    collider->BuildShape();
}

void Physics2D::Remove(Collider2D* collider) {
    const std::size_t slot = collider->_slot;
    _colliders[slot] = _colliders.back();
    _colliders[slot]->_slot = slot;
    _colliders.pop_back();
    auto& bodies = _impl->Bodies;
    if (slot + 1 != bodies.size()) {
        bodies[slot] = std::move(bodies.back());
    }
    bodies.pop_back();
    collider->_hasBody = false;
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
    for (Impl::Body& body : impl.Bodies) {
        SceneObject& object = *body.Object;
        bool rebuilt = false;
        // An object whose chain has not changed since the last look has the same position and scale.
        if (object.MovedSince(body.SyncedAt)) {
            Vec2 pos = object.Position().XY();
            if (pos != body.LastPosition) {
                body.Position = pos;
                body.LastPosition = pos;
                impl.NewContacts = true;
            }
            body.SyncedAt = object.TransformClock();
            if (body.Collider->ShapeStale()) {
                body.Collider->BuildShape();
                rebuilt = true;
            }
        }
        const int oldLayer = body.Layer;
        bool refiltered = false;
        if (!rebuilt && object.Layer() != body.BuiltLayer) {
            // A layer change takes effect for touching pairs now, for new partners from the next search.
            body.Layer = body.BuiltLayer = object.Layer();
            refiltered = true;
        }
        if (body.Dynamic) {
            Rigidbody2D* rb = body.Rigidbody.Get();
            body.Velocity = rb && rb->IsActive() ? rb->Velocity() : Vec2{};
        }
        entries.push_back({body.Collider, body.Id, body.Position, body.Radius, body.Layer, oldLayer,
                           body.Dynamic, refiltered, false});
    }
    FindBeginningContacts();
    for (Impl::Body& body : impl.Bodies) {
        if (!body.Dynamic) {
            continue;
        }
        // The move of one step, at most two units, as a general solver limits it.
        Vec2 v = body.Velocity;
        float tx = dt * v.x, ty = dt * v.y;
        float moved2 = tx * tx + ty * ty;
        if (moved2 > 4.0f) {
            float ratio = 2.0f / std::sqrt(moved2);
            v = {v.x * ratio, v.y * ratio};
        }
        body.Position = {body.Position.x + dt * v.x, body.Position.y + dt * v.y};
        SceneObject& object = *body.Object;
        Vec3 old = object.Position();
        if (body.Position != old.XY()) {
            object.SetPosition({body.Position.x, body.Position.y, old.z});
        }
        body.LastPosition = object.Position().XY();
        body.SyncedAt = object.TransformClock();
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
    // colliders spread, and a collider meets the same few neighbours in a map of any size. Each layer
    // has cells of its own, and a circle looks only in those of the layers its own one meets: a crowd
    // of one fraction's units leaving their node (on a layer that does not meet itself) costs nothing.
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
    std::uint32_t smallLayers = 0;
    for (std::uint32_t i = 0; i < entries.size(); ++i) {
        auto& e = entries[i];
        e.Big = 2 * e.Radius > cell || !std::isfinite(e.Centre.x) || !std::isfinite(e.Centre.y);
        if (e.Big) {
            bigOnes.push_back(i);
            continue;
        }
        minX = std::min(minX, e.Centre.x);
        minY = std::min(minY, e.Centre.y);
        smallLayers |= 1u << e.Layer;
    }
    const std::size_t small = entries.size() - bigOnes.size();
    if (small > 0) {
        // Cell coordinates, held to a range where their hash cannot overflow: colliders beyond it (in
        // no map) share the outermost cells, which costs only tests.
        constexpr double Reach = double(1 << 30);
        std::uint32_t buckets = 64;
        while (buckets < 2 * small) {
            buckets *= 2;
        }
        const std::uint32_t mask = buckets - 1;
        auto bucketOf = [mask](std::int32_t cx, std::int32_t cy, std::uint32_t layer) {
            return (std::uint32_t(cx) * 73856093u ^ std::uint32_t(cy) * 19349663u ^ layer * 83492791u) & mask;
        };
        // Counting sort of the small circles by bucket.
        auto& cells = impl.Cells;
        cells.assign(std::size_t(buckets) + 1, 0);
        auto& bucket = impl.Bucket;
        bucket.resize(entries.size());
        auto& unsorted = impl.Unsorted;
        unsorted.resize(small);
        std::size_t next = 0;
        for (std::uint32_t i = 0; i < entries.size(); ++i) {
            const auto& e = entries[i];
            if (!e.Big) {
                const auto cx =
                    std::int32_t(std::min(std::floor(double(e.Centre.x - minX) / double(cell)), Reach));
                const auto cy =
                    std::int32_t(std::min(std::floor(double(e.Centre.y - minY) / double(cell)), Reach));
                const std::uint32_t b = bucketOf(cx, cy, std::uint32_t(e.Layer));
                bucket[i] = b;
                ++cells[b + 1];
                unsorted[next++] = {cx, cy, std::uint32_t(e.Layer), i};
            }
        }
        for (std::size_t i = 1; i < cells.size(); ++i) {
            cells[i] += cells[i - 1];
        }
        auto& fill = impl.Fill;
        fill.assign(cells.begin(), cells.end() - 1);
        auto& grid = impl.Grid;
        grid.resize(small);
        for (const Impl::InCell& in : unsorted) {
            grid[fill[bucket[in.Entry]]++] = in;
        }
        // The layers of the circles in each cell, by a hash of the cell alone (cells that share a slot
        // share their layers, which costs only a look into a bucket with none of them): a circle looks
        // into a layer's cells only where that layer has circles.
        auto& layersNear = impl.LayersNear;
        layersNear.assign(buckets, 0);
        auto slotOf = [mask](std::int32_t cx, std::int32_t cy) {
            return (std::uint32_t(cx) * 73856093u ^ std::uint32_t(cy) * 19349663u) & mask;
        };
        for (const Impl::InCell& in : grid) {
            layersNear[slotOf(in.X, in.Y)] |= 1u << in.Layer;
        }
        // Circles in bucket order, so that neighbours look in the same buckets one after another.
        for (std::size_t n = 0; n < small; ++n) {
            const Impl::InCell me = grid[n];
            const std::uint32_t i = me.Entry;
            const std::uint32_t partners = _matrix[me.Layer] & smallLayers;
            // Its own cell (the later circles of it) and half of the cells around it: the other half
            // meets this one from theirs, so each pair is tested once.
            constexpr std::int32_t Around[5][2] = {{0, 0}, {1, 0}, {-1, 1}, {0, 1}, {1, 1}};
            for (const auto& [dx, dy] : Around) {
                const std::int32_t x = me.X + dx, y = me.Y + dy;
                const bool own = dx == 0 && dy == 0;
                std::uint32_t layers = layersNear[slotOf(x, y)] & partners;
                while (layers) {
                    const auto layer = std::uint32_t(std::countr_zero(layers));
                    layers &= layers - 1;
                    const std::uint32_t c = bucketOf(x, y, layer);
                    for (std::uint32_t k = cells[c]; k < cells[c + 1]; ++k) {
                        const Impl::InCell& other = grid[k];
                        // Other cells and layers share a bucket: only this cell's circles of this layer
                        // are its neighbours here.
                        if (other.X == x && other.Y == y && other.Layer == layer &&
                            (!own || other.Entry > i)) {
                            test(entries[i], entries[other.Entry]);
                        }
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
    if (_hasBody) {
        GetWorld().Physics()->Remove(this);
    }
}

void Collider2D::OnDestroyed() {
    if (_hasBody) {
        GetWorld().Physics()->Remove(this);
    }
}

void CircleCollider2D::SetRadius(float radius) {
    _radius = radius;
    if (_hasBody) {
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
    if (!_hasBody) {
        return;
    }
    // A new shape starts its contacts over.
    _builtRadius = WorldRadius();
    Physics2D* physics = GetWorld().Physics();
    Physics2D::Impl::Body& body = physics->_impl->Bodies[_slot];
    body.BuiltLayer = Object().Layer();
    body.Radius = std::max(_builtRadius, 0.001f);
    body.Layer = body.BuiltLayer;
    physics->_impl->Forget(_id);
    physics->_impl->NewContacts = true;
}

} // namespace fb
