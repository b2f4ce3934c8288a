/*
 * Offers coins for watching a rewarded ad. The amount is never stored: it is worked out for the
 * text and again when the reward arrives, so the payment follows the level and purchase count of
 * that moment.
 */
#include "game/economy/ExtraMoney.hpp"

#include <string>

#include "engine/core/Math.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/ui/Text.hpp"
#include "game/ads/AskForAd.hpp"
#include "game/economy/IncomeUpgrade.hpp"
#include "game/progress/Level.hpp"
#include "game/progress/Money.hpp"

namespace fb {

int ExtraMoney::MoneyToGet() const {
    IncomeUpgrade* income = _income.Get();
    int count = income ? income->Count() : 0;
    // The sum is formed in 64 bits and then limited to the int range. With 2 purchases at level
    // index 5 it is 3 * (400 + 60 + 500) = 2880.
    return SaturateToInt(3 * (400 + 30LL * count + 100LL * Level::Current()));
}

void ExtraMoney::ShowAmount() {
    if (Text* text = _extraMoneyText.Get()) {
        text->SetText("+" + std::to_string(MoneyToGet()));
    }
}

void ExtraMoney::OnActivate() {
    ShowAmount();
}

void ExtraMoney::OpenMenu() {
    if (SceneObject* panel = _extraMoneyPanel.Get()) {
        panel->SetActive(true);
    }
    ShowAmount();
}

void ExtraMoney::GetMoreMoney() {
    Handle<ExtraMoney> self = GetHandle<ExtraMoney>();
    Handle<SceneObject> panel = _extraMoneyPanel;
    AskForRewardedAd("ads_reward_getsoftmoney", [self, panel](AdRequest& request) {
        request.OnReward.Append([self] {
            if (ExtraMoney* s = self.Get()) {
                Money::SetMoneyCount(SaturatingAdd(Money::MoneyCount(), s->MoneyToGet()));
            }
        });
        // The panel closes when the ad is displayed, independently of whether the reward is
        // granted.
        request.OnDisplay.Append([panel] {
            if (SceneObject* p = panel.Get()) {
                p->SetActive(false);
            }
        });
    });
}

bool ExtraMoney::TryOpen() {
    Object().SetActive(true);
    return true;
}

} // namespace fb
