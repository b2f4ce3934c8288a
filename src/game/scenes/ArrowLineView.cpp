#include "game/scenes/ArrowLineView.hpp"

#include <cmath>

#include "engine/core/SceneObject.hpp"
#include "engine/render/LineRenderer.hpp"
#include "engine/render/SpriteRenderer.hpp"
#include "game/battle/ArrowLine.hpp"
#include "game/battle/Node.hpp"
#include "game/battle/NodeQuery.hpp"
#include "game/scenes/BallCharacter.hpp"
#include "game/scenes/BattleEffects.hpp"

namespace fb {

namespace {
void Place(SceneObject* head, bool visible, Vec3 at, float degrees) {
    if (!head) {
        return;
    }
    if (auto* sprite = head->GetComponent<SpriteRenderer>()) {
        sprite->SetEnabled(visible);
    }
    if (visible) {
        head->SetPosition(at);
        head->SetEulerAngles({0, 0, degrees});
    }
}
} // namespace

void ArrowLineView::Sync() {
    ArrowLine* arrow = Own(_arrow);
    LineRenderer* line = Own(_line);
    if (!arrow || !line) {
        return;
    }
    // The pool keeps every arrow the player may need; a hidden one stays as it was last put away.
    if (!arrow->Shown && _hidden) {
        return;
    }
    _hidden = !arrow->Shown;
    // The input lifts the finger's end off the map plane; the line is drawn flat on the map.
    Vec3 from{arrow->Points[0].x, arrow->Points[0].y, 0};
    Vec3 to{arrow->Points[1].x, arrow->Points[1].y, 0};
    if (arrow->Shown && _characterScale > 0) {
        Node* source = NodeQuery::At(from);
        Node* target = NodeQuery::At(to);
        Vec2 d = to.XY() - from.XY();
        if (target && target != source) {
            to = {target->WorldPosition(), 0};
            d = to.XY() - from.XY();
            float r = BallRadius(*target, _characterScale);
            if (d.Length() > r) {
                to = to - Vec3{d.Normalized() * r, 0};
            }
        }
        if (source) {
            float r = BallRadius(*source, _characterScale);
            if (d.Length() > r) {
                from = from + Vec3{d.Normalized() * r, 0};
            }
        }
        Color c = BattleEffects::ColourOf(0);
        line->SetColor({c.r, c.g, c.b, 1});
        if (SceneObject* head = Object().FindChild("Head")) {
            if (auto* sprite = head->GetComponent<SpriteRenderer>()) {
                sprite->SetColor({c.r, c.g, c.b, 1});
            }
        }
    }
    Vec2 d = to.XY() - from.XY();
    bool visible = arrow->Shown && d.Length() > 0.05f;
    float degrees = std::atan2(d.y, d.x) * 180.0f / Pi;
    // The head's tip sits 0.41 of its width ahead of its centre; the line stops under the head.
    Vec3 head = visible && d.Length() > _headSize ? to - Vec3{d.Normalized() * (_headSize * 0.41f), 0} : to;
    line->SetPositions({from, head});
    line->SetEnabled(arrow->Shown);
    Place(Object().FindChild("Head"), visible, head, degrees);
    Place(Object().FindChild("HeadOutline"), visible, head, degrees);
    to = head;
    if (SceneObject* outline = Object().FindChild("Outline")) {
        if (auto* back = outline->GetComponent<LineRenderer>()) {
            back->SetPositions({from, to});
            back->SetEnabled(arrow->Shown);
        }
    }
}

} // namespace fb
