/*
 * Shows one ad at a time through MaxSdk and tells the caller how it ended. Once the mediation SDK
 * is up, Started hooks its events and requests both units. A show then passes Check, is recorded
 * and launched by Begin, and ends in Finished when MaxSdk reports that unit hidden or failed to
 * display. _busy, _unit, _finish, _instigator and _earned describe that one show, so Begin must
 * only follow a Check that returned OK. PublisherTerms is separate: a one-way flag with an event.
 */
#include "platform/ads/PublisherSdk.hpp"

#include "engine/core/Log.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/core/Time.hpp"

namespace fb {

PublisherSdk* PublisherSdk::Instance() {
    // Null without a current AdSdkSlots or when the slot's handle gives no object, so callers have
    // to test the result.
    AdSdkSlots* slots = AdSdkSlots::Current();
    return slots ? slots->Publisher.Get() : nullptr;
}

void PublisherSdk::OnCreate() {
    if (AdSdkSlots* slots = AdSdkSlots::Current()) {
        slots->Publisher = GetHandle<PublisherSdk>();
    }
}

PublisherTerms* PublisherTerms::Instance() {
    AdSdkSlots* slots = AdSdkSlots::Current();
    return slots ? slots->Terms.Get() : nullptr;
}

void PublisherTerms::OnCreate() {
    if (AdSdkSlots* slots = AdSdkSlots::Current()) {
        slots->Terms = GetHandle<PublisherTerms>();
    }
}

void PublisherSdk::OnFirstFrame() {
    MaxSdk* max = MaxSdk::Instance();
    if (!max) {
        Log::Warning("Publisher ad SDK: no mediation SDK in the run");
        return;
    }
    // The SDK may already be up by the first frame; that case starts directly instead of waiting
    // for the event.
    if (max->IsInitialized()) {
        Started();
        return;
    }
    max->OnSdkInitialized.Subscribe([this] { Started(); }, this);
}

// Keeps both units loaded: a failed load retries after a pause, a closed ad is replaced at once.
void PublisherSdk::Started() {
    MaxSdk* max = MaxSdk::Instance();
    // A second call does nothing. Without _started the handlers would be subscribed twice, and
    // each closed ad would request two loads.
    if (_started || !max) {
        return;
    }
    _started = true;
    for (MaxAdEvents* events : {&max->Interstitial, &max->Rewarded}) {
        // Both event sets have the same type, so the address tells which kind this pass handles.
        const bool rewarded = events == &max->Rewarded;
        const std::string unit = rewarded ? _settings.RewardedID : _settings.InterstitialID;
        // Captures copies, because unit and rewarded end with this loop pass while the handlers
        // live on. MaxSdk is looked up again on each run, since a scheduled reload happens later
        // and the instance may be gone by then.
        auto load = [unit, rewarded] {
            if (MaxSdk* m = MaxSdk::Instance()) {
                rewarded ? m->LoadRewardedAd(unit) : m->LoadInterstitial(unit);
            }
        };
        events->LoadFailed.Subscribe(
            [this, unit, load](const std::string& failed, MaxErrorInfo) {
                if (failed == unit) {
                    ScheduleCall("Reload " + unit, _settings.ReloadSeconds, load);
                }
            },
            this);
        events->Hidden.Subscribe(
            [this, unit, load, rewarded](const std::string& hidden, MaxAdInfo) {
                if (hidden == unit) {
                    // An interstitial is watched once it closes; a rewarded ad only with its reward.
                    Finished(unit, rewarded ? _earned : true);
                    // Comes after Finished, so the caller has its answer before the replacement is
                    // requested.
                    load();
                }
            },
            this);
        events->DisplayFailed.Subscribe(
            [this, unit, load](const std::string& failed, MaxErrorInfo, MaxAdInfo) {
                if (failed == unit) {
                    Finished(unit, false);
                    load();
                }
            },
            this);
        load();
    }
    max->Rewarded.RewardReceived.Subscribe(
        [this](const std::string& unit, MaxAdInfo) {
            // Only notes the reward; the caller hears of it when the ad closes. A reward for a
            // unit other than the one being shown is ignored.
            if (_busy && unit == _unit) {
                _earned = true;
            }
        },
        this);
}

// Changes no state, so the substitution methods can try one kind and then the other. The first
// obstacle found is the one reported: an interstitial inside its cool-down gives TooFrequent even
// if none is loaded.
PublisherResult PublisherSdk::Check(MaxAdKind kind) const {
    MaxSdk* max = MaxSdk::Instance();
    if (!_started || !max) {
        return PublisherResult::NotInitialized;
    }
    if (_busy || max->ShowingAd()) {
        return PublisherResult::Busy;
    }
    if (kind == MaxAdKind::Interstitial) {
        // Counted in real time from the start of the last interstitial. With a cool-down of 30
        // seconds and a show at 100, a request at 129 is refused and one at 130 passes. The
        // initial -1e9 lets the first one through.
        if (Time::RealTimeSinceStartup() - _lastInterstitial < _settings.InterstitialCooldownSeconds) {
            return PublisherResult::TooFrequent;
        }
        return max->IsInterstitialReady(_settings.InterstitialID) ? PublisherResult::OK
                                                                  : PublisherResult::NotReady;
    }
    return max->IsRewardedAdReady(_settings.RewardedID) ? PublisherResult::OK : PublisherResult::NotReady;
}

void PublisherSdk::Begin(MaxAdKind kind, SceneObject* instigator, Finish finish,
                         const std::string& placement) {
    MaxSdk* max = MaxSdk::Instance();
    // All state is set before the show call, so an event raised during that call already finds its
    // show recorded.
    _busy = true;
    _earned = false;
    _finish = std::move(finish);
    _instigator = instigator ? instigator->GetHandle() : nullptr;
    // An empty handle could mean "no instigator given" or "instigator destroyed"; this flag lets
    // Finished tell them apart.
    _hadInstigator = instigator != nullptr;
    Log::Info("Publisher ad SDK shows " + placement);
    if (kind == MaxAdKind::Interstitial) {
        _unit = _settings.InterstitialID;
        _lastInterstitial = Time::RealTimeSinceStartup();
        max->ShowInterstitial(_unit);
    } else {
        _unit = _settings.RewardedID;
        max->ShowRewardedAd(_unit);
    }
}

void PublisherSdk::Finished(const std::string& unit, bool watched) {
    // Drops events for units not being shown here, and a second report for the same show.
    if (!_busy || unit != _unit) {
        return;
    }
    // The show is closed before the callback runs, so the callback may begin another one, which
    // fills _finish anew. A moved-from std::function has an unspecified value, hence the explicit
    // reset.
    _busy = false;
    Finish finish = std::move(_finish);
    _finish = nullptr;
    // The callback belongs to the object that asked; once that is gone nobody is waiting.
    if (finish && !(_hadInstigator && !_instigator)) {
        finish(watched);
    }
}

PublisherResult PublisherSdk::ShowInter(const std::string& placement) {
    PublisherResult result = Check(MaxAdKind::Interstitial);
    if (result == PublisherResult::OK) {
        Begin(MaxAdKind::Interstitial, nullptr, nullptr, placement);
    }
    return result;
}

bool PublisherSdk::ShowInterWithSubstitution(SceneObject* instigator, Finish finish,
                                             const std::string& placement) {
    if (Check(MaxAdKind::Interstitial) == PublisherResult::OK) {
        Begin(MaxAdKind::Interstitial, instigator, std::move(finish), placement);
        return true;
    }
    // The cool-down applies to interstitials only, so a rewarded ad can step in after TooFrequent.
    // finish then gets true only if the reward was earned.
    if (Check(MaxAdKind::Rewarded) == PublisherResult::OK) {
        Begin(MaxAdKind::Rewarded, instigator, std::move(finish), placement);
        return true;
    }
    return false;
}

PublisherResult PublisherSdk::ShowRewarded(SceneObject* instigator, Finish finish,
                                           const std::string& placement) {
    PublisherResult result = Check(MaxAdKind::Rewarded);
    if (result == PublisherResult::OK) {
        Begin(MaxAdKind::Rewarded, instigator, std::move(finish), placement);
    }
    return result;
}

bool PublisherSdk::ShowRewardedWithSubstitution(SceneObject* instigator, Finish finish,
                                                const std::string& placement) {
    // finish is passed as a copy: if the rewarded ad is refused, the original is still needed for
    // the interstitial below.
    if (ShowRewarded(instigator, finish, placement) == PublisherResult::OK) {
        return true;
    }
    if (Check(MaxAdKind::Interstitial) == PublisherResult::OK) {
        Begin(MaxAdKind::Interstitial, instigator, std::move(finish), placement);
        return true;
    }
    return false;
}

void PublisherSdk::ToggleBanner(bool show, MaxBannerPosition position) {
    MaxSdk* max = MaxSdk::Instance();
    if (!max) {
        return;
    }
    if (show && !_bannerCreated) {
        max->CreateBanner(_settings.BannerID, position);
        // Creation counts only once the SDK is initialized; until then each show request creates
        // the banner again.
        _bannerCreated = max->IsInitialized();
    }
    show ? max->ShowBanner(_settings.BannerID) : max->HideBanner(_settings.BannerID);
}

void PublisherSdk::SetHasUserConsent(bool consent) {
    if (consent != _hasUserConsent) {
        Log::Info(consent ? "Publisher ad SDK: personalised ads" : "Publisher ad SDK: non-personalised ads");
    }
    // Starts out false, so a first call with false logs nothing, yet the choice is still passed on
    // to MaxSdk.
    _hasUserConsent = consent;
    if (MaxSdk* max = MaxSdk::Instance()) {
        max->SetHasUserConsent(consent);
    }
}

void PublisherTerms::AcceptTerms() {
    if (_accepted) {
        return;
    }
    // Set before raising, so a handler sees Accepted() as true and a nested AcceptTerms returns at
    // once.
    _accepted = true;
    OnTermsAccepted.Raise();
}

} // namespace fb
