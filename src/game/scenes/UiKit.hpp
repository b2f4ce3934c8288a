#pragma once
// Small builders for the scenes' UI: canvases, panels, labels, buttons and the screen fader, so every
// screen is put together from the same few parts.

#include <functional>
#include <string>

#include "engine/core/Handle.hpp"
#include "engine/core/Math.hpp"
#include "engine/render/Sprite.hpp"

namespace fb {

class Animator;
class Button;
class Component;
class Image;
class InputField;
class RectTransform;
class SceneObject;
class Text;
class World;
struct SceneLook;

namespace ui {

// A UI object with its rectangle transform.
SceneObject* Object(World& world, const std::string& name, SceneObject* parent);
RectTransform* Rect(SceneObject* object);
// A root canvas drawn at this order (higher on top).
SceneObject* Canvas(World& world, const std::string& name, int sortingOrder);
// A rectangle anchored at one point of its parent, at an offset from it.
SceneObject* Anchored(World& world, const std::string& name, SceneObject* parent, Vec2 anchor, Vec2 offset,
                      Vec2 size);
Image* AddImage(SceneObject* object, Color color, SpritePtr sprite = nullptr);
// A text stretched over its parent (or sized when size is given) that lets taps through. Its text is a
// message of the catalogues, shown in the player's language (a text with no entry shows as it is).
Text* Label(World& world, const std::string& name, SceneObject* parent, const std::string& text,
            float fontSize, Color color, bool bold = true);
// Fills the object's rectangle with a colour and rounded corners of the given radius (drawn under the
// object's other children; taps go through).
void RoundedFill(World& world, SceneObject* object, Color color, float radius);
// A label with a dark outline around every letter, so white text reads on light colours.
Text* OutlinedLabel(World& world, const std::string& name, SceneObject* parent, const std::string& text,
                    float fontSize, Color color, Color outline, float width);
// A coloured button with a centred caption (a message, as a label's).
Button* MakeButton(World& world, const std::string& name, SceneObject* parent, const std::string& caption,
                   Color color, Vec2 anchor, Vec2 offset, Vec2 size, float fontSize = 72);
// Recolours a button made by MakeButton: its face and the darker lip under it.
void PaintButton(Button* button, Color color);
// The icons texts can show inline: "<sprite name=coin>" and "<sprite name=ad>".
void RegisterTextIcons();
// Wires a click to fn in the scene; fn is dropped with its owner.
void OnClick(Button* button, const Component* owner, std::function<void()> fn);
// Wires a click to one operation of a component, skipped once the component is gone.
template <class Target> void CallOnClick(Button* button, Target& target, void (Target::*action)()) {
    Handle<Target> handle = target.template GetHandle<Target>();
    OnClick(button, &target, [handle, action] {
        if (Target* t = handle.Get()) {
            (t->*action)();
        }
    });
}
// A white field the player types into, anchored at the top of its parent: tap it and type; the typed
// text is drawn at this size, and the placeholder (a message) shows while it is empty.
InputField* TextField(World& world, const std::string& name, SceneObject* parent, Vec2 offset, Vec2 size,
                      float fontSize, const std::string& placeholder, const SceneLook& look);
// A full-screen black image over everything: starts clear and fades in on the trigger "Fade". Its
// object is named "Fader".
Animator* Fader(World& world, SceneObject* canvas, const SceneLook& look);

} // namespace ui
} // namespace fb
