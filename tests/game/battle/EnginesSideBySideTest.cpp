#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <thread>
#include <vector>

#include "engine/core/Random.hpp"
#include "engine/runtime/EngineScope.hpp"
#include "game/battle/BattleFixture.hpp"
#include "game/battle/BattleRecord.hpp"

namespace fb {
namespace {

// One seeded battle in an engine of its own, as a server holds a match: no data directory, two computer
// fractions against a scripted player that sends every node of 15 units or more to the weakest node it
// does not own, once a second.
class Match {
public:
    explicit Match(std::uint64_t seed) : _engine(std::make_unique<Engine>(EngineOptions{.Seed = seed})) {
        BattleData data = test::FixtureData();
        data.Levels.Stages[0].FractionPosition = {0, 2, 4};
        data.Balance.Levels[0].EnemyAggression = 0.6f;
        data.Balance.Levels[0].EnemyToPlayerAggression = 0.6f;
        BattleRequest request = data.RequestFor(3);
        _engine->GetWorld().RegisterScene("Battle",
                                          [this, request](World& w) { _gm = BuildBattle(w, {}, request); });
        _engine->GetWorld().LoadSceneNow("Battle");
    }

    // One second of the battle, with this match's engine running on the calling thread.
    void Second() {
        EngineScope scope(*_engine);
        if (_gm->IsStageEnd()) {
            return;
        }
        Node* weakest = nullptr;
        for (Node* node : _gm->Nodes()) {
            if (node->Fraction() != 0 && (!weakest || node->UnitCount() < weakest->UnitCount())) {
                weakest = node;
            }
        }
        for (Node* node : _gm->Nodes()) {
            if (weakest && node->Fraction() == 0 && node->UnitCount() >= 15) {
                node->SendUnitsTo(*weakest);
            }
        }
        _engine->RunSeconds(1);
        // Draws made between the seconds, as other code on this thread would.
        Random::Value();
    }

    std::uint64_t Hash() {
        EngineScope scope(*_engine);
        return BattleStateHash(*_gm);
    }

    ~Match() {
        EngineScope scope(*_engine);
        _engine.reset();
    }

private:
    std::unique_ptr<Engine> _engine;
    GameManager* _gm = nullptr;
};

constexpr int Seconds = 120;
const std::vector<std::uint64_t> Seeds = {33, 34, 35};

std::uint64_t Alone(std::uint64_t seed) {
    Match match(seed);
    for (int s = 0; s < Seconds; ++s) {
        match.Second();
    }
    return match.Hash();
}

// The hash of each seed's battle after each second, played alone.
std::vector<std::uint64_t> AloneHashes() {
    std::vector<std::uint64_t> hashes;
    for (std::uint64_t seed : Seeds) {
        hashes.push_back(Alone(seed));
    }
    return hashes;
}

TEST(EnginesSideBySide, InterleavedMatchesEndAsEachAlone) {
    const std::vector<std::uint64_t> alone = AloneHashes();
    // The seeds differ enough that a match reading another's draws would show.
    EXPECT_NE(alone[0], alone[1]);
    // Made in one order, stepped second by second in turns, destroyed in another order.
    std::vector<std::unique_ptr<Match>> matches;
    for (std::uint64_t seed : Seeds) {
        matches.push_back(std::make_unique<Match>(seed));
    }
    for (int s = 0; s < Seconds; ++s) {
        for (auto& match : matches) {
            match->Second();
        }
    }
    for (std::size_t i = 0; i < Seeds.size(); ++i) {
        EXPECT_EQ(matches[i]->Hash(), alone[i]) << "seed " << Seeds[i];
    }
    // Destroyed out of the order they were made in, each inside its own scope: none is left running.
    matches.erase(matches.begin());
    matches.clear();
    EXPECT_FALSE(Engine::Exists());
}

TEST(EnginesSideBySide, MatchesOnThreadsOfTheirOwnEndAsEachAlone) {
    const std::vector<std::uint64_t> alone = AloneHashes();
    std::vector<std::uint64_t> threaded(Seeds.size());
    std::vector<std::thread> threads;
    for (std::size_t i = 0; i < Seeds.size(); ++i) {
        threads.emplace_back([&, i] { threaded[i] = Alone(Seeds[i]); });
    }
    for (auto& thread : threads) {
        thread.join();
    }
    EXPECT_EQ(threaded, alone);
}

// A match made on one thread and stepped on others in turn, as a server's worker pool would.
TEST(EnginesSideBySide, AMatchMovesBetweenThreads) {
    const std::uint64_t alone = Alone(Seeds[0]);
    auto match = std::make_unique<Match>(Seeds[0]);
    Engine own; // this thread goes on with an engine of its own
    for (int s = 0; s < Seconds; s += 10) {
        std::thread([&] {
            for (int i = 0; i < 10; ++i) {
                match->Second();
            }
        }).join();
    }
    EXPECT_EQ(match->Hash(), alone);
    EXPECT_EQ(&Engine::Current(), &own);
}

} // namespace
} // namespace fb
