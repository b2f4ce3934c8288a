/*
 * Keeps the list of active cameras and converts points between world, view, screen and viewport
 * space. Activation adds a camera to the list of the current engine's services and deactivation
 * takes it out, so Main only walks live entries. The conversions build on one another: the short
 * overloads fill in the current screen size and call the explicit ones, and WorldToScreen goes
 * through WorldToView.
 */
#include "engine/render/Camera.hpp"

#include <cmath>
#include <vector>

#include "engine/core/SceneObject.hpp"
#include "engine/core/Screen.hpp"
#include "engine/core/Services.hpp"
#include "engine/core/World.hpp"

namespace fb {

namespace {
// Active cameras in activation order; looking the main camera up must not scan the whole scene. Each
// engine keeps its own list, so engines stepped side by side (on any threads) never share one.
struct ActiveCameraList {
    std::vector<Camera*> Cameras;
};
std::vector<Camera*>& ActiveCameras() {
    return Services::Current().Get<ActiveCameraList>().Cameras;
}
} // namespace

void Camera::OnActivate() {
    ActiveCameras().push_back(this);
}

void Camera::OnDeactivate() {
    std::erase(ActiveCameras(), this);
}

Camera* Camera::Main() {
    World& world = World::Current();
    for (Camera* c : ActiveCameras()) {
        // The first activated match wins; a camera switched off and on again goes to the end of
        // the list.
        if (c->_main && &c->GetWorld() == &world) {
            return c;
        }
    }
    return nullptr;
}

Vec3 Camera::WorldToView(Vec3 world) const {
    return Object().Rotation().Inverse().Rotate(world - Object().Position());
}

Vec3 Camera::WorldToScreen(Vec3 world, float width, float height) const {
    Vec3 v = WorldToView(world);
    float halfH = _size;
    float halfW = _size * width / height;
    // With size 5 on an 800 by 600 screen, a view point at y = 5 lands on 300 + 5 / 5 * 300 = 600,
    // the top edge.
    return {width * 0.5f + v.x / halfW * width * 0.5f, height * 0.5f + v.y / halfH * height * 0.5f, v.z};
}

Vec3 Camera::ScreenToWorld(Vec2 screen, float width, float height, float planeZ) const {
    float halfH = _size;
    float halfW = _size * width / height;
    Vec3 view{(screen.x - width * 0.5f) / (width * 0.5f) * halfW,
              (screen.y - height * 0.5f) / (height * 0.5f) * halfH, 0};
    Quat r = Object().Rotation();
    Vec3 origin = Object().Position() + r.Rotate(view);
    Vec3 dir = r.Rotate({0, 0, 1});
    // A view direction parallel to the plane never meets it, and the division below would blow up;
    // the point at the camera's own depth is returned instead.
    if (std::fabs(dir.z) < 1e-6f) {
        return origin;
    }
    float t = (planeZ - origin.z) / dir.z;
    return origin + dir * t;
}

Vec3 Camera::WorldToScreen(Vec3 world) const {
    return WorldToScreen(world, float(Screen::Width()), float(Screen::Height()));
}

Vec3 Camera::WorldToViewport(Vec3 world) const {
    Vec3 s = WorldToScreen(world);
    return {s.x / float(Screen::Width()), s.y / float(Screen::Height()), s.z};
}

Vec3 Camera::ScreenToWorld(Vec2 screen, float planeZ) const {
    return ScreenToWorld(screen, float(Screen::Width()), float(Screen::Height()), planeZ);
}

float Camera::PixelsPerUnit() const {
    return float(Screen::Height()) / (2.0f * _size);
}

} // namespace fb
