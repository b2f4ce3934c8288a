/*
 * Follows the buy button of a skin upgrade across its price of 100 coins, one short and then
 * exact. A press raises one of two events depending on the money, while TryBuyUpgrade makes the
 * purchase or turns to the ad. The label and icon switch between the ad offer and the price as the
 * money changes.
 */
#include <gtest/gtest.h>

#include "engine/core/SceneObject.hpp"
#include "engine/render/Sprite.hpp"
#include "engine/runtime/Engine.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Text.hpp"
#include "game/cosmetics/SkinBuyDisplayer.hpp"
#include "game/economy/SkinUpgrade.hpp"
#include "game/economy/UpgradePurchase.hpp"
#include "game/progress/Money.hpp"
#include "support/TempDir.hpp"

namespace fb {
namespace {

TEST(SkinBuyDisplayerTest, PressRaisesBuyOrNoMoneyAndBuyingTakesThePriceOnly) {
    test::TempDir dir;
    Engine engine{{.DataDir = dir.Path(), .Seed = 1}};
    SceneObject* o = engine.GetWorld().CreateObject("Buy");
    auto* upgrade = o->AddComponent<SkinUpgrade>();
    auto* button = o->AddComponent<Button>();
    auto* cost = engine.GetWorld().CreateObject("Cost", o)->AddComponent<Text>();
    auto* buy = o->AddComponent<SkinBuyDisplayer>();
    SkinBuyDisplayer::Parts parts;
    parts.Upgrade = upgrade->GetHandle<AbstractUpgrade>();
    parts.UpgradeButton = button->GetHandle<Button>();
    parts.CostText = cost->GetHandle<Text>();
    auto* currency = engine.GetWorld().CreateObject("Currency", o)->AddComponent<Image>();
    parts.CurrencyImage = currency->GetHandle<Image>();
    parts.MoneyIcon = Sprite::FromRgba("coin", 1, 1, {1, 2, 3, 255});
    parts.UseAd = true;
    parts.AdCaption = "FREE";
    parts.AdIcon = Sprite::FromRgba("ad", 1, 1, {1, 2, 3, 255});
    buy->SetParts(parts);
    int bought = 0, shortOf = 0;
    buy->OnBuyEvent.Subscribe([&] { ++bought; });
    buy->OnNoMoneyEvent.Subscribe([&] { ++shortOf; });
    Money::SetMoneyCount(99);
    // Gives the new components some frames to start before their labels are read.
    engine.RunSeconds(0.2);

    // One short: the button offers the ad, the press says so, and a purchase asks for the ad without
    // touching the coins.
    EXPECT_EQ(cost->GetText(), "FREE");
    EXPECT_EQ(currency->GetSprite(), parts.AdIcon);
    button->Click();
    EXPECT_EQ(shortOf, 1);
    EXPECT_EQ(UpgradeAdPlacement(*upgrade), "ad_reward_skinunlock");
    buy->TryBuyUpgrade();
    // The press and the refused purchase must leave both the 99 coins and the upgrade count as
    // they were.
    EXPECT_EQ(Money::MoneyCount(), 99);
    EXPECT_EQ(upgrade->Count(), 0);

    // No frame runs between this line and the checks, so the label has to refresh on the money
    // change itself. 100 is exactly the price and already counts as enough.
    Money::SetMoneyCount(100);
    EXPECT_EQ(cost->GetText(), "100");
    EXPECT_EQ(currency->GetSprite(), parts.MoneyIcon);
    button->Click();
    EXPECT_EQ(bought, 1);
    // Still 1 from the first press: a press raises one event or the other, not both.
    EXPECT_EQ(shortOf, 1);
    buy->TryBuyUpgrade();
    // The price is taken once, 100 - 100 = 0, and the count rises with it.
    EXPECT_EQ(Money::MoneyCount(), 0);
    EXPECT_EQ(upgrade->Count(), 1);
}

} // namespace
} // namespace fb
