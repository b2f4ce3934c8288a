#pragma once
// The language the player reads: its catalogue, its direction, and the lookups every text a player sees
// goes through. Tr("PLAY") gives the translation of "PLAY" in the current language, or "PLAY" itself when
// the language has none (or no engine runs). Persisted keys, analytics events, log lines and console
// commands never go through here: they stay in English whatever the player reads.
//
// The current language is a service of the running engine, so a server holding several engines keeps
// each one's language apart. Switching raises Changed, and texts that listen re-read their lookups.
//
// Numbers are written with Western digits in every language; nothing here consults the C locale.

#include <cstdint>
#include <initializer_list>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Catalogue.hpp"
#include "engine/core/Event.hpp"

namespace fb {

// One shipped language, as assets/locale/languages.json lists it.
struct LanguageInfo {
    std::string Code;   // "pt-BR"; the catalogue is assets/locale/<Code>.po ("en" has none)
    std::string Name;   // the language's own name for itself ("Português (Brasil)")
    std::string Script; // "Latn", "Cyrl", "Arab", "Deva", "Jpan", "Kore", "Hans"
    bool RightToLeft = false;
    bool Pseudo = false; // the test language: not offered to players
};

class Translations {
public:
    // The running engine's translations (made on first use), or null with no engine running.
    static Translations* Current();

    // The shipped languages (those whose catalogue ships, and English) in their listed order, read once
    // per assets folder.
    static const std::vector<LanguageInfo>& Available();
    static const LanguageInfo* Info(std::string_view code);

    // The best shipped language for a list of preferences ("pt_BR.UTF-8", "de-AT", "zh-CN", ...): an
    // exact match first, then the same language in another region, then English. The pseudo-language
    // is never matched: it is chosen by its code only.
    static std::string Match(const std::vector<std::string>& preferences);
    static std::string Match(const std::vector<std::string>& preferences,
                             const std::vector<LanguageInfo>& languages);
    // The system's preferences: LANGUAGE, LC_ALL, LC_MESSAGES and LANG natively, navigator.languages in
    // the browser.
    static std::vector<std::string> SystemPreferences();

    // Switches to a shipped language (its catalogue is read from the assets); an unknown code or a
    // catalogue that cannot be read logs a warning and keeps the language as it was. False then.
    bool Use(std::string_view code);
    using RegionNames = std::map<std::string, std::string, std::less<>>;
    // Switches to a catalogue given directly (tests), with the language's region names as given, or
    // read from the assets when none are.
    void Use(LanguageInfo info, Catalogue catalogue, std::optional<RegionNames> regionNames = std::nullopt);

    // The name of a country or territory (ISO 3166 code, lower case: "br") in this language, from
    // locale/territories/<code>.json; null where the language has none (English keeps the game's own).
    const std::string* RegionName(std::string_view code) const;
    // Reads one file of region names; problems are logged as warnings.
    static RegionNames ReadRegionNames(const std::string& assetPath);

    const std::string& Code() const { return _info.Code; }
    const LanguageInfo& Language() const { return _info; }
    bool RightToLeft() const { return _info.RightToLeft; }
    const Catalogue& Strings() const { return _catalogue; }

    // Raised after every switch to another language.
    Event<>& Changed() { return _changed; }
    // Counts the switches of the running engine's language (0 with no engine), so a text can tell
    // cheaply whether what it looked up is still current.
    static std::uint64_t Generation();

private:
    LanguageInfo _info{"en", "English", "Latn", false, false};
    Catalogue _catalogue;
    RegionNames _regionNames;
    Event<> _changed;
    std::uint64_t _generation = 1;
};

// The current language's text for msgid (msgid itself when untranslated). The context tells apart one
// English text that needs two translations ("Back" as a button and as a direction).
std::string Tr(std::string_view msgid);
std::string TrContext(std::string_view context, std::string_view msgid);
// The form for n of a text with plural forms; "{n}" in it is replaced by n.
std::string TrCount(std::string_view singular, std::string_view plural, std::uint64_t n);
// A translated pattern with its placeholders filled: Tr then FormatText.
std::string TrFormat(std::string_view msgid, std::initializer_list<FormatArg> args);

// Marks a text for extraction without translating it where it is written (tables of labels built
// before any language is chosen); translate it with Tr where it is shown.
constexpr const char* TrNoop(const char* msgid) {
    return msgid;
}

} // namespace fb
