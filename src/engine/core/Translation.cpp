/*
 * Chooses the player's language, loads its catalogue and region names, and answers the text
 * lookups. Typical flow: SystemPreferences collects locale names, Match turns them into the code
 * of a listed language, and Use loads that language into the engine's Translations object, which
 * Tr and its relatives then query. The language list is static and shared by all engines, while
 * the chosen language, catalogue and generation belong to each engine. A lookup that finds nothing
 * falls back to the English text passed in, so callers need no error handling.
 */
#include "engine/core/Translation.hpp"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>

#include "engine/core/DataFile.hpp"
#include "engine/core/EngineCore.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Resources.hpp"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace fb {

namespace {

const char* const LanguagesFile = "locale/languages.json";

std::vector<LanguageInfo> ReadLanguages() {
    std::vector<LanguageInfo> languages;
    const DataFile file = DataFile::Load(LanguagesFile);
    for (const DataValue& item : file.Root()["languages"].Items()) {
        LanguageInfo info;
        info.Code = item.Required("code").String("");
        // An entry without a name shows its code instead, so the code has to be read first.
        info.Name = item.Required("name").String(info.Code);
        info.Script = item["script"].String("Latn");
        info.RightToLeft = item["rtl"].Bool(false);
        info.Pseudo = item["pseudo"].Bool(false);
        // A language is offered once its catalogue ships.
        const bool shipped =
            info.Code == "en" || std::filesystem::exists(Resources::PathOf("locale/" + info.Code + ".po"));
        // An entry without a code is dropped, since nothing could select it or name its catalogue
        // file.
        if (!info.Code.empty() && shipped) {
            languages.push_back(std::move(info));
        }
    }
    file.CheckAllKeysRead();
    file.LogProblems(LogLevel::Warning, "languages: ");
    const bool hasEnglish =
        std::any_of(languages.begin(), languages.end(), [](const LanguageInfo& l) { return l.Code == "en"; });
    // English is put in front when the list lacks it, even if the file gave no entries at all. The
    // result is therefore never empty, and the "en" that Match falls back to can always be found
    // by Info.
    if (!hasEnglish) {
        languages.insert(languages.begin(), LanguageInfo{"en", "English", "Latn", false, false});
    }
    return languages;
}

// "pt_BR.UTF-8@euro" -> "pt-br"; "C" and "POSIX" name no language.
std::string Normalise(std::string_view preference) {
    preference = preference.substr(0, preference.find_first_of(".@"));
    std::string out;
    for (char c : preference) {
        // The cast to unsigned char matters: tolower is undefined for negative values, which a
        // plain char holds for bytes above 0x7F where char is signed.
        out += c == '_' ? '-' : static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return out == "c" || out == "posix" ? std::string() : out;
}

std::string Lower(std::string_view text) {
    std::string out(text);
    for (char& c : out) {
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return out;
}

// Chinese is shipped in simplified characters: every Chinese preference but the traditional regions'
// reads it; those fall through to the next preference.
std::string ChineseAlias(const std::string& normalised) {
    if (normalised.rfind("zh", 0) != 0) {
        return normalised;
    }
    // Prefixes are compared so that longer tags count too: "zh-hant-hk" gives "zh-hant", while
    // "zh-cn", "zh-hans-hk" and plain "zh" reach the simplified answer below.
    for (const char* traditional : {"zh-tw", "zh-hk", "zh-mo", "zh-hant"}) {
        if (normalised.rfind(traditional, 0) == 0) {
            return "zh-hant";
        }
    }
    return "zh-hans";
}

} // namespace

Translations* Translations::Current() {
    return EngineCore::Exists() ? &EngineCore::Current().GetServices().Get<Translations>() : nullptr;
}

const std::vector<LanguageInfo>& Translations::Available() {
    // Read again only when the assets folder changes (tests point it at fixtures).
    static std::filesystem::path readFrom;
    static std::vector<LanguageInfo> languages;
    // ReadLanguages returns at least English, so the list is empty only before the first read. A
    // later read replaces the vector's contents, which ends the life of pointers handed out by
    // Info.
    if (languages.empty() || readFrom != Resources::Root()) {
        readFrom = Resources::Root();
        languages = ReadLanguages();
    }
    return languages;
}

// The comparison is exact, case included: "pt-BR" is found but "pt-br" is not. Match returns codes
// in their listed spelling, so its result can be passed straight to Use.
const LanguageInfo* Translations::Info(std::string_view code) {
    for (const LanguageInfo& info : Available()) {
        if (info.Code == code) {
            return &info;
        }
    }
    return nullptr;
}

std::string Translations::Match(const std::vector<std::string>& preferences) {
    return Match(preferences, Available());
}

std::string Translations::Match(const std::vector<std::string>& preferences,
                                const std::vector<LanguageInfo>& languages) {
    // Preferences are tried strictly in order, so a regional near match for the first beats an
    // exact match for the second: {"de-AT", "fr"} with "de" and "fr" listed gives "de".
    for (const std::string& preference : preferences) {
        const std::string wanted = ChineseAlias(Normalise(preference));
        if (wanted.empty()) {
            continue;
        }
        const std::string base = wanted.substr(0, wanted.find('-'));
        const LanguageInfo* sameBase = nullptr;
        for (const LanguageInfo& info : languages) {
            if (info.Pseudo) {
                continue;
            }
            const std::string code = Lower(info.Code);
            if (code == wanted) {
                return info.Code;
            }
            // Only the first language with the same base is remembered, and the loop goes on
            // because an exact match may still follow. "pt-pt" settles for "pt-BR" this way.
            // Chinese is left out, or a reader of traditional characters would be given the
            // simplified ones.
            if (!sameBase && code.substr(0, code.find('-')) == base && base != "zh") {
                sameBase = &info;
            }
        }
        if (sameBase) {
            return sameBase->Code;
        }
    }
    return "en";
}

std::vector<std::string> Translations::SystemPreferences() {
    std::vector<std::string> preferences;
#ifdef __EMSCRIPTEN__
    // The page's preferences joined with ':'; first their length, then the bytes into a buffer of ours.
    const int length = EM_ASM_INT({
        var list = (navigator.languages && navigator.languages.length) ? navigator.languages
                                                                       : [navigator.language || ""];
        Module.flagballLanguages = list.join(":");
        return lengthBytesUTF8(Module.flagballLanguages);
    });
    // One extra byte holds the terminating zero that stringToUTF8 writes; the resize below drops
    // it again.
    std::string joined(static_cast<std::size_t>(std::max(length, 0)) + 1, '\0');
    EM_ASM({ stringToUTF8(Module.flagballLanguages, $0, $1); }, joined.data(),
           static_cast<int>(joined.size()));
    joined.resize(static_cast<std::size_t>(std::max(length, 0)));
    std::string_view list = joined;
    while (!list.empty()) {
        const std::size_t colon = list.find(':');
        preferences.emplace_back(list.substr(0, colon));
        list = colon == std::string_view::npos ? std::string_view{} : list.substr(colon + 1);
    }
#else
    // LANGUAGE is a list ("de:fr") and wins when a locale is set at all, as gettext has it.
    if (const char* language = std::getenv("LANGUAGE"); language && *language) {
        std::string_view list = language;
        // Splits at each colon: "de:fr" gives "de" and then "fr". An empty entry between two
        // colons is kept here and skipped later by Match.
        while (!list.empty()) {
            const std::size_t colon = list.find(':');
            preferences.emplace_back(list.substr(0, colon));
            list = colon == std::string_view::npos ? std::string_view{} : list.substr(colon + 1);
        }
    }
    // Only the first of these that is set and not empty is used, and it goes after the LANGUAGE
    // entries: LANGUAGE="de:fr" with LANG="pt_BR.UTF-8" gives "de", "fr", "pt_BR.UTF-8".
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        if (const char* value = std::getenv(name); value && *value) {
            preferences.emplace_back(value);
            break;
        }
    }
#endif
    return preferences;
}

bool Translations::Use(std::string_view code) {
    const LanguageInfo* info = Info(code);
    if (!info) {
        Log::Warning("Unknown language \"" + std::string(code) + "\"; keeping " + _info.Code);
        return false;
    }
    Catalogue catalogue;
    // English keeps the empty catalogue: its lookups miss and give back the msgid, which is the
    // English text already.
    if (info->Code != "en") {
        std::string text;
        const std::string path = "locale/" + info->Code + ".po";
        if (!Resources::ReadText(path, text)) {
            Log::Warning("Cannot read " + path + "; keeping " + _info.Code);
            return false;
        }
        std::vector<std::string> problems;
        catalogue = Catalogue::Parse(text, &problems);
        // Parse problems are only logged; the switch still goes ahead with what was parsed. The
        // failures that return false all leave before any member is touched.
        for (const std::string& problem : problems) {
            Log::Warning(path + ": " + problem);
        }
    }
    Use(*info, std::move(catalogue));
    return true;
}

Translations::RegionNames Translations::ReadRegionNames(const std::string& assetPath) {
    RegionNames names;
    const DataFile file = DataFile::Load(assetPath);
    if (!file.Found()) {
        return names;
    }
    for (const auto& [code, name] : file.Root().Members()) {
        // Empty names are left out, so RegionName gives null for them rather than an empty text.
        std::string text = name.String("");
        if (!text.empty()) {
            names.emplace(code, std::move(text));
        }
    }
    file.LogProblems(LogLevel::Warning, assetPath + ": ");
    return names;
}

const std::string* Translations::RegionName(std::string_view code) const {
    // The map's transparent comparator lets a string_view be looked up without building a string.
    // The pointer returned is good until the next Use.
    const auto found = _regionNames.find(code);
    return found == _regionNames.end() ? nullptr : &found->second;
}

void Translations::Use(LanguageInfo info, Catalogue catalogue, std::optional<RegionNames> regionNames) {
    // Compared before _info is overwritten below. Using the same code again replaces the catalogue
    // and region names but neither counts as a switch nor raises the event.
    const bool changed = info.Code != _info.Code;
    if (regionNames) {
        _regionNames = std::move(*regionNames);
    } else if (info.Code == "en" || info.Pseudo) {
        _regionNames.clear();
    } else {
        _regionNames = ReadRegionNames("locale/territories/" + info.Code + ".json");
    }
    _info = std::move(info);
    _catalogue = std::move(catalogue);
    // Comes last, so a listener that looks its texts up again already gets the new language and
    // the new generation.
    if (changed) {
        ++_generation;
        _changed.Raise();
    }
}

std::uint64_t Translations::Generation() {
    const Translations* translations = Current();
    return translations ? translations->_generation : 0;
}

std::string Tr(std::string_view msgid) {
    const Translations* translations = Translations::Current();
    const std::string* found = translations ? translations->Strings().Find(msgid) : nullptr;
    return found ? *found : std::string(msgid);
}

std::string TrContext(std::string_view context, std::string_view msgid) {
    const Translations* translations = Translations::Current();
    const std::string* found = translations ? translations->Strings().Find(msgid, context) : nullptr;
    return found ? *found : std::string(msgid);
}

std::string TrCount(std::string_view singular, std::string_view plural, std::uint64_t n) {
    const Translations* translations = Translations::Current();
    const std::string* found = translations ? translations->Strings().FindPlural(singular, n) : nullptr;
    // Without a translation the English rule applies: 1 takes the singular and every other number,
    // 0 included, the plural, so "{n} goals" with 0 reads "0 goals".
    const std::string_view form = found ? std::string_view(*found) : (n == 1 ? singular : plural);
    return FormatText(form, {{"n", std::to_string(n)}});
}

std::string TrFormat(std::string_view msgid, std::initializer_list<FormatArg> args) {
    // The pattern is looked up before it is filled, so the catalogue needs one entry per pattern,
    // not one per set of values.
    return FormatText(Tr(msgid), args);
}

} // namespace fb
