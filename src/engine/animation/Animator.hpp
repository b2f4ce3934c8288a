#pragma once
// Plays the states of a controller (one clip each) on its object, switching state on named triggers,
// integer parameters and clip ends. Controllers are plain data that a prefab builds once and shares.

#include <cstdint>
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

    // A trigger stays set until a transition uses it.
    void SetTrigger(const std::string& name) { _triggers[TriggerSlot(name)] = 1; }
    void ResetTrigger(const std::string& name) { _triggers[TriggerSlot(name)] = 0; }
    bool IsTriggerSet(const std::string& name) const;
    void SetInteger(const std::string& name, int value) { _integers[IntegerSlot(name)] = value; }
    int GetInteger(const std::string& name) const;

    const std::string& CurrentState() const { return _state; }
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
    // The controller's transitions with their names turned into numbers once, so a frame compares
    // numbers: states by their index in the controller's list (-1 for a state it does not have), and
    // triggers and integers by their slot below.
    struct Transition {
        int From = -1; // -1: from any state
        int To = -1;
        int Trigger = -1;
        int Integer = -1;
        int Equals = 0;
        bool AtEnd = false;
        const std::string* ToName = nullptr; // the controller's own
    };
    bool TryTransition();
    // Enters the state of that index (-1: one the controller does not have) under that name.
    void Enter(int index, const std::string& name);
    int StateIndex(const std::string& name) const;
    std::size_t TriggerSlot(const std::string& name);
    std::size_t IntegerSlot(const std::string& name);
    std::shared_ptr<const AnimatorController> _controller;
    std::vector<Transition> _transitions;
    // Parameters by slot: a name keeps its slot for the animator's life, whichever controller it has.
    std::vector<std::string> _triggerNames;
    std::vector<std::uint8_t> _triggers;
    std::vector<std::string> _integerNames;
    std::vector<int> _integers;
    std::string _state;
    int _stateIndex = -1;
    const AnimationClip* _clip = nullptr;
    TrackTargets _targets;
    float _time = 0;
};

} // namespace fb
