#pragma once
// Our stand-in for the ad mediation SDK. It lives on the kept "AdSdk" object for the whole run, loads
// ads in simulated time, fills them or not as the run's ad profile says (nothing fills offline), and
// shows them as real screens over the game: a banner strip at the bottom of the safe area, a
// full-screen interstitial whose close button appears after a countdown, and a rewarded ad that pays
// once its countdown runs out unless it is skipped. Every notification is raised on the main thread.

#include <map>
#include <optional>
#include <string>

#include "engine/core/Component.hpp"
#include "engine/core/Event.hpp"
#include "engine/core/Handle.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/Random.hpp"
#include "platform/ads/AdSdkSettings.hpp"

namespace fb {

class AdScreens;
class MaxSdk;
class PublisherSdk;
class PublisherTerms;
class World;

// The SDK stand-ins of the running engine (one set per run, held in the engine's services).
struct AdSdkSlots {
    Handle<MaxSdk> Max;
    Handle<PublisherSdk> Publisher;
    Handle<PublisherTerms> Terms;
    // The slots of the running engine, or nullptr with none running.
    static AdSdkSlots* Current();
};

enum class MaxAdKind { Interstitial, Rewarded, Banner };

// What the SDK tells about one ad: its unit, the network that filled it and what the impression paid
// (US dollars).
struct MaxAdInfo {
    std::string AdUnitIdentifier;
    std::string NetworkName;
    double Revenue = 0;
    // Whether the ad was asked for as a personalised one (the user's consent at its load).
    bool Personalised = false;
};

struct MaxErrorInfo {
    int Code = 0;
    std::string Message;
};

struct MaxSdkConfiguration {
    bool IsSuccessfullyInitialized = true;
};

enum class MaxBannerPosition { BottomCenter };

// The notifications of one ad kind, raised for every ad of that kind whoever asked for it.
struct MaxAdEvents {
    Event<std::string, MaxAdInfo> Loaded;
    Event<std::string, MaxErrorInfo> LoadFailed;
    Event<std::string, MaxAdInfo> Displayed;
    Event<std::string, MaxErrorInfo, MaxAdInfo> DisplayFailed;
    Event<std::string, MaxAdInfo> Clicked;
    Event<std::string, MaxAdInfo> Hidden;
    Event<std::string, MaxAdInfo> RevenuePaid;
    Event<std::string, MaxAdInfo> RewardReceived; // rewarded ads only
};

class MaxSdk : public Component {
public:
    static constexpr const char* ObjectName = "AdSdk";
    static constexpr const char* NetworkName = "Simulated Exchange";
    // Error codes of the notifications.
    static constexpr int NoFill = 204;
    static constexpr int NoNetwork = -1009;
    static constexpr int NotReady = -24;
    static constexpr int AlreadyShowing = -23;

    explicit MaxSdk(AdSdkSettings settings) : _settings(std::move(settings)) {}

    // The SDK of the run, or nullptr before it is created.
    static MaxSdk* Instance();
    const AdSdkSettings& Settings() const { return _settings; }

    // Starts the SDK with its key; OnSdkInitialized follows after a short while. A second call does
    // nothing. The key is never written anywhere.
    void InitializeSdk(const std::string& sdkKey);
    bool IsInitialized() const { return _initialized; }
    // Raised once the SDK is ready (its configuration is then at hand); listeners that come later can
    // test IsInitialized.
    Event<> OnSdkInitialized;
    const MaxSdkConfiguration& Configuration() const { return _configuration; }

    MaxAdEvents Interstitial;
    MaxAdEvents Rewarded;
    MaxAdEvents Banner;

    void LoadInterstitial(const std::string& adUnitId) { Load(adUnitId, MaxAdKind::Interstitial); }
    void LoadRewardedAd(const std::string& adUnitId) { Load(adUnitId, MaxAdKind::Rewarded); }
    bool IsInterstitialReady(const std::string& adUnitId) const {
        return IsReady(adUnitId, MaxAdKind::Interstitial);
    }
    bool IsRewardedAdReady(const std::string& adUnitId) const {
        return IsReady(adUnitId, MaxAdKind::Rewarded);
    }
    // The error code of the last failed load of any unit of this kind since that unit last loaded, or 0
    // (nothing failed, or a load is under way with no answer yet).
    int LastLoadError(MaxAdKind kind) const;
    void ShowInterstitial(const std::string& adUnitId) { Show(adUnitId, MaxAdKind::Interstitial); }
    void ShowRewardedAd(const std::string& adUnitId) { Show(adUnitId, MaxAdKind::Rewarded); }

    // The banner loads on creation and refreshes on its own; show and hide only change what is seen.
    void CreateBanner(const std::string& adUnitId, MaxBannerPosition position);
    void SetBannerBackgroundColor(const std::string& adUnitId, Color color);
    void ShowBanner(const std::string& adUnitId);
    void HideBanner(const std::string& adUnitId);
    bool IsBannerShown() const { return _bannerShown; }
    bool IsBannerLoaded() const { return _bannerLoaded; }
    // The banner strip's height in screen pixels, and its top as a fraction of the screen height from
    // the bottom, whether or not it is on screen: what the game keeps clear of the banner.
    float BannerHeightPixels() const;
    float BannerTopFraction() const;

    // The user's consent to personalised ads. Until it is given, every ad is asked for as a
    // non-personalised one; an ad keeps what held when it was loaded.
    void SetHasUserConsent(bool consent);
    bool HasUserConsent() const { return _hasUserConsent; }

    // The SDK's own diagnostics screen (closed by its "DebuggerCloseButton").
    void ShowMediationDebugger();

    // The full-screen ad on screen, if any.
    std::optional<MaxAdKind> ShowingAd() const { return _showing; }
    // What the player's taps do: close (once the close button is up), skip a rewarded ad, click the ad.
    void CloseAd();
    void SkipAd();
    void ClickAd();

    // Creates the kept SDK object with this stand-in (and, when the game goes through it, the
    // publisher SDK) once per run, and starts the SDK with the key of the settings; returns the live one
    // when it exists already. The publisher's terms component is always there.
    static MaxSdk* Start(World& world, bool withPublisherSdk = true);

protected:
    void OnCreate() override;
    void OnFrame() override;

private:
    struct UnitState {
        MaxAdKind Kind = MaxAdKind::Interstitial;
        bool Loading = false;
        bool Ready = false;
        bool Personalised = false;
        int LastError = 0;
    };
    MaxAdEvents& EventsOf(MaxAdKind kind);
    void Load(const std::string& unit, MaxAdKind kind);
    bool IsReady(const std::string& unit, MaxAdKind kind) const;
    void Show(const std::string& unit, MaxAdKind kind);
    // Decides a load: nullopt when it fills, else why not.
    std::optional<MaxErrorInfo> DrawFill();
    double LoadSeconds() const;
    MaxAdInfo InfoFor(const std::string& unit, MaxAdKind kind) const;
    void EndShow(bool raiseHidden);
    Routine Initialise();
    Routine LoadAd(std::string unit);
    Routine RunInterstitial();
    Routine RunRewarded();
    Routine RunBanner(std::string unit);

    AdSdkSettings _settings;
    bool _initializing = false;
    bool _initialized = false;
    MaxSdkConfiguration _configuration;
    std::map<std::string, UnitState> _units;
    SeededRandom _random;
    std::shared_ptr<AdScreens> _screens;
    std::optional<MaxAdKind> _showing;
    std::string _showingUnit;
    MaxAdInfo _showingInfo;
    bool _closable = false;
    bool _rewardEarned = false;
    RoutineHandle _showRoutine;
    std::string _bannerUnit;
    bool _bannerCreated = false;
    bool _bannerShown = false;
    bool _bannerLoaded = false;
    Color _bannerColor{0, 0, 0, 1};
    int _impressions = 0;
    bool _hasUserConsent = false;
    bool _consentTold = false;
};

} // namespace fb
