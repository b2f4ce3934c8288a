#pragma once
// What one battle plays, handed to the stage controller as a value: the level, the stage and balance
// records it picks from, and what the player brings (the upgrades, the tutorial mark). The game's battle
// scene reads it from the stores; tests, bots and tools fill one in and play any level without a store.

#include <cstdint>
#include <optional>

#include "game/battle/BalanceSave.hpp"
#include "game/battle/LevelController.hpp"

namespace fb {

struct BattleRequest {
    // The 0-based level; the stage and balance are picked for it (a negative level plays as 0).
    int Level = 0;
    LevelController Levels;
    BalanceSave Balance;
    // The player's start count before the floor of 10 (the start-units upgrade's value).
    float StartUnits = 10;
    // Units per second the player's nodes grow (the production upgrade's value).
    float Production = 1;
    // The first-level tutorial was done in an earlier battle: level 0's computers need not wait for it.
    bool TutorialFinished = false;
    // When set, the engine's generator restarts from this seed as the battle starts, so the battle plays
    // the same whatever ran before it; unset, the draws go on from where they are.
    std::optional<std::uint64_t> Seed;
    // Fractions 0 to Humans - 1 are played by people, each the player of their own fraction; the stage's
    // other start regions by computers. One in a battle on one machine, two to MostHumans online.
    int Humans = 1;
    // A match between people: nobody brings upgrades (every human starts and grows as an unupgraded
    // player), the battle moves no level counter and reports no level events.
    bool Online = false;
    static constexpr int MostHumans = 4;
    // The fraction this machine's player controls and whose end of the match is theirs to see; -1 where
    // nobody plays (a server judging the match).
    int LocalFraction = 0;

    // The fastest the player's nodes grow: one unit a millisecond, far more than a frame can show.
    static constexpr float MostProduction = 1000;
    // Brings the values into what a battle can play: a level from 0 on, a start count no node would
    // refuse (Node::UnitLimit), and a growth rate from the unupgraded 1 to MostProduction (so a damaged
    // or edited save never makes a node grow backwards or overflow its count), from 1 to MostHumans
    // humans, and no upgrades online.
    void Bound();
};

} // namespace fb
