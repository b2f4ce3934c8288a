/*
 * Passes unlock requests to the SkinUnlocker after checking the id against the catalogue. The
 * rewarded path goes through the same UnlockBody and then has the preview redraw.
 */
#include "game/cosmetics/FlagContainer.hpp"

#include "engine/core/Log.hpp"
#include "game/ads/AskForAd.hpp"
#include "game/cosmetics/IBodyPreview.hpp"
#include "game/cosmetics/SkinArray.hpp"
#include "game/cosmetics/SkinSaver.hpp"

namespace fb {

const std::vector<std::shared_ptr<BodySkin>>& FlagContainer::AllBodies() const {
    return _catalogue->AllFlags;
}

bool FlagContainer::UnlockBody(int id) {
    if (id < 0 || id >= int(AllBodies().size())) {
        Log::Error("Body id out of bounds");
        return false;
    }
    SkinUnlocker* unlocker = _unlocker.Get();
    return unlocker && unlocker->OpenFlag(id, true);
}

void FlagContainer::BuyFlagByReward() {
    // The reward may come frames later, after this menu is gone; the handle tells.
    Handle<FlagContainer> self = GetHandle<FlagContainer>();
    AskForRewardedAd(
        RewardPlacement,
        [self](AdRequest& request) {
            request.OnReward.Append([self] {
                FlagContainer* container = self.Get();
                if (!container) {
                    return;
                }
                // The id is read when the reward arrives, so it is the body selected then, not the
                // one selected when the ad was requested.
                container->UnlockBody(SkinSaver::SavedBodyId());
                if (IBodyPreview* preview = container->_menuSkin.Get()) {
                    // Comes after the unlock, so that the preview works from the new ownership.
                    preview->ChangeBody(0);
                }
            });
        },
        "Failed to show rewarded ad. No ads manager in scene.");
}

} // namespace fb
