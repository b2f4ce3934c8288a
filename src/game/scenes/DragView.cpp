/*
 * Draws the feedback of a drag from a pool of renderers that OnCreate builds once and later calls
 * only move, recolour and switch on or off. Each OnAfterFrame reads the current selection afresh
 * from the single or the multi control system, works out sources and target, and passes them to
 * Ring and UnitsLeaving. With no source selected, Hide switches everything off and forgets the
 * join times. The _shown flag links the two: it lets Hide do its work once and return early until
 * something is drawn again.
 */
#include "game/scenes/DragView.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Input.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/core/Time.hpp"
#include "engine/core/World.hpp"
#include "engine/render/SpriteRenderer.hpp"
#include "engine/render/WorldText.hpp"
#include "game/battle/ControlSystem.hpp"
#include "game/battle/MultiControlSystem.hpp"
#include "game/battle/Node.hpp"
#include "game/battle/NodeQuery.hpp"
#include "game/scenes/BallCharacter.hpp"
#include "game/scenes/BattleEffects.hpp"

namespace fb {

// Each node keeps one unit back, and a null, empty or one-unit node adds 0, so counts of 10, 1 and
// 0 give 9. The sum saturates instead of overflowing.
int DragView::UnitsLeaving(const std::vector<Node*>& sources) {
    int total = 0;
    for (Node* node : sources) {
        total = SaturatingAdd(total, node ? std::max(node->UnitCount() - 1, 0) : 0);
    }
    return total;
}

void DragView::OnCreate() {
    World& world = GetWorld();
    // At least two rings, because OnAfterFrame keeps one free for the target and a source needs
    // another.
    for (int i = 0; i < std::max(_look.Rings, 2); ++i) {
        SceneObject* o = world.CreateObject("DragRing", &Object());
        auto* r = o->AddComponent<SpriteRenderer>();
        r->SetSprite(_look.Ring);
        r->SetSortingOrder(_look.Order);
        _rings.push_back(r->GetHandle<SpriteRenderer>());
    }
    SceneObject* badge = world.CreateObject("DragCountBadge", &Object());
    auto* b = badge->AddComponent<SpriteRenderer>();
    b->SetSprite(_look.Badge);
    b->SetColor(_look.BadgeColor);
    b->SetSortingOrder(_look.Order + 1);
    _badge = b->GetHandle<SpriteRenderer>();
    SceneObject* label = world.CreateObject("DragCount", &Object());
    auto* t = label->AddComponent<WorldText>();
    t->SetFontSize(_look.FontSize);
    t->SetColor(_look.TextColor);
    t->SetSortingOrder(_look.Order + 2);
    _count = t->GetHandle<WorldText>();
    // _shown starts out true, so this first call gets past the early return and switches the new
    // renderers off.
    Hide();
}

void DragView::Hide() {
    if (!_shown) {
        return;
    }
    _shown = false;
    _shownCount = -1;
    // Forgetting the join times makes a ball pop again when the next drag picks it up.
    _joined.clear();
    for (auto& ring : _rings) {
        if (SpriteRenderer* r = ring.Get()) {
            r->SetEnabled(false);
        }
    }
    if (SpriteRenderer* b = _badge.Get()) {
        b->SetEnabled(false);
    }
    if (WorldText* t = _count.Get()) {
        t->SetEnabled(false);
    }
}

void DragView::Ring(std::size_t index, Node* node, Color color, float pulse) {
    SpriteRenderer* r = index < _rings.size() ? _rings[index].Get() : nullptr;
    if (!r || !r->GetSprite()) {
        return;
    }
    float size = 2 * BallRadius(*node, _look.CharacterScale) * _look.RingScale * pulse;
    // Scale that brings the sprite's own width to the wanted one: radius 0.5, RingScale 1.25 and
    // pulse 1 ask for 1.25 units, so a sprite 2 units wide gets 0.625.
    float k = size / r->GetSprite()->WorldSize().x;
    r->Object().SetPosition({node->WorldPosition(), 0});
    r->Object().SetRotation(node->Object().Rotation());
    r->Object().SetLocalScale({k, k, 1});
    r->SetColor(color);
    r->SetEnabled(true);
}

void DragView::OnAfterFrame() {
    // The search runs on the first call only, so the control systems must exist by then.
    if (!_lookedUp) {
        _lookedUp = true;
        auto singles = GetWorld().FindObjectsOfType<ControlSystem>();
        auto multis = GetWorld().FindObjectsOfType<MultiControlSystem>();
        if (!singles.empty()) {
            _single = singles.front()->GetHandle<ControlSystem>();
        }
        if (!multis.empty()) {
            _multi = multis.front()->GetHandle<MultiControlSystem>();
        }
    }
    std::vector<Node*>& sources = _sources;
    sources.clear();
    Node* target = nullptr;
    Vec3 pointer = NodeQuery::PointerWorld();
    // A single drag with a source wins; the multi selection is read only without one.
    if (ControlSystem* single = _single.Get(); single && single->Source()) {
        sources.push_back(single->Source());
        target = single->CurrentNode();
    } else if (MultiControlSystem* multi = _multi.Get()) {
        for (const Handle<Node>& handle : multi->SelectedNodes()) {
            if (Node* node = handle.Get()) {
                sources.push_back(node);
            }
        }
        target = sources.empty() ? nullptr : NodeQuery::At(pointer);
    }
    if (sources.empty()) {
        Hide();
        return;
    }
    _shown = true;
    // When each ball joined the drag, so a ball that joins a gather pops its ring.
    const double now = Time::GameTime();
    // This runs before the target is taken out of the sources, so a gathered node under the finger
    // keeps its join time and does not pop again when the finger moves off it.
    std::erase_if(_joined, [&](const Joined& j) {
        return std::find(sources.begin(), sources.end(), j.Node.Get()) == sources.end();
    });
    for (Node* node : sources) {
        if (std::none_of(_joined.begin(), _joined.end(), [&](const Joined& j) { return j.Node == node; })) {
            _joined.push_back({node->GetHandle<Node>(), now});
        }
    }
    // A gathered node under the finger is where the others would go: it takes the target's ring and
    // none of its own units leave.
    if (auto it = std::find(sources.begin(), sources.end(), target); it != sources.end()) {
        // A lone source under the finger keeps its own ring and has no target. Otherwise at least
        // one source remains after the erase, which sources.front() below relies on.
        if (sources.size() == 1) {
            target = nullptr;
        } else {
            sources.erase(it);
        }
    }
    // A slow breath on the rings, so a held selection looks alive.
    float pulse = 1 + 0.05f * std::sin(float(Time::GameTime()) * 2 * Pi * 1.5f);
    Color own = BattleEffects::ColourOf(0);
    std::size_t used = 0;
    for (Node* node : sources) {
        // Sources stop one ring short of the pool so the target still gets one: 12 rings mark up
        // to 11 sources. The count still includes the unmarked ones.
        if (used + 1 < _rings.size()) {
            float pop = 1;
            for (const Joined& j : _joined) {
                if (j.Node == node) {
                    // With JoinPop 0.4 over 0.25 seconds the factor is 1.4 on joining, 1.2 after
                    // 0.125 seconds and 1 from 0.25 on.
                    pop += _look.JoinPop * Clamp01(1 - float(now - j.At) / _look.JoinPopSeconds);
                }
            }
            // Lightened, so it shows over the player's own land.
            Ring(used++, node, {0.55f + own.r * 0.45f, 0.55f + own.g * 0.45f, 0.55f + own.b * 0.45f, 1},
                 pulse * pop);
        }
    }
    if (target) {
        // The inverse pulse makes the target's ring shrink while the source rings grow.
        Ring(used++, target, _look.TargetRing, 1 / pulse);
    }
    // Switches off rings left over from a frame that had more sources or a target.
    for (; used < _rings.size(); ++used) {
        if (SpriteRenderer* r = _rings[used].Get()) {
            r->SetEnabled(false);
        }
    }

    // The count sits just past the tip: over the target when there is one, else over the finger.
    Vec2 tip =
        target ? target->WorldPosition() + Vec2{0, BallRadius(*target, _look.CharacterScale)} : pointer.XY();
    Vec3 at{tip + _look.CountOffset, 0};
    // Labels face the camera the way the balls do.
    Quat facing = sources.front()->Object().Rotation();
    // Counted after the target has left the sources, so its units are not included.
    _shownCount = UnitsLeaving(sources);
    std::string text = std::to_string(_shownCount);
    if (WorldText* t = _count.Get()) {
        t->SetText(text);
        t->Object().SetPosition(at);
        t->Object().SetRotation(facing);
        t->SetEnabled(true);
    }
    if (SpriteRenderer* b = _badge.Get(); b && b->GetSprite()) {
        float h = _look.FontSize * 1.15f;
        // The badge widens with the digits: at font size 0.3 the height is 0.345, and two digits
        // give 0.345 * 1.8 = 0.621.
        float w = h * (0.9f + 0.45f * float(text.size()));
        Vec2 size = b->GetSprite()->WorldSize();
        b->Object().SetPosition(at);
        b->Object().SetRotation(facing);
        b->Object().SetLocalScale({w / size.x, h / size.y, 1});
        b->SetEnabled(true);
    }
}

} // namespace fb
