/*
 * Draws line charts in software into a float RGBA canvas and turns them into bytes, writes text
 * into such bytes, and encodes them as PNG. DrawLineChart fills the background, settles the plot
 * rectangle and the value ranges, then draws guides and axes before the series, so later strokes
 * lie over earlier ones. Shapes and text reach the canvas through Canvas::Blend, which clips to
 * the picture. Text is first rendered to a coverage mask by SDL_ttf, shared by the chart's own
 * labels and DrawChartText, which works directly on finished bytes. SavePng encodes into memory
 * and hands the result to WriteOutputFile.
 */
#include "engine/render/LineChart.hpp"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <system_error>

#include "engine/core/Resources.hpp"
#include "engine/render/Fonts.hpp"
#include "engine/storage/OutputFile.hpp"

namespace fb {

namespace {
struct Canvas {
    int W, H;
    std::vector<float> Px; // RGBA, straight alpha

    // Source-over blending with straight alpha: colours are weighted by alpha, summed, then
    // divided by the resulting alpha. White at coverage 0.5 over opaque black gives outA 0.5 + 1 *
    // 0.5 = 1 and a grey of 0.5. Pixels off the canvas are ignored, so callers need not clip.
    void Blend(int x, int y, Color c, float coverage) {
        if (x < 0 || y < 0 || x >= W || y >= H || coverage <= 0) {
            return;
        }
        float a = c.a * std::min(coverage, 1.0f);
        float* p = &Px[(std::size_t(y) * std::size_t(W) + std::size_t(x)) * 4];
        float outA = a + p[3] * (1 - a);
        // Nothing visible here or before; returning also avoids dividing by zero below.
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
        // The box reaches one pixel past the stroke so that the half-covered edge pixels are
        // visited too.
        int x0 = int(std::floor(std::min(a.x, b.x) - r - 1)), x1 = int(std::ceil(std::max(a.x, b.x) + r + 1));
        int y0 = int(std::floor(std::min(a.y, b.y) - r - 1)), y1 = int(std::ceil(std::max(a.y, b.y) + r + 1));
        Vec2 d = b - a;
        float len2 = d.x * d.x + d.y * d.y;
        for (int y = std::max(y0, 0); y <= std::min(y1, H - 1); ++y) {
            for (int x = std::max(x0, 0); x <= std::min(x1, W - 1); ++x) {
                Vec2 p{float(x) + 0.5f, float(y) + 0.5f};
                // t is the nearest place on the segment to the pixel centre, held to the ends,
                // which makes them round. With equal end points len2 is 0 and t stays 0, so the
                // segment becomes a dot.
                float t =
                    len2 > 0 ? std::clamp(((p.x - a.x) * d.x + (p.y - a.y) * d.y) / len2, 0.0f, 1.0f) : 0;
                Vec2 q{a.x + d.x * t - p.x, a.y + d.y * t - p.y};
                float dist = std::sqrt(q.x * q.x + q.y * q.y);
                // Coverage falls from 1 to 0 between r - 0.5 and r + 0.5. A line of width 1 at y =
                // 10 is 0.5 from the pixel centres at 9.5 and 10.5, so both rows get half
                // coverage.
                float coverage = std::clamp(r + 0.5f - dist, 0.0f, 1.0f);
                Blend(x, y, c, coverage);
            }
        }
    }
};
// A round step for marks: 1, 2 or 5 times a power of ten, near range / marks.
float NiceStep(float range, int marks) {
    // The result is the first candidate not below raw, so there are no more steps than asked for.
    // Range 130 with 4 marks: raw 32.5, power 10, 10 and 20 are too small, 50 is returned.
    float raw = range / float(std::max(marks, 1));
    float power = std::pow(10.0f, std::floor(std::log10(std::max(raw, 1e-6f))));
    for (float m : {1.0f, 2.0f, 5.0f, 10.0f}) {
        if (m * power >= raw) {
            return m * power;
        }
    }
    // Reached if rounding in the logarithm leaves power a little too small for every candidate.
    return 10 * power;
}

std::string NumberText(float v) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", double(v));
    return text;
}

// The text as coverage (rows top to bottom), or empty when the font cannot be had.
struct TextMask {
    int W = 0, H = 0;
    std::vector<float> Coverage;
};
// Starts SDL_ttf on first use, and opens and closes the font on each call. Every failure returns a
// mask of size 0 by 0, so the callers' loops draw nothing and the width they report is 0.
TextMask RenderText(const std::string& text, int pixels) {
    TextMask mask;
    if (text.empty() || (!TTF_WasInit() && TTF_Init() != 0)) {
        return mask;
    }
    TTF_Font* font = TTF_OpenFont(Resources::PathOf(Fonts::Regular).string().c_str(), std::max(pixels, 4));
    if (!font) {
        return mask;
    }
    SDL_Surface* rendered = TTF_RenderUTF8_Blended(font, text.c_str(), SDL_Color{255, 255, 255, 255});
    TTF_CloseFont(font);
    if (!rendered) {
        return mask;
    }
    // RGBA32 puts the bytes in the order R, G, B, A on any machine, so alpha is byte 3 below. The
    // text is rendered in white and its shape is held in the alpha.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(rendered);
    if (!rgba) {
        return mask;
    }
    mask.W = rgba->w;
    mask.H = rgba->h;
    mask.Coverage.resize(std::size_t(mask.W) * std::size_t(mask.H));
    SDL_LockSurface(rgba);
    for (int y = 0; y < mask.H; ++y) {
        // Rows are pitch bytes apart, which can be more than width * 4.
        const auto* row = static_cast<const std::uint8_t*>(rgba->pixels) + std::ptrdiff_t(y) * rgba->pitch;
        for (int x = 0; x < mask.W; ++x) {
            mask.Coverage[std::size_t(y) * std::size_t(mask.W) + std::size_t(x)] =
                float(row[x * 4 + 3]) / 255.0f;
        }
    }
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    return mask;
}

// Text on the canvas: anchor 0 left, 0.5 centred, 1 right of x; y is the top.
int CanvasText(Canvas& canvas, float x, float y, const std::string& text, int pixels, Color c, float anchor) {
    TextMask mask = RenderText(text, pixels);
    // With x = 64, anchor 1 and a mask 20 pixels wide, the text starts at 44 and ends at x.
    int left = int(std::lround(x - anchor * float(mask.W)));
    int top = int(std::lround(y));
    for (int ty = 0; ty < mask.H; ++ty) {
        for (int tx = 0; tx < mask.W; ++tx) {
            canvas.Blend(left + tx, top + ty, c,
                         mask.Coverage[std::size_t(ty) * std::size_t(mask.W) + std::size_t(tx)]);
        }
    }
    return mask.W;
}
} // namespace

int DrawChartText(std::vector<std::uint8_t>& rgba, int width, int height, int x, int y,
                  const std::string& text, int pixels, Color colour) {
    // The buffer must hold exactly width * height * 4 bytes; otherwise nothing is drawn and 0 is
    // returned.
    if (width < 1 || height < 1 || rgba.size() != std::size_t(width) * std::size_t(height) * 4) {
        return 0;
    }
    TextMask mask = RenderText(text, pixels);
    // Any negative x centres the text, not just -1: a 50 pixel text in a width of 200 starts at
    // 75.
    int left = x < 0 ? (width - mask.W) / 2 : x;
    for (int ty = 0; ty < mask.H; ++ty) {
        for (int tx = 0; tx < mask.W; ++tx) {
            int px = left + tx, py = y + ty;
            float a = colour.a * mask.Coverage[std::size_t(ty) * std::size_t(mask.W) + std::size_t(tx)];
            if (px < 0 || py < 0 || px >= width || py >= height || a <= 0) {
                continue;
            }
            std::uint8_t* p = &rgba[(std::size_t(py) * std::size_t(width) + std::size_t(px)) * 4];
            const float c[3] = {colour.r, colour.g, colour.b};
            for (int k = 0; k < 3; ++k) {
                p[k] = std::uint8_t(
                    std::lround(std::clamp(c[k] * a + float(p[k]) / 255.0f * (1 - a), 0.0f, 1.0f) * 255));
            }
            p[3] =
                std::uint8_t(std::lround(std::clamp(a + float(p[3]) / 255.0f * (1 - a), 0.0f, 1.0f) * 255));
        }
    }
    return mask.W;
}

std::vector<std::uint8_t> DrawLineChart(int width, int height, const std::vector<ChartSeries>& series,
                                        const ChartStyle& style) {
    // A size below 1 becomes 1, so the returned bytes match the raised size, not the one passed
    // in.
    width = std::max(width, 1);
    height = std::max(height, 1);
    Canvas canvas{width, height, std::vector<float>(std::size_t(width) * std::size_t(height) * 4, 0)};
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            canvas.Blend(x, y, style.Background, 1);
        }
    }
    const ChartAxes& axes = style.Axes;
    const float left = float(style.Padding + (axes.Show ? axes.LeftRoom : 0)),
                right = float(width - style.Padding);
    // y grows downwards, so top is the smaller number. With the default style, axes shown and a
    // YName, top is 8 + 16 + 6 = 30.
    const float top = float(style.Padding + (axes.Show && !axes.YName.empty() ? axes.LabelPixels + 6 : 0));
    const float bottom = float(height - style.Padding - (axes.Show && axes.XLabels ? axes.BottomRoom : 0));
    float maxValue = style.MaxValue;
    if (maxValue <= 0) {
        for (const ChartSeries& s : series) {
            for (float v : s.Values) {
                maxValue = std::max(maxValue, v);
            }
        }
    }
    // Keeps the divisions below away from zero when there are no values or none is positive.
    maxValue = std::max(maxValue, 1e-6f);
    float xMax = axes.XMax;
    if (xMax <= 0) {
        for (const ChartSeries& s : series) {
            for (float x : s.Xs) {
                xMax = std::max(xMax, x);
            }
        }
    }
    xMax = std::max(xMax, 1e-6f);
    if (axes.Show) {
        // Marks up the y axis at round values; the top of the plot is the last mark at or above the data.
        float yStep = axes.YMarkEvery > 0 ? axes.YMarkEvery : NiceStep(maxValue, 4);
        // Rounds the top up to a whole step: 130 with step 50 becomes 150. The 1e-4 stops a value
        // a rounding error above a mark from adding a step. A MaxValue given in the style is
        // rounded as well.
        maxValue = std::max(yStep, std::ceil(maxValue / yStep - 1e-4f) * yStep);
        // The extra hundredth of a step keeps the top mark when repeated addition overshoots
        // slightly.
        for (float v = 0; v <= maxValue + yStep * 0.01f; v += yStep) {
            float y = bottom - (bottom - top) * v / maxValue;
            canvas.Segment({left, y}, {right, y}, 1, style.Guide);
            CanvasText(canvas, left - 8, y - float(axes.LabelPixels) * 0.6f, NumberText(v), axes.LabelPixels,
                       axes.Text, 1);
        }
        if (!axes.YName.empty()) {
            CanvasText(canvas, left - 8, float(style.Padding), axes.YName, axes.LabelPixels, axes.Text, 0);
        }
        if (axes.XMarkEvery > 0) {
            // Unlike the y axis, xMax is not rounded up to a mark: with marks every 5 and xMax 12,
            // they stand at 0, 5 and 10.
            for (float x = 0; x <= xMax + axes.XMarkEvery * 0.01f; x += axes.XMarkEvery) {
                float px = left + (right - left) * x / xMax;
                canvas.Segment({px, top}, {px, bottom}, 1, style.Guide);
                canvas.Segment({px, bottom}, {px, bottom + 5}, 2, axes.Text);
                if (axes.XLabels) {
                    std::string label = axes.XLabel ? axes.XLabel(x) : NumberText(x);
                    // The last label keeps inside the picture.
                    float anchor = px + 40 > float(width) ? 1.0f : 0.5f;
                    CanvasText(canvas, px, bottom + 7, label, axes.LabelPixels, axes.Text, anchor);
                }
            }
        }
        canvas.Segment({left, bottom}, {right, bottom}, 2, axes.Text);
        canvas.Segment({left, top}, {left, bottom}, 2, axes.Text);
    } else {
        // Without axes the top is maxValue itself; three guides stand at a quarter, half and three
        // quarters of the height.
        for (int g = 1; g <= style.Guides; ++g) {
            float y = bottom - (bottom - top) * float(g) / float(style.Guides + 1);
            canvas.Segment({left, y}, {right, y}, 1, style.Guide);
        }
    }
    // Maps sample i to the canvas, using maxValue as rounded for the axes. Without Xs, sample 1 of
    // 5 lies at 0.25 of the width and a lone sample in the middle. If Xs is shorter than Values,
    // its last entry is reused. Values outside the range are held to the plot's edge.
    auto point = [&](const ChartSeries& s, std::size_t i) {
        float fx = !s.Xs.empty()         ? s.Xs[std::min(i, s.Xs.size() - 1)] / xMax
                   : s.Values.size() > 1 ? float(i) / float(s.Values.size() - 1)
                                         : 0.5f;
        float fy = std::clamp(s.Values[i] / maxValue, 0.0f, 1.0f);
        return Vec2{left + (right - left) * std::clamp(fx, 0.0f, 1.0f), bottom - (bottom - top) * fy};
    };
    for (const ChartSeries& s : series) {
        if (s.Values.empty()) {
            continue;
        }
        // The whole outline goes down before the line, since an outline drawn segment by segment
        // would cover the line at the joints.
        for (int pass = 0; pass < 2; ++pass) {
            bool outline = pass == 0;
            if (outline && s.Outline.a <= 0) {
                continue;
            }
            Color c = outline ? s.Outline : s.LineColor;
            float w = outline ? s.Thickness + 2 : s.Thickness;
            // A single value has no segment to draw, so it is shown as a round dot as wide as the
            // line.
            if (s.Values.size() == 1) {
                Vec2 p = point(s, 0);
                canvas.Segment(p, p, w, c);
            }
            for (std::size_t i = 1; i < s.Values.size(); ++i) {
                Vec2 a = point(s, i - 1), b = point(s, i);
                if (s.Steps) {
                    canvas.Segment(a, {b.x, a.y}, w, c);
                    canvas.Segment({b.x, a.y}, b, w, c);
                } else {
                    canvas.Segment(a, b, w, c);
                }
            }
        }
    }
    std::vector<std::uint8_t> rgba(canvas.Px.size());
    for (std::size_t i = 0; i < rgba.size(); ++i) {
        // Clamped before the conversion, since a byte cannot hold anything outside 0 to 255.
        rgba[i] = std::uint8_t(std::lround(std::clamp(canvas.Px[i], 0.0f, 1.0f) * 255));
    }
    return rgba;
}

// Returns false with the reason in error, which must point to a string.
bool SavePng(const std::filesystem::path& file, int width, int height, const std::vector<std::uint8_t>& rgba,
             std::string* error) {
    if (width < 1 || height < 1 || rgba.size() != std::size_t(width) * std::size_t(height) * 4) {
        *error = "the pixels do not match the size";
        return false;
    }
    // The surface borrows the caller's pixels rather than copying them. The const_cast is there
    // for SDL's signature; encoding just reads them.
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
        // The sink keeps a pointer to png, so png has to outlive it.
        sink->hidden.unknown.data1 = &png;
        sink->size = [](SDL_RWops*) -> Sint64 { return -1; };
        // Writes append, so the current position is the string's size; real seeks are refused with
        // -1.
        sink->seek = [](SDL_RWops* rw, Sint64 offset, int whence) -> Sint64 {
            const auto size = Sint64(static_cast<std::string*>(rw->hidden.unknown.data1)->size());
            // Only "where am I" is answered: the encoder writes straight through.
            return offset == 0 && whence != RW_SEEK_SET ? size : -1;
        };
        sink->read = [](SDL_RWops*, void*, size_t, size_t) -> size_t { return 0; };
        sink->write = [](SDL_RWops* rw, const void* data, size_t size, size_t count) -> size_t {
            static_cast<std::string*>(rw->hidden.unknown.data1)
                ->append(static_cast<const char*>(data), size * count);
            // SDL expects the number of items written, not bytes; returning count reports a full
            // write.
            return count;
        };
        sink->close = [](SDL_RWops* rw) -> int {
            SDL_FreeRW(rw);
            return 0;
        };
        // The 1 passes ownership of the sink to SDL_image, which closes it; the close callback
        // frees the SDL_RWops but leaves png alone.
        ok = IMG_SavePNG_RW(surface, sink, 1) == 0;
    }
    SDL_FreeSurface(surface);
    if (!ok) {
        *error = std::string("cannot encode ") + file.string() + ": " + IMG_GetError();
        return false;
    }
    // Reached after a successful encode, so a failed one leaves the file at this path untouched.
    return WriteOutputFile(file, png, error);
}

} // namespace fb
