#pragma once
// The win and lose screens of the battle. Each is a full-screen object, off until the stage controller
// says the stage is over; their buttons leave through the end-of-stage controller.

namespace fb {

class EndStageController;
class GameManager;
class SceneObject;
class World;
struct SceneLook;

struct EndScreens {
    SceneObject* Win = nullptr;  // "WinScreen": NextButton, MenuButton
    SceneObject* Lose = nullptr; // "LoseScreen": RetryButton, MenuButton
};

EndScreens BuildEndScreens(World& world, SceneObject* canvas, GameManager& manager, EndStageController& end,
                           const SceneLook& look);

} // namespace fb
