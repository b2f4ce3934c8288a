#include "game/battle/MultiControlSystem.hpp"

#include <algorithm>

#include "engine/core/Input.hpp"
#include "game/battle/ArrowPool.hpp"
#include "game/battle/NodeQuery.hpp"

namespace fb {

std::vector<Node*> MultiControlSystem::Selection() const {
    std::vector<Node*> nodes;
    for (const auto& handle : _fromNodes) {
        nodes.push_back(handle.Get());
    }
    return nodes;
}

void MultiControlSystem::OnFrame() {
    mousePos = NodeQuery::PointerWorld();
    if (Input::PointerHeld() || Input::PointerDown()) {
        Node* hit = NodeQuery::At(mousePos);
        bool known = std::any_of(_fromNodes.begin(), _fromNodes.end(),
                                 [&](const Handle<Node>& h) { return h == hit; });
        if (hit && hit->Fraction() == _playerFraction && !known) {
            if (ArrowLine* line = ArrowPool::GetLine()) {
                _fromNodes.push_back(hit->GetHandle<Node>());
                _fromLines.push_back(line->GetHandle<ArrowLine>());
            }
        }
    }
    if (Input::PointerUp()) {
        if (Node* target = NodeQuery::At(mousePos)) {
            for (const auto& handle : _fromNodes) {
                Node* node = handle.Get();
                if (node && node != target && node->Fraction() == _playerFraction) {
                    node->SendUnitsTo(*target);
                }
            }
        }
        for (const auto& line : _fromLines) {
            if (ArrowLine* l = line.Get()) {
                l->Shown = false;
            }
        }
        _fromNodes.clear();
        _fromLines.clear();
    }
    for (std::size_t i = 0; i < _fromLines.size();) {
        Node* node = _fromNodes[i].Get();
        ArrowLine* line = _fromLines[i].Get();
        if (node && node->Fraction() == _playerFraction) {
            if (line) {
                Vec2 from = node->WorldPosition();
                line->Points = {Vec3{from.x, from.y, 0}, mousePos + Vec3{0, 0, 10}};
            }
            ++i;
            continue;
        }
        if (line) {
            line->Shown = false;
        }
        _fromNodes.erase(_fromNodes.begin() + std::ptrdiff_t(i));
        _fromLines.erase(_fromLines.begin() + std::ptrdiff_t(i));
    }
}

} // namespace fb
