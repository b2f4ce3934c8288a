/*
 * Describes a battle as text and reduces its standing to one number, so that two runs can be
 * compared. BattleIdentity starts from the current balance record's basic values and appends
 * further parts where the record departs from the plain case; BattleStateHash folds in the
 * manager's nodes in list order. A change to the wording, the order of the parts or the mixing
 * gives other results for the same battle.
 */
#include "game/battle/BattleRecord.hpp"

#include <cstdio>

#include "game/battle/GameManager.hpp"
#include "game/battle/Node.hpp"
#include "game/progress/Level.hpp"

namespace fb {

std::map<std::string, std::string> BattleIdentity(const GameManager& manager) {
    const LevelBalanceSave& b = GameManager::CurrentBalance();
    char balance[200];
    // Nine significant digits tell any two float values apart, so records that differ slightly
    // still get different texts.
    std::snprintf(balance, sizeof balance,
                  "aggression %.9g to-player %.9g reaction %.9g start %d grow %d count %d kill %d",
                  double(b.EnemyAggression), double(b.EnemyToPlayerAggression), double(b.EnemyReaction),
                  b.EnemyStartUnits, b.EnemyGrowLevel, b.EnemyCount, b.CanKillPlayer ? 1 : 0);
    std::string identity = balance;
    // Only a record whose computers grow faster says so: the others keep the identity they always had.
    if (b.EnemyProduction != 1) {
        char production[40];
        std::snprintf(production, sizeof production, " production %.9g", double(b.EnemyProduction));
        identity += production;
    }
    // Only a record with a plan says so: the battles of the others keep the identity they always had.
    if (b.HasStrategy()) {
        // The name of None is empty, so a dash holds its place; in the list below a position would
        // otherwise be lost.
        identity +=
            std::string(" strategy ") + (b.Strategy == AiStrategy::None ? "-" : AiStrategyName(b.Strategy));
        if (!b.Strategies.empty()) {
            identity += " each";
            for (AiStrategy s : b.Strategies) {
                identity += std::string(" ") + (s == AiStrategy::None ? "-" : AiStrategyName(s));
            }
        }
        // Likewise only knobs moved from the defaults say so.
        const StrategyKnobs& k = b.Knobs;
        // Compares all the knobs at once, so a single moved knob writes the whole group. Records
        // without a plan do not get here, whatever their knobs.
        if (k != StrategyKnobs{}) {
            char knobs[200];
            std::snprintf(knobs, sizeof knobs,
                          " knobs senders %d/%d pressure %.9g+%.9g emptied %d/%d helper %d grace %.9g",
                          k.MostSenders, k.PressureSenders, k.PressureStartSeconds, k.PressureRampSeconds,
                          k.EmptiedCount, k.EmptiedDrop, k.HelperCount, k.OpeningGraceSeconds);
            identity += knobs;
        }
    }
    return {
        {"level", std::to_string(manager.Level())},
        {"stage", std::to_string(manager.SelectedStage()) + " " + GameManager::CurrentStage().Name},
        {"balance", identity},
    };
}

std::uint64_t BattleStateHash(const GameManager& manager) {
    std::uint64_t hash = 1469598103934665603ull;
    // XOR then multiply makes the order count: 2 then 5 gives another hash than 5 then 2. Going
    // through int64 extends a negative owner to the full 64 bits, and the unsigned product wraps
    // by definition.
    auto mix = [&](std::int64_t v) { hash = (hash ^ std::uint64_t(v)) * 1099511628211ull; };
    for (const Node* node : manager.Nodes()) {
        mix(node->Fraction());
        mix(node->UnitCount());
    }
    mix(manager.IsStageEnd() ? 1 : 0);
    return hash;
}

} // namespace fb
