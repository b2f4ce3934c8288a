#pragma once
// The knob and the ON/OFF caption of a settings switch, following the switch's stored value after
// every frame (the switch's colour is painted by the menu controller).

#include <string>

#include "engine/core/Component.hpp"
#include "engine/core/Handle.hpp"

namespace fb {

class RectTransform;
class Text;

class SwitchKnob : public Component {
public:
    void SetKey(std::string key) { _key = std::move(key); }
    // The knob slides between -travel and +travel on its anchor.
    void SetKnob(Handle<RectTransform> knob, float travel) {
        _knob = knob;
        _travel = travel;
    }
    // The caption slides the other way, into the half of the track the knob leaves free.
    void SetCaption(Handle<RectTransform> rect, Handle<Text> caption) {
        _captionRect = rect;
        _caption = caption;
    }

protected:
    void OnFirstFrame() override { Follow(); }
    void OnAfterFrame() override { Follow(); }

private:
    void Follow();
    std::string _key;
    Handle<RectTransform> _knob;
    Handle<RectTransform> _captionRect;
    Handle<Text> _caption;
    float _travel = 0;
};

} // namespace fb
