#pragma once
// Presses the button on its object from code, exactly as a tap would.

#include "engine/core/Component.hpp"
#include "engine/core/Handle.hpp"

namespace fb {

class Button;

class ButtonCaller : public Component {
public:
    void CallButton();

protected:
    void OnCreate() override;

private:
    Handle<Button> _button;
};

// Hides its observed object on activation, in every build.
class ShowOnlyInDebugMode : public Component {
public:
    void SetObserved(Handle<SceneObject> observed) { _observedGO = observed; }

protected:
    void OnActivate() override;

private:
    Handle<SceneObject> _observedGO;
};

// Marks the gift strip's object; no behaviour.
class BonusTape : public Component {};

} // namespace fb
