/*
 * Remembers each cell that passes through Setup, so that one balance subscription can refresh all
 * their markers, and decides at the click whether coins or an ad pay for the item.
 */
#include "game/cosmetics/SkinUnlockByMoneyHandler.hpp"

#include "engine/core/SceneObject.hpp"
#include "game/cosmetics/SkinBuyElement.hpp"
#include "game/cosmetics/SkinUnlockByAdsHandler.hpp"
#include "game/progress/Money.hpp"

namespace fb {

void SkinUnlockByMoneyHandler::OnCreate() {
    Money::OnMoneyChange().Subscribe(
        [this](int balance) {
            for (const Handle<SkinBuyElement>& item : _controlledElements) {
                // Cells are held by handle, so those destroyed since Setup are passed over.
                if (SkinBuyElement* cell = item.Get()) {
                    SetMarkers(*cell, balance);
                }
            }
        },
        this);
}

void SkinUnlockByMoneyHandler::SetMarkers(SkinBuyElement& cell, int balance) const {
    // At a price of 2000, a balance of 2000 shows the money marker and 1999 the ad marker.
    const bool enough = balance >= _skinUnlockPrice;
    if (SceneObject* ads = cell.UnlockableByAdsMarker()) {
        ads->SetActive(!enough);
    }
    if (SceneObject* money = cell.UnlockableByMoneyMarker()) {
        money->SetActive(enough);
    }
}

void SkinUnlockByMoneyHandler::Setup(SkinBuyElement& cell) {
    WireUnlockButton(cell);
    SetMarkers(cell, Money::MoneyCount());
    _controlledElements.push_back(cell.GetHandle<SkinBuyElement>());
}

void SkinUnlockByMoneyHandler::Unlock(SkinBuyElement& cell) {
    // Same threshold as in SetMarkers. Without an ad handler a short balance leaves everything
    // unchanged.
    if (Money::MoneyCount() < _skinUnlockPrice) {
        if (SkinUnlockByAdsHandler* ads = _skinUnlockByAdsHandler.Get()) {
            ads->Unlock(cell);
        }
        return;
    }
    Money::SetMoneyCount(Money::MoneyCount() - _skinUnlockPrice);
    UnlockSkinHandler::Unlock(cell);
}

} // namespace fb
