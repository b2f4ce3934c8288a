/*
 * Picks the language to show, stores the player's choice and finds its neighbours in the list.
 * Apply tries its sources in order and stores nothing; Choose is what writes the setting that a
 * later Apply reads.
 */
#include "game/frontend/LanguageChoice.hpp"

#include "engine/core/EngineCore.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Translation.hpp"
#include "engine/storage/Stores.hpp"

namespace fb {

void LanguageChoice::Apply(std::string_view forced) {
    Translations* translations = Translations::Current();
    if (!translations) {
        return;
    }
    // A forced code that Use refuses falls through to the stored choice.
    if (!forced.empty() && translations->Use(forced)) {
        return;
    }
    const std::string chosen = Settings::GetString(LanguageKey);
    if (!chosen.empty() && Translations::Info(chosen) && translations->Use(chosen)) {
        return;
    }
    // Headless runs are tests and tools: they read English unless told otherwise, whatever the machine's
    // language, so they repeat everywhere.
    const bool headless = EngineCore::Exists() && EngineCore::Current().Options().Headless;
    translations->Use(headless ? "en" : Translations::Match(Translations::SystemPreferences()));
}

void LanguageChoice::Choose(std::string_view code) {
    Translations* translations = Translations::Current();
    if (!translations || !translations->Use(code)) {
        return;
    }
    // Reached only once the switch has succeeded, so a refused code never replaces the stored one.
    Settings::SetString(LanguageKey, code);
    Log::Info("Language chosen: " + std::string(code));
}

std::string LanguageChoice::Next(int step) {
    std::vector<const LanguageInfo*> offered;
    for (const LanguageInfo& info : Translations::Available()) {
        if (!info.Pseudo) {
            offered.push_back(&info);
        }
    }
    const Translations* translations = Translations::Current();
    if (offered.empty()) {
        return "en";
    }
    // Stays 0 when the current language is not among those offered, such as a pseudo one.
    int at = 0;
    for (std::size_t i = 0; i < offered.size(); ++i) {
        if (translations && offered[i]->Code == translations->Code()) {
            at = int(i);
        }
    }
    const int n = int(offered.size());
    // Adding n keeps a negative remainder in range: with 5 languages, step -1 from index 0 gives
    // (-1 + 5) % 5 = 4, the last.
    return offered[std::size_t(((at + step) % n + n) % n)]->Code;
}

} // namespace fb
