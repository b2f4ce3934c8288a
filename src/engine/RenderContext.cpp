/*
 * Draws sprites, text and shapes through an SDL renderer, keeping textures, fonts and rendered
 * strings between frames. Polyline turns a path into a strip of triangles for Triangles, which,
 * like Quad, ends in SDL_RenderGeometry. TextOf stamps each string with the frame counter that
 * EndFrame advances, and EndFrame uses the stamps to drop old strings. The cached textures belong
 * to the renderer, so this context has to be destroyed before it.
 */
#include "engine/RenderContext.hpp"

#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>

#include "engine/Camera.hpp"
#include "engine/Log.hpp"
#include "engine/SpriteData.hpp"

namespace fb {

namespace {
const char* const RegularFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
const char* const BoldFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

// The static makes this a single attempt: a failed start of SDL_ttf is remembered and not retried.
bool EnsureTtf() {
    static bool ok = TTF_WasInit() || TTF_Init() == 0;
    return ok;
}
} // namespace

RenderContext::RenderContext(SDL_Renderer* renderer, int width, int height)
    : _renderer(renderer), _width(width), _height(height) {}

RenderContext::~RenderContext() {
    for (auto& [key, t] : _textures) {
        SDL_DestroyTexture(t.Texture);
    }
    for (auto& [key, t] : _texts) {
        SDL_DestroyTexture(t.Image.Texture);
    }
    for (auto& [key, f] : _fonts) {
        if (f) {
            TTF_CloseFont(static_cast<TTF_Font*>(f));
        }
    }
}

// Needs a camera to be set. Camera y runs up and SDL's runs down, so on a 600-pixel-high screen y
// 100 becomes 500.
SDL_FPoint RenderContext::Project(Vec3 world) const {
    Vec3 s = _camera->WorldToScreen(world, float(_width), float(_height));
    return {s.x, float(_height) - s.y};
}

// Clamps first, so values outside 0 to 1 cannot wrap around in a byte; 0.5 becomes 128.
SDL_Color RenderContext::ToSdl(Color c) {
    auto b = [](float v) { return Uint8(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
    return {b(c.r), b(c.g), b(c.b), b(c.a)};
}

// The cache is keyed by the sprite's address and holds it weakly, so it does not keep the sprite
// alive. The context owns the returned texture; callers must not destroy it.
SDL_Texture* RenderContext::TextureOf(const std::shared_ptr<SpriteData>& data) {
    if (!data || !data->Surface) {
        return nullptr;
    }
    auto it = _textures.find(data.get());
    if (it != _textures.end()) {
        if (!it->second.Owner.expired()) {
            return it->second.Texture;
        }
        // A new sprite reused the address of a freed one.
        SDL_DestroyTexture(it->second.Texture);
        _textures.erase(it);
    }
    SDL_Texture* texture = SDL_CreateTextureFromSurface(_renderer, data->Surface);
    if (!texture) {
        Log::Warning(std::string("Texture not created: ") + SDL_GetError());
        return nullptr;
    }
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
    _textures[data.get()] = {data, texture};
    return texture;
}

// The size is clamped before the lookup, so 2 and 4 share one font. A failed load is stored as
// null and logged once per size and weight.
void* RenderContext::FontFor(int pixelSize, bool bold) {
    pixelSize = std::clamp(pixelSize, 4, 512);
    FontKey key{pixelSize, bold};
    if (auto it = _fonts.find(key); it != _fonts.end()) {
        return it->second;
    }
    TTF_Font* font = nullptr;
    if (EnsureTtf()) {
        font = TTF_OpenFont(bold ? BoldFont : RegularFont, pixelSize);
        if (!font) {
            Log::Warning(std::string("Font not loaded: ") + TTF_GetError());
        }
    }
    _fonts[key] = font;
    return font;
}

// The image's texture stays owned by the cache and can go in a later EndFrame, so ask again each
// frame rather than keep it.
TextImage RenderContext::TextOf(const std::string& text, int pixelSize, bool bold) {
    if (text.empty()) {
        return {};
    }
    auto key = std::make_tuple(pixelSize, bold, text);
    if (auto it = _texts.find(key); it != _texts.end()) {
        it->second.LastUse = _frame;
        return it->second.Image;
    }
    auto* font = static_cast<TTF_Font*>(FontFor(pixelSize, bold));
    if (!font) {
        return {};
    }
    // Rendered in white, so a tint multiplied in at draw time gives the wanted colour and one
    // image serves them all.
    SDL_Surface* surface = TTF_RenderUTF8_Blended(font, text.c_str(), SDL_Color{255, 255, 255, 255});
    if (!surface) {
        return {};
    }
    TextImage image{SDL_CreateTextureFromSurface(_renderer, surface), surface->w, surface->h};
    SDL_FreeSurface(surface);
    if (image.Texture) {
        SDL_SetTextureBlendMode(image.Texture, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(image.Texture, SDL_ScaleModeLinear);
    }
    _texts[key] = {image, _frame};
    return image;
}

int RenderContext::TextWidth(const std::string& text, int pixelSize, bool bold) {
    auto* font = static_cast<TTF_Font*>(FontFor(pixelSize, bold));
    int w = 0, h = 0;
    if (font && !text.empty()) {
        TTF_SizeUTF8(font, text.c_str(), &w, &h);
    }
    return w;
}

// Without a font the requested size stands in, so line spacing does not collapse to zero.
int RenderContext::LineHeight(int pixelSize, bool bold) {
    auto* font = static_cast<TTF_Font*>(FontFor(pixelSize, bold));
    return font ? TTF_FontHeight(font) : pixelSize;
}

// Corners go bottom-left, bottom-right, top-right, top-left; the two triangles share the diagonal
// from corner 0 to corner 2.
void RenderContext::Quad(SDL_Texture* texture, const SDL_FPoint corners[4], Color tint, float u0, float v0,
                         float u1, float v1) {
    SDL_Color c = ToSdl(tint);
    if (c.a == 0) {
        return;
    }
    // Image v runs downwards, corners run bottom-left first.
    SDL_Vertex v[4] = {{corners[0], c, {u0, v1}},
                       {corners[1], c, {u1, v1}},
                       {corners[2], c, {u1, v0}},
                       {corners[3], c, {u0, v0}}};
    static const int indices[6] = {0, 1, 2, 0, 2, 3};
    SDL_RenderGeometry(_renderer, texture, v, 4, indices, 6);
}

void RenderContext::Triangles(const std::vector<SDL_Vertex>& vertices, const std::vector<int>& indices) {
    if (vertices.empty() || indices.empty()) {
        return;
    }
    // Opaque fills skip blending: the software rasteriser then writes spans without reading them back.
    bool opaque =
        std::all_of(vertices.begin(), vertices.end(), [](const SDL_Vertex& v) { return v.color.a == 255; });
    // Untextured geometry takes the renderer's draw blend mode. Afterwards the mode is set to
    // blend, whatever it was before.
    if (opaque) {
        SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_NONE);
    }
    SDL_RenderGeometry(_renderer, nullptr, vertices.data(), int(vertices.size()), indices.data(),
                       int(indices.size()));
    if (opaque) {
        SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_BLEND);
    }
}

// Each point gives two vertices, one on either side of the line, and each segment joins two such
// pairs with two triangles.
void RenderContext::Polyline(const std::vector<SDL_FPoint>& points, float width, Color color, bool closed) {
    std::size_t n = points.size();
    if (n < 2 || width <= 0) {
        return;
    }
    SDL_Color c = ToSdl(color);
    if (c.a == 0) {
        return;
    }
    // Mitred joins keep the border closed at corners; a very sharp corner falls back to a plain cut so a
    // spike never shoots across the map.
    float half = width * 0.5f;
    std::vector<SDL_Vertex> v;
    std::vector<int> idx;
    std::size_t segments = closed ? n : n - 1;
    // Coincident points give a zero normal instead of a division by zero.
    auto normal = [&](std::size_t a, std::size_t b) {
        float dx = points[b].x - points[a].x, dy = points[b].y - points[a].y;
        float len = std::sqrt(dx * dx + dy * dy);
        return len > 1e-6f ? SDL_FPoint{-dy / len, dx / len} : SDL_FPoint{0, 0};
    };
    v.reserve(n * 2);
    for (std::size_t i = 0; i < n; ++i) {
        bool hasPrev = closed || i > 0;
        bool hasNext = closed || i + 1 < n;
        // The ends of an open line have one neighbour, so they take that segment's normal and are
        // cut square.
        SDL_FPoint np = hasPrev ? normal((i + n - 1) % n, i) : normal(i, i + 1);
        SDL_FPoint nn = hasNext ? normal(i, (i + 1) % n) : np;
        SDL_FPoint m{np.x + nn.x, np.y + nn.y};
        float ml = std::sqrt(m.x * m.x + m.y * m.y);
        float scale = half;
        if (ml > 1e-6f) {
            m = {m.x / ml, m.y / ml};
            float cosHalf = m.x * nn.x + m.y * nn.y;
            // Dividing by the cosine of half the turn keeps the width even through a corner: at a
            // right angle with width 4, 2 / 0.707 is about 2.83. The 0.35 limit holds the offset
            // below about 2.9 half widths.
            scale = cosHalf > 0.35f ? half / cosHalf : half;
        } else {
            // The normals cancel when the line doubles straight back, leaving no mitre direction,
            // so the next segment's normal is used.
            m = nn;
        }
        SDL_FPoint p = points[i];
        v.push_back({{p.x + m.x * scale, p.y + m.y * scale}, c, {0, 0}});
        v.push_back({{p.x - m.x * scale, p.y - m.y * scale}, c, {0, 0}});
    }
    idx.reserve(segments * 6);
    for (std::size_t s = 0; s < segments; ++s) {
        // Point s owns vertices 2s and 2s + 1. The modulo closes the loop: with 4 points, segment
        // 3 joins vertices 6 and 7 to 0 and 1.
        int a = int(s * 2), b = int(((s + 1) % n) * 2);
        idx.insert(idx.end(), {a, a + 1, b, b, a + 1, b + 1});
    }
    Triangles(v, idx);
}

// Call once after each frame's drawing. Below 256 strings nothing is dropped. Above that, a string
// last used in frame 10 survives while the counter reads 11 and 12 and goes when it reaches 13.
void RenderContext::EndFrame() {
    ++_frame;
    if (_texts.size() < 256) {
        return;
    }
    for (auto it = _texts.begin(); it != _texts.end();) {
        if (_frame - it->second.LastUse > 2) {
            SDL_DestroyTexture(it->second.Image.Texture);
            it = _texts.erase(it);
        } else {
            ++it;
        }
    }
}

} // namespace fb
