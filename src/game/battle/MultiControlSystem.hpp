#pragma once
// Gather and release: every player node the held pointer passes joins the selection; on release over a
// node, all selected nodes but that one send to it.

#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Handle.hpp"
#include "game/battle/ArrowLine.hpp"
#include "game/battle/Node.hpp"

namespace fb {

class MultiControlSystem : public Component {
public:
    explicit MultiControlSystem(int playerFraction = 0) : _playerFraction(playerFraction) {}

    std::vector<Node*> Selection() const;
    int LineCount() const { return int(_fromLines.size()); }
    Vec3 mousePos{};

protected:
    void OnFrame() override;

private:
    int _playerFraction;
    std::vector<Handle<Node>> _fromNodes;
    std::vector<Handle<ArrowLine>> _fromLines;
};

} // namespace fb
