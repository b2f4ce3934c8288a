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
        // The middle of the part of the track the knob leaves free, between the knob's inner edge and the
        // track's far end: half a knob and a little from the track's middle.
        const RectTransform* knob = _knob.Get();
        const float free = (knob ? knob->SizeDelta().x / 2 : _travel) + 4;
        rect->SetAnchoredPosition({on ? -free : free, rect->AnchoredPosition().y});
    }
    if (Text* caption = _caption.Get()) {
        caption->SetMessage(std::string(on ? TrNoop("ON") : TrNoop("OFF")));
    }
}

} // namespace fb
