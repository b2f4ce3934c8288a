#pragma once
// The player's battle commands in the running engine. The input components turn each send into a
// command and give it here; it is carried out at once and its listener hears of it (replays record and
// check the commands). A replay from commands alone queues them instead: the input component carries
// each one out at its own turn in the frame it was first given in, so the battle plays as it did.

#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "game/battle/BattleCommand.hpp"

namespace fb {

class GameManager;
class Node;
class World;

class PlayerCommands {
public:
    // The running engine's (made on first use).
    static PlayerCommands& Current();

    // The command for a send of these nodes to the target in the manager's battle, at the current step;
    // nullopt when a node is not one of the battle's.
    static std::optional<BattleCommand> For(const GameManager& manager, const std::vector<Node*>& from,
                                            const Node& target);
    // For the input components, where their frame sends: gives the commands queued for this frame
    // for the fraction.
    static void AtSendPoint(const World& world, int fraction);
    // Sends the gesture's nodes to the target as a command of the world's battle (nodes outside a battle,
    // as in small test scenes, send directly).
    static void Send(const World& world, int fraction, const std::vector<Node*>& from, Node& target);

    // Carries a command out: each source that belongs to the fraction and is not the target sends its
    // units there, in the command's order. Places that name no node are skipped.
    void Give(const GameManager& manager, int fraction, const BattleCommand& command);
    // Gives the queued commands of this frame, each with the step it is given at; the input components
    // call it where they would send.
    void GiveDue(const GameManager& manager, int fraction, std::uint64_t frame);
    void Queue(std::uint64_t frame, BattleCommand command) {
        _queued.emplace_back(frame, std::move(command));
    }
    bool HasQueued() const { return !_queued.empty(); }

    // Told of every command given, after it was carried out; empty: nobody listens.
    std::function<void(const BattleCommand&)> Given;

private:
    std::deque<std::pair<std::uint64_t, BattleCommand>> _queued;
};

} // namespace fb
