/*
 * Checks how long services live: objects an engine makes on first request and keeps one of per
 * type. Tests reach them through GetServices() or Services::Current() and then look either at the
 * number held in a Tally or at the names that destructors push into g_gone. The last test covers
 * the opposite state and needs every earlier engine to be gone when it starts.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Log.hpp"
#include "engine/physics/Physics2D.hpp"
#include "engine/render/Sprite.hpp"
#include "engine/runtime/Engine.hpp"

namespace fb {
namespace {

struct Tally {
    int Value = 0;
};

// Records the order services and components go away in.
std::vector<std::string> g_gone;

struct FirstService {
    ~FirstService() { g_gone.push_back("first"); }
};
struct SecondService {
    ~SecondService() { g_gone.push_back("second"); }
};

class UsesServiceWhenDestroyed : public Component {
protected:
    void OnDestroyed() override {
        g_gone.push_back("component");
        // Asks for a service in the middle of the world's teardown, so the services have to
        // outlive the world.
        ++GetWorld().GetServices()->Get<Tally>().Value;
    }
};

TEST(ServicesTest, EnginesMadeInTurnAtOneAddressShareNothing) {
    // An optional keeps its value inside itself, so reset() followed by emplace() builds the
    // second engine in the same storage as the first.
    std::optional<Engine> engine;
    engine.emplace();
    const Engine* firstAddress = &*engine;
    engine->GetServices().Get<Tally>().Value = 7;
    {
        LogCapture log;
        EXPECT_EQ(Sprite::Load("UI/no-such-sprite.png"), nullptr);
        EXPECT_EQ(log.Count("Sprite not loaded: UI/no-such-sprite.png"), 1);
    }
    engine.reset();

    engine.emplace();
    ASSERT_EQ(&*engine, firstAddress) << "the point of the test is the reused address";
    // Find comes before Get because Get makes a missing service; in the other order there would be
    // one to find.
    EXPECT_EQ(engine->GetServices().Find<Tally>(), nullptr);
    EXPECT_EQ(engine->GetServices().Get<Tally>().Value, 0);
    // The failed load of the first engine is not remembered by the second: it tries and warns again.
    LogCapture log;
    EXPECT_EQ(Sprite::Load("UI/no-such-sprite.png"), nullptr);
    EXPECT_EQ(Sprite::Load("UI/no-such-sprite.png"), nullptr);
    // Two failed loads give one warning: within one engine the failure is remembered.
    EXPECT_EQ(log.Count("Sprite not loaded: UI/no-such-sprite.png"), 1);
}

TEST(ServicesTest, DestroyedAfterTheWorldNewestFirst) {
    // The list is global and outlives each engine, so earlier entries have to go first.
    g_gone.clear();
    {
        Engine engine;
        engine.GetServices().Get<FirstService>();
        engine.GetServices().Get<SecondService>();
        engine.GetWorld().CreateObject("user")->AddComponent<UsesServiceWhenDestroyed>();
    }
    EXPECT_EQ(g_gone, (std::vector<std::string>{"component", "second", "first"}));
}

TEST(ServicesTest, InstalledServiceReplacesTheMadeOne) {
    Engine engine;
    engine.GetServices().Get<Tally>().Value = 1;
    auto fake = std::make_shared<Tally>();
    fake->Value = 5;
    engine.GetServices().Install(fake);
    // Compares addresses rather than values, which shows that the very object installed is handed
    // out, not a copy of it.
    EXPECT_EQ(&Services::Current().Get<Tally>(), fake.get());
}

// With no engine there is nothing to fall back on: debug builds stop at once, release builds log the
// error (and Engine::Current() throws, having nothing to return).
TEST(ServicesTest, NoEngineIsAProgrammingError) {
    ASSERT_FALSE(Engine::Exists());
    auto colliderInBareWorld = [] {
        World world;
        world.CreateObject("loose")->AddComponent<CircleCollider2D>();
    };
#ifdef NDEBUG
    {
        LogCapture log;
        colliderInBareWorld();
        EXPECT_TRUE(log.Contains(LogLevel::Error, "A world without an engine has no physics"));
    }
    LogCapture log;
    EXPECT_THROW(Engine::Current(), std::logic_error);
    EXPECT_THROW(World::Current(), std::logic_error);
    EXPECT_THROW(Physics2D::Current(), std::logic_error);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Engine::Current() was called with no engine running"));
#else
    // EXPECT_DEATH runs its statement in a child process and matches the text against its error
    // output, so this process survives to make the next check.
    EXPECT_DEATH(colliderInBareWorld(), "A world without an engine has no physics");
    EXPECT_DEATH(Engine::Current(), "no engine running");
    EXPECT_DEATH(World::Current(), "no engine running");
#endif
}

} // namespace
} // namespace fb
