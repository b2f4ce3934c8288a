#pragma once
// One scrollable shop list: builds one cell per catalogue item of its kind, one cell a frame, shows and
// hides the cells a frame at a time as the list opens and closes, and filters them by name.

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Handle.hpp"
#include "engine/core/Routine.hpp"
#include "game/cosmetics/SkinArray.hpp"

namespace fb {

class SkinBuyElement;
class UnlockSkinHandler;

class SkinsListLoader : public Component {
public:
    enum class SkinDisplayType { Pack = 0, OnlyHat = 1, OnlyFace = 2, OnlyFlag = 3, FlagVariant = 4 };
    // Scene-set. The template is a (hidden) cell that every cell of the list is a copy of.
    void SetButtonTemplate(Handle<SkinBuyElement> cellTemplate) { _buttonTemplate = cellTemplate; }
    void SetDisplayType(SkinDisplayType type) { _displayType = type; }
    void SetContentRect(Handle<SceneObject> content) { _contentRect = content; }
    void SetUnlockSkinHandler(Handle<UnlockSkinHandler> handler) { _unlockSkinHandler = handler; }

    // The cells made so far, in catalogue order.
    const std::vector<Handle<SkinBuyElement>>& Items() const { return _items; }
    bool IsLoading() const { return bool(_loadAsync); }
    // Shows the cells whose asset name contains the text, ignoring case (for the shop's text field). The
    // text holds for cells made later and when the list is shown again, until the next call.
    void FilterByName(std::string_view str);

    // Whether text occurs in name, compared character by character with case ignored (in every script:
    // Unicode's case folding).
    static bool NameContains(std::string_view name, std::string_view text);
    // The same with accents ignored as well ("cote" is in "Côte d'Ivoire", "ÅLAND" in "Aland Islands",
    // "irak" in "Irak" and "ırak"), for the items' shown names.
    static bool DisplayNameContains(std::string_view name, std::string_view text);
    // The filter's rule for one cell: its asset name, its shown name (in the player's language) or its
    // English name contains the text.
    static bool Matches(const SkinBuyElement& cell, std::string_view text);

    // Scene data: the catalogue the shop lists.
    void SetCatalogue(SkinArray& catalogue) { _catalogue.Set(catalogue); }

protected:
    void OnFirstFrame() override;
    void OnActivate() override;
    void OnDeactivate() override;

private:
    int CatalogueCount() const;
    void MakeCell(int index);
    // Hides a body cell that has no flag in the current variant; false when it did so.
    bool SetSkinVisibility(SkinBuyElement& cell);
    // Hides a shown cell whose name the last filter text does not find; false when it did so.
    bool KeepFiltered(SkinBuyElement& cell);
    void ForceEndAsyncLoad();
    Routine AsyncLoadSkins();
    Routine AsyncShowSkins();
    static Routine AsyncHideSkins(std::vector<Handle<SkinBuyElement>> items);

    Handle<SkinBuyElement> _buttonTemplate;
    SkinDisplayType _displayType = SkinDisplayType::OnlyHat;
    Handle<SceneObject> _contentRect;
    Handle<UnlockSkinHandler> _unlockSkinHandler;
    std::vector<Handle<SkinBuyElement>> _items;
    std::string _filter;
    RoutineHandle _loadAsync;
    RoutineHandle _showAsync;
    RoutineHandle _hideAsync;
    SkinArrayLink _catalogue;
};

} // namespace fb
