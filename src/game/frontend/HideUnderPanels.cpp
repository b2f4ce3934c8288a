#include "game/frontend/HideUnderPanels.hpp"

#include <algorithm>

#include "engine/core/SceneObject.hpp"
#include "engine/ui/CanvasGroup.hpp"
#include "engine/ui/RectTransform.hpp"

namespace fb {

namespace {
void FindCards(SceneObject& object, std::vector<Handle<SceneObject>>& out) {
    const std::string& name = object.Name();
    if (name.size() > 4 && name.ends_with("Card")) {
        out.push_back(object.GetHandle());
    }
    for (SceneObject* child : object.Children()) {
        FindCards(*child, out);
    }
}

bool Meet(const Rect& a, const Rect& b) {
    return std::min(a.x + a.width, b.x + b.width) > std::max(a.x, b.x) &&
           std::min(a.y + a.height, b.y + b.height) > std::max(a.y, b.y);
}
} // namespace

void HideUnderPanels::OnFirstFrame() {
    if (SceneObject* layer = _layer.Get()) {
        FindCards(*layer, _cards);
    }
    for (SceneObject* child : Object().Children()) {
        // A group of its own, so the child's other groups (its fades and pops) keep their say.
        _groups.push_back(child->AddComponent<CanvasGroup>()->GetHandle<CanvasGroup>());
    }
}

void HideUnderPanels::OnAfterFrame() {
    // Both rectangles are on screen in pixels, so canvases of different scales compare.
    std::vector<Rect> open;
    for (const Handle<SceneObject>& c : _cards) {
        SceneObject* card = c.Get();
        RectTransform* rt = card && card->ActiveInHierarchy() ? card->GetComponent<RectTransform>() : nullptr;
        if (rt) {
            open.push_back(rt->ScreenRect());
        }
    }
    for (const Handle<CanvasGroup>& g : _groups) {
        CanvasGroup* group = g.Get();
        RectTransform* rt = group ? group->Object().GetComponent<RectTransform>() : nullptr;
        if (!rt) {
            continue;
        }
        // With no panel open (most frames, a whole battle) nothing is covered, and the children's places
        // on screen are not worked out: that was half of a headless battle frame.
        bool covered = !open.empty() &&
                       std::any_of(open.begin(), open.end(),
                                   [&, r = rt->ScreenRect()](const Rect& card) { return Meet(r, card); });
        group->SetAlpha(covered ? 0.0f : 1.0f);
        group->SetInteractable(!covered);
    }
}

} // namespace fb
