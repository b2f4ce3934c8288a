#pragma once
// Sells one random locked item for coins at a price that rises with every purchase ever made. Faces and
// hats come first, bodies only once every face and hat is owned; the reserved pack's items are never
// drawn, so that pack keeps its worth.

#include <memory>

#include "engine/core/Component.hpp"
#include "engine/core/Event.hpp"
#include "engine/core/Handle.hpp"
#include "game/cosmetics/SkinArray.hpp"

namespace fb {

class Button;
class Text;
struct SkinPack;

class RandomSkinUnlocker : public Component {
public:
    static constexpr const char* PurchasesKey = "RandomSkinPurchasesCount";

    // Scene-set.
    void SetPremialPack(std::shared_ptr<const SkinPack> pack) { _premialPack = std::move(pack); }
    void SetParts(Handle<Text> priceText, Handle<Button> buyButton, Handle<SceneObject> notEnoughMoney) {
        _priceText = priceText;
        _buyButton = buyButton;
        _notEnoughMoneyButton = notEnoughMoney;
    }
    void SetPrices(int startPrice, int priceStep) {
        _startPrice = startPrice;
        _priceStep = priceStep;
    }
    void SetUseAfterUnlock(bool use) { _useAfterUnlock = use; }

    static int PurchasesCount();
    int CalculatePrice() const;
    // The buy button: draws, unlocks and charges; false (and nothing charged) when nothing can be drawn.
    bool UnlockRandomSkin();
    void UpdateUI(int currentMoneyAmount);

    // Scene data: the catalogue it draws from.
    void SetCatalogue(SkinArray& catalogue) { _catalogue.Set(catalogue); }

protected:
    void OnCreate() override;
    void OnFirstFrame() override;
    void OnActivate() override;
    void OnDestroyed() override;

private:
    // What can still be drawn of each kind: positions in the catalogue list, owned and reserved left out.
    std::vector<int> Candidates(int kind) const;

    std::shared_ptr<const SkinPack> _premialPack;
    Handle<Text> _priceText;
    Handle<Button> _buyButton;
    Handle<SceneObject> _notEnoughMoneyButton;
    int _startPrice = 1000;
    int _priceStep = 200;
    bool _useAfterUnlock = true;
    bool _initialized = false;
    bool _allHatsUnlocked = false;
    bool _allFacesUnlocked = false;
    bool _allFlagsUnlocked = false;
    Subscription _money;
    SkinArrayLink _catalogue;
};

} // namespace fb
