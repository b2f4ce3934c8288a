/*
 * Runs a state machine in which each state is a clip. Advance first takes the transitions that are
 * due, then moves the time on, raises the clip events passed by that step and writes the pose. The
 * controller is shared and read-only; triggers, integers, current state and time belong to the
 * single Animator.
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

void Animator::SetController(std::shared_ptr<const AnimatorController> controller) {
    _controller = std::move(controller);
    _state.clear();
    // The old pointer led into the previous controller's States, which may be destroyed once
    // _controller is replaced.
    _clip = nullptr;
    if (_controller) {
        Play(_controller->DefaultState);
    }
}

int Animator::GetInteger(const std::string& name) const {
    auto it = _integers.find(name);
    return it == _integers.end() ? 0 : it->second;
}

void Animator::Play(const std::string& state) {
    _state = state;
    // An unknown state name is still stored in _state but has no clip, so nothing is animated
    // while transitions from that name can still fire.
    _clip = _controller ? _controller->Find(state) : nullptr;
    _targets = {};
    _time = 0;
    if (_clip) {
        _clip->Apply(Object(), 0, &_targets);
    }
}

void Animator::OnActivate() {
    // An object that is activated again keeps its state and time; the default is entered only when
    // no state is set.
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
    // Transitions are tried in list order and the first match wins. A state without a clip, or
    // with a looping one, does not count as ended.
    bool ended = _clip && !_clip->Loop && _time >= _clip->Duration;
    for (const AnimTransition& t : _controller->Transitions) {
        if (!t.From.empty() && t.From != _state) {
            continue;
        }
        if (!t.Trigger.empty()) {
            auto it = _triggers.find(t.Trigger);
            if (it == _triggers.end()) {
                continue;
            }
            _triggers.erase(it);
            Play(t.To); // a trigger may restart the state it is already in ("Hit" twice)
            return true;
        }
        if (!t.Integer.empty()) {
            // A parameter that still holds must not restart its state every frame.
            if (t.To != _state && GetInteger(t.Integer) == t.Equals) {
                Play(t.To);
                return true;
            }
            continue;
        }
        if (t.AtEnd && ended && !t.From.empty()) {
            Play(t.To);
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
    // The time is not wrapped or clamped here: loops are wrapped in Apply, and running past
    // Duration is what lets TryTransition see the end on the next call.
    _time += dt;
    float end = _clip->Loop ? _time : std::min(_time, _clip->Duration);
    for (const AnimEvent& e : _clip->Events) {
        bool passed;
        // With Duration 2 and an event at 0.5, a step from 2.4 to 2.6 moves the floor from 0 to 1,
        // so the event is raised. A step spanning several loops still raises it once.
        if (_clip->Loop && _clip->Duration > 0) {
            // Count the wraps of the event's time between the two moments.
            float a = std::floor((before - e.Time) / _clip->Duration);
            float b = std::floor((end - e.Time) / _clip->Duration);
            passed = b > a || (before == 0 && e.Time == 0);
        } else {
            // The range excludes before and includes end, so an event on the border of two steps
            // is not raised by both. Time 0 needs its own test, as no step starts below it.
            passed = (e.Time > before || (before == 0 && e.Time == 0)) && e.Time <= end;
        }
        if (passed) {
            OnClipEvent.Raise(e.Name);
        }
    }
    _clip->Apply(Object(), end, &_targets);
}

} // namespace fb
