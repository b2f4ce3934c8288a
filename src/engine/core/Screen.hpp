#pragma once
// The screen the game draws on: size in pixels, density and the safe area. In headless runs and for
// phone stand-ins these come from the command line.

#include "engine/core/Math.hpp"

namespace fb {

struct ScreenState {
    int Width = 1080;
    int Height = 1920;
    float Dpi = 440;
    bool DpiOverridden = false; // set from the command line: the display's own density is not read
    // In pixels, origin bottom-left like every screen position of the engine.
    Rect SafeArea{0, 0, 1080, 1920};
    bool SafeAreaOverridden = false;   // set from the command line: the platform's insets are not read
    bool SafeAreaFromPlatform = false; // SafeArea holds the insets the platform reports (a page's notch)
};

class Screen {
public:
    static int Width();
    static int Height();
    static float Dpi();
    // Density relative to a 160 dpi screen.
    static float Density();
    static Rect SafeArea();
    static ScreenState& State();
};

} // namespace fb
