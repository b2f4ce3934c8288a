#include "game/cosmetics/SkinPackShop.hpp"

#include <algorithm>

#include "engine/core/Random.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/storage/Stores.hpp"
#include "game/ads/AskForAd.hpp"
#include "game/battle/RandomHelp.hpp"
#include "game/cosmetics/MenuSkinChoose.hpp"
#include "game/cosmetics/SkinArray.hpp"
#include "game/cosmetics/SkinPackDisplay.hpp"
#include "game/cosmetics/SkinUnlocker.hpp"

namespace fb {

// The packs are the catalogue's own list, in its order, so that positions and items compare the same
// as everywhere else; only the owned positions are the window's copy.
bool SkinPackShop::TryOpen() {
    const auto& packs = _catalogue->AllPacks;
    _unlockedPacks = SaveStore::LoadIntList(PacksKey, {});
    _currentPackId = GetRandomLockedPack();
    const bool open = _currentPackId >= 0;
    if (open) {
        if (SkinPackDisplay* display = _displayer.Get()) {
            display->Pack = packs[std::size_t(_currentPackId)];
            display->Paint();
        }
    }
    Object().SetActive(open);
    return open;
}

int SkinPackShop::GetRandomLockedPack() const {
    const int count = int(_catalogue->AllPacks.size());
    std::vector<int> candidates;
    for (int i = 0; i < count; ++i) {
        if (std::find(_unlockedPacks.begin(), _unlockedPacks.end(), i) == _unlockedPacks.end()) {
            candidates.push_back(i);
        }
    }
    if (candidates.empty()) {
        return -1;
    }
    SeededRandom random{std::uint64_t(RandomHelp::Seed())};
    return candidates[std::size_t(random.Next(0, int(candidates.size())))];
}

void SkinPackShop::BuyPack() {
    Handle<SkinPackShop> self = GetHandle<SkinPackShop>();
    AskForRewardedAd(RewardPlacement, [self](AdRequest& request) {
        request.OnReward.Append([self] {
            if (SkinPackShop* shop = self.Get()) {
                shop->GrantPack();
            }
        });
    });
}

void SkinPackShop::GrantPack() {
    const SkinArray& catalogue = *_catalogue;
    const auto& packs = catalogue.AllPacks;
    if (_currentPackId < 0 || _currentPackId >= int(packs.size())) {
        return;
    }
    const SkinPack& pack = *packs[std::size_t(_currentPackId)];
    SkinUnlocker* unlocker = _unlocker.Get();
    if (unlocker) {
        // Each part is unlocked on its own: a pack without one of them still gives the others.
        unlocker->ShowMenu = false;
        if (int body = catalogue.IndexOfFlag(pack.BodyPackSkin.get()); body >= 0) {
            unlocker->OpenFlag(body, true);
        }
        if (int hat = catalogue.IndexOfHat(pack.HatPackSkin.get()); hat >= 0) {
            unlocker->OpenHat(hat, true, true);
        }
        if (int face = catalogue.IndexOfFace(pack.FacePackSkin.get()); face >= 0) {
            unlocker->OpenFace(face, true, true);
        }
    }
    _unlockedPacks.push_back(_currentPackId);
    SaveStore::SaveIntList(PacksKey, _unlockedPacks);
    // The shop's pack cells read the catalogue's list: the pack shows as owned there at once.
    _catalogue->RecordPack(_currentPackId);
    Object().SetActive(false);
    DoneInteractWithPopUp();
    if (unlocker) {
        unlocker->ShowMenu = true;
    }
    if (MenuSkinChoose* menu = _menu.Get()) {
        menu->UpdateSkin();
    }
}

} // namespace fb
