#pragma once
// An orthographic camera: its object's position and rotation, and an orthographic size (half the visible
// height in world units). It looks along its local +Z; screens are the game area in pixels, origin at the
// bottom-left.

#include <optional>

#include "engine/core/Component.hpp"
#include "engine/core/Math.hpp"

namespace fb {

class Camera : public Component {
public:
    float OrthographicSize() const { return _size; }
    void SetOrthographicSize(float size) { _size = size; }
    bool IsMain() const { return _main; }
    void SetMain(bool main) { _main = main; }
    // The colour behind everything: Background at the top of the screen blending down to
    // BackgroundBottom at the bottom (the same colour unless set).
    Color Background() const { return _background; }
    void SetBackground(Color c) { _background = c; }
    Color BackgroundBottom() const { return _backgroundBottom.value_or(_background); }
    void SetBackgroundBottom(std::optional<Color> c) { _backgroundBottom = c; }

    // The active main camera of the loaded scenes, or nullptr.
    static Camera* Main();

    // World point to view space (x right, y up, z forward; world units).
    Vec3 WorldToView(Vec3 world) const;
    // World point to screen pixels (z: distance along the view direction).
    Vec3 WorldToScreen(Vec3 world) const;
    // World point to viewport coordinates (0..1 across the screen).
    Vec3 WorldToViewport(Vec3 world) const;
    // The world point seen at this screen position on the plane z = planeZ (the map plane by default).
    Vec3 ScreenToWorld(Vec2 screen, float planeZ = 0) const;
    // Size of one world unit in screen pixels.
    float PixelsPerUnit() const;

    // The same projection for an explicit screen size (the renderer and tests use it).
    Vec3 WorldToScreen(Vec3 world, float width, float height) const;
    Vec3 ScreenToWorld(Vec2 screen, float width, float height, float planeZ) const;

protected:
    void OnActivate() override;
    void OnDeactivate() override;

private:
    float _size = 5;
    bool _main = true;
    Color _background{0.55f, 0.78f, 0.93f, 1};
    std::optional<Color> _backgroundBottom;
};

} // namespace fb
