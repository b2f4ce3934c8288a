#pragma once
// A value from 0 to 1 shown by a fill rectangle that stretches from the left edge to Value of the width.

#include "engine/core/Component.hpp"
#include "engine/core/Event.hpp"
#include "engine/core/Handle.hpp"

namespace fb {

class RectTransform;

class Slider : public Component {
public:
    float Value() const { return _value; }
    // Clamps to [0, 1], moves the fill and raises OnValueChanged when the value changed.
    void SetValue(float value);
    void SetFillRect(RectTransform* fill);
    Event<float> OnValueChanged;

private:
    void ApplyFill();
    float _value = 0;
    Handle<RectTransform> _fill;
};

} // namespace fb
