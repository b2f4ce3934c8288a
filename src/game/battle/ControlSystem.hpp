#pragma once
// Single drag: press on one of the player's nodes, drag, release on another node to send there.

#include "engine/core/Component.hpp"
#include "engine/core/Handle.hpp"
#include "game/battle/ArrowLine.hpp"
#include "game/battle/Node.hpp"

namespace fb {

class ControlSystem : public Component {
public:
    explicit ControlSystem(int playerFraction = 0) : _playerFraction(playerFraction) {}

    Node* Source() const { return _prevNode.Get(); }
    Node* CurrentNode() const { return _currNode.Get(); }
    ArrowLine* Arrow() const { return _arrow.Get(); }
    Vec3 mousePos{};

protected:
    void OnCreate() override;
    void OnFrame() override;

private:
    void Drop();

    int _playerFraction;
    Handle<Node> _prevNode, _currNode;
    Handle<ArrowLine> _arrow;
};

} // namespace fb
