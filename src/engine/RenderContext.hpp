#pragma once
// Engine-internal: what a drawable needs while the renderer draws one frame (the SDL renderer, the
// projection of the main camera, texture and text caches). Only engine .cpp files include this header.

#include <SDL.h>

#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "engine/Math.hpp"

namespace fb {

class Camera;
struct SpriteData;

struct TextImage {
    SDL_Texture* Texture = nullptr;
    int Width = 0;
    int Height = 0;
};

class RenderContext {
public:
    RenderContext(SDL_Renderer* renderer, int width, int height);
    ~RenderContext();
    RenderContext(const RenderContext&) = delete;
    RenderContext& operator=(const RenderContext&) = delete;

    SDL_Renderer* Sdl() const { return _renderer; }
    int Width() const { return _width; }
    int Height() const { return _height; }
    void Resize(int width, int height) {
        _width = width;
        _height = height;
    }

    // The camera of the frame being drawn (nullptr: world drawables are skipped).
    const Camera* View() const { return _camera; }
    void SetView(const Camera* camera) { _camera = camera; }
    // World point to SDL pixel coordinates (origin top-left).
    SDL_FPoint Project(Vec3 world) const;
    // Game-area pixel (origin bottom-left) to SDL pixel coordinates.
    SDL_FPoint FromScreen(Vec2 screen) const { return {screen.x, float(_height) - screen.y}; }

    SDL_Texture* TextureOf(const std::shared_ptr<SpriteData>& data);
    // A rendered line of text (cached while it keeps being drawn).
    TextImage TextOf(const std::string& text, int pixelSize, bool bold);
    // Measures without rendering.
    int TextWidth(const std::string& text, int pixelSize, bool bold);
    int LineHeight(int pixelSize, bool bold);

    // A quad with corners in SDL pixels (bottom-left, bottom-right, top-right, top-left of the image).
    void Quad(SDL_Texture* texture, const SDL_FPoint corners[4], Color tint, float u0 = 0, float v0 = 0,
              float u1 = 1, float v1 = 1);
    void Triangles(const std::vector<SDL_Vertex>& vertices, const std::vector<int>& indices);
    // A polyline of the given pixel width through SDL pixel points.
    void Polyline(const std::vector<SDL_FPoint>& points, float width, Color color, bool closed);

    static SDL_Color ToSdl(Color c);
    // Drops cached text that was not drawn in the last frames; called once a frame.
    void EndFrame();

private:
    struct FontKey {
        int Size;
        bool Bold;
        auto operator<=>(const FontKey&) const = default;
    };
    struct CachedText {
        TextImage Image;
        std::uint64_t LastUse = 0;
    };
    struct CachedTexture {
        std::weak_ptr<SpriteData> Owner;
        SDL_Texture* Texture = nullptr;
    };
    void* FontFor(int pixelSize, bool bold);

    SDL_Renderer* _renderer;
    int _width, _height;
    const Camera* _camera = nullptr;
    std::map<const SpriteData*, CachedTexture> _textures;
    std::map<std::tuple<int, bool, std::string>, CachedText> _texts;
    std::map<FontKey, void*> _fonts;
    std::uint64_t _frame = 0;
};

} // namespace fb
