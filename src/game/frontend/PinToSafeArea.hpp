#pragma once
// Moves each edge of its rectangle in by the screen's safe-area inset on that side (notch, rounded
// corners, gesture bar), re-applied whenever the safe area changes.

#include "engine/core/Component.hpp"
#include "engine/core/Math.hpp"

namespace fb {

class PinToSafeArea : public Component {
public:
    // The offsets for safe area s on a w x h pixel screen, with k canvas units per pixel.
    struct Offsets {
        Vec2 Min, Max;
    };
    static Offsets OffsetsFor(Rect s, float w, float h, float k);
    Rect lastSafeArea{0, 0, 0, 0};

protected:
    void OnFirstFrame() override;
    void OnFrame() override;

private:
    void Apply(Rect safeArea);
};

} // namespace fb
