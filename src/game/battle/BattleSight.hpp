#pragma once
// What anyone watching a battle sees: every node's owner, count, cap and place, and the units flying
// at each node by fraction. The player bots and the computers' strategies plan from it, so they know
// nothing a player looking at the screen does not.

#include <map>
#include <vector>

#include "engine/core/Math.hpp"

namespace fb {

class INode;

struct NodeSight {
    INode* Node = nullptr;
    int Fraction = -1;
    int Count = 0;
    int Max = 0;
    Vec2 At{};
    std::map<int, int> Incoming; // fraction -> its units flying at this node

    int IncomingOf(int fraction) const;
    // Units of every fraction other than this one flying at the node.
    int IncomingAgainst(int fraction) const;
    bool Full() const { return Count >= Max; }
};

struct BattleSight {
    std::vector<NodeSight> Nodes;
    float UnitSpeed = 2; // world units a second

    // The nodes as they stand, with the running pool's units in flight.
    static BattleSight Of(const std::vector<INode*>& nodes);
    // Index of the node, -1 when it is not one of these.
    int IndexOf(const INode* node) const;
    float Distance(int a, int b) const {
        return (Nodes[std::size_t(a)].At - Nodes[std::size_t(b)].At).Length();
    }
    float TravelSeconds(int a, int b) const { return Distance(a, b) / (UnitSpeed > 0 ? UnitSpeed : 1); }
    // The other nodes nearest to node i, nearest first (equal distances keep the map's order).
    std::vector<int> Nearest(int i, int count) const;
    // Indices of the nodes this fraction holds.
    std::vector<int> Held(int fraction) const;

    // Units the fraction must land on the target to take it, when its units take this long to get
    // there: what the target holds and grows meanwhile, what its owner has flying at it, one more, less
    // what the fraction has on the way already. Zero or less: already taken care of.
    int NeedToTake(int target, int fraction, float travelSeconds) const;
    // The fraction's nodes, nearest the target first, whose sends together take it: at most `most`
    // nodes, none of those `skip` marks (indexed like Nodes; may be empty), landing `margin` more than
    // the take needs. Each send leaves one unit behind. Empty when they cannot.
    std::vector<int> Gather(int target, int fraction, int most, const std::vector<bool>& skip = {},
                            int margin = 0) const;
    // What a send from these nodes lands: every node's count but one.
    int Sendable(const std::vector<int>& from) const;
};

} // namespace fb
