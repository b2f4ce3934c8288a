#include "engine/render/LineChart.hpp"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <system_error>

#include "engine/storage/OutputFile.hpp"

namespace fb {

namespace {
struct Canvas {
    int W, H;
    std::vector<float> Px; // RGBA, straight alpha

    void Blend(int x, int y, Color c, float coverage) {
        if (x < 0 || y < 0 || x >= W || y >= H || coverage <= 0) {
            return;
        }
        float a = c.a * std::min(coverage, 1.0f);
        float* p = &Px[(std::size_t(y) * std::size_t(W) + std::size_t(x)) * 4];
        float outA = a + p[3] * (1 - a);
        if (outA <= 0) {
            return;
        }
        p[0] = (c.r * a + p[0] * p[3] * (1 - a)) / outA;
        p[1] = (c.g * a + p[1] * p[3] * (1 - a)) / outA;
        p[2] = (c.b * a + p[2] * p[3] * (1 - a)) / outA;
        p[3] = outA;
    }

    // A segment of this width with round ends; the edge is smoothed over one pixel.
    void Segment(Vec2 a, Vec2 b, float width, Color c) {
        float r = width / 2;
        int x0 = int(std::floor(std::min(a.x, b.x) - r - 1)), x1 = int(std::ceil(std::max(a.x, b.x) + r + 1));
        int y0 = int(std::floor(std::min(a.y, b.y) - r - 1)), y1 = int(std::ceil(std::max(a.y, b.y) + r + 1));
        Vec2 d = b - a;
        float len2 = d.x * d.x + d.y * d.y;
        for (int y = std::max(y0, 0); y <= std::min(y1, H - 1); ++y) {
            for (int x = std::max(x0, 0); x <= std::min(x1, W - 1); ++x) {
                Vec2 p{float(x) + 0.5f, float(y) + 0.5f};
                float t =
                    len2 > 0 ? std::clamp(((p.x - a.x) * d.x + (p.y - a.y) * d.y) / len2, 0.0f, 1.0f) : 0;
                Vec2 q{a.x + d.x * t - p.x, a.y + d.y * t - p.y};
                float dist = std::sqrt(q.x * q.x + q.y * q.y);
                float coverage = std::clamp(r + 0.5f - dist, 0.0f, 1.0f);
                Blend(x, y, c, coverage);
            }
        }
    }
};
} // namespace

std::vector<std::uint8_t> DrawLineChart(int width, int height, const std::vector<ChartSeries>& series,
                                        const ChartStyle& style) {
    width = std::max(width, 1);
    height = std::max(height, 1);
    Canvas canvas{width, height, std::vector<float>(std::size_t(width) * std::size_t(height) * 4, 0)};
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            canvas.Blend(x, y, style.Background, 1);
        }
    }
    const float left = float(style.Padding), right = float(width - style.Padding);
    const float top = float(style.Padding), bottom = float(height - style.Padding);
    for (int g = 1; g <= style.Guides; ++g) {
        float y = bottom - (bottom - top) * float(g) / float(style.Guides + 1);
        canvas.Segment({left, y}, {right, y}, 1, style.Guide);
    }
    float maxValue = style.MaxValue;
    if (maxValue <= 0) {
        for (const ChartSeries& s : series) {
            for (float v : s.Values) {
                maxValue = std::max(maxValue, v);
            }
        }
    }
    maxValue = std::max(maxValue, 1e-6f);
    auto point = [&](const ChartSeries& s, std::size_t i) {
        float fx = s.Values.size() > 1 ? float(i) / float(s.Values.size() - 1) : 0.5f;
        float fy = std::clamp(s.Values[i] / maxValue, 0.0f, 1.0f);
        return Vec2{left + (right - left) * fx, bottom - (bottom - top) * fy};
    };
    for (const ChartSeries& s : series) {
        if (s.Values.empty()) {
            continue;
        }
        for (int pass = 0; pass < 2; ++pass) {
            bool outline = pass == 0;
            if (outline && s.Outline.a <= 0) {
                continue;
            }
            Color c = outline ? s.Outline : s.LineColor;
            float w = outline ? s.Thickness + 2 : s.Thickness;
            if (s.Values.size() == 1) {
                Vec2 p = point(s, 0);
                canvas.Segment(p, p, w, c);
            }
            for (std::size_t i = 1; i < s.Values.size(); ++i) {
                canvas.Segment(point(s, i - 1), point(s, i), w, c);
            }
        }
    }
    std::vector<std::uint8_t> rgba(canvas.Px.size());
    for (std::size_t i = 0; i < rgba.size(); ++i) {
        rgba[i] = std::uint8_t(std::lround(std::clamp(canvas.Px[i], 0.0f, 1.0f) * 255));
    }
    return rgba;
}

bool SavePng(const std::filesystem::path& file, int width, int height, const std::vector<std::uint8_t>& rgba,
             std::string* error) {
    if (width < 1 || height < 1 || rgba.size() != std::size_t(width) * std::size_t(height) * 4) {
        *error = "the pixels do not match the size";
        return false;
    }
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(rgba.data()), width,
                                                              height, 32, width * 4, SDL_PIXELFORMAT_RGBA32);
    if (!surface) {
        *error = SDL_GetError();
        return false;
    }
    // Encoded in memory, then written as an output: SDL_image would open the path itself, following a
    // link there and writing over whatever it names.
    std::string png;
    SDL_RWops* sink = SDL_AllocRW();
    bool ok = sink != nullptr;
    if (ok) {
        sink->type = SDL_RWOPS_UNKNOWN;
        sink->hidden.unknown.data1 = &png;
        sink->size = [](SDL_RWops*) -> Sint64 { return -1; };
        sink->seek = [](SDL_RWops* rw, Sint64 offset, int whence) -> Sint64 {
            const auto size = Sint64(static_cast<std::string*>(rw->hidden.unknown.data1)->size());
            // Only "where am I" is answered: the encoder writes straight through.
            return offset == 0 && whence != RW_SEEK_SET ? size : -1;
        };
        sink->read = [](SDL_RWops*, void*, size_t, size_t) -> size_t { return 0; };
        sink->write = [](SDL_RWops* rw, const void* data, size_t size, size_t count) -> size_t {
            static_cast<std::string*>(rw->hidden.unknown.data1)
                ->append(static_cast<const char*>(data), size * count);
            return count;
        };
        sink->close = [](SDL_RWops* rw) -> int {
            SDL_FreeRW(rw);
            return 0;
        };
        ok = IMG_SavePNG_RW(surface, sink, 1) == 0;
    }
    SDL_FreeSurface(surface);
    if (!ok) {
        *error = std::string("cannot encode ") + file.string() + ": " + IMG_GetError();
        return false;
    }
    return WriteOutputFile(file, png, error);
}

} // namespace fb
