/*
 * Takes each ad request through a fixed series of attempts: show the asked kind, let the other
 * kind stand in, wait for a load, or skip. The request being served is held in _currentAd and
 * released by a step added to its own OnClose, so whoever shows the ad has to run that action. The
 * adapter and the ad kinds are looked up once, in Init, and kept as handles; until then they are
 * empty and a request ends in a skip. Start-up claims the broker's place on creation, removes a
 * second broker on its first frame, and then runs Init at once, after a delay, or when someone
 * else calls it.
 */
#include "game/ads/AdsWork.hpp"

#include "engine/core/Log.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/core/World.hpp"
#include "engine/runtime/Engine.hpp"
#include "game/ads/AdConsent.hpp"

namespace fb {

namespace {
// The live broker of the running engine.
struct ManagerSlot {
    Handle<AdsWork> Broker;
};
// The slot is one of the engine's services, so without an engine there is none and callers must
// test for nullptr.
ManagerSlot* Slot() {
    return Engine::Exists() ? &Engine::Current().GetServices().Get<ManagerSlot>() : nullptr;
}

template <class I> Handle<I> Find(SceneObject& object) {
    return InterfaceHandle(object.GetComponent<I>());
}
} // namespace

AdsWork* AdsWork::Manager() {
    ManagerSlot* slot = Slot();
    return slot ? slot->Broker.Get() : nullptr;
}

void AdsWork::OnCreate() {
    ManagerSlot* slot = Slot();
    AdsWork* live = Manager();
    // A broker already marked for destruction does not block its successor, for example when one
    // is replaced within the same frame.
    if (slot && (!live || live->IsDestroyPending())) {
        slot->Broker = GetHandle<AdsWork>();
    }
}

void AdsWork::OnFirstFrame() {
    StartRoutine(StartUp());
}

Routine AdsWork::StartUp() {
    // A surplus broker takes its whole object with it, adapter included, and returns before Init,
    // so the second adapter is never initialised by it.
    if (AdsWork* live = Manager(); live && live != this && !live->IsDestroyPending()) {
        GetWorld().Destroy(&Object());
        co_return;
    }
    // Claims the place again, since the broker that held it when this one was created may have
    // gone by now.
    if (ManagerSlot* slot = Slot()) {
        slot->Broker = GetHandle<AdsWork>();
    }
    if (!_allowAutoInit) {
        co_return;
    }
    if (LateInit) {
        co_await WaitSeconds(LateInitSeconds);
    }
    Init();
}

void AdsWork::Init() {
    if (_isInit) {
        return;
    }
    // Set before the work starts, so Init runs once even when no adapter is found; a later call
    // does not search again.
    _isInit = true;
    GetWorld().KeepAcrossLoads(&Object());
    _adAdapter = Find<IAdAdapter>(Object());
    if (IAdAdapter* adapter = _adAdapter.Get()) {
        adapter->Init();
        // The player's data consent holds for every ad asked for from now on, and follows each answer.
        adapter->SetPersonalisedAds(AdConsent::PersonalisedAds());
        AdConsent::Changed().Subscribe(
            [this](bool personalised) {
                // The adapter is fetched again for every answer, because it may be gone by the
                // time the consent changes.
                if (IAdAdapter* a = _adAdapter.Get()) {
                    a->SetPersonalisedAds(personalised);
                }
            },
            this);
    } else {
        Log::Error("No ad adapter on the ad broker's object");
    }
    // These searches must follow the adapter's Init: an adapter may add its ad kinds and analytics
    // to this object only there, as AppLovinAdapter does, and an earlier search would leave the
    // handles empty.
    _adInterstitial = Find<IAdInterstitial>(Object());
    _adRewarded = Find<IAdRewarded>(Object());
    _adBanner = Find<IAdBanner>(Object());
    _adAnalytic = Find<IAdAnalytic>(Object());
    // Applies a banner wish that came before the banner handle was filled.
    if (_bannerWanted) {
        SetBannerStatus(true);
    }
}

// A null request is always accepted and releases the held one. A real request is refused while any
// is held, even the same one.
void AdsWork::SetCurrentAd(AdRequestPtr request) {
    if (request && _currentAd) {
        Log::Error(HeldRequestError);
        return;
    }
    _currentAd = std::move(request);
}

void AdsWork::Hold(const AdRequestPtr& request) {
    // Emptied first, so a new request replaces the held one and SetCurrentAd cannot refuse it
    // here. A request that comes back after a wait passes through the same way.
    _currentAd = nullptr;
    SetCurrentAd(request);
    request->AllowCrossAd = AllowCrossAd;
    Log::Info(request->PlacementName);
    // The release does not check which request is held: a late close of an older request empties it too.
    Handle<AdsWork> self = GetHandle<AdsWork>();
    request->OnClose.Append([self] {
        if (AdsWork* broker = self.Get()) {
            broker->_currentAd = nullptr;
        }
    });
}

void AdsWork::Skip(const AdRequestPtr& request) {
    request->OnClose.Run();
    _currentAd = nullptr;
}

void AdsWork::SetOverlay(bool shown) {
    if (SceneObject* overlay = _loadingScreen.Get()) {
        overlay->SetActive(shown);
    }
}

// Both kinds wait on the rewarded implementation's load action, whichever kind was asked for.
void AdsWork::WaitForLoad(AdRequestPtr request, bool interstitial) {
    IAdRewarded* rewarded = _adRewarded.Get();
    // Without a rewarded implementation no load would ever end the wait, so the request is skipped
    // at once and the overlay never appears.
    if (!rewarded) {
        Skip(request);
        return;
    }
    Handle<AdsWork> self = GetHandle<AdsWork>();
    rewarded->OnAdLoad().Append([self, request, interstitial] {
        if (AdsWork* broker = self.Get()) {
            interstitial ? broker->CallInterstitial(request) : broker->CallReward(request);
        }
    });
    rewarded->OnAdLoad().Append([self] {
        if (AdsWork* broker = self.Get()) {
            broker->SetOverlay(false);
        }
    });
    SetOverlay(true);
}

void AdsWork::CallInterstitial(AdRequestPtr request) {
    if (!request) {
        return;
    }
    Hold(request);
    if (!UseInterstitial) {
        Skip(request);
        return;
    }
    if (IAdInterstitial* interstitial = _adInterstitial.Get();
        interstitial && interstitial->TryCallInterstitial(request)) {
        if (IAdAnalytic* analytic = _adAnalytic.Get()) {
            analytic->VideoAdsAvailable(AdType::interstitial, request->PlacementName, AdResult::success);
        }
        return;
    }
    IAdAdapter* adapter = _adAdapter.Get();
    IAdRewarded* rewarded = _adRewarded.Get();
    if (adapter && rewarded && adapter->IsRewardedLoaded() && AllowCrossAd &&
        rewarded->TryCallRewarded(request)) {
        return;
    }
    if (AllowInterstitialLongLoad) {
        WaitForLoad(request, true);
        return;
    }
    Skip(request);
}

void AdsWork::CallReward(AdRequestPtr request) {
    if (!request) {
        return;
    }
    Hold(request);
    if (!UseRewarded) {
        // Rewards are granted without an ad, after the caller's close step; nothing is reported.
        request->OnClose.Run();
        request->OnReward.Run();
        return;
    }
    if (IAdRewarded* rewarded = _adRewarded.Get(); rewarded && rewarded->TryCallRewarded(request)) {
        if (IAdAnalytic* analytic = _adAnalytic.Get()) {
            analytic->VideoAdsAvailable(AdType::rewarded, request->PlacementName, AdResult::success);
        }
        return;
    }
    IAdAdapter* adapter = _adAdapter.Get();
    IAdInterstitial* interstitial = _adInterstitial.Get();
    if (adapter && interstitial && adapter->IsInterstitialLoaded() && AllowCrossAd) {
        // An interstitial has no reward of its own: its close pays the reward, then closes.
        AdAction combined = request->OnReward;
        AdAction close = request->OnClose;
        combined.Append([close] { close.Run(); });
        request->OnClose.Clear();
        request->OnClose.Append([combined] { combined.Run(); });
        if (interstitial->TryCallInterstitial(request)) {
            return;
        }
    }
    if (AllowRewardedLongLoad) {
        WaitForLoad(request, false);
        return;
    }
    // After a failed stand-in the close step is the combined one, so the caller still gets its reward.
    Skip(request);
}

void AdsWork::SetBannerStatus(bool show) {
    _bannerWanted = show;
    IAdBanner* banner = _adBanner.Get();
    if (!banner) {
        return;
    }
    // With UseBanner off, a wish to show counts as a wish to hide. IsOpen is checked both ways, so
    // repeating the same wish does not call the banner again.
    if (show && UseBanner) {
        if (!banner->IsOpen()) {
            banner->ShowBanner();
        }
    } else if (banner->IsOpen()) {
        banner->HideBanner();
    }
}

void AdsWork::CloseLoading() {
    SetOverlay(false);
    // The local copy keeps the request alive while its action runs, even if that action changes
    // _currentAd. The caller hears OnNotWaited here, not OnClose.
    if (AdRequestPtr held = _currentAd) {
        held->OnNotWaited.Run();
    }
    _currentAd = nullptr;
    // Drops the waiting steps, so an ad that loads later does not open for a player who has
    // already left the overlay.
    if (IAdInterstitial* interstitial = _adInterstitial.Get()) {
        interstitial->OnAdLoad().Clear();
    }
    if (IAdRewarded* rewarded = _adRewarded.Get()) {
        rewarded->OnAdLoad().Clear();
    }
}

bool AdsWork::IsInterstitialLoaded() {
    IAdAdapter* adapter = _adAdapter.Get();
    return adapter && (adapter->IsInterstitialLoaded() || (AllowCrossAd && adapter->IsRewardedLoaded()));
}

bool AdsWork::IsRewardLoaded() {
    IAdAdapter* adapter = _adAdapter.Get();
    return adapter && (adapter->IsRewardedLoaded() || (AllowCrossAd && adapter->IsInterstitialLoaded()));
}

} // namespace fb
