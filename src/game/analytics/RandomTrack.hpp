#pragma once
// Picks one of its music clips at random for the scene's music source when the scene starts (and starts
// it once it has come, where its file was still on its way).

#include <vector>

#include "engine/audio/AudioClip.hpp"
#include "engine/core/Component.hpp"
#include "engine/core/Handle.hpp"

namespace fb {

class AudioSource;

class RandomTrack : public Component {
public:
    // Scene-set.
    void SetTracks(std::vector<AudioClipPtr> audioClips, Handle<AudioSource> source) {
        _audioClips = std::move(audioClips);
        _source = source;
    }

protected:
    void OnFirstFrame() override;
    // Starts the pick once its file has come, where it was still on its way (the browser's music).
    void OnFrame() override;

private:
    std::vector<AudioClipPtr> _audioClips;
    AudioClipPtr _coming;
    Handle<AudioSource> _source;
};

} // namespace fb
