#pragma once
// A gift of the gift strip: one locked hat, face or body, shown on the ball with the rest of the
// selection, given for nothing. It declines to open when every item of its kind is owned, so the gift
// rotation passes to the next kind.

#include "engine/core/Handle.hpp"
#include "game/analytics/SkinType.hpp"
#include "game/cosmetics/SkinArray.hpp"
#include "game/ui/PopUpWindow.hpp"

namespace fb {

class MenuSkinChoose;
class SkinPackDisplay;
class SkinUnlocker;

class SkinGift : public PopUpWindow {
public:
    // Scene-set.
    void SetKind(SkinType kind) { _kind = kind; }
    void SetParts(Handle<SkinUnlocker> unlocker, Handle<SkinPackDisplay> display,
                  Handle<MenuSkinChoose> menu) {
        _unlocker = unlocker;
        _display = display;
        _menu = menu;
    }

    // Picks the locked item of its kind that the persisted seed gives (the same one until a gift is dealt
    // with) and shows it; false and hidden when nothing of the kind is locked.
    bool TryOpen() override;
    // Button target: unlocks the item shown and puts it on, then the gift is dealt with.
    void Claim();

    SkinType Kind() const { return _kind; }
    // The item on offer, -1 before an opening found one.
    int GiftId() const { return _giftId; }

    // Scene data: the catalogue the gift is drawn from.
    void SetCatalogue(SkinArray& catalogue) { _catalogue.Set(catalogue); }

private:
    int LockedItem() const;
    void Paint() const;

    SkinType _kind = SkinType::hat;
    Handle<SkinUnlocker> _unlocker;
    Handle<SkinPackDisplay> _display;
    Handle<MenuSkinChoose> _menu;
    int _giftId = -1;
    SkinArrayLink _catalogue;
};

} // namespace fb
