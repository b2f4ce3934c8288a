/*
 * Turns a player's send into a command that names nodes by their place in the manager's node list,
 * then carries it out against that same list. Live sends go through For and Give at once, while
 * queued ones wait until AtSendPoint finds their frame due. Both paths end in Give, which starts
 * the sends and then tells the listener.
 */
#include "game/battle/PlayerCommands.hpp"

#include <algorithm>

#include "engine/core/Services.hpp"
#include "engine/core/World.hpp"
#include "game/battle/GameManager.hpp"

namespace fb {

PlayerCommands& PlayerCommands::Current() {
    return Services::Current().Get<PlayerCommands>();
}

// Places stay meaningful only while the manager lists its nodes in the same order. One unknown
// node rejects the whole command rather than shortening it.
std::optional<BattleCommand> PlayerCommands::For(const GameManager& manager, const std::vector<Node*>& from,
                                                 const Node& target) {
    const std::vector<Node*> nodes = manager.Nodes();
    auto place = [&](const Node* node) {
        auto it = std::find(nodes.begin(), nodes.end(), node);
        return it == nodes.end() ? -1 : int(it - nodes.begin());
    };
    BattleCommand command;
    command.Target = place(&target);
    command.Step = manager.GetWorld().PhysicsStepCount();
    for (const Node* node : from) {
        command.From.push_back(place(node));
    }
    if (command.Target < 0 || command.From.empty() ||
        std::any_of(command.From.begin(), command.From.end(), [](int p) { return p < 0; })) {
        return std::nullopt;
    }
    return command;
}

void PlayerCommands::AtSendPoint(const World& world, int fraction) {
    PlayerCommands& commands = Current();
    // Looked up only with something queued: the input runs every frame.
    if (commands.HasQueued()) {
        if (const GameManager* manager = world.FindObjectOfType<GameManager>()) {
            commands.GiveDue(*manager, fraction, world.FrameCount());
        }
    }
}

void PlayerCommands::Send(const World& world, int fraction, const std::vector<Node*>& from, Node& target) {
    const GameManager* manager = world.FindObjectOfType<GameManager>();
    if (std::optional<BattleCommand> command = manager ? For(*manager, from, target) : std::nullopt) {
        Current().Give(*manager, fraction, *command);
        return;
    }
    // This direct path bypasses Give, so the Given listener hears nothing of it.
    for (Node* node : from) {
        node->SendUnitsTo(target);
    }
}

void PlayerCommands::Give(const GameManager& manager, int fraction, const BattleCommand& command) {
    const std::vector<Node*> nodes = manager.Nodes();
    auto at = [&](int place) {
        return place >= 0 && std::size_t(place) < nodes.size() ? nodes[place] : nullptr;
    };
    if (Node* target = at(command.Target)) {
        for (int place : command.From) {
            Node* node = at(place);
            // Ownership is checked when the command is carried out, as a queued source may have
            // changed hands by then.
            if (node && node != target && node->Fraction() == fraction) {
                node->SendUnitsTo(*target);
            }
        }
    }
    if (Given) {
        Given(command);
    }
}

void PlayerCommands::GiveDue(const GameManager& manager, int fraction, std::uint64_t frame) {
    // Only the front is examined, so commands must be queued in ascending frame order. With frames
    // 10 and 12 queued, a call at frame 11 gives the first and leaves the second.
    while (!_queued.empty() && _queued.front().first <= frame) {
        BattleCommand command = std::move(_queued.front().second);
        _queued.pop_front();
        command.Step = manager.GetWorld().PhysicsStepCount();
        Give(manager, fraction, command);
    }
}

} // namespace fb
