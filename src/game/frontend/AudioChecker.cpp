#include "game/frontend/AudioChecker.hpp"

#include "engine/audio/AudioSource.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/runtime/Engine.hpp"
#include "engine/storage/Stores.hpp"
#include "game/frontend/MenuUI.hpp"

namespace fb {

const char* AudioChecker::ChannelKey(AudioChannel channel) {
    return channel == AudioChannel::Music ? MenuUI::MusicKey : MenuUI::VoicesKey;
}

Event<bool>& AudioChecker::ChannelEvent() const {
    return _observedChannel == AudioChannel::Music ? MenuUI::OnMusicModeChanged()
                                                   : MenuUI::OnVoicesModeChanged();
}

void AudioChecker::SwitchMode(bool enabled) {
    if (AudioSource* source = Object().GetComponent<AudioSource>()) {
        source->SetEnabled(enabled);
    }
}

void AudioChecker::OnFirstFrame() {
    // Read with default 0: a source that starts before the menu has written the defaults is silent.
    if (Settings::GetInt(ChannelKey(_observedChannel), 0) == 0) {
        SwitchMode(false);
    }
    _subscription = ChannelEvent().Subscribe([this](bool on) { SwitchMode(on); }, this);
}

void AudioChecker::OnDestroyed() {
    // The events die with the engine; an engine tearing down may already have dropped them.
    if (_subscription && Engine::Exists()) {
        ChannelEvent().Unsubscribe(_subscription);
    }
}

} // namespace fb
