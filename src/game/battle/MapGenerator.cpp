#include "game/battle/MapGenerator.hpp"

#include <algorithm>

#include "engine/core/Log.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/Random.hpp"
#include "engine/core/SceneObject.hpp"
#include "game/battle/GameManager.hpp"
#include "game/battle/RegionShape.hpp"

namespace fb {

MapGenerator::Result MapGenerator::Generate(Vec3 nodeAngle, const std::vector<int>& fractionPoint,
                                            const std::vector<SceneObject*>& states) {
    for (SceneObject* state : states) {
        // The node carries the region's own name, so scenarios and tests can point at it.
        auto* shape = state->GetComponent<RegionShape>();
        const std::string& name = shape && !shape->RegionName.empty() ? shape->RegionName : state->Name();
        Node* node = Node::Create(GetWorld(), _template, name, state->Position());
        node->SetRegionShape(shape);
        // A neutral node holds 10 and grows back to 10; a map's strongholds hold more.
        const int neutral = shape ? shape->NeutralUnits : 10;
        node->SetUnitCount(neutral);
        node->SetPlayerProduction(PlayerProduction);
        node->SetComputerProduction(ComputerProduction);
        _nodes.push_back(node->GetHandle<Node>());
        SceneObject& object = node->Object();
        if (Random::Value() > 0.5f) {
            object.SetLocalScale({-0.5f, 0.5f, 0.5f});
        }
        object.SetLocalScale(object.LocalScale() * 3.0f);
        object.SetEulerAngles(nodeAngle);
        node->SetMaxUnit(neutral);
    }
    Result result;
    if (!fractionPoint.empty()) {
        result.playerNode = SetFraction(0, fractionPoint[0]);
    }
    for (std::size_t k = 1; k < fractionPoint.size(); ++k) {
        SetFraction(int(k), fractionPoint[k]);
    }
    for (const auto& handle : _nodes) {
        if (Node* node = handle.Get()) {
            result.nodes.push_back(node);
        }
    }
    return result;
}

Node* MapGenerator::SetFraction(int frac, int nodePlace) {
    int count = int(_nodes.size());
    auto taken = [&](int index) { return _nodes[std::size_t(index)]->Fraction() >= 0; };
    // More fractions than free nodes would redraw for ever.
    bool anyFree = false;
    for (int i = 0; i < count; ++i) {
        anyFree = anyFree || !taken(i);
    }
    if (!anyFree) {
        Log::Warning("No free region left for fraction " + std::to_string(frac));
        return nullptr;
    }
    int index = nodePlace;
    // A start region outside the map counts as taken, so it is redrawn like a shared one.
    while (index < 0 || index >= count || taken(index)) {
        index = Random::Range(0, count);
    }
    Node* node = _nodes[std::size_t(index)].Get();
    node->SetFraction(frac);
    int start = 0;
    if (frac >= Humans) {
        // A balance record can hold any number; the node stops at its limit.
        start = SaturatingAdd(SaturatingAdd(GameManager::CurrentBalance().EnemyStartUnits, 10),
                              Random::Range(-4, 1));
    } else {
        start = RoundToInt(double(StartUnits));
    }
    node->SetUnitCount(std::max(start, 10));
    node->SetMaxUnit(50);
    return node;
}

} // namespace fb
