/*
 * Every redraw goes through UpdateInfo, which reads the balance, the upgrade and the ad broker
 * afresh and then writes the widgets. The first frame, coin changes, language changes and
 * completed purchases all lead there, while a click passes to BuyUpgrade.
 */
#include "game/economy/UpgradeDisplayer.hpp"

#include <string>

#include "engine/core/Application.hpp"
#include "engine/core/Translation.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Text.hpp"
#include "game/ads/AdsWork.hpp"
#include "game/economy/AbstractUpgrade.hpp"
#include "game/economy/UpgradePurchase.hpp"
#include "game/progress/Money.hpp"

namespace fb {

void UpgradeDisplayer::OnFirstFrame() {
    UpdateInfo();
    Money::OnMoneyChange().Subscribe([this](int) { UpdateInfo(); }, this);
    // The cell's lines are words in the player's language, which may change while it shows.
    if (Translations* translations = Translations::Current()) {
        translations->Changed().Subscribe([this] { UpdateInfo(); }, this);
    }
}

void UpgradeDisplayer::UpdateInfo() {
    AbstractUpgrade* upgrade = _currentUpgrade.Get();
    if (!upgrade) {
        return;
    }
    std::string value;
    std::string cost;
    Color color;
    bool interactable;
    AdsWork* ads = _ads.Broker.Get();
    // Coins come before the ad, the same order BuyUpgrade uses, so the label matches what a click
    // spends. With 150 coins and a price of 190, a loaded ad is offered if allowed.
    if (Money::MoneyCount() >= upgrade->Cost()) {
        value = upgrade->UpgradeText();
        cost = std::to_string(upgrade->Cost()) + " <sprite name=coin>";
        color = _buyColor;
        // An affordable upgrade whose Condition is false keeps its price and buy colour but can't
        // be pressed.
        interactable = upgrade->Condition();
    } else if (_useAd && ads && ads->IsRewardLoaded()) {
        value = upgrade->UpgradeText();
        cost = "<sprite name=ad>";
        color = _adsColor;
        interactable = Application::InternetReachable() && upgrade->Condition();
    } else {
        value = Tr("No AD");
        cost = Tr("No Money");
        color = _disabledColor;
        interactable = false;
    }
    if (Text* t = _valueText.Get()) {
        t->SetText(value);
    }
    if (Text* t = _costText.Get()) {
        t->SetText(cost);
    }
    if (Image* image = _buttonImage.Get()) {
        image->SetColor(color);
    }
    if (Button* button = _upgradeButton.Get()) {
        button->SetInteractable(interactable);
    }
}

void UpgradeDisplayer::TryBuyUpgrade() {
    // An ad's reward can arrive after this component is gone, so the callback holds a handle and
    // checks it instead of capturing this.
    Handle<UpgradeDisplayer> self = GetHandle<UpgradeDisplayer>();
    BuyUpgrade(_currentUpgrade, _useAd, [self] {
        if (UpgradeDisplayer* s = self.Get()) {
            s->UpdateInfo();
        }
    });
}

} // namespace fb
