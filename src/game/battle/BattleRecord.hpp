#pragma once
// What identifies a battle and its state, for replays: the level, stage and balance a battle plays,
// and a hash of where it stands (every node's owner and count, and whether the stage has ended).

#include <cstdint>
#include <map>
#include <string>

namespace fb {

class GameManager;

// "level", "stage" and "balance" entries of the battle.
std::map<std::string, std::string> BattleIdentity(const GameManager& manager);
std::uint64_t BattleStateHash(const GameManager& manager);

} // namespace fb
