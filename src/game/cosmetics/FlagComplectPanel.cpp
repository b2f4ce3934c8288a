/*
 * Fills the offer with locked bodies and unlocks them once the ad's reward arrives. TryOpen picks
 * the ids into _ballsId and draws their flags; OpenWithReward requests the ad, and its callbacks
 * hide the panel and call OpenSkins, which unlocks those same ids. TryOpen therefore has to come
 * first.
 */
#include "game/cosmetics/FlagComplectPanel.hpp"

#include "engine/core/SceneObject.hpp"
#include "engine/ui/Image.hpp"
#include "game/ads/AskForAd.hpp"
#include "game/cosmetics/BodySkin.hpp"
#include "game/cosmetics/FlagContainer.hpp"
#include "game/cosmetics/SkinArray.hpp"
#include "game/cosmetics/SkinUnlocker.hpp"

namespace fb {

bool FlagComplectPanel::TryOpen() {
    FlagContainer* flags = _flags.Get();
    SkinUnlocker* unlocker = _unlocker.Get();
    const bool open = flags && unlocker && unlocker->UnlockedFlags() < int(flags->AllBodies().size());
    if (open) {
        _ballsId = {0, 0, 0};
        unlocker->GetLockedFlag(_ballsId);
        const auto& bodies = flags->AllBodies();
        for (std::size_t i = 0; i < _ballFlags.size() && i < _ballsId.size(); ++i) {
            if (Image* image = _ballFlags[i].Get()) {
                // The cast turns a negative id into a huge one, so the single size check below
                // rejects both ends.
                const auto id = std::size_t(_ballsId[i]);
                image->SetSprite(id < bodies.size() ? bodies[id]->Flag() : nullptr);
            }
        }
    }
    Object().SetActive(open);
    return open;
}

void FlagComplectPanel::OpenWithReward() {
    // The ad callbacks may run after the panel is gone, so they hold a handle and not this.
    Handle<FlagComplectPanel> self = GetHandle<FlagComplectPanel>();
    AskForRewardedAd(RewardPlacement, [self](AdRequest& request) {
        request.OnDisplay.Append([self] {
            if (FlagComplectPanel* panel = self.Get()) {
                panel->Object().SetActive(false);
            }
        });
        request.OnReward.Append([self] {
            if (FlagComplectPanel* panel = self.Get()) {
                panel->OpenSkins();
            }
        });
    });
}

void FlagComplectPanel::OpenSkins() {
    if (FlagContainer* flags = _flags.Get()) {
        for (int id : _ballsId) {
            flags->UnlockBody(id);
        }
    }
}

} // namespace fb
