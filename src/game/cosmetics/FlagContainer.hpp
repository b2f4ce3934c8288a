#pragma once
// The menu component that unlocks bodies, by id or for a rewarded ad.

#include <memory>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Handle.hpp"
#include "game/cosmetics/BodySkin.hpp"
#include "game/cosmetics/IBodyPreview.hpp"
#include "game/cosmetics/SkinArray.hpp"
#include "game/cosmetics/SkinUnlocker.hpp"

namespace fb {

class FlagContainer : public Component {
public:
    static constexpr const char* RewardPlacement = "buy_flag_by_reward";

    // Scene data: the menu preview to redraw and the unlocker.
    void SetMenuSkin(IBodyPreview* preview) { _menuSkin = preview ? HandleTo(*preview) : nullptr; }
    void SetUnlocker(SkinUnlocker* unlocker) {
        _unlocker = unlocker ? unlocker->GetHandle<SkinUnlocker>() : nullptr;
    }

    const std::vector<std::shared_ptr<BodySkin>>& AllBodies() const;
    // Unlocks the body with a forced save; an id outside the catalogue logs "Body id out of bounds" and
    // changes nothing. True when the unlocker took it.
    bool UnlockBody(int id);
    // For scene controls: a rewarded ad, then the selected body is unlocked and the preview redrawn.
    void BuyFlagByReward();

    // Scene data: the catalogue whose bodies it unlocks.
    void SetCatalogue(SkinArray& catalogue) { _catalogue.Set(catalogue); }

private:
    Handle<IBodyPreview> _menuSkin;
    Handle<SkinUnlocker> _unlocker;
    SkinArrayLink _catalogue;
};

} // namespace fb
