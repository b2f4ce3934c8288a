/*
 * Drives an object through the named states of a controller, each of which is one clip. Setting a
 * controller turns its transitions' names into indices and slots and enters the default state.
 * Each frame then goes through Advance, which first follows transitions that are due, then moves
 * the clip time, raises the clip events passed on the way and writes the pose. Parameters live
 * apart from the controller, so they outlast a change of controller.
 */
#include "engine/animation/Animator.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/Time.hpp"

namespace fb {

const AnimationClip* AnimatorController::Find(const std::string& state) const {
    for (const auto& clip : States) {
        if (clip.Name == state) {
            return &clip;
        }
    }
    return nullptr;
}

namespace {
// The slot of name in names, added at the end when it is new.
std::size_t Slot(std::vector<std::string>& names, const std::string& name) {
    auto it = std::find(names.begin(), names.end(), name);
    if (it != names.end()) {
        return std::size_t(it - names.begin());
    }
    names.push_back(name);
    return names.size() - 1;
}
} // namespace

// Parameter slots are left alone, so a trigger or integer set before this call still counts for
// the new controller.
void Animator::SetController(std::shared_ptr<const AnimatorController> controller) {
    _controller = std::move(controller);
    _state.clear();
    _stateIndex = -1;
    _clip = nullptr;
    _transitions.clear();
    if (!_controller) {
        return;
    }
    for (const AnimTransition& t : _controller->Transitions) {
        Transition r;
        // A From naming no state of the controller never matches; an empty one matches any state.
        r.From = t.From.empty() ? -1 : StateIndex(t.From);
        // Kept, its From of -1 would read as "any state", so it is dropped.
        if (!t.From.empty() && r.From < 0) {
            continue;
        }
        r.To = StateIndex(t.To);
        // A trigger name wins over an integer name, and either one makes TryTransition ignore
        // AtEnd.
        if (!t.Trigger.empty()) {
            r.Trigger = int(TriggerSlot(t.Trigger));
        } else if (!t.Integer.empty()) {
            r.Integer = int(IntegerSlot(t.Integer));
        }
        r.Equals = t.Equals;
        r.AtEnd = t.AtEnd;
        // Points into the controller, which _controller keeps alive for as long as these
        // transitions are in use.
        r.ToName = &t.To;
        _transitions.push_back(r);
    }
    Play(_controller->DefaultState);
}

int Animator::StateIndex(const std::string& name) const {
    const auto& states = _controller->States;
    for (std::size_t i = 0; i < states.size(); ++i) {
        if (states[i].Name == name) {
            return int(i);
        }
    }
    return -1;
}

std::size_t Animator::TriggerSlot(const std::string& name) {
    std::size_t slot = Slot(_triggerNames, name);
    // Keeps the values parallel to the names; a new slot starts unset and existing values stay.
    _triggers.resize(_triggerNames.size(), 0);
    return slot;
}

std::size_t Animator::IntegerSlot(const std::string& name) {
    std::size_t slot = Slot(_integerNames, name);
    _integers.resize(_integerNames.size(), 0);
    return slot;
}

bool Animator::IsTriggerSet(const std::string& name) const {
    auto it = std::find(_triggerNames.begin(), _triggerNames.end(), name);
    return it != _triggerNames.end() && _triggers[std::size_t(it - _triggerNames.begin())];
}

// A name never used reads as 0 and, unlike in SetInteger, gets no slot.
int Animator::GetInteger(const std::string& name) const {
    auto it = std::find(_integerNames.begin(), _integerNames.end(), name);
    return it == _integerNames.end() ? 0 : _integers[std::size_t(it - _integerNames.begin())];
}

void Animator::Play(const std::string& state) {
    Enter(_controller ? StateIndex(state) : -1, state);
}

void Animator::Enter(int index, const std::string& name) {
    // Play(CurrentState()) passes _state itself, which already holds the name.
    if (&name != &_state) {
        _state = name;
    }
    _stateIndex = index;
    _clip = index >= 0 ? &_controller->States[std::size_t(index)] : nullptr;
    _targets = {};
    _time = 0;
    if (_clip) {
        // Shows the first pose at once instead of at the next Advance.
        _clip->Apply(Object(), 0, &_targets);
    }
}

void Animator::OnActivate() {
    // An animator that already has a state keeps it and its time when activated again.
    if (_controller && _state.empty()) {
        Play(_controller->DefaultState);
    }
}

void Animator::OnFrame() {
    Advance(Time::DeltaTime());
}

bool Animator::TryTransition() {
    if (!_controller) {
        return false;
    }
    // States, triggers and parameters are compared by number here: this runs every frame.
    bool ended = _clip && !_clip->Loop && _time >= _clip->Duration;
    // The first match in the controller's order wins.
    for (const Transition& t : _transitions) {
        if (t.From >= 0 && t.From != _stateIndex) {
            continue;
        }
        if (t.Trigger >= 0) {
            if (!_triggers[std::size_t(t.Trigger)]) {
                continue;
            }
            // Used up only here, after the From test, so a trigger waits until a state that
            // listens for it.
            _triggers[std::size_t(t.Trigger)] = false;
            Enter(t.To, *t.ToName); // a trigger may restart the state it is already in ("Hit" twice)
            return true;
        }
        if (t.Integer >= 0) {
            // A parameter that still holds must not restart its state every frame.
            const bool inTo = t.To >= 0 ? t.To == _stateIndex : *t.ToName == _state;
            // Unknown states all share index -1, so those are told apart by name.
            if (!inTo && _integers[std::size_t(t.Integer)] == t.Equals) {
                Enter(t.To, *t.ToName);
                return true;
            }
            continue;
        }
        if (t.AtEnd && ended && t.From >= 0) {
            Enter(t.To, *t.ToName);
            return true;
        }
    }
    return false;
}

void Animator::Advance(float dt) {
    if (!_controller) {
        return;
    }
    // A few hops at most, so two states that lead into each other cannot lock the frame.
    for (int i = 0; i < 4 && TryTransition(); ++i) {
    }
    if (!_clip) {
        return;
    }
    float before = _time;
    _time += dt;
    float end = _clip->Loop ? _time : std::min(_time, _clip->Duration);
    for (const AnimEvent& e : _clip->Events) {
        bool passed;
        // With Duration 1 and an event at 0.25, going from 0.9 to 1.3 gives floors 0 and 1, so it
        // is raised; several wraps in one step still raise it once.
        if (_clip->Loop && _clip->Duration > 0) {
            // Count the wraps of the event's time between the two moments.
            float a = std::floor((before - e.Time) / _clip->Duration);
            float b = std::floor((end - e.Time) / _clip->Duration);
            passed = b > a || (before == 0 && e.Time == 0);
        } else {
            // The span excludes its start and includes its end, so an event on a frame boundary is
            // not raised twice; time 0 needs its own test.
            passed = (e.Time > before || (before == 0 && e.Time == 0)) && e.Time <= end;
        }
        if (passed) {
            OnClipEvent.Raise(e.Name);
        }
    }
    _clip->Apply(Object(), end, &_targets);
}

} // namespace fb
