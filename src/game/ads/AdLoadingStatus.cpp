/*
 * Colours three lights from two sources: the rewarded and interstitial lights ask the broker again
 * at each load notice, while the banner light follows the SDK's loaded and failed events directly.
 */
#include "game/ads/AdLoadingStatus.hpp"

#include "engine/ui/Image.hpp"
#include "game/ads/AdsWork.hpp"
#include "platform/ads/MaxSdk.hpp"

namespace fb {

namespace {
void Paint(const Handle<Image>& image, bool available) {
    if (Image* i = image.Get()) {
        i->SetColor(available ? AdLoadingStatus::Available : AdLoadingStatus::NotAvailable);
    }
}
} // namespace

void AdLoadingStatus::OnFirstFrame() {
    StartRoutine(FirstPaint());
    if (MaxSdk* sdk = _ads.Sdk.Get()) {
        sdk->Rewarded.Loaded.Subscribe([this](std::string, MaxAdInfo) { CheckReward(); }, this);
        sdk->Interstitial.Loaded.Subscribe([this](std::string, MaxAdInfo) { CheckInter(); }, this);
        sdk->Banner.Loaded.Subscribe([this](std::string, MaxAdInfo) { SetBanner(true); }, this);
        sdk->Banner.LoadFailed.Subscribe([this](std::string, MaxErrorInfo) { SetBanner(false); }, this);
    }
}

Routine AdLoadingStatus::FirstPaint() {
    co_await NextPhysicsStep();
    CheckReward();
    CheckInter();
    // The broker is not asked about the banner, so its light is painted red here and turns green
    // at the next load notice.
    SetBanner(false);
}

void AdLoadingStatus::SetBanner(bool loaded) {
    Paint(_bannerStatusDisplayer, loaded);
}

void AdLoadingStatus::CheckInter() {
    AdsWork* broker = _ads.Broker.Get();
    // Without a live broker the light shows red, the same as for an ad not loaded.
    Paint(_interStatusDisplayer, broker && broker->IsInterstitialLoaded());
}

void AdLoadingStatus::CheckReward() {
    AdsWork* broker = _ads.Broker.Get();
    Paint(_rewardedStatusDisplayer, broker && broker->IsRewardLoaded());
}

} // namespace fb
