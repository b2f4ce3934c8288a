#pragma once
// A one-line text field. A tap on its button focuses it with everything selected, so typing replaces
// the old text; while focused it takes the frame's typed text and editing keys in order (text,
// Backspace, Left, Right, SelectAll; a paste arrives as text), shows a caret, and keeps the keyboard
// from the game's shortcuts. Enter, Escape, a tap elsewhere or deactivation ends the editing.

#include <string>

#include "engine/core/Component.hpp"
#include "engine/core/Event.hpp"
#include "engine/core/Handle.hpp"

namespace fb {

class Button;
class Image;
class Text;
struct TypedInput;

class InputField : public Component {
public:
    // Scene-set: the text that shows the field, the button that focuses it, the highlight drawn while
    // there is a selection (optional) and the grey hint shown while it is empty and unfocused.
    void SetTextComponent(Handle<Text> text) { _textComponent = text; }
    void SetButton(Handle<Button> button) { _button = button; }
    void SetSelectionHighlight(Handle<Image> highlight) { _selectionHighlight = highlight; }
    // What the empty field shows: a message of the catalogues, shown in the player's language.
    void SetPlaceholder(std::string placeholder) { _placeholder = std::move(placeholder); }

    const std::string& GetText() const { return _text; }
    // Replaces the text (caret at its end, nothing selected) and raises OnValueChanged when it differs.
    void SetText(std::string text);
    bool IsFocused() const { return _focused; }
    void Focus();
    void Unfocus();
    // Byte offsets into the text, always on character boundaries.
    int Caret() const { return _caret; }
    int SelectionStart() const { return _anchor < _caret ? _anchor : _caret; }
    int SelectionEnd() const { return _anchor < _caret ? _caret : _anchor; }
    void SelectAll();
    // Applies one typed step as a focused field does.
    void Apply(const TypedInput& input);

    // Raised with the whole text after every change.
    Event<const std::string&> OnValueChanged;

protected:
    void OnFirstFrame() override;
    void OnFrame() override;
    void OnDeactivate() override;

private:
    void ReplaceSelection(const std::string& with);
    void Changed();
    void Redraw();

    Handle<Text> _textComponent;
    Handle<Button> _button;
    Handle<Image> _selectionHighlight;
    std::string _placeholder;
    std::string _text;
    int _caret = 0;
    int _anchor = 0;
    bool _focused = false;
    // The tap that focused the field is still being released in the frame after it.
    bool _justFocused = false;
};

} // namespace fb
