#pragma once
// The pack offer: one locked pack, chosen with the persisted seed, whose body, hat and face are all
// unlocked (and put on) for one rewarded ad.

#include <vector>

#include "engine/core/Handle.hpp"
#include "game/cosmetics/SkinArray.hpp"
#include "game/ui/PopUpWindow.hpp"

namespace fb {

class MenuSkinChoose;
class SkinPackDisplay;
class SkinUnlocker;

class SkinPackShop : public PopUpWindow {
public:
    static constexpr const char* PacksKey = "UnlockedPacks";
    static constexpr const char* RewardPlacement = "buy_skinpack_by_reward";

    // Scene-set.
    void SetParts(Handle<SkinPackDisplay> displayer, Handle<SkinUnlocker> unlocker,
                  Handle<MenuSkinChoose> menu) {
        _displayer = displayer;
        _unlocker = unlocker;
        _menu = menu;
    }

    // The window's own copy of the owned packs, reread at every opening.
    const std::vector<int>& UnlockedPacks() const { return _unlockedPacks; }
    int CurrentPackId() const { return _currentPackId; }

    bool TryOpen() override;
    // The offer's ad button.
    void BuyPack();
    // A locked pack drawn with the persisted seed: the same one until the seed is renewed; -1 for none.
    int GetRandomLockedPack() const;
    // The ad's reward: unlocks and puts on every part of the pack on offer and records the pack.
    void GrantPack();

    // Scene data: the catalogue the packs come from.
    void SetCatalogue(SkinArray& catalogue) { _catalogue.Set(catalogue); }

private:
    Handle<SkinPackDisplay> _displayer;
    Handle<SkinUnlocker> _unlocker;
    Handle<MenuSkinChoose> _menu;
    std::vector<int> _unlockedPacks;
    int _currentPackId = -1;
    SkinArrayLink _catalogue;
};

} // namespace fb
