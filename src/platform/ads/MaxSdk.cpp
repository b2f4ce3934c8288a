/*
 * Simulates ad loads, shows and their events with timed routines in real seconds. Nothing loads
 * until Initialise has finished. A full-screen load records its unit in _units, waits, lets
 * DrawFill decide, and raises Loaded or LoadFailed. Show uses up a ready unit, fills the _showing
 * fields and starts a countdown routine; taps, Escape or the Cancel profile then lead to EndShow,
 * which clears _showing. The banner runs apart from this in an endless routine, and OnFrame hands
 * its current state to the screens.
 */
#include "platform/ads/MaxSdk.hpp"

#include <cmath>

#include "engine/core/Application.hpp"
#include "engine/core/Input.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/core/Screen.hpp"
#include "engine/core/Translation.hpp"
#include "engine/core/World.hpp"
#include "engine/runtime/Engine.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/RectTransform.hpp"
#include "platform/ads/AdProfile.hpp"
#include "platform/ads/AdScreens.hpp"
#include "platform/ads/PublisherSdk.hpp"

namespace fb {

namespace {
// Over the game's canvases and its fader, like a system window.
constexpr int AdCanvasOrder = 1000;

const char* KindName(MaxAdKind kind) {
    switch (kind) {
    case MaxAdKind::Interstitial:
        return "interstitial";
    case MaxAdKind::Rewarded:
        return "rewarded";
    case MaxAdKind::Banner:
        return "banner";
    }
    return "?";
}
} // namespace

AdSdkSlots* AdSdkSlots::Current() {
    return Engine::Exists() ? &Engine::Current().GetServices().Get<AdSdkSlots>() : nullptr;
}

MaxSdk* MaxSdk::Instance() {
    AdSdkSlots* slots = AdSdkSlots::Current();
    return slots ? slots->Max.Get() : nullptr;
}

// A live SDK is returned as it is, and withPublisherSdk then has no effect. One that is waiting to
// be destroyed does not count, so a new object is built and takes over the slot in OnCreate.
MaxSdk* MaxSdk::Start(World& world, bool withPublisherSdk) {
    if (MaxSdk* live = Instance(); live && !live->IsDestroyPending()) {
        return live;
    }
    AdSdkSettings settings = AdSdkSettings::Load();
    SceneObject* object = world.CreateObject(ObjectName);
    RectTransform::Ensure(*object);
    object->AddComponent<Canvas>()->SetSortingOrder(AdCanvasOrder);
    world.KeepAcrossLoads(object);
    // Copied out first, because settings is moved into the component below and must not be read
    // after that.
    PublisherSettings publisher = settings.Publisher;
    std::string key = settings.SdkKey;
    auto* sdk = object->AddComponent<MaxSdk>(std::move(settings));
    if (withPublisherSdk) {
        object->AddComponent<PublisherSdk>(std::move(publisher));
    }
    object->AddComponent<PublisherTerms>();
    sdk->InitializeSdk(key);
    return sdk;
}

void MaxSdk::OnCreate() {
    if (AdSdkSlots* slots = AdSdkSlots::Current()) {
        slots->Max = GetHandle<MaxSdk>();
    }
    // Flaky fills follow the run's seed, so a flaky run can be replayed.
    std::uint64_t seed = Engine::Exists() ? Engine::Current().Options().Seed.value_or(0) : 0;
    // Without a seed option the value is 0 ^ 0xad5, so unseeded runs all draw the same sequence
    // too. The xor keeps this generator from starting on the run's plain seed.
    _random = SeededRandom(seed ^ 0xad5u);
    _screens = std::make_shared<AdScreens>(
        Object(), *this,
        AdScreens::Actions{[this] { CloseAd(); }, [this] { SkipAd(); }, [this] { ClickAd(); }});
}

void MaxSdk::InitializeSdk(const std::string& sdkKey) {
    // _initializing stays true after the start has finished, so one call is all that ever gets
    // past here.
    if (_initializing || _initialized) {
        return;
    }
    // An empty key is only warned about; the start goes ahead.
    if (sdkKey.empty()) {
        Log::Warning("Ad SDK started without an SDK key");
    }
    _initializing = true;
    Log::Info(std::string("Ad SDK starting, ad profile ") + ToString(CurrentAdProfile()));
    StartRoutine(Initialise());
}

Routine MaxSdk::Initialise() {
    co_await WaitRealSeconds(_settings.InitSeconds);
    // Set before the event, so that a listener can load ads or create the banner straight from
    // OnSdkInitialized.
    _initialized = true;
    Log::Info("Ad SDK initialised");
    OnSdkInitialized.Raise();
}

MaxAdEvents& MaxSdk::EventsOf(MaxAdKind kind) {
    switch (kind) {
    case MaxAdKind::Rewarded:
        return Rewarded;
    case MaxAdKind::Banner:
        return Banner;
    case MaxAdKind::Interstitial:
        break;
    }
    return Interstitial;
}

double MaxSdk::LoadSeconds() const {
    return CurrentAdProfile() == AdProfile::Slow ? _settings.SlowLoadSeconds : _settings.LoadSeconds;
}

// The network is tested before the profile, so an offline run reports NoNetwork even under NoFill.
// Only the Flaky profile draws from _random, so a replay needs the same loads in the same order.
std::optional<MaxErrorInfo> MaxSdk::DrawFill() {
    if (!Application::InternetReachable()) {
        return MaxErrorInfo{NoNetwork, "No internet connection"};
    }
    switch (CurrentAdProfile()) {
    case AdProfile::NoFill:
        return MaxErrorInfo{NoFill, "No fill"};
    case AdProfile::Flaky:
        // With a chance of 0.5, a draw of 0.3 fills and a draw of 0.5 does not.
        if (_random.NextDouble() >= _settings.FlakyFillChance) {
            return MaxErrorInfo{NoFill, "No fill"};
        }
        break;
    default:
        break;
    }
    return std::nullopt;
}

MaxAdInfo MaxSdk::InfoFor(const std::string& unit, MaxAdKind kind) const {
    double ecpm = kind == MaxAdKind::Rewarded ? _settings.RewardedEcpm
                  : kind == MaxAdKind::Banner ? _settings.BannerEcpm
                                              : _settings.InterstitialEcpm;
    // A full-screen ad is what its load asked for; the banner refreshes under the consent of the moment.
    auto it = _units.find(unit);
    // A full-screen unit that was never loaded has no entry and also takes the current consent.
    // The lookup uses find, so asking adds no entry.
    const bool personalised =
        kind != MaxAdKind::Banner && it != _units.end() ? it->second.Personalised : _hasUserConsent;
    // The eCPM is for a thousand impressions: 4.2 becomes 0.0042 dollars for this one.
    return {unit, NetworkName, ecpm / 1000.0, personalised};
}

void MaxSdk::SetHasUserConsent(bool consent) {
    // _consentTold lets the first call through even when it says false, which is also the starting
    // value.
    if (_consentTold && consent == _hasUserConsent) {
        return;
    }
    _consentTold = true;
    _hasUserConsent = consent;
    Log::Info(consent ? "Ad SDK user consent: personalised ads"
                      : "Ad SDK user consent: none, ads are not personalised");
    if (consent || !_initialized) {
        return;
    }
    // A withdrawn consent holds for the ads already waiting too: each one loaded as personalised is
    // dropped and loaded again without.
    for (auto& [unit, state] : _units) {
        if (state.Ready && state.Personalised && !(_showing && _showingUnit == unit)) {
            // No event tells of the drop. The unit just stops being ready until LoadAd raises
            // Loaded or LoadFailed for it.
            state.Ready = false;
            // LoadAd is started here without going through Load, so the flag must be set by hand;
            // it keeps a Load call in the meantime from starting a second routine.
            state.Loading = true;
            state.Personalised = false;
            Log::Info(std::string("Ad SDK dropped the personalised ") + KindName(state.Kind) + " ad " + unit);
            StartRoutine(LoadAd(unit));
        }
    }
}

void MaxSdk::Load(const std::string& unit, MaxAdKind kind) {
    // Too early a call raises no LoadFailed, so a caller waiting for an answer would get none.
    if (!_initialized) {
        Log::Warning(std::string("Ad SDK not initialised, cannot load the ") + KindName(kind) + " " + unit);
        return;
    }
    UnitState& state = _units[unit];
    state.Kind = kind;
    // A repeated request is dropped silently. After a failure both flags are clear, so the same
    // unit can be asked for again.
    if (state.Loading || state.Ready) {
        return;
    }
    state.Loading = true;
    // Consent is fixed at the request, not at the fill; InfoFor reads it back from here.
    state.Personalised = _hasUserConsent;
    StartRoutine(LoadAd(unit));
}

// The unit is taken by value because the routine goes on after the caller's string may be gone.
Routine MaxSdk::LoadAd(std::string unit) {
    co_await WaitRealSeconds(LoadSeconds());
    UnitState& state = _units[unit];
    // Cleared before any event, so a LoadFailed listener can call Load again at once. Nothing here
    // retries by itself.
    state.Loading = false;
    MaxAdEvents& events = EventsOf(state.Kind);
    if (auto error = DrawFill()) {
        state.LastError = error->Code;
        events.LoadFailed.Raise(unit, *error);
        co_return;
    }
    state.LastError = 0;
    state.Ready = true;
    events.Loaded.Raise(unit, InfoFor(unit, state.Kind));
}

// The map is sorted by unit id, so with several failed units the first id wins. Load leaves
// LastError alone: a retry under way still reports the earlier failure until a fill clears it.
int MaxSdk::LastLoadError(MaxAdKind kind) const {
    for (const auto& [unit, state] : _units) {
        if (state.Kind == kind && state.LastError != 0) {
            return state.LastError;
        }
    }
    return 0;
}

bool MaxSdk::IsReady(const std::string& unit, MaxAdKind kind) const {
    auto it = _units.find(unit);
    return it != _units.end() && it->second.Kind == kind && it->second.Ready;
}

void MaxSdk::Show(const std::string& unit, MaxAdKind kind) {
    MaxAdEvents& events = EventsOf(kind);
    MaxAdInfo info = InfoFor(unit, kind);
    // Tested before readiness and before any state changes, so a refused ad stays ready for a
    // later Show.
    if (_showing) {
        events.DisplayFailed.Raise(unit, MaxErrorInfo{AlreadyShowing, "Another ad is showing"}, info);
        return;
    }
    if (!IsReady(unit, kind)) {
        events.DisplayFailed.Raise(unit, MaxErrorInfo{NotReady, "Ad not ready"}, info);
        return;
    }
    // An ad can be shown once; the unit has to be loaded again afterwards. This and the fields
    // below are set before the events, whose listeners may call back into the SDK.
    _units[unit].Ready = false;
    _showing = kind;
    _showingUnit = unit;
    _showingInfo = info;
    _closable = false;
    _rewardEarned = false;
    // The count so far picks the creative: the first impression passes 0, the next one 1.
    _screens->ShowFullScreen(kind == MaxAdKind::Rewarded, _impressions);
    ++_impressions;
    Log::Info(std::string("Showing ") + KindName(kind) + " ad " + unit +
              (info.Personalised ? "" : " (non-personalised)"));
    events.Displayed.Raise(unit, info);
    // Paid on display, so a rewarded ad that is skipped later has still earned its revenue.
    events.RevenuePaid.Raise(unit, info);
    // A listener may have closed the ad already.
    if (_showing == kind && _showingUnit == unit) {
        _showRoutine = StartRoutine(kind == MaxAdKind::Rewarded ? RunRewarded() : RunInterstitial());
    }
}

Routine MaxSdk::RunInterstitial() {
    // Rounded up to whole seconds: 3 counts 3, 2, 1, and 2.5 would also take three seconds. Zero
    // makes the ad closable at once.
    for (int left = int(std::ceil(_settings.InterstitialCloseAfterSeconds)); left > 0; --left) {
        _screens->SetCountdown(
            TrFormat("You can close this ad in {seconds}", {{"seconds", std::to_string(left)}}));
        co_await WaitRealSeconds(1);
    }
    _screens->SetCountdown("");
    _closable = true;
    _screens->ShowCloseButton();
}

Routine MaxSdk::RunRewarded() {
    const bool viewerLeaves = CurrentAdProfile() == AdProfile::Cancel;
    double watched = 0;
    for (int left = int(std::ceil(_settings.RewardedSeconds)); left > 0; --left) {
        _screens->SetCountdown(TrFormat("Reward in {seconds} s", {{"seconds", std::to_string(left)}}));
        co_await WaitRealSeconds(1);
        watched += 1;
        // Checked once a second: with 1.5, one second watched is too few, so the viewer leaves
        // after two. No reward is raised on this path.
        if (viewerLeaves && watched >= _settings.CancelAfterSeconds) {
            // The handle is emptied first, or EndShow would stop the very routine that is calling
            // it.
            _showRoutine = {};
            EndShow(true);
            co_return;
        }
    }
    _screens->SetCountdown(Tr("Reward earned!"));
    // Set before the event; from here SkipAd does nothing and closing takes over. The reward is
    // paid as the countdown ends, so RewardReceived comes before Hidden.
    _rewardEarned = true;
    _closable = true;
    _screens->ShowCloseButton();
    Rewarded.RewardReceived.Raise(_showingUnit, _showingInfo);
}

void MaxSdk::EndShow(bool raiseHidden) {
    if (!_showing) {
        return;
    }
    // A countdown left running after a skip would go on to pay the reward.
    if (_showRoutine) {
        StopRoutine(_showRoutine);
        _showRoutine = {};
    }
    // Copied and reset before Hidden is raised, so a listener can show the next ad from it without
    // being refused as AlreadyShowing, and that Show cannot overwrite the values being reported.
    MaxAdKind kind = *_showing;
    std::string unit = _showingUnit;
    MaxAdInfo info = _showingInfo;
    _showing.reset();
    _screens->HideFullScreen();
    if (raiseHidden) {
        EventsOf(kind).Hidden.Raise(unit, info);
    }
}

void MaxSdk::CloseAd() {
    if (_showing && _closable) {
        EndShow(true);
    }
}

void MaxSdk::SkipAd() {
    // Works only during the countdown, and the ad is hidden without a reward.
    if (_showing == MaxAdKind::Rewarded && !_rewardEarned) {
        EndShow(true);
    }
}

void MaxSdk::ClickAd() {
    if (_showing) {
        EventsOf(*_showing).Clicked.Raise(_showingUnit, _showingInfo);
    }
}

void MaxSdk::CreateBanner(const std::string& adUnitId, MaxBannerPosition) {
    // One banner per run: later calls are ignored, whatever their id. A call before initialisation
    // does not set the flag, so it can be repeated.
    if (_bannerCreated) {
        return;
    }
    if (!_initialized) {
        Log::Warning("Ad SDK not initialised, cannot create the banner " + adUnitId);
        return;
    }
    _bannerCreated = true;
    _bannerUnit = adUnitId;
    StartRoutine(RunBanner(adUnitId));
}

// The banner loads at once and then refreshes on a fixed beat; every fill while it is on screen is an
// impression.
Routine MaxSdk::RunBanner(std::string unit) {
    while (true) {
        co_await WaitRealSeconds(LoadSeconds());
        if (auto error = DrawFill()) {
            // A failed refresh also empties a strip that was filled, until a later fill.
            _bannerLoaded = false;
            Banner.LoadFailed.Raise(unit, *error);
        } else {
            _bannerLoaded = true;
            if (_bannerShown) {
                // OnFrame passes this count as the creative, so a counted refresh also changes
                // what the strip shows.
                ++_impressions;
            }
            MaxAdInfo info = InfoFor(unit, MaxAdKind::Banner);
            Banner.Loaded.Raise(unit, info);
            if (_bannerShown) {
                Banner.RevenuePaid.Raise(unit, info);
            }
        }
        // The wait starts after the load's answer, so with the defaults the answers come 31.2
        // seconds apart (30 + 1.2).
        co_await WaitRealSeconds(_settings.BannerRefreshSeconds);
    }
}

void MaxSdk::SetBannerBackgroundColor(const std::string&, Color color) {
    _bannerColor = color;
}

void MaxSdk::ShowBanner(const std::string& adUnitId) {
    // Only the unit given to CreateBanner matches. This sets a flag that OnFrame reads, so a
    // banner shown before its first fill appears as the empty slot.
    if (adUnitId == _bannerUnit) {
        _bannerShown = true;
    }
}

void MaxSdk::HideBanner(const std::string& adUnitId) {
    if (adUnitId == _bannerUnit) {
        _bannerShown = false;
    }
}

float MaxSdk::BannerHeightPixels() const {
    return _settings.BannerHeight * Screen::Density();
}

float MaxSdk::BannerTopFraction() const {
    if (Screen::Height() <= 0) {
        return 0;
    }
    // With a safe area starting at 60 pixels, a 150-pixel strip and a 2100-pixel screen this gives
    // 210 / 2100 = 0.1.
    return (Screen::SafeArea().y + BannerHeightPixels()) / float(Screen::Height());
}

void MaxSdk::OnFrame() {
    // The strip follows the safe area, which a window resize or rotation can move.
    const Canvas* canvas = Object().GetComponent<Canvas>();
    float scale = canvas ? canvas->ScaleFactor() : 1.0f;
    Rect safe = Screen::SafeArea();
    // Screen pixels become canvas units: at a scale of 2, a safe area 1080 pixels wide is 540
    // units.
    Rect area{safe.x / scale, safe.y / scale, safe.width / scale, BannerHeightPixels() / scale};
    // A full-screen ad takes the whole screen: the banner steps aside until it closes.
    _screens->SetBanner(_bannerShown && !_showing, _bannerLoaded, _bannerColor, _impressions, area);
    // Escape (the back key) closes a finished ad as its close button does, and the debugger.
    if (Input::KeyDown(Key::Escape)) {
        // During a countdown neither branch applies, so Escape does nothing.
        if (_showing && _closable) {
            EndShow(true);
        } else if (!_showing) {
            _screens->HideDebugger();
        }
    }
}

// The lines are a snapshot taken at the call; they do not follow later loads.
void MaxSdk::ShowMediationDebugger() {
    auto ready = [this](const std::string& unit, MaxAdKind kind) {
        return std::string(IsReady(unit, kind) ? "ready" : "not ready");
    };
    // Unit ids are not secret; the SDK key is, and is left out.
    std::vector<std::string> lines{
        "MEDIATION DEBUGGER",
        "",
        std::string("SDK: ") + (_initialized ? "initialised" : "starting"),
        std::string("Ad profile: ") + ToString(CurrentAdProfile()),
        std::string("Network: ") + (Application::InternetReachable() ? "reachable" : "offline"),
        "Interstitial " + _settings.InterstitialUnit + ": " +
            ready(_settings.InterstitialUnit, MaxAdKind::Interstitial),
        "Rewarded " + _settings.RewardedUnit + ": " + ready(_settings.RewardedUnit, MaxAdKind::Rewarded),
        "Banner " + _settings.BannerUnit + ": " + (_bannerLoaded ? "loaded" : "not loaded"),
        "Impressions: " + std::to_string(_impressions),
    };
    _screens->ShowDebugger(lines);
}

} // namespace fb
