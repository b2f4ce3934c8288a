#include "engine/render/FontCoverage.hpp"

#include <SDL_ttf.h>

#include <map>
#include <memory>
#include <string>
#include <unordered_map>

#include "engine/core/Log.hpp"
#include "engine/core/Resources.hpp"
#include "engine/render/Fonts.hpp"

namespace fb {

namespace {
struct FontCloser {
    void operator()(TTF_Font* font) const { TTF_CloseFont(font); }
};

struct Coverage {
    // Every face file looked at so far, opened at one size (null: it could not be opened).
    std::map<std::string, std::unique_ptr<TTF_Font, FontCloser>> Faces;
    std::unordered_map<char32_t, bool> Known;
};
} // namespace

bool ShippedFontsDraw(char32_t c) {
    static Coverage coverage;
    if (auto it = coverage.Known.find(c); it != coverage.Known.end()) {
        return it->second;
    }
    static const bool ttf = TTF_WasInit() || TTF_Init() == 0;
    if (!ttf) {
        return false;
    }
    bool complete = true;
    bool drawn = false;
    for (const char* file : Fonts::AllFiles()) {
        if (!Fonts::Present(file)) {
            complete = false;
            continue;
        }
        auto it = coverage.Faces.find(file);
        if (it == coverage.Faces.end()) {
            TTF_Font* font = TTF_OpenFont(Resources::PathOf(file).string().c_str(), 16);
            if (!font) {
                Log::Warning(std::string("Font not loaded: ") + TTF_GetError());
            }
            it = coverage.Faces.emplace(file, font).first;
        }
        drawn = drawn || (it->second && TTF_GlyphIsProvided32(it->second.get(), c) != 0);
    }
    // A letter no face at hand draws may be drawn by one still to come: asked again then.
    if (complete || drawn) {
        coverage.Known.emplace(c, drawn);
    }
    return drawn;
}

} // namespace fb
