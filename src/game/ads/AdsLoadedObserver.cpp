/*
 * Asks the broker the same question the game would, so the light also counts an ad of the other
 * kind while cross ads are allowed.
 */
#include "game/ads/AdsLoadedObserver.hpp"

#include "engine/ui/Image.hpp"
#include "game/ads/AdLoadingStatus.hpp"
#include "game/ads/AdsWork.hpp"

namespace fb {

void AdsLoadedObserver::OnAfterFrame() {
    Image* icon = _icon.Get();
    AdsWork* broker = _ads.Broker.Get();
    if (!icon) {
        return;
    }
    // Without a live broker the light shows not available.
    bool loaded =
        broker && (_type == ADTYPE::Inter ? broker->IsInterstitialLoaded() : broker->IsRewardLoaded());
    icon->SetColor(loaded ? AdLoadingStatus::Available : AdLoadingStatus::NotAvailable);
}

} // namespace fb
