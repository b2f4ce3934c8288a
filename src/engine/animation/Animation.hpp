#pragma once
// Named clips played one at a time on request (Play("name")), e.g. a settings switch's toggle bounce.

#include <string>
#include <vector>

#include "engine/animation/AnimationClip.hpp"
#include "engine/core/Component.hpp"

namespace fb {

class Animation : public Component {
public:
    Animation() = default;
    // A copy takes the clips and the one played on activation; it starts still.
    Animation(const Animation& other) : Component(other), _clips(other._clips), _autoPlay(other._autoPlay) {}

    void AddClip(AnimationClip clip);
    // Restarts the named clip (or the first clip with no name); false when there is no such clip.
    bool Play(const std::string& name = {});
    void Stop();
    bool IsPlaying() const { return _playing != nullptr; }
    bool IsPlaying(const std::string& name) const { return _playing && _playing->Name == name; }
    // Plays this clip whenever the object becomes active.
    void SetPlayOnActivate(std::string name) { _autoPlay = std::move(name); }

    void Advance(float dt);

protected:
    void OnActivate() override;
    void OnFrame() override;

private:
    const AnimationClip* Find(const std::string& name) const;
    std::vector<AnimationClip> _clips;
    const AnimationClip* _playing = nullptr;
    TrackTargets _targets;
    float _time = 0;
    std::string _autoPlay;
};

} // namespace fb
