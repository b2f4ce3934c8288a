#pragma once
// Pointer (mouse primary button or a single touch) and keys, sampled once per frame. Positions are
// screen pixels with the origin at the bottom-left. Headless runs get input only from scenario steps,
// which inject the same events a window would.

#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.hpp"

namespace fb {

// SelectAll and the paste are chords (Ctrl+A, Ctrl+V) that the window turns into a key and into text.
enum class Key {
    None,
    F1,
    F2,
    F3,
    F11,
    Console,
    Escape,
    Space,
    Enter,
    Backspace,
    Tab,
    Up,
    Down,
    Left,
    Right,
    SelectAll,
    Count
};

// One step of typing, in the order it happened: either text (UTF-8) or an editing key.
struct TypedInput {
    Key KeyValue = Key::None; // Key::None for text
    std::string Text;
};

Key KeyFromName(std::string_view name);
const char* KeyName(Key key);

// Zoom: the wheel or two fingers spreading (Amount above 1: closer) about Position. Cancel: a second
// finger came down, so the first finger's press ends without a release (the gesture becomes a pinch).
enum class InputKind { Down, Move, Up, Key, Text, Zoom, Cancel };

// One input event as it is queued and applied.
struct InputEvent {
    InputKind Kind = InputKind::Move;
    Vec2 Position{};
    Key KeyValue = Key::None;
    std::string Text;
    float Amount = 1; // a zoom's factor
};

class Input {
public:
    static bool PointerDown(); // pressed this frame
    static bool PointerHeld();
    static bool PointerUp(); // released this frame
    static Vec2 PointerPosition();
    // The press ended this frame without a release (a second finger came down): whatever it was doing
    // is dropped, not finished.
    static bool PointerCancelled();
    // This frame's zoom: the product of its zoom events' factors (1: none), about the last one's place.
    static float ZoomFactor();
    static Vec2 ZoomFocus();
    static bool KeyDown(Key key);
    // Text and keys of this frame in the order they were typed, for text fields that must see
    // "abc<Backspace>d" as "abd".
    static const std::vector<TypedInput>& Typed();
    // While a text field has the keyboard, KeyDown reads false for every key but the console key, so
    // typing into it never triggers the game's shortcuts. Typed() still has everything.
    static void SetKeyboardCaptured(bool captured);
    static bool KeyboardCaptured();

    // Event injection (the window layer and scenario steps).
    static void InjectPointerDown(Vec2 position);
    static void InjectPointerMove(Vec2 position);
    static void InjectPointerUp(Vec2 position);
    static void InjectPointerCancel(Vec2 position);
    static void InjectZoom(Vec2 focus, float factor);
    static void InjectKey(Key key);
    static void InjectText(std::string text);
    // Queues any event; unlike the Inject calls above it is never blocked (replays).
    static void InjectEvent(InputEvent event);
    // While blocked, the Inject calls above drop their events: a replay owns the input and the real
    // mouse and keyboard must not add to it.
    static void SetLiveInputBlocked(bool blocked);
    // Called for every event as it takes effect in BeginFrame, in order (recording); empty: none.
    static void SetAppliedListener(std::function<void(const InputEvent&)> listener);

    // Applies the events queued since the last frame; called by the engine at the start of a frame.
    // One press and one release are applied per frame at most, so a quick tap still shows as down in
    // one frame and up in a later one.
    static void BeginFrame();
    static void Reset();
};

} // namespace fb
