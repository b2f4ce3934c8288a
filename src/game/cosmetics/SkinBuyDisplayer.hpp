#pragma once
// The buy button of a purchasable upgrade in the skin screens: shows the price, and tells the scene
// through its own button listener whether a press buys or finds the coins short.

#include <string>

#include "engine/core/Component.hpp"
#include "engine/core/Event.hpp"
#include "engine/core/Handle.hpp"
#include "engine/core/Math.hpp"
#include "engine/render/Sprite.hpp"

namespace fb {

class AbstractUpgrade;
class Button;
class Image;
class Text;

class SkinBuyDisplayer : public Component {
public:
    struct Parts {
        Handle<AbstractUpgrade> Upgrade;
        Handle<Button> UpgradeButton;
        Handle<Text> CostText;
        Handle<Image> ButtonImage, CurrencyImage;
        SpritePtr MoneyIcon;
        Color BuyColor = Color::White(), NoColor = Color::White();
        bool UseAd = false;
        // While coins are short and an ad may stand in, the price and its coin give way to these
        // (when set), so the button says what a press will do.
        std::string AdCaption;
        SpritePtr AdIcon;
    };
    // Scene-set.
    void SetParts(Parts parts) { _parts = std::move(parts); }

    // Buys one level with coins, or for a rewarded ad when coins are short and ads are allowed.
    void TryBuyUpgrade();
    void UpdateInfo();

    Event<> OnBuyEvent;
    Event<> OnNoMoneyEvent;

protected:
    void OnFirstFrame() override;

private:
    Routine Start();
    void ListenWith(Event<>& event);

    Parts _parts;
    Subscription _buttonListener;
};

} // namespace fb
