#include "game/cosmetics/SkinsListLoader.hpp"

#include "engine/core/SceneObject.hpp"
#include "engine/core/World.hpp"
#include "game/cosmetics/BodySkin.hpp"
#include "game/cosmetics/SkinArray.hpp"
#include "game/cosmetics/SkinBuyElement.hpp"
#include "game/cosmetics/SkinSaver.hpp"
#include "game/cosmetics/UnlockSkinHandler.hpp"
#include "game/ui/HomelessRoutinesRunner.hpp"

namespace fb {

namespace {
// Decodes one UTF-8 character at i and folds its case; malformed bytes stand for themselves.
char32_t NextFolded(std::string_view s, std::size_t& i) {
    auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    char32_t c = byte(i);
    std::size_t length = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 1;
    if (length > 1 && i + length <= s.size()) {
        c &= 0x3F >> (length - 1);
        for (std::size_t k = 1; k < length; ++k) {
            c = (c << 6) | (byte(i + k) & 0x3F);
        }
    } else {
        length = 1;
    }
    i += length;
    if (c >= 'A' && c <= 'Z') {
        return c + 32;
    }
    // Latin-1 capitals (À to Þ, except the multiplication sign) and Latin Extended-A pairs (Ā ā ... ž).
    if (c >= 0xC0 && c <= 0xDE && c != 0xD7) {
        return c + 32;
    }
    if (c >= 0x100 && c <= 0x17E && c != 0x130 && c != 0x131 && c != 0x138 && c != 0x149 && c != 0x178) {
        bool oddLower = (c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E);
        return oddLower ? (c % 2 == 1 ? c + 1 : c) : (c % 2 == 0 ? c + 1 : c);
    }
    return c;
}

std::u32string Folded(std::string_view s) {
    std::u32string out;
    for (std::size_t i = 0; i < s.size();) {
        out += NextFolded(s, i);
    }
    return out;
}

// The plain letters of a folded Latin-1 or Latin Extended-A small letter ("é" -> "e", "æ" -> "ae");
// empty for every other character.
std::string_view BaseLetters(char32_t c) {
    // U+00DF to U+00FF; '*' marks the division sign, which stays itself.
    static constexpr std::string_view latin1 = "saaaaaaaceeeeiiiidnooooo*ouuuuyty";
    // U+0100 to U+017F, one letter each except the ligatures IJ and OE ('1', '2').
    static constexpr std::string_view extendedA =
        "aaaaaaccccccccddddeeeeeeeeeegggggggghhhhiiiiiiiiii11jjkkkllllllllllnnnnnnnnnoooooo22rrrrrrss"
        "ssssssttttttuuuuuuuuuuuuwwyyyzzzzzzs";
    static_assert(latin1.size() == 0x100 - 0xDF && extendedA.size() == 0x180 - 0x100);
    if (c == 0xDF) {
        return "ss";
    }
    if (c == 0xE6) {
        return "ae";
    }
    if (c == 0xFE) {
        return "th";
    }
    if (c > 0xDF && c <= 0xFF && c != 0xF7) {
        return latin1.substr(c - 0xDF, 1);
    }
    if (c >= 0x100 && c < 0x180) {
        const char letter = extendedA[c - 0x100];
        return letter == '1' ? "ij" : letter == '2' ? "oe" : extendedA.substr(c - 0x100, 1);
    }
    return {};
}

std::u32string FoldedPlain(std::string_view s) {
    std::u32string out;
    for (std::size_t i = 0; i < s.size();) {
        const char32_t c = NextFolded(s, i);
        const std::string_view base = BaseLetters(c);
        if (base.empty()) {
            out += c;
        } else {
            out.append(base.begin(), base.end());
        }
    }
    return out;
}
} // namespace

bool SkinsListLoader::NameContains(std::string_view name, std::string_view text) {
    return Folded(name).find(Folded(text)) != std::u32string::npos;
}

bool SkinsListLoader::DisplayNameContains(std::string_view name, std::string_view text) {
    return FoldedPlain(name).find(FoldedPlain(text)) != std::u32string::npos;
}

bool SkinsListLoader::Matches(const SkinBuyElement& cell, std::string_view text) {
    if (NameContains(cell.Name(), text)) {
        return true;
    }
    const std::string shown = cell.DisplayName();
    return !shown.empty() && DisplayNameContains(shown, text);
}

int SkinsListLoader::CatalogueCount() const {
    const SkinArray& catalogue = *_catalogue;
    switch (_displayType) {
    case SkinDisplayType::Pack:
        return int(catalogue.AllPacks.size());
    case SkinDisplayType::OnlyHat:
        return int(catalogue.AllHats.size());
    case SkinDisplayType::OnlyFace:
        return int(catalogue.AllFaces.size());
    case SkinDisplayType::OnlyFlag:
        return int(catalogue.AllFlags.size());
    case SkinDisplayType::FlagVariant:
        return int(catalogue.AllFlagVariants.size());
    }
    return 0;
}

bool SkinsListLoader::SetSkinVisibility(SkinBuyElement& cell) {
    auto* body = SkinAs<BodySkin>(cell.GetSkinElement());
    const int variant = SkinSaver::CurrentSkinsVariant();
    if (body && variant > 0 && !body->ContainVariantFlag(variant)) {
        cell.Object().SetActive(false);
        return false;
    }
    cell.Object().SetActive(true);
    return true;
}

bool SkinsListLoader::KeepFiltered(SkinBuyElement& cell) {
    if (cell.Object().ActiveSelf() && !Matches(cell, _filter)) {
        cell.Object().SetActive(false);
        return false;
    }
    return true;
}

void SkinsListLoader::MakeCell(int index) {
    SceneObject* content = _contentRect.Get();
    const SkinBuyElement* cellTemplate = _buttonTemplate.Get();
    if (!content || !cellTemplate) {
        return;
    }
    SkinBuyElement* cell = GetWorld().Instantiate(*cellTemplate, content);
    if (!cell) {
        return;
    }
    // A cell is set up when it is made, whether or not the list is active then.
    cell->Init();
    const SkinArray& catalogue = *_catalogue;
    const auto i = std::size_t(index);
    if (_displayType == SkinDisplayType::Pack) {
        cell->Object().SetActive(true);
        cell->SetupAsSkinPack(catalogue.AllPacks[i]);
    } else {
        std::shared_ptr<const SkinElement> element;
        switch (_displayType) {
        case SkinDisplayType::OnlyHat:
            element = catalogue.AllHats[i];
            break;
        case SkinDisplayType::OnlyFace:
            element = catalogue.AllFaces[i];
            break;
        case SkinDisplayType::OnlyFlag:
            element = catalogue.AllFlags[i];
            break;
        default:
            element = catalogue.AllFlagVariants[i];
            break;
        }
        // The item is known before the visibility rule looks at it.
        cell->SetupAsSkin(element);
        SetSkinVisibility(*cell);
    }
    if (UnlockSkinHandler* handler = _unlockSkinHandler.Get()) {
        handler->Setup(*cell);
    }
    _items.push_back(cell->GetHandle<SkinBuyElement>());
    const SkinElement* element = cell->GetSkinElement();
    if (element && !element->ShowIfLocked() && !cell->IsPurchased()) {
        cell->Object().SetActive(false);
    }
    // A text typed while the list is still being built holds for the cells made after it.
    KeepFiltered(*cell);
}

void SkinsListLoader::OnFirstFrame() {
    _loadAsync = StartRoutine(AsyncLoadSkins());
}

Routine SkinsListLoader::AsyncLoadSkins() {
    for (int i = int(_items.size()); i < CatalogueCount(); ++i) {
        MakeCell(i);
        co_await NextFrame();
    }
    _loadAsync = {};
}

void SkinsListLoader::ForceEndAsyncLoad() {
    StopRoutine(_loadAsync);
    _loadAsync = {};
    for (int i = int(_items.size()); i < CatalogueCount(); ++i) {
        MakeCell(i);
    }
}

void SkinsListLoader::OnActivate() {
    if (_hideAsync) {
        HomelessRoutinesRunner::Stop(_hideAsync);
        _hideAsync = {};
    }
    _showAsync = StartRoutine(AsyncShowSkins());
}

Routine SkinsListLoader::AsyncShowSkins() {
    for (std::size_t i = 0; i < _items.size(); ++i) {
        SkinBuyElement* cell = _items[i].Get();
        if (!cell) {
            continue;
        }
        // Cells the variant or the filter text hides cost no frame: the filter still holds when the
        // list comes back (another tab was open meanwhile, the text field kept its text).
        if (cell->GetSkinPack()) {
            cell->Object().SetActive(true);
            cell->UpdatePurchasedMarker();
            if (KeepFiltered(*cell)) {
                co_await NextFrame();
            }
            continue;
        }
        if (!SetSkinVisibility(*cell)) {
            continue;
        }
        cell->UpdatePurchasedMarker();
        const SkinElement* element = cell->GetSkinElement();
        if (element && !element->ShowIfLocked() &&
            (!cell->IsPurchased() || SkinSaver::CurrentSkinsVariant() > 0)) {
            cell->Object().SetActive(false);
        }
        if (KeepFiltered(*cell)) {
            co_await NextFrame();
        }
    }
    _showAsync = {};
}

void SkinsListLoader::OnDeactivate() {
    // A list that goes with its scene, or with the game, takes its cells along: there is nothing left
    // to finish building or to hide (and while the game shuts down there is no catalogue to build from).
    const bool goingAway = Object().IsDestroyPending() || HomelessRoutinesRunner::ApplicationIsQuitting();
    if (goingAway) {
        StopRoutine(_loadAsync);
        _loadAsync = {};
    } else if (_loadAsync) {
        ForceEndAsyncLoad();
    }
    StopRoutine(_showAsync);
    _showAsync = {};
    if (goingAway) {
        return;
    }
    _hideAsync = HomelessRoutinesRunner::Run(AsyncHideSkins(_items));
}

Routine SkinsListLoader::AsyncHideSkins(std::vector<Handle<SkinBuyElement>> items) {
    for (const Handle<SkinBuyElement>& item : items) {
        if (SkinBuyElement* cell = item.Get()) {
            cell->Object().SetActive(false);
        }
        co_await NextFrame();
    }
}

void SkinsListLoader::FilterByName(std::string_view str) {
    _filter = str;
    const int variant = SkinSaver::CurrentSkinsVariant();
    for (const Handle<SkinBuyElement>& item : _items) {
        SkinBuyElement* cell = item.Get();
        if (!cell) {
            continue;
        }
        const bool match = Matches(*cell, str);
        const SkinElement* element = cell->GetSkinElement();
        if (!element) {
            cell->Object().SetActive(match);
            continue;
        }
        if (!element->ShowIfLocked() && !cell->IsPurchased()) {
            continue;
        }
        auto* body = SkinAs<BodySkin>(element);
        if (body && variant > 0 && !body->ContainVariantFlag(variant)) {
            cell->Object().SetActive(false);
        } else {
            cell->Object().SetActive(match);
        }
    }
}

} // namespace fb
