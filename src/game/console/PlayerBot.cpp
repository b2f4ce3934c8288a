/*
 * Plays battles by turning the nodes' owners and unit counts into moves and injecting these as
 * pointer drags spread over frames. OnFrame finds the battle, WatchBattle resets the state for a
 * new one and logs its result, Think queues the moves that Decide returns, and StepDrag carries
 * out the front drag step by step. A new decision waits until the queue is empty, so plans do not
 * overlap. Random draws share one generator per battle, so adding or reordering a draw changes how
 * a seeded run plays out.
 */
#include "game/console/PlayerBot.hpp"

#include <algorithm>
#include <cstdio>
#include <limits>

#include "engine/core/EngineCore.hpp"
#include "engine/core/Input.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/core/World.hpp"
#include "engine/render/Camera.hpp"
#include "game/battle/BattleSight.hpp"
#include "game/battle/GameManager.hpp"
#include "game/battle/MultiControlSystem.hpp"
#include "game/battle/Node.hpp"
#include "game/battle/Unit.hpp"
#include "game/progress/Level.hpp"

namespace fb {

namespace {
// Frames of pointer movement between press and release, as a quick human drag.
constexpr int DragMoveFrames = 3;

bool Owned(const Node* node, int fraction) {
    return node->Fraction() == fraction;
}
// Fraction 0 is the player and 1 upwards are computers. A node below 0 belongs to neither, yet it
// passes the !Owned filters and can be attacked.
bool Computer(const Node* node) {
    return node->Fraction() >= 1;
}

// The weakest node matching the filter; the first of equals in the stage's order.
template <class Filter> Node* Weakest(const std::vector<Node*>& nodes, Filter filter) {
    // Stays null when the filter rejects every node, so callers have to check the result.
    Node* best = nullptr;
    for (Node* node : nodes) {
        if (filter(node) && (!best || node->UnitCount() < best->UnitCount())) {
            best = node;
        }
    }
    return best;
}

// Returns up to count nodes, nearest first, without the node itself. On a small stage the list is
// shorter than count, or empty.
std::vector<Node*> NearestOthers(const std::vector<Node*>& nodes, const Node* node, int count) {
    std::vector<Node*> others;
    for (Node* other : nodes) {
        if (other != node) {
            others.push_back(other);
        }
    }
    Vec2 at = node->WorldPosition();
    // Stable, so equal distances keep the stage's order and the choice repeats.
    std::stable_sort(others.begin(), others.end(), [at](const Node* a, const Node* b) {
        return (a->WorldPosition() - at).Length() < (b->WorldPosition() - at).Length();
    });
    if (int(others.size()) > count) {
        others.resize(std::size_t(count));
    }
    return others;
}

// All nodes at or above the threshold attack the same target, the weakest one the player does not
// own. Whether they can win is not checked. Once the player owns everything there is no target and
// no move.
std::vector<BotMove> DecideGreedy(const std::vector<Node*>& nodes, int player) {
    std::vector<BotMove> moves;
    Node* target = Weakest(nodes, [player](const Node* n) { return !Owned(n, player); });
    if (!target) {
        return moves;
    }
    for (Node* node : nodes) {
        if (Owned(node, player) && node->UnitCount() >= PlayerBot::GreedyThreshold) {
            moves.push_back({node, target});
        }
    }
    return moves;
}

// Works in passes: first each owned node's surroundings and threat, then the most endangered node
// of all, then the moves. The moves need the second result complete, since any node may be asked
// to help.
std::vector<BotMove> DecideCautious(const std::vector<Node*>& nodes, int player) {
    struct Post {
        Node* Self;
        std::vector<Node*> Around;
        Node* Threat = nullptr; // the strongest computer neighbour
    };
    std::vector<Post> posts;
    for (Node* node : nodes) {
        if (!Owned(node, player)) {
            continue;
        }
        Post post{node, NearestOthers(nodes, node, PlayerBot::Neighbours)};
        for (Node* other : post.Around) {
            // Around is sorted by distance and the comparison is strict, so of equally strong
            // computers the nearest is the threat.
            if (Computer(other) && (!post.Threat || other->UnitCount() > post.Threat->UnitCount())) {
                post.Threat = other;
            }
        }
        posts.push_back(std::move(post));
    }
    // A sent node keeps one unit, so it can only beat a node holding fewer than it sends.
    auto canTake = [](const Node* from, const Node* to) {
        // The sender needs a lead of at least three units: 10 against 7 gives 9 > 8 and attacks,
        // 10 against 8 gives 9 > 9 and does not. The wider type keeps extreme counts from
        // overflowing.
        return (long long)from->UnitCount() - 1 > (long long)to->UnitCount() + 1;
    };
    Node* endangered = nullptr;
    int worstMargin = std::numeric_limits<int>::max();
    for (const Post& post : posts) {
        if (post.Threat) {
            int margin = SaturateToInt((long long)post.Self->UnitCount() - post.Threat->UnitCount());
            // A tie already counts as endangered. With 5 units facing 8 the margin is -3, which
            // outranks a node with 6 facing 7 at -1; of equal margins the first in stage order
            // stays.
            if (margin <= 0 && margin < worstMargin) {
                worstMargin = margin;
                endangered = post.Self;
            }
        }
    }
    std::vector<BotMove> moves;
    for (const Post& post : posts) {
        // A full node gains nothing by holding: it no longer grows, so it may attack like a safe one.
        bool full = post.Self->UnitCount() >= post.Self->MaxUnit();
        if (post.Threat && !full) {
            // Facing a computer: hold, unless the threat itself can be taken.
            if (canTake(post.Self, post.Threat)) {
                moves.push_back({post.Self, post.Threat});
            }
            // A threatened node that is not full goes no further, so it neither reinforces others
            // nor attacks a different neighbour.
            continue;
        }
        Node* target = nullptr;
        for (Node* other : post.Around) {
            // Picks the weakest neighbour that can be taken. For a full node this may be the very
            // computer that threatens it.
            if (!Owned(other, player) && canTake(post.Self, other) &&
                (!target || other->UnitCount() < target->UnitCount())) {
                target = other;
            }
        }
        // Help is sent only when no neighbour can be taken, and only from 5 units up. Smaller
        // nodes go on to the search over the whole map below.
        if (!target && endangered && endangered != post.Self && post.Self->UnitCount() >= 5) {
            moves.push_back({post.Self, endangered});
            continue;
        }
        if (!target) {
            // Deep inside its own land: carry the attack to the weakest node it can take anywhere.
            Node* weakest = Weakest(nodes, [player](const Node* n) { return !Owned(n, player); });
            if (weakest && canTake(post.Self, weakest)) {
                target = weakest;
            }
        }
        if (target) {
            moves.push_back({post.Self, target});
        }
    }
    return moves;
}
// Returns one move at most. The draws are made in a fixed order, first for the source and then for
// each node looked at, so the same generator state and stage give the same choice.
std::vector<BotMove> DecideCasual(const std::vector<Node*>& nodes, int player, SeededRandom& random) {
    std::vector<Node*> stocked;
    for (Node* node : nodes) {
        if (Owned(node, player) && node->UnitCount() >= PlayerBot::CasualStocked) {
            stocked.push_back(node);
        }
    }
    if (stocked.empty()) {
        return {};
    }
    // The fullest node catches the eye, though not always.
    Node* source = stocked[0];
    for (Node* node : stocked) {
        if (node->UnitCount() > source->UnitCount()) {
            source = node;
        }
    }
    // In a quarter of the cases any stocked node may be the source, the fullest one included.
    if (random.Value() < 0.25f) {
        source = stocked[std::size_t(random.Next(int(stocked.size())))];
    }
    // It looks at the nodes nearest the source that it does not own: deep inside its own land it still
    // sees the front.
    std::vector<Node*> others;
    for (Node* node : nodes) {
        if (!Owned(node, player)) {
            others.push_back(node);
        }
    }
    others.push_back(source);
    Node* target = nullptr;
    float seenTarget = 0;
    for (Node* other : NearestOthers(others, source, PlayerBot::CasualLooks)) {
        float seen = float(other->UnitCount());
        if (random.Value() < PlayerBot::CasualMisjudge) {
            seen *= PlayerBot::CasualMisread;
        }
        // The choice rests on the count as seen, so a misread one can start an attack that fails
        // or hide a good target. A source with 12 units goes for nodes seen below 11, and for the
        // lowest of those.
        if (seen < float(source->UnitCount() - 1) && (!target || seen < seenTarget)) {
            target = other;
            seenTarget = seen;
        }
    }
    if (!target) {
        return {};
    }
    return {{source, target, {}}};
}

// Orders the senders of a gathering drag: from the one farthest from the target, each next the nearest
// of the rest, so the drag sweeps them up on its way in.
BotMove Sweep(const BattleSight& sight, const std::vector<int>& from, int target,
              const std::vector<Node*>& nodes) {
    // from must not be empty, because the farthest sender is dereferenced unchecked; both callers
    // test this. The indices address sight.Nodes and nodes alike, so the two lists have to be in
    // the same order.
    std::vector<int> rest = from;
    auto farthest = std::max_element(rest.begin(), rest.end(), [&](int a, int b) {
        return sight.Distance(a, target) < sight.Distance(b, target);
    });
    int at = *farthest;
    rest.erase(farthest);
    BotMove move{nodes[std::size_t(at)], nodes[std::size_t(target)], {}};
    while (!rest.empty()) {
        // Distance is measured from the sender picked last, not from the target. With the target
        // at 0 and senders at 2, 5 and 9 on a line, the drag starts at 9 and passes 5, then 2.
        auto next = std::min_element(rest.begin(), rest.end(), [&](int a, int b) {
            return sight.Distance(at, a) < sight.Distance(at, b);
        });
        at = *next;
        rest.erase(next);
        move.Via.push_back(nodes[std::size_t(at)]);
    }
    return move;
}

// Tries three things in order: help for the worst threatened node, one attack on the cheapest
// target, and, only without an attack, moving full rear nodes up to the front. busy carries the
// nodes already spoken for from one step to the next.
std::vector<BotMove> DecideExpert(const std::vector<Node*>& nodes, int player) {
    std::vector<INode*> all(nodes.begin(), nodes.end());
    BattleSight sight = BattleSight::Of(all);
    std::vector<int> held = sight.Held(player);
    std::vector<BotMove> moves;
    if (held.empty()) {
        return moves;
    }
    // Defence: a node that what flies at it would take gets help from its nearest spare nodes.
    std::vector<bool> busy(sight.Nodes.size(), false);
    int worst = -1, worstDeficit = 0;
    for (int m : held) {
        const NodeSight& node = sight.Nodes[std::size_t(m)];
        // The extra 1 makes a tie count as a loss: 10 units flying in against 8 present and 2 on
        // their way give a deficit of 1. With 12 flying in it is 3, the number of units the
        // helpers should bring.
        int deficit = node.IncomingAgainst(player) - (node.Count + node.IncomingOf(player)) + 1;
        if (deficit > 0) {
            // Every threatened node is kept out of helping and attacking, though only the one with
            // the largest deficit gets help in this decision.
            busy[std::size_t(m)] = true;
            if (deficit > worstDeficit) {
                worstDeficit = deficit;
                worst = m;
            }
        }
    }
    if (worst >= 0) {
        std::vector<int> helpers;
        for (int h : held) {
            if (!busy[std::size_t(h)] && sight.Nodes[std::size_t(h)].Count >= 3) {
                helpers.push_back(h);
            }
        }
        std::stable_sort(helpers.begin(), helpers.end(),
                         [&](int a, int b) { return sight.Distance(a, worst) < sight.Distance(b, worst); });
        std::vector<int> from;
        for (int h : helpers) {
            // Helpers join from the nearest outwards until they can send enough or the sender
            // limit is reached. Help goes out even if it does not cover the whole deficit.
            if (int(from.size()) >= PlayerBot::ExpertSenders || sight.Sendable(from) >= worstDeficit) {
                break;
            }
            // Help that arrives after the attack is no help.
            if (sight.TravelSeconds(h, worst) < 6) {
                from.push_back(h);
            }
        }
        if (!from.empty()) {
            moves.push_back(Sweep(sight, from, worst, nodes));
            for (int h : from) {
                // Keeps the helpers from being gathered for the attack below as well.
                busy[std::size_t(h)] = true;
            }
        }
    }
    // Attack: the cheapest take, computers' nodes first among near equals (each one taken also stops
    // its growth).
    int bestTarget = -1;
    std::vector<int> bestFrom;
    float bestScore = 0;
    for (int t = 0; t < int(sight.Nodes.size()); ++t) {
        const NodeSight& node = sight.Nodes[std::size_t(t)];
        if (node.Fraction == player) {
            continue;
        }
        std::vector<int> from =
            sight.Gather(t, player, PlayerBot::ExpertSenders, busy, PlayerBot::ExpertMargin);
        if (from.empty()) {
            continue;
        }
        float travel = sight.TravelSeconds(from.back(), t);
        // Lower is better: units needed, plus two per second of travel, less 6 for a computer's
        // node. An unowned node needing 10 at 3 seconds scores 16; a computer's needing 14 at the
        // same distance scores 14 and is preferred.
        float score =
            float(sight.NeedToTake(t, player, travel)) + 2 * travel - (node.Fraction > 0 ? 6.0f : 0.0f);
        // The score can be negative, so bestTarget and not bestScore tells whether a candidate
        // exists. Of equal scores the first stays.
        if (bestTarget < 0 || score < bestScore) {
            bestTarget = t;
            bestFrom = std::move(from);
            bestScore = score;
        }
    }
    if (bestTarget >= 0) {
        moves.push_back(Sweep(sight, bestFrom, bestTarget, nodes));
        for (int h : bestFrom) {
            busy[std::size_t(h)] = true;
        }
        return moves;
    }
    // Nothing to take: full nodes away from the computers bring their units to the front, the node
    // nearest to a computer's.
    int front = -1;
    float frontDistance = 0;
    for (int m : held) {
        for (int c = 0; c < int(sight.Nodes.size()); ++c) {
            // Searches all pairs of held and computer nodes for the closest one. With no computer
            // left, front stays -1 and the loop below sends nothing.
            if (sight.Nodes[std::size_t(c)].Fraction > 0 &&
                (front < 0 || sight.Distance(m, c) < frontDistance)) {
                front = m;
                frontDistance = sight.Distance(m, c);
            }
        }
    }
    for (int m : held) {
        bool nearComputer = false;
        for (int n : sight.Nearest(m, PlayerBot::Neighbours)) {
            nearComputer = nearComputer || sight.Nodes[std::size_t(n)].Fraction > 0;
        }
        // Only full nodes move up, since the others are still growing, and one with a computer
        // among its nearest nodes stays to hold its place.
        if (front >= 0 && m != front && !busy[std::size_t(m)] && sight.Nodes[std::size_t(m)].Full() &&
            !nearComputer) {
            moves.push_back({nodes[std::size_t(m)], nodes[std::size_t(front)], {}});
        }
    }
    return moves;
}
} // namespace

// Compares with BotKindName, so the spelling lives in one place and the match is exact, including
// case. A new kind has to be added to this list as well as to the switch there.
std::optional<BotKind> BotKindFromName(std::string_view name) {
    for (BotKind kind :
         {BotKind::Idle, BotKind::Greedy, BotKind::Cautious, BotKind::Casual, BotKind::Expert}) {
        if (name == BotKindName(kind)) {
            return kind;
        }
    }
    return std::nullopt;
}

const char* BotKindName(BotKind kind) {
    switch (kind) {
    case BotKind::Idle:
        return "idle";
    case BotKind::Greedy:
        return "greedy";
    case BotKind::Cautious:
        return "cautious";
    case BotKind::Casual:
        return "casual";
    case BotKind::Expert:
        return "expert";
    }
    return "idle";
}

// The object outlives scene loads, so one bot plays battle after battle and its totals carry on.
PlayerBot* PlayerBot::Create(World& world, BotKind kind) {
    SceneObject* object = world.CreateObject("PlayerBot");
    world.KeepAcrossLoads(object);
    return object->AddComponent<PlayerBot>(kind);
}

// Only the casual kind draws random numbers. A null random is allowed: a default-made generator
// then serves for this one call.
std::vector<BotMove> PlayerBot::Decide(BotKind kind, const std::vector<Node*>& nodes, int playerFraction,
                                       SeededRandom* random) {
    SeededRandom fallback;
    switch (kind) {
    case BotKind::Casual:
        return DecideCasual(nodes, playerFraction, random ? *random : fallback);
    case BotKind::Expert:
        return DecideExpert(nodes, playerFraction);
    case BotKind::Greedy:
        return DecideGreedy(nodes, playerFraction);
    case BotKind::Cautious:
        return DecideCautious(nodes, playerFraction);
    case BotKind::Idle:
        break;
    }
    return {};
}

// Returns true while the battle is being fought. Has to run before Think and StepDrag in a frame,
// because it clears what the previous battle left behind.
bool PlayerBot::WatchBattle(GameManager& manager) {
    double now = GetWorld().GameTime();
    if (_battle.Get() != &manager) {
        _battle = manager.GetHandle<GameManager>();
        _kind = _nextKind;
        _battleStart = now;
        _nextThink = now + ThinkSeconds;
        _battleLevel = manager.Level();
        _reported = false;
        _peakStrength = 0;
        _nextSample = now;
        // Drags left from the last battle go, and the step counter with them; otherwise the first
        // new drag would begin in the middle without a press.
        _drags.clear();
        _dragFrame = 0;
        _dragNotBefore = now;
        // Seeded from the run's seed and the battle, so each battle of a run plays its own way, and
        // the same way every time the run is repeated.
        const EngineOptions& options = EngineCore::Current().Options();
        // The factors keep seed, battle count and level apart: seed 7, count 2 and level 4 give
        // 7000021 + 15838 + 4 = 7015863.
        _random = SeededRandom(options.Seed.value_or(0) * 1000003u + std::uint64_t(_battles++) * 7919u +
                               std::uint64_t(_battleLevel));
        if (_kind == BotKind::Casual) {
            // Has to follow the seeding above, because the casual interval is drawn from _random.
            _nextThink = now + ThinkInterval();
        }
    }
    // Strength is sampled once a second (and at the end) for the battle's summary line.
    if (!_reported && (now >= _nextSample || manager.IsStageEnd())) {
        _nextSample = now + ThinkSeconds;
        // The sample taken at the stage's end also keeps the peak from being lower than the final
        // figure in the log line.
        _peakStrength = std::max(_peakStrength, PlayerStrength(manager));
    }
    if (manager.IsStageEnd()) {
        if (!_reported) {
            // The end screen lasts many frames; this flag lets the battle be counted and logged
            // once.
            _reported = true;
            bool won = manager.IsStageWon();
            ++(won ? _wins : _losses);
            char seconds[32];
            std::snprintf(seconds, sizeof seconds, "%.1f", now - _battleStart);
            Log::Info(std::string("Bot ") + BotKindName(_kind) + ": level " +
                      std::to_string(SaturatingAdd(_battleLevel, 1)) + (won ? " won" : " lost") + " after " +
                      seconds + " s, units peak " + std::to_string(_peakStrength) + " final " +
                      std::to_string(PlayerStrength(manager)));
        }
        return false;
    }
    return true;
}

// Adds the units standing in the player's nodes and those under way, so sending units out does not
// look like a loss: nodes with 12 and 5 and three active units make 20. Sums stop at the int limit
// instead of wrapping.
int PlayerBot::PlayerStrength(const GameManager& manager) const {
    int total = 0;
    for (const Node* node : manager.Nodes()) {
        if (Owned(node, 0)) {
            total = SaturatingAdd(total, node->UnitCount());
        }
    }
    for (const Unit* unit : GetWorld().FindObjectsOfType<Unit>()) {
        if (unit->Fraction() == 0 && unit->IsActive()) {
            total = SaturatingAdd(total, 1);
        }
    }
    return total;
}

void PlayerBot::OnFrame() {
    // The world is searched only when the handle no longer leads to a manager, not on every frame
    // of a battle.
    GameManager* manager = _battle.Get();
    if (!manager) {
        manager = GetWorld().FindObjectOfType<GameManager>();
    }
    if (!manager || !WatchBattle(*manager)) {
        return;
    }
    if (_drags.empty() && GetWorld().GameTime() >= _nextThink) {
        Think(*manager);
    }
    // Holds back the first press of a casual plan until its reaction time is over. For a plan
    // without a delay, the press can come in the same frame as the decision.
    if (GetWorld().GameTime() >= _dragNotBefore) {
        StepDrag();
    }
}

// For the casual kind each call draws a number and so moves the generator on; call it once per
// decision.
double PlayerBot::ThinkInterval() {
    switch (_kind) {
    case BotKind::Casual:
        return CasualEveryMin + (CasualEveryMax - CasualEveryMin) * _random.NextDouble();
    case BotKind::Expert:
        return ExpertThinkSeconds;
    default:
        return ThinkSeconds;
    }
}

void PlayerBot::Think(GameManager& manager) {
    double now = GetWorld().GameTime();
    _nextThink = now + ThinkInterval();
    // Gathering needs the gathering input; with single drags every sender drags on its own.
    const bool gathers = GetWorld().FindObjectOfType<MultiControlSystem>() != nullptr;
    for (const BotMove& move : Decide(_kind, manager.Nodes(), 0, &_random)) {
        // Handles and not pointers, because the drag runs over later frames and a node may be gone
        // by then.
        PendingDrag drag{move.From->GetHandle<Node>(), move.To->GetHandle<Node>(), {}};
        for (Node* via : move.Via) {
            if (gathers) {
                drag.Via.push_back(via->GetHandle<Node>());
            } else {
                // Without gathering, a move from A over B and C to T becomes three drags: B to T,
                // C to T and finally A to T.
                _drags.push_back({via->GetHandle<Node>(), drag.To, {}});
            }
        }
        _drags.push_back(std::move(drag));
    }
    if (_kind == BotKind::Casual && !_drags.empty()) {
        _dragNotBefore = now + CasualReactMin + (CasualReactMax - CasualReactMin) * _random.NextDouble();
    }
}

// One drag at a time, a frame per step: press on the source, move over the gathered nodes to the
// target, release there.
void PlayerBot::StepDrag() {
    // Loops only to discard drags that can no longer be made, so a dead entry costs no frame. Any
    // real step returns.
    while (!_drags.empty()) {
        Camera* camera = Camera::Main();
        const PendingDrag& drag = _drags.front();
        Node* from = drag.From.Get();
        Node* to = drag.To.Get();
        // Ownership matters before the press alone; once begun, the drag goes on even if the
        // source changes hands.
        if (!camera || !from || !to || (_dragFrame == 0 && !Owned(from, 0))) {
            _drags.pop_front();
            _dragFrame = 0;
            continue;
        }
        if (_dragFrame == 0) {
            // The screen path is fixed at the press and the later steps follow it. Gathered nodes
            // that have gone are left out.
            _dragPath.clear();
            _dragPath.push_back(camera->WorldToScreen(from->Object().Position()).XY());
            for (const Handle<Node>& via : drag.Via) {
                if (Node* node = via.Get()) {
                    _dragPath.push_back(camera->WorldToScreen(node->Object().Position()).XY());
                }
            }
            _dragPath.push_back(camera->WorldToScreen(to->Object().Position()).XY());
            Input::InjectPointerDown(_dragPath.front());
        } else if (_dragFrame <= DragMoveFrames * int(_dragPath.size() - 1)) {
            int leg = (_dragFrame - 1) / DragMoveFrames;
            // t runs through 1/3, 2/3 and 1, so each leg ends exactly on its node and the pointer
            // touches every gathered one. Frame 3 ends leg 0; frame 4 starts leg 1 at 1/3.
            float t = float((_dragFrame - 1) % DragMoveFrames + 1) / float(DragMoveFrames);
            Vec2 a = _dragPath[std::size_t(leg)], b = _dragPath[std::size_t(leg) + 1];
            Input::InjectPointerMove(a + (b - a) * t);
        } else {
            Input::InjectPointerUp(_dragPath.back());
            // Ends the life of the entry that drag refers to, so nothing may read it after this.
            // The next drag presses on a later frame.
            _drags.pop_front();
            _dragFrame = 0;
            return;
        }
        ++_dragFrame;
        return;
    }
}

} // namespace fb
