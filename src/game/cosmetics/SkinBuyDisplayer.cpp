/*
 * Keeps an upgrade's buy button matching what the player can afford. UpdateInfo() runs at the
 * start, shortly after, on each money change and after a purchase; it restyles the button and has
 * ListenWith() point the press at one of two events. The press itself buys nothing: a listener of
 * the event decides what follows, and TryBuyUpgrade() is there for it to call.
 */
#include "game/cosmetics/SkinBuyDisplayer.hpp"

#include <string>

#include "engine/ui/Button.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Text.hpp"
#include "game/economy/AbstractUpgrade.hpp"
#include "game/economy/UpgradePurchase.hpp"
#include "game/progress/Money.hpp"

namespace fb {

void SkinBuyDisplayer::OnFirstFrame() {
    StartRoutine(Start());
}

Routine SkinBuyDisplayer::Start() {
    UpdateInfo();
    Money::OnMoneyChange().Subscribe([this](int) { UpdateInfo(); }, this);
    // Once more a moment later, when the rest of the screen has set itself up.
    co_await WaitSeconds(0.1);
    UpdateInfo();
}

// The listener holds the event by reference, which works because the events passed in are members
// of this component and the listener is tied to the same component.
void SkinBuyDisplayer::ListenWith(Event<>& event) {
    Button* button = _parts.UpgradeButton.Get();
    if (!button) {
        return;
    }
    // Only this component's own listener is replaced; the scene's listeners on the button stay.
    button->RemoveListener(_buttonListener);
    _buttonListener = button->AddListener([&event] { event.Raise(); }, this);
}

void SkinBuyDisplayer::UpdateInfo() {
    AbstractUpgrade* upgrade = _parts.Upgrade.Get();
    if (!upgrade) {
        return;
    }
    const bool condition = upgrade->Condition();
    // Having exactly the cost is enough: 500 coins buy an upgrade that costs 500.
    if (condition && Money::MoneyCount() >= upgrade->Cost()) {
        if (Text* cost = _parts.CostText.Get()) {
            cost->SetText(std::to_string(upgrade->Cost()));
        }
        if (Image* image = _parts.ButtonImage.Get()) {
            image->SetColor(_parts.BuyColor);
        }
        if (Image* currency = _parts.CurrencyImage.Get()) {
            currency->SetSprite(_parts.MoneyIcon);
        }
        ListenWith(OnBuyEvent);
        return;
    }
    if (Image* image = _parts.ButtonImage.Get()) {
        image->SetColor(_parts.NoColor);
    }
    // The icon decides for both parts: without it the caption is not shown either.
    if (condition && _parts.UseAd && _parts.AdIcon) {
        if (Text* cost = _parts.CostText.Get()) {
            cost->SetMessage(_parts.AdCaption);
        }
        if (Image* currency = _parts.CurrencyImage.Get()) {
            currency->SetSprite(_parts.AdIcon);
        }
    }
    ListenWith(OnNoMoneyEvent);
    // Once nothing is left to buy the button stays off.
    if (!condition) {
        if (Button* button = _parts.UpgradeButton.Get()) {
            button->SetInteractable(false);
        }
    }
}

void SkinBuyDisplayer::TryBuyUpgrade() {
    Handle<SkinBuyDisplayer> self = GetHandle<SkinBuyDisplayer>();
    // The callback may run after an ad has played, when this component could be gone, so it holds
    // a handle and looks the component up again instead of capturing this.
    BuyUpgrade(_parts.Upgrade, _parts.UseAd, [self] {
        if (SkinBuyDisplayer* s = self.Get()) {
            s->UpdateInfo();
        }
    });
}

} // namespace fb
