/*
 * Draws a sprite as one textured quad: local corners from its size and pivot go through the
 * object's transform, then the context's projection.
 */
#include "engine/render/SpriteRenderer.hpp"

#include "engine/core/SceneObject.hpp"
#include "engine/render/RenderContext.hpp"

namespace fb {

void SpriteRenderer::WorldCorners(Vec3 out[4]) const {
    Vec2 size = _sprite ? _sprite->WorldSize() : Vec2{};
    Vec2 pivot = _sprite ? _sprite->Pivot() : Vec2{0.5f, 0.5f};
    // The pivot sits on the object's origin: a sprite 2 wide with pivot.x 0.25 spans x from -0.5
    // to 1.5.
    float x0 = -pivot.x * size.x, x1 = (1 - pivot.x) * size.x;
    float y0 = -pivot.y * size.y, y1 = (1 - pivot.y) * size.y;
    const SceneObject& o = Object();
    out[0] = o.TransformPoint({x0, y0, 0});
    out[1] = o.TransformPoint({x1, y0, 0});
    out[2] = o.TransformPoint({x1, y1, 0});
    out[3] = o.TransformPoint({x0, y1, 0});
}

void SpriteRenderer::Draw(RenderContext& context) const {
    if (!_sprite || !context.View() || _color.a <= 0) {
        return;
    }
    SDL_Texture* texture = context.TextureOf(_sprite->Data());
    if (!texture) {
        return;
    }
    Vec3 world[4];
    WorldCorners(world);
    SDL_FPoint corners[4];
    for (int i = 0; i < 4; ++i) {
        corners[i] = context.Project(world[i]);
    }
    // Flips swap texture edges and leave the corners alone, so WorldCorners ignores them.
    float u0 = _flipX ? 1.0f : 0.0f, u1 = 1.0f - u0;
    float v0 = _flipY ? 1.0f : 0.0f, v1 = 1.0f - v0;
    context.Quad(texture, corners, _color, u0, v0, u1, v1);
}

} // namespace fb
