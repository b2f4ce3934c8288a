#include "game/frontend/MenuUI.hpp"

#include "engine/animation/Animator.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/core/World.hpp"
#include "engine/storage/Stores.hpp"
#include "game/cosmetics/ConvertOldSaveSkinToNew.hpp"

namespace fb {

void MenuUI::OnFirstFrame() {
    // Ownership kept by the older release moves into the owned lists once per install, before the
    // menu shows anything the player owns.
    ConvertOldSaveSkinToNew::Convert();
    // A first launch has every switch on.
    for (const char* key : {"Voices", "Music", "Vibro"}) {
        if (!Settings::HasKey(key)) {
            Settings::SetInt(key, 1);
        }
    }
}

void MenuUI::LoadGame() {
    if (Animator* fade = _fade.Get()) {
        fade->Object().SetActive(true);
        fade->SetTrigger(FadeTrigger);
    }
    StartRoutine(LoadGameAfterFade());
}

Routine MenuUI::LoadGameAfterFade() {
    co_await WaitSeconds(FadeSeconds);
    GetWorld().LoadScene(GameplayScene);
}

} // namespace fb
