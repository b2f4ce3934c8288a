#pragma once
// Engine-internal: what a drawable needs while the renderer draws one frame (the SDL renderer, the
// projection of the main camera, texture and text caches). Only engine .cpp files include this header.

#include <SDL.h>

#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "engine/core/Math.hpp"
#include "engine/render/Fonts.hpp"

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
    // The off-screen image the software renderer draws into (RGBA32 or BGRA32); unrotated quads are then
    // copied straight into it.
    void SetTarget(SDL_Surface* target);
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

    // Untextured triangle batches drawn while recording are kept instead of drawn; the renderer replays
    // them (or a snapshot of what they drew) itself.
    struct Batch {
        std::vector<SDL_Vertex> Vertices;
        std::vector<int> Indices;
        bool operator==(const Batch& other) const;
    };
    void Record(std::vector<Batch>* batches) { _recording = batches; }
    void Replay(const std::vector<Batch>& batches);

    // Off-screen only: which parts of the target were drawn on since the last TakeTouched, in tiles of
    // TileSize pixels (row by row, TilesX() a row), so the renderer can put back only those parts of the
    // map layer.
    static constexpr int TileSize = 32;
    int TilesX() const { return _target ? (_target->w + TileSize - 1) / TileSize : 0; }
    int TilesY() const { return _target ? (_target->h + TileSize - 1) / TileSize : 0; }
    void TakeTouched(std::vector<std::uint8_t>& out);

    // A draw call kept instead of made, for a window that keeps its pixels between frames: the renderer
    // makes again only the calls over the parts of the screen whose calls changed.
    struct Command {
        SDL_Texture* Texture = nullptr;
        std::vector<SDL_Vertex> Vertices;
        std::vector<int> Indices;
        SDL_BlendMode Blend = SDL_BLENDMODE_BLEND; // untextured calls: the draw blend mode they had
        bool Clipped = false;
        SDL_Rect Clip{};
        SDL_Rect Bounds{};      // the pixels it may touch (inside its clip)
        std::uint64_t Hash = 0; // of everything above, the texture by the image it was made from
    };
    // While set, draw calls are appended here instead of being made.
    void Defer(std::vector<Command>* commands) { _deferred = commands; }
    // Makes a kept call, inside within (and its own clip).
    void Make(const Command& command, const SDL_Rect& within);
    // A rectangle of one colour, blended by the draw blend mode.
    void FillRect(const SDL_Rect& rect, SDL_Color c);

    static SDL_Color ToSdl(Color c);
    // Drops cached text that was not drawn in the last frames; called once a frame.
    void EndFrame();

private:
    struct FontKey {
        int Face; // index in the current language's chain of faces
        int Size;
        bool Bold;
        auto operator<=>(const FontKey&) const = default;
    };
    struct CachedText {
        TextImage Image;
        SDL_Surface* Pixels = nullptr; // off-screen only: the texture's pixels in the target's order
        std::uint64_t LastUse = 0;
    };
    struct CachedTexture {
        std::weak_ptr<SpriteData> Owner;
        SDL_Texture* Texture = nullptr;
    };
    // What the text cache may hold before texts not drawn lately go, and how many fonts stay open.
    static constexpr std::size_t MostTextBytes = std::size_t(1) << 20;
    static constexpr std::size_t MostFonts = 8;
    static std::size_t TextBytes(const CachedText& t) {
        return std::size_t(t.Image.Width) * std::size_t(t.Image.Height) * 4 * (t.Pixels ? 2 : 1);
    }
    struct CachedFont {
        void* Font = nullptr; // null: could not be opened
        std::uint64_t LastUse = 0;
    };
    // Off-screen only: a texture in the target's order whose own pixels are what the copies straight
    // into the target read, so a picture is held once more, not twice; nullptr when it cannot be made.
    SDL_Texture* SharedTexture(const SDL_Surface& image);
    void* FontFor(int face, int pixelSize, bool bold);
    // Whether a face of the chain draws a character (asked of one size of it, remembered).
    bool Covers(int face, char32_t c);
    // Follows a change of the player's language: another chain of faces, so other fonts and texts.
    void FollowLanguage();
    // The line drawn run by run, in display order, into one surface (white on clear); null when no
    // font could be opened.
    SDL_Surface* RenderLine(const std::string& text, int pixelSize, bool bold);
    // Every draw call of the SDL renderer goes through here (kept while deferring).
    void Geometry(SDL_Texture* texture, const SDL_Vertex* vertices, int count, const int* indices,
                  int indexCount);
    // A texture's serial number: a new one for each texture made, so a freed texture's address reused
    // by another never reads as the same image.
    std::uint64_t& SerialOf(SDL_Texture* texture) { return _serials[texture]; }
    void Submit(const std::vector<SDL_Vertex>& vertices, const std::vector<int>& indices);
    // Whether a quad is an upright rectangle on the pixel grid once its corners are truncated to whole
    // pixels, as the rasteriser does; its edges in pixels.
    static bool OnPixelRect(const SDL_FPoint corners[4], int& xLeftEdge, int& xRightEdge, int& yBottomEdge,
                            int& yTopEdge);
    // Off-screen target only: an unrotated untextured quad filled straight into the target; false when
    // it has to go through triangles.
    bool FillAsRect(const SDL_FPoint corners[4], SDL_Color c);
    // Off-screen target only: an unrotated textured quad copied straight into the target; false when it
    // has to go through triangles.
    bool QuadAsRect(SDL_Texture* texture, const SDL_FPoint corners[4], SDL_Color c, float u0, float v0,
                    float u1, float v1);
    // Off-screen target only: a rotated textured quad that is a parallelogram on screen, drawn straight
    // into the target; false when it has to go through triangles.
    bool QuadAsParallelogram(SDL_Texture* texture, const SDL_FPoint corners[4], SDL_Color c, float u0,
                             float v0, float u1, float v1);
    // Off-screen target only: triangles of one colour filled straight into the target, covering the
    // pixels the rasteriser covers; false when they have to go through it.
    bool FillTriangles(const std::vector<SDL_Vertex>& vertices, const std::vector<int>& indices);
    // A colour with its channels in the target's byte order, for writing into it straight.
    SDL_Color InTargetOrder(SDL_Color c) const { return _bgra ? SDL_Color{c.b, c.g, c.r, c.a} : c; }
    // A copy of an image with red and blue swapped when the target is BGRA (so its pixels stand to the
    // target as an RGBA image's stand to an RGBA target); nullptr when none is needed or it cannot be
    // made.
    SDL_Surface* SwappedForTarget(SDL_Surface* image) const;
    // The part of the target drawing may touch (the clip rectangle, if set).
    SDL_Rect DrawBounds() const;
    // Pixels From..To (exclusive) on one axis of the target, and the texel coordinates at those edges.
    struct Span {
        int From, To, First, Last;
    };
    // The pixels behind a texture (in the target's order), and per row the texel columns [first, last) that
    // are not fully transparent (first == last: none), so a copy skips the clear margins of a round sprite.
    struct FreeSurface {
        void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
    };
    struct Source {
        SDL_Surface* Pixels = nullptr;
        std::vector<std::pair<int, int>> Rows;
        // Set for the halved copies, which own their pixels.
        std::unique_ptr<SDL_Surface, FreeSurface> Owned;
        // Copies of the image halved again and again, box-filtered: made the first time the image is
        // drawn at under half its size, so a small drawing reads neighbouring texels of a small image
        // instead of far-apart ones of a big one (and aliases less).
        std::vector<Source> Smaller;
        bool Halved = false;
    };
    static Source SourceOf(SDL_Surface* pixels);
    // The smallest of an image's copies still at least as large as it is drawn: the drawn part spans
    // the fractions du, dv of the image and covers w by h pixels on screen.
    static const Source& Fitting(Source& source, float du, float dv, float w, float h);
    void BlitRect(const Source& source, Span x, Span y, SDL_Color c);
    // Marks the tiles under a rectangle of target pixels (x1, y1 exclusive) as drawn on.
    void Touch(int x0, int y0, int x1, int y1);
    void TouchPoints(const SDL_Vertex* vertices, std::size_t count);

    SDL_Renderer* _renderer;
    int _width, _height;
    const Camera* _camera = nullptr;
    std::map<const SpriteData*, CachedTexture> _textures;
    std::map<std::tuple<int, bool, std::string>, CachedText> _texts;
    std::map<FontKey, CachedFont> _fonts;
    std::size_t _textBytes = 0; // the pixels the cached texts hold
    std::map<std::tuple<int, bool, std::string>, int> _widths;
    std::string _language;                           // the language the faces below were chosen for
    const std::vector<FontFace>* _faces = nullptr;   // the chain of faces of that language
    std::vector<std::map<char32_t, bool>> _coverage; // by face
    bool _rightToLeft = false; // the language reads right to left (for lines of no strong direction)
    int _arrivals = 0;         // Fonts::Arrivals() when the faces were last opened
    std::vector<Batch>* _recording = nullptr;
    SDL_Surface* _target = nullptr;
    bool _bgra = false; // the target's bytes run blue, green, red, alpha
    // Off-screen only: the pixels behind each cached texture in the target's order (sprite surfaces are
    // not owned, their swapped copies are).
    std::map<SDL_Texture*, Source> _sources;
    std::vector<int> _columns;
    std::vector<std::uint8_t> _touched;
    std::uint64_t _frame = 0;
    std::vector<Command>* _deferred = nullptr;
    std::map<SDL_Texture*, std::uint64_t> _serials;
    std::uint64_t _nextSerial = 0;
};

} // namespace fb
