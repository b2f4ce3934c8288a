#include "game/frontend/LanguagePicker.hpp"

#include "engine/core/Translation.hpp"
#include "engine/core/Utf8.hpp"
#include "engine/ui/Text.hpp"
#include "game/frontend/LanguageChoice.hpp"

namespace fb {

void LanguagePicker::OnFirstFrame() {
    ShowName();
    if (Translations* translations = Translations::Current()) {
        _changed = translations->Changed().Subscribe([this] { ShowName(); }, this);
    }
}

void LanguagePicker::OnDestroyed() {
    if (Translations* translations = Translations::Current()) {
        translations->Changed().Unsubscribe(_changed);
    }
}

void LanguagePicker::Step(int step) {
    LanguageChoice::Choose(LanguageChoice::Next(step));
    ShowName();
}

void LanguagePicker::ShowName() {
    Text* name = _name.Get();
    const Translations* translations = Translations::Current();
    if (!name || !translations) {
        return;
    }
    // A language's own name reads the same in every language: it is shown as it is, a long one on two
    // lines ("Bahasa / Indonesia", "Português / (Brasil)").
    std::string shown = translations->Language().Name;
    if (const std::size_t space = shown.rfind(' ');
        space != std::string::npos && DecodeUtf8(shown).size() > 10) {
        shown[space] = '\n';
    }
    name->SetText(shown);
}

} // namespace fb
