#include "engine/render/Fonts.hpp"

#include <string>

namespace fb {

namespace {
constexpr FontFace Latin{Fonts::Regular, Fonts::Bold};
constexpr FontFace Arabic{"Fonts/NotoSansArabic-Regular.ttf", "Fonts/NotoSansArabic-Bold.ttf"};
constexpr FontFace Devanagari{"Fonts/NotoSansDevanagari-Regular.ttf", "Fonts/NotoSansDevanagari-Bold.ttf"};
constexpr FontFace Japanese{"Fonts/NotoSansCJKjp-Regular.otf", "Fonts/NotoSansCJKjp-Bold.otf"};
constexpr FontFace Korean{"Fonts/NotoSansCJKkr-Regular.otf", "Fonts/NotoSansCJKkr-Bold.otf"};
constexpr FontFace Chinese{"Fonts/NotoSansCJKsc-Regular.otf", "Fonts/NotoSansCJKsc-Bold.otf"};
} // namespace

const std::vector<FontFace>& Fonts::ChainFor(std::string_view language) {
    static const std::vector<FontFace> japanese{Latin, Japanese, Chinese, Korean, Arabic, Devanagari};
    static const std::vector<FontFace> korean{Latin, Korean, Japanese, Chinese, Arabic, Devanagari};
    static const std::vector<FontFace> chinese{Latin, Chinese, Japanese, Korean, Arabic, Devanagari};
    static const std::vector<FontFace> others{Latin, Arabic, Devanagari, Japanese, Chinese, Korean};
    const std::string_view base = language.substr(0, language.find('-'));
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
    for (const FontFace& face : ChainFor("en")) {
        files.push_back(face.Regular);
        files.push_back(face.Bold);
    }
    return files;
}

} // namespace fb
