#include "game/scenes/ArrowLineView.hpp"

#include <cmath>

#include "engine/core/SceneObject.hpp"
#include "engine/render/LineRenderer.hpp"
#include "engine/render/SpriteRenderer.hpp"
#include "game/battle/ArrowLine.hpp"

namespace fb {

void ArrowLineView::Sync() {
    auto* arrow = Object().GetComponent<ArrowLine>();
    auto* line = Object().GetComponent<LineRenderer>();
    if (!arrow || !line) {
        return;
    }
    // The input lifts the finger's end off the map plane; the line is drawn flat on the map.
    Vec3 from{arrow->Points[0].x, arrow->Points[0].y, 0};
    Vec3 to{arrow->Points[1].x, arrow->Points[1].y, 0};
    line->SetPositions({from, to});
    line->SetEnabled(arrow->Shown);
    SceneObject* head = Object().ChildCount() > 0 ? Object().Child(0) : nullptr;
    if (!head) {
        return;
    }
    Vec2 d = to.XY() - from.XY();
    bool visible = arrow->Shown && d.Length() > 0.05f;
    if (auto* sprite = head->GetComponent<SpriteRenderer>()) {
        sprite->SetEnabled(visible);
    }
    if (visible) {
        head->SetPosition(to);
        head->SetEulerAngles({0, 0, std::atan2(d.y, d.x) * 180.0f / Pi});
    }
}

} // namespace fb
