/*
 * Offers one locked item and hands it over when claimed. TryOpen() stores the position found by
 * LockedItem() in _giftId, and Paint() and Claim() both work from that stored position, so the
 * item drawn is the item given. Claim() clears the position, dismisses the window and then
 * refreshes the menu.
 */
#include "game/cosmetics/SkinGift.hpp"

#include <array>
#include <memory>

#include "engine/core/Log.hpp"
#include "engine/core/SceneObject.hpp"
#include "game/cosmetics/MenuSkinChoose.hpp"
#include "game/cosmetics/SkinArray.hpp"
#include "game/cosmetics/SkinPackDisplay.hpp"
#include "game/cosmetics/SkinSaver.hpp"
#include "game/cosmetics/SkinUnlocker.hpp"

namespace fb {

namespace {
template <class T> std::shared_ptr<T> At(const std::vector<std::shared_ptr<T>>& items, int id) {
    return id >= 0 && id < int(items.size()) ? items[std::size_t(id)] : nullptr;
}
} // namespace

int SkinGift::LockedItem() const {
    const SkinUnlocker* unlocker = _unlocker.Get();
    if (!unlocker) {
        return -1;
    }
    switch (_kind) {
    case SkinType::hat:
        return unlocker->GetLockedHat();
    case SkinType::face:
        return unlocker->GetLockedFace();
    case SkinType::flag: {
        // The slot starts at -1, so if the unlocker leaves it unfilled the result still reads as
        // no gift.
        std::array<int, 1> slot{-1};
        unlocker->GetLockedFlag(slot);
        return slot[0];
    }
    }
    return -1;
}

bool SkinGift::TryOpen() {
    // Set before Paint(), which reads it to place the gift in the look.
    _giftId = LockedItem();
    const bool open = _giftId >= 0;
    if (open) {
        Paint();
    }
    Object().SetActive(open);
    return open;
}

// The ball as the player would wear it: the present selection with the gift in its place.
void SkinGift::Paint() const {
    SkinPackDisplay* display = _display.Get();
    if (!display) {
        return;
    }
    const SkinArray& catalogue = *_catalogue;
    // A temporary pack lets the gift reuse the pack display; it is not one of the catalogue's
    // packs. For a hat gift, the body and face come from the saved selection.
    auto look = std::make_shared<SkinPack>();
    look->BodyPackSkin = At(catalogue.AllFlags, _kind == SkinType::flag ? _giftId : SkinSaver::SavedBodyId());
    look->HatPackSkin = At(catalogue.AllHats, _kind == SkinType::hat ? _giftId : SkinSaver::SavedHatId());
    look->FacePackSkin = At(catalogue.AllFaces, _kind == SkinType::face ? _giftId : SkinSaver::SavedFaceId());
    display->Pack = std::move(look);
    display->Paint();
}

void SkinGift::Claim() {
    SkinUnlocker* unlocker = _unlocker.Get();
    bool given = false;
    if (unlocker && _giftId >= 0) {
        switch (_kind) {
        case SkinType::hat:
            given = unlocker->OpenHat(_giftId, false, true);
            break;
        case SkinType::face:
            given = unlocker->OpenFace(_giftId, false, true);
            break;
        case SkinType::flag:
            given = unlocker->OpenFlag(_giftId, true);
            break;
        }
    }
    if (!given) {
        // Also reached when there is no unlocker or no gift; the window is still dismissed below.
        // The id must be logged before it is reset.
        Log::Warning("The gift " + std::string(ToString(_kind)) + " " + std::to_string(_giftId) +
                     " could not be given");
    }
    // Cleared so that a second claim without a new opening unlocks nothing.
    _giftId = -1;
    Dismiss();
    if (MenuSkinChoose* menu = _menu.Get()) {
        menu->UpdateSkin();
    }
}

} // namespace fb
