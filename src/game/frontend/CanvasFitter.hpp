#pragma once
// Keeps the whole 1080 x 1920 reference layout of a canvas on screen at any aspect: on screens wider
// than the reference the height is matched (extra width at the sides), on taller ones the width (extra
// height between the top and bottom rows).

#include "engine/core/Component.hpp"

namespace fb {

class CanvasFitter : public Component {
public:
    void Fit();

protected:
    void OnCreate() override { Fit(); }
    void OnFrame() override { Fit(); }
};

} // namespace fb
