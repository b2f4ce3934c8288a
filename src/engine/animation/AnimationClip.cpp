/*
 * Turns a time into property values and writes them onto scene objects. Apply wraps the time for
 * looping clips, resolves each track's target, samples the track and passes the value to the
 * setter for its property. The axis setters read the current vector, replace one component and
 * write it back, so tracks on different axes of one object combine. When the caller passes a
 * TrackTargets, children found by name are kept in it as handles between calls.
 */
#include "engine/animation/AnimationClip.hpp"

#include <cmath>

#include "engine/core/SceneObject.hpp"
#include "engine/render/SpriteRenderer.hpp"
#include "engine/render/WorldText.hpp"
#include "engine/ui/CanvasGroup.hpp"
#include "engine/ui/Graphic.hpp"
#include "engine/ui/RectTransform.hpp"

namespace fb {

// Keys must be in ascending time, since the first key at or after the asked time ends the segment.
// With keys (0, 0), (1, 10) and (3, 20), time 2 falls in the second segment, t is 0.5 and the
// result is 15. Two keys at the same time make a jump: the earlier one's value holds at that
// moment, the later one's just after it.
float AnimTrack::Sample(float time) const {
    if (Keys.empty()) {
        return 0;
    }
    if (time <= Keys.front().Time) {
        return Keys.front().Value;
    }
    for (std::size_t i = 1; i < Keys.size(); ++i) {
        const Keyframe &a = Keys[i - 1], &b = Keys[i];
        if (time <= b.Time) {
            float span = b.Time - a.Time;
            float t = span > 0 ? (time - a.Time) / span : 1.0f;
            return a.Value + (b.Value - a.Value) * t;
        }
    }
    return Keys.back().Value;
}

namespace {
// The checks are independent, so an object with several of these components has the alpha set on
// each of them. The colours keep their red, green and blue.
void SetAlpha(SceneObject& o, float alpha) {
    if (auto* s = o.GetComponent<SpriteRenderer>()) {
        Color c = s->GetColor();
        c.a = alpha;
        s->SetColor(c);
    }
    if (auto* t = o.GetComponent<WorldText>()) {
        Color c = t->GetColor();
        c.a = alpha;
        t->SetColor(c);
    }
    if (auto* g = o.GetComponent<Graphic>()) {
        Color c = g->GetColor();
        c.a = alpha;
        g->SetColor(c);
    }
    if (auto* g = o.GetComponent<CanvasGroup>()) {
        g->SetAlpha(alpha);
    }
}

void SetPositionAxis(SceneObject& o, int axis, float v) {
    // An anchored position has only x and y, so a z track on a UI object falls through to the
    // local position.
    if (auto* rt = o.GetComponent<RectTransform>(); rt && axis < 2) {
        Vec2 p = rt->AnchoredPosition();
        (axis == 0 ? p.x : p.y) = v;
        rt->SetAnchoredPosition(p);
        return;
    }
    Vec3 p = o.LocalPosition();
    (axis == 0 ? p.x : axis == 1 ? p.y : p.z) = v;
    o.SetLocalPosition(p);
}

void SetScaleAxis(SceneObject& o, int axis, float v) {
    Vec3 s = o.LocalScale();
    (axis == 0 ? s.x : axis == 1 ? s.y : s.z) = v;
    o.SetLocalScale(s);
}
} // namespace

void AnimationClip::Apply(SceneObject& root, float time, TrackTargets* targets) const {
    if (Loop && Duration > 0) {
        time = std::fmod(time, Duration);
        // fmod keeps the sign of the time: with Duration 2, a time of -0.5 stays -0.5 and becomes
        // 1.5 here. A time of exactly 2 wraps to 0, so a looping clip shows its start there, not
        // its last key.
        if (time < 0) {
            time += Duration;
        }
    }
    // Objects runs parallel to Tracks by index, so its slots only mean something for the same
    // clip, root and track count.
    if (targets &&
        (targets->Clip != this || targets->Root != &root || targets->Objects.size() != Tracks.size())) {
        targets->Clip = this;
        targets->Root = &root;
        targets->Objects.assign(Tracks.size(), {});
    }
    for (std::size_t i = 0; i < Tracks.size(); ++i) {
        const AnimTrack& track = Tracks[i];
        SceneObject* target = nullptr;
        if (track.Target.empty()) {
            target = &root;
        } else if (!targets) {
            target = root.FindChild(track.Target);
        } else if (!(target = targets->Objects[i].Get())) {
            target = root.FindChild(track.Target);
            if (target) {
                targets->Objects[i] = target->GetHandle();
            }
        }
        // A missing child only skips its own track; the slot stays empty and the name is searched
        // again on the next call.
        if (!target) {
            continue;
        }
        float v = track.Sample(time);
        switch (track.Property) {
        case AnimProperty::PositionX:
            SetPositionAxis(*target, 0, v);
            break;
        case AnimProperty::PositionY:
            SetPositionAxis(*target, 1, v);
            break;
        case AnimProperty::PositionZ:
            SetPositionAxis(*target, 2, v);
            break;
        case AnimProperty::ScaleX:
            SetScaleAxis(*target, 0, v);
            break;
        case AnimProperty::ScaleY:
            SetScaleAxis(*target, 1, v);
            break;
        case AnimProperty::ScaleZ:
            SetScaleAxis(*target, 2, v);
            break;
        case AnimProperty::RotationZ: {
            Vec3 e = target->LocalEulerAngles();
            target->SetLocalEulerAngles({e.x, e.y, v});
            break;
        }
        case AnimProperty::Alpha:
            SetAlpha(*target, v);
            break;
        }
    }
}

} // namespace fb
