#include "game/console/PlayerBot.hpp"

#include <algorithm>
#include <cstdio>
#include <limits>

#include "engine/core/Input.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/core/World.hpp"
#include "engine/render/Camera.hpp"
#include "game/battle/GameManager.hpp"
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
bool Computer(const Node* node) {
    return node->Fraction() >= 1;
}

// The weakest node matching the filter; the first of equals in the stage's order.
template <class Filter> Node* Weakest(const std::vector<Node*>& nodes, Filter filter) {
    Node* best = nullptr;
    for (Node* node : nodes) {
        if (filter(node) && (!best || node->UnitCount() < best->UnitCount())) {
            best = node;
        }
    }
    return best;
}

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
            if (Computer(other) && (!post.Threat || other->UnitCount() > post.Threat->UnitCount())) {
                post.Threat = other;
            }
        }
        posts.push_back(std::move(post));
    }
    // A sent node keeps one unit, so it can only beat a node holding fewer than it sends.
    auto canTake = [](const Node* from, const Node* to) {
        return (long long)from->UnitCount() - 1 > (long long)to->UnitCount() + 1;
    };
    Node* endangered = nullptr;
    int worstMargin = std::numeric_limits<int>::max();
    for (const Post& post : posts) {
        if (post.Threat) {
            int margin = SaturateToInt((long long)post.Self->UnitCount() - post.Threat->UnitCount());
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
            continue;
        }
        Node* target = nullptr;
        for (Node* other : post.Around) {
            if (!Owned(other, player) && canTake(post.Self, other) &&
                (!target || other->UnitCount() < target->UnitCount())) {
                target = other;
            }
        }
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
} // namespace

std::optional<BotKind> BotKindFromName(std::string_view name) {
    for (BotKind kind : {BotKind::Idle, BotKind::Greedy, BotKind::Cautious}) {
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
    }
    return "idle";
}

PlayerBot* PlayerBot::Create(World& world, BotKind kind) {
    SceneObject* object = world.CreateObject("PlayerBot");
    world.KeepAcrossLoads(object);
    return object->AddComponent<PlayerBot>(kind);
}

std::vector<BotMove> PlayerBot::Decide(BotKind kind, const std::vector<Node*>& nodes, int playerFraction) {
    switch (kind) {
    case BotKind::Greedy:
        return DecideGreedy(nodes, playerFraction);
    case BotKind::Cautious:
        return DecideCautious(nodes, playerFraction);
    case BotKind::Idle:
        break;
    }
    return {};
}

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
        _drags.clear();
        _dragFrame = 0;
    }
    // Strength is sampled once a second (and at the end) for the battle's summary line.
    if (!_reported && (now >= _nextSample || manager.IsStageEnd())) {
        _nextSample = now + ThinkSeconds;
        _peakStrength = std::max(_peakStrength, PlayerStrength(manager));
    }
    if (manager.IsStageEnd()) {
        if (!_reported) {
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
    GameManager* manager = _battle.Get();
    if (!manager) {
        manager = GetWorld().FindObjectOfType<GameManager>();
    }
    if (!manager || !WatchBattle(*manager)) {
        return;
    }
    if (_drags.empty() && GetWorld().GameTime() >= _nextThink) {
        _nextThink = GetWorld().GameTime() + ThinkSeconds;
        for (const BotMove& move : Decide(_kind, manager->Nodes())) {
            _drags.push_back({move.From->GetHandle<Node>(), move.To->GetHandle<Node>()});
        }
    }
    StepDrag();
}

// One drag at a time, a frame per step: press on the source, move, release on the target.
void PlayerBot::StepDrag() {
    while (!_drags.empty()) {
        Camera* camera = Camera::Main();
        Node* from = _drags.front().From.Get();
        Node* to = _drags.front().To.Get();
        if (!camera || !from || !to || (_dragFrame == 0 && !Owned(from, 0))) {
            _drags.pop_front();
            _dragFrame = 0;
            continue;
        }
        if (_dragFrame == 0) {
            _dragFrom = camera->WorldToScreen(from->Object().Position()).XY();
            _dragTo = camera->WorldToScreen(to->Object().Position()).XY();
            Input::InjectPointerDown(_dragFrom);
        } else if (_dragFrame <= DragMoveFrames) {
            float t = float(_dragFrame) / float(DragMoveFrames);
            Input::InjectPointerMove(_dragFrom + (_dragTo - _dragFrom) * t);
        } else {
            Input::InjectPointerUp(_dragTo);
            _drags.pop_front();
            _dragFrame = 0;
            return;
        }
        ++_dragFrame;
        return;
    }
}

} // namespace fb
