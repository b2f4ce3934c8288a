#pragma once
// The common frame of the menu's pop-ups: a shade over the screen, a card with a title, an empty
// content area for the pop-up's own controls, and a close button. Built hidden.

#include <string>

namespace fb {

class Button;
class SceneObject;
class World;
struct SceneLook;

struct PopUpFrame {
    SceneObject* Root = nullptr;    // named as given; the pop-up component goes here
    SceneObject* Content = nullptr; // "<name>Content"
    Button* Close = nullptr;        // "<name>CloseButton"
};

PopUpFrame BuildPopUpFrame(World& world, SceneObject* parent, const std::string& name,
                           const std::string& title, const SceneLook& look, float height = 900);

} // namespace fb
