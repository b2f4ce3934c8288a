#include "game/analytics/RandomTrack.hpp"

#include "engine/audio/AudioSource.hpp"
#include "engine/core/Random.hpp"

namespace fb {

void RandomTrack::OnFirstFrame() {
    AudioSource* source = _source.Get();
    if (!source || _audioClips.empty()) {
        return;
    }
    // With a single clip there is nothing to choose, and no draw is taken from the generator the seeded
    // battle shares.
    const int count = int(_audioClips.size());
    AudioClipPtr pick = _audioClips[std::size_t(count == 1 ? 0 : Random::Range(0, count))];
    if (pick && pick->IsComing()) {
        _coming = pick;
    }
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

void RandomTrack::OnFrame() {
    if (!_coming || _coming->IsComing()) {
        return;
    }
    AudioClipPtr came = std::move(_coming);
    _coming.reset();
    AudioSource* source = _source.Get();
    if (source && source->Clip() == came && source->Enabled()) {
        source->Play();
    }
}

} // namespace fb
