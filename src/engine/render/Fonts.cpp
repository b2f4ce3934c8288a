/*
 * Picks the order in which font faces are tried for a language and, in the browser, downloads face
 * files on demand. Request starts a fetch at most once per file; its callback stores the file
 * where Present looks for it and raises the count that Arrivals reports. In other builds Present
 * says yes, Request does nothing and the count stays zero.
 */
#include "engine/render/Fonts.hpp"

#include <string>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <set>

#include "engine/core/Log.hpp"
#include "engine/core/Resources.hpp"
#endif

namespace fb {

namespace {
constexpr FontFace Latin{Fonts::Regular, Fonts::Bold, "Latn Cyrl Grek"};
constexpr FontFace Arabic{"Fonts/NotoSansArabic-Regular.ttf", "Fonts/NotoSansArabic-Bold.ttf", "Arab"};
constexpr FontFace Devanagari{"Fonts/NotoSansDevanagari-Regular.ttf", "Fonts/NotoSansDevanagari-Bold.ttf",
                              "Deva"};
constexpr FontFace Japanese{"Fonts/NotoSansCJKjp-Regular.otf", "Fonts/NotoSansCJKjp-Bold.otf", "Kana Hani"};
constexpr FontFace Korean{"Fonts/NotoSansCJKkr-Regular.otf", "Fonts/NotoSansCJKkr-Bold.otf", "Hang Hani"};
constexpr FontFace Chinese{"Fonts/NotoSansCJKsc-Regular.otf", "Fonts/NotoSansCJKsc-Bold.otf", "Hani"};

#ifdef __EMSCRIPTEN__
struct Fetches {
    std::set<std::string> Asked;
    int Arrived = 0;
};
Fetches& State() {
    static Fetches state;
    return state;
}

// A face file has come: it is written in place (under a temporary name first, so a half-written file
// is never opened) and counts as arrived.
void Arrived(void* name, void* data, int size) {
    // Takes back the string allocated in Request, so it is freed on every way out, the early
    // returns included.
    std::unique_ptr<std::string> file(static_cast<std::string*>(name));
    const std::filesystem::path target = Resources::PathOf(*file);
    std::filesystem::path part = target;
    part += ".part";
    {
        std::ofstream out(part, std::ios::binary | std::ios::trunc);
        out.write(static_cast<const char*>(data), std::streamsize(size > 0 ? size : 0));
        if (!out) {
            Log::Warning("Font not stored: " + *file);
            return;
        }
    }
    std::error_code ec;
    std::filesystem::rename(part, target, ec);
    if (ec) {
        Log::Warning("Font not stored: " + *file);
        return;
    }
    // Raised only once the file stands under its final name, so whoever sees the count change can
    // already open it.
    ++State().Arrived;
    Log::Info("Font arrived: " + *file + " (" + std::to_string(size) + " bytes)");
}

void NotArrived(void* name) {
    std::unique_ptr<std::string> file(static_cast<std::string*>(name));
    Log::Warning("Font not fetched: " + *file + "; its script draws with the fonts at hand");
}
#endif
} // namespace

const std::vector<FontFace>& Fonts::ChainFor(std::string_view language) {
    // The Chinese, Japanese and Korean faces share Han characters but draw some of them
    // differently, so each of these languages puts its own face ahead of the other two.
    static const std::vector<FontFace> japanese{Latin, Japanese, Chinese, Korean, Arabic, Devanagari};
    static const std::vector<FontFace> korean{Latin, Korean, Japanese, Chinese, Arabic, Devanagari};
    static const std::vector<FontFace> chinese{Latin, Chinese, Japanese, Korean, Arabic, Devanagari};
    // The Latin face has Arabic letters of its own, but an Arabic reader gets the Arabic face's (which
    // has no Latin letters, so Latin words in an Arabic text still come from the Latin face).
    static const std::vector<FontFace> arabic{Arabic, Latin, Devanagari, Japanese, Chinese, Korean};
    static const std::vector<FontFace> others{Latin, Arabic, Devanagari, Japanese, Chinese, Korean};
    // Keeps the part before the first hyphen: "zh-TW" gives "zh". Without a hyphen find returns
    // npos and the whole string is kept. The match is case-sensitive, and an unknown or empty
    // language gets the general chain.
    const std::string_view base = language.substr(0, language.find('-'));
    if (base == "ar") {
        return arabic;
    }
    if (base == "ja") {
        return japanese;
    }
    if (base == "ko") {
        return korean;
    }
    if (base == "zh") {
        return chinese;
    }
    return others;
}

std::vector<const char*> Fonts::AllFiles() {
    std::vector<const char*> files;
    // Any language would do here, since each chain holds the same six faces in a different order.
    // A new face must go into all of them to keep that true.
    for (const FontFace& face : ChainFor("en")) {
        files.push_back(face.Regular);
        files.push_back(face.Bold);
    }
    return files;
}

bool Fonts::Present(const char* file) {
#ifdef __EMSCRIPTEN__
    std::error_code ec;
    return std::filesystem::exists(Resources::PathOf(file), ec);
#else
    (void)file;
    return true;
#endif
}

void Fonts::Request(const char* file) {
#ifdef __EMSCRIPTEN__
    // The insert both tests and marks the file. The mark stays after a failed fetch, so that file
    // is not asked for again in this run.
    if (Present(file) || !State().Asked.insert(file).second) {
        return;
    }
    const std::string name = std::filesystem::path(file).filename().string();
    Log::Info("Font asked for: " + std::string(file));
    // The callbacks own the name from here.
    emscripten_async_wget_data(("fonts/" + name).c_str(), new std::string(file), Arrived, NotArrived);
#else
    (void)file;
#endif
}

int Fonts::Arrivals() {
#ifdef __EMSCRIPTEN__
    return State().Arrived;
#else
    return 0;
#endif
}

} // namespace fb
