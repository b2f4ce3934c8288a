#include "engine/render/RenderContext.hpp"

#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string_view>
#include <utility>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "engine/core/Log.hpp"
#include "engine/core/Resources.hpp"
#include "engine/core/Translation.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/Fonts.hpp"
#include "engine/render/SpriteData.hpp"
#include "engine/render/TextShaping.hpp"

namespace fb {

namespace {
bool EnsureTtf() {
    static bool ok = TTF_WasInit() || TTF_Init() == 0;
    return ok;
}

// The texel coordinates the rasteriser interpolates between for the image coordinates at two opposite
// edges: truncated, and the far edge in by one, as it reaches the last texel only at the edge.
std::pair<int, int> TexelEnds(float from, float to, int size) {
    int a = int(from * float(size)), b = int(to * float(size));
    if (a < b) {
        --b;
    } else if (b < a) {
        --a;
    }
    return {a, b};
}

// Straight-alpha blending as the rasteriser does it: tint, fade, then over the target. Whether the
// quad is tinted or faded is fixed per quad, so each case gets its own loop.
template <bool Tinted, bool Faded> struct Blend {
    SDL_Color c;
    void operator()(const Uint8* s, Uint8* d) const {
        unsigned a = Faded ? s[3] * unsigned(c.a) / 255 : s[3];
        if (a == 0) {
            return;
        }
        if (!Tinted && a == 255) {
            std::memcpy(d, s, 4);
            return;
        }
        unsigned r = s[0], g = s[1], b = s[2];
        if (Tinted) {
            r = r * c.r / 255;
            g = g * c.g / 255;
            b = b * c.b / 255;
        }
        if (a == 255) {
            d[0] = Uint8(r);
            d[1] = Uint8(g);
            d[2] = Uint8(b);
            d[3] = 255;
            return;
        }
        unsigned keep = 255 - a;
        d[0] = Uint8(r * a / 255 + keep * d[0] / 255);
        d[1] = Uint8(g * a / 255 + keep * d[1] / 255);
        d[2] = Uint8(b * a / 255 + keep * d[2] / 255);
        d[3] = Uint8(a + keep * d[3] / 255);
    }
    // A run of n target pixels from out on, pixel i over the texel texel(i): the same arithmetic, two
    // pixels at a time where the machine has the vector instructions. The general formula gives the
    // shortcuts' results too (a clear texel keeps the target, an opaque one replaces it), so no pixel
    // needs a branch.
    template <class Texel> void Run(Texel texel, int n, Uint8* out) const {
        int i = 0;
#if defined(__SSE2__)
        const __m128i zero = _mm_setzero_si128();
        const __m128i tint = _mm_set_epi16(255, c.b, c.g, c.r, 255, c.b, c.g, c.r);
        const __m128i fade = _mm_set1_epi16(c.a);
        const __m128i full = _mm_set1_epi16(255);
        const __m128i colour = _mm_set_epi16(0, -1, -1, -1, 0, -1, -1, -1);
        const __m128i opaque = _mm_set_epi16(255, 0, 0, 0, 255, 0, 0, 0);
        // x / 255 for every 16-bit x, as the compiler does it.
        auto div255 = [](__m128i x) {
            return _mm_srli_epi16(_mm_mulhi_epu16(x, _mm_set1_epi16(short(0x8081))), 7);
        };
        // Two texels widened to 16 bits a channel over the two target pixels they go to.
        auto mix = [&](__m128i s, __m128i d) {
            __m128i a = _mm_shufflehi_epi16(_mm_shufflelo_epi16(s, 0xFF), 0xFF);
            if (Faded) {
                a = div255(_mm_mullo_epi16(a, fade));
            }
            if (Tinted) {
                s = div255(_mm_mullo_epi16(s, tint));
            }
            s = _mm_or_si128(_mm_and_si128(s, colour), opaque);
            return _mm_add_epi16(div255(_mm_mullo_epi16(s, a)),
                                 div255(_mm_mullo_epi16(_mm_sub_epi16(full, a), d)));
        };
        const __m128i alphas = _mm_set1_epi32(int(0xFF000000u));
        // Four pixels at a time; four clear texels leave their pixels alone, and four opaque ones
        // neither tinted nor faded replace them, without the arithmetic (which gives the same).
        for (; i + 4 <= n; i += 4, out += 16) {
            alignas(16) std::uint32_t t[4];
            std::memcpy(&t[0], texel(i), 4);
            std::memcpy(&t[1], texel(i + 1), 4);
            std::memcpy(&t[2], texel(i + 2), 4);
            std::memcpy(&t[3], texel(i + 3), 4);
            __m128i s = _mm_load_si128(reinterpret_cast<const __m128i*>(t));
            int clear = _mm_movemask_epi8(_mm_cmpeq_epi32(_mm_and_si128(s, alphas), zero));
            if (clear == 0xFFFF) {
                continue;
            }
            if (!Tinted && !Faded &&
                _mm_movemask_epi8(_mm_cmpeq_epi32(_mm_and_si128(s, alphas), alphas)) == 0xFFFF) {
                _mm_storeu_si128(reinterpret_cast<__m128i*>(out), s);
                continue;
            }
            __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(out));
            __m128i low = mix(_mm_unpacklo_epi8(s, zero), _mm_unpacklo_epi8(d, zero));
            __m128i high = mix(_mm_unpackhi_epi8(s, zero), _mm_unpackhi_epi8(d, zero));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm_packus_epi16(low, high));
        }
        for (; i + 2 <= n; i += 2, out += 8) {
            std::uint32_t t0, t1;
            std::memcpy(&t0, texel(i), 4);
            std::memcpy(&t1, texel(i + 1), 4);
            __m128i s = _mm_unpacklo_epi8(_mm_cvtsi32_si128(int(t0)), zero);
            s = _mm_unpacklo_epi64(s, _mm_unpacklo_epi8(_mm_cvtsi32_si128(int(t1)), zero));
            __m128i d = _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(out)), zero);
            _mm_storel_epi64(reinterpret_cast<__m128i*>(out), _mm_packus_epi16(mix(s, d), zero));
        }
#endif
        for (; i < n; ++i, out += 4) {
            (*this)(texel(i), out);
        }
    }
};

// What an untextured quad's colour tints.
constexpr Uint8 WhiteTexel[4] = {255, 255, 255, 255};

template <class Draw> void WithBlend(SDL_Color c, Draw&& draw) {
    bool tinted = c.r != 255 || c.g != 255 || c.b != 255, faded = c.a != 255;
    if (tinted) {
        faded ? draw(Blend<true, true>{c}) : draw(Blend<true, false>{c});
    } else {
        faded ? draw(Blend<false, true>{c}) : draw(Blend<false, false>{c});
    }
}
} // namespace

RenderContext::RenderContext(SDL_Renderer* renderer, int width, int height)
    : _renderer(renderer), _width(width), _height(height) {}

void RenderContext::SetTarget(SDL_Surface* target) {
    _target = target;
    _bgra = target && target->format->format == SDL_PIXELFORMAT_BGRA32;
}

SDL_Surface* RenderContext::SwappedForTarget(SDL_Surface* image) const {
    if (!_bgra || !image) {
        return nullptr;
    }
    // Both orders of both layouts the images come in (decoded sprites RGBA, rendered text BGRA).
    Uint32 format = image->format->format;
    Uint32 swapped = format;
    if (format == SDL_PIXELFORMAT_RGBA32) {
        swapped = SDL_PIXELFORMAT_BGRA32;
    } else if (format == SDL_PIXELFORMAT_BGRA32) {
        swapped = SDL_PIXELFORMAT_RGBA32;
    }
    return swapped == format ? nullptr : SDL_ConvertSurfaceFormat(image, swapped, 0);
}

RenderContext::~RenderContext() {
    for (auto& [key, t] : _textures) {
        SDL_DestroyTexture(t.Texture);
    }
    for (auto& [key, t] : _texts) {
        SDL_DestroyTexture(t.Image.Texture);
        SDL_FreeSurface(t.Pixels);
    }
    for (auto& [key, f] : _fonts) {
        if (f.Font) {
            TTF_CloseFont(static_cast<TTF_Font*>(f.Font));
        }
    }
}

SDL_FPoint RenderContext::Project(Vec3 world) const {
    Vec3 s = _camera->WorldToScreen(world, float(_width), float(_height));
    return {s.x, float(_height) - s.y};
}

SDL_Color RenderContext::ToSdl(Color c) {
    auto b = [](float v) { return Uint8(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
    return {b(c.r), b(c.g), b(c.b), b(c.a)};
}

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
        _sources.erase(it->second.Texture);
        SDL_DestroyTexture(it->second.Texture);
        _textures.erase(it);
    }
    // Into a BGRA target the texture and its pixels are the sprite's with red and blue swapped: the
    // rasteriser then blends them as it blends the sprite into an RGBA target, channel for channel.
    SDL_Texture* texture = _target ? SharedTexture(*data->Surface) : nullptr;
    if (!texture) {
        std::unique_ptr<SDL_Surface, FreeSurface> swapped(SwappedForTarget(data->Surface));
        SDL_Surface* image = swapped ? swapped.get() : data->Surface;
        texture = SDL_CreateTextureFromSurface(_renderer, image);
        if (!texture) {
            Log::Warning(std::string("Texture not created: ") + SDL_GetError());
            return nullptr;
        }
        if (_target && image->format->format == _target->format->format) {
            Source source = SourceOf(image);
            source.Owned = std::move(swapped);
            _sources[texture] = std::move(source);
        }
    }
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
    SerialOf(texture) = ++_nextSerial;
    _textures[data.get()] = {data, texture};
    return texture;
}

SDL_Texture* RenderContext::SharedTexture(const SDL_Surface& image) {
    const Uint32 format = _target->format->format;
    SDL_Texture* texture =
        SDL_CreateTexture(_renderer, format, SDL_TEXTUREACCESS_STREAMING, image.w, image.h);
    if (!texture) {
        return nullptr;
    }
    // A software renderer's streaming texture is locked straight over its own pixels, which stay where
    // they are for as long as it lives.
    void* pixels = nullptr;
    int pitch = 0;
    Uint32 made = 0;
    SDL_Surface* view = nullptr;
    if (SDL_QueryTexture(texture, &made, nullptr, nullptr, nullptr) == 0 && made == format &&
        SDL_LockTexture(texture, nullptr, &pixels, &pitch) == 0) {
        const bool copied = SDL_ConvertPixels(image.w, image.h, image.format->format, image.pixels,
                                              image.pitch, format, pixels, pitch) == 0;
        SDL_UnlockTexture(texture);
        view = copied ? SDL_CreateRGBSurfaceWithFormatFrom(pixels, image.w, image.h, 32, pitch, format)
                      : nullptr;
    }
    if (!view) {
        SDL_DestroyTexture(texture);
        return nullptr;
    }
    Source source = SourceOf(view);
    source.Owned.reset(view);
    _sources[texture] = std::move(source);
    return texture;
}

void RenderContext::FollowLanguage() {
    const Translations* translations = Translations::Current();
    const std::string& language = translations ? translations->Code() : std::string("en");
    // A face file that has come (in the browser) draws letters that others stood in for: every text
    // is drawn and measured again, with every face opened afresh.
    const bool arrived = Fonts::Arrivals() != _arrivals;
    _arrivals = Fonts::Arrivals();
    if (_faces && language == _language && !arrived) {
        return;
    }
    const std::vector<FontFace>& faces = Fonts::ChainFor(language);
    if (_faces && &faces == _faces && !arrived) {
        _language = language;
        _rightToLeft = translations && translations->RightToLeft();
        // The same faces: only what depends on the direction goes.
        _widths.clear();
        for (auto& [key, t] : _texts) {
            _sources.erase(t.Image.Texture);
            SDL_DestroyTexture(t.Image.Texture);
            SDL_FreeSurface(t.Pixels);
        }
        _texts.clear();
        _textBytes = 0;
        return;
    }
    for (auto& [key, t] : _texts) {
        _sources.erase(t.Image.Texture);
        SDL_DestroyTexture(t.Image.Texture);
        SDL_FreeSurface(t.Pixels);
    }
    _texts.clear();
    _textBytes = 0;
    _widths.clear();
    for (auto& [key, f] : _fonts) {
        if (f.Font) {
            TTF_CloseFont(static_cast<TTF_Font*>(f.Font));
        }
    }
    _fonts.clear();
    _language = language;
    _rightToLeft = translations && translations->RightToLeft();
    _faces = &faces;
    _coverage.assign(faces.size(), {});
}

void* RenderContext::FontFor(int face, int pixelSize, bool bold) {
    FollowLanguage();
    pixelSize = std::clamp(pixelSize, 4, 512);
    face = std::clamp(face, 0, int(_faces->size()) - 1);
    FontKey key{face, pixelSize, bold};
    if (auto it = _fonts.find(key); it != _fonts.end()) {
        it->second.LastUse = _frame;
        return it->second.Font;
    }
    TTF_Font* font = nullptr;
    if (EnsureTtf()) {
        const FontFace& files = (*_faces)[std::size_t(face)];
        const char* file = bold ? files.Bold : files.Regular;
        // A bold face still on its way: the regular one stands in.
        if (!Fonts::Present(file)) {
            Fonts::Request(file);
            file = files.Regular;
        }
        font = TTF_OpenFont(Resources::PathOf(file).string().c_str(), pixelSize);
        if (!font) {
            Log::Warning(std::string("Font not loaded: ") + TTF_GetError());
        }
    }
    _fonts[key] = {font, _frame};
    return font;
}

bool RenderContext::Covers(int face, char32_t c) {
    FollowLanguage();
    auto& known = _coverage[std::size_t(face)];
    if (auto it = known.find(c); it != known.end()) {
        return it->second;
    }
    const char* file = (*_faces)[std::size_t(face)].Regular;
    if (!Fonts::Present(file)) {
        // An absent face is fetched for a letter of its script that no face before it draws, unless a
        // face before it is absent for that script too (it comes first); till it is here, the letter is
        // drawn by the faces at hand, and the answer is not kept.
        const std::string script = ScriptCode(ScriptOf(c));
        auto isFor = [&](int i) {
            const FontFace& f = (*_faces)[std::size_t(i)];
            return std::string_view(f.Scripts).find(script) != std::string_view::npos &&
                   !Fonts::Present(f.Regular);
        };
        bool first = isFor(face);
        for (int i = 0; first && i < face; ++i) {
            first = !isFor(i);
        }
        if (first) {
            Fonts::Request(file);
        }
        return false;
    }
    auto* font = static_cast<TTF_Font*>(FontFor(face, 16, false));
    const bool covered = font && TTF_GlyphIsProvided32(font, c) != 0;
    known.emplace(c, covered);
    return covered;
}

namespace {
// Plain ASCII in a left-to-right language is one run of the Latin face as it is; in a right-to-left one
// it still goes through the bidirectional algorithm (a lone "<" mirrors, "+400" reads "400+").
bool AllAscii(const std::string& text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// Sets how the shaper reads a run: its direction, and its script where guessing could go wrong (a run
// of Arabic letters and digits). Latin and script-less runs keep the shaper's own guess, as before.
void PrepareRun(TTF_Font* font, const ShapedRun& run) {
    TTF_SetFontDirection(font, run.RightToLeft ? TTF_DIRECTION_RTL : TTF_DIRECTION_LTR);
    const bool guess = run.Script == TextScript::Common || run.Script == TextScript::Latin;
    TTF_SetFontScriptName(font, guess ? "Zzzz" : ScriptCode(run.Script));
}
} // namespace

SDL_Surface* RenderContext::RenderLine(const std::string& text, int pixelSize, bool bold) {
    const SDL_Color white{255, 255, 255, 255};
    if (!_rightToLeft && AllAscii(text)) {
        auto* font = static_cast<TTF_Font*>(FontFor(0, pixelSize, bold));
        return font ? TTF_RenderUTF8_Blended(font, text.c_str(), white) : nullptr;
    }
    const std::vector<ShapedRun> runs =
        ShapeRuns(text, TextDirection::Auto, _rightToLeft, int(_faces->size()),
                  [this](int face, char32_t c) { return Covers(face, c); });
    struct Drawn {
        SDL_Surface* Surface;
        int Ascent;
    };
    std::vector<Drawn> drawn;
    int width = 0, ascent = 0, descent = 0;
    // The line is at least as tall as the first face's, whose height the layout spaces lines by, with
    // its baseline where that face has it: a run of another face (a Latin "X" in Arabic) sits on it.
    bool ownMetrics = true;
    if (auto* first = static_cast<TTF_Font*>(FontFor(0, pixelSize, bold))) {
        ascent = TTF_FontAscent(first);
        descent = TTF_FontHeight(first) - ascent;
    }
    for (const ShapedRun& run : runs) {
        auto* font = static_cast<TTF_Font*>(FontFor(run.Font, pixelSize, bold));
        if (!font) {
            continue;
        }
        PrepareRun(font, run);
        SDL_Surface* surface = TTF_RenderUTF8_Blended(font, run.Utf8.c_str(), white);
        PrepareRun(font, ShapedRun{});
        if (!surface) {
            continue;
        }
        drawn.push_back({surface, TTF_FontAscent(font)});
        ownMetrics = ownMetrics && run.Font == 0;
        width += surface->w;
        ascent = std::max(ascent, TTF_FontAscent(font));
        descent = std::max(descent, surface->h - TTF_FontAscent(font));
    }
    if (drawn.size() == 1 && ownMetrics) {
        return drawn.front().Surface;
    }
    SDL_Surface* line = drawn.empty() ? nullptr
                                      : SDL_CreateRGBSurfaceWithFormat(0, width, ascent + descent, 32,
                                                                       SDL_PIXELFORMAT_ARGB8888);
    int x = 0;
    for (const Drawn& part : drawn) {
        if (line) {
            // Runs sit on one baseline; their pixels are copied, not blended, since they never overlap.
            SDL_SetSurfaceBlendMode(part.Surface, SDL_BLENDMODE_NONE);
            SDL_Rect at{x, ascent - part.Ascent, part.Surface->w, part.Surface->h};
            SDL_BlitSurface(part.Surface, nullptr, line, &at);
        }
        x += part.Surface->w;
        SDL_FreeSurface(part.Surface);
    }
    return line;
}

TextImage RenderContext::TextOf(const std::string& text, int pixelSize, bool bold) {
    if (text.empty()) {
        return {};
    }
    FollowLanguage();
    auto key = std::make_tuple(pixelSize, bold, text);
    if (auto it = _texts.find(key); it != _texts.end()) {
        it->second.LastUse = _frame;
        return it->second.Image;
    }
    SDL_Surface* surface = RenderLine(text, pixelSize, bold);
    if (!surface) {
        return {};
    }
    // Swapped into a BGRA target, as sprites are.
    if (SDL_Surface* swapped = SwappedForTarget(surface)) {
        SDL_FreeSurface(surface);
        surface = swapped;
    }
    TextImage image{SDL_CreateTextureFromSurface(_renderer, surface), surface->w, surface->h};
    SDL_Surface* pixels = nullptr;
    if (image.Texture) {
        SerialOf(image.Texture) = ++_nextSerial;
        SDL_SetTextureBlendMode(image.Texture, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(image.Texture, SDL_ScaleModeLinear);
        if (_target) {
            pixels = SDL_ConvertSurfaceFormat(surface, _target->format->format, 0);
            if (pixels) {
                _sources[image.Texture] = SourceOf(pixels);
            }
        }
    }
    SDL_FreeSurface(surface);
    _texts[key] = {image, pixels, _frame};
    _textBytes += TextBytes(_texts[key]);
    return image;
}

int RenderContext::TextWidth(const std::string& text, int pixelSize, bool bold) {
    if (text.empty()) {
        return 0;
    }
    FollowLanguage();
    // Measuring shapes the whole string; UI texts measure every frame, so keep the answers.
    auto key = std::make_tuple(pixelSize, bold, text);
    if (auto it = _widths.find(key); it != _widths.end()) {
        return it->second;
    }
    int w = 0;
    if (!_rightToLeft && AllAscii(text)) {
        int h = 0;
        if (auto* font = static_cast<TTF_Font*>(FontFor(0, pixelSize, bold))) {
            TTF_SizeUTF8(font, text.c_str(), &w, &h);
        }
    } else {
        for (const ShapedRun& run : ShapeRuns(text, TextDirection::Auto, _rightToLeft, int(_faces->size()),
                                              [this](int face, char32_t c) { return Covers(face, c); })) {
            int rw = 0, rh = 0;
            if (auto* font = static_cast<TTF_Font*>(FontFor(run.Font, pixelSize, bold))) {
                PrepareRun(font, run);
                TTF_SizeUTF8(font, run.Utf8.c_str(), &rw, &rh);
                PrepareRun(font, ShapedRun{});
            }
            w += rw;
        }
    }
    if (_widths.size() >= 4096) {
        _widths.clear();
    }
    _widths.emplace(std::move(key), w);
    return w;
}

int RenderContext::LineHeight(int pixelSize, bool bold) {
    auto* font = static_cast<TTF_Font*>(FontFor(0, pixelSize, bold));
    return font ? TTF_FontHeight(font) : pixelSize;
}

void RenderContext::Quad(SDL_Texture* texture, const SDL_FPoint corners[4], Color tint, float u0, float v0,
                         float u1, float v1) {
    SDL_Color c = ToSdl(tint);
    if (c.a == 0) {
        return;
    }
    // A quad shrunk to a point (a pooled effect or a popping label at scale 0) covers no pixel.
    if (corners[0].x == corners[1].x && corners[0].x == corners[2].x && corners[0].x == corners[3].x &&
        corners[0].y == corners[1].y && corners[0].y == corners[2].y && corners[0].y == corners[3].y) {
        return;
    }
    if (!texture && FillAsRect(corners, c)) {
        return;
    }
    if (QuadAsRect(texture, corners, c, u0, v0, u1, v1) ||
        QuadAsParallelogram(texture, corners, c, u0, v0, u1, v1)) {
        return;
    }
    // Image v runs downwards, corners run bottom-left first.
    SDL_Vertex v[4] = {{corners[0], c, {u0, v1}},
                       {corners[1], c, {u1, v1}},
                       {corners[2], c, {u1, v0}},
                       {corners[3], c, {u0, v0}}};
    static const int indices[6] = {0, 1, 2, 0, 2, 3};
    TouchPoints(v, 4);
    Geometry(texture, v, 4, indices, 6);
}

bool RenderContext::QuadAsRect(SDL_Texture* texture, const SDL_FPoint corners[4], SDL_Color c, float u0,
                               float v0, float u1, float v1) {
    // The software rasteriser fills triangles pixel by pixel with a divide per channel, and turns a
    // mirrored quad into a rotated copy through temporary images; an unrotated textured quad (the usual
    // sprite, mirrored unit or node, or label) is copied here row by row instead, with the rasteriser's
    // arithmetic, so an upright quad comes out identical and a mirrored one as its exact mirror image.
    if (!texture || !_target) {
        return false;
    }
    auto source = _sources.find(texture);
    if (source == _sources.end()) {
        return false;
    }
    // Corner 0 is the image's bottom-left, 1 its bottom-right, 3 its top-left; a mirrored quad has its
    // image's left edge on the right of the screen (or its top at the bottom), and is copied the same
    // way with the texel order reversed.
    int xLeftEdge, xRightEdge, yBottomEdge, yTopEdge;
    if (!OnPixelRect(corners, xLeftEdge, xRightEdge, yBottomEdge, yTopEdge)) {
        return false;
    }
    const Source& image =
        Fitting(source->second, std::fabs(u1 - u0), std::fabs(v1 - v0),
                float(std::abs(xRightEdge - xLeftEdge)), float(std::abs(yTopEdge - yBottomEdge)));
    const SDL_Surface& pixels = *image.Pixels;
    auto [s0, s1] = TexelEnds(u0, u1, pixels.w);
    auto [t0, t1] = TexelEnds(v0, v1, pixels.h);
    Span x =
        xLeftEdge < xRightEdge ? Span{xLeftEdge, xRightEdge, s0, s1} : Span{xRightEdge, xLeftEdge, s1, s0};
    Span y =
        yTopEdge < yBottomEdge ? Span{yTopEdge, yBottomEdge, t0, t1} : Span{yBottomEdge, yTopEdge, t1, t0};
    BlitRect(image, x, y, c);
    return true;
}

bool RenderContext::OnPixelRect(const SDL_FPoint corners[4], int& xLeftEdge, int& xRightEdge,
                                int& yBottomEdge, int& yTopEdge) {
    // The rasteriser truncates each corner to whole pixels; the quad must stay a rectangle after that.
    xLeftEdge = int(corners[0].x), xRightEdge = int(corners[1].x);
    yBottomEdge = int(corners[0].y), yTopEdge = int(corners[3].y);
    return corners[1].x != corners[0].x && corners[0].y != corners[3].y && int(corners[3].x) == xLeftEdge &&
           int(corners[2].x) == xRightEdge && int(corners[1].y) == yBottomEdge &&
           int(corners[2].y) == yTopEdge;
}

bool RenderContext::FillAsRect(const SDL_FPoint corners[4], SDL_Color c) {
    // A plain colour panel (the HUD's bars and backdrops): filled row by row like a copy of a white image
    // tinted with its colour, over the same pixels. The rasteriser would interpolate the colour across
    // two triangles and blend through a temporary image, which for a panel across the screen is slower
    // than the rest of the HUD together.
    if (!_target) {
        return false;
    }
    int xLeftEdge, xRightEdge, yBottomEdge, yTopEdge;
    if (!OnPixelRect(corners, xLeftEdge, xRightEdge, yBottomEdge, yTopEdge)) {
        return false;
    }
    SDL_Rect bounds = DrawBounds();
    int x0 = std::max(bounds.x, std::min(xLeftEdge, xRightEdge)),
        x1 = std::min(bounds.x + bounds.w, std::max(xLeftEdge, xRightEdge));
    int y0 = std::max(bounds.y, std::min(yTopEdge, yBottomEdge)),
        y1 = std::min(bounds.y + bounds.h, std::max(yTopEdge, yBottomEdge));
    if (x1 <= x0 || y1 <= y0) {
        return true;
    }
    SDL_RenderFlush(_renderer);
    Touch(x0, y0, x1, y1);
    WithBlend(InTargetOrder(c), [&](auto blend) {
        for (int py = y0; py < y1; ++py) {
            Uint8* out = static_cast<Uint8*>(_target->pixels) + std::ptrdiff_t(py) * _target->pitch + x0 * 4;
            blend.Run([](int) { return WhiteTexel; }, x1 - x0, out);
        }
    });
    return true;
}

SDL_Rect RenderContext::DrawBounds() const {
    SDL_Rect bounds{0, 0, _target->w, _target->h};
    if (SDL_RenderIsClipEnabled(_renderer)) {
        SDL_Rect clip;
        SDL_RenderGetClipRect(_renderer, &clip);
        SDL_IntersectRect(&bounds, &clip, &bounds);
    }
    return bounds;
}

RenderContext::Source RenderContext::SourceOf(SDL_Surface* pixels) {
    Source source{pixels, std::vector<std::pair<int, int>>(std::size_t(pixels->h), {0, 0})};
    for (int y = 0; y < pixels->h; ++y) {
        const Uint8* row = static_cast<const Uint8*>(pixels->pixels) + std::ptrdiff_t(y) * pixels->pitch;
        int first = 0, last = pixels->w;
        while (first < last && row[first * 4 + 3] == 0) {
            ++first;
        }
        while (last > first && row[(last - 1) * 4 + 3] == 0) {
            --last;
        }
        source.Rows[std::size_t(y)] = {first, last};
    }
    return source;
}

namespace {
// The image at half size (rounded up), each texel the mean of the 2 x 2 it covers weighted by their
// alpha, so clear texels' colours do not darken the edges.
SDL_Surface* Halve(const SDL_Surface& from) {
    int w = (from.w + 1) / 2, h = (from.h + 1) / 2;
    SDL_Surface* to = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, from.format->format);
    if (!to) {
        return nullptr;
    }
    const auto* in = static_cast<const Uint8*>(from.pixels);
    for (int y = 0; y < h; ++y) {
        const Uint8* rows[2] = {in + std::ptrdiff_t(2 * y) * from.pitch,
                                in + std::ptrdiff_t(std::min(2 * y + 1, from.h - 1)) * from.pitch};
        Uint8* out = static_cast<Uint8*>(to->pixels) + std::ptrdiff_t(y) * to->pitch;
        for (int x = 0; x < w; ++x, out += 4) {
            int columns[2] = {2 * x * 4, std::min(2 * x + 1, from.w - 1) * 4};
            unsigned r = 0, g = 0, b = 0, a = 0;
            for (const Uint8* row : rows) {
                for (int column : columns) {
                    const Uint8* t = row + column;
                    r += t[0] * unsigned(t[3]);
                    g += t[1] * unsigned(t[3]);
                    b += t[2] * unsigned(t[3]);
                    a += t[3];
                }
            }
            if (a == 0) {
                std::memset(out, 0, 4);
                continue;
            }
            out[0] = Uint8((r + a / 2) / a);
            out[1] = Uint8((g + a / 2) / a);
            out[2] = Uint8((b + a / 2) / a);
            out[3] = Uint8((a + 2) / 4);
        }
    }
    return to;
}
} // namespace

const RenderContext::Source& RenderContext::Fitting(Source& source, float du, float dv, float w, float h) {
    // Covers the drawn size in both directions at this many texels of the image.
    auto fits = [&](const SDL_Surface& s) { return du * float(s.w) >= w && dv * float(s.h) >= h; };
    const SDL_Surface& full = *source.Pixels;
    // Small images cost little either way.
    if (full.w * full.h < 64 * 64 || !(w > 0 && h > 0) || du <= 0 || dv <= 0 ||
        !(du * float(full.w) >= 2 * w && dv * float(full.h) >= 2 * h)) {
        return source;
    }
    if (!source.Halved) {
        source.Halved = true;
        const SDL_Surface* last = &full;
        while (last->w > 8 && last->h > 8) {
            SDL_Surface* half = Halve(*last);
            if (!half) {
                break;
            }
            Source level = SourceOf(half);
            level.Owned.reset(half);
            source.Smaller.push_back(std::move(level));
            last = half;
        }
    }
    const Source* best = &source;
    for (const Source& level : source.Smaller) {
        if (!fits(*level.Pixels)) {
            break;
        }
        best = &level;
    }
    return *best;
}

void RenderContext::BlitRect(const Source& image, Span x, Span y, SDL_Color c) {
    const SDL_Surface& source = *image.Pixels;
    if (x.To <= x.From || y.To <= y.From) {
        return;
    }
    SDL_Rect bounds = DrawBounds();
    int x0 = std::max(bounds.x, x.From), x1 = std::min(bounds.x + bounds.w, x.To);
    int y0 = std::max(bounds.y, y.From), y1 = std::min(bounds.y + bounds.h, y.To);
    if (x1 <= x0 || y1 <= y0) {
        return;
    }
    // Anything still queued must land first.
    SDL_RenderFlush(_renderer);
    Touch(x0, y0, x1, y1);
    // A pixel centre maps linearly between the edges' texel coordinates and takes the texel it falls in
    // (in half pixels, so everything stays in integers).
    auto texel = [](const Span& s, int p, int size) {
        std::int64_t span = 2 * std::int64_t(s.To - s.From);
        std::int64_t at =
            std::int64_t(s.First) * span + (2 * std::int64_t(p - s.From) + 1) * (s.Last - s.First);
        return std::clamp(int(at / span), 0, size - 1);
    };
    _columns.resize(std::size_t(x1 - x0));
    for (int px = x0; px < x1; ++px) {
        _columns[std::size_t(px - x0)] = texel(x, px, source.w) * 4;
    }
    const auto* pixels = static_cast<const Uint8*>(source.pixels);
    // The columns run one way through the image (the other when mirrored): the target pixels whose
    // texels lie in a row's visible part are one run, found by halving.
    bool forward = _columns.front() <= _columns.back();
    WithBlend(InTargetOrder(c), [&](auto blend) {
        for (int py = y0; py < y1; ++py) {
            int t = texel(y, py, source.h);
            // Plain ints rather than a structured binding: the lambdas below capture them, which the
            // browser build's compiler refuses for bindings.
            const int first = image.Rows[std::size_t(t)].first;
            const int last = image.Rows[std::size_t(t)].second;
            if (first >= last) {
                continue;
            }
            auto before = [&](int column) { return forward ? column < first * 4 : column >= last * 4; };
            auto notPast = [&](int column) { return forward ? column < last * 4 : column >= first * 4; };
            auto from = std::partition_point(_columns.begin(), _columns.end(), before);
            auto to = std::partition_point(from, _columns.end(), notPast);
            const Uint8* row = pixels + std::ptrdiff_t(t) * source.pitch;
            Uint8* out = static_cast<Uint8*>(_target->pixels) + std::ptrdiff_t(py) * _target->pitch +
                         (x0 + (from - _columns.begin())) * 4;
            const int* columns = _columns.data() + (from - _columns.begin());
            blend.Run([&](int i) { return row + columns[i]; }, int(to - from), out);
        }
    });
}

bool RenderContext::QuadAsParallelogram(SDL_Texture* texture, const SDL_FPoint corners[4], SDL_Color c,
                                        float u0, float v0, float u1, float v1) {
    // A rotated sprite (a wobbling ball, a tilted hat) under the orthographic camera is a parallelogram
    // on screen. The rasteriser would fill it as two generic triangles, interpolating every attribute
    // per pixel; here each pixel centre inside is mapped back onto the image and takes the texel it
    // falls in, blended as above.
    if (!texture || !_target) {
        return false;
    }
    auto source = _sources.find(texture);
    if (source == _sources.end()) {
        return false;
    }
    const SDL_FPoint& o = corners[0];
    float ex = corners[1].x - o.x, ey = corners[1].y - o.y; // along the image's bottom edge
    float fx = corners[3].x - o.x, fy = corners[3].y - o.y; // up its left edge
    float det = ex * fy - ey * fx;
    // Not a parallelogram (a perspective view) or degenerate: left to the rasteriser.
    if (!(std::fabs(det) > 1e-3f) || std::fabs(o.x + corners[2].x - corners[1].x - corners[3].x) > 0.01f ||
        std::fabs(o.y + corners[2].y - corners[1].y - corners[3].y) > 0.01f) {
        return false;
    }
    float minX = std::min({corners[0].x, corners[1].x, corners[2].x, corners[3].x});
    float maxX = std::max({corners[0].x, corners[1].x, corners[2].x, corners[3].x});
    float minY = std::min({corners[0].y, corners[1].y, corners[2].y, corners[3].y});
    float maxY = std::max({corners[0].y, corners[1].y, corners[2].y, corners[3].y});
    SDL_Rect bounds = DrawBounds();
    if (!(maxX > float(bounds.x) && minX < float(bounds.x + bounds.w) && maxY > float(bounds.y) &&
          minY < float(bounds.y + bounds.h))) {
        return true; // wholly outside: nothing to draw
    }
    int x0 = std::max(bounds.x, int(std::floor(minX))),
        x1 = std::min(bounds.x + bounds.w, int(std::ceil(maxX)) + 1);
    int y0 = std::max(bounds.y, int(std::floor(minY))),
        y1 = std::min(bounds.y + bounds.h, int(std::ceil(maxY)) + 1);
    if (x1 <= x0 || y1 <= y0) {
        return true;
    }
    SDL_RenderFlush(_renderer);
    Touch(x0, y0, x1, y1);
    const Source& fitting = Fitting(source->second, std::fabs(u1 - u0), std::fabs(v1 - v0),
                                    std::hypot(ex, ey), std::hypot(fx, fy));
    const SDL_Surface& pixels = *fitting.Pixels;
    const std::pair<int, int>* visible = fitting.Rows.data();
    // Screen point to the quad's own coordinates: a runs 0..1 along the bottom edge, b 0..1 up the left.
    double ax = double(fy) / det, ay = -double(fx) / det;
    double bx = -double(ey) / det, by = double(ex) / det;
    // Texel coordinates at the quad's corner 0 and per unit of a and b, as the rasteriser spans them.
    auto [sFirst, sLast] = TexelEnds(u0, u1, pixels.w);
    auto [tFirst, tLast] = TexelEnds(v1, v0, pixels.h);
    double s0 = sFirst, sa = sLast - sFirst, t0 = tFirst, tb = tLast - tFirst;
    const auto* image = static_cast<const Uint8*>(pixels.pixels);
    // The pixels of a row where one coordinate c + k * (px - x0) lies in [0, 1), a pixel wider on each
    // side (the loop checks each pixel itself).
    auto inside = [&](double c, double k, int& from, int& to) {
        if (std::fabs(k) < 1e-12) {
            if (c < 0 || c >= 1) {
                to = from;
            }
            return;
        }
        double p0 = -c / k, p1 = (1 - c) / k;
        if (p0 > p1) {
            std::swap(p0, p1);
        }
        from = std::max(from, x0 + int(std::floor(p0)) - 1);
        to = std::min(to, x0 + int(std::ceil(p1)) + 1);
    };
    WithBlend(InTargetOrder(c), [&](auto blend) {
        for (int py = y0; py < y1; ++py) {
            double dy = double(py) + 0.5 - o.y;
            double dx = double(x0) + 0.5 - o.x;
            double aRow = ax * dx + ay * dy, bRow = bx * dx + by * dy;
            int from = x0, to = x1;
            inside(aRow, ax, from, to);
            inside(bRow, bx, from, to);
            Uint8* out =
                static_cast<Uint8*>(_target->pixels) + std::ptrdiff_t(py) * _target->pitch + from * 4;
            double a = aRow + ax * (from - x0), b = bRow + bx * (from - x0);
            for (int px = from; px < to; ++px, a += ax, b += bx, out += 4) {
                if (a < 0 || a >= 1 || b < 0 || b >= 1) {
                    continue;
                }
                int s = std::clamp(int(s0 + a * sa), 0, pixels.w - 1);
                int t = std::clamp(int(t0 + b * tb), 0, pixels.h - 1);
                // A texel in its row's clear margin leaves the pixel as it is: known without reading it.
                if (s < visible[t].first || s >= visible[t].second) {
                    continue;
                }
                blend(image + std::ptrdiff_t(t) * pixels.pitch + s * 4, out);
            }
        }
    });
    return true;
}

void RenderContext::Touch(int x0, int y0, int x1, int y1) {
    if (!_target) {
        return;
    }
    int tx = TilesX(), ty = TilesY();
    _touched.resize(std::size_t(tx * ty));
    int c0 = std::clamp(x0 / TileSize, 0, tx), c1 = std::clamp((x1 + TileSize - 1) / TileSize, 0, tx);
    int r0 = std::clamp(y0 / TileSize, 0, ty), r1 = std::clamp((y1 + TileSize - 1) / TileSize, 0, ty);
    for (int r = r0; r < r1; ++r) {
        std::fill_n(_touched.begin() + r * tx + c0, std::max(0, c1 - c0), std::uint8_t(1));
    }
}

void RenderContext::TouchPoints(const SDL_Vertex* vertices, std::size_t count) {
    if (!_target || count == 0) {
        return;
    }
    float x0 = vertices[0].position.x, x1 = x0, y0 = vertices[0].position.y, y1 = y0;
    for (std::size_t i = 1; i < count; ++i) {
        x0 = std::min(x0, vertices[i].position.x);
        x1 = std::max(x1, vertices[i].position.x);
        y0 = std::min(y0, vertices[i].position.y);
        y1 = std::max(y1, vertices[i].position.y);
    }
    // A pixel of margin: the rasteriser rounds edges its own way. Points far outside (or not numbers)
    // fall back to the whole target.
    auto limit = [](float v) { return std::isfinite(v) ? std::clamp(v, -1e6f, 1e6f) : 0.0f; };
    if (!std::isfinite(x0 + x1 + y0 + y1)) {
        Touch(0, 0, _target->w, _target->h);
        return;
    }
    Touch(int(std::floor(limit(x0))) - 1, int(std::floor(limit(y0))) - 1, int(std::ceil(limit(x1))) + 2,
          int(std::ceil(limit(y1))) + 2);
}

void RenderContext::TakeTouched(std::vector<std::uint8_t>& out) {
    _touched.resize(std::size_t(TilesX() * TilesY()));
    out.swap(_touched);
    _touched.assign(out.size(), 0);
}

bool RenderContext::Batch::operator==(const Batch& other) const {
    return Indices == other.Indices && Vertices.size() == other.Vertices.size() &&
           std::equal(Vertices.begin(), Vertices.end(), other.Vertices.begin(),
                      [](const SDL_Vertex& a, const SDL_Vertex& b) {
                          return a.position.x == b.position.x && a.position.y == b.position.y &&
                                 a.color.r == b.color.r && a.color.g == b.color.g && a.color.b == b.color.b &&
                                 a.color.a == b.color.a && a.tex_coord.x == b.tex_coord.x &&
                                 a.tex_coord.y == b.tex_coord.y;
                      });
}

void RenderContext::Replay(const std::vector<Batch>& batches) {
    for (const Batch& b : batches) {
        Submit(b.Vertices, b.Indices);
    }
}

void RenderContext::Triangles(const std::vector<SDL_Vertex>& vertices, const std::vector<int>& indices) {
    if (vertices.empty() || indices.empty()) {
        return;
    }
    if (_recording) {
        _recording->push_back({vertices, indices});
        return;
    }
    Submit(vertices, indices);
}

bool RenderContext::FillTriangles(const std::vector<SDL_Vertex>& vertices, const std::vector<int>& indices) {
    // The rasteriser fills each blended triangle through a temporary image of its bounding box and
    // then blends that over the target; a region's soft border is a hundred thin triangles, each paying
    // for its own image. One colour (borders, fills, patterns) is filled here instead, pixel for pixel
    // as the rasteriser does: corners truncated to whole pixels, a pixel taken when its centre is inside
    // or on a top or left edge.
    if (!_target || indices.size() % 3 != 0) {
        return false;
    }
    const SDL_Color c = vertices.front().color;
    for (const SDL_Vertex& v : vertices) {
        if (v.color.r != c.r || v.color.g != c.g || v.color.b != c.b || v.color.a != c.a ||
            !(std::fabs(v.position.x) < 1e6f && std::fabs(v.position.y) < 1e6f)) {
            return false;
        }
    }
    for (int i : indices) {
        if (i < 0 || std::size_t(i) >= vertices.size()) {
            return false;
        }
    }
    // The rasteriser takes two triangles in a row that make an upright rectangle as a rectangle, with
    // its own rounding of the edges: a batch with such a pair is left to it.
    for (std::size_t k = 3; k < indices.size(); k += 3) {
        const int* a = &indices[k - 3];
        const int* b = &indices[k];
        int shared = 0;
        for (int i = 0; i < 3; ++i) {
            shared += a[i] == b[0] || a[i] == b[1] || a[i] == b[2] ? 1 : 0;
        }
        if (shared != 2) {
            continue;
        }
        float xs[2] = {vertices[std::size_t(a[0])].position.x, 0},
              ys[2] = {vertices[std::size_t(a[0])].position.y, 0};
        int nx = 1, ny = 1;
        bool grid = true;
        for (const int* t : {a, b}) {
            for (int i = 0; i < 3 && grid; ++i) {
                const SDL_FPoint& p = vertices[std::size_t(t[i])].position;
                if (p.x != xs[0] && (nx == 1 || p.x != xs[1])) {
                    grid = nx == 1;
                    xs[nx++ & 1] = p.x;
                }
                if (grid && p.y != ys[0] && (ny == 1 || p.y != ys[1])) {
                    grid = ny == 1;
                    ys[ny++ & 1] = p.y;
                }
            }
        }
        if (grid) {
            return false;
        }
    }
    SDL_RenderFlush(_renderer);
    SDL_Rect bounds = DrawBounds();
    struct Point {
        std::int64_t x, y;
    };
    // Twice the pixel coordinates, so pixel centres fall on whole numbers too.
    auto at = [&](int i) {
        const SDL_FPoint& p = vertices[std::size_t(i)].position;
        return Point{std::int64_t(int(p.x)) * 2, std::int64_t(int(p.y)) * 2};
    };
    auto cross = [](Point a, Point b, std::int64_t x, std::int64_t y) {
        return (b.x - a.x) * (y - a.y) - (b.y - a.y) * (x - a.x);
    };
    const bool opaque = c.a == 255;
    const SDL_Color inOrder = InTargetOrder(c);
    const Uint8 colour[4] = {inOrder.r, inOrder.g, inOrder.b, inOrder.a};
    WithBlend(InTargetOrder(c), [&](auto blend) {
        for (std::size_t k = 0; k < indices.size(); k += 3) {
            Point p0 = at(indices[k]), p1 = at(indices[k + 1]), p2 = at(indices[k + 2]);
            std::int64_t area = cross(p0, p1, p2.x, p2.y);
            if (area == 0) {
                continue;
            }
            bool clockwise = area > 0;
            // Pixels whose centre lies exactly on an edge belong to one triangle of the two sharing it.
            auto topLeft = [&](Point a, Point b) {
                if (clockwise) {
                    return (a.y == b.y && a.x < b.x) || b.y < a.y;
                }
                return (a.y == b.y && b.x < a.x) || a.y < b.y;
            };
            std::int64_t bias0 = topLeft(p1, p2) ? 0 : -1, bias1 = topLeft(p2, p0) ? 0 : -1,
                         bias2 = topLeft(p0, p1) ? 0 : -1;
            int minX = int(std::min({p0.x, p1.x, p2.x}) / 2), maxX = int(std::max({p0.x, p1.x, p2.x}) / 2);
            int minY = int(std::min({p0.y, p1.y, p2.y}) / 2), maxY = int(std::max({p0.y, p1.y, p2.y}) / 2);
            int x0 = std::max(minX, bounds.x), x1 = std::min(maxX, bounds.x + bounds.w);
            int y0 = std::max(minY, bounds.y), y1 = std::min(maxY, bounds.y + bounds.h);
            if (x1 <= x0 || y1 <= y0) {
                continue;
            }
            Touch(x0, y0, x1, y1);
            std::int64_t sign = clockwise ? 1 : -1;
            for (int py = y0; py < y1; ++py) {
                std::int64_t cy = 2 * std::int64_t(py) + 1, cx = 2 * std::int64_t(x0) + 1;
                std::int64_t w0 = sign * cross(p1, p2, cx, cy), w1 = sign * cross(p2, p0, cx, cy),
                             w2 = sign * cross(p0, p1, cx, cy);
                // Each edge value changes by this much a pixel to the right.
                std::int64_t d0 = -sign * (p2.y - p1.y) * 2, d1 = -sign * (p0.y - p2.y) * 2,
                             d2 = -sign * (p1.y - p0.y) * 2;
                Uint8* out =
                    static_cast<Uint8*>(_target->pixels) + std::ptrdiff_t(py) * _target->pitch + x0 * 4;
                for (int px = x0; px < x1; ++px, out += 4, w0 += d0, w1 += d1, w2 += d2) {
                    if (w0 + bias0 >= 0 && w1 + bias1 >= 0 && w2 + bias2 >= 0) {
                        if (opaque) {
                            std::memcpy(out, colour, 4);
                        } else {
                            blend(WhiteTexel, out);
                        }
                    }
                }
            }
        }
    });
    return true;
}

void RenderContext::Submit(const std::vector<SDL_Vertex>& vertices, const std::vector<int>& indices) {
    if (FillTriangles(vertices, indices)) {
        return;
    }
    // Opaque fills skip blending: the software rasteriser then writes spans without reading them back.
    bool opaque =
        std::all_of(vertices.begin(), vertices.end(), [](const SDL_Vertex& v) { return v.color.a == 255; });
    if (opaque) {
        SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_NONE);
    }
    TouchPoints(vertices.data(), vertices.size());
    Geometry(nullptr, vertices.data(), int(vertices.size()), indices.data(), int(indices.size()));
    if (opaque) {
        SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_BLEND);
    }
}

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
    auto normal = [&](std::size_t a, std::size_t b) {
        float dx = points[b].x - points[a].x, dy = points[b].y - points[a].y;
        float len = std::sqrt(dx * dx + dy * dy);
        return len > 1e-6f ? SDL_FPoint{-dy / len, dx / len} : SDL_FPoint{0, 0};
    };
    v.reserve(n * 2);
    for (std::size_t i = 0; i < n; ++i) {
        bool hasPrev = closed || i > 0;
        bool hasNext = closed || i + 1 < n;
        SDL_FPoint np = hasPrev ? normal((i + n - 1) % n, i) : normal(i, i + 1);
        SDL_FPoint nn = hasNext ? normal(i, (i + 1) % n) : np;
        SDL_FPoint m{np.x + nn.x, np.y + nn.y};
        float ml = std::sqrt(m.x * m.x + m.y * m.y);
        float scale = half;
        if (ml > 1e-6f) {
            m = {m.x / ml, m.y / ml};
            float cosHalf = m.x * nn.x + m.y * nn.y;
            scale = cosHalf > 0.35f ? half / cosHalf : half;
        } else {
            m = nn;
        }
        SDL_FPoint p = points[i];
        v.push_back({{p.x + m.x * scale, p.y + m.y * scale}, c, {0, 0}});
        v.push_back({{p.x - m.x * scale, p.y - m.y * scale}, c, {0, 0}});
    }
    idx.reserve(segments * 6);
    for (std::size_t s = 0; s < segments; ++s) {
        int a = int(s * 2), b = int(((s + 1) % n) * 2);
        idx.insert(idx.end(), {a, a + 1, b, b, a + 1, b + 1});
    }
    Triangles(v, idx);
}

namespace {
std::uint64_t Mix(std::uint64_t h, std::uint64_t v) {
    h ^= v + 0x9E3779B97F4A7C15ull + (h << 6) + (h >> 2);
    h *= 0xFF51AFD7ED558CCDull;
    return h ^ (h >> 33);
}
std::uint64_t Bits(float f) {
    std::uint32_t u = 0;
    std::memcpy(&u, &f, sizeof u);
    return u;
}
} // namespace

void RenderContext::Geometry(SDL_Texture* texture, const SDL_Vertex* vertices, int count, const int* indices,
                             int indexCount) {
    if (!_deferred) {
        SDL_RenderGeometry(_renderer, texture, vertices, count, indices, indexCount);
        return;
    }
    if (count <= 0 || indexCount <= 0) {
        return;
    }
    Command c;
    c.Texture = texture;
    c.Vertices.assign(vertices, vertices + count);
    c.Indices.assign(indices, indices + indexCount);
    if (!texture) {
        SDL_GetRenderDrawBlendMode(_renderer, &c.Blend);
    }
    c.Clipped = SDL_RenderIsClipEnabled(_renderer);
    if (c.Clipped) {
        SDL_RenderGetClipRect(_renderer, &c.Clip);
    }
    float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
    std::uint64_t h = Mix(texture ? SerialOf(texture) : 0, std::uint64_t(c.Blend));
    for (const SDL_Vertex& v : c.Vertices) {
        x0 = std::min(x0, v.position.x);
        x1 = std::max(x1, v.position.x);
        y0 = std::min(y0, v.position.y);
        y1 = std::max(y1, v.position.y);
        h = Mix(h, Bits(v.position.x) << 32 | Bits(v.position.y));
        h = Mix(h, Bits(v.tex_coord.x) << 32 | Bits(v.tex_coord.y));
        h = Mix(h, std::uint64_t(v.color.r) << 24 | std::uint64_t(v.color.g) << 16 |
                       std::uint64_t(v.color.b) << 8 | v.color.a);
    }
    for (int i : c.Indices) {
        h = Mix(h, std::uint64_t(std::uint32_t(i)));
    }
    // A pixel of margin for the rasteriser's rounding; what lies outside the screen is cut off.
    SDL_Rect all{0, 0, _width, _height};
    if (!(std::isfinite(x0) && std::isfinite(x1) && std::isfinite(y0) && std::isfinite(y1))) {
        c.Bounds = all;
    } else {
        auto limit = [](float v) { return std::clamp(v, -1e6f, 1e6f); };
        SDL_Rect box{int(std::floor(limit(x0))) - 1, int(std::floor(limit(y0))) - 1, 0, 0};
        box.w = int(std::ceil(limit(x1))) + 2 - box.x;
        box.h = int(std::ceil(limit(y1))) + 2 - box.y;
        if (!SDL_IntersectRect(&box, &all, &c.Bounds)) {
            return;
        }
    }
    if (c.Clipped) {
        SDL_Rect inside;
        if (!SDL_IntersectRect(&c.Bounds, &c.Clip, &inside)) {
            return;
        }
        c.Bounds = inside;
        h = Mix(h, std::uint64_t(std::uint32_t(c.Clip.x)) << 32 | std::uint32_t(c.Clip.y));
        h = Mix(h, std::uint64_t(std::uint32_t(c.Clip.w)) << 32 | std::uint32_t(c.Clip.h));
    }
    c.Hash = h;
    _deferred->push_back(std::move(c));
}

void RenderContext::Make(const Command& command, const SDL_Rect& within) {
    SDL_Rect clip = within;
    if (command.Clipped && !SDL_IntersectRect(&within, &command.Clip, &clip)) {
        return;
    }
    SDL_RenderSetClipRect(_renderer, &clip);
    if (!command.Texture) {
        SDL_SetRenderDrawBlendMode(_renderer, command.Blend);
    }
    SDL_RenderGeometry(_renderer, command.Texture, command.Vertices.data(), int(command.Vertices.size()),
                       command.Indices.data(), int(command.Indices.size()));
    if (!command.Texture) {
        SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_BLEND);
    }
}

void RenderContext::FillRect(const SDL_Rect& rect, SDL_Color c) {
    if (!_deferred) {
        SDL_SetRenderDrawColor(_renderer, c.r, c.g, c.b, c.a);
        SDL_RenderFillRect(_renderer, &rect);
        return;
    }
    float x0 = float(rect.x), y0 = float(rect.y), x1 = float(rect.x + rect.w), y1 = float(rect.y + rect.h);
    SDL_Vertex v[4] = {
        {{x0, y1}, c, {0, 0}}, {{x1, y1}, c, {0, 0}}, {{x1, y0}, c, {0, 0}}, {{x0, y0}, c, {0, 0}}};
    static const int indices[6] = {0, 1, 2, 0, 2, 3};
    Geometry(nullptr, v, 4, indices, 6);
}

void RenderContext::EndFrame() {
    ++_frame;
    // Texts not drawn in the last frames go once there are many or they hold much (the counts of a
    // battle change all the time, each a picture of its own, and at every size a zoom passes through).
    if (_texts.size() >= 256 || _textBytes > MostTextBytes) {
        for (auto it = _texts.begin(); it != _texts.end();) {
            if (_frame - it->second.LastUse > 2) {
                _textBytes -= TextBytes(it->second);
                _sources.erase(it->second.Image.Texture);
                SDL_DestroyTexture(it->second.Image.Texture);
                SDL_FreeSurface(it->second.Pixels);
                it = _texts.erase(it);
            } else {
                ++it;
            }
        }
    }
    // So do the fonts of sizes no longer drawn, past a few: each holds its face's tables and glyphs.
    if (_fonts.size() > MostFonts) {
        std::vector<std::pair<std::uint64_t, FontKey>> idle;
        for (const auto& [key, f] : _fonts) {
            if (_frame - f.LastUse > 2) {
                idle.emplace_back(f.LastUse, key);
            }
        }
        std::sort(idle.begin(), idle.end());
        for (std::size_t i = 0; i < idle.size() && _fonts.size() > MostFonts; ++i) {
            auto it = _fonts.find(idle[i].second);
            if (it->second.Font) {
                TTF_CloseFont(static_cast<TTF_Font*>(it->second.Font));
            }
            _fonts.erase(it);
        }
    }
}

} // namespace fb
