#pragma once
// The battle's pause: the pause button or Escape stops game time and shows a panel with resume, restart
// and menu. While paused nothing of the battle moves and the map takes no input, so a tap on the panel
// never reaches a node (nor ends the tutorial). Leaving the scene always gives time back.

#include "engine/core/Component.hpp"
#include "engine/core/Handle.hpp"

namespace fb {

class ControlSystem;
class EndStageController;
class GameManager;
class MultiControlSystem;
class TutorialArrow;

class BattlePause : public Component {
public:
    BattlePause(Handle<SceneObject> panel, Handle<GameManager> manager, Handle<EndStageController> end)
        : _panel(panel), _manager(manager), _end(end) {}

    bool IsPaused() const { return _paused; }
    // Button targets.
    void Pause();
    void Resume();
    void Restart();
    void Menu();

protected:
    void OnFrame() override;
    void OnDestroyed() override;

private:
    void SetMapInput(bool on);

    Handle<SceneObject> _panel;
    Handle<GameManager> _manager;
    Handle<EndStageController> _end;
    bool _paused = false;
    float _scaleBefore = 1;
};

} // namespace fb
