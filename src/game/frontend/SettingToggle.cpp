/*
 * Keeps the switch's state in the settings store alone, so each flip reads it, writes the opposite
 * and repaints.
 */
#include "game/frontend/SettingToggle.hpp"

#include "engine/animation/Animation.hpp"
#include "engine/storage/Stores.hpp"
#include "engine/ui/Image.hpp"

namespace fb {

bool SettingToggle::IsOn() const {
    return Settings::GetInt(_key, 0) != 0;
}

void SettingToggle::Toggle() {
    const bool on = !IsOn();
    Settings::SetInt(_key, on ? 1 : 0);
    Paint(on);
    if (Animation* squash = _squash.Get()) {
        squash->Play();
    }
    if (_changed) {
        // Called last, so an owner that reads the setting finds the new value.
        _changed(on);
    }
}

void SettingToggle::Paint(bool on) {
    if (Image* track = _track.Get()) {
        track->SetColor(_colours[on ? 1 : 0]);
    }
}

} // namespace fb
