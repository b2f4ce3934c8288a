/*
 * Edits one line of UTF-8 text through two byte offsets, _caret and _anchor, whose span is the
 * selection. OnFrame passes the frame's typed steps to Apply, which changes the text through
 * ReplaceSelection. Focus takes the keyboard capture and Unfocus gives it back.
 */
#include "engine/ui/InputField.hpp"

#include "engine/core/Input.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Graphic.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Text.hpp"
#include "engine/ui/UiPointer.hpp"

namespace fb {

namespace {
bool IsContinuation(char c) {
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

// The start of the character before a byte offset, or after it.
int PreviousBoundary(const std::string& s, int at) {
    // In "aé" (3 bytes) offset 3 steps to 2, a continuation byte, and then to 1, where the é
    // starts.
    if (at <= 0) {
        return 0;
    }
    --at;
    while (at > 0 && IsContinuation(s[std::size_t(at)])) {
        --at;
    }
    return at;
}

int NextBoundary(const std::string& s, int at) {
    const int size = int(s.size());
    if (at >= size) {
        return size;
    }
    ++at;
    while (at < size && IsContinuation(s[std::size_t(at)])) {
        ++at;
    }
    return at;
}

// Keeps control characters (a pasted line break, a tab) out of a one-line field.
std::string OneLine(const std::string& text) {
    std::string out;
    for (char c : text) {
        // The cast matters: where char is signed, the bytes of non-ASCII characters are negative
        // and would be dropped.
        if (static_cast<unsigned char>(c) >= 0x20 && c != 0x7F) {
            out += c;
        }
    }
    return out;
}
} // namespace

void InputField::OnFirstFrame() {
    if (Button* button = _button.Get()) {
        button->AddListener([this] { Focus(); }, this);
    }
    Redraw();
}

void InputField::SetText(std::string text) {
    text = OneLine(text);
    bool changed = text != _text;
    _text = std::move(text);
    // Both offsets move before the redraw and the event, so neither sees one past the end of a
    // shorter text.
    _caret = _anchor = int(_text.size());
    if (changed) {
        Changed();
    } else {
        Redraw();
    }
}

void InputField::Focus() {
    if (!_focused) {
        _focused = true;
        _justFocused = true;
        Input::SetKeyboardCaptured(true);
    }
    SelectAll();
}

void InputField::Unfocus() {
    // Deactivation also calls this on a field without focus, which must not release a capture that
    // another field holds.
    if (_focused) {
        _focused = false;
        Input::SetKeyboardCaptured(false);
    }
    _anchor = _caret;
    Redraw();
}

void InputField::SelectAll() {
    _anchor = 0;
    _caret = int(_text.size());
    Redraw();
}

void InputField::OnDeactivate() {
    Unfocus();
}

void InputField::OnFrame() {
    if (!_focused) {
        return;
    }
    // A press anywhere but on the field ends the editing, as on a phone.
    if (Input::PointerDown() && !_justFocused) {
        Graphic* hit = UiPointer::Raycast(Input::PointerPosition());
        if (!hit || (&hit->Object() != &Object() && !hit->Object().IsChildOf(&Object()))) {
            Unfocus();
            return;
        }
    }
    _justFocused = false;
    for (const TypedInput& typed : Input::Typed()) {
        // Enter or Escape earlier in the list ends the editing, and the rest of the frame's input
        // is then dropped.
        if (!_focused) {
            break;
        }
        Apply(typed);
    }
}

void InputField::Apply(const TypedInput& input) {
    switch (input.KeyValue) {
    case Key::None:
        ReplaceSelection(OneLine(input.Text));
        break;
    case Key::Backspace:
        if (SelectionStart() == SelectionEnd()) {
            // Without a selection, Backspace first selects the character before the caret. At
            // offset 0 the selection stays empty and ReplaceSelection does nothing.
            _anchor = PreviousBoundary(_text, _caret);
        }
        ReplaceSelection("");
        break;
    case Key::Left:
        // An arrow with a selection collapses it to that side, as text fields do.
        _caret = SelectionStart() != SelectionEnd() ? SelectionStart() : PreviousBoundary(_text, _caret);
        _anchor = _caret;
        Redraw();
        break;
    case Key::Right:
        _caret = SelectionStart() != SelectionEnd() ? SelectionEnd() : NextBoundary(_text, _caret);
        _anchor = _caret;
        Redraw();
        break;
    case Key::SelectAll:
        SelectAll();
        break;
    case Key::Enter:
    case Key::Escape:
        Unfocus();
        break;
    default:
        break;
    }
}

void InputField::ReplaceSelection(const std::string& with) {
    const int from = SelectionStart();
    const int to = SelectionEnd();
    // Nothing removed and nothing added raises no event.
    if (from == to && with.empty()) {
        return;
    }
    _text.replace(std::size_t(from), std::size_t(to - from), with);
    // Replacing bytes 1 to 3 of "hello" with "X" gives "hXlo" and puts the caret at 2.
    _caret = _anchor = from + int(with.size());
    Changed();
}

void InputField::Changed() {
    // Redrawing comes first, so when a listener calls SetText, that later text is the one left on
    // show.
    Redraw();
    OnValueChanged.Raise(_text);
}

void InputField::Redraw() {
    if (Image* highlight = _selectionHighlight.Get()) {
        highlight->SetEnabled(_focused && SelectionStart() != SelectionEnd());
    }
    Text* text = _textComponent.Get();
    if (!text) {
        return;
    }
    if (!_focused && _text.empty()) {
        text->SetMessage(_placeholder); // a message, in the player's language
        return;
    }
    std::string shown = _text;
    if (_focused && SelectionStart() == SelectionEnd()) {
        // The caret goes into a copy, so _text never holds it; a focused empty field shows just
        // the caret, not the placeholder.
        shown.insert(std::size_t(_caret), "|");
    }
    text->SetText(shown);
}

} // namespace fb
