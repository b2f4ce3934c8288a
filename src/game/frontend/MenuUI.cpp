#include "game/frontend/MenuUI.hpp"

#include "engine/animation/Animation.hpp"
#include "engine/animation/Animator.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/core/Services.hpp"
#include "engine/core/World.hpp"
#include "engine/storage/Stores.hpp"
#include "engine/ui/Image.hpp"
#include "game/cosmetics/ConvertOldSaveSkinToNew.hpp"
#include "game/cosmetics/SkinSaver.hpp"

namespace fb {

namespace {
struct SwitchEvents {
    Event<bool> Music;
    Event<bool> Voices;
};
bool IsOn(const char* key) {
    return Settings::GetInt(key, 0) != 0;
}
} // namespace

Event<bool>& MenuUI::OnMusicModeChanged() {
    return Services::Current().Get<SwitchEvents>().Music;
}

Event<bool>& MenuUI::OnVoicesModeChanged() {
    return Services::Current().Get<SwitchEvents>().Voices;
}

void MenuUI::OnFirstFrame() {
    // Ownership kept by the older release moves into the owned lists once per install, before the
    // menu shows anything the player owns.
    if (_catalogue) {
        ConvertOldSaveSkinToNew::Convert(*_catalogue);
    } else {
        Log::Error("The menu has no skin catalogue; old skin saves are not converted");
    }
    // A first launch has every switch on.
    for (const char* key : {VoicesKey, MusicKey, VibroKey}) {
        if (!Settings::HasKey(key)) {
            Settings::SetInt(key, 1);
        }
    }
    bool music = Settings::GetInt(MusicKey) == 1;
    Paint(MusicSwitch, music);
    EnableMusic(music);
    Paint(VibrationSwitch, Settings::GetInt(VibroKey) == 1);
    Paint(VoicesSwitch, Settings::GetInt(VoicesKey) == 1);
    // The coloured-map switch shows whatever the scene was built with.
}

void MenuUI::Paint(SwitchIndex index, bool useOnColour) {
    if (Image* image = SettingsColor[std::size_t(index)].Get()) {
        image->SetColor(ActiveColor[useOnColour ? 1 : 0]);
    }
}

void MenuUI::PlayAnim(SwitchIndex index) {
    if (Animation* anim = SettingsAnim[std::size_t(index)].Get()) {
        anim->Play();
    }
}

void MenuUI::EnableMusic(bool enabled) {
    if (AudioSource* music = _music.Get()) {
        music->SetEnabled(enabled);
    }
}

void MenuUI::SetMusic() {
    bool on = !IsOn(MusicKey);
    Paint(MusicSwitch, on);
    Settings::SetInt(MusicKey, on ? 1 : 0);
    EnableMusic(on);
    OnMusicModeChanged().Raise(on);
    PlayAnim(MusicSwitch);
}

void MenuUI::SetVoices() {
    bool on = !IsOn(VoicesKey);
    Paint(VoicesSwitch, on);
    Settings::SetInt(VoicesKey, on ? 1 : 0);
    OnVoicesModeChanged().Raise(on);
    PlayAnim(VoicesSwitch);
}

void MenuUI::SetVibration() {
    bool on = !IsOn(VibroKey);
    Paint(VibrationSwitch, on);
    Settings::SetInt(VibroKey, on ? 1 : 0);
    PlayAnim(VibrationSwitch);
}

void MenuUI::SetColoredMap() {
    // This switch paints with the two colours the other way round: on shows the "off" colour.
    bool on = !IsOn(ColoredMapKey);
    Paint(ColoredMapSwitch, !on);
    Settings::SetInt(ColoredMapKey, on ? 1 : 0);
    if (SceneObject* hide = ColoredMap[on ? 0 : 1].Get()) {
        hide->SetActive(false);
    }
    if (SceneObject* show = ColoredMap[on ? 1 : 0].Get()) {
        show->SetActive(true);
    }
    PlayAnim(ColoredMapSwitch);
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

void MenuUI::ResetProgress() {
    int body = SkinSaver::SavedBodyId();
    int face = SkinSaver::SavedFaceId();
    int hat = SkinSaver::SavedHatId();
    int variant = SkinSaver::CurrentSkinsVariant();
    // The owned lists are read before the file goes, so Save below writes them into the new one.
    SkinSaver::SavedBodyFlags();
    SaveStore::DeleteFile();
    Settings::DeleteAll();
    SkinSaver::SetSavedBodyId(body);
    SkinSaver::SetSavedFaceId(face);
    SkinSaver::SetSavedHatId(hat);
    SkinSaver::SetCurrentSkinsVariant(variant);
    SkinSaver::Save();
    GetWorld().LoadScene(MenuScene);
}

} // namespace fb
