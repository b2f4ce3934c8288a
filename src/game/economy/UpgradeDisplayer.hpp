#pragma once
// One upgrade button: shows the upgrade's effect and price, coloured and enabled by whether coins or a
// rewarded ad can pay for it, and performs the purchase.

#include "engine/core/Component.hpp"
#include "engine/core/Handle.hpp"
#include "engine/core/Math.hpp"
#include "game/ads/AdLinks.hpp"

namespace fb {

class AbstractUpgrade;
class Button;
class Image;
class Text;

class UpgradeDisplayer : public Component {
public:
    // Scene-set.
    void SetUpgrade(Handle<AbstractUpgrade> upgrade) { _currentUpgrade = upgrade; }
    void SetButton(Handle<Button> button, Handle<Image> image) {
        _upgradeButton = button;
        _buttonImage = image;
    }
    void SetTexts(Handle<Text> value, Handle<Text> cost) {
        _valueText = value;
        _costText = cost;
    }
    void SetUseAd(bool useAd) { _useAd = useAd; }
    void SetColors(Color buy, Color ads, Color disabled) {
        _buyColor = buy;
        _adsColor = ads;
        _disabledColor = disabled;
    }

    // The button's click target.
    void TryBuyUpgrade();
    // Redraws the button for the current balance and ad state.
    void UpdateInfo();

    // Scene-set: the broker asked whether a rewarded ad can pay for the upgrade.
    void SetAds(AdLinks ads) { _ads = std::move(ads); }

protected:
    void OnFirstFrame() override;

private:
    Handle<AbstractUpgrade> _currentUpgrade;
    Handle<Button> _upgradeButton;
    Handle<Text> _valueText;
    Handle<Text> _costText;
    bool _useAd = false;
    Handle<Image> _buttonImage;
    Color _buyColor = Color::White();
    Color _adsColor = Color::White();
    Color _disabledColor = Color::White();
    AdLinks _ads;
};

} // namespace fb
