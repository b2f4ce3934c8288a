#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "engine/core/Routine.hpp"
#include "engine/runtime/Engine.hpp"

namespace fb {
namespace {

std::vector<std::string> g_calls;

class Recorder : public Component {
public:
    explicit Recorder(std::string tag = "c") : _tag(std::move(tag)) {}

protected:
    void OnCreate() override { g_calls.push_back(_tag + ":create"); }
    void OnActivate() override { g_calls.push_back(_tag + ":activate"); }
    void OnFirstFrame() override { g_calls.push_back(_tag + ":first"); }
    void OnFrame() override { g_calls.push_back(_tag + ":frame"); }
    void OnAfterFrame() override { g_calls.push_back(_tag + ":after"); }
    void OnPhysicsStep() override { g_calls.push_back(_tag + ":physics"); }
    void OnDeactivate() override { g_calls.push_back(_tag + ":deactivate"); }
    void OnDestroyed() override { g_calls.push_back(_tag + ":destroyed"); }

private:
    std::string _tag;
};

// An interface that sits after Component in its implementer, so a handle to it must adjust the pointer.
class IProbe {
public:
    virtual ~IProbe() = default;
    virtual int Value() const = 0;
};

class Probe : public Component, public IProbe {
public:
    int Value() const override { return 7; }
};

class LifecycleTest : public ::testing::Test {
protected:
    void SetUp() override { g_calls.clear(); }
    Engine engine{EngineOptions{.Seed = 1}};
    World& world = engine.GetWorld();
};

TEST_F(LifecycleTest, FrameOrderOfHooks) {
    struct Case {
        const char* what;
        std::function<void(Engine&, World&)> act;
        std::vector<std::string> expected;
    };
    // One frame of 1/60 s runs no physics step; 0.02 s runs exactly one.
    std::vector<Case> cases = {
        {"create on an active object",
         []([[maybe_unused]] Engine& e, World& w) { w.CreateObject("a")->AddComponent<Recorder>(); },
         {"c:create", "c:activate"}},
        {"first frame before every-frame, physics first when a step is due",
         []([[maybe_unused]] Engine& e, World& w) {
             w.CreateObject("a")->AddComponent<Recorder>();
             g_calls.clear();
             e.Frame(0.02);
         },
         {"c:first", "c:physics", "c:frame", "c:after"}},
        {"no physics step in a short frame",
         []([[maybe_unused]] Engine& e, World& w) {
             w.CreateObject("a")->AddComponent<Recorder>();
             g_calls.clear();
             e.Frame(0.01);
         },
         {"c:first", "c:frame", "c:after"}},
        {"created on an inactive object: nothing until activation",
         []([[maybe_unused]] Engine& e, World& w) {
             SceneObject* o = w.CreateObject("a");
             o->SetActive(false);
             o->AddComponent<Recorder>();
             e.Frame(0.01);
             g_calls.push_back("--");
             o->SetActive(true);
         },
         {"--", "c:create", "c:activate"}},
        {"deactivate then destroy at the end of the frame",
         []([[maybe_unused]] Engine& e, World& w) {
             SceneObject* o = w.CreateObject("a");
             o->AddComponent<Recorder>();
             e.Frame(0.01);
             g_calls.clear();
             w.Destroy(o);
             g_calls.push_back("asked");
             e.Frame(0.01);
         },
         {"asked", "c:physics", "c:frame", "c:after", "c:deactivate", "c:destroyed"}},
        {"parent deactivation reaches children, in hierarchy order",
         []([[maybe_unused]] Engine& e, World& w) {
             SceneObject* p = w.CreateObject("p");
             p->AddComponent<Recorder>("p");
             SceneObject* c = w.CreateObject("c", p);
             c->AddComponent<Recorder>("k");
             g_calls.clear();
             p->SetActive(false);
             c->SetActive(false); // already inactive in the hierarchy: no second call
             p->SetActive(true);  // c stays off by its own flag
         },
         {"p:deactivate", "k:deactivate", "p:activate"}},
        {"disabling a component",
         []([[maybe_unused]] Engine& e, World& w) {
             auto* r = w.CreateObject("a")->AddComponent<Recorder>();
             e.Frame(0.01);
             g_calls.clear();
             r->SetEnabled(false);
             e.Frame(0.01);
             r->SetEnabled(true);
         },
         {"c:deactivate", "c:activate"}},
    };
    for (auto& c : cases) {
        // Each row runs against its own engine so no state leaks between rows.
        Engine fresh{EngineOptions{.Seed = 1}};
        g_calls.clear();
        c.act(fresh, fresh.GetWorld());
        EXPECT_EQ(g_calls, c.expected) << c.what;
    }
}

// Switches another component off (or on) from its own every-frame hook, and makes a new one.
class Switcher : public Component {
public:
    Component* Target = nullptr;
    bool Armed = false, TurnOn = false;

protected:
    void OnFrame() override {
        if (!Armed) {
            return;
        }
        Armed = false;
        g_calls.push_back("switch");
        Target->SetEnabled(TurnOn);
        GetWorld().CreateObject("late")->AddComponent<Recorder>("late");
    }
};

// The frame loops visit, in creation order, the components that are active at the moment their turn
// comes: one switched off earlier in the same pass is skipped, one switched on earlier in it is visited
// if it had its first frame, one made during the pass waits for the next; many idle components between
// them change nothing.
TEST_F(LifecycleTest, FrameLoopsVisitWhatIsActiveWhenItsTurnComes) {
    auto* switcher = world.CreateObject("s")->AddComponent<Switcher>();
    for (int i = 0; i < 300; ++i) {
        world.CreateObject("idle")->AddComponent<Probe>(); // no every-frame hooks of its own
        SceneObject* off = world.CreateObject("off");
        off->AddComponent<Recorder>("off");
        off->SetActive(false);
    }
    auto* a = world.CreateObject("a")->AddComponent<Recorder>("a");
    switcher->Target = a;
    engine.Frame(0.001); // first frames
    g_calls.clear();
    switcher->Armed = true;
    engine.Frame(0.001);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"switch", "a:deactivate", "late:create", "late:activate"}));
    g_calls.clear();
    switcher->Armed = switcher->TurnOn = true;
    engine.Frame(0.001);
    EXPECT_EQ(g_calls,
              (std::vector<std::string>{"late:first", "switch", "a:activate", "late:create", "late:activate",
                                        "a:frame", "late:frame", "a:after", "late:after"}));
}

TEST_F(LifecycleTest, HandlesReadEmptyAfterDestructionAtFrameEnd) {
    SceneObject* o = world.CreateObject("a");
    auto* r = o->AddComponent<Recorder>();
    Handle<SceneObject> ho = o->GetHandle();
    Handle<Recorder> hr = r->GetHandle<Recorder>();
    auto* probe = o->AddComponent<Probe>();
    Handle<IProbe> hi = HandleTo<IProbe>(*probe);
    EXPECT_FALSE(r->GetHandle<IProbe>()) << "a component without the interface gives an empty handle";
    ASSERT_EQ(hi.Get(), static_cast<IProbe*>(probe));
    EXPECT_EQ(hi->Value(), 7);
    world.Destroy(o);
    EXPECT_TRUE(ho) << "destruction waits for the end of the frame";
    EXPECT_TRUE(hr);
    EXPECT_TRUE(hi);
    engine.Frame(0.01);
    EXPECT_FALSE(ho);
    EXPECT_FALSE(hr);
    EXPECT_FALSE(hi);
    EXPECT_EQ(world.FindObject("a"), nullptr);
}

// An object remembers what it was asked for, so the answers must follow the components as they come
// and go: a miss becomes a hit once one is added, a destroyed one stops answering at the frame's end and
// the next in line answers instead, and an interface finds its implementer.
TEST_F(LifecycleTest, ComponentLookupsFollowComponentsAddedAndDestroyed) {
    SceneObject* o = world.CreateObject("a");
    EXPECT_EQ(o->GetComponent<Probe>(), nullptr);
    EXPECT_EQ(o->GetComponent<IProbe>(), nullptr);
    auto* first = o->AddComponent<Probe>();
    EXPECT_EQ(o->GetComponent<Probe>(), first);
    EXPECT_EQ(o->GetComponent<IProbe>(), static_cast<IProbe*>(first));
    auto* second = o->AddComponent<Probe>();
    EXPECT_EQ(o->GetComponent<Probe>(), first);
    world.Destroy(first);
    engine.Frame(0.01);
    EXPECT_EQ(o->GetComponent<Probe>(), second);
    EXPECT_EQ(o->GetComponents<Probe>().size(), 1u);
    world.Destroy(second);
    engine.Frame(0.01);
    EXPECT_EQ(o->GetComponent<Probe>(), nullptr);
    EXPECT_EQ(o->GetComponent<IProbe>(), nullptr);
}

// Searches of the world by type answer what a look at every component would, in creation order, as
// components come and go: one searched for before any exists, others first searched for later, an
// interface, inactive objects left out unless asked for, and enough destroyed for the world's list of
// components to be compacted (which renumbers what the searches keep).
TEST_F(LifecycleTest, SearchesByTypeFollowComponentsMadeAndDestroyed) {
    EXPECT_TRUE(world.FindObjectsOfType<Probe>().empty());
    std::vector<Probe*> probes;
    std::vector<SceneObject*> objects;
    for (int i = 0; i < 900; ++i) {
        SceneObject* o = world.CreateObject("o" + std::to_string(i));
        if (i % 2 == 0) {
            probes.push_back(o->AddComponent<Probe>());
        } else {
            o->AddComponent<Switcher>();
        }
        if (i == 450) {
            EXPECT_EQ(world.FindObjectsOfType<Switcher>().size(), 225u);
        }
        objects.push_back(o);
    }
    auto expect = [&](const char* when) {
        std::vector<Probe*> active, all;
        for (Probe* p : probes) {
            all.push_back(p);
            if (p->Object().ActiveInHierarchy()) {
                active.push_back(p);
            }
        }
        EXPECT_EQ(world.FindObjectsOfType<Probe>(), active) << when;
        EXPECT_EQ(world.FindObjectsOfType<Probe>(true), all) << when;
        std::vector<IProbe*> parts(active.begin(), active.end());
        EXPECT_EQ(world.FindObjectsOfType<IProbe>(), parts) << when;
        EXPECT_EQ(world.FindObjectOfType<Probe>(), active.empty() ? nullptr : active.front()) << when;
    };
    objects[0]->SetActive(false);
    objects[4]->SetActive(false);
    expect("made");
    // Two of every three objects go, the first probe's among them: the list of components is compacted.
    for (std::size_t i = 0; i < objects.size(); ++i) {
        if (i % 3 != 1) {
            world.Destroy(objects[i]);
        }
    }
    std::erase_if(probes, [](Probe* p) { return p->Object().IsDestroyPending(); });
    engine.Frame(0.01);
    expect("destroyed");
    EXPECT_EQ(world.FindObjectsOfType<Switcher>().size(), 150u);
    SceneObject* late = world.CreateObject("late");
    probes.push_back(late->AddComponent<Probe>());
    expect("made after");
}

TEST_F(LifecycleTest, ObjectsKeptAcrossLoadsSurviveAndOthersGo) {
    std::vector<std::string> unloaded;
    world.RegisterScene("One", [](World& w) { w.CreateObject("one-object")->AddComponent<Recorder>("one"); });
    world.RegisterScene("Two", [](World& w) { w.CreateObject("two-object"); });
    world.SceneUnloaded.Subscribe([&](const std::string& s) { unloaded.push_back(s); });
    world.LoadSceneNow("One");
    SceneObject* kept = world.CreateObject("kept");
    SceneObject* child = world.CreateObject("kept-child", kept);
    world.KeepAcrossLoads(child); // keeping a child keeps its root
    g_calls.clear();
    world.LoadScene("Two");
    EXPECT_EQ(world.ActiveScene(), "One") << "a direct load waits for the end of the frame";
    engine.Frame(0.01);
    EXPECT_EQ(world.ActiveScene(), "Two");
    EXPECT_EQ(world.FindObject("one-object"), nullptr);
    EXPECT_NE(world.FindObject("kept"), nullptr);
    EXPECT_NE(world.FindObject("kept-child"), nullptr);
    EXPECT_NE(world.FindObject("two-object"), nullptr);
    EXPECT_EQ(unloaded, std::vector<std::string>{"One"});
    EXPECT_EQ(g_calls, (std::vector<std::string>{"one:first", "one:frame", "one:after", "one:deactivate",
                                                 "one:destroyed"}));
}

// A scene loaded at the end of a frame has not had its first frame yet, so that frame is not drawn: the
// screen keeps the last one instead of flashing the undressed scene.
TEST_F(LifecycleTest, TheFrameThatLoadsASceneIsNotDrawn) {
    world.RegisterScene("One", [](World& w) { w.CreateObject("one-object")->AddComponent<Recorder>("one"); });
    std::vector<std::string> drawn;
    engine.RenderHook = [&] {
        bool started = std::find(g_calls.begin(), g_calls.end(), "one:first") != g_calls.end();
        drawn.push_back(world.ActiveScene() + (started ? ":started" : ":undressed"));
    };
    world.LoadScene("One");
    engine.Frame(0.01);
    EXPECT_TRUE(drawn.empty());
    engine.Frame(0.01);
    EXPECT_EQ(drawn, std::vector<std::string>{"One:started"});
    engine.RenderHook = nullptr;
}

// Closes by adding one more child to its own object, as a list that builds its last cell would.
class BuildsOnTheWayOut : public Component {
protected:
    void OnDeactivate() override {
        SceneObject* late = GetWorld().CreateObject("late-child", &Object());
        Late = late->GetHandle();
    }

public:
    static inline Handle<SceneObject> Late;
};

TEST_F(LifecycleTest, ChildrenMadeWhileTheirParentIsDestroyedGoWithIt) {
    world.RegisterScene("One", [](World& w) { w.CreateObject("list")->AddComponent<BuildsOnTheWayOut>(); });
    world.RegisterScene("Two", [](World& w) { w.CreateObject("two-object"); });
    world.LoadSceneNow("One");
    engine.Frame(0.01);
    world.LoadScene("Two");
    engine.Frame(0.01);
    EXPECT_EQ(world.FindObject("list"), nullptr);
    EXPECT_EQ(world.FindObject("late-child", true), nullptr);
    EXPECT_FALSE(BuildsOnTheWayOut::Late.Get()) << "no object may outlive the parent it was made under";

    // Made under an object whose destruction is already pending: it goes at the end of the same frame.
    SceneObject* doomed = world.CreateObject("doomed");
    world.Destroy(doomed);
    Handle<SceneObject> child = world.CreateObject("child", doomed)->GetHandle();
    engine.Frame(0.01);
    EXPECT_FALSE(child.Get());
    BuildsOnTheWayOut::Late = {};
}

TEST_F(LifecycleTest, AsyncLoadReportsProgressThenActivates) {
    world.RegisterScene("Menu", [](World& w) { w.CreateObject("menu"); });
    auto load = world.LoadSceneAsync("Menu");
    std::vector<float> seen;
    for (int i = 0; i < 10 && !load->IsDone(); ++i) {
        seen.push_back(load->Progress());
        // A window does not wait out the frame rate before the frame that builds the scene.
        EXPECT_EQ(world.BuildsSceneNextFrame(), load->Progress() >= 0.9f) << "frame " << i;
        engine.Frame(0.01);
    }
    ASSERT_TRUE(load->IsDone());
    EXPECT_FALSE(world.BuildsSceneNextFrame());
    world.LoadScene("Menu");
    EXPECT_TRUE(world.BuildsSceneNextFrame());
    engine.Frame(0.01);
    EXPECT_FALSE(world.BuildsSceneNextFrame());
    EXPECT_FLOAT_EQ(load->Progress(), 1.0f);
    EXPECT_EQ(world.ActiveScene(), "Menu");
    EXPECT_FLOAT_EQ(seen.front(), 0.0f);
    for (std::size_t i = 1; i < seen.size(); ++i) {
        EXPECT_GE(seen[i], seen[i - 1]);
        EXPECT_LE(seen[i], 0.9f);
    }
    EXPECT_FLOAT_EQ(seen.back(), 0.9f);
}

TEST_F(LifecycleTest, TransformHierarchyComposesAndReparentKeepsWorldPose) {
    SceneObject* root = world.CreateObject("root");
    root->SetLocalPosition({1, 2, 0});
    root->SetLocalScale({3, 3, 3});
    root->SetLocalEulerAngles({0, 0, 90});
    SceneObject* child = world.CreateObject("child", root);
    child->SetLocalPosition({1, 0, 0});
    Vec3 p = child->Position();
    EXPECT_NEAR(p.x, 1, 1e-5);
    EXPECT_NEAR(p.y, 5, 1e-5);
    child->SetParent(nullptr, true);
    Vec3 q = child->Position();
    EXPECT_NEAR(q.x, 1, 1e-5);
    EXPECT_NEAR(q.y, 5, 1e-5);
    EXPECT_NEAR(child->LocalScale().x, 3, 1e-5);
    // Mirrored scale stays mirrored through the chain.
    SceneObject* mirrored = world.CreateObject("m", root);
    mirrored->SetLocalScale({-0.5f, 0.5f, 0.5f});
    EXPECT_NEAR(mirrored->LossyScale().x, -1.5f, 1e-5);
}

// The world position, rotation and scale an object keeps once asked follow every change up its chain,
// exactly: each answer is what the chain gives worked out afresh.
TEST_F(LifecycleTest, KeptWorldTransformFollowsEveryChangeUpTheChain) {
    SceneObject* root = world.CreateObject("root");
    SceneObject* other = world.CreateObject("other");
    other->SetLocalPosition({-4, 1, 0});
    other->SetLocalEulerAngles({0, 0, 30});
    SceneObject* middle = world.CreateObject("middle", root);
    SceneObject* leaf = world.CreateObject("leaf", middle);
    leaf->SetLocalPosition({0.5f, -0.25f, 0});
    leaf->SetLocalEulerAngles({0, 0, 10});
    std::function<Quat(const SceneObject*)> rotationOf = [&](const SceneObject* o) {
        return o->Parent() ? rotationOf(o->Parent()) * o->LocalRotation() : o->LocalRotation();
    };
    std::function<Vec3(const SceneObject*)> scaleOf = [&](const SceneObject* o) {
        return o->Parent() ? Vec3::Scale(scaleOf(o->Parent()), o->LocalScale()) : o->LocalScale();
    };
    auto fresh = [&](const SceneObject* o) {
        Vec3 position = o->Parent() ? o->Parent()->TransformPoint(o->LocalPosition()) : o->LocalPosition();
        return std::tuple{position, rotationOf(o), scaleOf(o)};
    };
    const std::vector<std::pair<const char*, std::function<void()>>> changes = {
        {"root moved",
         [&] {
             root->SetLocalPosition({1, 2, 0});
         }},
        {"root turned",
         [&] {
             root->SetLocalEulerAngles({0, 0, 90});
         }},
        {"root scaled",
         [&] {
             root->SetLocalScale({3, -2, 1});
         }},
        {"middle placed in the world",
         [&] {
             middle->SetPosition({7, 7, 0});
         }},
        {"middle turned in the world",
         [&] {
             middle->SetRotation(Quat::Euler({0, 0, -45}));
         }},
        {"middle moved to another parent", [&] { middle->SetParent(other, false); }},
        {"the new parent moved",
         [&] {
             other->SetLocalPosition({2, -3, 0});
         }},
        {"middle moved back, keeping its pose", [&] { middle->SetParent(root, true); }},
        {"leaf moved",
         [&] {
             leaf->SetLocalPosition({-1, 0.75f, 0});
         }},
        {"leaf scaled",
         [&] {
             leaf->SetLocalScale({0.5f, 0.5f, 0.5f});
         }},
    };
    for (const auto& [what, change] : changes) {
        (void)leaf->Position(), (void)leaf->Rotation(), (void)leaf->LossyScale(); // kept from here
        change();
        auto [position, rotation, scale] = fresh(leaf);
        Quat r = leaf->Rotation();
        EXPECT_TRUE(leaf->Position() == position) << what;
        EXPECT_TRUE(r.x == rotation.x && r.y == rotation.y && r.z == rotation.z && r.w == rotation.w) << what;
        EXPECT_TRUE(leaf->LossyScale() == scale) << what;
    }
}

} // namespace
} // namespace fb
