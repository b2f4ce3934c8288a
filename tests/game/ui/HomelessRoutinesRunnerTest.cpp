/*
 * Runs routines on a runner object that lives in the scene, so that they do not depend on the
 * component that asked for them. A counting routine with a shared counter shows how often it was
 * resumed, and the tests end it by an explicit stop, by quitting and by a scene change.
 */
#include <gtest/gtest.h>

#include "engine/core/World.hpp"
#include "engine/runtime/Engine.hpp"
#include "game/ui/HomelessRoutinesRunner.hpp"

namespace fb::test {
namespace {

// Counts before its first wait, so Run alone already brings the counter to 1. The shared pointer
// is taken by value and keeps the counter alive as long as the routine exists.
Routine Count(std::shared_ptr<int> ticks) {
    while (true) {
        ++*ticks;
        co_await NextFrame();
    }
}

struct Starter : Component {
    std::shared_ptr<int> Ticks = std::make_shared<int>(0);
    RoutineHandle Handle;
    void Start() { Handle = HomelessRoutinesRunner::Run(Count(Ticks)); }
};

class RunnerTest : public ::testing::Test {
protected:
    Engine engine{{.Seed = 1}};
};

TEST_F(RunnerTest, ARoutineOutlivesTheComponentThatStartedIt) {
    SceneObject* panel = engine.GetWorld().CreateObject("Panel");
    auto* starter = panel->AddComponent<Starter>();
    starter->Start();
    ASSERT_TRUE(starter->Handle);
    std::shared_ptr<int> ticks = starter->Ticks;
    panel->SetActive(false);
    engine.RunFrames(3);
    // One tick from Run itself and one for each of the three frames, 1 + 3, although the panel is
    // switched off.
    EXPECT_EQ(*ticks, 4);

    HomelessRoutinesRunner::Stop(starter->Handle);
    engine.RunFrames(2);
    EXPECT_EQ(*ticks, 4);
}

TEST_F(RunnerTest, NothingStartsOrStopsOnceQuitting) {
    auto ticks = std::make_shared<int>(0);
    RoutineHandle running = HomelessRoutinesRunner::Run(Count(ticks));
    HomelessRoutinesRunner::ApplicationQuit();
    EXPECT_TRUE(HomelessRoutinesRunner::ApplicationIsQuitting());
    engine.RunFrames(2);
    EXPECT_EQ(*ticks, 1); // stopped by the quit

    auto late = std::make_shared<int>(0);
    EXPECT_FALSE(HomelessRoutinesRunner::Run(Count(late)));
    // The quit has already ended this routine; stopping its handle again must do no harm.
    HomelessRoutinesRunner::Stop(running);
    EXPECT_EQ(*late, 0);
    EXPECT_EQ(HomelessRoutinesRunner::Instance().RunningRoutineCount(), 0);
}

TEST_F(RunnerTest, AQuitRequestIsSeenAtTheEndOfTheFrame) {
    auto ticks = std::make_shared<int>(0);
    HomelessRoutinesRunner::Run(Count(ticks));
    engine.RequestQuit();
    engine.Frame(Engine::HeadlessDelta);
    EXPECT_TRUE(HomelessRoutinesRunner::ApplicationIsQuitting());
    EXPECT_EQ(HomelessRoutinesRunner::Instance().RunningRoutineCount(), 0);
}

TEST_F(RunnerTest, ASceneChangeGivesAFreshRunner) {
    World& world = engine.GetWorld();
    world.RegisterScene("Next", [](World&) {});
    HomelessRoutinesRunner* first = &HomelessRoutinesRunner::Instance();
    EXPECT_EQ(first->Object().Name(), "HomelessRoutinesRunner");
    auto ticks = std::make_shared<int>(0);
    HomelessRoutinesRunner::Run(Count(ticks));

    world.LoadSceneNow("Next");
    engine.RunFrames(2);
    EXPECT_EQ(*ticks, 1);
    EXPECT_EQ(world.FindObject("HomelessRoutinesRunner"), nullptr);

    HomelessRoutinesRunner::Run(Count(ticks));
    // The first scene's routine left the count at 1, and the new one adds its tick inside Run.
    EXPECT_EQ(*ticks, 2);
    EXPECT_NE(world.FindObject("HomelessRoutinesRunner"), nullptr);
}

} // namespace
} // namespace fb::test
