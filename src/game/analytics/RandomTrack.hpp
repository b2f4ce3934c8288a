#pragma once
// Picks one of its music clips at random for the scene's music source when the scene starts.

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

private:
    std::vector<AudioClipPtr> _audioClips;
    Handle<AudioSource> _source;
};

} // namespace fb
