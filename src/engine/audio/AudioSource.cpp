/*
 * Plays clips through SDL_mixer but tracks the end of each sound by its own real-time clock. Play
 * and PlayOneShot get a channel from Start, then work out when the sound ends. IsPlaying reads
 * only those end times, so it answers the same without a device. Stop resets channels and times
 * together, and deactivation and destruction go through it.
 */
#include "engine/audio/AudioSource.hpp"

#include <SDL_mixer.h>

#include <algorithm>
#include <limits>

#include "engine/audio/Audio.hpp"
#include "engine/core/Time.hpp"

namespace fb {

namespace {
double Now() {
    return Time::RealTimeSinceStartup();
}
} // namespace

void AudioSource::SetVolume(float volume) {
    _volume = volume < 0 ? 0 : (volume > 1 ? 1 : volume);
    // Only the main channel follows the change; one-shots already sounding keep their starting
    // volume. At 0.5 the mixer gets 64 of 128.
    if (Audio::Available() && _mainChannel >= 0) {
        Mix_Volume(_mainChannel, int(_volume * MIX_MAX_VOLUME));
    }
}

int AudioSource::Start(const AudioClipPtr& clip, bool loop, float volume) {
    if (!Audio::Available()) {
        return -1;
    }
    auto* chunk = static_cast<Mix_Chunk*>(clip->ChunkFor(_pitch));
    if (!chunk) {
        return -1;
    }
    // Channel -1 asks for the first free one, and a loop count of -1 repeats without end.
    int channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
    if (channel >= 0) {
        Mix_Volume(channel, int(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
    }
    return channel;
}

void AudioSource::Play() {
    if (!IsActive() || !_clip) {
        return;
    }
    if (_mainChannel >= 0 && Audio::Available()) {
        Mix_HaltChannel(_mainChannel);
    }
    _mainChannel = Start(_clip, _loop, _volume);
    // Set even when Start returned -1. A 3 second clip at pitch 1.5 ends after 2 seconds.
    _mainUntil = _loop ? std::numeric_limits<double>::infinity() : Now() + _clip->Length() / _pitch;
}

void AudioSource::PlayOneShot(const AudioClipPtr& clip, float volumeScale) {
    if (!IsActive() || !clip) {
        return;
    }
    int channel = Start(clip, false, _volume * volumeScale);
    if (channel >= 0) {
        _channels.push_back(channel);
    }
    // The later end wins, so a short shot doesn't hide a longer one still sounding.
    _shotsUntil = std::max(_shotsUntil, Now() + clip->Length() / _pitch);
}

void AudioSource::Stop() {
    if (Audio::Available()) {
        if (_mainChannel >= 0) {
            Mix_HaltChannel(_mainChannel);
        }
        for (int c : _channels) {
            Mix_HaltChannel(c);
        }
    }
    _mainChannel = -1;
    _channels.clear();
    _mainUntil = -1;
    _shotsUntil = -1;
}

bool AudioSource::IsPlaying() const {
    double now = Now();
    return now < _mainUntil || now < _shotsUntil;
}

void AudioSource::OnActivate() {
    if (_playOnActivate) {
        Play();
    }
}

void AudioSource::OnDeactivate() {
    Stop();
}
void AudioSource::OnDestroyed() {
    Stop();
}

} // namespace fb
