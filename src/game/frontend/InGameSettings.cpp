/*
 * Reads the saved music switch once, on the first frame, and disables the music source when it is
 * 0 or was never saved.
 */
#include "game/frontend/InGameSettings.hpp"

#include "engine/audio/AudioSource.hpp"
#include "engine/storage/Stores.hpp"
#include "game/frontend/MenuUI.hpp"

namespace fb {

void InGameSettings::OnFirstFrame() {
    if (Settings::GetInt(MenuUI::MusicKey, 0) == 0) {
        if (AudioSource* music = _music.Get()) {
            music->SetEnabled(false);
        }
    }
}

} // namespace fb
