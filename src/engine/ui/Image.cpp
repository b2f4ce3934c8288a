/*
 * Draws a sprite or a plain colour as one quad. The canvas rectangle is first shrunk to the
 * sprite's aspect, then cut to the filled span, and only then scaled to pixels and turned into
 * corners. The texture's u range takes the same cut, so a partial fill crops the sprite instead of
 * squeezing it.
 */
#include "engine/ui/Image.hpp"

#include <algorithm>

#include "engine/core/SceneObject.hpp"
#include "engine/render/RenderContext.hpp"
#include "engine/ui/RectTransform.hpp"

namespace fb {

void Image::SetNativeSize() {
    if (RectTransform* rt = GetRectTransform(); rt && _sprite) {
        rt->SetSize({float(_sprite->Width()), float(_sprite->Height())});
    }
}

void Image::Draw(RenderContext& context, float scale, float alpha) const {
    RectTransform* rt = GetRectTransform();
    Color color = DrawColor(alpha);
    if (!rt || color.a <= 0) {
        return;
    }
    Rect r = rt->CanvasRect();
    if (_preserveAspect && _sprite && _sprite->Width() > 0 && _sprite->Height() > 0 && r.height > 0) {
        float aspect = float(_sprite->Width()) / float(_sprite->Height());
        // In a rectangle wider than the sprite the height decides: 200 by 100 with a square sprite
        // becomes 100 by 100, moved in by 50.
        if (r.width / r.height > aspect) {
            float w = r.height * aspect;
            r.x += (r.width - w) * 0.5f;
            r.width = w;
        } else {
            float h = r.width / aspect;
            r.y += (r.height - h) * 0.5f;
            r.height = h;
        }
    }
    float u0 = 0, u1 = 1;
    // Both edges as x + width * fraction, so a fill starting where another ends meets it on the same
    // pixel.
    float left = r.x, right = r.x + r.width;
    if (_filled) {
        // A start past the fill is pulled back to it, which leaves an empty span that draws
        // nothing.
        u0 = std::min(_fillStart, _fill);
        u1 = _fill;
        left = r.x + r.width * u0;
        right = r.x + r.width * u1;
    }
    if (right <= left || r.height <= 0) {
        return;
    }
    SDL_FPoint corners[4] = {context.FromScreen({left * scale, r.y * scale}),
                             context.FromScreen({right * scale, r.y * scale}),
                             context.FromScreen({right * scale, (r.y + r.height) * scale}),
                             context.FromScreen({left * scale, (r.y + r.height) * scale})};
    SDL_Texture* texture = _sprite ? context.TextureOf(_sprite->Data()) : nullptr;
    // A null texture stands for a plain colour, so a sprite without its texture must stop here.
    if (_sprite && !texture) {
        return;
    }
    context.Quad(texture, corners, color, u0, 0, u1, 1);
}

} // namespace fb
