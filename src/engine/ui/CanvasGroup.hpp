#pragma once
// Fades and locks a whole UI subtree: its alpha multiplies into every graphic below it; a group that
// is not interactable disables the buttons below it.

#include "engine/core/Component.hpp"

namespace fb {

class SceneObject;

class CanvasGroup : public Component {
public:
    float Alpha() const { return _alpha; }
    void SetAlpha(float alpha) { _alpha = alpha < 0 ? 0 : (alpha > 1 ? 1 : alpha); }
    bool Interactable() const { return _interactable; }
    void SetInteractable(bool interactable) { _interactable = interactable; }

    // The product of the enabled groups on the object and above it.
    static float AlphaAt(const SceneObject& object);
    // The product of the enabled groups on the object itself.
    static float OwnAlpha(const SceneObject& object);
    // False when an enabled group on the object or above it is not interactable.
    static bool InteractableAt(const SceneObject& object);

private:
    float _alpha = 1;
    bool _interactable = true;
};

} // namespace fb
