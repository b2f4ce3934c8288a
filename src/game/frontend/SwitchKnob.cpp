#include "game/frontend/SwitchKnob.hpp"

#include "engine/core/Translation.hpp"
#include "engine/storage/Stores.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Text.hpp"

namespace fb {

void SwitchKnob::Follow() {
    bool on = Settings::GetInt(_key, 0) != 0;
    if (RectTransform* knob = _knob.Get()) {
        knob->SetAnchoredPosition({on ? _travel : -_travel, knob->AnchoredPosition().y});
    }
    if (RectTransform* rect = _captionRect.Get()) {
        float free = (_travel * 2 + 8) / 2;
        rect->SetAnchoredPosition({on ? -free : free, rect->AnchoredPosition().y});
    }
    if (Text* caption = _caption.Get()) {
        caption->SetMessage(std::string(on ? TrNoop("ON") : TrNoop("OFF")));
    }
}

} // namespace fb
