#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

#include "engine/runtime/Engine.hpp"
#include "game/battle/GameManager.hpp"
#include "game/cosmetics/SkinSaver.hpp"
#include "game/progress/Money.hpp"
#include "game/ui/HomelessRoutinesRunner.hpp"
#include "support/RecordingHaptics.hpp"
#include "support/TempDir.hpp"

namespace fb {
namespace {

// The game's shared state belongs to the engine that made it: an engine made where the last one was
// (the same address, as a test fixture's engine usually is) starts with none of it.
TEST(EngineStateTest, EnginesMadeInTurnAtOneAddressStartFresh) {
    test::TempDir firstDir, secondDir;
    std::optional<Engine> engine;
    engine.emplace(EngineOptions{.DataDir = firstDir.Path(), .Seed = 1, .LogToFile = false});
    const Engine* address = &*engine;
    GameManager::FractionCount() = {{-1, 2}, {0, 3}};
    int heard = 0;
    Money::OnMoneyChange().Subscribe([&heard](int) { ++heard; });
    SkinSaver::SavedBodyFlags().push_back(9);
    HomelessRoutinesRunner::Instance();
    HomelessRoutinesRunner::ApplicationQuit();
    auto haptics = test::RecordingHaptics::Install();
    engine.reset();

    engine.emplace(EngineOptions{.DataDir = secondDir.Path(), .Seed = 1, .LogToFile = false});
    ASSERT_EQ(&*engine, address) << "the point of the test is the reused address";
    EXPECT_TRUE(GameManager::FractionCount().empty());
    Money::SetMoneyCount(5);
    EXPECT_EQ(heard, 0) << "a listener of the last engine's wallet";
    const auto& bodies = SkinSaver::SavedBodyFlags();
    EXPECT_EQ(std::count(bodies.begin(), bodies.end(), 9), 0);
    EXPECT_FALSE(HomelessRoutinesRunner::ApplicationIsQuitting());
    EXPECT_TRUE(HomelessRoutinesRunner::Run([]() -> Routine { co_return; }()));
    Haptics::Play(HapticPattern::Success);
    EXPECT_TRUE(haptics->Played.empty()) << "the last engine's haptics device";
}

} // namespace
} // namespace fb
