#pragma once
// The game window: resizable, high-DPI aware, vsync (with a GPU), with the game area letterboxed inside it at
// a fixed aspect. Turns mouse, touch and key events into Input events in game-area pixels (origin
// bottom-left), keeps the screen size equal to the game area, pauses game time while minimised and asks the
// engine to quit when closed. F11 toggles full screen.

#include <memory>
#include <string>

#include "engine/core/Math.hpp"

namespace fb {

class EngineCore;
class World;

struct WindowOptions {
    int Width = 540;
    int Height = 960;
    // Game-area width over height (portrait 9:16 by default).
    float Aspect = 9.0f / 16.0f;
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

    // The largest rectangle of this aspect centred in a drawable of the given size (pixels, origin top-left).
    static Rect Letterbox(int drawableWidth, int drawableHeight, float aspect);
    // A window point (origin top-left, window units) to game-area pixels (origin bottom-left).
    static Vec2 ToGameArea(Vec2 windowPoint, float pixelsPerWindowUnit, const Rect& area);

private:
    struct Impl;
    explicit Window(std::unique_ptr<Impl> impl);
    void UpdateArea();
    // Without a GPU: the frame drawn off screen and copied into the window's pixels.
    void PresentDrawnInSoftware(World& world);
    std::unique_ptr<Impl> _impl;
};

} // namespace fb
