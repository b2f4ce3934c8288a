/*
 * Draws a string as one textured quad centred on its object: the text is rasterised at its
 * on-screen size, then the image is mapped back to local units.
 */
#include "engine/render/WorldText.hpp"

#include <cmath>

#include "engine/core/SceneObject.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/RenderContext.hpp"

namespace fb {

void WorldText::Draw(RenderContext& context) const {
    if (_text.empty() || !context.View() || _color.a <= 0) {
        return;
    }
    // The orthographic size is half the view's height: 960 pixels at size 5 give 96 per unit.
    float pixelsPerUnit = float(context.Height()) / (2.0f * context.View()->OrthographicSize());
    float scaleY = std::fabs(Object().LossyScale().y);
    // Rasterise at the size it will cover on screen so the glyphs stay sharp at any zoom.
    int pixelSize = int(std::lround(_fontSize * scaleY * pixelsPerUnit));
    if (pixelSize < 4) {
        pixelSize = 4;
    }
    TextImage image = context.TextOf(_text, pixelSize, _bold);
    if (!image.Texture) {
        return;
    }
    // The line height fixes the scale: an image 200 by 50 at font size 1 becomes 4 by 1 units.
    float unitsPerPixel = _fontSize / float(image.Height);
    float hw = float(image.Width) * unitsPerPixel * 0.5f, hh = _fontSize * 0.5f;
    const SceneObject& o = Object();
    SDL_FPoint corners[4] = {
        context.Project(o.TransformPoint({-hw, -hh, 0})), context.Project(o.TransformPoint({hw, -hh, 0})),
        context.Project(o.TransformPoint({hw, hh, 0})), context.Project(o.TransformPoint({-hw, hh, 0}))};
    context.Quad(image.Texture, corners, _color);
}

} // namespace fb
