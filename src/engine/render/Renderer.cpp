#include "engine/render/Renderer.hpp"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstring>
#include <filesystem>

#include "engine/core/Log.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/core/Screen.hpp"
#include "engine/core/World.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/RegionRenderer.hpp"
#include "engine/render/RenderContext.hpp"
#include "engine/render/WorldDrawable.hpp"
#include "engine/scenario/Scenario.hpp"
#include "engine/ui/Canvas.hpp"

namespace fb {

struct Renderer::Impl {
    SDL_Surface* Surface = nullptr; // off-screen target, owned
    SDL_Renderer* Sdl = nullptr;
    bool OwnsRenderer = false;
    std::unique_ptr<RenderContext> Context;

    // Off-screen only: the map layer (background and the regions drawn first) changes only on a capture
    // or a camera move, and filling it triangle by triangle is most of a software frame. What the
    // regions would draw is recorded each frame; while it stays the same, a snapshot of the layer is
    // copied instead. The snapshot is taken once the same layer came twice in a row, so one-off
    // screenshots and animated tints don't pay for it.
    struct MapLayer {
        std::vector<RenderContext::Batch> Batches;
        SDL_Color Background{};
        int Width = 0, Height = 0;
        std::vector<Uint8> Pixels; // empty: no snapshot of Batches yet
        bool operator==(const MapLayer& o) const {
            return Width == o.Width && Height == o.Height && Background.r == o.Background.r &&
                   Background.g == o.Background.g && Background.b == o.Background.b && Batches == o.Batches;
        }
    };
    MapLayer Layer, Pending;
    // True when the image held the snapshot's pixels after the last frame's map layer: what was drawn
    // over it since lies in the context's touched tiles, and only those are put back.
    bool HoldsLayer = false;
    std::vector<Uint8> Touched, Scratch;

    ~Impl() {
        Context.reset();
        if (OwnsRenderer && Sdl) {
            SDL_DestroyRenderer(Sdl);
        }
        if (Surface) {
            SDL_FreeSurface(Surface);
        }
    }
};

Renderer::Renderer(std::unique_ptr<Impl> impl) : _impl(std::move(impl)) {}
Renderer::~Renderer() = default;

std::unique_ptr<Renderer> Renderer::Offscreen(int width, int height) {
    auto impl = std::make_unique<Impl>();
    impl->Surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    if (!impl->Surface) {
        Log::Warning(std::string("Off-screen image not created: ") + SDL_GetError());
        return nullptr;
    }
    impl->Sdl = SDL_CreateSoftwareRenderer(impl->Surface);
    if (!impl->Sdl) {
        Log::Warning(std::string("Software renderer not created: ") + SDL_GetError());
        return nullptr;
    }
    impl->OwnsRenderer = true;
    SDL_SetRenderDrawBlendMode(impl->Sdl, SDL_BLENDMODE_BLEND);
    impl->Context = std::make_unique<RenderContext>(impl->Sdl, width, height);
    impl->Context->SetTarget(impl->Surface);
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
    _impl->Context->Resize(width, height);
}

namespace {
void FillBackground(RenderContext& ctx, SDL_Color bg) {
    SDL_Renderer* sdl = ctx.Sdl();
    // A fill, not a clear: in a window the game area is a viewport inside the letterbox.
    SDL_SetRenderDrawBlendMode(sdl, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(sdl, bg.r, bg.g, bg.b, 255);
    SDL_Rect all{0, 0, ctx.Width(), ctx.Height()};
    SDL_RenderFillRect(sdl, &all);
    SDL_SetRenderDrawBlendMode(sdl, SDL_BLENDMODE_BLEND);
}

// Puts the snapshot's pixels back in the touched tiles only: a frame draws its sprites, labels and UI
// over a small part of the map.
void RestoreTouched(SDL_Surface& target, const std::vector<Uint8>& snapshot, const RenderContext& ctx,
                    const std::vector<Uint8>& touched) {
    const int tile = RenderContext::TileSize, tilesX = ctx.TilesX(), tilesY = ctx.TilesY();
    auto* pixels = static_cast<Uint8*>(target.pixels);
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
            int x0 = tx * tile, x1 = std::min(end * tile, target.w);
            for (int y = ty * tile; y < std::min((ty + 1) * tile, target.h); ++y) {
                std::size_t at = std::size_t(y) * std::size_t(target.pitch) + std::size_t(x0) * 4;
                std::memcpy(pixels + at, snapshot.data() + at, std::size_t(x1 - x0) * 4);
            }
            tx = end;
        }
    }
}
} // namespace

void Renderer::DrawFrame(World& world) {
    RenderContext& ctx = *_impl->Context;
    const Camera* camera = Camera::Main();
    SDL_Color bg = RenderContext::ToSdl(camera ? camera->Background() : Color::Black());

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
    if (SDL_Surface* target = _impl->Surface) {
        auto& layer = _impl->Layer;
        auto& next = _impl->Pending;
        next.Batches.clear();
        next.Background = bg;
        next.Width = ctx.Width();
        next.Height = ctx.Height();
        // What the last frame drew over its map layer.
        ctx.TakeTouched(_impl->Touched);
        ctx.Record(&next.Batches);
        for (; first < drawables.size() && dynamic_cast<RegionRenderer*>(drawables[first]); ++first) {
            drawables[first]->Draw(ctx);
        }
        ctx.Record(nullptr);
        std::size_t bytes = std::size_t(target->pitch) * std::size_t(target->h);
        bool same = next == layer;
        bool holds = false;
        if (next.Batches.empty()) {
            // Nothing on the map: a plain fill is cheaper than copying a snapshot.
            FillBackground(ctx, bg);
        } else if (same && layer.Pixels.size() == bytes) {
            SDL_RenderFlush(ctx.Sdl());
            if (_impl->HoldsLayer) {
                RestoreTouched(*target, layer.Pixels, ctx, _impl->Touched);
            } else {
                std::memcpy(target->pixels, layer.Pixels.data(), bytes);
            }
            holds = true;
        } else {
            FillBackground(ctx, bg);
            ctx.Replay(next.Batches);
            std::swap(layer.Batches, next.Batches);
            layer.Background = next.Background;
            layer.Width = next.Width;
            layer.Height = next.Height;
            layer.Pixels.clear();
            if (same) {
                SDL_RenderFlush(ctx.Sdl());
                const auto* p = static_cast<const Uint8*>(target->pixels);
                layer.Pixels.assign(p, p + bytes);
                holds = true;
            }
        }
        _impl->HoldsLayer = holds;
        // From here on, whatever is drawn is what the next frame puts back.
        ctx.TakeTouched(_impl->Scratch);
    } else {
        FillBackground(ctx, bg);
    }
    for (std::size_t i = first; i < drawables.size(); ++i) {
        drawables[i]->Draw(ctx);
    }

    std::vector<Canvas*> canvases;
    for (Canvas* c : world.FindObjectsOfType<Canvas>()) {
        SceneObject* parent = c->Object().Parent();
        if (c->IsActive() && (!parent || !parent->GetComponentInParent<Canvas>())) {
            canvases.push_back(c);
        }
    }
    std::stable_sort(canvases.begin(), canvases.end(),
                     [](const Canvas* a, const Canvas* b) { return a->SortingOrder() < b->SortingOrder(); });
    for (Canvas* c : canvases) {
        c->Draw(ctx);
    }
    ctx.SetView(nullptr);
    ctx.EndFrame();
}

Color Renderer::PixelAt(int x, int y) const {
    SDL_Surface* s = _impl->Surface;
    if (!s || x < 0 || y < 0 || x >= s->w || y >= s->h) {
        return Color::Clear();
    }
    int row = s->h - 1 - y;
    const auto* p = static_cast<const Uint8*>(s->pixels) + row * s->pitch + x * 4;
    return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
}

bool Renderer::SavePng(const std::string& file, std::string* error) const {
    if (!_impl->Surface) {
        *error = "not an off-screen renderer";
        return false;
    }
    std::error_code ec;
    auto parent = std::filesystem::path(file).parent_path();
    if (!parent.empty()) {
        std::filesystem::create_directories(parent, ec);
    }
    if (IMG_SavePNG(_impl->Surface, file.c_str()) != 0) {
        *error = std::string("cannot write ") + file + ": " + IMG_GetError();
        return false;
    }
    return true;
}

bool Renderer::Screenshot(const std::string& file, std::string* error) {
    auto renderer = Offscreen(Screen::Width(), Screen::Height());
    if (!renderer) {
        *error = "no off-screen renderer";
        return false;
    }
    renderer->DrawFrame(World::Current());
    return renderer->SavePng(file, error);
}

void Renderer::InstallScreenshotHandler() {
    ScenarioRunner::SetScreenshotHandler(
        [](const std::string& file, std::string* error) { return Screenshot(file, error); });
}

} // namespace fb
