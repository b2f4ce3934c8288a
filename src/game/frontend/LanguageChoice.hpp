#pragma once
// The language the game shows: the player's choice in the settings, stored under LanguageKey; the
// system's language until there is one (English in headless runs); a code given on the command line
// over both (tests, tools).

#include <string>
#include <string_view>

namespace fb {

struct LanguageChoice {
    static constexpr const char* LanguageKey = "Language";

    // Switches the running engine to the language the rules above pick.
    static void Apply(std::string_view forced = {});
    // The player's choice: stored and shown at once (every text follows without a restart).
    static void Choose(std::string_view code);
    // The shipped language after (step 1) or before (step -1) the current one, for the settings' arrows.
    static std::string Next(int step);
};

inline void ApplyLanguage(std::string_view forced) {
    LanguageChoice::Apply(forced);
}

} // namespace fb
