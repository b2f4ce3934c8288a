#include "engine/core/Input.hpp"

#include <array>

namespace fb {

namespace {
enum class EventKind { Down, Move, Up, Key };
struct InputEvent {
    EventKind Kind;
    Vec2 Position;
    Key KeyValue;
};
struct InputState {
    std::deque<InputEvent> Queue;
    bool Down = false, Held = false, Up = false;
    Vec2 Position{};
    std::array<bool, 8> Keys{};
};
InputState& S() {
    static InputState state;
    return state;
}
} // namespace

Key KeyFromName(std::string_view name) {
    if (name == "F1")
        return Key::F1;
    if (name == "F2")
        return Key::F2;
    if (name == "F11")
        return Key::F11;
    if (name == "console" || name == "Console" || name == "`")
        return Key::Console;
    if (name == "Escape" || name == "escape")
        return Key::Escape;
    if (name == "Space" || name == "space")
        return Key::Space;
    if (name == "Enter" || name == "enter")
        return Key::Enter;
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
bool Input::KeyDown(Key key) {
    return S().Keys[std::size_t(key)];
}

void Input::InjectPointerDown(Vec2 p) {
    S().Queue.push_back({EventKind::Down, p, Key::None});
}
void Input::InjectPointerMove(Vec2 p) {
    S().Queue.push_back({EventKind::Move, p, Key::None});
}
void Input::InjectPointerUp(Vec2 p) {
    S().Queue.push_back({EventKind::Up, p, Key::None});
}
void Input::InjectKey(Key key) {
    S().Queue.push_back({EventKind::Key, {}, key});
}

void Input::BeginFrame() {
    auto& s = S();
    s.Down = false;
    s.Up = false;
    s.Keys.fill(false);
    bool sawButton = false;
    while (!s.Queue.empty()) {
        InputEvent e = s.Queue.front();
        if ((e.Kind == EventKind::Down || e.Kind == EventKind::Up) && sawButton) {
            break; // the next press or release waits for the next frame
        }
        s.Queue.pop_front();
        switch (e.Kind) {
        case EventKind::Down:
            sawButton = true;
            s.Down = true;
            s.Held = true;
            s.Position = e.Position;
            break;
        case EventKind::Up:
            sawButton = true;
            s.Up = s.Held;
            s.Held = false;
            s.Position = e.Position;
            break;
        case EventKind::Move:
            s.Position = e.Position;
            break;
        case EventKind::Key:
            s.Keys[std::size_t(e.KeyValue)] = true;
            break;
        }
    }
}

void Input::Reset() {
    S() = InputState{};
}

} // namespace fb
