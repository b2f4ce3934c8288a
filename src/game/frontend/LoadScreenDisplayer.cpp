/*
 * Copies the load progress into the text and the slider after each frame, skipping either one that
 * is gone.
 */
#include "game/frontend/LoadScreenDisplayer.hpp"

#include <cmath>

#include "engine/ui/Slider.hpp"
#include "engine/ui/Text.hpp"
#include "game/frontend/FancyLoad.hpp"

namespace fb {

std::string LoadScreenDisplayer::PercentText(float value) {
    // For example, 0.456 becomes 45.6, which rounds to 46 and reads "46%".
    return std::to_string(std::lround(double(value) * 100.0)) + "%";
}

void LoadScreenDisplayer::OnAfterFrame() {
    float value = FancyLoad::LoadPercent();
    if (Text* text = _percentText.Get()) {
        text->SetText(PercentText(value));
    }
    if (Slider* slider = _loadSlider.Get()) {
        slider->SetValue(value);
    }
}

} // namespace fb
