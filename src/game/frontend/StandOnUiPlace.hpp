#pragma once
// Keeps a world object (the menu's ball) standing on a UI rectangle: at the rectangle's centre and
// scaled as the UI around it is scaled, so it stays between its controls on any screen.

#include "engine/core/Component.hpp"
#include "engine/core/Handle.hpp"

namespace fb {

class Camera;
class RectTransform;

class StandOnUiPlace : public Component {
public:
    // Scene-set: the rectangle to stand on and the camera that draws the object.
    void SetPlace(Handle<RectTransform> place, Handle<Camera> camera) {
        _place = place;
        _camera = camera;
    }

protected:
    void OnFirstFrame() override { Follow(); }
    // After the frame, once the UI has taken its place for this frame.
    void OnAfterFrame() override { Follow(); }

private:
    void Follow();

    Handle<RectTransform> _place;
    Handle<Camera> _camera;
};

} // namespace fb
