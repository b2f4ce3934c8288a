/*
 * Shows a clamped value through the fill's right anchor; the value and the fill may be set in
 * either order, as both setters apply it.
 */
#include "engine/ui/Slider.hpp"

#include "engine/ui/RectTransform.hpp"

namespace fb {

void Slider::SetValue(float value) {
    value = value < 0 ? 0 : (value > 1 ? 1 : value);
    bool changed = value != _value;
    _value = value;
    ApplyFill();
    if (changed) {
        OnValueChanged.Raise(_value);
    }
}

void Slider::SetFillRect(RectTransform* fill) {
    _fill = fill ? fill->GetHandle<RectTransform>() : Handle<RectTransform>();
    ApplyFill();
}

void Slider::ApplyFill() {
    if (!_fill) {
        return;
    }
    _fill->SetAnchors({0, _fill->AnchorMin().y}, {_value, _fill->AnchorMax().y});
    // With no horizontal offsets the edges sit on the anchors: 0.25 of a 200 wide parent covers 0
    // to 50.
    _fill->SetOffsetMin({0, _fill->OffsetMin().y});
    _fill->SetOffsetMax({0, _fill->OffsetMax().y});
}

} // namespace fb
