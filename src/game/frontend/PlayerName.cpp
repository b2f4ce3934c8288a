#include "game/frontend/PlayerName.hpp"

#include "engine/core/Utf8.hpp"
#include "engine/render/FontCoverage.hpp"
#include "engine/storage/Stores.hpp"

namespace fb {

namespace {
// C0 and C1 controls, and the format characters that show nothing themselves but change how the text
// around them shows: zero-width spaces and joiners, direction marks, embeddings, overrides and
// isolates, the word joiner and its kin, the byte-order mark and the interlinear annotation marks.
bool IsControl(char32_t c) {
    return c < 0x20 || (c >= 0x7F && c <= 0x9F) || c == 0xAD || (c >= 0x200B && c <= 0x200F) ||
           (c >= 0x2028 && c <= 0x202E) || (c >= 0x2060 && c <= 0x206F) || c == 0xFEFF ||
           (c >= 0xFFF9 && c <= 0xFFFB);
}

bool IsSpace(char32_t c) {
    return c == 0x20 || c == 0xA0 || c == 0x3000 || (c >= 0x2000 && c <= 0x200A) || c == 0x202F ||
           c == 0x205F;
}
} // namespace

std::string PlayerName::Clean(std::string_view typed, const std::function<bool(char32_t)>& draws) {
    std::u32string name;
    bool space = false;
    for (char32_t c : DecodeUtf8(typed)) {
        if (IsSpace(c)) {
            space = !name.empty();
            continue;
        }
        // U+FFFD stands for broken bytes, not for a letter typed.
        if (IsControl(c) || c == 0xFFFD || !draws(c)) {
            continue;
        }
        if (name.size() + (space ? 1 : 0) >= MaxLength) {
            break;
        }
        if (space) {
            name += U' ';
            space = false;
        }
        name += c;
    }
    return EncodeUtf8(name);
}

std::string PlayerName::Clean(std::string_view typed) {
    return Clean(typed, ShippedFontsDraw);
}

std::string PlayerName::Load() {
    return Clean(Settings::GetString(Key));
}

std::string PlayerName::Save(std::string_view typed) {
    std::string name = Clean(typed);
    Settings::SetString(Key, name);
    return name;
}

} // namespace fb
