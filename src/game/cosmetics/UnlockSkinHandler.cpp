/*
 * Turns a press on a cell's unlock button into recorded ownership. WireUnlockButton leads the
 * press to Unlock, which passes the cell's item, or each item of its pack, to UnlockItem.
 * Ownership is kept twice, as items in the catalogue's unlocked lists and as indices in SkinSaver,
 * and the two must grow together. Unlock itself does not look at a price, so that decision has to
 * be made before it is called.
 */
#include "game/cosmetics/UnlockSkinHandler.hpp"

#include "engine/audio/AudioSource.hpp"
#include "engine/ui/Button.hpp"
#include "game/cosmetics/BodySkin.hpp"
#include "game/cosmetics/FaceSkin.hpp"
#include "game/cosmetics/FlagVariant.hpp"
#include "game/cosmetics/HatSkin.hpp"
#include "game/cosmetics/SkinArray.hpp"
#include "game/cosmetics/SkinBuyElement.hpp"
#include "game/cosmetics/SkinPack.hpp"
#include "game/cosmetics/SkinSaver.hpp"

namespace fb {

namespace {
// Gives the owning pointer at a catalogue index, or null when the index is out of range.
// UnlockItem holds only a raw pointer and needs this to add the item to a list of shared pointers.
template <class T> std::shared_ptr<T> Shared(const std::vector<std::shared_ptr<T>>& list, int index) {
    return index >= 0 && index < int(list.size()) ? list[std::size_t(index)] : nullptr;
}
} // namespace

void UnlockSkinHandler::WireUnlockButton(SkinBuyElement& cell) {
    Button* button = cell.UnlockButton();
    if (!button) {
        return;
    }
    // The listener keeps handles and looks them up on each press, so a press does nothing once the
    // handler or the cell is gone.
    Handle<UnlockSkinHandler> self = GetHandle<UnlockSkinHandler>();
    Handle<SkinBuyElement> target = cell.GetHandle<SkinBuyElement>();
    // One handler per cell: a second Setup replaces the first one's wiring.
    button->RemoveAllCodeListeners();
    button->AddListener(
        [self, target] {
            UnlockSkinHandler* handler = self.Get();
            SkinBuyElement* c = target.Get();
            if (handler && c) {
                handler->Unlock(*c);
            }
        },
        this);
}

// Finds the item's kind by searching the lists in turn; an item found in none of them changes
// nothing. The index found is also the id that is recorded, so ids depend on the order of the
// catalogue lists. Index 0 is a valid item, hence the tests for 0 or more.
void UnlockSkinHandler::UnlockItem(const SkinElement* item, bool use) {
    SkinArray& catalogue = *_catalogue;
    if (int id = catalogue.IndexOfFlag(item); id >= 0) {
        catalogue.UnlockedFlags.push_back(Shared(catalogue.AllFlags, id));
        SkinSaver::SavedBodyFlags().push_back(id);
        if (use) {
            SkinSaver::SetSavedBodyId(id);
        }
    } else if (int id = catalogue.IndexOfHat(item); id >= 0) {
        catalogue.UnlockedHats.push_back(Shared(catalogue.AllHats, id));
        SkinSaver::SavedBodyHats().push_back(id);
        if (use) {
            SkinSaver::SetSavedHatId(id);
        }
    } else if (int id = catalogue.IndexOfFace(item); id >= 0) {
        catalogue.UnlockedFaces.push_back(Shared(catalogue.AllFaces, id));
        SkinSaver::SavedBodyFaces().push_back(id);
        if (use) {
            SkinSaver::SetSavedFaceId(id);
        }
    } else if (int id = catalogue.IndexOfFlagVariant(item); id >= 0) {
        catalogue.UnlockedFlagVariants.push_back(Shared(catalogue.AllFlagVariants, id));
        SkinSaver::SavedFlagVariants().push_back(id);
        if (use) {
            // Using a flag variant changes the current variant, the same value by which
            // SkinsListLoader decides which body cells to show.
            SkinSaver::SetCurrentSkinsVariant(id);
        }
    }
}

void UnlockSkinHandler::Unlock(SkinBuyElement& cell) {
    if (const SkinPack* pack = cell.GetSkinPack()) {
        cell.SetIsPurchased(true);
        // A pack may lack a part, whose pointer is then null and skipped. The casts give the three
        // pointers one common type for the list.
        for (const SkinElement* item : {static_cast<const SkinElement*>(pack->BodyPackSkin.get()),
                                        static_cast<const SkinElement*>(pack->HatPackSkin.get()),
                                        static_cast<const SkinElement*>(pack->FacePackSkin.get())}) {
            if (item) {
                UnlockItem(item, cell.UseAfterUnlock());
            }
        }
        // The pack is owned from now on, in the shop and in the pack offer alike.
        _catalogue->RecordPack(cell.ID());
        cell.UpdateInfo();
        cell.UpdateInUseMarker(0);
    } else if (const SkinElement* item = cell.GetSkinElement()) {
        cell.SetIsPurchased(true);
        UnlockItem(item, cell.UseAfterUnlock());
        cell.UpdateInfo();
    }
    // Saves once after all items are recorded, so a pack's parts are stored together.
    SkinSaver::Save();
    AudioSource* audio = _audioSource.Get();
    if (audio && audio->Enabled()) {
        audio->Play();
    }
}

} // namespace fb
