/*
 * Turns a button's state into a tint and its click into two listener lists. The setters for the
 * interactable and pressed flags both end in ApplyTint, so the graphic follows each change.
 */
#include "engine/ui/Button.hpp"

#include "engine/core/SceneObject.hpp"
#include "engine/ui/CanvasGroup.hpp"
#include "engine/ui/Graphic.hpp"

namespace fb {

void Button::SetInteractable(bool interactable) {
    _interactable = interactable;
    ApplyTint();
}

bool Button::IsInteractable() const {
    return _interactable && IsActive() && CanvasGroup::InteractableAt(Object());
}

Subscription Button::AddListener(std::function<void()> listener, const Component* owner) {
    return _code.Subscribe(std::move(listener), owner);
}

Subscription Button::AddSceneListener(std::function<void()> listener, const Component* owner) {
    return _scene.Subscribe(std::move(listener), owner);
}

// Does not check IsInteractable, so a caller that must respect a locked button has to ask first.
void Button::Click() {
    _scene.Raise();
    _code.Raise();
}

void Button::SetTargetGraphic(Graphic* graphic) {
    // Null clears the handle, which sends TargetGraphic back to the graphic on the button's own
    // object.
    _target = graphic ? graphic->GetHandle<Graphic>() : Handle<Graphic>();
}

Graphic* Button::TargetGraphic() const {
    if (Graphic* target = _target.Get()) {
        return target;
    }
    return Object().GetComponent<Graphic>();
}

void Button::SetPressed(bool pressed) {
    _pressed = pressed;
    ApplyTint();
}

void Button::OnDeactivate() {
    // Without this, a button hidden in mid-press would still be tinted as pressed when shown
    // again.
    SetPressed(false);
}

void Button::ApplyTint() {
    Graphic* g = TargetGraphic();
    if (!g) {
        return;
    }
    // Tested before the press, so a disabled button stays half transparent even while held.
    if (!_interactable) {
        g->SetTint({0.78f, 0.78f, 0.78f, 0.5f});
    } else if (_pressed) {
        g->SetTint({0.78f, 0.78f, 0.78f, 1});
    } else {
        g->SetTint(Color::White());
    }
}

} // namespace fb
