/*
 * Builds a shop list's cells from the catalogue over many frames, then shows, hides and filters
 * them. Each cell made is appended to _items, whose size tells a build where to go on, so the
 * frame-by-frame build and the one that finishes at once can take over from each other. A cell's
 * active state is the outcome of up to three rules applied in order: variant, ownership, then the
 * filter text kept in _filter. Opening the list stops a running hide before the show starts, and
 * closing it finishes the build and stops the show before the hide starts.
 */
#include "game/cosmetics/SkinsListLoader.hpp"

#include "engine/core/SceneObject.hpp"
#include "engine/core/SearchFold.hpp"
#include "engine/core/World.hpp"
#include "game/cosmetics/BodySkin.hpp"
#include "game/cosmetics/SkinArray.hpp"
#include "game/cosmetics/SkinBuyElement.hpp"
#include "game/cosmetics/SkinSaver.hpp"
#include "game/cosmetics/UnlockSkinHandler.hpp"
#include "game/ui/HomelessRoutinesRunner.hpp"

namespace fb {

bool SkinsListLoader::NameContains(std::string_view name, std::string_view text) {
    return ContainsIgnoringCase(name, text);
}

bool SkinsListLoader::DisplayNameContains(std::string_view name, std::string_view text) {
    return ContainsForSearch(name, text);
}

// Tries the cheapest source first and stops at the first hit. The last test is skipped when the
// item's own name equals the shown one, as that text has already been searched.
bool SkinsListLoader::Matches(const SkinBuyElement& cell, std::string_view text) {
    if (NameContains(cell.Name(), text)) {
        return true;
    }
    const std::string shown = cell.DisplayName();
    if (!shown.empty() && DisplayNameContains(shown, text)) {
        return true;
    }
    // The game's own (English) name still finds a flag shown in another language.
    const SkinElement* element = cell.GetSkinElement();
    return element && !element->DisplayName().empty() && element->DisplayName() != shown &&
           DisplayNameContains(element->DisplayName(), text);
}

// Bounds both build loops. It must read the same list that MakeCell indexes for each display type,
// because MakeCell does no range check of its own.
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

// Variant 0 or below restricts nothing, and items that are not body skins pass under any variant.
// The cell is switched on without regard to ownership or the filter text, so callers apply those
// two rules afterwards.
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

// True means only that this call hid nothing: a cell that was already inactive also gives true and
// stays inactive.
bool SkinsListLoader::KeepFiltered(SkinBuyElement& cell) {
    if (cell.Object().ActiveSelf() && !Matches(cell, _filter)) {
        cell.Object().SetActive(false);
        return false;
    }
    return true;
}

// Steps run from item to visibility: the cell gets its item, the variant rule sets its active
// state, and the ownership and filter rules can then only switch it off. Changing that order would
// let SetSkinVisibility turn a hidden cell back on.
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
    // An unowned item that is not to be shown while locked gets a cell all the same, merely an
    // inactive one, so positions in _items still follow the catalogue.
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
    // Starts after the cells that already exist, and reads the catalogue size again on each pass.
    for (int i = int(_items.size()); i < CatalogueCount(); ++i) {
        MakeCell(i);
        co_await NextFrame();
    }
    _loadAsync = {};
}

// Makes all remaining cells within this call. The routine is stopped first, since it keeps its own
// index and would otherwise make the same cells again. With 40 items and 12 cells made, the loop
// runs from 12 to 39.
void SkinsListLoader::ForceEndAsyncLoad() {
    StopRoutine(_loadAsync);
    _loadAsync = {};
    for (int i = int(_items.size()); i < CatalogueCount(); ++i) {
        MakeCell(i);
    }
}

void SkinsListLoader::OnActivate() {
    // A hide still under way would go on switching off cells that the show has just switched on.
    if (_hideAsync) {
        HomelessRoutinesRunner::Stop(_hideAsync);
        _hideAsync = {};
    }
    _showAsync = StartRoutine(AsyncShowSkins());
}

Routine SkinsListLoader::AsyncShowSkins() {
    // Goes by index and reads the size each time, because the build may append to _items while
    // this routine waits for a frame, which could invalidate an iterator.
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
        // Under a variant above 0 even an owned item of this kind is hidden here; under variant 0
        // only an unowned one is.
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
    // Comes after the forced build so that the list handed over holds the late cells too. The
    // routine is static and works on its own copy of the handles, so it does not depend on this
    // component's members.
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

// Applies the text to the existing cells at once, without waiting for frames. Cells with no single
// item, such as packs, go by the text alone. Unowned items not shown while locked are left as they
// are, so a matching text does not reveal them, and a body skin outside the current variant stays
// hidden even if its name matches.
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
