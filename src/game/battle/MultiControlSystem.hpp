#pragma once
// Gather and release: a press on one of the player's nodes (its ball or its region) starts a gather;
// every other player node whose region the held pointer's path then crosses, or whose ball it passes
// close enough to the centre of, joins it; on release over a node, all selected nodes but that one send
// to it.

#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Handle.hpp"
#include "game/battle/ArrowLine.hpp"
#include "game/battle/Node.hpp"

namespace fb {

class MultiControlSystem : public Component {
public:
    // joinFraction: how near a node's centre, as a fraction of its touch radius, the path must pass for
    // the node to join a gather under way (1: anywhere over it). Smaller keeps a drag between two
    // nodes from picking up a third it merely brushes.
    explicit MultiControlSystem(int playerFraction = 0, float joinFraction = 1)
        : _playerFraction(playerFraction), _joinFraction(joinFraction) {}

    std::vector<Node*> Selection() const;
    // The same without making a list (read every frame of a drag by its view).
    const std::vector<Handle<Node>>& SelectedNodes() const { return _fromNodes; }
    int LineCount() const { return int(_fromLines.size()); }
    Vec3 mousePos{};

protected:
    void OnFrame() override;
    // Switched off (the battle paused) mid-gather: the release may come while nothing listens, so the
    // gather ends here rather than send on some later release.
    void OnDeactivate() override { Drop(); }

private:
    void Drop();
    bool Join(Node* node);
    void JoinAlong(Vec2 from, Vec2 to);

    int _playerFraction;
    float _joinFraction;
    std::vector<Handle<Node>> _fromNodes;
    std::vector<Handle<ArrowLine>> _fromLines;
    Vec2 _lastPointer;
};

} // namespace fb
