#pragma once
// The battle's share bar: one coloured fill per entry of the count table, stacked so that the bar reads
// as neutral, player and computer segments in fraction order.

#include <map>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Event.hpp"
#include "engine/core/Handle.hpp"
#include "engine/core/Math.hpp"
#include "engine/ui/Image.hpp"

namespace fb {

class GameManager;

class ProgressBar : public Component {
public:
    // Scene-set: the stage controller and the fill that every slider is copied from.
    void SetManager(Handle<GameManager> manager) { _manager = manager; }
    void SetFirstSlider(Handle<Image> slider) { _firstSlider = slider; }

    // Listener of the stage controller's OnFractionChange: slider i fills the share held by fractions
    // -1 up to i - 1.
    void UpdateProgress(const std::map<int, int>& fracList);

    // One per entry of the count table once the bar is built (slider i belongs to fraction i - 1).
    const std::vector<Handle<Image>>& Sliders() const { return _sliders; }
    bool IsBuilt() const { return _built; }

protected:
    void OnFirstFrame() override;

private:
    Routine BuildWhenReady();
    void Build();
    Image* CopyFirstSlider(Image& first);
    static Color FractionColor(int fraction);

    Handle<GameManager> _manager;
    Handle<Image> _firstSlider;
    std::vector<Handle<Image>> _sliders;
    Subscription _subscription;
    bool _built = false;
};

} // namespace fb
