#include "engine/render/Renderer.hpp"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>

#include "engine/core/Log.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/core/Screen.hpp"
#include "engine/core/Services.hpp"
#include "engine/core/World.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/LineChart.hpp"
#include "engine/render/RegionRenderer.hpp"
#include "engine/render/RenderContext.hpp"
#include "engine/render/ScreenDrawable.hpp"
#include "engine/render/WorldDrawable.hpp"

namespace fb {

namespace {
// A snapshot of an image of the target's size, kept as runs of one pixel value along each row: the map
// and the land under it are flat colours (a gradient background is flat along a row), so a row takes a
// few dozen runs instead of four bytes a pixel. An image that does not shrink so is kept as it is.
class RunImage {
public:
    bool Empty() const { return _width == 0; }
    bool Holds(const SDL_Surface& target) const { return _width == target.w && _height == target.h; }
    // Lets go of the picture (its buffers stay for the next one: a battle takes many of one size).
    void Clear() {
        _width = _height = 0;
        _rows.clear();
        _runs.clear();
        _plain.clear();
    }

    // Takes the whole image.
    void Take(const SDL_Surface& image) {
        Clear();
        _width = image.w;
        _height = image.h;
        _rows.resize(std::size_t(_height) + 1);
        for (int y = 0; y < _height; ++y) {
            _rows[std::size_t(y)] = std::uint32_t(_runs.size());
            AppendRow(image, y, _runs);
            if (_runs.size() * sizeof(Run) * 2 > std::size_t(_width) * std::size_t(_height) * 4) {
                // Busy pixels (a pattern, noise): plain rows are smaller.
                TakePlain(image);
                return;
            }
        }
        _rows.back() = std::uint32_t(_runs.size());
    }

    // Takes again the rows from first to last (exclusive) of the image, which is of the held size.
    void TakeRows(const SDL_Surface& image, int first, int last) {
        if (!_plain.empty()) {
            for (int y = first; y < last; ++y) {
                std::memcpy(_plain.data() + std::size_t(y) * std::size_t(_width) * 4, RowOf(image, y),
                            std::size_t(_width) * 4);
            }
            return;
        }
        _scratch.clear();
        _counts.clear();
        for (int y = first; y < last; ++y) {
            const std::size_t before = _scratch.size();
            AppendRow(image, y, _scratch);
            _counts.push_back(std::uint32_t(_scratch.size() - before));
        }
        // The rows' new runs replace their old ones in place.
        const std::uint32_t from = _rows[std::size_t(first)], to = _rows[std::size_t(last)];
        const std::uint32_t oldSpan = to - from, newSpan = std::uint32_t(_scratch.size());
        if (newSpan > oldSpan) {
            _runs.insert(_runs.begin() + to, newSpan - oldSpan, Run{});
        } else {
            _runs.erase(_runs.begin() + from + newSpan, _runs.begin() + to);
        }
        std::copy(_scratch.begin(), _scratch.end(), _runs.begin() + from);
        for (int y = first; y < last; ++y) {
            _rows[std::size_t(y) + 1] = _rows[std::size_t(y)] + _counts[std::size_t(y - first)];
        }
        for (std::size_t y = std::size_t(last) + 1; y < _rows.size(); ++y) {
            _rows[y] = _rows[y] - oldSpan + newSpan;
        }
    }

    // Writes the held pixels of a rectangle into the image.
    void Put(SDL_Surface& image, const SDL_Rect& r) const {
        for (int y = r.y; y < r.y + r.h; ++y) {
            auto* out = reinterpret_cast<std::uint32_t*>(RowOf(image, y));
            if (!_plain.empty()) {
                std::memcpy(out + r.x,
                            _plain.data() + (std::size_t(y) * std::size_t(_width) + std::size_t(r.x)) * 4,
                            std::size_t(r.w) * 4);
                continue;
            }
            const Run* run = _runs.data() + _rows[std::size_t(y)];
            const Run* end = _runs.data() + _rows[std::size_t(y) + 1];
            // The first run that reaches past the rectangle's left edge.
            run = std::upper_bound(run, end, std::uint32_t(r.x),
                                   [](std::uint32_t x, const Run& k) { return x < k.End; });
            for (int x = r.x; x < r.x + r.w; ++run) {
                const int to = std::min(int(run->End), r.x + r.w);
                std::fill(out + x, out + to, run->Pixel);
                x = to;
            }
        }
    }

private:
    struct Run {
        std::uint32_t End; // one past its last pixel
        std::uint32_t Pixel;
    };
    static Uint8* RowOf(const SDL_Surface& image, int y) {
        return static_cast<Uint8*>(image.pixels) + std::ptrdiff_t(y) * image.pitch;
    }
    void AppendRow(const SDL_Surface& image, int y, std::vector<Run>& runs) const {
        const auto* row = reinterpret_cast<const std::uint32_t*>(RowOf(image, y));
        for (int x = 0; x < _width;) {
            const std::uint32_t pixel = row[x];
            int end = x + 1;
            while (end < _width && row[end] == pixel) {
                ++end;
            }
            runs.push_back({std::uint32_t(end), pixel});
            x = end;
        }
    }
    void TakePlain(const SDL_Surface& image) {
        _runs.clear();
        _rows.clear();
        _plain.resize(std::size_t(_width) * std::size_t(_height) * 4);
        for (int y = 0; y < _height; ++y) {
            std::memcpy(_plain.data() + std::size_t(y) * std::size_t(_width) * 4, RowOf(image, y),
                        std::size_t(_width) * 4);
        }
    }

    int _width = 0, _height = 0;
    std::vector<std::uint32_t> _rows; // each row's first run; one more at the end
    std::vector<Run> _runs;
    std::vector<Uint8> _plain; // the rows as they are, when runs would not be smaller
    std::vector<Run> _scratch; // rows being taken again
    std::vector<std::uint32_t> _counts;
};

// Off-screen only: the map layer (background and the regions drawn first) changes only on a capture
// or a camera move, and filling it triangle by triangle is most of a software frame. What the
// regions would draw is recorded each frame; while it stays the same, a snapshot of the layer is
// copied instead, and when some regions change only their area is filled again. The snapshot is taken
// once the same layer came twice in a row, so one-off screenshots don't pay for it.
struct Backdrop {
    SDL_Color Top{}, Bottom{};
    bool operator==(const Backdrop& o) const {
        return Top.r == o.Top.r && Top.g == o.Top.g && Top.b == o.Top.b && Bottom.r == o.Bottom.r &&
               Bottom.g == o.Bottom.g && Bottom.b == o.Bottom.b;
    }
};

// What lies under the map: the background and the regions marked as backdrop (land around the map
// that never changes), kept as an image while the camera, the screen and those stay the same. The map
// layer is filled from it instead of drawing them again, so static land costs a copy, not a fill.
struct BackdropLayer {
    std::vector<RenderContext::Batch> Batches;
    Backdrop Colours{};
    int Width = 0, Height = 0;
    RunImage Pixels; // empty: not drawn yet
    std::uint64_t Generation = 0;
    bool Same(const BackdropLayer& o) const {
        return Width == o.Width && Height == o.Height && Colours == o.Colours && Batches == o.Batches;
    }
};

struct MapLayer {
    std::vector<RenderContext::Batch> Batches;
    std::uint64_t Backdrop = 0; // the backdrop image it was drawn over
    int Width = 0, Height = 0;
    RunImage Pixels; // empty: no snapshot of Batches yet
    bool operator==(const MapLayer& o) const {
        return Width == o.Width && Height == o.Height && Backdrop == o.Backdrop && Batches == o.Batches;
    }
};
} // namespace

// The tiles a kept frame is compared and redrawn in: small enough that a stream of units redraws little
// more than the units, large enough that a frame's calls are sorted into them in a fraction of a
// millisecond.
constexpr int KeptTile = 16;

struct Renderer::Impl {
    SDL_Surface* Surface = nullptr; // off-screen target, owned
    PixelOrder Order = PixelOrder::Rgba;
    SDL_Renderer* Sdl = nullptr;
    bool OwnsRenderer = false;
    // An image drawn as a window is: through SDL's renderer only, none of the off-screen shortcuts.
    bool Direct = false;
    void* Outside = nullptr; // the pixels drawn into when they are not the image's own
    std::unique_ptr<RenderContext> Context;

    BackdropLayer Back, BackPending;
    MapLayer Layer, Pending;
    // True when the image held the snapshot's pixels after the last frame's map layer: what was drawn
    // over it since lies in the context's touched tiles, and only those are put back.
    bool HoldsLayer = false;
    // Lines drawn over the frame (frame timing); empty: none.
    std::string Overlay;
    std::vector<Uint8> Touched, Scratch;

    // A window that keeps its pixels between frames (a browser's canvas asked to): the map layer is kept
    // in a texture, and each frame makes again only the draw calls over the tiles of the screen whose
    // calls changed, over the layer's pixels there. A software rasteriser (the browser's, without a
    // GPU) then pays for what moved, not for the whole screen every frame.
    struct Kept {
        bool On = false;
        bool All = true; // every tile is drawn anew (first frame, a resize, a moved game area)
        SDL_Texture* Layer = nullptr;
        MapLayer Drawn; // what the layer holds
        Backdrop Colours{};
        std::uint64_t Generation = 0;
        int TilesX = 0, TilesY = 0;
        std::vector<std::uint64_t> Stamps; // per tile: the layer generation last drawn there
        std::vector<std::uint64_t> Hashes; // per tile: the calls made there in the last frame
        std::vector<RenderContext::Command> Commands;
    } Keep;

    ~Impl() {
        DropLayer();
        FreeImage();
    }

    void DropLayer() {
        if (Keep.Layer) {
            SDL_DestroyTexture(Keep.Layer);
        }
        Keep.Layer = nullptr;
        Keep.Drawn = MapLayer{};
        Keep.All = true;
    }

    void FreeImage() {
        DropLayer();
        Context.reset();
        if (OwnsRenderer && Sdl) {
            SDL_DestroyRenderer(Sdl);
        }
        Sdl = nullptr;
        if (Surface) {
            SDL_FreeSurface(Surface);
        }
        Surface = nullptr;
        Outside = nullptr;
        Layer = Pending = MapLayer{};
        Back = BackPending = BackdropLayer{};
        HoldsLayer = false;
    }

    // A new off-screen image with a software renderer over it (what was there is let go); false, logged,
    // when either cannot be made.
    // pixels: drawn straight into these (not owned, pitch bytes a row) instead of an image of its own.
    bool MakeImage(int width, int height, void* pixels = nullptr, int pitch = 0) {
        FreeImage();
        const Uint32 format = Order == PixelOrder::Bgra ? SDL_PIXELFORMAT_BGRA32 : SDL_PIXELFORMAT_RGBA32;
        Surface = pixels ? SDL_CreateRGBSurfaceWithFormatFrom(pixels, width, height, 32, pitch, format)
                         : SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, format);
        Outside = Surface ? pixels : nullptr;
        if (!Surface) {
            Log::Warning(std::string("Off-screen image not created: ") + SDL_GetError());
            return false;
        }
        Sdl = SDL_CreateSoftwareRenderer(Surface);
        if (!Sdl) {
            Log::Warning(std::string("Software renderer not created: ") + SDL_GetError());
            return false;
        }
        OwnsRenderer = true;
        SDL_SetRenderDrawBlendMode(Sdl, SDL_BLENDMODE_BLEND);
        Context = std::make_unique<RenderContext>(Sdl, width, height);
        if (!Direct) {
            Context->SetTarget(Surface);
        }
        return true;
    }
};

Renderer::Renderer(std::unique_ptr<Impl> impl) : _impl(std::move(impl)) {}
Renderer::~Renderer() = default;

std::unique_ptr<Renderer> Renderer::Offscreen(int width, int height, PixelOrder order) {
    auto impl = std::make_unique<Impl>();
    impl->Order = order;
    if (!impl->MakeImage(width, height)) {
        return nullptr;
    }
    return std::unique_ptr<Renderer>(new Renderer(std::move(impl)));
}

std::unique_ptr<Renderer> Renderer::Plain(int width, int height, bool kept) {
    auto impl = std::make_unique<Impl>();
    impl->Direct = true;
    impl->Keep.On = kept;
    if (!impl->MakeImage(width, height)) {
        return nullptr;
    }
    return std::unique_ptr<Renderer>(new Renderer(std::move(impl)));
}

std::unique_ptr<Renderer> Renderer::ForWindow(SDL_Renderer* renderer, int width, int height) {
    auto impl = std::make_unique<Impl>();
    impl->Sdl = renderer;
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
    impl->Context = std::make_unique<RenderContext>(renderer, width, height);
    return std::unique_ptr<Renderer>(new Renderer(std::move(impl)));
}

int Renderer::Width() const {
    return _impl->Context->Width();
}
int Renderer::Height() const {
    return _impl->Context->Height();
}
void Renderer::Resize(int width, int height) {
    // The context's size, not the image's: pixels drawn into may have gone with the window's resize.
    int oldWidth = _impl->Context ? _impl->Context->Width() : 1,
        oldHeight = _impl->Context ? _impl->Context->Height() : 1;
    if (!_impl->OwnsRenderer) {
        if (width != oldWidth || height != oldHeight) {
            _impl->DropLayer();
        }
        _impl->Context->Resize(width, height);
    } else if (width != oldWidth || height != oldHeight || !_impl->Surface) {
        // Keeps an image of the old size when one of the new size cannot be made.
        if (!_impl->MakeImage(width, height)) {
            _impl->MakeImage(oldWidth, oldHeight);
        }
    }
}

void Renderer::KeepPixels(bool kept) {
    if (_impl->OwnsRenderer && !_impl->Direct) {
        return;
    }
    _impl->DropLayer();
    _impl->Keep.On = kept;
}

bool Renderer::KeepsPixels() const {
    return _impl->Keep.On;
}

void Renderer::RedrawAll() {
    _impl->Keep.All = true;
}

void Renderer::DrawInto(void* pixels, int pitch) {
    Impl& s = *_impl;
    if (!s.OwnsRenderer || !s.Context || (pixels == s.Outside && (!pixels || pitch == s.Surface->pitch))) {
        return;
    }
    int width = s.Context->Width(), height = s.Context->Height();
    if (!pixels || !s.MakeImage(width, height, pixels, pitch)) {
        s.MakeImage(width, height);
    }
}

void Renderer::ResizeInto(int width, int height, void* pixels, int pitch) {
    Impl& s = *_impl;
    if (!s.OwnsRenderer || !s.Context) {
        Resize(width, height);
        return;
    }
    if (s.Context->Width() == width && s.Context->Height() == height && s.Surface && pixels == s.Outside &&
        (!pixels || pitch == s.Surface->pitch)) {
        return;
    }
    if (!(pixels && s.MakeImage(width, height, pixels, pitch)) && !s.MakeImage(width, height)) {
        s.MakeImage(1, 1);
    }
}

PixelOrder Renderer::Order() const {
    return _impl->Order;
}

SDL_Surface* Renderer::Image() const {
    return _impl->Surface;
}

namespace {
void FillBackground(RenderContext& ctx, const Backdrop& bg) {
    SDL_Renderer* sdl = ctx.Sdl();
    // A fill, not a clear: in a window the game area is a viewport inside the letterbox.
    SDL_SetRenderDrawBlendMode(sdl, SDL_BLENDMODE_NONE);
    // A gradient is drawn as one flat strip per colour it passes through: a gentle one is a few dozen
    // strips, and a pixel's colour depends only on its row, so a clipped redraw matches a whole one.
    const int height = ctx.Height();
    auto at = [&](int row) {
        float t = height > 1 ? float(row) / float(height - 1) : 0;
        auto mix = [t](Uint8 a, Uint8 b) { return Uint8(std::lround(float(a) + (float(b) - float(a)) * t)); };
        return SDL_Color{mix(bg.Top.r, bg.Bottom.r), mix(bg.Top.g, bg.Bottom.g), mix(bg.Top.b, bg.Bottom.b),
                         255};
    };
    for (int row = 0; row < height;) {
        SDL_Color c = at(row);
        int end = row + 1;
        while (end < height) {
            SDL_Color n = at(end);
            if (n.r != c.r || n.g != c.g || n.b != c.b) {
                break;
            }
            ++end;
        }
        SDL_Rect strip{0, row, ctx.Width(), end - row};
        ctx.FillRect(strip, {c.r, c.g, c.b, 255});
        row = end;
    }
    SDL_SetRenderDrawBlendMode(sdl, SDL_BLENDMODE_BLEND);
}

// The area the batches that differ between two map layers of the same size and background cover, in
// the old layer and in the new: past their common first and last batches, as one region's change
// leaves the batches before and after it alone. False when there is nothing in common to keep.
bool ChangedArea(const MapLayer& old, const MapLayer& next, int width, int height, SDL_Rect& area) {
    if (old.Width != next.Width || old.Height != next.Height || old.Backdrop != next.Backdrop) {
        return false;
    }
    const auto &a = old.Batches, &b = next.Batches;
    std::size_t head = 0;
    while (head < a.size() && head < b.size() && a[head] == b[head]) {
        ++head;
    }
    std::size_t tail = 0;
    while (tail < a.size() - head && tail < b.size() - head &&
           a[a.size() - 1 - tail] == b[b.size() - 1 - tail]) {
        ++tail;
    }
    float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
    auto cover = [&](const std::vector<RenderContext::Batch>& batches) {
        for (std::size_t i = head; i + tail < batches.size(); ++i) {
            for (const SDL_Vertex& v : batches[i].Vertices) {
                x0 = std::min(x0, v.position.x);
                x1 = std::max(x1, v.position.x);
                y0 = std::min(y0, v.position.y);
                y1 = std::max(y1, v.position.y);
            }
        }
    };
    cover(a);
    cover(b);
    if (!(x0 <= x1 && y0 <= y1)) {
        return false;
    }
    // A pixel of margin for the rasteriser's rounding; past half the image a whole redraw is as cheap.
    SDL_Rect all{0, 0, width, height};
    SDL_Rect r{int(std::floor(std::max(x0, -1.0f))) - 2, int(std::floor(std::max(y0, -1.0f))) - 2, 0, 0};
    r.w = int(std::ceil(std::min(x1, float(width) + 1))) + 3 - r.x;
    r.h = int(std::ceil(std::min(y1, float(height) + 1))) + 3 - r.y;
    if (!SDL_IntersectRect(&r, &all, &area)) {
        return false;
    }
    return std::size_t(area.w) * std::size_t(area.h) * 2 < std::size_t(width) * std::size_t(height);
}

// Puts the snapshot's pixels back in the touched tiles only: a frame draws its sprites, labels and UI
// over a small part of the map.
void RestoreTouched(SDL_Surface& target, const RunImage& snapshot, const RenderContext& ctx,
                    const std::vector<Uint8>& touched) {
    const int tile = RenderContext::TileSize, tilesX = ctx.TilesX(), tilesY = ctx.TilesY();
    for (int ty = 0; ty < tilesY; ++ty) {
        for (int tx = 0; tx < tilesX;) {
            if (!touched[std::size_t(ty * tilesX + tx)]) {
                ++tx;
                continue;
            }
            // A run of touched tiles in this row is put back in one copy per pixel row.
            int end = tx;
            while (end < tilesX && touched[std::size_t(ty * tilesX + end)]) {
                ++end;
            }
            const int x0 = tx * tile, x1 = std::min(end * tile, target.w);
            const int y0 = ty * tile, y1 = std::min((ty + 1) * tile, target.h);
            snapshot.Put(target, {x0, y0, x1 - x0, y1 - y0});
            tx = end;
        }
    }
}
} // namespace

void Renderer::DrawFrame(World& world) {
    RenderContext& ctx = *_impl->Context;
    const Camera* camera = Camera::Main();
    const Backdrop bg{RenderContext::ToSdl(camera ? camera->Background() : Color::Black()),
                      RenderContext::ToSdl(camera ? camera->BackgroundBottom() : Color::Black())};

    ctx.SetView(camera);
    std::vector<WorldDrawable*> drawables;
    if (camera) {
        for (WorldDrawable* d : world.FindObjectsOfType<WorldDrawable>()) {
            if (d->IsActive()) {
                drawables.push_back(d);
            }
        }
        std::stable_sort(drawables.begin(), drawables.end(),
                         [](const WorldDrawable* a, const WorldDrawable* b) {
                             return a->SortingOrder() < b->SortingOrder();
                         });
    }
    std::size_t first = 0;
    if (_impl->Keep.On && (!_impl->Surface || _impl->Direct)) {
        DrawKept(world, drawables);
        return;
    }
    if (SDL_Surface* target = _impl->Direct ? nullptr : _impl->Surface) {
        auto& back = _impl->Back;
        auto& backNext = _impl->BackPending;
        auto& layer = _impl->Layer;
        auto& next = _impl->Pending;
        // What the last frame drew over its map layer.
        ctx.TakeTouched(_impl->Touched);
        auto isRegion = [&](std::size_t i) {
            return i < drawables.size() && dynamic_cast<RegionRenderer*>(drawables[i]) != nullptr;
        };
        backNext.Batches.clear();
        backNext.Colours = bg;
        backNext.Width = ctx.Width();
        backNext.Height = ctx.Height();
        ctx.Record(&backNext.Batches);
        for (; isRegion(first) && static_cast<RegionRenderer*>(drawables[first])->IsBackdrop(); ++first) {
            drawables[first]->Draw(ctx);
        }
        next.Batches.clear();
        next.Width = ctx.Width();
        next.Height = ctx.Height();
        ctx.Record(&next.Batches);
        for (; isRegion(first); ++first) {
            drawables[first]->Draw(ctx);
        }
        ctx.Record(nullptr);
        const SDL_Rect all{0, 0, target->w, target->h};
        bool holdsLast = _impl->HoldsLayer;
        const bool plain = backNext.Batches.empty() && next.Batches.empty();
        if (!plain && (!backNext.Same(back) || !back.Pixels.Holds(*target))) {
            // The backdrop is drawn again in the image itself, which then no longer holds the last layer.
            FillBackground(ctx, bg);
            ctx.Replay(backNext.Batches);
            SDL_RenderFlush(ctx.Sdl());
            back.Pixels.Take(*target);
            std::swap(back.Batches, backNext.Batches);
            back.Colours = backNext.Colours;
            back.Width = backNext.Width;
            back.Height = backNext.Height;
            ++back.Generation;
            holdsLast = false;
        }
        next.Backdrop = back.Generation;
        auto putBack = [&](const RunImage& image) {
            SDL_RenderFlush(ctx.Sdl());
            if (holdsLast) {
                RestoreTouched(*target, image, ctx, _impl->Touched);
            } else {
                image.Put(*target, all);
            }
        };
        bool same = next == layer;
        bool holds = false;
        if (plain) {
            // Nothing on the map: a plain fill is cheaper than copying a snapshot.
            FillBackground(ctx, bg);
        } else if (next.Batches.empty()) {
            // Only the backdrop: its image is the layer.
            SDL_RenderFlush(ctx.Sdl());
            back.Pixels.Put(*target, all);
        } else if (same && layer.Pixels.Holds(*target)) {
            putBack(layer.Pixels);
            holds = true;
        } else if (SDL_Rect changed;
                   layer.Pixels.Holds(*target) && ChangedArea(layer, next, target->w, target->h, changed)) {
            // Part of the map changed (a region took a new colour): the snapshot goes back in, and only
            // the changed area is filled again, clipped, from the backdrop and every batch; the
            // rasteriser's pixels inside a clip are the ones it would draw without one, so the layer
            // comes out as if drawn whole, and the snapshot takes over just that area.
            putBack(layer.Pixels);
            back.Pixels.Put(*target, changed);
            SDL_RenderSetClipRect(ctx.Sdl(), &changed);
            ctx.Replay(next.Batches);
            SDL_RenderSetClipRect(ctx.Sdl(), nullptr);
            SDL_RenderFlush(ctx.Sdl());
            layer.Pixels.TakeRows(*target, changed.y, changed.y + changed.h);
            std::swap(layer.Batches, next.Batches);
            holds = true;
        } else {
            SDL_RenderFlush(ctx.Sdl());
            back.Pixels.Put(*target, all);
            ctx.Replay(next.Batches);
            std::swap(layer.Batches, next.Batches);
            layer.Backdrop = next.Backdrop;
            layer.Width = next.Width;
            layer.Height = next.Height;
            layer.Pixels.Clear();
            if (same) {
                SDL_RenderFlush(ctx.Sdl());
                layer.Pixels.Take(*target);
                holds = true;
            }
        }
        _impl->HoldsLayer = holds;
        // From here on, whatever is drawn is what the next frame puts back.
        ctx.TakeTouched(_impl->Scratch);
    } else {
        FillBackground(ctx, bg);
    }
    DrawOver(world, drawables, first);
}

void Renderer::DrawOver(World& world, const std::vector<WorldDrawable*>& drawables, std::size_t first) {
    RenderContext& ctx = *_impl->Context;
    for (std::size_t i = first; i < drawables.size(); ++i) {
        drawables[i]->Draw(ctx);
    }

    // The UI over the whole world.
    std::vector<ScreenDrawable*> overlays;
    for (ScreenDrawable* s : world.FindObjectsOfType<ScreenDrawable>()) {
        if (s->IsActive() && s->DrawsOnItsOwn()) {
            overlays.push_back(s);
        }
    }
    std::stable_sort(overlays.begin(), overlays.end(), [](const ScreenDrawable* a, const ScreenDrawable* b) {
        return a->SortingOrder() < b->SortingOrder();
    });
    for (ScreenDrawable* s : overlays) {
        s->Draw(ctx);
    }
    DrawOverlay(ctx);
    ctx.SetView(nullptr);
    ctx.EndFrame();
}

void Renderer::DrawKept(World& world, const std::vector<WorldDrawable*>& drawables) {
    Impl& s = *_impl;
    Impl::Kept& k = s.Keep;
    RenderContext& ctx = *s.Context;
    SDL_Renderer* sdl = ctx.Sdl();
    const Camera* camera = Camera::Main();
    const Backdrop bg{RenderContext::ToSdl(camera ? camera->Background() : Color::Black()),
                      RenderContext::ToSdl(camera ? camera->BackgroundBottom() : Color::Black())};
    const int width = ctx.Width(), height = ctx.Height();
    const int tile = KeptTile;
    const int tilesX = (width + tile - 1) / tile, tilesY = (height + tile - 1) / tile;
    if (tilesX != k.TilesX || tilesY != k.TilesY) {
        k.TilesX = tilesX;
        k.TilesY = tilesY;
        k.Stamps.assign(std::size_t(tilesX * tilesY), 0);
        k.Hashes.assign(std::size_t(tilesX * tilesY), 0);
        k.All = true;
    }
    auto stamp = [&](const SDL_Rect& r) {
        for (int ty = r.y / tile; ty < std::min(tilesY, (r.y + r.h + tile - 1) / tile); ++ty) {
            for (int tx = r.x / tile; tx < std::min(tilesX, (r.x + r.w + tile - 1) / tile); ++tx) {
                k.Stamps[std::size_t(ty * tilesX + tx)] = k.Generation;
            }
        }
    };

    // The map layer: what the regions draw, into the layer's texture where it changed.
    MapLayer next;
    next.Width = width;
    next.Height = height;
    ctx.Record(&next.Batches);
    std::size_t first = 0;
    for (; first < drawables.size() && dynamic_cast<RegionRenderer*>(drawables[first]); ++first) {
        drawables[first]->Draw(ctx);
    }
    ctx.Record(nullptr);
    const bool plain = next.Batches.empty();
    if (!plain && !k.Layer) {
        k.Layer = SDL_CreateTexture(sdl, SDL_PIXELFORMAT_RGBA8888, SDL_TEXTUREACCESS_TARGET, width, height);
        if (!k.Layer) {
            // No texture to keep the layer in: every frame is drawn whole, as any window's.
            Log::Warning(std::string("Map layer texture not created: ") + SDL_GetError());
            k.On = false;
            FillBackground(ctx, bg);
            ctx.Replay(next.Batches);
            DrawOver(world, drawables, first);
            return;
        }
        SDL_SetTextureBlendMode(k.Layer, SDL_BLENDMODE_NONE);
        SDL_SetTextureScaleMode(k.Layer, SDL_ScaleModeNearest);
        k.Drawn = MapLayer{};
    }
    if (!plain) {
        const bool fresh = k.Drawn.Batches.empty() || !(k.Colours == bg);
        if (fresh || !(next == k.Drawn)) {
            SDL_Rect area{0, 0, width, height};
            const bool part = !fresh && ChangedArea(k.Drawn, next, width, height, area);
            SDL_SetRenderTarget(sdl, k.Layer);
            if (part) {
                SDL_RenderSetClipRect(sdl, &area);
            }
            FillBackground(ctx, bg);
            ctx.Replay(next.Batches);
            SDL_RenderSetClipRect(sdl, nullptr);
            SDL_SetRenderTarget(sdl, nullptr);
            ++k.Generation;
            stamp(area);
            k.Drawn = std::move(next);
            k.Colours = bg;
        }
    }

    // Everything over the layer (or, without one, the background too) is kept as calls.
    k.Commands.clear();
    ctx.Defer(&k.Commands);
    if (plain) {
        FillBackground(ctx, bg);
    }
    DrawOver(world, drawables, first);
    ctx.Defer(nullptr);

    // A tile is drawn again when the calls over it, or the layer under it, are not last frame's.
    std::vector<std::uint64_t> hashes(k.Stamps.size());
    for (std::size_t i = 0; i < hashes.size(); ++i) {
        hashes[i] = plain ? 1 : k.Stamps[i] * 0x9E3779B97F4A7C15ull + 2;
    }
    for (const RenderContext::Command& c : k.Commands) {
        const SDL_Rect& b = c.Bounds;
        for (int ty = b.y / tile; ty < std::min(tilesY, (b.y + b.h + tile - 1) / tile); ++ty) {
            for (int tx = b.x / tile; tx < std::min(tilesX, (b.x + b.w + tile - 1) / tile); ++tx) {
                std::uint64_t& h = hashes[std::size_t(ty * tilesX + tx)];
                h = (h ^ c.Hash) * 0x100000001B3ull + (h >> 29);
            }
        }
    }
    // The changed tiles as rectangles: runs along each row, a run joined to the same run of the row
    // above.
    std::vector<SDL_Rect> rects;
    std::vector<std::pair<SDL_Rect, bool>> open; // rectangles that may grow downwards
    for (int ty = 0; ty < tilesY; ++ty) {
        for (auto& [r, grown] : open) {
            grown = false;
        }
        for (int tx = 0; tx < tilesX;) {
            auto changed = [&](int x) {
                std::size_t i = std::size_t(ty * tilesX + x);
                return k.All || hashes[i] != k.Hashes[i];
            };
            if (!changed(tx)) {
                ++tx;
                continue;
            }
            int end = tx;
            while (end < tilesX && changed(end)) {
                ++end;
            }
            SDL_Rect run{tx * tile, ty * tile, (end - tx) * tile, tile};
            bool joined = false;
            for (auto& [r, grown] : open) {
                if (!grown && r.x == run.x && r.w == run.w && r.y + r.h == run.y) {
                    r.h += tile;
                    grown = joined = true;
                    break;
                }
            }
            if (!joined) {
                open.push_back({run, true});
            }
            tx = end;
        }
        for (auto it = open.begin(); it != open.end();) {
            if (!it->second) {
                rects.push_back(it->first);
                it = open.erase(it);
            } else {
                ++it;
            }
        }
    }
    for (auto& [r, grown] : open) {
        rects.push_back(r);
    }

    const SDL_Rect all{0, 0, width, height};
    for (SDL_Rect r : rects) {
        if (!SDL_IntersectRect(&r, &all, &r)) {
            continue;
        }
        if (!plain) {
            SDL_RenderSetClipRect(sdl, &r);
            SDL_RenderCopy(sdl, k.Layer, &r, &r);
        }
        for (const RenderContext::Command& c : k.Commands) {
            if (SDL_HasIntersection(&c.Bounds, &r)) {
                ctx.Make(c, r);
            }
        }
    }
    SDL_RenderSetClipRect(sdl, nullptr);
    k.Hashes.swap(hashes);
    k.All = false;
}

void Renderer::SetOverlay(std::string text) {
    _impl->Overlay = std::move(text);
}

void Renderer::DrawOverlay(RenderContext& ctx) const {
    const std::string& text = _impl->Overlay;
    if (text.empty()) {
        return;
    }
    // Top left, over everything, one line per row, at a size that reads on any screen.
    int size = std::max(12, ctx.Height() / 60);
    float line = float(ctx.LineHeight(size, false));
    float y = 8;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        std::string row = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
        TextImage image = ctx.TextOf(row, size, false);
        if (image.Texture) {
            ctx.FillRect({4, int(y) - 2, image.Width + 8, int(line) + 2}, {0, 0, 0, 170});
            SDL_FPoint c[4] = {{8, y + float(image.Height)},
                               {8 + float(image.Width), y + float(image.Height)},
                               {8 + float(image.Width), y},
                               {8, y}};
            ctx.Quad(image.Texture, c, {1, 1, 0.6f, 1});
        }
        y += line;
        if (end == std::string::npos) {
            break;
        }
        start = end + 1;
    }
}

Color Renderer::PixelAt(int x, int y) const {
    SDL_Surface* s = _impl->Surface;
    if (!s || x < 0 || y < 0 || x >= s->w || y >= s->h) {
        return Color::Clear();
    }
    int row = s->h - 1 - y;
    const auto* p = static_cast<const Uint8*>(s->pixels) + row * s->pitch + x * 4;
    const bool bgra = _impl->Order == PixelOrder::Bgra;
    return {p[bgra ? 2 : 0] / 255.0f, p[1] / 255.0f, p[bgra ? 0 : 2] / 255.0f, p[3] / 255.0f};
}

bool Renderer::SavePng(const std::string& file, std::string* error) const {
    SDL_Surface* s = _impl->Surface;
    if (!s) {
        *error = "not an off-screen renderer";
        return false;
    }
    std::vector<std::uint8_t> rgba(std::size_t(s->w) * std::size_t(s->h) * 4);
    for (int row = 0; row < s->h; ++row) {
        std::memcpy(rgba.data() + std::size_t(row) * std::size_t(s->w) * 4,
                    static_cast<const Uint8*>(s->pixels) + std::size_t(row) * std::size_t(s->pitch),
                    std::size_t(s->w) * 4);
    }
    if (_impl->Order == PixelOrder::Bgra) {
        for (std::size_t i = 0; i < rgba.size(); i += 4) {
            std::swap(rgba[i], rgba[i + 2]);
        }
    }
    return fb::SavePng(file, s->w, s->h, rgba, error);
}

bool Renderer::Screenshot(const std::string& file, std::string* error) {
    auto renderer = Offscreen(Screen::Width(), Screen::Height());
    if (!renderer) {
        *error = "no off-screen renderer";
        return false;
    }
    renderer->SetOverlay(Services::Current().Get<ScreenOverlay>().Text);
    renderer->DrawFrame(World::Current());
    return renderer->SavePng(file, error);
}

} // namespace fb
