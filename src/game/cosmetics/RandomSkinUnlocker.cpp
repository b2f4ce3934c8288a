/*
 * Keeps a purchase button in step with the player's coins and carries out the draw behind it.
 * Candidates() alone decides what may still be drawn, and both the display and the draw ask it, so
 * they agree on when a kind is finished. Money changes, the first frame and later activations lead
 * to UpdateUI(); UnlockRandomSkin() picks a kind, then a position, records it in the catalogue and
 * the save, and charges last. The catalogue has to be set before either runs, since reading an
 * empty link throws.
 */
#include "game/cosmetics/RandomSkinUnlocker.hpp"

#include <string>
#include <vector>

#include "engine/core/Log.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/Random.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/storage/Stores.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Text.hpp"
#include "game/cosmetics/SkinArray.hpp"
#include "game/cosmetics/SkinPack.hpp"
#include "game/cosmetics/SkinSaver.hpp"
#include "game/progress/Money.hpp"

namespace fb {

namespace {
enum Kind { Face = 0, Hat = 1, Body = 2 };

// Items are matched by pointer, so both lists have to share the same objects. A null reserved
// pointer holds nothing back. With five items, 0 and 3 owned and 4 reserved, the result is {1, 2}.
template <class T>
std::vector<int> Unowned(const std::vector<std::shared_ptr<T>>& all,
                         const std::vector<std::shared_ptr<T>>& owned, const T* reserved) {
    std::vector<int> out;
    for (std::size_t i = 0; i < all.size(); ++i) {
        const T* item = all[i].get();
        bool held = false;
        for (const auto& o : owned) {
            held = held || o.get() == item;
        }
        if (!held && item != reserved) {
            out.push_back(int(i));
        }
    }
    return out;
}
} // namespace

int RandomSkinUnlocker::PurchasesCount() {
    return SaveStore::LoadInt(PurchasesKey, 0);
}

// The sum is made in long long so that a large count cannot overflow the multiplication, and is
// clamped to int at the end. With the default prices, three earlier purchases give 1000 + 200 * 3
// = 1600.
int RandomSkinUnlocker::CalculatePrice() const {
    return SaturateToInt(_startPrice + (long long)_priceStep * PurchasesCount());
}

void RandomSkinUnlocker::OnCreate() {
    _money = Money::OnMoneyChange().Subscribe([this](int coins) { UpdateUI(coins); }, this);
}

void RandomSkinUnlocker::OnFirstFrame() {
    // The pack is set on the component after it is made, so it is checked once it has everything.
    const SkinPack* pack = _premialPack.get();
    // A missing pack logs all three errors and setup still goes on. A kind without a reserved item
    // has its whole unowned list open to the draw.
    if (!pack || !pack->FacePackSkin) {
        Log::Error("Premial pack has no face! This would cause bugs!");
    }
    if (!pack || !pack->HatPackSkin) {
        Log::Error("Premial pack has no hat! This would cause bugs!");
    }
    if (!pack || !pack->BodyPackSkin) {
        Log::Error("Premial pack has no body! This would cause bugs!");
    }
    _initialized = true;
    UpdateUI(Money::MoneyCount());
}

void RandomSkinUnlocker::OnActivate() {
    // Activation may come before the first frame, when the scene's data may not be in place yet;
    // OnFirstFrame() does that first refresh itself.
    if (_initialized) {
        UpdateUI(Money::MoneyCount());
    }
}

void RandomSkinUnlocker::OnDestroyed() {
    Money::OnMoneyChange().Unsubscribe(_money);
}

std::vector<int> RandomSkinUnlocker::Candidates(int kind) const {
    const SkinArray& catalogue = *_catalogue;
    const SkinPack* pack = _premialPack.get();
    switch (kind) {
    case Face:
        return Unowned(catalogue.AllFaces, catalogue.UnlockedFaces,
                       pack ? pack->FacePackSkin.get() : nullptr);
    case Hat:
        return Unowned(catalogue.AllHats, catalogue.UnlockedHats, pack ? pack->HatPackSkin.get() : nullptr);
    // Body lands here, as body items live in the catalogue's flag lists. The positions returned
    // double as saved ids.
    default:
        return Unowned(catalogue.AllFlags, catalogue.UnlockedFlags,
                       pack ? pack->BodyPackSkin.get() : nullptr);
    }
}

void RandomSkinUnlocker::UpdateUI(int coins) {
    // A kind is complete once nothing is left to draw of it. Counting owned items against the list would
    // never see a kind complete whose reserved item the player got some other way.
    _allHatsUnlocked = Candidates(Hat).empty();
    _allFacesUnlocked = Candidates(Face).empty();
    _allFlagsUnlocked = Candidates(Body).empty();
    Button* buy = _buyButton.Get();
    SceneObject* notEnough = _notEnoughMoneyButton.Get();
    if (_allHatsUnlocked && _allFacesUnlocked && _allFlagsUnlocked) {
        if (buy) {
            buy->SetInteractable(false);
            buy->Object().SetActive(false);
        }
        if (notEnough) {
            notEnough->SetActive(false);
        }
        return;
    }
    const int price = CalculatePrice();
    if (buy) {
        // Undoes the hiding above, should something become drawable again. Short coins do not
        // disable the button; the other object shows that state, and holding exactly the price
        // counts as enough.
        buy->Object().SetActive(true);
        buy->SetInteractable(true);
    }
    if (notEnough) {
        notEnough->SetActive(coins < price);
    }
    if (Text* text = _priceText.Get()) {
        text->SetText(std::to_string(price) + " <sprite name=coin>");
    }
}

bool RandomSkinUnlocker::UnlockRandomSkin() {
    const bool facesDone = Candidates(Face).empty();
    const bool hatsDone = Candidates(Hat).empty();
    int kind;
    if (facesDone) {
        kind = hatsDone ? Body : Hat;
    } else {
        // The || binds tighter than ?:, so this reads (hats done, or a value below 0.5) ? Face :
        // Hat. While both kinds are open the split is at 0.5, however many items each has left.
        kind = hatsDone || Random::Value() < 0.5f ? Face : Hat;
    }
    std::vector<int> candidates = Candidates(kind);
    if (candidates.empty()) {
        return false;
    }
    // The random number is an index into candidates, and the entry there is the catalogue
    // position: from {1, 2}, index 1 unlocks item 2. The index is used unchecked, so Range must
    // stay below its upper argument.
    const int id = candidates[std::size_t(Random::Range(0, int(candidates.size())))];
    SkinArray& catalogue = *_catalogue;
    const auto i = std::size_t(id);
    // Each branch adds to the owned list and to the saved ids together: the first takes the item
    // out of the next draw, the second lets RebuildUnlocked() restore it.
    if (kind == Face) {
        catalogue.UnlockedFaces.push_back(catalogue.AllFaces[i]);
        SkinSaver::SavedBodyFaces().push_back(id);
        if (_useAfterUnlock) {
            SkinSaver::SetSavedFaceId(id);
        }
    } else if (kind == Hat) {
        catalogue.UnlockedHats.push_back(catalogue.AllHats[i]);
        SkinSaver::SavedBodyHats().push_back(id);
        if (_useAfterUnlock) {
            SkinSaver::SetSavedHatId(id);
        }
    } else {
        catalogue.UnlockedFlags.push_back(catalogue.AllFlags[i]);
        SkinSaver::SavedBodyFlags().push_back(id);
        if (_useAfterUnlock) {
            SkinSaver::SetSavedBodyId(id);
        }
    }
    // The item is paid for, so it is saved with the payment rather than left for a later save.
    SkinSaver::Save();
    // Read before the counter rises, so this purchase costs the price that was shown for it. The
    // counter goes up before the coins change, so a price worked out in answer to that change is
    // already the next one.
    const int price = CalculatePrice();
    SaveStore::SaveInt(PurchasesKey, PurchasesCount() + 1);
    Money::SetMoneyCount(Money::MoneyCount() - price);
    return true;
}

} // namespace fb
