#pragma once
// A tappable UI control: a tap that is pressed and released on it raises its click. Listeners wired in
// the scene and listeners added by code are kept apart, so code can replace its own listeners without
// touching the scene's. The target graphic (default: the graphic on the same object) is tinted while
// pressed and while not interactable.

#include <functional>

#include "engine/core/Component.hpp"
#include "engine/core/Event.hpp"
#include "engine/core/Handle.hpp"
#include "engine/core/Math.hpp"

namespace fb {

class Graphic;

class Button : public Component {
public:
    bool Interactable() const { return _interactable; }
    void SetInteractable(bool interactable);
    // Interactable, enabled, active, and no canvas group above says otherwise.
    bool IsInteractable() const;

    // Listeners added by code.
    Subscription AddListener(std::function<void()> listener, const Component* owner = nullptr);
    void RemoveListener(Subscription subscription) { _code.Unsubscribe(subscription); }
    void RemoveAllCodeListeners() { _code.Clear(); }
    int CodeListenerCount() const { return _code.ListenerCount(); }
    // Listeners wired by the scene's composition.
    Subscription AddSceneListener(std::function<void()> listener, const Component* owner = nullptr);
    int SceneListenerCount() const { return _scene.ListenerCount(); }

    // Raises the click exactly as a tap would: scene listeners first, then code listeners.
    void Click();

    Graphic* TargetGraphic() const;
    void SetTargetGraphic(Graphic* graphic);
    // Called by the UI pointer handling.
    void SetPressed(bool pressed);

protected:
    void OnDeactivate() override;

private:
    void ApplyTint();
    Event<> _scene;
    Event<> _code;
    Handle<Graphic> _target;
    bool _interactable = true;
    bool _pressed = false;
};

} // namespace fb
