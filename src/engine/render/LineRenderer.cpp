#include "engine/render/LineRenderer.hpp"

#include "engine/render/Camera.hpp"
#include "engine/render/RenderContext.hpp"

namespace fb {

void LineRenderer::Draw(RenderContext& context) const {
    if (!context.View() || _points.size() < 2) {
        return;
    }
    std::vector<SDL_FPoint> projected;
    projected.reserve(_points.size());
    for (Vec3 p : _points) {
        projected.push_back(context.Project(p));
    }
    // The width is in world units; the camera is orthographic, so one scale fits the whole line.
    float pixels = _width * float(context.Height()) / (2.0f * context.View()->OrthographicSize());
    context.Polyline(projected, pixels < 1 ? 1 : pixels, _color, _loop);
}

} // namespace fb
