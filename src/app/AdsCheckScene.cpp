/*
 * Builds a scene of four ad buttons and a coin counter, and registers it under a hidden name.
 * Build runs once per opening and only lays out objects; the work happens later, in the button
 * listeners. Each listener looks up the ad broker at the moment of the tap and does nothing when
 * there is none, so the scene can be opened without an ad layer.
 */
#include "app/AdsCheckScene.hpp"

#include <string>

#include "engine/core/Log.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/core/Translation.hpp"
#include "engine/core/World.hpp"
#include "engine/render/Camera.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Text.hpp"
#include "game/ads/AdsWork.hpp"
#include "game/ads/RewardButtonStatus.hpp"
#include "game/frontend/MoneyShower.hpp"
#include "game/progress/Money.hpp"
#include "game/scenes/ProcessObject.hpp"
#include "game/scenes/UiKit.hpp"

namespace fb {

namespace {
// The caption "+50 COINS (AD)" below is a separate literal, so a change here has to be made there
// too.
constexpr int RewardCoins = 50;

void Build(World& world) {
    EnsureProcessObject(world);
    world.CreateObject("Main Camera")->AddComponent<Camera>()->SetBackground({0.2f, 0.24f, 0.3f, 1});
    SceneObject* canvas = ui::Canvas(world, "AdsCheckCanvas", 0);
    SceneObject* title = ui::Anchored(world, "Title", canvas, {0.5f, 1}, {0, -260}, {1000, 160});
    ui::Label(world, "Text", title, "Ad check", 110, Color::White());
    SceneObject* coins = ui::Anchored(world, "Coins", canvas, {0.5f, 1}, {0, -420}, {1000, 120});
    Text* coinText = ui::Label(world, "Text", coins, "", 72, Color::White());
    // Build writes no balance into this label, which starts empty; it only hands the label to the
    // component.
    coins->AddComponent<MoneyShower>()->SetMoneyText(coinText->GetHandle<Text>());

    Button* rewarded = ui::MakeButton(world, "RewardedButton", canvas, "+50 COINS (AD)",
                                      {0.2f, 0.7f, 0.3f, 1}, {0.5f, 0.5f}, {0, 260}, {760, 190}, 64);
    rewarded->Object().AddComponent<RewardButtonStatus>()->SetAds(AdLinks::Current());
    rewarded->AddSceneListener([] {
        if (AdsWork* broker = AdsWork::Manager()) {
            AdRequestPtr request = AdRequest::Make("ads_reward_getsoftmoney");
            // The coins are paid in the reward callback and not at the tap, so a request that
            // earns no reward pays nothing. The balance is read when the callback runs: 120 coins
            // at that moment become 170.
            request->OnReward.Append([] {
                Money::SetMoneyCount(Money::MoneyCount() + RewardCoins);
                Log::Info("Ad check: reward paid");
            });
            broker->CallReward(request);
        }
    });
    Button* interstitial = ui::MakeButton(world, "InterstitialButton", canvas, "INTERSTITIAL",
                                          {0.3f, 0.45f, 0.85f, 1}, {0.5f, 0.5f}, {0, 20}, {760, 190}, 64);
    interstitial->AddSceneListener([] {
        if (AdsWork* broker = AdsWork::Manager()) {
            broker->CallInterstitial(AdRequest::Make("ads_check_interstitial"));
        }
    });
    Button* banner = ui::MakeButton(world, "BannerButton", canvas, "BANNER ON/OFF", {0.5f, 0.5f, 0.55f, 1},
                                    {0.5f, 0.5f}, {0, -220}, {760, 190}, 64);
    // Shared ownership keeps the flag alive after Build returns, and all copies of the listener
    // toggle the same value. It changes only when a broker is there to receive it.
    auto shown = std::make_shared<bool>(false);
    banner->AddSceneListener([shown] {
        if (AdsWork* broker = AdsWork::Manager()) {
            *shown = !*shown;
            broker->SetBannerStatus(*shown);
        }
    });
    // The interstitial's long-load wait, off in the shipped settings (rewarded requests wait there): an
    // interstitial asked for before it has loaded shows the loading overlay until it loads or the
    // player gives up.
    Button* wait = ui::MakeButton(world, "WaitForLoadButton", canvas, "INTERSTITIAL WAIT: OFF",
                                  {0.5f, 0.5f, 0.55f, 1}, {0.5f, 0.5f}, {0, -460}, {760, 190}, 50);
    // The listener outlives this function, so it keeps a handle and checks it on each tap instead
    // of holding a raw pointer to the caption.
    Handle<Text> waitCaption = wait->Object().GetComponentInChildren<Text>()->GetHandle<Text>();
    wait->AddSceneListener([waitCaption] {
        if (AdsWork* broker = AdsWork::Manager()) {
            // The new state is derived from the broker's own flag, so the scene keeps no second
            // copy that could drift from it.
            const bool on = !broker->AllowInterstitialLongLoad;
            broker->AllowInterstitialLongLoad = on;
            if (Text* t = waitCaption.Get()) {
                t->SetMessage(
                    std::string(on ? TrNoop("INTERSTITIAL WAIT: ON") : TrNoop("INTERSTITIAL WAIT: OFF")));
            }
        }
    });
}
} // namespace

void RegisterAdsCheckScene(World& world) {
    world.RegisterScene("__ads_check", Build);
}

} // namespace fb
