#pragma once
// Our stand-in for the publisher's ad SDK, which runs over the mediation SDK: it loads its own two units
// and keeps them loaded, shows them by placement with result codes, may stand one kind in for the
// other, refuses interstitials closer together than its own cool-down, and drives the banner. Lives on
// the SDK's kept object next to MaxSdk.

#include <functional>
#include <string>

#include "engine/core/Component.hpp"
#include "engine/core/Event.hpp"
#include "engine/core/Handle.hpp"
#include "platform/ads/AdSdkSettings.hpp"
#include "platform/ads/MaxSdk.hpp"

namespace fb {

enum class PublisherResult { OK, NotInitialized, NotReady, Busy, TooFrequent };

class PublisherSdk : public Component {
public:
    // Runs once after an accepted show: true when the ad was watched to its end (for a rewarded ad:
    // the reward was earned).
    using Finish = std::function<void(bool)>;

    explicit PublisherSdk(PublisherSettings settings) : _settings(std::move(settings)) {}

    static PublisherSdk* Instance();

    PublisherResult ShowInter(const std::string& placement);
    // An interstitial, or a rewarded ad in its place; true when one is being shown.
    bool ShowInterWithSubstitution(SceneObject* instigator, Finish finish, const std::string& placement);
    // When OK, finish runs once after the ad; otherwise it never runs.
    PublisherResult ShowRewarded(SceneObject* instigator, Finish finish, const std::string& placement);
    // A rewarded ad, or an interstitial in its place (watched to its end, it earns the reward).
    bool ShowRewardedWithSubstitution(SceneObject* instigator, Finish finish, const std::string& placement);
    void ToggleBanner(bool show, MaxBannerPosition position);
    // The user's consent to personalised ads, passed on to the mediation SDK under it.
    void SetHasUserConsent(bool consent);
    bool HasUserConsent() const { return _hasUserConsent; }

protected:
    void OnCreate() override;
    void OnFirstFrame() override;

private:
    PublisherResult Check(MaxAdKind kind) const;
    void Begin(MaxAdKind kind, SceneObject* instigator, Finish finish, const std::string& placement);
    void Started();
    void Finished(const std::string& unit, bool watched);

    PublisherSettings _settings;
    bool _started = false;
    bool _bannerCreated = false;
    double _lastInterstitial = -1e9;
    // The show in progress.
    bool _busy = false;
    std::string _unit;
    Finish _finish;
    Handle<SceneObject> _instigator;
    bool _hadInstigator = false;
    bool _earned = false;
    bool _hasUserConsent = false;
};

// The publisher SDK's terms component: the player's acceptance of its terms, raised once.
class PublisherTerms : public Component {
public:
    static PublisherTerms* Instance();
    bool Accepted() const { return _accepted; }
    void AcceptTerms();
    Event<> OnTermsAccepted;

protected:
    void OnCreate() override;

private:
    bool _accepted = false;
};

} // namespace fb
