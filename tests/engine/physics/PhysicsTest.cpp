#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/physics/Physics2D.hpp"
#include "engine/runtime/Engine.hpp"

namespace fb {
namespace {

std::vector<std::string> g_contacts;

class ContactRecorder : public Component {
protected:
    void OnTriggerContact(Collider2D& other) override {
        g_contacts.push_back(Object().Name() + "<-" + other.Object().Name());
    }
};

SceneObject* Ball(World& w, const std::string& name, Vec2 at, bool moving, int layer = 0) {
    SceneObject* o = w.CreateObject(name);
    o->SetPosition({at.x, at.y, 0});
    o->SetLayer(layer);
    if (moving) {
        o->AddComponent<Rigidbody2D>();
    }
    o->AddComponent<CircleCollider2D>()->SetRadius(0.25f);
    o->AddComponent<ContactRecorder>();
    return o;
}

TEST(PhysicsTest, MovingTriggersMeetAndBothSidesHearOfIt) {
    g_contacts.clear();
    Engine engine{EngineOptions{.Seed = 1}};
    World& w = engine.GetWorld();
    SceneObject* a = Ball(w, "a", {-2, 0}, true);
    SceneObject* b = Ball(w, "b", {2, 0}, true);
    Ball(w, "wall", {0, 3}, false);
    a->GetComponent<Rigidbody2D>()->SetVelocity({4, 0});
    b->GetComponent<Rigidbody2D>()->SetVelocity({-4, 0});
    engine.RunSeconds(0.7);
    ASSERT_EQ(g_contacts, (std::vector<std::string>{"a<-b", "b<-a"}));
    // The set velocity is the whole motion: no gravity, no push-back between triggers.
    EXPECT_NEAR(a->Position().y, 0, 1e-5);
    EXPECT_GT(a->Position().x, 0.5f);
}

TEST(PhysicsTest, LayerMatrixFiltersContacts) {
    g_contacts.clear();
    Engine engine{EngineOptions{.Seed = 1}};
    World& w = engine.GetWorld();
    engine.Physics().SetLayerCollision(3, 4, false);
    SceneObject* a = Ball(w, "a", {0, 0}, true, 3);
    Ball(w, "b", {0.1f, 0}, false, 4);
    Ball(w, "c", {-0.1f, 0}, false, 5);
    (void)a;
    engine.RunFrames(3);
    EXPECT_EQ(g_contacts, (std::vector<std::string>{"a<-c", "c<-a"}));

    // Moving an object to another layer re-filters the pairs it is already overlapping.
    g_contacts.clear();
    a->SetLayer(6);
    engine.RunFrames(3);
    EXPECT_EQ(g_contacts, (std::vector<std::string>{"a<-b", "b<-a"}));
}

TEST(PhysicsTest, PointQueryHonoursMaskScaleAndActivity) {
    Engine engine{EngineOptions{.Seed = 1}};
    World& w = engine.GetWorld();
    SceneObject* node = Ball(w, "node", {1, 1}, false, 8);
    node->SetLocalScale({2, 2, 2}); // radius 0.25 becomes 0.5
    SceneObject* unit = Ball(w, "unit", {1, 1}, true, 9);
    struct Case {
        Vec2 point;
        std::uint32_t mask;
        const char* expected;
    };
    std::vector<Case> cases = {
        {{1, 1}, 1u << 8, "node"}, {{1.45f, 1}, 1u << 8, "node"}, {{1.6f, 1}, 1u << 8, nullptr},
        {{1, 1}, 1u << 9, "unit"}, {{1, 1}, 1u << 7, nullptr},    {{1, 1}, 0xFFFFFFFFu, "node"},
    };
    for (auto& c : cases) {
        Collider2D* hit = engine.Physics().OverlapPoint(c.point, c.mask);
        if (c.expected) {
            ASSERT_NE(hit, nullptr) << c.point.x;
            EXPECT_EQ(hit->Object().Name(), c.expected);
        } else {
            EXPECT_EQ(hit, nullptr) << c.point.x;
        }
    }
    node->SetActive(false);
    EXPECT_EQ(engine.Physics().OverlapPoint({1, 1}, 1u << 8), nullptr);
    (void)unit;
}

TEST(PhysicsTest, DeactivatedDuringDeliveryGetsNoMoreContacts) {
    g_contacts.clear();
    Engine engine{EngineOptions{.Seed = 1}};
    World& w = engine.GetWorld();
    struct Killer : Component {
        void OnTriggerContact(Collider2D& other) override {
            other.Object().SetActive(false);
            Object().SetActive(false);
        }
    };
    SceneObject* a = Ball(w, "a", {0, 0}, true);
    a->AddComponent<Killer>();
    Ball(w, "b", {0.1f, 0}, true);
    Ball(w, "c", {-0.1f, 0}, true);
    engine.RunFrames(3);
    // a kills itself and b on its first contact; nothing else is delivered to a or b afterwards.
    ASSERT_FALSE(g_contacts.empty());
    EXPECT_EQ(g_contacts.front(), "a<-b");
    for (std::size_t i = 1; i < g_contacts.size(); ++i) {
        EXPECT_EQ(g_contacts[i].find("a<-"), std::string::npos);
        EXPECT_EQ(g_contacts[i].find("b<-"), std::string::npos);
    }
}

} // namespace
} // namespace fb

namespace fb {
namespace {

// Counts the contacts each collider hears of, by the other's name.
class ContactCounter : public Component {
public:
    std::vector<std::string> Heard;

protected:
    void OnTriggerContact(Collider2D& other) override { Heard.push_back(other.Object().Name()); }
};

// A pair is reported in the step it starts touching, once for as long as it keeps touching, and again
// after it parted; a collider switched off and on again, or rebuilt by a scale change, starts over.
TEST(PhysicsTest, APairIsReportedOncePerTouch) {
    Engine engine{EngineOptions{.Seed = 1}};
    World& w = engine.GetWorld();
    SceneObject* a = w.CreateObject("a");
    a->AddComponent<Rigidbody2D>();
    a->AddComponent<CircleCollider2D>()->SetRadius(0.25f);
    auto* heard = a->AddComponent<ContactCounter>();
    SceneObject* b = w.CreateObject("b");
    b->SetPosition({0.3f, 0, 0});
    b->AddComponent<CircleCollider2D>()->SetRadius(0.25f);
    engine.RunFrames(10);
    EXPECT_EQ(heard->Heard.size(), 1u); // touching all along
    a->SetPosition({3, 0, 0});
    engine.RunFrames(3);
    a->SetPosition({0, 0.1f, 0});
    engine.RunFrames(3);
    EXPECT_EQ(heard->Heard.size(), 2u); // parted and met again
    b->SetActive(false);
    engine.RunFrames(2);
    b->SetActive(true);
    engine.RunFrames(2);
    EXPECT_EQ(heard->Heard.size(), 3u);
    b->SetLocalScale({1.2f, 1.2f, 1});
    engine.RunFrames(2);
    EXPECT_EQ(heard->Heard.size(), 4u);
}

// The pairs the step finds are exactly those whose circles touch and whose layers meet, whatever their
// sizes and however far apart they lie: many small moving circles on layers that meet each other or
// not (one does not meet itself), a few large fixed ones and stragglers far off (some very far), against
// a test of every pair.
TEST(PhysicsTest, EveryTouchingPairIsFoundAmongManyCircles) {
    Engine engine{EngineOptions{.Seed = 1}};
    World& w = engine.GetWorld();
    engine.Physics().SetLayerCollision(1, 1, false);
    engine.Physics().SetLayerCollision(2, 3, false);
    struct Circle {
        Vec2 At;
        float Radius;
        bool Moving;
        int Layer = 0;
    };
    std::vector<Circle> circles;
    std::uint32_t seed = 12345;
    auto next = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        return float(seed >> 8) / float(1u << 24);
    };
    for (int i = 0; i < 400; ++i) {
        circles.push_back({{next() * 8 - 4, next() * 8 - 4}, 0.05f + 0.1f * next(), i % 3 != 0, i % 4});
    }
    for (int i = 0; i < 6; ++i) {
        circles.push_back({{next() * 8 - 4, next() * 8 - 4}, 0.8f + next(), false});
    }
    circles.push_back({{900, -700}, 0.1f, true});
    circles.push_back({{900.1f, -700}, 0.1f, true});
    // Far beyond any map, where cells are shared: touching and near-miss pairs are still told apart.
    circles.push_back({{-2e6f, 3e6f}, 0.1f, true});
    circles.push_back({{-2e6f + 0.125f, 3e6f}, 0.1f, true});
    circles.push_back({{6e8f, 6e8f}, 0.1f, true});
    circles.push_back({{6e8f, 6e8f}, 0.1f, false});
    circles.push_back({{6e8f + 64, 6e8f}, 0.1f, true});
    std::vector<ContactCounter*> counters;
    for (std::size_t i = 0; i < circles.size(); ++i) {
        SceneObject* o = w.CreateObject(std::to_string(i));
        o->SetPosition({circles[i].At.x, circles[i].At.y, 0});
        o->SetLayer(circles[i].Layer);
        if (circles[i].Moving) {
            o->AddComponent<Rigidbody2D>();
        }
        o->AddComponent<CircleCollider2D>()->SetRadius(circles[i].Radius);
        counters.push_back(o->AddComponent<ContactCounter>());
    }
    engine.RunFrames(2);
    for (std::size_t i = 0; i < circles.size(); ++i) {
        std::vector<std::string> expected;
        for (std::size_t j = 0; j < circles.size(); ++j) {
            float d = (circles[i].At - circles[j].At).Length();
            if (j != i && (circles[i].Moving || circles[j].Moving) &&
                engine.Physics().LayersCollide(circles[i].Layer, circles[j].Layer) &&
                d < circles[i].Radius + circles[j].Radius) {
                expected.push_back(std::to_string(j));
            }
        }
        std::vector<std::string> heard = counters[i]->Heard;
        std::sort(heard.begin(), heard.end());
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(heard, expected) << "circle " << i;
    }
}

// Colliders switched off and on again in a scrambled order start their pairs over and find exactly their
// partners; the point query still answers with the oldest collider under the point.
TEST(PhysicsTest, CollidersSwitchedOffAndOnFindTheirPartnersAgain) {
    Engine engine{EngineOptions{.Seed = 1}};
    World& w = engine.GetWorld();
    std::vector<SceneObject*> balls;
    std::vector<ContactCounter*> counters;
    for (int i = 0; i < 60; ++i) {
        SceneObject* o = w.CreateObject(std::to_string(i));
        o->SetPosition({float(i % 10) * 0.3f, float(i / 10) * 0.3f, 0});
        o->AddComponent<Rigidbody2D>();
        o->AddComponent<CircleCollider2D>()->SetRadius(0.2f);
        counters.push_back(o->AddComponent<ContactCounter>());
        balls.push_back(o);
    }
    engine.RunFrames(2);
    std::vector<std::size_t> before;
    for (ContactCounter* c : counters) {
        before.push_back(c->Heard.size());
    }
    std::vector<int> off;
    for (int i = 0; i < 60; i += 1 + i % 4) {
        off.push_back((i * 37) % 60);
    }
    for (int i : off) {
        balls[std::size_t(i)]->SetActive(false);
    }
    engine.RunFrames(2);
    for (auto it = off.rbegin(); it != off.rend(); ++it) {
        balls[std::size_t(*it)]->SetActive(true);
    }
    engine.RunFrames(2);
    auto isOff = [&](int i) { return std::find(off.begin(), off.end(), i) != off.end(); };
    for (int i = 0; i < 60; ++i) {
        // Each partner that was switched off, or each partner at all when this one was, is heard again.
        std::size_t again = 0;
        for (int j = 0; j < 60; ++j) {
            float d = (balls[std::size_t(i)]->Position() - balls[std::size_t(j)]->Position()).Length();
            if (j != i && d < 0.4f && (isOff(i) || isOff(j))) {
                ++again;
            }
        }
        EXPECT_EQ(counters[std::size_t(i)]->Heard.size(), before[std::size_t(i)] + again) << "ball " << i;
    }
    // Balls 0 and 1 overlap at (0.15, 0): the first made answers, though it was re-added last.
    Collider2D* hit = w.Physics()->OverlapPoint({0.15f, 0}, 0xFFFFFFFFu);
    ASSERT_NE(hit, nullptr);
    EXPECT_EQ(hit->Object().Name(), "0");
}

} // namespace
} // namespace fb
