#pragma once
// One order of a side in a battle: every node of a set sends its units to a target node, given at a
// physics step. Nodes are named by their place in the stage's list of nodes, so a command means the same
// battle move on every machine that plays the stage, whatever its screen. Its text form,
// "send 3 5 to 9 at 1200", is what replays store and what online play sends.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace fb {

struct BattleCommand {
    std::vector<int> From; // the sending nodes, in the order they were gathered
    int Target = 0;
    std::uint64_t Step = 0; // physics steps done when the command was given

    std::string ToText() const;
    // Reads ToText()'s form back; nullopt for anything else (node places from 0 to 9999, one to 256
    // senders, no trailing text).
    static std::optional<BattleCommand> Parse(std::string_view text);
    bool operator==(const BattleCommand&) const = default;
};

} // namespace fb
