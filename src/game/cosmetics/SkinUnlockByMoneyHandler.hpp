#pragma once
// Unlocks a cell's item for a fixed coin price, handing the cell to the ad handler when coins are
// short; keeps the money and ad markers of its cells in step with the balance.

#include <vector>

#include "engine/core/Handle.hpp"
#include "game/cosmetics/UnlockSkinHandler.hpp"

namespace fb {

class SkinUnlockByAdsHandler;

class SkinUnlockByMoneyHandler : public UnlockSkinHandler {
public:
    static constexpr int DefaultPrice = 2000;

    // Scene-set.
    void SetPrice(int price) { _skinUnlockPrice = price; }
    int Price() const { return _skinUnlockPrice; }
    void SetAdsHandler(Handle<SkinUnlockByAdsHandler> handler) { _skinUnlockByAdsHandler = handler; }

    void Setup(SkinBuyElement& skinBuyElement) override;
    void Unlock(SkinBuyElement& skinBuyElement) override;

protected:
    void OnCreate() override;

private:
    void SetMarkers(SkinBuyElement& cell, int balance) const;

    int _skinUnlockPrice = DefaultPrice;
    Handle<SkinUnlockByAdsHandler> _skinUnlockByAdsHandler;
    std::vector<Handle<SkinBuyElement>> _controlledElements;
};

} // namespace fb
