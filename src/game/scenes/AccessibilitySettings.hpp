#pragma once
// The accessibility switches of the menu's settings panel (owner patterns, clear colours, large text,
// reduced motion); large text applies to the menu at once.

namespace fb {

class Animation;
class MenuUI;
class SceneObject;
class World;
struct SceneLook;
struct SettingsPanel;

// Adds the four switch rows to the panel (before it is laid out). Large text applies to the menu as
// soon as it is switched; the others take effect in the next battle.
void AddAccessibilitySwitches(World& world, SettingsPanel& panel, MenuUI& menu, const SceneLook& look,
                              Animation* (*squash)(SceneObject*));

} // namespace fb
