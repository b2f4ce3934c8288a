/*
 * Maps ad profiles to their option names and back through one table, and falls back to Fill
 * whenever the running engine gives no usable name.
 */
#include "platform/ads/AdProfile.hpp"

#include <array>
#include <utility>

#include "engine/runtime/Engine.hpp"

namespace fb {

namespace {
constexpr std::array<std::pair<AdProfile, std::string_view>, 5> Names{{{AdProfile::Fill, "fill"},
                                                                       {AdProfile::NoFill, "no-fill"},
                                                                       {AdProfile::Slow, "slow"},
                                                                       {AdProfile::Flaky, "flaky"},
                                                                       {AdProfile::Cancel, "cancel"}}};
} // namespace

std::optional<AdProfile> ParseAdProfile(std::string_view name) {
    for (const auto& [profile, text] : Names) {
        if (text == name) {
            return profile;
        }
    }
    return std::nullopt;
}

const char* ToString(AdProfile profile) {
    for (const auto& [p, text] : Names) {
        if (p == profile) {
            // data() is a valid C string here because the table's views cover whole string
            // literals, which end in a zero.
            return text.data();
        }
    }
    return "fill";
}

AdProfile CurrentAdProfile() {
    if (!Engine::Exists()) {
        return AdProfile::Fill;
    }
    // An unknown name is treated like an absent one: "fast" gives Fill.
    return ParseAdProfile(Engine::Current().Options().AdProfile).value_or(AdProfile::Fill);
}

} // namespace fb
