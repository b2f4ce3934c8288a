#pragma once
// The settings' language row: the current language by its own name, with arrows that step through the
// shipped languages. A step switches the whole game at once and stores the choice.

#include "engine/core/Component.hpp"
#include "engine/core/Event.hpp"
#include "engine/core/Handle.hpp"

namespace fb {

class Text;

class LanguagePicker : public Component {
public:
    void SetName(Handle<Text> name) { _name = name; }
    // Chooses the language after (1) or before (-1) the current one.
    void Step(int step);
    void Previous() { Step(-1); }
    void Following() { Step(1); }

    void OnFirstFrame() override;
    void OnDestroyed() override;

private:
    void ShowName();
    Handle<Text> _name;
    Subscription _changed;
};

} // namespace fb
