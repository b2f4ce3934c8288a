/*
 * Stops and restarts the battle by setting the global time scale, switching the map's input
 * components and showing the pause panel. Pause and Resume form a pair guarded by one flag;
 * Escape, Restart and Menu all go through them.
 */
#include "game/scenes/BattlePause.hpp"

#include "engine/core/Input.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/core/Time.hpp"
#include "engine/core/World.hpp"
#include "game/battle/ControlSystem.hpp"
#include "game/battle/EndStageController.hpp"
#include "game/battle/GameManager.hpp"
#include "game/battle/MultiControlSystem.hpp"
#include "game/battle/TutorialArrow.hpp"
#include "game/scenes/BattleZoom.hpp"

namespace fb {

void BattlePause::Pause() {
    GameManager* manager = _manager.Get();
    // Once the stage is decided its end screen takes over; a pause on top of it would hide it.
    if (_paused || (manager && manager->IsStageEnd())) {
        return;
    }
    _paused = true;
    // The early return above protects this value: a second pause would save 0 here, and Resume
    // would then leave time stopped.
    _scaleBefore = Time::TimeScale();
    Time::SetTimeScale(0);
    SetMapInput(false);
    if (SceneObject* panel = _panel.Get()) {
        panel->SetActive(true);
    }
    Log::Info("Battle paused");
}

void BattlePause::Resume() {
    if (!_paused) {
        return;
    }
    _paused = false;
    Time::SetTimeScale(_scaleBefore);
    SetMapInput(true);
    if (SceneObject* panel = _panel.Get()) {
        panel->SetActive(false);
    }
    Log::Info("Battle resumed");
}

void BattlePause::Restart() {
    // Comes first so that the next scene does not inherit a time scale of 0; when not paused it
    // does nothing.
    Resume();
    if (EndStageController* end = _end.Get()) {
        end->RestartGame();
    }
}

void BattlePause::Menu() {
    Resume();
    if (EndStageController* end = _end.Get()) {
        end->LoadMenu();
    }
}

void BattlePause::OnFrame() {
    if (Input::KeyDown(Key::Escape)) {
        if (_paused) {
            Resume();
        } else {
            Pause();
        }
    }
}

void BattlePause::OnDestroyed() {
    // The time scale is global and outlives this component, so a scene torn down while paused has
    // to put it back.
    if (_paused) {
        Time::SetTimeScale(_scaleBefore);
    }
}

void BattlePause::SetMapInput(bool on) {
    World& world = GetWorld();
    // Looks the components up on each call, so no handles to them need to be kept between pause
    // and resume.
    for (ControlSystem* c : world.FindObjectsOfType<ControlSystem>()) {
        c->SetEnabled(on);
    }
    for (MultiControlSystem* c : world.FindObjectsOfType<MultiControlSystem>()) {
        c->SetEnabled(on);
    }
    for (BattleZoom* z : world.FindObjectsOfType<BattleZoom>()) {
        z->SetEnabled(on);
    }
    for (TutorialArrow* t : world.FindObjectsOfType<TutorialArrow>()) {
        t->SetEnabled(on);
    }
}

} // namespace fb
