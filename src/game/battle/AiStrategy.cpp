/*
 * Turns the battle a computer fraction sees into the sends of one turn. StrategyPlanner::Plan
 * applies the opening grace and picks a plan; the plans that take nodes go through CheapestTake,
 * while reinforcements and the strikes of full nodes choose their senders themselves. Defend falls
 * back to Pressure, and Pressure can hand the turn on by setting PlainMove. The caller has to keep
 * the StrategyMemory between turns, since Ambush compares counts with those it saw before.
 */
#include "game/battle/AiStrategy.hpp"

#include <algorithm>
#include <limits>

#include "engine/core/Random.hpp"
#include "game/battle/BattleSight.hpp"

namespace fb {

namespace {
constexpr int Neighbours = 3;

// Neutral nodes have a negative fraction and stay open; MayHitPlayer guards fraction 0 alone.
bool Allowed(const BattleSight& s, const StrategyTurn& turn, int i) {
    const NodeSight& n = s.Nodes[std::size_t(i)];
    return n.Fraction != turn.Fraction && (n.Fraction != 0 || turn.MayHitPlayer);
}

// The target matching the filter that a gather takes most cheaply: fewest units to land, the nearer
// of equals (a long way also gives the target time to grow and its owner time to answer).
template <class Filter>
std::optional<StrategySend> CheapestTake(const BattleSight& s, const StrategyTurn& turn, Filter filter,
                                         int most, const std::vector<bool>& skip = {}) {
    std::optional<StrategySend> best;
    float bestScore = std::numeric_limits<float>::max();
    for (int i = 0; i < int(s.Nodes.size()); ++i) {
        if (!Allowed(s, turn, i) || !filter(s.Nodes[std::size_t(i)])) {
            continue;
        }
        std::vector<int> from = s.Gather(i, turn.Fraction, most, skip);
        if (from.empty()) {
            continue;
        }
        float travel = s.TravelSeconds(from.back(), i);
        // A second of travel weighs as much as two units: 10 units needed over 3 seconds score 16
        // and lose to 12 units over 1.5 seconds at 15. Equal scores keep the lower index.
        float score = float(s.NeedToTake(i, turn.Fraction, travel)) + 2 * travel;
        if (score < bestScore) {
            bestScore = score;
            best = StrategySend{std::move(from), i};
        }
    }
    return best;
}

// The plain move's dice: a chance at the player is taken with its own aggression.
bool Dare(const BattleSight& s, const StrategyTurn& turn, const StrategySend& send) {
    float p = s.Nodes[std::size_t(send.Target)].Fraction == 0 ? turn.ToPlayerAggression : turn.Aggression;
    return Random::Value() <= p;
}

std::vector<StrategySend> Attack(const BattleSight& s, const StrategyTurn& turn,
                                 const std::vector<bool>& skip = {}) {
    std::optional<StrategySend> send = CheapestTake(
        s, turn, [](const NodeSight&) { return true; }, turn.Knobs.MostSenders, skip);
    // Without a send there is no draw, so the generator stays where it was. A failed draw passes
    // the turn, as PlainMove is not set.
    if (!send || !Dare(s, turn, *send)) {
        return {};
    }
    return {*send};
}

std::vector<StrategySend> Pressure(const BattleSight& s, const StrategyTurn& turn, StrategyMemory& memory) {
    const StrategyKnobs& k = turn.Knobs;
    // The share of turns that strike, from 0 to 1: with the default knobs 150 seconds give (150 -
    // 60) / 180 = 0.5. Without a positive ramp there is nothing to divide by, so the share jumps
    // to 1 at the start time.
    double rising =
        k.PressureRampSeconds > 0
            ? std::clamp((turn.Seconds - k.PressureStartSeconds) / k.PressureRampSeconds, 0.0, 1.0)
            : (turn.Seconds >= k.PressureStartSeconds ? 1.0 : 0.0);
    // No draw before the pressure starts: until then the turns are exactly the plain move's.
    if (rising > 0 && turn.MayHitPlayer && !s.Held(0).empty() && Random::Value() <= rising) {
        // Gathers wider than the other plans: two full fronts only move when one side brings more.
        if (std::optional<StrategySend> send = CheapestTake(
                s, turn, [](const NodeSight& n) { return n.Fraction == 0; }, k.PressureSenders)) {
            return {*send};
        }
        // Nothing it can take, but full nodes gain nothing by waiting: they hit the player's node
        // they reach most cheaply anyway, which leaves both sides weaker there and the front moving.
        std::vector<int> full;
        for (int i : s.Held(turn.Fraction)) {
            if (s.Nodes[std::size_t(i)].Full()) {
                full.push_back(i);
            }
        }
        int target = -1;
        float best = 0;
        for (int p : s.Held(0)) {
            for (int f : full) {
                // Units and seconds add up one to one here: 15 units at 6 seconds cost 21 and beat
                // 20 units at 2 seconds, which cost 22.
                float cost = float(s.Nodes[std::size_t(p)].Count) + s.TravelSeconds(f, p);
                if (target < 0 || cost < best) {
                    target = p;
                    best = cost;
                }
            }
        }
        if (target >= 0) {
            // Sorted before the cut so that the nearest nodes stay; the stable sort keeps equals
            // in a repeatable order. At least one sender remains even with PressureSenders at 0.
            std::stable_sort(full.begin(), full.end(),
                             [&](int a, int b) { return s.Distance(a, target) < s.Distance(b, target); });
            if (int(full.size()) > k.PressureSenders) {
                full.resize(std::size_t(std::max(1, k.PressureSenders)));
            }
            return {StrategySend{std::move(full), target}};
        }
    }
    memory.PlainMove = true;
    return {};
}

std::vector<StrategySend> Defend(const BattleSight& s, const StrategyTurn& turn, StrategyMemory& memory) {
    const int me = turn.Fraction;
    std::vector<bool> danger(s.Nodes.size(), false);
    int worst = -1, worstDeficit = 0;
    for (int m : s.Held(me)) {
        const NodeSight& node = s.Nodes[std::size_t(m)];
        // Own units in flight count as defenders: 8 present and 2 arriving hold 10, so 12
        // attackers give a deficit of 3, and an equal 10 still give 1.
        int held = node.Count + node.IncomingOf(me);
        // Units already flying at it that would take it...
        int deficit = node.IncomingAgainst(me) - held + 1;
        // ...or a hostile neighbour that could take it with one send.
        for (int h : s.Nearest(m, Neighbours)) {
            const NodeSight& near = s.Nodes[std::size_t(h)];
            if (near.Fraction >= 0 && near.Fraction != me) {
                // The neighbour's send is taken as its count less one, so 15 units against a held
                // 10 give a deficit of 5. Neutral neighbours are ignored.
                deficit = std::max(deficit, near.Count - 1 - held + 1);
            }
        }
        if (deficit > 0) {
            danger[std::size_t(m)] = true;
            if (deficit > worstDeficit) {
                worstDeficit = deficit;
                worst = m;
            }
        }
    }
    if (worst >= 0) {
        std::vector<int> helpers;
        for (int h : s.Held(me)) {
            // Needs the finished danger list, hence the second pass: a threatened node must not be
            // drained to help another.
            if (h != worst && !danger[std::size_t(h)] &&
                s.Nodes[std::size_t(h)].Count >= turn.Knobs.HelperCount) {
                helpers.push_back(h);
            }
        }
        std::stable_sort(helpers.begin(), helpers.end(),
                         [&](int a, int b) { return s.Distance(a, worst) < s.Distance(b, worst); });
        std::vector<int> from;
        for (int h : helpers) {
            if (int(from.size()) >= turn.Knobs.MostSenders || s.Sendable(from) >= worstDeficit) {
                break;
            }
            from.push_back(h);
        }
        // Help goes out even if it falls short of the deficit. With no helper the turn goes on to
        // Pressure although a node is in danger.
        if (!from.empty()) {
            return {StrategySend{std::move(from), worst}};
        }
    }
    // Nothing in danger: it presses like `pressure`.
    return Pressure(s, turn, memory);
}

std::vector<StrategySend> Ambush(const BattleSight& s, const StrategyTurn& turn, StrategyMemory& memory) {
    auto emptied = [&](const NodeSight& n) {
        if (n.Fraction != 0) {
            return false;
        }
        // The index comes from the address, so this filter must be given the element inside
        // s.Nodes, never a copy.
        auto seen = memory.SeenPlayer.find(int(&n - s.Nodes.data()));
        // With EmptiedDrop at 10, a node seen at 25 and now at 14 qualifies. One without an entry,
        // such as a node the player has just won, can qualify by its low count alone.
        return n.Count <= turn.Knobs.EmptiedCount ||
               (seen != memory.SeenPlayer.end() && seen->second - n.Count >= turn.Knobs.EmptiedDrop);
    };
    // Must run before the counts are overwritten below, or the drops would all come out as 0.
    std::optional<StrategySend> strike = CheapestTake(s, turn, emptied, turn.Knobs.MostSenders);
    memory.SeenPlayer.clear();
    for (int p : s.Held(0)) {
        memory.SeenPlayer[p] = s.Nodes[std::size_t(p)].Count;
    }
    if (strike) {
        return {*strike};
    }
    std::optional<StrategySend> grow = CheapestTake(
        s, turn, [](const NodeSight& n) { return n.Fraction < 0; }, turn.Knobs.MostSenders);
    if (!grow || !Dare(s, turn, *grow)) {
        return {};
    }
    return {*grow};
}

} // namespace

std::optional<AiStrategy> AiStrategyFromName(std::string_view name) {
    // The names live in AiStrategyName; a new plan needs a case there and a place in this list.
    for (AiStrategy s : {AiStrategy::None, AiStrategy::Gather, AiStrategy::Defend, AiStrategy::Ambush,
                         AiStrategy::Pressure}) {
        if (name == AiStrategyName(s)) {
            return s;
        }
    }
    return std::nullopt;
}

const char* AiStrategyName(AiStrategy strategy) {
    switch (strategy) {
    case AiStrategy::None:
        return "";
    case AiStrategy::Gather:
        return "gather";
    case AiStrategy::Defend:
        return "defend";
    case AiStrategy::Ambush:
        return "ambush";
    case AiStrategy::Pressure:
        return "pressure";
    }
    return "";
}

std::vector<StrategySend> StrategyPlanner::Plan(AiStrategy strategy, const StrategyTurn& played,
                                                const BattleSight& sight, StrategyMemory& memory) {
    if (sight.Held(played.Fraction).empty()) {
        return {};
    }
    // The memory outlives the turn, so a flag left by the previous one is cleared before a plan
    // may set it.
    memory.PlainMove = false;
    StrategyTurn turn = played;
    // Narrowed on a copy: at 10 seconds with a grace of 24, fraction 0 is off limits even if the
    // caller allowed it; from 24 on the caller's value stands.
    turn.MayHitPlayer = turn.MayHitPlayer && turn.Seconds >= turn.Knobs.OpeningGraceSeconds;
    switch (strategy) {
    case AiStrategy::Gather:
        return Attack(sight, turn);
    case AiStrategy::Defend:
        return Defend(sight, turn, memory);
    case AiStrategy::Ambush:
        return Ambush(sight, turn, memory);
    case AiStrategy::Pressure:
        return Pressure(sight, turn, memory);
    case AiStrategy::None:
        break;
    }
    return {};
}

} // namespace fb
