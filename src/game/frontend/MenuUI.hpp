#pragma once
// The menu's controller: the four settings switches (music, voices, vibration, coloured map) with
// their painting and events, the start of a battle behind a short fade, and the progress reset.

#include <array>

#include "engine/core/Component.hpp"
#include "engine/core/Event.hpp"
#include "engine/core/Handle.hpp"
#include "engine/core/Math.hpp"
#include "game/cosmetics/SkinArray.hpp"

namespace fb {

class Animation;
class Animator;
class AudioSource;
class Image;
class SceneObject;

class MenuUI : public Component {
public:
    static constexpr const char* FadeTrigger = "Fade";
    static constexpr const char* GameplayScene = "Gameplay";
    static constexpr const char* MenuScene = "Menu";
    static constexpr double FadeSeconds = 0.5;
    static constexpr const char* MusicKey = "Music";
    static constexpr const char* VoicesKey = "Voices";
    static constexpr const char* VibroKey = "Vibro";
    static constexpr const char* ColoredMapKey = "ColoredMap";
    // Indices of the switch images and animations.
    enum SwitchIndex { MusicSwitch = 0, VibrationSwitch = 1, ColoredMapSwitch = 2, VoicesSwitch = 3 };

    // Raised by the music and voices switches with the new state; process-wide.
    static Event<bool>& OnMusicModeChanged();
    static Event<bool>& OnVoicesModeChanged();

    // Scene-set: [0] the colour of a switch that is off, [1] of one that is on.
    std::array<Color, 2> ActiveColor{Color{0.5f, 0.5f, 0.5f, 1}, Color{0.22f, 0.74f, 0.34f, 1}};
    // Scene-set, indexed by SwitchIndex.
    std::array<Handle<Image>, 4> SettingsColor;
    std::array<Handle<Animation>, 4> SettingsAnim;
    // Scene-set: [0] shown while the coloured map is off, [1] while it is on.
    std::array<Handle<SceneObject>, 2> ColoredMap;
    void SetFade(Handle<Animator> fade) { _fade = fade; }
    // Scene-set: the music, on the main camera.
    void SetMusic(Handle<AudioSource> music) { _music = music; }
    // Scene-set: the skin catalogue, which old skin saves are converted against.
    void SetCatalogue(SkinArray& catalogue) { _catalogue.Set(catalogue); }

    // Button targets.
    void SetMusic();
    void SetVoices();
    void SetVibration();
    void SetColoredMap();
    // Fades out and loads the battle 0.5 s later.
    void LoadGame();
    // Wipes both stores except the owned skins and the selection, then reloads the menu.
    void ResetProgress();
    // The privacy link is shown by the consent panels; this button does nothing.
    void Privacy() {}

protected:
    void OnFirstFrame() override;

private:
    Routine LoadGameAfterFade();
    void Paint(SwitchIndex index, bool useOnColour);
    void PlayAnim(SwitchIndex index);
    void EnableMusic(bool enabled);

    Handle<Animator> _fade;
    Handle<AudioSource> _music;
    SkinArrayLink _catalogue;
};

} // namespace fb
