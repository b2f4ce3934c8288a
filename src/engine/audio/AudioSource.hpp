#pragma once
// Plays clips on its object: one main clip (Play, optionally looping, e.g. the music) and any number of
// one-shots. Disabling the component stops it. Playing state is kept by the clip lengths, so it reads
// the same with or without an audio device.

#include "engine/audio/AudioClip.hpp"
#include "engine/core/Component.hpp"

namespace fb {

class AudioSource : public Component {
public:
    AudioSource() = default;
    // A copy takes the clip and its settings; it plays nothing of the original's.
    AudioSource(const AudioSource& other)
        : Component(other), _clip(other._clip), _volume(other._volume), _pitch(other._pitch),
          _loop(other._loop), _playOnActivate(other._playOnActivate) {}

    const AudioClipPtr& Clip() const { return _clip; }
    void SetClip(AudioClipPtr clip) { _clip = std::move(clip); }
    void SetVolume(float volume);
    // Playback rate factor: 1.1 plays ten percent higher and shorter.
    float Pitch() const { return _pitch; }
    void SetPitch(float pitch) { _pitch = pitch < 0.1f ? 0.1f : (pitch > 3 ? 3 : pitch); }
    bool Loop() const { return _loop; }
    void SetLoop(bool loop) { _loop = loop; }
    void SetPlayOnActivate(bool play) { _playOnActivate = play; }

    // Plays the main clip from its start (an active source only).
    void Play();
    // Plays a clip once over whatever is playing (an active source only).
    void PlayOneShot(const AudioClipPtr& clip, float volumeScale = 1);
    void Stop();
    // True while the main clip or a one-shot is still sounding.
    bool IsPlaying() const;

protected:
    void OnActivate() override;
    void OnDeactivate() override;
    void OnDestroyed() override;

private:
    int Start(const AudioClipPtr& clip, bool loop, float volume);
    AudioClipPtr _clip;
    float _volume = 1;
    float _pitch = 1;
    bool _loop = false;
    bool _playOnActivate = false;
    int _mainChannel = -1;
    std::vector<int> _channels;
    double _mainUntil = -1;
    double _shotsUntil = -1;
};

} // namespace fb
