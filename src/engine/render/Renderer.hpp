#pragma once
// Draws a frame: the main camera's background, the world drawables through its projection (by sorting
// order, then creation order), then the UI canvases (by canvas sorting order). The same drawing code
// serves the window (accelerated where the machine has a GPU) and off-screen images (software; a window
// without a GPU, screenshots, tests, benchmarks).

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.hpp"

struct SDL_Renderer;
struct SDL_Surface;

namespace fb {

class World;
class RenderContext;
class WorldDrawable;

// The text shown over the running game (the frame timing F3 toggles), as an engine service: the loop
// sets it, and screenshots draw it as the window does.
struct ScreenOverlay {
    std::string Text;
};

// The byte order of an off-screen image's pixels: RGBA (PNGs, tests, screenshots) or BGRA, the order of
// most windows' own pixels, so a window frame is copied to the screen as it is. Either way a frame
// shows the same colours.
enum class PixelOrder { Rgba, Bgra };

class Renderer {
public:
    // A software renderer over an off-screen image of this size; nullptr when it cannot be made.
    static std::unique_ptr<Renderer> Offscreen(int width, int height, PixelOrder order = PixelOrder::Rgba);
    // A software renderer over an off-screen image that draws as a window's renderer does (through SDL's
    // renderer alone), keeping its pixels between frames when kept is set (tests of the kept frames).
    static std::unique_ptr<Renderer> Plain(int width, int height, bool kept);
    // Wraps a window's renderer (engine-internal; the window owns the SDL renderer).
    static std::unique_ptr<Renderer> ForWindow(SDL_Renderer* renderer, int width, int height);
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    int Width() const;
    int Height() const;
    // The game area changed size; an off-screen renderer starts over with a new image (and its caches).
    void Resize(int width, int height);

    void DrawFrame(World& world);
    // A window's renderer only: the window keeps its pixels between frames (a browser's canvas asked to
    // preserve its drawing buffer), so each frame draws again only what changed since the last.
    void KeepPixels(bool kept);
    bool KeepsPixels() const;
    // The next frame is drawn whole (the window's pixels around or under the game area were redrawn).
    void RedrawAll();
    // Text lines drawn over every following frame, top left (the frame timing display); empty: none.
    void SetOverlay(std::string text);

    // Off-screen renderers only: the following frames are drawn straight into these pixels (of the
    // renderer's size and order, pitch bytes a row; not owned, kept alive while drawn into: a window's
    // own) instead of an image of the renderer's; nullptr goes back to an image of its own. The
    // renderer starts over (as after a resize) whenever they change.
    void DrawInto(void* pixels, int pitch);
    // Off-screen renderers only: a resize whose frames are drawn straight into these pixels (as
    // DrawInto; nullptr: an image of its own), with no image of the renderer's own made in between.
    void ResizeInto(int width, int height, void* pixels, int pitch);
    PixelOrder Order() const;

    // Off-screen renderers only: a pixel of the last frame (origin bottom-left) and a PNG of it.
    Color PixelAt(int x, int y) const;
    bool SavePng(const std::string& file, std::string* error) const;
    // Off-screen renderers only: the image the frames are drawn into (in the renderer's pixel order, top
    // row first); nullptr for a window's renderer.
    SDL_Surface* Image() const;

    // Renders the current world off screen at the game-area size, with the engine's screen overlay, and
    // writes a PNG (relative names are relative to the current directory).
    static bool Screenshot(const std::string& file, std::string* error);

private:
    struct Impl;
    void DrawOverlay(RenderContext& context) const;
    // The world drawables from first on, the UI and the overlay.
    void DrawOver(World& world, const std::vector<WorldDrawable*>& drawables, std::size_t first);
    // A frame of a window that keeps its pixels.
    void DrawKept(World& world, const std::vector<WorldDrawable*>& drawables);
    explicit Renderer(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> _impl;
};

} // namespace fb
