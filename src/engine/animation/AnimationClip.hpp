#pragma once
// A small procedural clip: tracks of keyframes on the local position, scale, rotation (z, degrees) or
// colour alpha of an object or of a named child, a duration and a loop flag. Values between keyframes
// are linear; before the first and after the last keyframe the end values hold.

#include <string>
#include <vector>

#include "engine/core/Handle.hpp"

namespace fb {

class SceneObject;
struct AnimationClip;

// The objects a clip's tracks drive under one root, found by name once instead of on every sample; a
// target that is gone (or was not there) is looked up again. Kept by whoever plays the clip.
struct TrackTargets {
    const AnimationClip* Clip = nullptr;
    const SceneObject* Root = nullptr;
    std::vector<Handle<SceneObject>> Objects;
};

enum class AnimProperty { PositionX, PositionY, PositionZ, ScaleX, ScaleY, ScaleZ, RotationZ, Alpha };

struct Keyframe {
    float Time = 0;
    float Value = 0;
};

struct AnimTrack {
    std::string Target; // a descendant's name; empty: the animated object itself
    AnimProperty Property = AnimProperty::PositionY;
    std::vector<Keyframe> Keys;
    float Sample(float time) const;
};

// A named moment in a clip (e.g. a sound cue) raised once each time playback passes it.
struct AnimEvent {
    float Time = 0;
    std::string Name;
};

struct AnimationClip {
    std::string Name;
    float Duration = 1;
    bool Loop = false;
    std::vector<AnimTrack> Tracks;
    std::vector<AnimEvent> Events;

    // Writes every track at this time (wrapped for looping clips) onto root and its named descendants.
    // A position track of a UI object moves its anchored position; an alpha track sets the alpha of its
    // sprite, world text, graphic or canvas group.
    void Apply(SceneObject& root, float time, TrackTargets* targets = nullptr) const;
};

} // namespace fb
