#pragma once
// The game window: resizable, high-DPI aware, vsync (with a GPU). The game fills the whole window at
// whatever size and aspect it has (maximised, full screen, dragged to a strip), and every scene lays
// itself out for it: the screen size is the window's drawable size, followed through every resize. Turns
// mouse, touch and key events into Input events in screen pixels (origin bottom-left), pauses game time
// while minimised and asks the engine to quit when closed. F11 toggles full screen.
//
// The density (Screen::Dpi, which sizes the banner and whatever else is measured in dp):
//  - --dpi on the command line, as given;
//  - a phone stand-in (--screen in a window): 440 dpi on a 1080-pixel short side, in proportion
//    otherwise, as headless runs take a phone of that size, so its layout in dp matches;
//  - otherwise the desktop's logical density: the display's own when SDL reports a usable one, else
//    96 dpi times the desktop's scale (drawable pixels per window unit, times GDK_SCALE where set).
//    The browser page takes the same rule from its devicePixelRatio (see web/shell/index.html).

#include <memory>
#include <string>

#include "engine/core/Math.hpp"

namespace fb {

class EngineCore;
class World;

struct WindowOptions {
    int Width = 540;
    int Height = 960;
    // A phone stand-in: the density follows the window's short side as a phone's would.
    bool PhoneDensity = false;
    std::string Title = "Flagball";
};

class Window {
public:
    // Opens the window (video is initialised here); nullptr with a logged error when it cannot.
    static std::unique_ptr<Window> Open(const WindowOptions& options, EngineCore& engine);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Applies the window's queued events to the engine and Input.
    void PumpEvents();
    // Draws the current frame and presents it.
    void Present(World& world);
    // Lines drawn over the game (the frame timing display); empty: none.
    void SetOverlay(std::string text);
    void ToggleFullscreen();
    // The window's size in window units while it is neither full screen nor minimised (what a later
    // run opens with); the last such size otherwise.
    Vec2 RestoredSize() const;

    // A window point (origin top-left, window units) to screen pixels (origin bottom-left) of a drawable
    // `drawableHeight` pixels high.
    static Vec2 ToScreen(Vec2 windowPoint, float pixelsPerWindowUnit, int drawableHeight);
    // The density of a desktop window (see the head of this file): the display's reported dpi when it is
    // usable (0: none), else 96 times the scale.
    static float DesktopDpi(float reportedDpi, float scale);
    // The density of a phone stand-in of this many pixels.
    static float PhoneDpi(int width, int height);

private:
    struct Impl;
    explicit Window(std::unique_ptr<Impl> impl);
    // Takes the drawable's size as the screen's, and the density with it.
    void UpdateArea();
    float DesktopScale() const;
    // Without a GPU: the frame drawn straight into the window's pixels where their order allows, else off
    // screen and converted into them.
    void PresentDrawnInSoftware(World& world);
    std::unique_ptr<Impl> _impl;
};

} // namespace fb
