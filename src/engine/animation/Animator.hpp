#pragma once
// Plays the states of a controller (one clip each) on its object, switching state on named triggers,
// integer parameters and clip ends. Controllers are plain data that a prefab builds once and shares.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/animation/AnimationClip.hpp"
#include "engine/core/Component.hpp"
#include "engine/core/Event.hpp"

namespace fb {

// One way out of a state. Exactly one condition applies: a trigger, an integer equal to a value, or the
// end of the From state's clip.
struct AnimTransition {
    std::string From; // empty: from any state
    std::string To;
    std::string Trigger;
    std::string Integer;
    int Equals = 0;
    bool AtEnd = false;
};

struct AnimatorController {
    std::vector<AnimationClip> States; // a state is named after its clip
    std::string DefaultState;
    std::vector<AnimTransition> Transitions;
    const AnimationClip* Find(const std::string& state) const;
};

class Animator : public Component {
public:
    void SetController(std::shared_ptr<const AnimatorController> controller);
    const std::shared_ptr<const AnimatorController>& Controller() const { return _controller; }

    // A trigger stays set until a transition uses it.
    void SetTrigger(const std::string& name) { _triggers[name] = true; }
    void ResetTrigger(const std::string& name) { _triggers.erase(name); }
    bool IsTriggerSet(const std::string& name) const { return _triggers.count(name) != 0; }
    void SetInteger(const std::string& name, int value) { _integers[name] = value; }
    int GetInteger(const std::string& name) const;

    const std::string& CurrentState() const { return _state; }
    float StateTime() const { return _time; }
    // Enters a state at once, from its start.
    void Play(const std::string& state);

    // Named moments of the clips as playback passes them.
    Event<const std::string&> OnClipEvent;

    // Advances by dt seconds (the every-frame hook does this with the frame time).
    void Advance(float dt);

protected:
    void OnActivate() override;
    void OnFrame() override;

private:
    bool TryTransition();
    std::shared_ptr<const AnimatorController> _controller;
    std::map<std::string, bool> _triggers;
    std::map<std::string, int> _integers;
    std::string _state;
    const AnimationClip* _clip = nullptr;
    TrackTargets _targets;
    float _time = 0;
};

} // namespace fb
