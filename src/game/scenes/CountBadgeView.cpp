/*
 * Lays out the count badge and its label under a node's ball. Everything goes through Place, which
 * works out position, size, tint and pattern afresh from the node's current state and returns
 * early if the node, badge or label is gone. Count and fraction changes call it, and so does each
 * frame of a running pop.
 */
#include "game/scenes/CountBadgeView.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/SceneObject.hpp"
#include "engine/core/Time.hpp"
#include "engine/render/RegionRenderer.hpp"
#include "engine/render/SpriteRenderer.hpp"
#include "game/battle/Node.hpp"

namespace fb {

Vec2 CountBadgeView::Centre(const CountBadgeLook& look, float ballScale) {
    return {0, -(ballScale * look.BallRadius + look.Gap + look.Size.y * 0.5f)};
}

// A negative count is sized as 0, so a minus sign never widens the badge. 125 has one digit past
// two, giving 0.36 + 0.1 = 0.46.
Vec2 CountBadgeView::Size(const CountBadgeLook& look, int count) {
    int digits = int(std::to_string(std::max(count, 0)).size());
    return {look.Size.x + look.DigitWidth * float(std::max(digits - 2, 0)), look.Size.y};
}

void CountBadgeView::OnCreate() {
    if (Node* node = Object().GetComponent<Node>()) {
        node->OnUnitCountChange.Subscribe([this](int) { Place(); }, this);
        node->OnFractionChange.Subscribe([this](int) { Place(); }, this);
    }
}

void CountBadgeView::OnFirstFrame() {
    Place();
}

void CountBadgeView::OnFrame() {
    if (_popT < 0) {
        return;
    }
    _popT += Time::DeltaTime();
    if (_popT >= _look.PopSeconds) {
        _popT = -1;
    }
    // Also runs on the frame that ends the pop, when _popT is already -1, so the badge settles at
    // exactly its resting size.
    Place();
}

void CountBadgeView::Place() {
    Node* node = Object().GetComponent<Node>();
    SceneObject* badge = _badge.Get();
    SceneObject* label = _label.Get();
    if (!node || !badge || !label) {
        return;
    }
    SceneObject* ball = node->MainBall();
    float ballScale = ball ? std::fabs(ball->LocalScale().y) : 0;
    // Up quickly, back down with a small overshoot: a sine hump over the pop's time.
    float pop = 1;
    if (_popT >= 0) {
        float t = std::clamp(_popT / _look.PopSeconds, 0.0f, 1.0f);
        pop = 1 + (_look.PopScale - 1) * std::sin(t * Pi) * (1 - t * 0.3f);
    }
    Vec2 centre = Centre(_look, ballScale);
    Vec2 size = Size(_look, node->UnitCount()) * pop;
    badge->SetLocalPosition({centre, 0});
    badge->SetLocalScale({size.x / _spriteWidth, size.y / _spriteWidth, 1});
    label->SetLocalPosition({centre, 0});
    if (auto* sprite = badge->GetComponent<SpriteRenderer>(); sprite && _tintSource) {
        sprite->SetColor(_tintSource(node->Fraction()));
    }
    // The label's x sign belongs to the count shower (it unmirrors mirrored nodes).
    Vec3 ls = label->LocalScale();
    float k = _look.LabelScale * pop;
    label->SetLocalScale({ls.x < 0 ? -k : k, k, k});
    // Has to come after the badge's new scale is set, since the height is measured through it and
    // so includes the pop.
    if (RegionRenderer* marks = _marks.Get(); marks && _patternSource) {
        // The badge's height on the map, through every scale above it.
        float height = (badge->TransformPoint({0, _spriteWidth / 2, 0}) -
                        badge->TransformPoint({0, -_spriteWidth / 2, 0}))
                           .Length();
        marks->SetPattern(_patternSource(node->Fraction(), height));
    }
}

} // namespace fb
