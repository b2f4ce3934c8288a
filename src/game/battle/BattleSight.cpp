/*
 * Turns a battle into a snapshot and answers planning questions from it. Of copies each node's
 * figures and counts the pool's active units by target and fraction; the other methods read that
 * copy, so their answers agree with each other but go stale as the battle moves on. Nodes are
 * passed around as indices into Nodes, and Gather, NeedToTake and Sendable index with them
 * unchecked.
 */
#include "game/battle/BattleSight.hpp"

#include <algorithm>

#include "game/battle/INode.hpp"
#include "game/battle/PoolUnits.hpp"

namespace fb {

int NodeSight::IncomingOf(int fraction) const {
    auto it = Incoming.find(fraction);
    return it == Incoming.end() ? 0 : it->second;
}

int NodeSight::IncomingAgainst(int fraction) const {
    int total = 0;
    for (const auto& [f, units] : Incoming) {
        if (f != fraction) {
            total += units;
        }
    }
    return total;
}

BattleSight BattleSight::Of(const std::vector<INode*>& nodes) {
    BattleSight sight;
    sight.Nodes.reserve(nodes.size());
    for (INode* node : nodes) {
        sight.Nodes.push_back(
            {node, node->Fraction(), node->UnitCount(), node->MaxUnit(), node->WorldPosition(), {}});
    }
    PoolUnits* pool = PoolUnits::Instance();
    if (!pool) {
        return sight;
    }
    bool speedSeen = false;
    for (int i = 0; i < pool->Size(); ++i) {
        const Unit* unit = pool->UnitAt(i);
        if (!unit) {
            continue;
        }
        // The first unit found, active or not, gives the speed for all of them; without a pool or
        // a unit the default stays.
        if (!speedSeen) {
            sight.UnitSpeed = unit->Speed();
            speedSeen = true;
        }
        if (!unit->IsActive()) {
            continue;
        }
        // A unit without a target, or aimed at a node outside this list, gets -1 and is left out
        // of the counts.
        int at = sight.IndexOf(unit->Target());
        if (at >= 0) {
            ++sight.Nodes[std::size_t(at)].Incoming[unit->Fraction()];
        }
    }
    return sight;
}

int BattleSight::IndexOf(const INode* node) const {
    if (!node) {
        return -1;
    }
    for (std::size_t i = 0; i < Nodes.size(); ++i) {
        if (Nodes[i].Node == node) {
            return int(i);
        }
    }
    return -1;
}

std::vector<int> BattleSight::Nearest(int i, int count) const {
    std::vector<int> others;
    for (int j = 0; j < int(Nodes.size()); ++j) {
        if (j != i) {
            others.push_back(j);
        }
    }
    std::stable_sort(others.begin(), others.end(),
                     [&](int a, int b) { return Distance(i, a) < Distance(i, b); });
    if (int(others.size()) > count) {
        others.resize(std::size_t(std::max(count, 0)));
    }
    return others;
}

std::vector<int> BattleSight::Held(int fraction) const {
    std::vector<int> held;
    for (int i = 0; i < int(Nodes.size()); ++i) {
        if (Nodes[std::size_t(i)].Fraction == fraction) {
            held.push_back(i);
        }
    }
    return held;
}

int BattleSight::NeedToTake(int target, int fraction, float travelSeconds) const {
    const NodeSight& t = Nodes[std::size_t(target)];
    // Every node below its cap grows a unit a second, neutral ones too.
    int growth = std::clamp(int(travelSeconds) + 1, 0, std::max(t.Max - t.Count, 0));
    // With 10 of 12 units and 3.4 seconds of travel, growth is 4 cut to the 2 that still fit; with
    // 3 units of the owner and 5 of ours on the way, the need is 10 + 2 + 3 + 1 - 5 = 11.
    int defended = t.Count + growth + (t.Fraction >= 0 ? t.IncomingOf(t.Fraction) : 0);
    return defended + 1 - t.IncomingOf(fraction);
}

std::vector<int> BattleSight::Gather(int target, int fraction, int most, const std::vector<bool>& skip,
                                     int margin) const {
    std::vector<int> own;
    for (int i : Held(fraction)) {
        if (i != target && Nodes[std::size_t(i)].Count > 1 && (skip.empty() || !skip[std::size_t(i)])) {
            own.push_back(i);
        }
    }
    std::stable_sort(own.begin(), own.end(),
                     [&](int a, int b) { return Distance(a, target) < Distance(b, target); });
    std::vector<int> from;
    int landed = 0;
    for (int i : own) {
        if (int(from.size()) >= most) {
            break;
        }
        from.push_back(i);
        // The need is worked out again for each added node, because a farther sender gives the
        // target longer to grow.
        landed += Nodes[std::size_t(i)].Count - 1;
        // The farthest sender sets how long the target has to grow.
        if (landed >= NeedToTake(target, fraction, TravelSeconds(i, target)) + margin) {
            return from;
        }
    }
    // Falling short gives an empty list, not a partial force.
    return {};
}

int BattleSight::Sendable(const std::vector<int>& from) const {
    int total = 0;
    for (int i : from) {
        total += std::max(Nodes[std::size_t(i)].Count - 1, 0);
    }
    return total;
}

} // namespace fb
