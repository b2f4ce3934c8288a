#pragma once
// The start-up loader: holds the game back until the day report has been sent, the ad SDK has
// finished initialising and the ad broker exists, in whatever order these come, then loads the menu
// in the background. Accepting the terms initialises the broker but is not itself waited for. There is
// no time-out: while any of the three never holds, the start-up scene stays up.

#include <string>

#include "engine/core/Component.hpp"
#include "engine/core/Handle.hpp"
#include "game/frontend/AdLayerLinks.hpp"

namespace fb {

class DayEventHelper;

class MoveToMenu : public Component {
public:
    // Scene-set.
    void SetAdLayer(AdLayerLinks links) { _adLayer = std::move(links); }
    void SetDayEvent(Handle<DayEventHelper> dayEvent) { _dayEvent = dayEvent; }
    void SetScene(std::string scene) { _scene = std::move(scene); }

    // Listener of the terms-accepted event: initialises the broker (which does its work only once).
    void OnTermsBeenAccepted();
    // Marks the analytics back end ready; the start-up does so itself at the end of its first step.
    void GoogleFirebaseCheck() { _firebaseInit = true; }

    bool TermsAccepted() const { return _termsAccept; }
    bool SdkInitialised() const { return _maxInit; }

protected:
    // The loader's set-up runs on its first frame, once the scene has set its fields.
    void OnFirstFrame() override;

private:
    Routine MenuRoutine();
    Routine DayEventRoutine();
    bool ReadyForMenu() const;

    AdLayerLinks _adLayer;
    Handle<DayEventHelper> _dayEvent;
    std::string _scene = "Menu";
    bool _termsAccept = false;
    bool _maxInit = false;
    bool _firebaseInit = false;
};

} // namespace fb
