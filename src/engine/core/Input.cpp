/*
 * Collects input events in a per-thread queue and turns them, at each BeginFrame, into the state
 * that the query methods read until the next one. Pointer, zoom, key and text injections pass
 * through Live, which drops them while live input is blocked; InjectEvent queues regardless.
 * BeginFrame clears what lasts a single frame, then applies events in order and may leave some
 * queued for later frames. Held, the pointer position and the zoom focus carry over between
 * frames.
 */
#include "engine/core/Input.hpp"

#include <array>

namespace fb {

namespace {
using EventKind = InputKind;
struct InputState {
    std::deque<InputEvent> Queue;
    bool Down = false, Held = false, Up = false, Cancelled = false;
    Vec2 Position{};
    float Zoom = 1;
    Vec2 ZoomFocus{};
    // Indexed by the key's numeric value, so Key::Count has to stay above every real key.
    std::array<bool, std::size_t(Key::Count)> Keys{};
    std::vector<TypedInput> Typed;
    bool KeyboardCaptured = false;
    bool LiveBlocked = false;
    std::function<void(const InputEvent&)> Applied;
};
// Each thread's own: engines stepped on other threads (a server's matches) never see this one's input.
InputState& S() {
    thread_local InputState state;
    return state;
}
void Live(InputEvent event) {
    // Tested when the event is queued, not when it is applied: events already waiting when
    // blocking starts still take effect.
    if (!S().LiveBlocked) {
        S().Queue.push_back(std::move(event));
    }
}
} // namespace

// Each name returned here is read back by KeyFromName as the same key, so a new key needs an entry
// in both. The switch has no default, which lets compilers warn about an unhandled key.
const char* KeyName(Key key) {
    switch (key) {
    case Key::F1:
        return "F1";
    case Key::F2:
        return "F2";
    case Key::F3:
        return "F3";
    case Key::F11:
        return "F11";
    case Key::Console:
        return "console";
    case Key::Escape:
        return "Escape";
    case Key::Space:
        return "Space";
    case Key::Enter:
        return "Enter";
    case Key::Backspace:
        return "Backspace";
    case Key::Tab:
        return "Tab";
    case Key::Up:
        return "Up";
    case Key::Down:
        return "Down";
    case Key::Left:
        return "Left";
    case Key::Right:
        return "Right";
    case Key::SelectAll:
        return "SelectAll";
    case Key::None:
    case Key::Count:
        break;
    }
    return "None";
}

// Matches only the spellings listed, so "ENTER" gives Key::None, just as an unknown name does.
Key KeyFromName(std::string_view name) {
    if (name == "F1")
        return Key::F1;
    if (name == "F2")
        return Key::F2;
    if (name == "F3")
        return Key::F3;
    if (name == "F11")
        return Key::F11;
    if (name == "console" || name == "Console" || name == "`")
        return Key::Console;
    if (name == "Escape" || name == "escape")
        return Key::Escape;
    if (name == "Space" || name == "space")
        return Key::Space;
    if (name == "Enter" || name == "enter" || name == "Return")
        return Key::Enter;
    if (name == "Backspace" || name == "backspace")
        return Key::Backspace;
    if (name == "Tab" || name == "tab")
        return Key::Tab;
    if (name == "Up" || name == "up")
        return Key::Up;
    if (name == "Down" || name == "down")
        return Key::Down;
    if (name == "Left" || name == "left")
        return Key::Left;
    if (name == "Right" || name == "right")
        return Key::Right;
    if (name == "SelectAll")
        return Key::SelectAll;
    return Key::None;
}

bool Input::PointerDown() {
    return S().Down;
}
bool Input::PointerHeld() {
    return S().Held;
}
bool Input::PointerUp() {
    return S().Up;
}
Vec2 Input::PointerPosition() {
    return S().Position;
}
bool Input::PointerCancelled() {
    return S().Cancelled;
}
float Input::ZoomFactor() {
    return S().Zoom;
}
Vec2 Input::ZoomFocus() {
    return S().ZoomFocus;
}
bool Input::KeyDown(Key key) {
    // While the keyboard is captured, game keys read as not pressed, but the presses still reach
    // Typed. The console key stays readable.
    if (S().KeyboardCaptured && key != Key::Console) {
        return false;
    }
    // True only for the frame in which a key event was applied; holding a key is not tracked.
    return S().Keys[std::size_t(key)];
}
void Input::SetKeyboardCaptured(bool captured) {
    S().KeyboardCaptured = captured;
}
bool Input::KeyboardCaptured() {
    return S().KeyboardCaptured;
}
const std::vector<TypedInput>& Input::Typed() {
    // The next BeginFrame on this thread clears this list, so copy what has to last longer.
    return S().Typed;
}

void Input::InjectPointerDown(Vec2 p) {
    Live({EventKind::Down, p, Key::None});
}
void Input::InjectPointerMove(Vec2 p) {
    Live({EventKind::Move, p, Key::None});
}
void Input::InjectPointerUp(Vec2 p) {
    Live({EventKind::Up, p, Key::None});
}
void Input::InjectPointerCancel(Vec2 p) {
    Live({EventKind::Cancel, p, Key::None});
}
void Input::InjectZoom(Vec2 focus, float factor) {
    Live({.Kind = EventKind::Zoom, .Position = focus, .Amount = factor});
}
void Input::InjectKey(Key key) {
    Live({EventKind::Key, {}, key});
}
void Input::InjectText(std::string text) {
    Live({EventKind::Text, {}, Key::None, std::move(text)});
}

void Input::InjectEvent(InputEvent event) {
    S().Queue.push_back(std::move(event));
}
void Input::SetLiveInputBlocked(bool blocked) {
    S().LiveBlocked = blocked;
}
void Input::SetAppliedListener(std::function<void(const InputEvent&)> listener) {
    S().Applied = std::move(listener);
}

void Input::BeginFrame() {
    auto& s = S();
    s.Down = false;
    s.Up = false;
    s.Cancelled = false;
    // Zoom events multiply into this, so 1 means no change.
    s.Zoom = 1;
    s.Keys.fill(false);
    s.Typed.clear();
    bool sawButton = false;
    while (!s.Queue.empty()) {
        EventKind kind = s.Queue.front().Kind;
        // Allows one press, release or cancel per frame. With Down, Move, Up queued, this frame
        // applies Down and Move, and Up waits for the next; otherwise a quick tap would show Down
        // and Up together with Held already false. The event is only looked at before the pop, so
        // it and those behind it keep their order.
        if ((kind == EventKind::Down || kind == EventKind::Up || kind == EventKind::Cancel) && sawButton) {
            break; // the next press or release waits for the next frame
        }
        InputEvent e = std::move(s.Queue.front());
        s.Queue.pop_front();
        if (s.Applied) {
            // Runs before the event changes any state and before its text is moved into Typed, so
            // the listener gets it whole.
            s.Applied(e);
        }
        switch (e.Kind) {
        case EventKind::Down:
            sawButton = true;
            s.Down = true;
            s.Held = true;
            s.Position = e.Position;
            break;
        case EventKind::Up:
            sawButton = true;
            // Must read Held before it is cleared: a release without a press moves the position
            // but does not report Up.
            s.Up = s.Held;
            s.Held = false;
            s.Position = e.Position;
            break;
        case EventKind::Move:
            s.Position = e.Position;
            break;
        case EventKind::Cancel:
            sawButton = true;
            // Ends the press without setting Up, so a cancelled press is not taken for a completed
            // one.
            s.Cancelled = s.Held;
            s.Held = false;
            s.Position = e.Position;
            break;
        case EventKind::Zoom:
            // Refused out of range, so a broken event cannot turn the view inside out.
            if (e.Amount > 0.01f && e.Amount < 100.0f) {
                // Several zooms in one frame combine: 1.5 and then 2 give 3, with the focus of the
                // last one.
                s.Zoom *= e.Amount;
                s.ZoomFocus = e.Position;
            }
            break;
        case EventKind::Key:
            s.Keys[std::size_t(e.KeyValue)] = true;
            // Keys and text share one list in order of arrival, so a Backspace between two texts
            // stays between them. A key applied twice in a frame is listed twice but sets one
            // flag.
            s.Typed.push_back({e.KeyValue, {}});
            break;
        case EventKind::Text:
            s.Typed.push_back({Key::None, std::move(e.Text)});
            break;
        }
    }
}

void Input::Reset() {
    // Besides the pointer and key state, this drops waiting events, the applied listener, keyboard
    // capture and the live input block, for the calling thread only.
    S() = InputState{};
}

} // namespace fb
