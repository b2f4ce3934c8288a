#pragma once
// Unlocks a cell's item for a rewarded ad; when no ad can be had it flashes a short no-network
// message that rises and fades.

#include "engine/core/Handle.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/Routine.hpp"
#include "game/ads/AdLinks.hpp"
#include "game/cosmetics/UnlockSkinHandler.hpp"

namespace fb {

class CanvasGroup;
class RectTransform;

class SkinUnlockByAdsHandler : public UnlockSkinHandler {
public:
    static constexpr const char* NoBrokerWarning = "Failed to unlock skin. No AdsWork in scene!";

    // Scene-set: the message panel, which fades through the canvas group on its object.
    void SetNoNetworkMessage(Handle<CanvasGroup> message) { _noNetworkMessage = message; }
    void SetMessageMoveAmplitude(float amplitude) { _messageMoveAmplitude = amplitude; }

    void Setup(SkinBuyElement& skinBuyElement) override;
    void Unlock(SkinBuyElement& skinBuyElement) override;
    // Shows the no-network message, starting over when one is still on screen.
    void ShowNoAD();

    // Scene-set: the broker that shows the unlocking ad.
    void SetAds(AdLinks ads) { _ads = std::move(ads); }

protected:
    void OnFirstFrame() override;
    void OnActivate() override;

private:
    Routine ShowNoNetworkMessage();
    void Capture();
    void CommonUnlock(SkinBuyElement& cell) { UnlockSkinHandler::Unlock(cell); }

    Handle<CanvasGroup> _noNetworkMessage;
    float _messageMoveAmplitude = 60;
    Handle<RectTransform> _noNetworkMessageRectTransform;
    Vec2 _noNetworkMessageAnchorPos{};
    bool _captured = false;
    RoutineHandle _noNetworkMessageR;
    AdLinks _ads;
};

} // namespace fb
