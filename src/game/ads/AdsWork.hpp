#pragma once
// The ad broker: the one entry through which the game asks for an ad. For each request it shows the
// asked kind, lets a loaded ad of the other kind stand in, waits behind the loading overlay, or skips
// the ad and runs the caller's continuation at once. It holds no SDK code: the mediation adapter on its
// own object supplies the ad kinds and the ad analytics. One broker lives for the whole run.

#include <memory>

#include "engine/core/Component.hpp"
#include "engine/core/Handle.hpp"
#include "game/ads/AdInterfaces.hpp"
#include "game/ads/AdRequest.hpp"

namespace fb {

class AdsWork : public Component {
public:
    static constexpr double LateInitSeconds = 0.66;
    static constexpr const char* HeldRequestError = "Current ad request not null";

    // The live broker, or nullptr.
    static AdsWork* Manager();

    // Scene-set switches; every one is off unless the scene turns it on.
    bool LateInit = false;
    bool UseInterstitial = false;
    bool UseRewarded = false;
    bool UseBanner = false;
    bool AllowCrossAd = false;
    bool AllowInterstitialLongLoad = false;
    bool AllowRewardedLongLoad = false;
    // On: the broker initialises itself at start-up; off: it waits for Init from the consent step.
    void SetAllowAutoInit(bool allow) { _allowAutoInit = allow; }
    // Scene-set: the overlay shown while a request waits for an ad.
    void SetLoadingScreen(Handle<SceneObject> screen) { _loadingScreen = screen; }

    // Debug switches, constant off in this build.
    static constexpr bool DebugNotAd = false;
    static constexpr bool Debug_InterstitialNotLoad = false;
    static constexpr bool Debug_RewardNotLoad = false;

    // One-time set-up: keeps the object across loads and initialises the adapter found on it.
    void Init();
    bool IsInit() const { return _isInit; }

    void CallInterstitial(AdRequestPtr request);
    void CallReward(AdRequestPtr request);
    // Before Init the wish is kept and applied by Init (a battle started straight from the command line
    // asks for its banner before the broker's first frame).
    void SetBannerStatus(bool show);
    // The player leaves the loading overlay: the held request is not waited for any more.
    void CloseLoading();
    // Whether an interstitial (or, with cross ads, a rewarded ad in its place) can be served.
    bool IsInterstitialLoaded();
    bool IsRewardLoaded();

    const AdRequestPtr& CurrentAd() const { return _currentAd; }
    // Holding a request while another is held is refused with an error.
    void SetCurrentAd(AdRequestPtr request);

protected:
    // Takes the broker's place at once when there is none, so what the scene asks of it while it is
    // being built finds it; a second broker still leaves on its first frame.
    void OnCreate() override;
    void OnFirstFrame() override;

private:
    Routine StartUp();
    // Steps 1 and 2 of both calls: hold the request, release it when it closes.
    void Hold(const AdRequestPtr& request);
    void Skip(const AdRequestPtr& request);
    void WaitForLoad(AdRequestPtr request, bool interstitial);
    void SetOverlay(bool shown);

    Handle<SceneObject> _loadingScreen;
    bool _allowAutoInit = true;
    bool _isInit = false;
    bool _bannerWanted = false;
    Handle<IAdAdapter> _adAdapter;
    Handle<IAdInterstitial> _adInterstitial;
    Handle<IAdRewarded> _adRewarded;
    Handle<IAdBanner> _adBanner;
    Handle<IAdAnalytic> _adAnalytic;
    AdRequestPtr _currentAd;
};

} // namespace fb
