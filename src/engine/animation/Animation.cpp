/*
 * Plays one clip at a time on its object. Starting a clip writes its first pose at once, and each
 * frame then adds the frame time and writes the pose for the new time. Stopping, or reaching the
 * end of a clip that does not loop, clears the playing pointer, which makes Advance do nothing
 * until the next start.
 */
#include "engine/animation/Animation.hpp"

#include "engine/core/Time.hpp"

namespace fb {

void Animation::AddClip(AnimationClip clip) {
    // Copied before push_back, because growing the vector can destroy the clip that _playing
    // points to.
    std::string playing = _playing ? _playing->Name : std::string();
    _clips.push_back(std::move(clip));
    // The vector may have moved: find the playing clip again.
    _playing = _playing ? Find(playing) : nullptr;
}

const AnimationClip* Animation::Find(const std::string& name) const {
    if (name.empty()) {
        return _clips.empty() ? nullptr : &_clips.front();
    }
    for (const auto& c : _clips) {
        if (c.Name == name) {
            return &c;
        }
    }
    return nullptr;
}

bool Animation::Play(const std::string& name) {
    const AnimationClip* clip = Find(name);
    if (!clip) {
        return false;
    }
    _playing = clip;
    _targets = {};
    _time = 0;
    clip->Apply(Object(), 0, &_targets);
    return true;
}

void Animation::Stop() {
    _playing = nullptr;
}

void Animation::OnActivate() {
    if (!_autoPlay.empty()) {
        Play(_autoPlay);
    }
}

void Animation::OnFrame() {
    Advance(Time::DeltaTime());
}

void Animation::Advance(float dt) {
    if (!_playing) {
        return;
    }
    _time += dt;
    // The last step lands exactly on the end: with Duration 0.5, a step from 0.48 by 0.05 writes
    // the pose at 0.5, not 0.53.
    if (!_playing->Loop && _time >= _playing->Duration) {
        _playing->Apply(Object(), _playing->Duration, &_targets);
        _playing = nullptr;
        return;
    }
    _playing->Apply(Object(), _time, &_targets);
}

} // namespace fb
