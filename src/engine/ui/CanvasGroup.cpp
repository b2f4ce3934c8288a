/*
 * Both answers are worked out on each call by walking from the object up to its root, so a changed
 * group counts at once.
 */
#include "engine/ui/CanvasGroup.hpp"

#include "engine/core/SceneObject.hpp"

namespace fb {

float CanvasGroup::AlphaAt(const SceneObject& object) {
    float alpha = 1;
    for (const SceneObject* o = &object; o; o = o->Parent()) {
        alpha *= OwnAlpha(*o);
    }
    return alpha;
}

float CanvasGroup::OwnAlpha(const SceneObject& object) {
    float alpha = 1;
    for (CanvasGroup* g : object.GetComponents<CanvasGroup>()) {
        // A disabled group counts as 1; two enabled ones at 0.5 on the same object give 0.25.
        if (g->Enabled()) {
            alpha *= g->_alpha;
        }
    }
    return alpha;
}

bool CanvasGroup::InteractableAt(const SceneObject& object) {
    for (const SceneObject* o = &object; o; o = o->Parent()) {
        for (CanvasGroup* g : o->GetComponents<CanvasGroup>()) {
            if (g->Enabled() && !g->_interactable) {
                return false;
            }
        }
    }
    return true;
}

} // namespace fb
