#pragma once
// A headless battle over the test fixture: a fresh data directory, the fixture's stage and balance, and
// the real scene composition.

#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include "engine/runtime/Engine.hpp"
#include "game/battle/GameManager.hpp"
#include "game/battle/StageCatalog.hpp"
#include "game/scenes/GameplayScene.hpp"
#include "support/TempDir.hpp"

namespace fb::test {

inline std::string ReadFixture(const std::string& name) {
    std::ifstream in(std::string(FLAGBALL_TEST_FIXTURES) + "/battle/" + name, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

inline Stage FixtureStage() {
    Stage stage;
    StageCatalog::ParseStage(ReadFixture("stage_small.json"), stage, nullptr);
    return stage;
}

inline BattleData FixtureData() {
    BattleData data;
    data.Levels.Stages.push_back(FixtureStage());
    StageCatalog::ParseBalance(ReadFixture("balance.json"), data.Balance, nullptr);
    return data;
}

// The fixture battle on a level, by a player with no upgrades and the tutorial ahead.
inline BattleRequest FixtureRequest(int level = 0) {
    return FixtureData().RequestFor(level);
}

inline Node* NodeNamed(GameManager& gm, const std::string& name) {
    for (Node* node : gm.Nodes()) {
        if (node->Object().Name() == name) {
            return node;
        }
    }
    return nullptr;
}

} // namespace fb::test
