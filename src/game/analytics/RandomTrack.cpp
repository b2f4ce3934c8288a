#include "game/analytics/RandomTrack.hpp"

#include "engine/audio/AudioSource.hpp"
#include "engine/core/Random.hpp"

namespace fb {

void RandomTrack::OnFirstFrame() {
    AudioSource* source = _source.Get();
    if (!source || _audioClips.empty()) {
        return;
    }
    AudioClipPtr pick = _audioClips[std::size_t(Random::Range(0, int(_audioClips.size())))];
    // A source already playing the pick (it starts on activation) goes on without a restart.
    if (pick == source->Clip() && source->IsPlaying()) {
        return;
    }
    source->SetClip(std::move(pick));
    // A silenced source keeps the pick for when the music is switched back on.
    if (source->Enabled()) {
        source->Play();
    }
}

} // namespace fb
