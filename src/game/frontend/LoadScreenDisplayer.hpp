#pragma once
// Shows the progress of the running scene load as a percentage and on a slider, after every frame.

#include "engine/core/Component.hpp"
#include "engine/core/Handle.hpp"

namespace fb {

class Slider;
class Text;

class LoadScreenDisplayer : public Component {
public:
    void SetPercentText(Handle<Text> text) { _percentText = text; }
    void SetLoadSlider(Handle<Slider> slider) { _loadSlider = slider; }
    // The value as "0%" shows it: times 100, rounded to a whole number, with a percent sign.
    static std::string PercentText(float value);

protected:
    void OnAfterFrame() override;

private:
    Handle<Text> _percentText;
    Handle<Slider> _loadSlider;
};

} // namespace fb
