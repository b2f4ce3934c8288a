#pragma once
// The menu's controller: writes the switch defaults on a first launch and starts the battle behind a
// short fade.

#include "engine/core/Component.hpp"
#include "engine/core/Handle.hpp"

namespace fb {

class Animator;

class MenuUI : public Component {
public:
    static constexpr const char* FadeTrigger = "Fade";
    static constexpr const char* GameplayScene = "Gameplay";
    static constexpr double FadeSeconds = 0.5;

    // Scene-set: the fade overlay's animator; its object is switched on when the battle starts.
    void SetFade(Handle<Animator> fade) { _fade = fade; }
    // Button target: fades out and loads the battle 0.5 s later.
    void LoadGame();

protected:
    void OnFirstFrame() override;

private:
    Routine LoadGameAfterFade();
    Handle<Animator> _fade;
};

} // namespace fb
