/*
 * Turns the frame's pointer state into UI effects: a press is hit-tested down the canvases' object
 * trees, and the graphic found decides which button is pressed and which scroll view may be
 * dragged. Those two handles, the press position and the drag flag are kept per thread between
 * frames. Press, hold and release are handled in that order within one Process call, so a tap that
 * begins and ends in a single frame still clicks. Starting a drag lets go of the button, so a
 * gesture ends as a click or a scroll, not both.
 */
#include "engine/ui/UiPointer.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/Input.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/core/Time.hpp"
#include "engine/core/World.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/Graphic.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/ScrollView.hpp"

namespace fb {

namespace {
// A drag shorter than this (screen pixels) is still a tap.
constexpr float DragThreshold = 12;

struct PointerState {
    // Starts at the largest value, so frame 0 is not taken for one already handled.
    std::uint64_t Frame = ~std::uint64_t(0);
    const World* InWorld = nullptr;
    Handle<Button> Pressed;
    Handle<ScrollView> Scroll;
    Vec2 PressPosition{};
    bool Dragging = false;
};
// Each thread's own, like the running engine.
PointerState& S() {
    thread_local PointerState state;
    return state;
}
UiPress& LastPressRecord() {
    thread_local UiPress press;
    return press;
}

// Topmost first: later siblings above earlier ones, children above their parent.
Graphic* HitTree(SceneObject& object, Vec2 point) {
    if (!object.ActiveInHierarchy()) {
        return nullptr;
    }
    if (ScrollView* scroll = object.GetComponent<ScrollView>(); scroll && scroll->IsActive()) {
        RectTransform* viewport = object.GetComponent<RectTransform>();
        if (viewport && !viewport->CanvasRect().Contains(point)) {
            // Content scrolled out of the viewport cannot be tapped; the viewport itself neither.
            return nullptr;
        }
    }
    const auto& children = object.Children();
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        if (Graphic* g = HitTree(**it, point)) {
            return g;
        }
    }
    auto graphics = object.GetComponents<Graphic>();
    for (auto it = graphics.rbegin(); it != graphics.rend(); ++it) {
        Graphic* g = *it;
        // A graphic that ignores taps is passed over and the search goes on to what lies beneath
        // it.
        if (g->IsActive() && !g->IgnoresTaps() && g->Hit(point)) {
            return g;
        }
    }
    return nullptr;
}

std::vector<Canvas*> TopmostFirst() {
    std::vector<Canvas*> canvases;
    for (Canvas* c : World::Current().FindObjectsOfType<Canvas>()) {
        SceneObject* parent = c->Object().Parent();
        // A canvas nested in another is left out, as HitTree reaches it through the outer one's
        // children.
        if (c->IsActive() && (!parent || !parent->GetComponentInParent<Canvas>())) {
            canvases.push_back(c);
        }
    }
    std::reverse(canvases.begin(), canvases.end());
    // Stable after the reversal, so of equal orders the one found later comes first: A(0), B(5),
    // C(0) gives B, C, A.
    std::stable_sort(canvases.begin(), canvases.end(),
                     [](const Canvas* a, const Canvas* b) { return a->SortingOrder() > b->SortingOrder(); });
    return canvases;
}

// The nearest active button at or above the graphic, so a tap on a button's label counts for the
// button.
Button* ButtonOf(Graphic* g) {
    for (SceneObject* o = g ? &g->Object() : nullptr; o; o = o->Parent()) {
        if (Button* b = o->GetComponent<Button>(); b && b->IsActive()) {
            return b;
        }
    }
    return nullptr;
}
} // namespace

Graphic* UiPointer::Raycast(Vec2 screen) {
    for (Canvas* canvas : TopmostFirst()) {
        if (!canvas->Object().GetComponent<RectTransform>()) {
            continue;
        }
        if (Graphic* g = HitTree(canvas->Object(), canvas->ScreenToCanvas(screen))) {
            return g;
        }
    }
    return nullptr;
}

const UiPress& UiPointer::LastPress() {
    return LastPressRecord();
}

void UiPointer::Reset() {
    S() = PointerState{};
}

void UiPointer::Process() {
    PointerState& s = S();
    const World* world = &World::Current();
    // The world is compared too, so one made current within the same frame still gets its own
    // pass.
    if (s.Frame == Time::FrameCount() && s.InWorld == world) {
        return;
    }
    s.Frame = Time::FrameCount();
    s.InWorld = world;
    Vec2 pos = Input::PointerPosition();

    if (Input::PointerDown()) {
        s.Pressed.Reset();
        s.Scroll.Reset();
        s.Dragging = false;
        s.PressPosition = pos;
        Graphic* hit = Raycast(pos);
        UiPress& press = LastPressRecord();
        ++press.Count;
        press.Position = pos;
        press.TakerIds.clear();
        press.TakerPath.clear();
        for (SceneObject* o = hit ? &hit->Object() : nullptr; o; o = o->Parent()) {
            press.TakerIds.push_back(o->Id());
            // Built from the graphic upwards by prefixing each parent: "Button", "Panel/Button",
            // "Canvas/Panel/Button".
            press.TakerPath = o->Name() + (press.TakerPath.empty() ? "" : "/") + press.TakerPath;
        }
        if (Button* b = ButtonOf(hit); b && b->IsInteractable()) {
            b->SetPressed(true);
            s.Pressed = b->GetHandle<Button>();
        }
        if (hit) {
            if (auto* scroll = hit->Object().GetComponentInParent<ScrollView>();
                scroll && scroll->IsActive()) {
                s.Scroll = scroll->GetHandle<ScrollView>();
            }
        }
    }

    if (Input::PointerHeld() && s.Scroll) {
        Vec2 delta = pos - s.PressPosition;
        // Only vertical movement starts a drag: 12 pixels is still a tap, 13 is not, and sideways
        // movement does not count.
        if (!s.Dragging && std::fabs(delta.y) > DragThreshold) {
            s.Dragging = true;
            s.Scroll->BeginDrag();
            if (Button* b = s.Pressed.Get()) {
                b->SetPressed(false);
            }
            s.Pressed.Reset();
        }
        if (s.Dragging) {
            Canvas* canvas = s.Scroll->Object().GetComponentInParent<Canvas>();
            // The pointer moves in screen pixels and the content in canvas units: 30 pixels at a
            // scale factor of 2 drag it by 15.
            float k = canvas ? canvas->ScaleFactor() : 1.0f;
            // Step by step from where the content is, so an overshoot at an end is not owed back.
            s.Scroll->BeginDrag();
            s.Scroll->Drag(delta.y / k);
            s.PressPosition = pos;
        }
    }

    if (Input::PointerUp() || Input::PointerCancelled()) {
        if (Button* pressed = s.Pressed.Get()) {
            pressed->SetPressed(false);
            // The release is hit-tested afresh, so it may land on another graphic of the same
            // button. A cancelled pointer has no target, and the button is let go without a click.
            Button* released = Input::PointerUp() ? ButtonOf(Raycast(pos)) : nullptr;
            if (released == pressed && pressed->IsInteractable()) {
                pressed->Click();
            }
        }
        s.Pressed.Reset();
        s.Scroll.Reset();
        s.Dragging = false;
    }
}

} // namespace fb
