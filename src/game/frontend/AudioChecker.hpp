#pragma once
// Keeps the audio source on its object in step with one sound channel's switch: silenced at start
// while the channel is off, then switched with every toggle in the menu.

#include "engine/core/Component.hpp"
#include "engine/core/Event.hpp"

namespace fb {

class AudioChecker : public Component {
public:
    // Each channel's name is also its stored switch.
    enum class AudioChannel { Music = 0, Voices = 1 };
    static const char* ChannelKey(AudioChannel channel);

    void SetObservedChannel(AudioChannel channel) { _observedChannel = channel; }
    // Enables or disables the audio source on this object.
    void SwitchMode(bool enabled);

protected:
    void OnFirstFrame() override;
    void OnDestroyed() override;

private:
    Event<bool>& ChannelEvent() const;
    AudioChannel _observedChannel = AudioChannel::Voices;
    Subscription _subscription;
};

} // namespace fb
