#pragma once
// The loading overlay's own way out: a request waiting behind it is given up when the rewarded ad it
// waits for fails to load, or when it has not loaded within the scene's limit. Giving up leaves the
// overlay as its "No thanks" button does and says for a moment that no video can be had. With no limit
// set the overlay stays until the player leaves it.

#include "engine/core/Component.hpp"
#include "engine/core/Handle.hpp"
#include "game/ads/AdLinks.hpp"

namespace fb {

class SceneObject;

class AdLoadingScreen : public Component {
public:
    // How long the no-video line stays up after a wait is given up.
    static constexpr double MessageSeconds = 1.8;

    // The broker it gives up for and the SDK whose failed loads end a wait.
    explicit AdLoadingScreen(AdLinks ads) : _ads(std::move(ads)) {}

    // Scene-set: the no-video line (kept outside the overlay, which closes) and the limit in seconds of
    // real time (0: none).
    void SetParts(Handle<SceneObject> noVideoMessage, double giveUpSeconds);

protected:
    void OnCreate() override;
    void OnActivate() override;

private:
    Routine GiveUpLater(double seconds);
    void GiveUp();

    Handle<SceneObject> _noVideoMessage;
    double _giveUpSeconds = 0;
    AdLinks _ads;
};

} // namespace fb
