/*
 * Checks that World::Instantiate copies an object with its children and components. Handles that
 * point inside the copied subtree must lead to the matching copies, while those that point outside
 * it keep their target. The test components supply the evidence: Recorder logs its hooks to a
 * shared list, Wiring holds handles of several kinds, and NotCopyable makes a copy impossible.
 * Because hooks run both inside calls and during frames, the tests clear the list right before the
 * part they compare.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Log.hpp"
#include "engine/runtime/Engine.hpp"
#include "engine/ui/Button.hpp"

namespace fb {
namespace {

// Shared by all Recorders, originals and copies alike, so a test that compares it whole must first
// clear what earlier steps logged.
std::vector<std::string> g_calls;

// Records its hooks, and on creation whether the child it watches is one of its own object's.
class Recorder : public Component {
public:
    explicit Recorder(std::string tag, Handle<SceneObject> watched = {})
        : Tag(std::move(tag)), Watched(std::move(watched)) {}
    std::string Tag;
    Handle<SceneObject> Watched;
    // Counted instead of logged, so the number of frames run does not change the list of hooks. As
    // a plain field it is copied along with the component.
    int Frames = 0;

protected:
    // A copy whose handle still led to the original's child would log "a:create+foreign" instead
    // of "a:create+mine". A Recorder that watches nothing logs no suffix.
    void OnCreate() override {
        const SceneObject* watched = Watched.Get();
        const char* whose = !watched ? "" : watched->IsChildOf(&Object()) ? "+mine" : "+foreign";
        g_calls.push_back(Tag + ":create" + whose);
    }
    void OnActivate() override { g_calls.push_back(Tag + ":activate"); }
    void OnFirstFrame() override { g_calls.push_back(Tag + ":first"); }
    void OnFrame() override { ++Frames; }
    void OnDeactivate() override { g_calls.push_back(Tag + ":deactivate"); }
    void OnDestroyed() override { g_calls.push_back(Tag + ":destroyed"); }
};

// An interface that sits after Component in its implementer, so a handle to it carries an offset.
class IProbe {
public:
    virtual ~IProbe() = default;
    virtual int Value() const = 0;
};

// With two bases, the IProbe part lies at a different address from the Component part, so a handle
// to the interface cannot be redirected by storing the component's address unchanged.
class Probe : public Component, public IProbe {
public:
    int Number = 0;
    int Value() const override { return Number; }
};

// Points at things in and out of its subtree, several ways.
class Wiring : public Component {
public:
    Handle<SceneObject> Child;
    Handle<Probe> DeepProbe;
    Handle<IProbe> DeepInterface;
    Handle<SceneObject> Outside;
    Handle<Wiring> Self;
    std::vector<Handle<SceneObject>> Many;
    std::string Label;
};

class NotCopyable : public Component {
public:
    // Declaring the copy constructor, even as deleted, suppresses the implicit default one, which
    // AddComponent needs here.
    NotCopyable() = default;
    NotCopyable(const NotCopyable&) = delete;
};

class InstantiateTest : public ::testing::Test {
protected:
    void SetUp() override { g_calls.clear(); }
    Engine engine{EngineOptions{.Seed = 1}};
    // Must stay below the engine: members are initialised in declaration order, and this reference
    // is taken from it.
    World& world = engine.GetWorld();
};

TEST_F(InstantiateTest, CopiesTheSubtreeWithItsComponentsAndPointsItsHandlesAtTheCopies) {
    SceneObject* outside = world.CreateObject("outside");
    SceneObject* root = world.CreateObject("cell");
    root->SetLayer(5);
    SceneObject* icon = world.CreateObject("icon", root);
    icon->SetLocalPosition({3, 4, 0});
    icon->SetLocalScale({2, 2, 1});
    SceneObject* badge = world.CreateObject("badge", icon);
    badge->SetActive(false);
    world.CreateObject("caption", root);
    auto* probe = badge->AddComponent<Probe>();
    probe->Number = 7;
    auto* wiring = root->AddComponent<Wiring>();
    wiring->Child = icon->GetHandle();
    wiring->DeepProbe = probe->GetHandle<Probe>();
    wiring->DeepInterface = probe->GetHandle<IProbe>();
    wiring->Outside = outside->GetHandle();
    wiring->Self = wiring->GetHandle<Wiring>();
    // Mixes a target deep inside the subtree, one outside it and the root itself, so each element
    // has to be decided separately.
    wiring->Many = {badge->GetHandle(), outside->GetHandle(), root->GetHandle()};
    wiring->Label = "hats";
    // Listeners are connections of the original: a copy's button starts without them.
    int clicks = 0;
    root->AddComponent<Button>()->AddSceneListener([&clicks] { ++clicks; });

    SceneObject* parent = world.CreateObject("list");
    // Given a component, Instantiate copies the whole object it sits on and returns the matching
    // component of the copy.
    Wiring* copy = world.Instantiate(*wiring, parent);
    ASSERT_NE(copy, nullptr);
    ASSERT_NE(copy, wiring);
    SceneObject& copyRoot = copy->Object();
    EXPECT_EQ(copyRoot.Parent(), parent);
    EXPECT_EQ(copyRoot.Name(), "cell");
    EXPECT_EQ(copyRoot.Layer(), 5);
    ASSERT_EQ(copyRoot.ChildCount(), 2);
    SceneObject* copyIcon = copyRoot.Child(0);
    EXPECT_EQ(copyIcon->Name(), "icon");
    EXPECT_EQ(copyRoot.Child(1)->Name(), "caption");
    EXPECT_EQ(copyIcon->LocalPosition().x, 3);
    EXPECT_EQ(copyIcon->LocalScale().x, 2);
    ASSERT_EQ(copyIcon->ChildCount(), 1);
    SceneObject* copyBadge = copyIcon->Child(0);
    EXPECT_FALSE(copyBadge->ActiveSelf());
    Probe* copyProbe = copyBadge->GetComponent<Probe>();
    ASSERT_NE(copyProbe, nullptr);
    ASSERT_NE(copyProbe, probe);
    EXPECT_EQ(copyProbe->Number, 7);
    EXPECT_EQ(copy->Label, "hats");

    EXPECT_EQ(copy->Child.Get(), copyIcon);
    EXPECT_EQ(copy->DeepProbe.Get(), copyProbe);
    ASSERT_EQ(copy->DeepInterface.Get(), static_cast<IProbe*>(copyProbe));
    // Calling through the interface shows that the handle carries the adjusted address, not just
    // one that compares equal.
    EXPECT_EQ(copy->DeepInterface->Value(), 7);
    EXPECT_EQ(copy->Outside.Get(), outside);
    EXPECT_EQ(copy->Self.Get(), copy);
    EXPECT_EQ(copy->Many, (std::vector<Handle<SceneObject>>{copyBadge->GetHandle(), outside->GetHandle(),
                                                            copyRoot.GetHandle()}));
    // The original is untouched and the two live apart.
    EXPECT_EQ(wiring->Child.Get(), icon);
    EXPECT_EQ(wiring->DeepInterface.Get(), static_cast<IProbe*>(probe));
    copyProbe->Number = 9;
    EXPECT_EQ(probe->Number, 7);
    // The copy has a Button of its own, but clicking it must not reach the listener added to the
    // original.
    copyRoot.GetComponent<Button>()->Click();
    EXPECT_EQ(clicks, 0);
    // Handles copied later, outside the copying, are plain copies again.
    Handle<Probe> later = wiring->DeepProbe;
    EXPECT_EQ(later.Get(), probe);
}

// A copy comes to life exactly as the same subtree made by hand would, with its handles already
// pointing at the copies when its first hook runs.
TEST_F(InstantiateTest, CopyRunsTheHooksOfAFreshSubtree) {
    // The order matters: the root is switched off before it gets components, so a hidden template
    // runs no hooks, and the child exists before the Recorder that watches it, whose create hook
    // runs as soon as it is added to an active object.
    auto build = [this](SceneObject* parent, bool active) {
        SceneObject* root = world.CreateObject("root", parent);
        root->SetActive(active);
        SceneObject* child = world.CreateObject("child", root);
        root->AddComponent<Recorder>("a", child->GetHandle());
        child->AddComponent<Recorder>("b");
        return root;
    };
    SceneObject* byHand = build(nullptr, true);
    engine.Frame(1.0 / 60);
    const std::vector<std::string> expected = g_calls;
    // Pins the list down by itself first, as otherwise a hand-made subtree and a copy that were
    // wrong in the same way would still match.
    ASSERT_EQ(expected, (std::vector<std::string>{"a:create+mine", "a:activate", "b:create", "b:activate",
                                                  "a:first", "b:first"}));

    struct Case {
        const char* What;
        bool TemplateActive;
    };
    for (const Case c : {Case{"from a live original", true}, Case{"from a hidden template", false}}) {
        SCOPED_TRACE(c.What);
        SceneObject* original = c.TemplateActive ? byHand : build(nullptr, false);
        // Lets the original finish its own first frame, so that none of its hooks land in the list
        // compared below.
        engine.Frame(1.0 / 60);
        g_calls.clear();
        SceneObject* copy = world.Instantiate(*original);
        ASSERT_NE(copy, nullptr);
        if (!c.TemplateActive) {
            EXPECT_TRUE(g_calls.empty()) << "a hidden copy runs no hook";
            // The create and activate hooks held back by the hidden state run here, and the
            // first-frame ones in the frame below, which adds up to the same list as for a live
            // copy.
            copy->SetActive(true);
        }
        // Its fields are copied, the frame count among them; from now on it counts its own frames.
        const int framesBefore = copy->GetComponent<Recorder>()->Frames;
        engine.Frame(1.0 / 60);
        EXPECT_EQ(g_calls, expected);
        // The live original has run two frames when it is copied, so its copy goes from 2 to 3;
        // the hidden template has run none, so its copy goes from 0 to 1.
        EXPECT_EQ(copy->GetComponent<Recorder>()->Frames, framesBefore + 1);
    }
}

TEST_F(InstantiateTest, DestroyingTheOriginalLeavesTheCopy) {
    SceneObject* original = world.CreateObject("root");
    SceneObject* child = world.CreateObject("child", original);
    auto* wiring = original->AddComponent<Wiring>();
    wiring->Child = child->GetHandle();
    child->AddComponent<Recorder>("b");
    Wiring* copy = world.Instantiate(*wiring);
    ASSERT_NE(copy, nullptr);
    engine.Frame(1.0 / 60);

    Handle<SceneObject> originalChild = child->GetHandle();
    world.Destroy(original);
    // The original goes at the end of the first of these frames; the other two show that the copy
    // keeps running without it.
    engine.RunFrames(3);
    EXPECT_FALSE(originalChild);
    ASSERT_TRUE(copy->Child);
    auto* copyRecorder = copy->Child->GetComponent<Recorder>();
    ASSERT_NE(copyRecorder, nullptr);
    EXPECT_FALSE(copyRecorder->IsDestroyed());
    EXPECT_TRUE(copyRecorder->IsActive());
    // One frame before the original was destroyed and three after.
    EXPECT_EQ(copyRecorder->Frames, 4);
    // Original and copy share the tag "b", so a count of one means that only the original's
    // Recorder was destroyed.
    EXPECT_EQ(std::count(g_calls.begin(), g_calls.end(), "b:destroyed"), 1);
}

// Half a copy would be worse than none: nothing is made.
TEST_F(InstantiateTest, SubtreeWithAComponentThatCannotBeCopiedIsNotCopied) {
    SceneObject* original = world.CreateObject("root");
    original->AddComponent<Probe>();
    // The component that cannot be copied sits on the child, beneath a root that could be copied,
    // so a copy made piece by piece would leave a root behind and raise the object count.
    world.CreateObject("child", original)->AddComponent<NotCopyable>();
    const std::size_t objects = world.ObjectCount();
#ifdef NDEBUG
    // With NDEBUG defined the failure is logged and null is returned; otherwise the call ends the
    // process, which is why the other branch needs a death test.
    LogCapture log;
    EXPECT_EQ(world.Instantiate(*original), nullptr);
    EXPECT_EQ(world.ObjectCount(), objects);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "cannot be copied")) << "names what could not be copied";
    EXPECT_TRUE(log.Contains(LogLevel::Error, "NotCopyable"));
#else
    // The statement runs in a child process, whose error output has to match the pattern.
    EXPECT_DEATH(world.Instantiate(*original), "NotCopyable.*cannot be copied");
    EXPECT_EQ(world.ObjectCount(), objects);
#endif
}

} // namespace
} // namespace fb
